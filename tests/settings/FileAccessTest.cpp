// Whole-file reading refuses what is no regular file, and replacing a file is durable,
// leaves a recognisable temporary name and keeps the file's owner.
#include "core/rules/FileAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "TempFolder.h"

#ifdef __unix__
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Records the observed steps while it lives.
class TAccessLog {
public:
    TAccessLog() {
        // The observer keeps a pointer to this object, which is why the log must unregister itself
        // at its end and must not be copied.
        SetFileAccessObserver([this](std::string_view Step, const std::string& Path) {
            Steps.push_back(std::string(Step));
            Paths.push_back(Path);
            // The step is recorded first, so a hook finds it already in the lists; a log without a
            // hook only records.
            if (OnStep)
                OnStep(Step, Path);
        });
    }
    // Without this, the next save after the log is gone would call into a destroyed object.
    ~TAccessLog() { SetFileAccessObserver(nullptr); }
    TAccessLog(const TAccessLog&) = delete;
    TAccessLog& operator=(const TAccessLog&) = delete;

    // Steps and Paths grow together: the path at an index belongs to the step at the same index.
    std::vector<std::string> Steps;
    std::vector<std::string> Paths;
    std::function<void(std::string_view, const std::string&)> OnStep;
};

TEST(ReadWholeFile, ReadsARegularFileWhole) {
    TTempFolder Folder{"file-access"};
    const std::string Text(200000, 'x');
    WriteFileBytes(Folder.Path("a"), Text);
    // The old content shows that reading replaces the string and does not append to it.
    std::string Data = "stale";
    ASSERT_TRUE(ReadWholeFile(Folder.Path("a"), Data));
    EXPECT_EQ(Data, Text);
    std::error_code Problem;
    EXPECT_FALSE(ReadWholeFile(Folder.Path("absent"), Data, &Problem));
    // A failed read also empties the string, so a caller cannot take earlier data for the file's
    // content.
    EXPECT_EQ(Data, "");
    EXPECT_EQ(Problem, std::errc::no_such_file_or_directory);
}

#ifdef __unix__
// Each of these blocked for ever or read until memory ran out before.
TEST(ReadWholeFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TTempFolder Folder{"file-access"};
    // A plain blocking open of a FIFO for reading waits until some process opens it for writing,
    // and here none does.
    ASSERT_EQ(mkfifo(Folder.Path("fifo").c_str(), 0600), 0);
    // This device never reaches an end of file, so a loop reading until the end would not stop.
    fs::create_symlink("/dev/zero", Folder.Path("zero"));
    fs::create_directory(Folder.Path("folder"));
    // Links are followed before the kind of file is judged, so this one gives the same message as
    // the FIFO itself.
    fs::create_symlink(Folder.Path("fifo"), Folder.Path("to-fifo"));
    const struct {
        const char* Name;
        std::string Problem;
    } Cases[] = {
        {"fifo", "Is a FIFO, not a regular file"},
        {"to-fifo", "Is a FIFO, not a regular file"},
        {"zero", "Is a character device, not a regular file"},
        {"folder", std::make_error_code(std::errc::is_a_directory).message()},
    };
    for (const auto& C : Cases) {
        std::string Data;
        std::error_code Problem;
        EXPECT_FALSE(ReadWholeFile(Folder.Path(C.Name), Data, &Problem)) << C.Name;
        EXPECT_EQ(Problem.message(), C.Problem) << C.Name;
        EXPECT_EQ(Data, "");
        // A look at the first line refuses the same.
        Data = "stale";
        // Reading only 64 bytes of the device would end, but it is refused all the same, as the
        // kind of file is what counts.
        EXPECT_FALSE(ReadFileHead(Folder.Path(C.Name), 64, Data, &Problem)) << C.Name;
        EXPECT_EQ(Problem.message(), C.Problem) << C.Name;
        EXPECT_EQ(Data, "");
    }
}

TEST(ReadWholeFile, RefusesAFileLargerThanAnyMapBeforeReadingIt) {
    TTempFolder Folder{"file-access"};
    const std::string Path = Folder.Path("huge");
    WriteFileBytes(Path, "x");
    // A sparse file: no disk space, and it is refused by its size alone.
    fs::resize_file(Path, MaxReadFileSize + 1);
    std::string Data;
    std::error_code Problem;
    EXPECT_FALSE(ReadWholeFile(Path, Data, &Problem));
    EXPECT_EQ(Problem, TFileRefusal::TooLarge);
    EXPECT_EQ(Problem.message(),
              "Is larger than 256 MB, more than any map or settings file can be");
    // Shrinking the same file below the limit makes it readable, so nothing but its size was in
    // the way.
    fs::resize_file(Path, 1000);
    EXPECT_TRUE(ReadWholeFile(Path, Data));
    EXPECT_EQ(Data.size(), 1000u);
}

TEST(ReadFileHead, ReadsAtMostTheBytesAskedForWhateverTheFileSize) {
    TTempFolder Folder{"file-access"};
    const std::string Path = Folder.Path("huge");
    WriteFileBytes(Path, "Orvandel");
    // The file is now one byte over the limit for whole reads, yet its head can be read: the limit
    // does not apply to ReadFileHead, and 4 bytes of "Orvandel" are "Orva".
    fs::resize_file(Path, MaxReadFileSize + 1);
    std::string Data;
    ASSERT_TRUE(ReadFileHead(Path, 4, Data));
    EXPECT_EQ(Data, "Orva");
    WriteFileBytes(Path, "ab");
    // A file shorter than the number asked for is no error; the result is simply the 2 bytes there
    // are.
    ASSERT_TRUE(ReadFileHead(Path, 64, Data));
    EXPECT_EQ(Data, "ab");
}

TEST(SaveFileSafely, RefusesToReplaceAFifoOrADevice) {
    TTempFolder Folder{"file-access"};
    ASSERT_EQ(mkfifo(Folder.Path("fifo").c_str(), 0600), 0);
    fs::create_symlink(Folder.Path("fifo"), Folder.Path("link"));
    std::error_code Problem;
    EXPECT_FALSE(SaveFileSafely(Folder.Path("fifo"), "data", &Problem));
    EXPECT_EQ(Problem, TFileRefusal::Fifo);
    EXPECT_FALSE(SaveFileSafely(Folder.Path("link"), "data"));
    EXPECT_TRUE(fs::is_fifo(Folder.Path("fifo")));
    // Just the FIFO and the link are there, so a refused save leaves no temporary file behind.
    EXPECT_EQ(Folder.EntryCount(), 2);
    // A device node of our own (the null device's numbers), where the system lets us make
    // one: it stays a device.
    if (mknod(Folder.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        EXPECT_FALSE(SaveFileSafely(Folder.Path("null"), "data", &Problem));
        EXPECT_EQ(Problem, TFileRefusal::CharacterDevice);
        EXPECT_TRUE(fs::is_character_file(Folder.Path("null")));
    }
}

TEST(SaveFileSafely, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    TTempFolder Folder{"file-access"};
    TAccessLog Log;
    ASSERT_TRUE(SaveFileSafely(Folder.Path("map.mgn"), "new"));
    // The data must be on disk before the new name points to it, or a crash could leave the target
    // empty or cut short. The folder is synced last because the rename itself is an entry in the
    // folder.
    EXPECT_EQ(Log.Steps, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    // The rename is reported with the target's path and the folder sync with the folder's.
    EXPECT_EQ(Log.Paths[1], Folder.Path("map.mgn"));
    EXPECT_EQ(fs::path(Log.Paths[2]), Folder.Root());
    EXPECT_EQ(ReadFileBytes(Folder.Path("map.mgn")), "new");
}

TEST(SaveFileSafely, TheTemporaryFileIsHiddenAndNamesTheProgram) {
    TTempFolder Folder{"file-access"};
    TAccessLog Log;
    std::string Seen;
    Log.OnStep = [&](std::string_view Step, const std::string& Path) {
        if (Step == "sync file") {
            // A failed assertion here leaves only the hook; Seen then stays empty and stops the
            // test after the save.
            ASSERT_TRUE(fs::is_regular_file(Path)); // a killed save would leave this file
            Seen = fs::path(Path).filename().string();
        }
    };
    ASSERT_TRUE(SaveFileSafely(Folder.Path("galaxy.mgn"), "new"));
    ASSERT_FALSE(Seen.empty());
    // Searching backwards from position 0 finds the text only at the very start, so this is a test
    // for the beginning of the name.
    EXPECT_EQ(Seen.rfind(".galaxy.mgn.orvandel-", 0), 0u) << Seen;
    EXPECT_EQ(Seen.substr(Seen.size() - 4), ".tmp") << Seen;
    EXPECT_EQ(Folder.EntryCount(), 1);
}

TEST(SaveFileSafely, ATargetNameOfTheLongestValidLengthSaves) {
    TTempFolder Folder{"file-access"};
    // The temporary name adds at least 15 characters: a dot, ".orvandel-" and ".tmp". A target of
    // 250 would give 265, over the usual limit of 255, so the name has to be shortened for it,
    // while the target keeps its full length.
    for (size_t Length : {250u, 255u}) {
        const std::string Path = Folder.Path(std::string(Length - 4, 'n') + ".mgn");
        WriteFileBytes(Path, "old");
        EXPECT_TRUE(SaveFileSafely(Path, "new")) << Length;
        EXPECT_EQ(ReadFileBytes(Path), "new") << Length;
    }
    // Two targets of different length were saved, and no temporary file is left next to them.
    EXPECT_EQ(Folder.EntryCount(), 2);
}

TEST(SaveFileSafely, KeepsTheOwnerAndGroupOfTheReplacedFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may give a file to another owner";
    TTempFolder Folder{"file-access"};
    const std::string Path = Folder.Path("shared.mgn");
    WriteFileBytes(Path, "old");
    ASSERT_EQ(chown(Path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(Path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveFileSafely(Path, "new"));
    struct stat Info {};
    ASSERT_EQ(stat(Path.c_str(), &Info), 0);
    // The save puts a new file in place, which a process running as root would own; user, group
    // and mode must all be carried over from the old one.
    EXPECT_EQ(Info.st_uid, 1234u);
    EXPECT_EQ(Info.st_gid, 5678u);
    EXPECT_EQ(Info.st_mode & 07777, 0640u);
}

// The temporary file is private while the data is written: a save over a private map
// wrote the races' passwords into a file others could read, and a killed save left it so.
// The replaced file's mode, or a new file's usual one, comes just before the rename.
TEST(SaveFileSafely, TheTemporaryFileIsPrivateUntilTheRename) {
    TTempFolder Folder{"file-access"};
    // Fixes the mode a new file gets: 0666 without the bits of 022 is 0644. The mask belongs to
    // the whole process, so the old one is put back at the end.
    const mode_t Mask = umask(022);
    // The last value, 0, stands for a target that does not exist yet, so there is no old mode to
    // keep.
    for (const mode_t Mode : {0600u, 0644u, 0664u, 0u}) {
        const std::string Path = Folder.Path("map" + std::to_string(Mode) + ".mgn");
        if (Mode != 0) {
            WriteFileBytes(Path, "old");
            ASSERT_EQ(chmod(Path.c_str(), Mode), 0);
        }
        TAccessLog Log;
        // Starts with a value that cannot pass, so the check for 0600 also fails if the step was
        // never observed.
        mode_t Seen = 07777;
        Log.OnStep = [&](std::string_view Step, const std::string& Temporary) {
            struct stat Info {};
            // The file sync comes after the data is written and before the rename, so this is the
            // mode the file has while it already holds the data under its temporary name.
            if (Step == "sync file" && stat(Temporary.c_str(), &Info) == 0)
                Seen = Info.st_mode & 07777;
        };
        ASSERT_TRUE(SaveFileSafely(Path, "secret"));
        EXPECT_EQ(Seen, 0600u) << Mode;
        struct stat Info {};
        ASSERT_EQ(stat(Path.c_str(), &Info), 0);
        EXPECT_EQ(Info.st_mode & 07777, Mode != 0 ? Mode : 0644u) << Mode;
    }
    umask(Mask);
}

// A link whose file does not exist yet: the save creates that file and keeps the link.
TEST(SaveFileSafely, ADanglingLinkGetsTheFileItNames) {
    TTempFolder Folder{"file-access"};
    fs::create_directory(Folder.Path("maps"));
    // A relative link target counts from the folder of the link, not from the working folder of
    // the process.
    fs::create_symlink("maps/real.mgn", Folder.Path("link.mgn"));
    // The save has to follow two links, chain.mgn to link.mgn to maps/real.mgn, and create the
    // file at the end of them.
    fs::create_symlink("link.mgn", Folder.Path("chain.mgn"));
    ASSERT_TRUE(SaveFileSafely(Folder.Path("chain.mgn"), "new"));
    EXPECT_TRUE(fs::is_symlink(Folder.Path("link.mgn")));
    EXPECT_TRUE(fs::is_symlink(Folder.Path("chain.mgn")));
    EXPECT_EQ(ReadFileBytes(Folder.Path("maps/real.mgn")), "new");
    ASSERT_TRUE(SaveFileSafely(Folder.Path("link.mgn"), "newer"));
    EXPECT_TRUE(fs::is_symlink(Folder.Path("link.mgn")));
    EXPECT_EQ(ReadFileBytes(Folder.Path("maps/real.mgn")), "newer");
}

// The files of a set replace their old versions all or nothing.
TEST(CommitFileSet, AFailedRenameBringsTheOldFilesBack) {
    TTempFolder Folder{"file-access"};
    WriteFileBytes(Folder.Path("a"), "old a");
    TFileReplacement Files[3];
    ASSERT_TRUE(Files[0].Prepare(Folder.Path("a"), "new a"));
    // There is no old "b", so undoing its rename means removing the file, while "a" gets its old
    // content back.
    ASSERT_TRUE(Files[1].Prepare(Folder.Path("b"), "new b"));
    // A name one byte too long: its temporary file can be written, its rename fails.
    ASSERT_TRUE(Files[2].Prepare(Folder.Path(std::string(256, 'c')), "new c"));
    std::error_code Problem;
    // No file has index 9, so the 2 expected below can only come from CommitFileSet.
    size_t Failed = 9;
    // The first two renames are already done when the third fails, so this runs the way back and
    // not just an early refusal.
    EXPECT_FALSE(CommitFileSet(Files, 3, &Problem, &Failed));
    EXPECT_EQ(Failed, 2u);
    EXPECT_EQ(Problem, std::errc::filename_too_long);
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "old a");
    EXPECT_FALSE(fs::exists(Folder.Path("b")));
    EXPECT_EQ(Folder.EntryCount(), 1) << "no temporary or kept file stays";

    // The same two files without the bad name go through, so the failed attempt left nothing that
    // blocks a later one.
    TFileReplacement Again[2];
    ASSERT_TRUE(Again[0].Prepare(Folder.Path("a"), "new a"));
    ASSERT_TRUE(Again[1].Prepare(Folder.Path("b"), "new b"));
    ASSERT_TRUE(CommitFileSet(Again, 2));
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "new a");
    EXPECT_EQ(ReadFileBytes(Folder.Path("b")), "new b");
    EXPECT_EQ(Folder.EntryCount(), 2);
}

// Where the file system makes no hard links (FAT, many network mounts), each old file is
// renamed aside instead, and a failed rename still brings the whole old set back.
TEST(CommitFileSet, WithoutHardLinksAFailedRenameBringsTheOldFilesBack) {
    TTempFolder Folder{"file-access"};
    // Makes hard links fail with this error from here on. The setting is not tied to an object, so
    // it is taken back by hand near the end.
    SetRefusedHardLinks(std::make_error_code(std::errc::operation_not_permitted));
    WriteFileBytes(Folder.Path("a"), "old a");
    WriteFileBytes(Folder.Path("b"), "old b");
    TFileReplacement Files[3];
    ASSERT_TRUE(Files[0].Prepare(Folder.Path("a"), "new a"));
    ASSERT_TRUE(Files[1].Prepare(Folder.Path("b"), "new b"));
    ASSERT_TRUE(Files[2].Prepare(Folder.Path(std::string(256, 'c')), "new c"));
    // Made after the files are prepared, so it records only the steps of the commit.
    TAccessLog Log;
    size_t Failed = 9;
    EXPECT_FALSE(CommitFileSet(Files, 3, nullptr, &Failed));
    EXPECT_EQ(Failed, 2u);
    // One step each for "a" and "b"; the third name has no old file to move away.
    EXPECT_EQ(std::count(Log.Steps.begin(), Log.Steps.end(), "set aside"), 2);
    EXPECT_EQ(std::count(Log.Steps.begin(), Log.Steps.end(), "keep"), 0);
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "old a");
    EXPECT_EQ(ReadFileBytes(Folder.Path("b")), "old b");
    EXPECT_EQ(Folder.EntryCount(), 2) << "no temporary, kept or journal file stays";

    TFileReplacement Again[2];
    ASSERT_TRUE(Again[0].Prepare(Folder.Path("a"), "new a"));
    ASSERT_TRUE(Again[1].Prepare(Folder.Path("b"), "new b"));
    // The commit also has to succeed with hard links still refused, not only roll back.
    EXPECT_TRUE(CommitFileSet(Again, 2));
    SetRefusedHardLinks({});
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "new a");
    EXPECT_EQ(ReadFileBytes(Folder.Path("b")), "new b");
    EXPECT_EQ(Folder.EntryCount(), 2);
}

// A folder to drop files into, which the user may write but not read: the lock's read-only
// open of the folder failed, and with it every save of a set there.
TEST(FolderLock, AWriteOnlyFolderIsLockedThroughItsLockFile) {
    TTempFolder Folder{"file-access"};
    const fs::path Drop = Folder.Root() / "drop";
    fs::create_directory(Drop);
    // Root reads every folder: the child gives its rights up to be an ordinary user.
    const uid_t User = ::getuid() == 0 ? 65534 : ::getuid();
    // A group of -1 leaves the group as it is; only the owner changes.
    ASSERT_EQ(::chown(Drop.c_str(), User, static_cast<gid_t>(-1)), 0);
    // Write and search but no read: files can be created and opened by name, but the folder itself
    // cannot be opened for reading.
    ASSERT_EQ(::chmod(Drop.c_str(), 0300), 0);
    // The other user needs search permission on the parent folder to reach the one inside it.
    ASSERT_EQ(::chmod(Folder.Root().c_str(), 0711), 0);
    // Rights given up with setuid cannot be taken back, so this happens in a child and the test
    // program keeps its own.
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // The child leaves through _exit, which skips the test program's own cleanup, and each
        // failed step has its own code, so the status in the parent tells which one it was.
        if (::getuid() == 0 && ::setuid(User) != 0)
            _exit(2);
        TFolderLock Lock, Second;
        if (!Lock.Acquire((Drop / "set.mkg").string()))
            _exit(3);
        std::error_code Problem;
        // The second lock is asked for while the first is still held; the bounded wait lets it
        // give up with Locked.
        if (Second.Acquire((Drop / "set.mkg").string(), 50, &Problem) ||
            Problem != TFileRefusal::Locked)
            _exit(4); // the lock file excludes a second save
        TFileReplacement Files[2];
        if (!Files[0].Prepare((Drop / "set.mkg").string(), "main") ||
            !Files[1].Prepare((Drop / "set.map").string(), "planets") || !CommitFileSet(Files, 2))
            _exit(5);
        // The first set only created files. This one replaces existing ones, so the old versions
        // must be kept and removed in the write-only folder too.
        TFileReplacement Again[2];
        if (!Again[0].Prepare((Drop / "set.mkg").string(), "main 2") ||
            !Again[1].Prepare((Drop / "set.map").string(), "planets 2") || !CommitFileSet(Again, 2))
            _exit(6);
        _exit(0);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0);
    // Gives the read permission back, without which an ordinary user could not list the folder to
    // clear it away.
    ASSERT_EQ(::chmod(Drop.c_str(), 0700), 0);
    EXPECT_EQ(ReadFileBytes((Drop / "set.mkg").string()), "main 2");
    EXPECT_EQ(ReadFileBytes((Drop / "set.map").string()), "planets 2");
}

TEST(FolderLock, ASecondHolderWaitsAndThenFails) {
    TTempFolder Folder{"file-access"};
    TFolderLock First;
    ASSERT_TRUE(First.Acquire(Folder.Path("set.mkg")));
    TFolderLock Second;
    std::error_code Problem;
    // Both locks belong to the same process, so the lock has to exclude another holder there as
    // well and not only between processes.
    EXPECT_FALSE(Second.Acquire(Folder.Path("set.mkg"), 50, &Problem));
    EXPECT_EQ(Problem, TFileRefusal::Locked);
}

TEST(SaveFileSafely, AHardLinkKeepsTheOldContent) {
    TTempFolder Folder{"file-access"};
    WriteFileBytes(Folder.Path("a"), "old");
    fs::create_hard_link(Folder.Path("a"), Folder.Path("b"));
    // The save renames a new file over the name "a" and does not write into the old one, so "b"
    // still leads to the old content.
    ASSERT_TRUE(SaveFileSafely(Folder.Path("a"), "new"));
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "new");
    EXPECT_EQ(ReadFileBytes(Folder.Path("b")), "old");
}
#endif

TEST(FileReplacement, NothingChangesUntilTheCommit) {
    TTempFolder Folder{"file-access"};
    WriteFileBytes(Folder.Path("a"), "old");
    {
        // This object goes out of scope without a commit, and its destructor has to remove the
        // temporary file.
        TFileReplacement Replacement;
        ASSERT_TRUE(Replacement.Prepare(Folder.Path("a"), "new"));
        EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "old");
        // The new data is already complete under the temporary name while the target still holds
        // the old data.
        EXPECT_EQ(ReadFileBytes(Replacement.TemporaryName()), "new");
    }
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "old");
    EXPECT_EQ(Folder.EntryCount(), 1) << "the temporary file is removed without a commit";

    TFileReplacement Replacement;
    ASSERT_TRUE(Replacement.Prepare(Folder.Path("a"), "new"));
    ASSERT_TRUE(Replacement.Commit());
    EXPECT_EQ(ReadFileBytes(Folder.Path("a")), "new");
    // After the commit the temporary file has become the target, so no name is left for the
    // destructor to remove.
    EXPECT_EQ(Replacement.TemporaryName(), "");
    EXPECT_EQ(Folder.EntryCount(), 1);
}

} // namespace
