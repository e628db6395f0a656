// The detail a failed reader or writer gives: the file, the reason and the bad line.
#include <cerrno>
#include <system_error>

#include "MapFilesTestSupport.h"
#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/ExchangeImport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TurnZeroReport.h"

namespace {

using MapFileErrorTest = MapFilesTest;

// The expected text is asked of the platform for each errno, because the wording of system
// messages differs between systems and must not be spelled out in the checks.
std::string SystemReason(int Code) {
    return std::generic_category().message(Code);
}

TEST(MapFileErrorText, LeavesOutWhatIsNotKnown) {
    EXPECT_EQ((TMapFileError{"a.mgn", "bad number", 7, {}}).Text(), "a.mgn: line 7: bad number");
    EXPECT_EQ((TMapFileError{"a.mgn", "Permission denied", 0, {}}).Text(),
              "a.mgn: Permission denied");
    EXPECT_EQ((TMapFileError{"", "bad", 3, {}}).Text(), "line 3: bad");
    EXPECT_TRUE(TMapFileError{}.Empty());
}

TEST_F(MapFileErrorTest, AMissingFileGivesTheSystemsReason) {
    EXPECT_EQ(LoadNative(Path("absent.mgn"), false), TMapLoadResult::Failed);
    EXPECT_EQ(LastError.FileName, Path("absent.mgn"));
    EXPECT_EQ(LastError.Reason, SystemReason(ENOENT));
    EXPECT_EQ(LastError.Line, 0u);
    // This load replaces LastError, so the checks that follow speak of the exchange main file and
    // no longer of the native map.
    EXPECT_EQ(LoadExchange(Path("absent.mkg"), false), TMapLoadResult::Failed);
    EXPECT_EQ(LastError.FileName, Path("absent.mkg"));
    EXPECT_EQ(LastError.Reason, SystemReason(ENOENT));
}

TEST_F(MapFileErrorTest, ABadNativeLineIsNamed) {
    struct TCase {
        const char* Text;
        uint32_t Line;
    };
    const TCase cases[] = {
        // the second planet's third real has a comma
        {"Orvandel Save File\r\n2\r\nT\r\ng\r\nK\r\n10 2 0 0 A B C\r\n"
         "1 0 2 1 2 3 4 5 6 7 8 9 One\r\n2 0 2 1 2 3,5 4 5 6 7 8 9 Two\r\n",
         8},
        // the counts line holds no galaxy size
        {"Orvandel Save File\r\n2\r\nT\r\ng\r\nK\r\nbig 0 0 0\r\n", 6},
        // the race lines end early: the refusal names the end of the file
        {"Orvandel Save File\r\n2\r\nT\r\ng\r\nK\r\n10 0 0 3\r\n\"A\"\r\n", 8},
    };
    for (const TCase& c : cases) {
        WriteFileBytes(Path("bad.mgn"), c.Text);
        EXPECT_EQ(LoadNative(Path("bad.mgn"), false), TMapLoadResult::BadContent);
        const TMapFileError& error = LastError;
        EXPECT_EQ(error.FileName, Path("bad.mgn")) << c.Text;
        EXPECT_EQ(error.Line, c.Line) << c.Text;
        EXPECT_FALSE(error.Reason.empty()) << c.Text;
    }
}

TEST_F(MapFileErrorTest, ABadExchangePlanetLineNamesThePlanetFile) {
    // The set is spread over files that share the name before the extension. The main file and the
    // first planet line are valid, so only the x on the second line of set.map can stop the load.
    WriteFileBytes(Path("set.mkg"), "game\r\n0\r\n100\r\n2\r\n+\r\n");
    WriteFileBytes(Path("set.map"), "1 2 3 4 N 5 6 0 0 P 0 0\r\n1 2 x 4 N 5 6 0 0 P 0 0\r\n");
    WriteFileBytes(Path("set.map.defs"), "Standard\r\n");
    EXPECT_EQ(LoadExchange(Path("set.mkg"), false), TMapLoadResult::BadContent);
    const TMapFileError& error = LastError;
    EXPECT_EQ(error.FileName, Path("set.map"));
    EXPECT_EQ(error.Line, 2u);
    EXPECT_EQ(error.Reason, "'x' is not a valid floating point value");
}

TEST_F(MapFileErrorTest, WritersGiveTheFileAndTheSystemsReason) {
    BuildSmallMap(Doc);
    // The folder absent was not made, so the save cannot create a file in it and the system
    // answers ENOENT, as it does for a missing file on loading.
    const TMapSaveOutcome Missing = SaveNativeMap(Doc, *Settings, Path("absent/map.mgn"));
    EXPECT_EQ(Missing.Result, TMapSaveResult::Failed);
    const TMapFileError& missing = Missing.Error;
    EXPECT_EQ(missing.FileName, Path("absent/map.mgn"));
    EXPECT_EQ(missing.Reason, SystemReason(ENOENT));
    // The exchange set names the file that failed: here the planet file.
    std::filesystem::create_directory(Path("s.map"));
    // A folder already stands under the name the planet file needs, which gives EISDIR whatever
    // rights the tests run with.
    const TMapSaveOutcome InFolder = SaveExchangeMap(Doc, *Settings, Path("s.mkg"));
    EXPECT_EQ(InFolder.Result, TMapSaveResult::Failed);
    const TMapFileError& folder = InFolder.Error;
    EXPECT_EQ(folder.FileName, Path("s.map"));
    EXPECT_EQ(folder.Reason, SystemReason(EISDIR));
}

TEST_F(MapFileErrorTest, AShortRaceListIsTheReportsReason) {
    TMapImage Image = SmallMapImage();
    // The sample image brings two race lines, so a count of three leaves one race without a line.
    Image.RaceCount = 3;
    AdoptImage(Doc, std::move(Image));
    const TMapSaveOutcome Report = SaveTurnZeroReport(Doc, Path("r.rep"));
    EXPECT_EQ(Report.Result, TMapSaveResult::FewRaceLines);
    const TMapFileError& error = Report.Error;
    // Only the telling words are looked for, so the rest of the sentence may change; a failure
    // prints the whole reason.
    EXPECT_NE(error.Reason.find("fewer race lines"), std::string::npos) << error.Reason;
}

} // namespace
