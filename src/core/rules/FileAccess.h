#pragma once
// Whole-file reading and safe replacing, shared by the settings files and the map files.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The largest file any reader takes in. The largest native map the table can hold is about
// 132 MB: 100,000 planet lines of at most 300 bytes (three 11-character integers, nine
// 22-character reals, a 40-character name, blanks, CR LF) and 10,000 race lines of five
// 2,047-character fields. Definitions and template files are far smaller in practice. A
// file above this bound is refused before it is read, so a damaged or hostile file cannot
// make a reader take the machine's memory.
inline constexpr std::uintmax_t MaxReadFileSize = std::uintmax_t{256} << 20;

// Why a file was refused although the system would have opened it: what the path is, in
// words that follow the file's name ("Is a FIFO, not a regular file").
enum class TFileRefusal {
    Fifo = 1,
    CharacterDevice,
    BlockDevice,
    Socket,
    NotRegular,
    TooLarge,
    Locked,
};
std::error_code make_error_code(TFileRefusal Refusal);
template <> struct std::is_error_code_enum<TFileRefusal> : std::true_type {};

// Reads the whole file into Data. Only regular files are read: a folder, a FIFO or a
// device is refused without waiting for it, and so is a file above MaxReadFileSize. False
// when the file cannot be read; Data is then empty, and Error (when given) holds the
// system's reason or a TFileRefusal.
bool ReadWholeFile(const std::string& FileName, std::string& Data,
                   std::error_code* Error = nullptr);
// The first Bytes bytes of the file at most (all of a shorter one), with the same refusals
// but whatever the file's size: for a look at a file's first line.
bool ReadFileHead(const std::string& FileName, size_t Bytes, std::string& Data,
                  std::error_code* Error = nullptr);

// Replacing a file in two steps, so that a set of files can be written completely before
// any of them replaces its old version. Prepare writes Data to a temporary file beside the
// target and syncs it to the disk; Commit renames it over the target and syncs the folder.
// A replacement that is destroyed without Commit removes its temporary file, so a refused
// or interrupted write leaves the old file byte for byte.
//
// Only regular files (or new paths) are replaced: a folder, a FIFO or a device in the
// target's place is refused, as is a file without write permission. A file through a
// symbolic link is replaced where the link points. The replaced file keeps its permissions,
// and its owner and group where the process may set them. A hard link is not followed:
// the target's name gets the new file and the other names keep the old content.
//
// The temporary file is hidden and names the program (".NAME.orvandel-1a2b3c.tmp", with
// NAME cut to 32 bytes), so a save killed half way leaves a file whose origin can be seen
// and a target name of any valid length still saves.
// A file's data written in pieces: the writer calls Put with each piece in order, so a
// large text need not be held whole in memory.
using TDataPut = std::function<void(std::string_view Piece)>;
using TDataWriter = std::function<void(const TDataPut& Put)>;

class TFileReplacement {
public:
    TFileReplacement() = default;
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // False when the target is refused or the temporary file cannot be written; Error
    // (when given) says why.
    bool Prepare(const std::string& FileName, std::string_view Data,
                 std::error_code* Error = nullptr);
    // The same with the data in pieces. An exception from Write leaves no temporary file
    // once the replacement is destroyed.
    bool Prepare(const std::string& FileName, const TDataWriter& Write,
                 std::error_code* Error = nullptr);
    // False when the rename fails (the temporary file is then removed).
    bool Commit(std::error_code* Error = nullptr);
    // The temporary file's path while one is prepared, else empty.
    const std::string& TemporaryName() const { return TempName; }
    // The new file is readable and writable by its owner only (0600), whatever mode the
    // old one had: for copies of the user's work kept where others might look.
    void KeepPrivate() { Private = true; }

private:
    void Discard();

    friend bool CommitFileSet(TFileReplacement* Files, size_t Count, std::error_code* Error,
                              size_t* Failed);

    std::string Target;
    std::string TempName;
    unsigned FinalMode = 0644;
    bool Private = false;
};

// Commits a set of prepared replacements all or nothing. Each old file is first kept under
// a second name (a hard link ".NAME.orvandel-1a2b3c.old" beside it; where the file system
// makes no hard links, the old file is renamed to that name just before its new file takes
// its place). A journal beside the first file (".NAME.orvandel-1a2b3c.saving") lists the
// set while the renames are under way; the set counts as new once it is removed. When a
// rename fails, the files already renamed get their old versions back (or are removed
// where there was none), so the set is as before. A save killed before its journal went
// leaves the journal and the kept names: the next commit of the set first puts the old
// set back from them, and a reader can tell a mixed set by InterruptedSetReason. False on
// failure; Error (when given) holds the reason and Failed (when given) the index of the
// file concerned.
bool CommitFileSet(TFileReplacement* Files, size_t Count, std::error_code* Error = nullptr,
                   size_t* Failed = nullptr);

// Why the set of FileNames (in the order they were committed) may not be read, or none:
// a save of the set was killed in its renames and left some files new and others old (or
// missing), which the reason names. A set a killed save left whole, old or new, is read.
std::optional<std::string> InterruptedSetReason(const std::vector<std::string>& FileNames);

// Test seam: with a reason, every hard link a set commit asks for fails with it, as on a
// file system without hard links (EPERM on FAT and many network mounts); an empty reason
// makes links again.
void SetRefusedHardLinks(std::error_code Refusal);

// An advisory lock on a folder, so that two saves of one set of files (by two processes or
// two windows) do not mix their files: the second waits for the first. Released when the
// lock is destroyed. A folder the process may write but not read (a drop folder) is locked
// through a lock file in it, ".orvandel-save.lock", which stays.
class TFolderLock {
public:
    TFolderLock() = default;
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Locks the folder holding FileName, waiting at most WaitMilliseconds for another
    // holder. False when the lock is not had in time (Error then holds TFileRefusal::Locked)
    // or the folder cannot be opened. On a file system without locks it succeeds at once.
    bool Acquire(const std::string& FileName, int WaitMilliseconds = 5000,
                 std::error_code* Error = nullptr);

private:
    int Fd = -1;
};

// Prepare and Commit of one file. False on failure; Error (when given) then holds the
// system's reason ("No space left on device") or a TFileRefusal.
bool SaveFileSafely(const std::string& FileName, std::string_view Data,
                    std::error_code* Error = nullptr);
// The same with the new file readable by its owner only (TFileReplacement::KeepPrivate).
bool SavePrivateFileSafely(const std::string& FileName, std::string_view Data,
                           std::error_code* Error = nullptr);
bool SaveFileSafely(const std::string& FileName, const TDataWriter& Write,
                    std::error_code* Error = nullptr);

// Why the plug-in file at Path may not be loaded, or none when it may: like a private key,
// it must be a regular file (or a link to one) owned by the user or by root and writable by
// no one else, so a plug-in brought by an unpacked archive or a shared folder is not run.
// A missing file is not refused here: the loader gives its own reason.
std::optional<std::string> UntrustedPluginReason(const std::string& Path);

// Tests watch the file work through this: it is called with "read" (a whole file read),
// "sync file" (the temporary file, before the rename), "rename" and "sync folder" (after
// the rename), and for a set "keep" (an old file linked to its kept name), "journal"
// (written), "set aside" (an old file renamed to its kept name), "journal removed", "remove
// kept" and "put back" (a killed save's set restored), with the path concerned. Empty by
// default.
using TFileAccessObserver = std::function<void(std::string_view Step, const std::string& Path)>;
void SetFileAccessObserver(TFileAccessObserver Observer);
