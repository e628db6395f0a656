// The definitions editor's working copy: read from Define.lst, written back as one safe
// replace that gives exactly the text of writing key after key.
#include <filesystem>

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "core/defeditor/DefinitionsCopy.h"
#include "core/document/MapDocument.h"
#include "core/rules/Errors.h"
#include "core/rules/IniFile.h"
#include "core/settings/Settings.h"

namespace {

// Irregular on purpose: section and key names differ in case from those the editor writes, blanks
// surround some fields, and Load1 is unquoted. LoadCount and the option count are each one higher
// than the rows present, the defaults for HW and DW are absent, and the retry count is
// hexadecimal. Changing a line here changes the expected text of the Apply tests too.
const std::string Sample = "; Orvandel definitions\r\n"
                           "[colors]\r\n"
                           "Background=0\r\n"
                           "\r\n"
                           "[EXCHANGE]\r\n"
                           "; formats\r\n"
                           "SaveCount=1\r\n"
                           "Save1= 1 , \"*.mgn\" , \"Orvandel maps\"\r\n"
                           "LoadCount=2\r\n"
                           "Load1=1,*.mgn,Orvandel maps\r\n"
                           "[Gameparams]\r\n"
                           "Count=3\r\n"
                           "Mode1=A,C,,\"Automatic unloading\"\r\n"
                           "Mode2=C,,A,\"Cargo routes\"\r\n"
                           "coding= ALT , KOI8\r\n"
                           "Packing=\"ZIP\"\r\n"
                           "; options of a new map\r\n"
                           "[Production]\r\n"
                           "Count=2\r\n"
                           "Prod1=DRIVE,\"Drive research\"\r\n"
                           "Prod2=Capital,\"Capital goods\"\r\n"
                           "DefaultOther=Nothing\r\n"
                           "[GenerateParams]\r\n"
                           "Retries=$10\r\n";

// Reads Sample once and checks each list. The counts in the file decide the number of rows, not
// the keys found, so a missing row becomes one with empty fields.
TEST(DefinitionsCopyTest, ReadsEveryListWithTheReadersDefaults) {
    const TDefinitionsCopy Copy = DefinitionsCopyFrom(Sample);
    ASSERT_EQ(Copy.SaveFormats.size(), 1u);
    EXPECT_EQ(Copy.SaveFormats[0].Method, "1");
    EXPECT_EQ(Copy.SaveFormats[0].Mask, "*.mgn");
    EXPECT_EQ(Copy.SaveFormats[0].Description, "Orvandel maps");
    ASSERT_EQ(Copy.LoadFormats.size(), 2u);
    EXPECT_EQ(Copy.LoadFormats[0].Description, "Orvandelmaps"); // unquoted: blanks dropped
    EXPECT_EQ(Copy.LoadFormats[1].Method, "");                  // Load2 missing: empty fields
    ASSERT_EQ(Copy.GameOptions.size(), 3u);
    EXPECT_EQ(Copy.GameOptions[0].ID, "A");
    EXPECT_EQ(Copy.GameOptions[0].EnableLink, "C");
    EXPECT_EQ(Copy.GameOptions[1].DisableLink, "A");
    EXPECT_EQ(Copy.GameOptions[1].Description, "Cargo routes");
    EXPECT_EQ(Copy.GameOptions[2].ID, "");
    // Sample has neither a Default nor a Necessary key, so both come from the built-in value.
    EXPECT_EQ(Copy.DefaultOptions, "+KUC");
    EXPECT_EQ(Copy.NecessaryOptions, "+KUC");
    // The key is spelled "coding" in the file and its fields have blanks around them; neither may
    // matter.
    EXPECT_EQ(Copy.Coding, (std::vector<std::string>{"ALT", "KOI8"}));
    EXPECT_EQ(Copy.Packing, (std::vector<std::string>{"ZIP"}));
    ASSERT_EQ(Copy.Productions.size(), 2u);
    EXPECT_EQ(Copy.DefaultHW, 0); // absent: "Drive", matched without regard to case
    EXPECT_EQ(Copy.DefaultDW, 0);
    EXPECT_EQ(Copy.DefaultOther, -1); // "Nothing" is no item
    // "$10" is hexadecimal, so the copy holds the text "16", the number in decimal as the edit
    // field shows it.
    EXPECT_EQ(Copy.RetryText, "16");
}

TEST(DefinitionsCopyTest, AnEmptyFileGivesTheEditorsDefaults) {
    const TDefinitionsCopy Copy = DefinitionsCopyFrom("");
    EXPECT_TRUE(Copy.SaveFormats.empty());
    EXPECT_TRUE(Copy.GameOptions.empty());
    EXPECT_TRUE(Copy.Productions.empty());
    // The fallback name "Drive" has no row to match here, so nothing is selected; in Sample the
    // same fallback finds the row DRIVE at index 0.
    EXPECT_EQ(Copy.DefaultHW, -1);
    EXPECT_EQ(Copy.DefaultOptions, "+KUC");
    EXPECT_TRUE(Copy.Coding.empty());
    EXPECT_EQ(Copy.RetryText, "100000");
}

// A negative count gives no rows. A huge one is cut to MaxListCount, so a damaged file cannot make
// the reader build two billion empty rows.
TEST(DefinitionsCopyTest, CountsOutsideTheShownRowsAreBounded) {
    const TDefinitionsCopy Copy =
        DefinitionsCopyFrom("[Exchange]\r\nSaveCount=-3\r\nLoadCount=2000000000\r\n");
    EXPECT_TRUE(Copy.SaveFormats.empty());
    EXPECT_EQ(Copy.LoadFormats.size(), static_cast<std::size_t>(MaxListCount));
}

// Outside quotes blanks are dropped, so "A B" becomes "AB", while "K O" in quotes keeps its blank.
// Two commas in a row give an empty field, but an empty value gives no field at all.
TEST(DefinitionsCopyTest, ListValuesSplitIntoFieldsAndJoinBack) {
    EXPECT_EQ(SplitListValue("ALT,,\"K O\""), (std::vector<std::string>{"ALT", "", "K O"}));
    EXPECT_EQ(SplitListValue("A B,C"), (std::vector<std::string>{"AB", "C"}));
    EXPECT_TRUE(SplitListValue("").empty());
    // Joining drops empty lines only before the first filled one; later ones stay as empty fields,
    // even at the end, as in "ALT,KOI8,". Blanks at the ends of a line go and each inner blank
    // becomes an underscore, because the reader would drop it: " a  b " gives "a__b".
    const std::pair<std::vector<std::string>, std::string> Joins[] = {
        {{"", "Win 1251", "", "KOI8"}, "Win_1251,,KOI8"},
        {{"", "", "ALT"}, "ALT"},
        {{"  ALT  ", "KOI8", ""}, "ALT,KOI8,"},
        {{" a  b "}, "a__b"},
        {{}, ""},
    };
    for (const auto& [Lines, Expected] : Joins)
        EXPECT_EQ(JoinListLines(Lines), Expected);
}

// Blanks around the number are ignored, "$" marks hexadecimal, and zero and negative numbers pass
// unchanged. Text that is not wholly a number, such as "12a", gives 100000 rather than its leading
// digits.
TEST(DefinitionsCopyTest, RetryTextIsAnIntegerOrTheDefault) {
    const std::pair<const char*, int32_t> Cases[] = {
        {" 250 ", 250},  {"0", 0},     {"-5", -5},           {"$FF", 255},
        {"12a", 100000}, {"", 100000}, {"9999999", 9999999},
    };
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(RetryCountOf(Text), Expected) << Text;
}

// The same keys written one after another through the file's own writer.
std::string KeyByKey(const std::string& Start, const TDefinitionsCopy& Copy) {
    // Works in a folder of its own, so the file written here cannot mix with the one under test.
    // An empty Start means that no file exists yet.
    TTempFolder Folder("defeditor");
    const std::string Path = Folder.Path("Define.lst");
    if (!Start.empty())
        Folder.Write("Define.lst", Start);
    TIniFile File(Path);
    // Writes the count first and then the rows, numbered from 1. Rows beyond a smaller count are
    // not deleted: they stay in the file, and the count keeps a reader from them.
    auto Rows = [&File](const char* Section, const std::string& CountKey, const std::string& Prefix,
                        const std::vector<std::string>& Values) {
        File.WriteInteger(Section, CountKey, static_cast<int32_t>(Values.size()));
        for (std::size_t N = 0; N < Values.size(); ++N)
            File.WriteString(Section, Prefix + std::to_string(N + 1), Values[N]);
    };
    std::vector<std::string> Save, Load, Modes, Prods;
    // The method stands bare, while mask and description are quoted, so that their blanks and
    // commas survive the next reading.
    for (const TFormatRow& R : Copy.SaveFormats)
        Save.push_back(R.Method + ",\"" + R.Mask + "\",\"" + R.Description + "\"");
    for (const TFormatRow& R : Copy.LoadFormats)
        Load.push_back(R.Method + ",\"" + R.Mask + "\",\"" + R.Description + "\"");
    // Empty links keep their commas, since the fields are known by position: the option W without
    // an enabling link becomes W,,A,"Total war".
    for (const TGameOptionRow& R : Copy.GameOptions)
        Modes.push_back(R.ID + "," + R.EnableLink + "," + R.DisableLink + ",\"" + R.Description +
                        "\"");
    for (const TProductionRow& R : Copy.Productions)
        Prods.push_back(R.ID + ",\"" + R.FullName + "\"");
    // The empty list is tested first. With no productions the fixed name is written whatever is
    // selected; with productions, a negative selection writes an empty value, and otherwise the
    // index picks the row's ID.
    auto Default = [&Copy](int Selected, const char* Empty) {
        return Copy.Productions.empty() ? std::string(Empty)
               : Selected < 0           ? std::string()
                                        : Copy.Productions[static_cast<std::size_t>(Selected)].ID;
    };
    // The order of these writes is part of the result, because a key the section lacks is added
    // behind those already there. Reordering them changes the text that Apply is compared with.
    Rows("Exchange", "SaveCount", "Save", Save);
    Rows("Exchange", "LoadCount", "Load", Load);
    Rows("GameParams", "Count", "Mode", Modes);
    File.WriteString("GameParams", "Default", Copy.DefaultOptions);
    File.WriteString("GameParams", "Necessary", Copy.NecessaryOptions);
    File.WriteString("GameParams", "Coding", JoinListLines(Copy.Coding));
    File.WriteString("GameParams", "Packing", JoinListLines(Copy.Packing));
    Rows("Production", "Count", "Prod", Prods);
    File.WriteString("Production", "DefaultHW", Default(Copy.DefaultHW, "Drive"));
    File.WriteString("Production", "DefaultDW", Default(Copy.DefaultDW, "Drive"));
    File.WriteString("Production", "DefaultOther", Default(Copy.DefaultOther, "Capital"));
    // The number is written and not the typed text, so a text that is no number ends as 100000
    // here.
    File.WriteInteger("GenerateParams", "Retries", RetryCountOf(Copy.RetryText));
    return Folder.Read("Define.lst");
}

TEST(DefinitionsCopyTest, ApplyGivesWhatWritingKeyAfterKeyGives) {
    TDefinitionsCopy Copy = DefinitionsCopyFrom(Sample);
    // The last row of Sample's three is the empty one its count asks for; replacing it with W
    // leaves the count at 3. DefaultOther = 2 then selects the production Cargo added below,
    // behind DRIVE and Capital.
    Copy.GameOptions.pop_back();
    Copy.GameOptions.push_back({"W", "", "A", "Total war"});
    Copy.Productions.push_back({"Cargo", "Cargo research"});
    Copy.DefaultOther = 2;
    Copy.Coding = {"", "Win 1251", "", "KOI8"};
    // The three starts are a full file, no file at all, and a file with only a foreign section,
    // bare line feeds and no line break at its end.
    for (const std::string& Start : {Sample, std::string(), std::string("[Other]\nKey=1")}) {
        TTempFolder Folder("defeditor");
        const std::string Path = Folder.Path("Define.lst");
        if (!Start.empty())
            Folder.Write("Define.lst", Start);
        ApplyDefinitionsCopy(TIniFile(Path), Copy);
        // Compares bytes and not values, so the place of new keys and the line ends count as well.
        EXPECT_EQ(Folder.Read("Define.lst"), KeyByKey(Start, Copy));
        EXPECT_EQ(Folder.EntryCount(), 1); // no temporary file stays
    }
}

TEST(DefinitionsCopyTest, ApplyKeepsCommentsAndOtherLinesAndWritesCanonicalEntries) {
    TDefinitionsCopy Copy = DefinitionsCopyFrom(Sample);
    Copy.GameOptions.resize(1); // the count shrinks: Mode2 stays in the file, unread
    Copy.RetryText = " 250 ";
    // Names already in the file keep their spelling, as [EXCHANGE] and "coding" show. Default and
    // Necessary are new and go behind the last key of their section, before the comment that leads
    // to the next one. DefaultOther was -1 and is written empty, while the absent DefaultHW gets
    // the ID of row 0, DRIVE. Load1's description had lost its blank on reading and is written
    // that way.
    const std::string Expected = "; Orvandel definitions\r\n"
                                 "[colors]\r\n"
                                 "Background=0\r\n"
                                 "\r\n"
                                 "[EXCHANGE]\r\n"
                                 "; formats\r\n"
                                 "SaveCount=1\r\n"
                                 "Save1=1,\"*.mgn\",\"Orvandel maps\"\r\n"
                                 "LoadCount=2\r\n"
                                 "Load1=1,\"*.mgn\",\"Orvandelmaps\"\r\n"
                                 "Load2=,\"\",\"\"\r\n"
                                 "[Gameparams]\r\n"
                                 "Count=1\r\n"
                                 "Mode1=A,C,,\"Automatic unloading\"\r\n"
                                 "Mode2=C,,A,\"Cargo routes\"\r\n"
                                 "coding=ALT,KOI8\r\n"
                                 "Packing=ZIP\r\n"
                                 "Default=+KUC\r\n"
                                 "Necessary=+KUC\r\n"
                                 "; options of a new map\r\n"
                                 "[Production]\r\n"
                                 "Count=2\r\n"
                                 "Prod1=DRIVE,\"Drive research\"\r\n"
                                 "Prod2=Capital,\"Capital goods\"\r\n"
                                 "DefaultOther=\r\n"
                                 "DefaultHW=DRIVE\r\n"
                                 "DefaultDW=DRIVE\r\n"
                                 "[GenerateParams]\r\n"
                                 "Retries=250\r\n";
    const std::string Once = DefinitionsWithCopy(Sample, Copy);
    EXPECT_EQ(Once, Expected);
    EXPECT_EQ(DefinitionsWithCopy(Once, Copy), Expected); // Apply twice: the same content
}

// A quote or a comma inside a quoted text must not end the field. Both texts are written into an
// empty file and read back, so writer and reader are tested together.
TEST(DefinitionsCopyTest, QuotesInsideTextsReadBackAsTheyWere) {
    TDefinitionsCopy Copy;
    Copy.Productions = {{"Drive", "The \"fast\" drive, first"}};
    Copy.GameOptions = {{"Q", "", "", "Say \"yes\""}};
    const TDefinitionsCopy Back = DefinitionsCopyFrom(DefinitionsWithCopy("", Copy));
    ASSERT_EQ(Back.Productions.size(), 1u);
    EXPECT_EQ(Back.Productions[0].FullName, "The \"fast\" drive, first");
    ASSERT_EQ(Back.GameOptions.size(), 1u);
    EXPECT_EQ(Back.GameOptions[0].Description, "Say \"yes\"");
}

// An empty copy still writes its keys: Count=0 and the fixed default names, so the defaults are
// never missing or empty when there are no productions.
TEST(DefinitionsCopyTest, WithoutProductionsTheDefaultsAreTheFixedNames) {
    TDefinitionsCopy Copy;
    std::string Value;
    const std::string Text = DefinitionsWithCopy("", Copy);
    ASSERT_TRUE(TIniFile::FindValue(Text, "Production", "DefaultHW", Value));
    EXPECT_EQ(Value, "Drive");
    ASSERT_TRUE(TIniFile::FindValue(Text, "Production", "DefaultOther", Value));
    EXPECT_EQ(Value, "Capital");
    ASSERT_TRUE(TIniFile::FindValue(Text, "Production", "Count", Value));
    EXPECT_EQ(Value, "0");
}

TEST(DefinitionsCopyTest, ARefusedApplyLeavesTheOldFileByteForByte) {
    TTempFolder Folder("defeditor");
    const std::string Path = Folder.Path("Define.lst");
    Folder.Write("Define.lst", Sample);
    // On POSIX a rename over a file asks for rights on its folder, not on the file, so a safe
    // replace must look at the read-only mark itself to refuse.
    std::filesystem::permissions(Path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    TDefinitionsCopy Copy = DefinitionsCopyFrom(Sample);
    Copy.Productions.clear();
    try {
        ApplyDefinitionsCopy(TIniFile(Path), Copy);
        FAIL() << "a read-only file was replaced";
    } catch (const EWriteError& Error) {
        // The message has to name the whole path, since the user interface shows it to the user.
        EXPECT_EQ(std::string(Error.what()), "Unable to write to " + Path);
    }
    EXPECT_EQ(Folder.Read("Define.lst"), Sample);
    // One entry means that no temporary file was left behind by the refusal.
    EXPECT_EQ(Folder.EntryCount(), 1);
}

TEST(DefinitionsCopyTest, AFullDiskLeavesTheOldFileByteForByte) {
    TTempFolder Folder("defeditor");
    const std::string Path = Folder.Path("Define.lst");
    Folder.Write("Define.lst", Sample);
    TDefinitionsCopy Copy = DefinitionsCopyFrom(Sample);
    Copy.RetryText = "7";
    // Set inside the limited block but checked after it, when writing files is possible again.
    bool Refused = false;
    {
        TFileSizeLimit Full(64); // far less than the new file
        // Without a limit in force the write would succeed and the test would say nothing about a
        // full disk.
        ASSERT_TRUE(Full.Active());
        try {
            ApplyDefinitionsCopy(TIniFile(Path), Copy);
        } catch (const EWriteError&) {
            Refused = true;
        }
    }
    EXPECT_TRUE(Refused);
    EXPECT_EQ(Folder.Read("Define.lst"), Sample);
    EXPECT_EQ(Folder.EntryCount(), 1);
}

// The editor's retry count is the document's retry limit, which the plug-in reads: opening
// the editor takes it from the file, its apply from the copy, and a refused apply keeps it.
TEST(DefinitionsCopyTest, TheEditorGivesItsRetryCountToTheDocument) {
    TTempFolder Folder("defeditor");
    Folder.Write("Define.lst", Sample);
    TSettings Settings(Folder.WithSeparator());
    TMapDocument Doc;
    // Opening does more than read: it also sets the document's retry count, here from "$10" to 16.
    TDefinitionsCopy Copy = OpenDefinitionsCopy(Doc, Settings);
    EXPECT_EQ(Copy.RetryText, "16");
    EXPECT_EQ(Doc.Retries(), 16);

    Copy.RetryText = " 250 ";
    ApplyDefinitionsCopy(Doc, Settings, Copy);
    EXPECT_EQ(Doc.Retries(), 250);
    // Read again through the settings, which shows that the value reached the definitions and not
    // only the document.
    EXPECT_EQ(Settings.Definitions().ReadInteger("GenerateParams", "Retries", 0), 250);
    EXPECT_FALSE(Doc.Modified()); // the definitions are no part of the map

    std::filesystem::permissions(Folder.Path("Define.lst"), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read);
    Copy.RetryText = "7";
    // The document keeps 250 although the copy says 7, so its count may change only after the file
    // has been written.
    EXPECT_THROW(ApplyDefinitionsCopy(Doc, Settings, Copy), EWriteError);
    EXPECT_EQ(Doc.Retries(), 250);
}

} // namespace
