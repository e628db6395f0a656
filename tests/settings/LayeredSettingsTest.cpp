// The per-user folder's Define.lst and Orvandel.CFG laid over the installed ones: reads see
// the installed files with what the user named on top; writes reach the user's file only
// where they change a read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "core/defeditor/DefinitionsCopy.h"
#include "core/document/MapDocument.h"
#include "core/rules/Errors.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"
#include "core/settings/Settings.h"
#include "core/settings/TemplateList.h"

namespace fs = std::filesystem;

namespace {

// One row of the table: Base is the installed text, Over the user's text laid on it, and Expected
// the exact result, line ends and blank lines included.
struct TLayerCase {
    const char* Name;
    TIniLayering Layering;
    const char* Base;
    const char* Over;
    const char* Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TLayerCase. Without it a failing case would be shown as the raw bytes of the struct instead of
// its name.
void PrintTo(const TLayerCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LaidOverTest : public ::testing::TestWithParam<TLayerCase> {};

TEST_P(LaidOverTest, GivesTheTextAReaderSees) {
    const TLayerCase& Case = GetParam();
    EXPECT_EQ(TIniFile::LaidOver(Case.Base, Case.Over, Case.Layering), Case.Expected);
}

constexpr TIniLayering Keys = TIniLayering::Keys;
constexpr TIniLayering Sections = TIniLayering::Sections;

// With Keys the installed spelling and order stay: "[a] y = 2" changes only the value, giving
// "Y=2" under [A]. New keys go to the end of their section, new sections to the end of the text
// after a blank line. With Sections the user's header spelling wins. In the case with sections
// written twice, both of the user's One blocks stand where the first installed One was, the later
// [ONE] with C=3 disappears, Two stays, and [x] follows at the end. The last line, D=4, gains the
// line end it lacked.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaidOverTest,
    ::testing::Values(
        TLayerCase{"no user file", Keys, "[A]\r\nX=1\r\n", "", "[A]\r\nX=1\r\n"},
        TLayerCase{"no installed file", Keys, "", "[A]\r\nX=2\r\n", "[A]\r\nX=2\r\n"},
        TLayerCase{"a key replaced in place, the others kept", Keys,
                   "; defaults\r\n[A]\r\nX=1\r\nY=1\r\n[B]\r\nZ=1\r\n", "[a]\r\ny = 2\r\n",
                   "; defaults\r\n[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=1\r\n"},
        TLayerCase{"new keys and sections added", Keys, "[A]\r\nX=1\r\n",
                   "[A]\r\nW=5\r\n[C]\r\nV=6\r\n", "[A]\r\nX=1\r\nW=5\r\n\r\n[C]\r\nV=6\r\n"},
        TLayerCase{"the user's quotes and blanks read as they do there", Keys, "[A]\r\nX=1\r\n",
                   "[A]\r\nX=\"  a b \"\r\n", "[A]\r\nX=\"  a b \"\r\n"},
        TLayerCase{"the first of two keys wins, as in a read", Keys, "[A]\r\nX=1\r\n",
                   "[A]\r\nX=first\r\nX=second\r\n", "[A]\r\nX=first\r\n"},
        TLayerCase{"a carriage return inside a value stays, as it reads there", Keys,
                   "[A]\r\nX=1\r\n", "[A]\r\nX=a\rb\r\n", "[A]\r\nX=a\rb\r\n"},
        TLayerCase{"keys before any section are no keys", Keys, "[A]\r\nX=1\r\n", "X=2\r\n",
                   "[A]\r\nX=1\r\n"},
        TLayerCase{"a section replaced whole at its place", Sections,
                   "[One]\r\nItem0=a\r\nItem1=b\r\n[Two]\r\nItem0=c\r\n", "[one]\r\nItem0=mine\r\n",
                   "[one]\r\nItem0=mine\r\n[Two]\r\nItem0=c\r\n"},
        TLayerCase{"the user's other sections follow", Sections, "[One]\r\nItem0=a\r\n",
                   "[Ring]\r\nItem0=r\r\n", "[One]\r\nItem0=a\r\n\r\n[Ring]\r\nItem0=r\r\n"},
        TLayerCase{"a section the user wrote twice is one, the installed twice goes whole",
                   Sections, "[One]\r\nA=1\r\n[Two]\r\nB=2\r\n[ONE]\r\nC=3\r\n",
                   "[One]\r\nA=9\r\n[x]\r\n[one]\r\nD=4",
                   "[One]\r\nA=9\r\n[one]\r\nD=4\r\n[Two]\r\nB=2\r\n\r\n[x]\r\n"},
        TLayerCase{"lines before the user's first section are dropped", Sections,
                   "[One]\r\nA=1\r\n", "; my templates\r\nStray=1\r\n[One]\r\nA=2\r\n",
                   "[One]\r\nA=2\r\n"}));

// GoogleTest builds a new fixture object for each test, so Folder is constructed and filled anew
// before every test body. Tests add the user's files themselves.
class LayeredSettingsTest : public ::testing::Test {
protected:
    // Copies the real definition and template files as bytes, so a test can later prove the
    // installed file untouched. The user folder exists but starts empty, which is the state where
    // every read comes from the installed files.
    void SetUp() override {
        Folder.Write("installed/Define.lst", ReadFileBytes(DEFINE_LST));
        Folder.Write("installed/Orvandel.CFG", ReadFileBytes(TEMPLATES_CFG));
        fs::create_directories(Folder.Root() / "user");
    }
    // The values are taken by position: the user's folder, the installed folder, then the file for
    // the plug-in's copy. The first two end with a delimiter, the third is a full file name.
    TSettingsPlace Place() const {
        return {Folder.Path("user") + PathDelimiter, Folder.Path("installed") + PathDelimiter,
                Folder.Path("cache/Orvandel.CFG")};
    }
    TTempFolder Folder{"layers"};
};

TEST_F(LayeredSettingsTest, WritesGoToTheUsersFileOnlyWhereTheyChangeARead) {
    // A tiny file of its own, so that the whole text of the user's file can be compared below.
    Folder.Write("installed/Small.lst", "[Colors]\r\nBackGround=1\r\nHW=2\r\n");
    // The first path is the file that writes go to; the list holds the files read beneath it.
    TIniFile File(Folder.Path("user/Small.lst"), {Folder.Path("installed/Small.lst")});
    EXPECT_EQ(File.ReadInteger("Colors", "HW", 0), 2);

    File.WriteInteger("Colors", "BackGround", 1); // what is read already
    EXPECT_FALSE(Folder.Exists("user/Small.lst")) << "an unchanged value made a user file";

    // 7 differs from the installed 2, so the user's file is created now. It gets this key alone;
    // BackGround is not copied along and still reads 1 from the installed file.
    File.WriteInteger("Colors", "HW", 7);
    EXPECT_EQ(Folder.Read("user/Small.lst"), "[Colors]\r\nHW=7\r\n");
    EXPECT_EQ(File.ReadInteger("Colors", "HW", 0), 7);
    EXPECT_EQ(File.ReadInteger("Colors", "BackGround", 0), 1);
    EXPECT_EQ(Folder.Read("installed/Small.lst"), "[Colors]\r\nBackGround=1\r\nHW=2\r\n");

    // A key the user holds is written even back to the installed value: it is theirs.
    File.WriteInteger("Colors", "HW", 2);
    EXPECT_EQ(Folder.Read("user/Small.lst"), "[Colors]\r\nHW=2\r\n");

    // Messages about a value name the file it came from.
    const auto Snapshot = File.Snapshot();
    // HW was written above and BackGround never was, so the two keys of one section have different
    // sources. The lower-case names show that the lookup ignores case.
    EXPECT_EQ(Snapshot->SourceOf("colors", "hw"), Folder.Path("user/Small.lst"));
    EXPECT_EQ(Snapshot->SourceOf("Colors", "BackGround"), Folder.Path("installed/Small.lst"));

    // Within a hold the laid-over text is read once and a write is seen at once.
    const TSettingsReadHold Hold;
    // The reads above have already been counted, so only the difference tells anything: the first
    // ReadInteger reads the user's and the installed file, the second adds nothing, which makes 2.
    const std::uint64_t Before = SettingsFileReads();
    EXPECT_EQ(File.ReadInteger("Colors", "BackGround", 0), 1);
    EXPECT_EQ(File.ReadInteger("Colors", "HW", 0), 2);
    EXPECT_EQ(SettingsFileReads() - Before, 2u) << "one read of each file";
    // The held text must take in this write. If it stayed as it was read, the next line would
    // still see 1.
    File.WriteInteger("Colors", "BackGround", 5);
    EXPECT_EQ(File.ReadInteger("Colors", "BackGround", 0), 5);
}

TEST_F(LayeredSettingsTest, TheDefinitionsEditorWritesOnlyWhatTheUserChanged) {
    TSettings Settings(Place());
    TMapDocument Doc;
    TDefinitionsCopy Copy = OpenDefinitionsCopy(Doc, Settings);
    // An assertion that stops the test, because LoadFormats[0] is indexed further down.
    ASSERT_FALSE(Copy.LoadFormats.empty()) << "the installed formats are read";

    ApplyDefinitionsCopy(Doc, Settings, Copy);
    EXPECT_FALSE(Folder.Exists("user/Define.lst")) << "OK without a change wrote a file";

    // Applying turns this text into the number that Doc.Retries() returns below, besides writing
    // it to the user's file.
    Copy.RetryText = "500";
    Copy.LoadFormats[0].Description = "My maps";
    ApplyDefinitionsCopy(Doc, Settings, Copy);
    // Two keys, nothing else: the installed formats, options and productions still come
    // from the installed file.
    const std::string Own = Folder.Read("user/Define.lst");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the Load1 line, which holds the first load format.
    EXPECT_EQ(Own.rfind("[Exchange]\r\nLoad1=", 0), 0u) << Own;
    EXPECT_NE(Own.find("My maps\"\r\n\r\n[GenerateParams]\r\nRetries=500\r\n"), std::string::npos)
        << Own;
    // The five line ends are [Exchange], Load1, the blank line, [GenerateParams] and Retries. One
    // more key written would raise the count.
    EXPECT_EQ(std::count(Own.begin(), Own.end(), '\n'), 5) << Own;
    EXPECT_EQ(Doc.Retries(), 500);
    EXPECT_EQ(ReadDefinitionsCopy(Settings.Definitions()).LoadFormats[0].Description, "My maps");
    EXPECT_EQ(Folder.Read("installed/Define.lst"), ReadFileBytes(DEFINE_LST));
}

TEST_F(LayeredSettingsTest, TheUsersTemplatesJoinTheInstalledOnesAndSayWhereTheyComeFrom) {
    // README's recipe: a template file holding one template of the user's.
    Folder.Write("user/Orvandel.CFG", "[Ring]\r\nGenerator=Ring.dll\r\nHW=1\r\n"
                                      "Item0=HW,1000,10,0,\"Home world\"\r\n"
                                      "Item1=DW,500,10,0,\"Daughter world\"\r\n");
    TSettings Settings(Place());
    TGalaxyConfig& Config = Settings.GalaxyConfig();
    EXPECT_EQ(Config.TemplateName, "Standard") << "the installed first template";
    TStringList Names;
    Config.GetTemplateNames(Names);
    // Stops the test when names are missing, as the first and last are fetched by index next.
    ASSERT_GE(Names.Count(), 3);
    EXPECT_EQ(Names.Get(0), "Standard");
    // Sections found only in the user's file follow the installed ones, so Ring comes last.
    EXPECT_EQ(Names.Get(Names.Count() - 1), "Ring");

    const std::string List = TemplateListText(Config);
    EXPECT_NE(List.find("Standard\n  from: installed (" + Folder.Path("installed/Orvandel.CFG") +
                        ")\n  plug-in: Internal.dll\n"),
              std::string::npos)
        << List;
    EXPECT_NE(List.find("Ring\n  from: yours (" + Folder.Path("user/Orvandel.CFG") +
                        ")\n  plug-in: Ring.dll\n"),
              std::string::npos)
        << List;

    // A name the file does not hold (typed into the dialog's list) is said to be none.
    EXPECT_EQ(TemplateSummaryText(Config, "g"), "  no template of this name in Orvandel.CFG\n");

    // A template of the user's named as an installed one takes its place.
    Folder.Write("user/Orvandel.CFG", "[standard]\r\nHW=1\r\nDW=0\r\nItem0=HW,1,1,0,Mine\r\n");
    // Config is the same object as before and still shows the rewritten file. "[standard]" matches
    // Standard in spite of its case, and the section is replaced whole, so no installed item is
    // left in the list. It has no Generator key, and the summary then names Internal.dll. HW=1 and
    // DW=0 give 1 + 0 = 1 planet per race.
    EXPECT_EQ(TemplateSummaryText(Config, "Standard"),
              "  from: yours, in place of the installed one (" + Folder.Path("user/Orvandel.CFG") +
                  ")\n  plug-in: Internal.dll\n  planets per race: 1 (1 home world, 0 daughter "
                  "worlds)\n  planet types:\n    0 HW Mine\n");
}

TEST_F(LayeredSettingsTest, APluginGetsTheTemplatesAsTheProgramReadsThem) {
    Folder.Write("user/Orvandel.CFG", "[Ring]\r\nItem0=HW,1,1,0,R\r\n");
    TSettings Settings(Place());
    const std::string File = Settings.PluginTemplateFile();
    EXPECT_EQ(File, Folder.Path("cache/Orvandel.CFG"));
    std::string Laid;
    // ReadAll gives the laid-over text, and the copy must equal it byte for byte.
    ASSERT_TRUE(Settings.GalaxyConfig().IniFile->ReadAll(Laid));
    EXPECT_EQ(ReadFileBytes(File), Laid);
    EXPECT_NE(Laid.find("[Standard]"), std::string::npos);
    EXPECT_NE(Laid.find("[Ring]"), std::string::npos);

    // The copy follows the user's changes.
    Folder.Write("user/Orvandel.CFG", "[Ring]\r\nItem0=HW,2,2,0,R\r\n");
    // The copy is brought up to date by asking for its path again, so callers should ask before
    // each use and not keep an old result.
    EXPECT_NE(ReadFileBytes(Settings.PluginTemplateFile()).find("Item0=HW,2,2,0,R"),
              std::string::npos);

    // Where the copy cannot be written, the plug-in gets the user's file.
    Folder.Write("blocked", "a file, not a folder");
    // "blocked" is a plain file, so no folder can be made beneath it and writing the copy must
    // fail.
    TSettings Blocked({Folder.Path("user") + PathDelimiter,
                       Folder.Path("installed") + PathDelimiter, Folder.Path("blocked/x/O.CFG")});
    EXPECT_EQ(Blocked.PluginTemplateFile(), Folder.Path("user/Orvandel.CFG"));

    // Without a template file of the user's, the installed one.
    std::filesystem::remove(Folder.Path("user/Orvandel.CFG"));
    // With a single file there is nothing to lay over, so its own path comes back and not that of
    // the copy.
    EXPECT_EQ(Settings.PluginTemplateFile(), Folder.Path("installed/Orvandel.CFG"));

    // A working folder whose files stand alone gives its own file.
    TSettings Whole(Folder.Path("user") + PathDelimiter);
    // The user's file was removed above, yet its path is returned: the answer does not depend on
    // the file being there.
    EXPECT_EQ(Whole.PluginTemplateFile(), Folder.Path("user/Orvandel.CFG"));
}

TEST_F(LayeredSettingsTest, ABadEntryIsPlacedInTheFileItCameFrom) {
    Folder.Write("user/Define.lst", "[Exchange]\r\nLoadCount=99999\r\n");
    TSettings Settings(Place());
    try {
        // 99999 is refused as a count with an exception. The message has to name the user's file,
        // where the entry stands, and not the installed one beneath it.
        ReadListCount(*Settings.Definitions().Snapshot(), "Exchange", "LoadCount");
        FAIL() << "no error";
    } catch (const EOrvandelError& Error) {
        EXPECT_NE(std::string(Error.what())
                      .find(Folder.Path("user/Define.lst") + ": [Exchange] LoadCount"),
                  std::string::npos)
            << Error.what();
    }
}

} // namespace
