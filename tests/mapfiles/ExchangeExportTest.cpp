#include "core/mapfiles/ExchangeExport.h"
#include "MapFilesTestSupport.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/rules/FileAccess.h"
#include "core/settings/Settings.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#ifdef __unix__
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using ExchangeExportTest = MapFilesTest;

TEST_F(ExchangeExportTest, WritesTheSampleSetByteForByte) {
    BuildSmallMap(Doc);
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("small.mkg")).Result, TMapSaveResult::Written);
    EXPECT_EQ(ReadFileBytes(Path("small.mkg")), Fixture("small.mkg"));
    EXPECT_EQ(ReadFileBytes(Path("small.map")), Fixture("small.map"));
    EXPECT_EQ(ReadFileBytes(Path("small.map.defs")), Fixture("small.map.defs"));
    EXPECT_TRUE(Doc.Modified()); // the set can't hold Col, Cap, Mat and more: not saved
    EXPECT_EQ(Doc.File().Path, "");
    EXPECT_TRUE(TemporaryFiles().empty());
    // Rebuilt from the definitions file: the item without a full name has no entry.
    EXPECT_EQ(Doc.ProductionNames().Value("drive"), "Drive Research");
    EXPECT_EQ(Doc.ProductionNames().IndexOfName("Spare"), -1);
}

TEST_F(ExchangeExportTest, PlanetFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"x.MKG", "x.map"},   {"x.mkg", "x.map"},         {"x.map", "x.map.map"},
        {"game", "game.map"}, {"a.mkg.mkg", "a.mkg.map"}, {".mkg", ".map"}};
    for (const auto& [file, planets] : cases)
        EXPECT_EQ(ExchangePlanetFileName(file), planets) << file;

    BuildSmallMap(Doc);
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("x.MKG")).Result, TMapSaveResult::Written);
    EXPECT_TRUE(std::filesystem::exists(Path("x.MKG")));
    EXPECT_TRUE(std::filesystem::exists(Path("x.map")));
    EXPECT_TRUE(std::filesystem::exists(Path("x.map.defs")));
}

TEST_F(ExchangeExportTest, EmptyMapWithoutRaces) {
    TMapImage Image;
    Image.GameName = "g";
    Image.GameFeatures = "+KUC"; // already starting with "+": written with two
    Image.GalaxySize = 250.5;
    Image.RaceCount = 3; // the count is written as it is, with no race blocks behind it
    AdoptImage(Doc, std::move(Image));
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("e")).Result, TMapSaveResult::Written);
    EXPECT_EQ(ReadFileBytes(Path("e")), "g\r\n3\r\n250.5\r\n0\r\n++KUC\r\n");
    EXPECT_EQ(ReadFileBytes(Path("e.map")), "");
    EXPECT_EQ(ReadFileBytes(Path("e.map.defs")), "Standard\r\n");
}

TEST_F(ExchangeExportTest, WritesEveryRaceEntryWhateverRaceCountSays) {
    TRaceList Races;
    for (int i = 0; i < 5; ++i)
        Races.AddRace("R" + std::to_string(i + 1), "p", "m", "c", "k");
    TMapImage Image;
    Image.RaceLines = Races.Lines;
    Image.RaceCount = 3;
    AdoptImage(Doc, std::move(Image));
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("r.mkg")).Result, TMapSaveResult::Written);
    const std::string main = ReadFileBytes(Path("r.mkg"));
    EXPECT_EQ(main.substr(0, main.find("\r\n\r\n")), "\r\n3\r\n0\r\n0\r\n+");
    EXPECT_NE(main.find("\r\n\r\n5\r\nR5\r\np\r\nm\r\nc\r\nk\r\n"), std::string::npos);
    EXPECT_EQ(main.size() - main.rfind("\r\nk\r\n"), 5u); // ends with the last pack mode
}

// One planet per case: its planet line and its type file entry.
TEST_F(ExchangeExportTest, PlanetLinesByClassAndOwner) {
    struct TCase {
        int32_t Race, PType;
        double X, Pop, Ind;
        const char* Line;
    };
    const TCase cases[] = {
        {0, 2, 1, 0, 0, "1 2 3 4 P 0 0 0  0 -1"},              // unowned other type
        {0, 7, 1, 0, 0, "1 2 3 4 P 0 0 0  0 -1"},              // any other type
        {3, 0, 1, 0, 0, "1 2 3 4 P 0 0 0 Drive Research 1 2"}, // home world of race 3
        {5, 2, 1, 0, 0, "1 2 3 4 P 0 0 0  0 4"},               // owned, other type
        {1, 1, 12.5, 100, 200, "12.5 2 3 4 P 100 200 175 Capital Goods 2 0"}, // capacity
        {0, -1, 1, 0, 0, "1 2 3 4 P 0 0 0  0 -1"},                            // negative type
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TMapImage Image;
        Image.OtherProduction = "Nothing"; // no full name: the field stays empty, two blanks
        Image.HomeProduction = "Drive";
        Image.DaughterProduction = "capital";
        Image.Planets.resize(1);
        SetPlanet(Image.Planets[0], 1, c.Race, c.PType, c.X, 2, 4, 3, c.Pop, c.Ind, 9, 9, 9, "P");
        AdoptImage(Doc, std::move(Image));
        ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("p.mkg")).Result, TMapSaveResult::Written);
        EXPECT_EQ(ReadFileBytes(Path("p.map")), std::string(c.Line) + "\r\n");
        EXPECT_EQ(ReadFileBytes(Path("p.map.defs")),
                  "Standard\r\n" + std::to_string(c.PType) + " ");
    }
}

TEST_F(ExchangeExportTest, TypeFileWithoutTemplate) {
    SetTemplates("");
    TMapImage Image;
    Image.Planets.resize(1);
    Image.Planets[0].Number = 1;
    Image.Planets[0].PType = -4;
    AdoptImage(Doc, std::move(Image));
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("t.mkg")).Result, TMapSaveResult::Written);
    EXPECT_EQ(ReadFileBytes(Path("t.map.defs")), "\r\n-4 ");
    EXPECT_EQ(ReadFileBytes(Path("t.map")), "0 0 0 0  0 0 0  0 -1\r\n");
}

// A base name so long that only the type file's name is too long: its rename fails after
// the main and planet files are in place. The set is replaced all or nothing, so the old
// main and planet files come back and the map stays modified. Before, the set was mixed
// and the map counted as saved.
TEST_F(ExchangeExportTest, AFailedLastRenameLeavesTheOldSet) {
    const std::string base = Path(std::string(249, 'b'));
    WriteFileBytes(base + ".mkg", "old main");
    WriteFileBytes(base + ".map", "old planets");
    BuildSmallMap(Doc);
    ASSERT_TRUE(Doc.Modified());
    const TMapSaveOutcome saved = SaveExchangeMap(Doc, *Settings, base + ".mkg");
    EXPECT_EQ(saved.Result, TMapSaveResult::Failed);
    EXPECT_EQ(saved.Error.FileName, base + ".map.defs");
    EXPECT_EQ(ReadFileBytes(base + ".mkg"), "old main");
    EXPECT_EQ(ReadFileBytes(base + ".map"), "old planets");
    EXPECT_TRUE(Doc.Modified());
    EXPECT_TRUE(TemporaryFiles().empty());
    // the two old files beside the definitions and template files
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("")),
                            std::filesystem::directory_iterator()),
              4);
}

// What a save killed between its renames leaves (the kept old files) goes with the next
// save of the set.
TEST_F(ExchangeExportTest, TheNextSaveRemovesWhatAKilledSaveKept) {
    BuildSmallMap(Doc);
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("k.mkg")).Result, TMapSaveResult::Written);
    const auto count = [&] {
        return std::distance(std::filesystem::directory_iterator(Path("")),
                             std::filesystem::directory_iterator());
    };
    const auto saved = count();
    // Kill the save in its renames: the observer throws after the first rename.
    SetFileAccessObserver([](std::string_view Step, const std::string&) {
        if (Step == "rename")
            throw std::runtime_error("killed");
    });
    EXPECT_EQ(SaveExchangeMap(Doc, *Settings, Path("k.mkg")).Result, TMapSaveResult::Failed);
    SetFileAccessObserver(nullptr);
    ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("k.mkg")).Result, TMapSaveResult::Written);
    EXPECT_EQ(count(), saved);
    EXPECT_EQ(ReadFileBytes(Path("k.map")), Fixture("small.map"));
}

#ifdef __unix__
// A save killed anywhere in its file work leaves a set that reads whole, old or new, or one
// that the next load refuses, naming its mixed files; the next save repairs it. Once, a kill
// between the renames left a new main file with the old planet and type files, which
// loaded, and the next save deleted the kept old files instead of using them. The same
// with a file system that makes no hard links, where the old files are renamed aside.
TEST_F(ExchangeExportTest, AKilledSaveLeavesAWholeSetOrOneThatIsRefusedByName) {
    const std::vector<std::string> names = ExchangeSetFileNames(Path("k.mkg"));
    const auto bytes = [&] {
        std::vector<std::string> set;
        for (const std::string& name : names)
            set.push_back(std::filesystem::exists(name) ? ReadFileBytes(name) : "(none)");
        return set;
    };
    TMapImage changed = SmallMapImage();
    changed.GameName = "changed";
    changed.Planets[0].X = 123.5;
    changed.Planets[0].PType = 3; // the type file differs too
    TMapDocument newDoc;
    AdoptImage(newDoc, changed);
    ASSERT_EQ(SaveExchangeMap(newDoc, *Settings, Path("ref.mkg")).Result, TMapSaveResult::Written);
    const std::vector<std::string> newSet = {ReadFileBytes(Path("ref.mkg")),
                                             ReadFileBytes(Path("ref.map")),
                                             ReadFileBytes(Path("ref.map.defs"))};
    for (const bool links : {true, false}) {
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE(std::string(links ? "links" : "no links") + ", killed at step " +
                         std::to_string(kill));
            for (const std::string& name : names)
                std::filesystem::remove(name);
            BuildSmallMap(Doc);
            ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("k.mkg")).Result,
                      TMapSaveResult::Written);
            const std::vector<std::string> oldSet = bytes();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!links)
                    SetRefusedHardLinks(std::make_error_code(std::errc::operation_not_permitted));
                int step = 0;
                SetFileAccessObserver([&](std::string_view, const std::string&) {
                    if (++step == kill)
                        _exit(9);
                });
                _exit(SaveExchangeMap(newDoc, *Settings, Path("k.mkg")).Result ==
                              TMapSaveResult::Written
                          ? 0
                          : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const bool finished = WEXITSTATUS(status) == 0;
            if (!finished)
                ASSERT_EQ(WEXITSTATUS(status), 9) << "the save itself failed";

            const std::vector<std::string> left = bytes();
            const std::optional<std::string> mixed = InterruptedSetReason(names);
            if (!mixed) {
                EXPECT_TRUE(left == oldSet || left == newSet) << "a mixed set passes";
            } else {
                EXPECT_NE(left, oldSet);
                EXPECT_NE(left, newSet) << *mixed;
                EXPECT_NE(mixed->find("a save of this set was cut off before its end: "),
                          std::string::npos)
                    << *mixed;
                EXPECT_NE(mixed->find("k.m"), std::string::npos) << *mixed;
                // The reader refuses the set with that reason.
                EXPECT_EQ(LoadExchange(Path("k.mkg"), false), TMapLoadResult::Failed);
                EXPECT_EQ(LastError.Reason, *mixed);
            }
            // The next save puts the set right, and leaves nothing of its own behind.
            ASSERT_EQ(SaveExchangeMap(newDoc, *Settings, Path("k.mkg")).Result,
                      TMapSaveResult::Written);
            EXPECT_EQ(bytes(), newSet);
            EXPECT_EQ(InterruptedSetReason(names), std::nullopt);
            // A temporary file of a save killed while writing it may stay; its name says
            // where it came from. Kept files and the journal do not.
            for (const std::string& left : TemporaryFiles())
                EXPECT_EQ(left.substr(left.size() - 4), ".tmp") << left;
            if (finished)
                break;
        }
    }
}

// Where the file system makes no hard links, every save after the first failed.
TEST_F(ExchangeExportTest, WithoutHardLinksEverySaveReplacesTheSet) {
    SetRefusedHardLinks(std::make_error_code(std::errc::operation_not_permitted));
    BuildSmallMap(Doc);
    for (int save = 0; save < 3; ++save)
        ASSERT_EQ(SaveExchangeMap(Doc, *Settings, Path("f.mkg")).Result, TMapSaveResult::Written)
            << save;
    EXPECT_EQ(ReadFileBytes(Path("f.map")), Fixture("small.map"));
    EXPECT_TRUE(TemporaryFiles().empty());
    SetRefusedHardLinks({});
}
#endif

// A second save of the set waits for the first one's lock on the folder, and fails with a
// clear message when the lock stays.
TEST_F(ExchangeExportTest, ASecondSaveWaitsForTheFirstOne) {
    BuildSmallMap(Doc);
    auto lock = std::make_unique<TFolderLock>();
    ASSERT_TRUE(lock->Acquire(Path("s.mkg")));
    const int before = ExchangeLockWait;
    ExchangeLockWait = 100;
    const TMapSaveOutcome saved = SaveExchangeMap(Doc, *Settings, Path("s.mkg"));
    EXPECT_EQ(saved.Result, TMapSaveResult::Failed);
    EXPECT_EQ(saved.Error.Reason, "Is being saved by another process; try again when it is done");
    EXPECT_FALSE(std::filesystem::exists(Path("s.mkg")));
    ExchangeLockWait = 5000;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lock.reset();
    });
    EXPECT_EQ(SaveExchangeMap(Doc, *Settings, Path("s.mkg")).Result, TMapSaveResult::Written);
    release.join();
    ExchangeLockWait = before;
    EXPECT_EQ(ReadFileBytes(Path("s.map")), Fixture("small.map"));
}

} // namespace
