// Choosing and setting up the working folder of an installed program.
#include "core/program/WorkingFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include <unistd.h>

#include "FileBytes.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A fake installation: <root>/bin, <root>/share/orvandel, <root>/lib/orvandel.
class WorkingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Root / "bin");
        fs::create_directories(Root / "share" / "orvandel");
        fs::create_directories(Root / "lib" / "orvandel");
        fs::create_directories(Root / "elsewhere");
        WriteFileBytes((Root / "share/orvandel/Define.lst").string(), "[Colors]\r\n");
        WriteFileBytes((Root / "share/orvandel/Orvandel.CFG").string(), "[Standard]\r\n");
        WriteFileBytes((Root / "lib/orvandel/Internal.dll").string(), "plug-in");
        WriteFileBytes((Root / "lib/orvandel/Spiral.dll").string(), "spiral");
        Inputs.CurrentFolder = (Root / "elsewhere").string();
        Inputs.UserHome = (Root / "home").string();
        Inputs.ProgramFolder = (Root / "bin").string();
    }
    TTempFolder Temp{"settings"};
    fs::path Root = Temp.Root();
    TWorkingFolderInputs Inputs;
};

TEST_F(WorkingFolderTest, OptionBeforeVariableBeforeCurrentFolderBeforeUserFolder) {
    WriteFileBytes((Root / "elsewhere/Define.lst").string(), "");
    Inputs.DataHome = (Root / "data").string();
    Inputs.HomeVariable = (Root / "home-var/").string();
    Inputs.Option = "relative/../games";

    TWorkingFolderChoice Choice = ChooseWorkingFolder(Inputs);
    EXPECT_EQ(Choice.Source, TWorkingFolderSource::Option);
    EXPECT_EQ(Choice.Folder, (Root / "elsewhere" / "games").string()); // against the current one

    Inputs.Option.clear();
    Choice = ChooseWorkingFolder(Inputs);
    EXPECT_EQ(Choice.Source, TWorkingFolderSource::Environment);
    EXPECT_EQ(Choice.Folder, (Root / "home-var").string()); // no trailing separator

    Inputs.HomeVariable.clear();
    Choice = ChooseWorkingFolder(Inputs);
    EXPECT_EQ(Choice.Source, TWorkingFolderSource::CurrentFolder);
    EXPECT_EQ(Choice.Folder, (Root / "elsewhere").string());

    fs::remove(Root / "elsewhere/Define.lst");
    Choice = ChooseWorkingFolder(Inputs);
    EXPECT_EQ(Choice.Source, TWorkingFolderSource::UserFolder);
    EXPECT_EQ(Choice.Folder, (Root / "data" / "orvandel").string());
}

TEST_F(WorkingFolderTest, UserFolderFallsBackToHomeAndNeedsOneOfThem) {
    Inputs.DataHome = "relative/data"; // not absolute: ignored as the XDG rules say
    EXPECT_EQ(ChooseWorkingFolder(Inputs).Folder,
              (Root / "home" / ".local" / "share" / "orvandel").string());
    Inputs.DataHome.clear();
    Inputs.UserHome.clear();
    EXPECT_THROW(ChooseWorkingFolder(Inputs), EWorkingFolderError);
}

// The file dialogs start in the user's documents when the program works in the hidden
// per-user folder.
TEST_F(WorkingFolderTest, TellsThePerUserFolderFromOthers) {
    const fs::path User = Root / "home" / ".local" / "share" / "orvandel";
    EXPECT_TRUE(IsUserWorkingFolder(User.string(), Inputs));
    EXPECT_TRUE(IsUserWorkingFolder(User.string() + "/", Inputs));
    EXPECT_FALSE(IsUserWorkingFolder((Root / "elsewhere").string(), Inputs));
    EXPECT_FALSE(IsUserWorkingFolder("", Inputs));
    Inputs.UserHome.clear();
    EXPECT_FALSE(IsUserWorkingFolder(User.string(), Inputs));
}

TEST_F(WorkingFolderTest, DefaultsNextToTheProgramOrInItsOwnFolder) {
    TInstalledDefaults Defaults = FindInstalledDefaults((Root / "bin").string());
    EXPECT_EQ(Defaults.DataFolder, (Root / "share" / "orvandel").string());
    EXPECT_EQ(Defaults.PluginFolder, (Root / "lib" / "orvandel").string());
    // A ready working folder holding the program, as the build assembles it.
    fs::create_directories(Root / "build" / "appdir");
    WriteFileBytes((Root / "build/appdir/Define.lst").string(), "");
    Defaults = FindInstalledDefaults((Root / "build" / "appdir").string());
    EXPECT_EQ(Defaults.DataFolder, (Root / "build" / "appdir").string());
    EXPECT_EQ(Defaults.PluginFolder, (Root / "build" / "appdir" / "DLLs").string());
    Defaults = FindInstalledDefaults((Root / "home").string());
    EXPECT_TRUE(Defaults.DataFolder.empty());
}

TEST_F(WorkingFolderTest, TheUserFolderLiesOverTheInstalledDefaults) {
    const TSettingsPlace Place = PrepareWorkingFolder(Inputs);
    const fs::path User(Place.Folder);
    EXPECT_EQ(User, Root / "home/.local/share/orvandel");
    EXPECT_EQ(Place.DefaultsFolder, (Root / "share/orvandel").string());
    EXPECT_TRUE(fs::is_directory(User / "Maps"));
    // The settings are read from the installed files under the user's: no copies that
    // upgrades would never reach.
    EXPECT_FALSE(fs::exists(User / "Define.lst"));
    EXPECT_FALSE(fs::exists(User / "Orvandel.CFG"));
    EXPECT_EQ(ReadFileBytes((User / "DLLs/Internal.dll").string()), "plug-in");
    EXPECT_TRUE(fs::is_symlink(User / "DLLs/Internal.dll")); // follows upgrades
    EXPECT_EQ(ReadFileBytes((User / "DLLs/Spiral.dll").string()), "spiral");
    // The plug-ins' copy of the templates goes to the cache, one per installation.
    const fs::path Copy(Place.PluginTemplates);
    EXPECT_EQ(Copy.filename(), "Orvandel.CFG");
    EXPECT_EQ(Copy.parent_path().parent_path(), Root / "home/.cache/orvandel");
    Inputs.CacheHome = (Root / "cache").string();
    EXPECT_EQ(fs::path(PrepareWorkingFolder(Inputs).PluginTemplates).parent_path().parent_path(),
              Root / "cache/orvandel");
    EXPECT_NE(PluginTemplatesFile(Inputs, "/usr/share/orvandel"),
              PluginTemplatesFile(Inputs, "/opt/orvandel/share/orvandel"));
}

// An earlier version copied the installed files whole into the user folder: a copy that
// was never changed goes, so upgrades reach it; a changed one is the user's and stays.
TEST_F(WorkingFolderTest, AnUnchangedOldCopyGoesAChangedOneStays) {
    const fs::path User = Root / "home/.local/share/orvandel";
    fs::create_directories(User);
    WriteFileBytes((User / "Define.lst").string(), "[Colors]\r\n");
    WriteFileBytes((User / "Orvandel.CFG").string(), "[Standard]\r\n[Mine]\r\n");
    PrepareWorkingFolder(Inputs);
    EXPECT_FALSE(fs::exists(User / "Define.lst"));
    EXPECT_EQ(ReadFileBytes((User / "Orvandel.CFG").string()), "[Standard]\r\n[Mine]\r\n");
}

TEST_F(WorkingFolderTest, ADanglingPluginLinkIsRenewedAUsersFileIsNot) {
    const fs::path User(PrepareWorkingFolder(Inputs).Folder);
    const fs::path Link = User / "DLLs/Internal.dll";
    // The package moved to another prefix: the link points nowhere.
    fs::remove(Link);
    fs::create_symlink(Root / "old-prefix/lib/orvandel/Internal.dll", Link);
    ASSERT_FALSE(fs::exists(Link));
    PrepareWorkingFolder(Inputs);
    EXPECT_TRUE(fs::is_symlink(Link));
    EXPECT_EQ(ReadFileBytes(Link.string()), "plug-in");

    // A plug-in the user put there in place of the link stays.
    fs::remove(Link);
    WriteFileBytes(Link.string(), "my own build");
    PrepareWorkingFolder(Inputs);
    EXPECT_FALSE(fs::is_symlink(Link));
    EXPECT_EQ(ReadFileBytes(Link.string()), "my own build");
}

TEST_F(WorkingFolderTest, ExplicitFoldersAreTakenAsTheyAre) {
    Inputs.HomeVariable = (Root / "games").string();
    const TSettingsPlace Place = PrepareWorkingFolder(Inputs);
    EXPECT_EQ(Place.Folder, (Root / "games").string());
    EXPECT_TRUE(Place.DefaultsFolder.empty()) << "its files stand alone";
    EXPECT_TRUE(Place.PluginTemplates.empty());
    EXPECT_FALSE(fs::exists(Root / "games"));
}

TEST_F(WorkingFolderTest, AFolderThatCannotBeMadeIsReported) {
    WriteFileBytes((Root / "blocked").string(), "a file, not a folder");
    Inputs.DataHome = (Root / "blocked").string();
    try {
        PrepareWorkingFolder(Inputs);
        FAIL() << "no error";
    } catch (const EWorkingFolderError& Error) {
        EXPECT_NE(std::string(Error.what()).find("blocked"), std::string::npos) << Error.what();
    }
}

// Several first starts at once: one of six failed with "Can't copy ... File exists".
TEST_F(WorkingFolderTest, SeveralFirstStartsAtOnceAllSucceed) {
    for (int Round = 0; Round < 20; ++Round) {
        Inputs.UserHome = (Root / ("home" + std::to_string(Round))).string();
        std::vector<std::thread> Starts;
        std::atomic<int> Failures{0};
        for (int I = 0; I < 6; ++I)
            Starts.emplace_back([&] {
                try {
                    PrepareWorkingFolder(Inputs);
                } catch (const EWorkingFolderError&) {
                    ++Failures;
                }
            });
        for (std::thread& Start : Starts)
            Start.join();
        EXPECT_EQ(Failures, 0) << Round;
        const fs::path User = fs::path(Inputs.UserHome) / ".local/share/orvandel";
        EXPECT_EQ(ReadFileBytes((User / "DLLs/Internal.dll").string()), "plug-in");
        int Entries = 0;
        for ([[maybe_unused]] const auto& Entry : fs::directory_iterator(User / "DLLs"))
            ++Entries;
        EXPECT_EQ(Entries, 2) << "Internal.dll, Spiral.dll and no leftovers";
    }
}

// A folder the user may not write in was reported as "No such file or directory".
TEST_F(WorkingFolderTest, AnUnwritableDataHomeGivesTheRealReason) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    fs::create_directories(Root / "locked");
    fs::permissions(Root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    Inputs.DataHome = (Root / "locked").string();
    try {
        PrepareWorkingFolder(Inputs);
        ADD_FAILURE() << "no error";
    } catch (const EWorkingFolderError& Error) {
        EXPECT_NE(std::string(Error.what()).find("Permission denied"), std::string::npos)
            << Error.what();
    }
    fs::permissions(Root / "locked", fs::perms::owner_all);
}

} // namespace
