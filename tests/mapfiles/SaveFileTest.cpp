// Saving never destroys the previous file, and file numbers ignore the locale.
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <system_error>

#include "FileSizeLimit.h"
#include "MapFilesTestSupport.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TurnZeroReport.h"

namespace {

struct TWriter {
    const char* Name;
    std::function<TMapSaveOutcome(TMapDocument&, const TSettings&, const std::string&)> Write;
};
void PrintTo(const TWriter& Writer, std::ostream* Out) {
    *Out << Writer.Name << " writer";
}

const TWriter Writers[] = {
    {"native", SaveNativeMap},
    {"exchange", SaveExchangeMap},
    {"report", [](TMapDocument& Doc, const TSettings&, const std::string& FileName) {
         return SaveTurnZeroReport(Doc, FileName);
     }}};

class SafeSaving : public MapFilesTest, public ::testing::WithParamInterface<TWriter> {
protected:
    void SetUp() override {
        MapFilesTest::SetUp();
        BuildSmallMap(Doc);
    }
    TMapSaveOutcome Save(const std::string& FileName) {
        return GetParam().Write(Doc, *Settings, FileName);
    }
};

TEST_P(SafeSaving, ReplacesAnExistingFile) {
    WriteFileBytes(Path("old"), "old");
    ASSERT_EQ(Save(Path("old")).Result, TMapSaveResult::Written);
    EXPECT_NE(ReadFileBytes(Path("old")), "old");
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_P(SafeSaving, MissingFolderFailsWithoutTraces) {
    EXPECT_EQ(Save(Path("absent/map")).Result, TMapSaveResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(Path("absent")));
    EXPECT_TRUE(Doc.Modified());
}

TEST_P(SafeSaving, DirectoryInTheTargetsPlaceFails) {
    std::filesystem::create_directory(Path("target"));
    WriteFileBytes(Path("target/inside"), "kept");
    EXPECT_EQ(Save(Path("target")).Result, TMapSaveResult::Failed);
    EXPECT_EQ(ReadFileBytes(Path("target/inside")), "kept");
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(Doc.Modified());
}

#ifdef __unix__
// A full disk, as the file size limit makes it look: writing stops part way.
TEST_P(SafeSaving, FailedWriteKeepsTheOldFileByteForByte) {
    const std::string old = "the old map\r\nwith two lines\r\n";
    WriteFileBytes(Path("map"), old);
    TMapSaveOutcome saved;
    {
        const TFileSizeLimit fullDisk(64);
        ASSERT_TRUE(fullDisk.Active());
        saved = Save(Path("map"));
    }
    EXPECT_EQ(saved.Result, TMapSaveResult::Failed);
    EXPECT_EQ(saved.Error.Reason, std::generic_category().message(EFBIG)) << "the system's reason";
    EXPECT_EQ(ReadFileBytes(Path("map")), old);
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(Doc.Modified());
    EXPECT_EQ(Doc.File().Path, "");
}
#endif

INSTANTIATE_TEST_SUITE_P(Writers, SafeSaving, ::testing::ValuesIn(Writers),
                         [](const auto& Info) { return std::string(Info.param.Name); });

using ExchangeSetSaving = MapFilesTest;

// The three files are all written before any replaces its old version: a failure in any
// of them leaves the old set byte for byte (once, the main and planet files were replaced
// before the type file failed, and the set no longer loaded).
TEST_F(ExchangeSetSaving, AFailingFileLeavesTheWholeOldSet) {
    for (const char* blocked : {"s.mkg", "s.map", "s.map.defs"}) {
        BuildSmallMap(Doc);
        std::filesystem::remove_all(Dir / "s.mkg");
        std::filesystem::remove_all(Dir / "s.map");
        std::filesystem::remove_all(Dir / "s.map.defs");
        for (const char* name : {"s.mkg", "s.map", "s.map.defs"})
            if (std::string(name) != blocked)
                WriteFileBytes(Path(name), std::string("old ") + name);
        std::filesystem::create_directory(Path(blocked));
        EXPECT_EQ(SaveExchangeMap(Doc, *Settings, Path("s.mkg")).Result, TMapSaveResult::Failed)
            << blocked;
        for (const char* name : {"s.mkg", "s.map", "s.map.defs"}) {
            if (std::string(name) != blocked) {
                EXPECT_EQ(ReadFileBytes(Path(name)), std::string("old ") + name) << blocked;
            }
        }
        EXPECT_TRUE(std::filesystem::is_directory(Path(blocked)));
        EXPECT_TRUE(Doc.Modified()) << blocked;
        EXPECT_TRUE(TemporaryFiles().empty()) << blocked;
    }
}

#ifdef __unix__
// A full disk while the planet file is written: the main file was complete, but nothing
// replaces the old set.
TEST_F(ExchangeSetSaving, AFullDiskLeavesTheWholeOldSet) {
    BuildSmallMap(Doc);
    const std::string oldMain(1000, 'm');
    WriteFileBytes(Path("s.mkg"), oldMain);
    WriteFileBytes(Path("s.map"), "old planets");
    WriteFileBytes(Path("s.map.defs"), "old types");
    // The main file fits under the limit, the planet file does not.
    const unsigned long limit = Fixture("small.mkg").size() + 1;
    ASSERT_GT(Fixture("small.map").size(), limit);
    TMapSaveOutcome saved;
    {
        const TFileSizeLimit fullDisk(limit);
        ASSERT_TRUE(fullDisk.Active());
        saved = SaveExchangeMap(Doc, *Settings, Path("s.mkg"));
    }
    EXPECT_EQ(saved.Error.FileName, Path("s.map"));
    EXPECT_EQ(saved.Result, TMapSaveResult::Failed);
    EXPECT_EQ(ReadFileBytes(Path("s.mkg")), oldMain);
    EXPECT_EQ(ReadFileBytes(Path("s.map")), "old planets");
    EXPECT_EQ(ReadFileBytes(Path("s.map.defs")), "old types");
    EXPECT_TRUE(Doc.Modified());
    EXPECT_TRUE(TemporaryFiles().empty());
}
#endif

TEST_F(ExchangeSetSaving, MainFileFailureWritesNothingElse) {
    BuildSmallMap(Doc);
    std::filesystem::create_directory(Path("s.mkg"));
    EXPECT_EQ(SaveExchangeMap(Doc, *Settings, Path("s.mkg")).Result, TMapSaveResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(Path("s.map")));
    EXPECT_TRUE(Doc.Modified());
}

// Switches to a locale whose decimal separator is a comma; false when the system has none.
bool UseCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German"})
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',')
            return true;
    return false;
}

// Without an installed German locale, compiles one from the system's locale sources into
// Folder (glibc looks there through LOCPATH).
bool MakeCommaLocale(const std::filesystem::path& Folder) {
#ifdef __GLIBC__
    std::filesystem::create_directories(Folder);
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (Folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", Folder.c_str(), 1);
    return UseCommaLocale();
#else
    (void)Folder;
    return false;
#endif
}

TEST_F(MapFilesTest, WritersIgnoreACommaLocale) {
    if (!UseCommaLocale() && !MakeCommaLocale(Dir / "locales"))
        GTEST_SKIP() << "no locale with a decimal comma available";
    BuildSmallMap(Doc);
    const TMapSaveResult results[] = {SaveNativeMap(Doc, *Settings, Path("small.mgn")).Result,
                                      SaveExchangeMap(Doc, *Settings, Path("small.mkg")).Result,
                                      SaveTurnZeroReport(Doc, Path("small.rep")).Result};
    std::setlocale(LC_ALL, "C");
    for (const TMapSaveResult result : results)
        ASSERT_EQ(result, TMapSaveResult::Written);
    for (const char* name : {"small.mgn", "small.mkg", "small.map", "small.map.defs", "small.rep"})
        EXPECT_EQ(ReadFileBytes(Path(name)), Fixture(name)) << name;
    // And a native file reads back under it: the sample without its planet of a race the
    // map does not have, which the reader refuses.
    TMapImage Owned = SmallMapImage();
    Owned.Planets[4].Race = 0;
    AdoptImage(Doc, std::move(Owned));
    ASSERT_EQ(SaveNativeMap(Doc, *Settings, Path("owned.mgn")).Result, TMapSaveResult::Written);
    ASSERT_TRUE(UseCommaLocale());
    Doc.Clear();
    const TMapLoadResult loaded = LoadNative(Path("owned.mgn"), false);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(loaded, TMapLoadResult::Done);
    EXPECT_EQ(+Doc.Planet(0).X, 12.5);
}

} // namespace
