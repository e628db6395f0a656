// What a confirmed file dialog stands for: the file and the format of a typed name, the
// save dialog's proposal, and the folder the dialogs start in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/document/MapDocument.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/program/DialogFolders.h"
#include "core/rules/Errors.h"

namespace {

TFormatEntry Entry(TFormatDirection Direction, int Index, const char* Method, const char* Mask) {
    TFormatEntry Result;
    Result.Index = Index;
    Result.Method = Method;
    Result.Mask = Mask;
    Result.Description = Mask;
    Result.Direction = Direction;
    return Result;
}

// The shipped save formats: native map, exchange set, turn-zero report (two patterns).
const std::vector<TFormatEntry> Saves = {Entry(TFormatDirection::Save, 1, "1", "*.mgn"),
                                         Entry(TFormatDirection::Save, 2, "2", "*.mkg"),
                                         Entry(TFormatDirection::Save, 3, "3", "*.rep;*.txt")};
const std::vector<TFormatEntry> Loads = {Entry(TFormatDirection::Load, 1, "1", "*.mgn"),
                                         Entry(TFormatDirection::Load, 2, "2", "*.mkg")};

struct TSaveCase {
    const char* Typed;
    int Chosen; // the type chosen in the dialog
    const char* FileName;
    int32_t Method;
};

class ChooseSaveFileTest : public ::testing::TestWithParam<TSaveCase> {};

TEST_P(ChooseSaveFileTest, TheTypedExtensionPicksTheFormat) {
    const TSaveCase& C = GetParam();
    EXPECT_EQ(ChooseSaveFile(Saves, Saves[C.Chosen - 1], C.Typed, "mgn"),
              (TChosenMapFile{C.FileName, C.Method}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ChooseSaveFileTest,
    ::testing::Values(
        // A known extension picks its format, whatever type was left chosen.
        TSaveCase{"w/cup.mkg", 1, "w/cup.mkg", 2}, TSaveCase{"w/cup.MGN", 2, "w/cup.MGN", 1},
        TSaveCase{"w/t0.txt", 1, "w/t0.txt", 3}, TSaveCase{"w/cup.mgn", 1, "w/cup.mgn", 1},
        // No extension, or one no format knows: the chosen type's is added.
        TSaveCase{"w/cup", 1, "w/cup.mgn", 1}, TSaveCase{"w/cup", 2, "w/cup.mkg", 2},
        TSaveCase{"w/cup.v2", 2, "w/cup.v2.mkg", 2}, TSaveCase{"w/t0.doc", 3, "w/t0.doc.rep", 3},
        // Only the last part of the path counts.
        TSaveCase{"w.mkg/cup", 1, "w.mkg/cup.mgn", 1}));

TEST(ChooseSaveFile, TypesWithoutExtensionsOrNumbers) {
    const std::vector<TFormatEntry> List = {Entry(TFormatDirection::Save, 1, "1", "*.mgn"),
                                            Entry(TFormatDirection::Save, 2, "7", "*.*"),
                                            Entry(TFormatDirection::Save, 3, "word", "*.w")};
    // "*.*" knows every name: it keeps the type; without an extension the default is added.
    EXPECT_EQ(ChooseSaveFile(List, List[1], "cup.mkg", "mgn"), (TChosenMapFile{"cup.mkg", 7}));
    EXPECT_EQ(ChooseSaveFile(List, List[1], "cup", "mgn"), (TChosenMapFile{"cup.mgn", 7}));
    EXPECT_EQ(ChooseSaveFile(List, List[1], "cup", ""), (TChosenMapFile{"cup", 7}));
    // The method of the format that is used is converted, with the error of a broken one;
    // the first mask that matches wins ("*.*" before "*.w").
    EXPECT_THROW(ChooseSaveFile(List, List[2], "cup.w", "mgn"), EConvertError);
    EXPECT_EQ(ChooseSaveFile(List, List[0], "cup.w", "mgn"), (TChosenMapFile{"cup.w", 7}));
    EXPECT_EQ(ChooseSaveFile(List, List[2], "cup.mgn", "mgn"), (TChosenMapFile{"cup.mgn", 1}));
    // No save entries at all: the empty entry 1, method 0, which the command reports.
    EXPECT_EQ(ChooseSaveFile({}, TFormatEntry{}, "cup.mgn", ""), (TChosenMapFile{"cup.mgn", 0}));
}

TEST(EntryForTypedName, TheChosenTypeWhileItMatchesElseTheFirstThatDoes) {
    EXPECT_EQ(EntryForTypedName(Saves, 1, "cup.mkg"), 2);
    EXPECT_EQ(EntryForTypedName(Saves, 1, "cup.MKG"), 2);
    EXPECT_EQ(EntryForTypedName(Saves, 2, "cup.mkg"), 2);
    EXPECT_EQ(EntryForTypedName(Saves, 2, "t0.txt"), 3);
    EXPECT_EQ(EntryForTypedName(Saves, 2, "cup"), 0);
    EXPECT_EQ(EntryForTypedName(Saves, 2, "cup.v2"), 0);
    EXPECT_EQ(EntryForTypedName(Saves, 2, "maps.mgn/"), 0);
    EXPECT_EQ(EntryForTypedName(Saves, 2, ""), 0);
    const std::vector<TFormatEntry> Any = {Entry(TFormatDirection::Save, 1, "1", "*.mgn"),
                                           Entry(TFormatDirection::Save, 2, "3", "*.*")};
    EXPECT_EQ(EntryForTypedName(Any, 2, "cup.mgn"), 2);
    EXPECT_EQ(EntryForTypedName(Any, 1, "cup.rep"), 2);
}

class ChooseLoadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir.Write("cup.mgn", "Orvandel Save File\r\n1\r\n");
        Dir.Write("nativemap_noext", "Orvandel Save File\r\n1\r\n");
        Dir.Write("cup2.mkg", "exchange main file\r\n");
        Dir.Write("kept.txt", "exchange main file\r\n");
    }
    TChosenMapFile Choose(std::optional<int> Chosen, const std::string& Typed) {
        std::optional<TFormatEntry> Type;
        if (Chosen)
            Type = Loads[*Chosen - 1];
        TChosenMapFile Result = ChooseLoadFile(Loads, Type, Dir.Path(Typed), "mgn");
        Result.FileName = Result.FileName.substr(Dir.Root().string().size() + 1);
        return Result;
    }
    TTempFolder Dir{"filechoice"};
};

TEST_F(ChooseLoadFileTest, TheNameThenTheContentPickTheReader) {
    // The typed extension wins over the chosen type.
    EXPECT_EQ(Choose(1, "cup2.mkg"), (TChosenMapFile{"cup2.mkg", 2}));
    EXPECT_EQ(Choose(2, "cup.mgn"), (TChosenMapFile{"cup.mgn", 1}));
    // A name without extension that is no file gets the chosen type's.
    EXPECT_EQ(Choose(1, "cup"), (TChosenMapFile{"cup.mgn", 1}));
    EXPECT_EQ(Choose(2, "cup2"), (TChosenMapFile{"cup2.mkg", 2}));
    // A file without a known extension: a native map by its first line, whatever the type.
    EXPECT_EQ(Choose(1, "nativemap_noext"), (TChosenMapFile{"nativemap_noext", 1}));
    EXPECT_EQ(Choose(2, "nativemap_noext"), (TChosenMapFile{"nativemap_noext", 1}));
    EXPECT_EQ(Choose(std::nullopt, "nativemap_noext"), (TChosenMapFile{"nativemap_noext", 1}));
    // Anything else is read with the chosen type.
    EXPECT_EQ(Choose(2, "kept.txt"), (TChosenMapFile{"kept.txt", 2}));
    // "All files" goes by the masks, then by the content.
    EXPECT_EQ(Choose(std::nullopt, "cup2.mkg"), (TChosenMapFile{"cup2.mkg", 2}));
    try {
        Choose(std::nullopt, "kept.txt");
        FAIL();
    } catch (const EFormatSelectionError& Error) {
        EXPECT_EQ(Error.Reason, EFormatSelectionError::TReason::NoMatch);
        EXPECT_EQ(Error.FileName, "kept.txt");
        EXPECT_EQ(Error.Entries.size(), 2u);
    }
}

TEST(ProposeSaveFile, TheOwnFileElseTheStartFolderAndTheGameName) {
    EXPECT_EQ(ProposeSaveFile(Saves, TDocumentFile{}, "Spring Cup", "/m/Maps/"),
              (TSaveProposal{"/m/Maps/", "Spring Cup", 1}));
    EXPECT_EQ(ProposeSaveFile(Saves, TDocumentFile{"/m/work/cup3.mgn", 1}, "Spring Cup", "/m/"),
              (TSaveProposal{"/m/work/", "cup3.mgn", 1}));
    // A native map without extension keeps its name.
    EXPECT_EQ(ProposeSaveFile(Saves, TDocumentFile{"/m/work/cup3", 1}, "g", "/m/"),
              (TSaveProposal{"/m/work/", "cup3", 1}));
    // An exchange set is offered as a native map of the same name.
    EXPECT_EQ(ProposeSaveFile(Saves, TDocumentFile{"/m/x/cup2.mkg", 2}, "g", "/m/"),
              (TSaveProposal{"/m/x/", "cup2.mgn", 1}));
    // The native type need not be the first; a broken entry is passed over.
    const std::vector<TFormatEntry> List = {Entry(TFormatDirection::Save, 1, "word", "*.w"),
                                            Entry(TFormatDirection::Save, 2, "2", "*.mkg"),
                                            Entry(TFormatDirection::Save, 3, "1", "*.map")};
    EXPECT_EQ(ProposeSaveFile(List, TDocumentFile{"/m/x/cup2.mkg", 2}, "g", "/m/"),
              (TSaveProposal{"/m/x/", "cup2.map", 3}));
    // Without a native type: the file's own name and the first type.
    EXPECT_EQ(ProposeSaveFile({}, TDocumentFile{"/m/x/cup2.mkg", 2}, "g", "/m/"),
              (TSaveProposal{"/m/x/", "cup2.mkg", 1}));
    // A file named without a folder lies in the start folder.
    EXPECT_EQ(ProposeSaveFile(Saves, TDocumentFile{"cup3.mgn", 1}, "g", "/m/"),
              (TSaveProposal{"/m/", "cup3.mgn", 1}));
}

TEST(DialogStartFolder, TheLastFolderThenDocumentsOrMaps) {
    TTempFolder Dir("dialogfolders");
    Dir.Write("last/x", "");
    Dir.Write("Documents/x", "");
    const std::string Last = Dir.Path("last");
    const std::string Documents = Dir.Path("Documents");
    const std::string AppDir = Dir.WithSeparator();
    EXPECT_EQ(DialogStartFolder({Last, AppDir, true, Documents}), Last + "/");
    EXPECT_EQ(DialogStartFolder({Last + "/", AppDir, false, Documents}), Last + "/");
    // The first time: the documents for the hidden per-user folder, else Maps.
    EXPECT_EQ(DialogStartFolder({"", AppDir, true, Documents}), Documents + "/");
    EXPECT_EQ(DialogStartFolder({"", AppDir, false, Documents}), AppDir + "Maps/");
    // A folder that is gone is passed over.
    EXPECT_EQ(DialogStartFolder({Dir.Path("gone"), AppDir, true, Documents}), Documents + "/");
    EXPECT_EQ(DialogStartFolder({Dir.Path("gone"), AppDir, true, Dir.Path("none")}),
              AppDir + "Maps/");
}

TEST(FolderOfFile, AbsoluteWithTheSeparator) {
    EXPECT_EQ(FolderOfFile("/m/work/cup3.mgn"), "/m/work/");
    EXPECT_EQ(FolderOfFile("/m/work/../x/cup3.mgn"), "/m/x/");
    EXPECT_EQ(FolderOfFile("/cup3.mgn"), "/");
    EXPECT_EQ(FolderOfFile("cup3.mgn"), std::filesystem::current_path().string() + "/");
}

} // namespace
