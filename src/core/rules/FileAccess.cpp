#include "core/rules/FileAccess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/rules/LargePages.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

TFileAccessObserver& AccessObserver() {
    static TFileAccessObserver Observer;
    return Observer;
}

void Observe(std::string_view Step, const std::string& Path) {
    if (AccessObserver())
        AccessObserver()(Step, Path);
}

// Stores the reason of a failure where the caller asked for it; always false.
bool Fail(std::error_code* Error, std::error_code Reason) {
    if (Error)
        *Error = Reason;
    return false;
}

std::error_code SystemError(int Number) {
    return std::error_code(Number ? Number : EIO, std::generic_category());
}

class TFileRefusalCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file refusal"; }
    std::string message(int Value) const override {
        switch (static_cast<TFileRefusal>(Value)) {
        case TFileRefusal::Fifo:
            return "Is a FIFO, not a regular file";
        case TFileRefusal::CharacterDevice:
            return "Is a character device, not a regular file";
        case TFileRefusal::BlockDevice:
            return "Is a block device, not a regular file";
        case TFileRefusal::Socket:
            return "Is a socket, not a regular file";
        case TFileRefusal::NotRegular:
            return "Is not a regular file";
        case TFileRefusal::Locked:
            return "Is being saved by another process; try again when it is done";
        case TFileRefusal::TooLarge:
            return "Is larger than " + std::to_string(MaxReadFileSize >> 20) +
                   " MB, more than any map or settings file can be";
        }
        return "Refused";
    }
};

// What a path that is no regular file is.
std::error_code KindOf(fs::file_type Type) {
    switch (Type) {
    case fs::file_type::directory:
        return std::make_error_code(std::errc::is_a_directory);
    case fs::file_type::fifo:
        return TFileRefusal::Fifo;
    case fs::file_type::character:
        return TFileRefusal::CharacterDevice;
    case fs::file_type::block:
        return TFileRefusal::BlockDevice;
    case fs::file_type::socket:
        return TFileRefusal::Socket;
    default:
        return TFileRefusal::NotRegular;
    }
}

#ifndef _WIN32
fs::file_type TypeOfMode(mode_t Mode) {
    if (S_ISDIR(Mode))
        return fs::file_type::directory;
    if (S_ISFIFO(Mode))
        return fs::file_type::fifo;
    if (S_ISCHR(Mode))
        return fs::file_type::character;
    if (S_ISBLK(Mode))
        return fs::file_type::block;
    if (S_ISSOCK(Mode))
        return fs::file_type::socket;
    return fs::file_type::unknown;
}

// Closes a descriptor on every path out.
class TDescriptor {
public:
    explicit TDescriptor(int AFd) : Fd(AFd) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return Fd; }
    bool Close() {
        if (Fd < 0)
            return true;
        const bool Closed = ::close(Fd) == 0;
        Fd = -1;
        return Closed;
    }

private:
    int Fd;
};
#endif

} // namespace

std::error_code make_error_code(TFileRefusal Refusal) {
    static const TFileRefusalCategory Category;
    return {static_cast<int>(Refusal), Category};
}

namespace {

// Reads FileName when it is a regular file: the whole file, refused above MaxReadFileSize,
// or with a Limit its first Limit bytes at most, whatever its size.
bool ReadRegularFile(const std::string& FileName, std::string& Data, std::error_code* Error,
                     std::optional<size_t> Limit) {
    Data.clear();
    Observe("read", FileName);
#ifdef _WIN32
    std::error_code Ec;
    const fs::file_status Status = fs::status(FileName, Ec);
    if (Ec || !fs::exists(Status)) {
        Fail(Error, std::make_error_code(std::errc::no_such_file_or_directory));
        return false;
    }
    if (!fs::is_regular_file(Status)) {
        Fail(Error, KindOf(Status.type()));
        return false;
    }
    const std::uintmax_t Size = fs::file_size(FileName, Ec);
    if (!Limit && !Ec && Size > MaxReadFileSize) {
        Fail(Error, TFileRefusal::TooLarge);
        return false;
    }
    std::FILE* File = std::fopen(FileName.c_str(), "rb");
    if (!File) {
        Fail(Error, SystemError(errno));
        return false;
    }
    Data.resize(Limit ? std::min<size_t>(*Limit, static_cast<size_t>(Size))
                      : static_cast<size_t>(Size));
    const size_t Got = std::fread(Data.data(), 1, Data.size(), File);
    const bool Failed = std::ferror(File) != 0;
    std::fclose(File);
    if (Failed) {
        Data.clear();
        Fail(Error, SystemError(EIO));
        return false;
    }
    Data.resize(Got);
    return true;
#else
    // The type is looked at before opening, as opening some devices already does something,
    // and again on the open file, which cannot change under us. O_NONBLOCK keeps a FIFO
    // from waiting for a writer in open.
    struct stat Info {};
    if (::stat(FileName.c_str(), &Info) != 0) {
        Fail(Error, SystemError(errno));
        return false;
    }
    if (!S_ISREG(Info.st_mode)) {
        Fail(Error, KindOf(TypeOfMode(Info.st_mode)));
        return false;
    }
    TDescriptor File(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (File.Get() < 0) {
        Fail(Error, SystemError(errno));
        return false;
    }
    if (::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode)) {
        Fail(Error, KindOf(TypeOfMode(Info.st_mode)));
        return false;
    }
    if (!Limit && static_cast<std::uintmax_t>(Info.st_size) > MaxReadFileSize) {
        Fail(Error, TFileRefusal::TooLarge);
        return false;
    }
    // The size is the first guess only: a file that grows meanwhile is read on to its end,
    // up to the bound.
    size_t Used = 0;
    size_t Capacity = Limit ? *Limit : static_cast<size_t>(Info.st_size) + 1;
    for (;;) {
        if (Used == Capacity) {
            if (Limit)
                break;
            if (Capacity > MaxReadFileSize) {
                Data.clear();
                Fail(Error, TFileRefusal::TooLarge);
                return false;
            }
            Capacity *= 2;
        }
        if (Capacity > Data.capacity()) {
            Data.reserve(Capacity);
            AdviseLargePages(Data.data(), Data.capacity());
        }
        Data.resize(Capacity);
        const ssize_t Got = ::read(File.Get(), Data.data() + Used, Capacity - Used);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0) {
            Data.clear();
            Fail(Error, SystemError(errno));
            return false;
        }
        if (Got == 0)
            break;
        Used += static_cast<size_t>(Got);
    }
    Data.resize(Used);
    return true;
#endif
}

} // namespace

bool ReadWholeFile(const std::string& FileName, std::string& Data, std::error_code* Error) {
    return ReadRegularFile(FileName, Data, Error, std::nullopt);
}

bool ReadFileHead(const std::string& FileName, size_t Bytes, std::string& Data,
                  std::error_code* Error) {
    return ReadRegularFile(FileName, Data, Error, Bytes);
}

namespace {

// Target's file name cut to 32 bytes, not inside a UTF-8 sequence, so the names made from
// it stay far below the file systems' 255-byte limit.
std::string ShortNameOf(const fs::path& Target) {
    std::string Name = Target.filename().string();
    if (Name.size() > 32) {
        size_t Cut = 32;
        while (Cut > 0 && (static_cast<unsigned char>(Name[Cut]) & 0xC0) == 0x80)
            --Cut;
        Name.resize(Cut);
    }
    return Name;
}

// ".NAME.orvandel-1a2b3c.tmp" beside Target, NAME cut by ShortNameOf.
std::string TemporaryNameFor(const fs::path& Target, unsigned Attempt) {
    static std::atomic<uint64_t> Counter{0};
    const std::string Name = ShortNameOf(Target);
    const auto Stamp =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t Mix = Stamp ^ (Counter++ * 0x9E3779B97F4A7C15ull) ^ Attempt;
    char Hex[7];
    for (int I = 0; I < 6; ++I, Mix >>= 4)
        Hex[I] = "0123456789abcdef"[Mix & 15];
    Hex[6] = 0;
    return (Target.parent_path() / ("." + Name + ".orvandel-" + Hex + ".tmp")).string();
}

#ifndef _WIN32
// The process's file creation mask, read without changing it where the system tells it.
mode_t CurrentUmask() {
    if (std::FILE* Status = std::fopen("/proc/self/status", "re")) {
        char Line[256];
        unsigned Mask = 0;
        bool Found = false;
        while (!Found && std::fgets(Line, sizeof Line, Status))
            Found = std::sscanf(Line, "Umask: %o", &Mask) == 1;
        std::fclose(Status);
        if (Found)
            return static_cast<mode_t>(Mask);
    }
    const mode_t Mask = ::umask(022);
    ::umask(Mask);
    return Mask;
}
#endif

// Where FileName leads through symbolic links, also when the last link dangles: a save
// through a dangling link creates the file it names. A loop of links ends at its bound and
// is then left to the system's own refusal.
std::string LinkTarget(const std::string& FileName) {
    fs::path Path(FileName);
    for (int Step = 0; Step < 40; ++Step) {
        std::error_code Ec;
        if (!fs::is_symlink(fs::symlink_status(Path, Ec)))
            break;
        const fs::path Next = fs::read_symlink(Path, Ec);
        if (Ec)
            break;
        Path = Next.is_absolute() ? Next : Path.parent_path() / Next;
    }
    std::error_code Ec;
    const fs::path Resolved = fs::weakly_canonical(Path, Ec);
    return (Ec ? Path : Resolved).string();
}

// Makes a rename in Target's folder durable. A file system that cannot sync folders still
// has the file: that is no failure of the save.
void SyncFolderOf(const std::string& Target) {
#ifndef _WIN32
    const fs::path Folder = fs::path(Target).parent_path();
    TDescriptor Dir(
        ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Get() >= 0 && ::fsync(Dir.Get()) == 0)
        Observe("sync folder", Folder.string());
#else
    (void)Target;
#endif
}

} // namespace

TFileReplacement::~TFileReplacement() {
    Discard();
}

void TFileReplacement::Discard() {
    if (TempName.empty())
        return;
    std::error_code Ignored;
    fs::remove(TempName, Ignored);
    TempName.clear();
}

bool TFileReplacement::Prepare(const std::string& FileName, std::string_view Data,
                               std::error_code* Error) {
    return Prepare(
        FileName, [Data](const TDataPut& Put) { Put(Data); }, Error);
}

bool TFileReplacement::Prepare(const std::string& FileName, const TDataWriter& Write,
                               std::error_code* Error) {
    Discard();
    std::error_code Ec;
    Target = LinkTarget(FileName); // keep the link, replace (or create) what it points to
    const fs::file_status Old = fs::status(Target, Ec);
    const bool Replacing = !Ec && fs::is_regular_file(Old);
    // Renaming over anything but a regular file would turn a device or a FIFO into a file,
    // or fail on a folder: refuse before writing anything. Renaming would also replace a
    // file the user marked read-only.
    if (!Ec && fs::exists(Old) && !Replacing) {
        Fail(Error, KindOf(Old.type()));
        return false;
    }
    if (Replacing && (Old.permissions() & fs::perms::owner_write) == fs::perms::none) {
        Fail(Error, std::make_error_code(std::errc::permission_denied));
        return false;
    }
    const fs::path TargetPath(Target);
#ifdef _WIN32
    std::FILE* File = nullptr;
    for (unsigned Attempt = 0; Attempt < 16 && !File; ++Attempt) {
        TempName = TemporaryNameFor(TargetPath, Attempt);
        errno = 0;
        File = std::fopen(TempName.c_str(), "wbx");
        if (!File && errno != EEXIST)
            break;
    }
    if (!File) {
        TempName.clear();
        Fail(Error, SystemError(errno));
        return false;
    }
    bool Written = true;
    try {
        Write([&](std::string_view Data) {
            Written = Written && (Data.empty() ||
                                  std::fwrite(Data.data(), 1, Data.size(), File) == Data.size());
        });
    } catch (...) {
        std::fclose(File); // the destructor removes the temporary file
        throw;
    }
    Written = std::fflush(File) == 0 && Written;
    Written = Written && _commit(_fileno(File)) == 0;
    Observe("sync file", TempName);
    Written = std::fclose(File) == 0 && Written;
    if (Written && Replacing)
        fs::permissions(TempName, Old.permissions(), fs::perm_options::replace, Ec);
    if (!Written) {
        Fail(Error, SystemError(EIO));
        Discard();
        return false;
    }
    return true;
#else
    int Fd = -1;
    int Reason = 0;
    for (unsigned Attempt = 0; Attempt < 16 && Fd < 0; ++Attempt) {
        TempName = TemporaryNameFor(TargetPath, Attempt);
        // Private from the start: the data may hold passwords, and a killed save must not
        // leave them readable. The file gets its final mode just before the rename.
        Fd = ::open(TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        Reason = errno;
        if (Fd < 0 && Reason != EEXIST)
            break;
    }
    if (Fd < 0) {
        TempName.clear();
        Fail(Error, SystemError(Reason));
        return false;
    }
    TDescriptor File(Fd);
    bool Written = true;
    // After a failed piece the rest is not written; the writer still runs to its end.
    Write([&](std::string_view Data) {
        for (size_t Done = 0; Written && Done < Data.size();) {
            const ssize_t Put = ::write(Fd, Data.data() + Done, Data.size() - Done);
            if (Put < 0 && errno == EINTR)
                continue;
            if (Put <= 0) {
                Reason = Put < 0 ? errno : ENOSPC;
                Written = false;
            } else {
                Done += static_cast<size_t>(Put);
            }
        }
    });
    // The data must be on the disk before the new name points at it, or a power loss
    // can leave an empty file in place of the old one.
    if (Written && ::fsync(Fd) != 0) {
        Reason = errno;
        Written = false;
    }
    if (Written)
        Observe("sync file", TempName);
    if (Written) {
        struct stat Info {};
        if (Replacing && ::stat(Target.c_str(), &Info) == 0) {
            // Owner first: changing it may clear the set-user-ID bits that the mode restores.
            // Only a privileged process may give a file away; otherwise the new file stays
            // the process's own, as any new file would.
            if (::fchown(Fd, Info.st_uid, Info.st_gid) != 0)
                (void)!::fchown(Fd, static_cast<uid_t>(-1), Info.st_gid); // the group at least
            FinalMode = Info.st_mode & 07777;
        } else {
            FinalMode = 0666 & ~CurrentUmask(); // as any new file would be
        }
        if (Private)
            FinalMode = 0600;
    }
    if (!File.Close() && Written) {
        Reason = errno;
        Written = false;
    }
    if (!Written) {
        Fail(Error, SystemError(Reason));
        Discard();
        return false;
    }
    return true;
#endif
}

bool TFileReplacement::Commit(std::error_code* Error) {
    if (TempName.empty()) {
        Fail(Error, std::make_error_code(std::errc::invalid_argument));
        return false;
    }
#ifndef _WIN32
    if (::chmod(TempName.c_str(), FinalMode) != 0) {
        const int Reason = errno;
        Discard();
        return Fail(Error, SystemError(Reason));
    }
#endif
    std::error_code Renamed;
    fs::rename(TempName, Target, Renamed);
    if (Renamed) {
        Fail(Error, Renamed);
        Discard();
        return false;
    }
    Observe("rename", Target);
    TempName.clear();
    // The rename itself is durable only once the folder is on the disk.
    SyncFolderOf(Target);
    return true;
}

namespace {

// A name beside Target for the set commit's own files: hidden, the same for every save of
// that name, so that the next save finds what a killed one left. Suffix "old" names the
// kept old version, "saving" the journal of a set whose renames are under way.
std::string SideNameFor(const std::string& Target, const char* Suffix) {
    const fs::path Path(Target);
    uint64_t Mix = 1469598103934665603ull; // FNV-1a of the whole name
    for (const char C : Path.filename().string())
        Mix = (Mix ^ static_cast<unsigned char>(C)) * 1099511628211ull;
    char Hex[7];
    for (int I = 0; I < 6; ++I, Mix >>= 4)
        Hex[I] = "0123456789abcdef"[Mix & 15];
    Hex[6] = 0;
    return (Path.parent_path() / ("." + ShortNameOf(Path) + ".orvandel-" + Hex + "." + Suffix))
        .string();
}

std::string KeptNameFor(const std::string& Target) {
    return SideNameFor(Target, "old");
}

// One file of a set as its journal lists it: where it goes, and whether an old version
// was there to keep.
struct TJournalEntry {
    std::string Target;
    bool HadOld = false;
};

// The journal: per file "1" or "0" (an old version or none), the target's path and a zero
// byte. Written and synced before the first rename, removed once the last one is done.
std::string JournalText(const std::vector<TJournalEntry>& Entries) {
    std::string Text;
    for (const TJournalEntry& Entry : Entries) {
        Text += Entry.HadOld ? '1' : '0';
        Text += Entry.Target;
        Text += '\0';
    }
    return Text;
}

std::vector<TJournalEntry> ParseJournal(std::string_view Text) {
    std::vector<TJournalEntry> Entries;
    while (!Text.empty()) {
        const size_t End = Text.find('\0');
        if (End == std::string_view::npos || End < 2 || (Text[0] != '0' && Text[0] != '1'))
            break; // a journal cut short: what it lists so far
        Entries.push_back({std::string(Text.substr(1, End - 1)), Text[0] == '1'});
        Text.remove_prefix(End + 1);
    }
    return Entries;
}

// Writes the journal and syncs it; the reason on failure.
std::optional<std::error_code> WriteJournal(const std::string& Name, std::string_view Text) {
#ifndef _WIN32
    TDescriptor File(::open(Name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (File.Get() < 0)
        return SystemError(errno);
    for (size_t Done = 0; Done < Text.size();) {
        const ssize_t Put = ::write(File.Get(), Text.data() + Done, Text.size() - Done);
        if (Put < 0 && errno == EINTR)
            continue;
        if (Put <= 0)
            return SystemError(Put < 0 ? errno : ENOSPC);
        Done += static_cast<size_t>(Put);
    }
    if (::fsync(File.Get()) != 0 || !File.Close())
        return SystemError(errno);
#else
    std::FILE* File = std::fopen(Name.c_str(), "wb");
    if (!File)
        return SystemError(errno);
    const bool Written = std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
    if (std::fclose(File) != 0 || !Written)
        return SystemError(EIO);
#endif
    SyncFolderOf(Name);
    return std::nullopt;
}

// Puts every file of Entries back as it was before the save that listed them: an old
// version comes back from its kept name (where it is no longer kept, it is in place
// already), a file that had none is removed. Then the journal goes. False, with the
// reason, when an old version cannot be brought back; the journal then stays.
bool PutBackOldSet(const std::vector<TJournalEntry>& Entries, const std::string& Journal,
                   std::error_code* Error) {
    std::error_code Problem;
    for (const TJournalEntry& Entry : Entries) {
        const std::string Kept = KeptNameFor(Entry.Target);
        std::error_code Ec;
        std::error_code Absent; // a name that cannot be looked at holds no file either
        if (!Entry.HadOld) {
            if (fs::exists(fs::symlink_status(Entry.Target, Absent)))
                fs::remove(Entry.Target, Ec);
        } else if (fs::exists(fs::symlink_status(Kept, Absent))) {
            // A kept name still linked to the file in place: the rename leaves both.
            fs::rename(Kept, Entry.Target, Ec);
            if (!Ec)
                fs::remove(Kept, Ec);
        }
        if (Ec && !Problem)
            Problem = Ec;
    }
    if (Problem)
        return Fail(Error, Problem);
    std::error_code Ignored;
    fs::remove(Journal, Ignored);
    if (!Entries.empty())
        SyncFolderOf(Entries[0].Target);
    Observe("put back", Journal);
    return true;
}

// A file system that makes no hard links: FAT, many network and FUSE mounts.
bool NoHardLinks(const std::error_code& Ec) {
    return Ec == std::errc::operation_not_permitted || Ec == std::errc::not_supported ||
           Ec == std::errc::operation_not_supported || Ec == std::errc::function_not_supported ||
           Ec == std::errc::too_many_links || Ec == std::errc::cross_device_link;
}

// The test seam for a file system without hard links: the error every link then gives.
std::error_code& RefusedLinks() {
    static std::error_code Refusal;
    return Refusal;
}

void MakeHardLink(const std::string& From, const std::string& To, std::error_code& Ec) {
    if (RefusedLinks()) {
        Ec = RefusedLinks();
        return;
    }
    fs::create_hard_link(From, To, Ec);
}

} // namespace

bool CommitFileSet(TFileReplacement* Files, size_t Count, std::error_code* Error, size_t* Failed) {
    if (Count == 0)
        return true;
    const std::string Journal = SideNameFor(Files[0].Target, "saving");
    // A save killed in its renames left its journal: first the set is put back as it was
    // before that save, so that this one starts from a whole set and its own failure
    // leaves a whole set too.
    std::string Left;
    std::error_code NoJournal;
    if (fs::exists(fs::symlink_status(Journal, NoJournal)) && ReadWholeFile(Journal, Left)) {
        std::error_code Ec;
        if (!PutBackOldSet(ParseJournal(Left), Journal, &Ec)) {
            for (size_t I = 0; I < Count; ++I)
                Files[I].Discard();
            if (Failed)
                *Failed = 0;
            return Fail(Error, Ec);
        }
    }
    std::vector<TJournalEntry> Entries(Count);
    std::vector<std::string> Kept(Count);
    bool JournalWritten = false;
    // Undoes what was done so far; always false.
    auto Restore = [&](size_t Index, std::error_code Reason) {
        std::vector<TJournalEntry> Touched;
        for (size_t I = 0; I < Count; ++I)
            if (!Kept[I].empty() || JournalWritten)
                Touched.push_back(Entries[I]);
        std::error_code Ignored;
        if (!PutBackOldSet(Touched, Journal, &Ignored) && !JournalWritten)
            for (const std::string& Name : Kept)
                if (!Name.empty())
                    fs::remove(Name, Ignored);
        for (size_t I = 0; I < Count; ++I)
            Files[I].Discard();
        if (Failed)
            *Failed = Index;
        return Fail(Error, Reason);
    };
    for (size_t I = 0; I < Count; ++I) {
        if (Files[I].TempName.empty())
            return Restore(I, std::make_error_code(std::errc::invalid_argument));
        std::error_code Ec;
        Entries[I].Target = Files[I].Target;
        fs::remove(KeptNameFor(Files[I].Target), Ec); // what a killed save left
        Entries[I].HadOld = fs::exists(fs::symlink_status(Files[I].Target, Ec));
    }
    // Each old version is kept under a second name, a hard link, while the new files are
    // renamed over the old ones. Where the file system makes no hard links, each old
    // version is renamed aside instead, just before its new file takes its name: for that
    // moment the name is empty, which the journal covers as well.
    bool Linking = true;
    for (size_t I = 0; I < Count && Linking; ++I) {
        if (!Entries[I].HadOld)
            continue;
        std::error_code Ec;
        const std::string Name = KeptNameFor(Files[I].Target);
        MakeHardLink(Files[I].Target, Name, Ec);
        if (Ec && NoHardLinks(Ec)) {
            Linking = false;
            break;
        }
        if (Ec)
            return Restore(I, Ec);
        Kept[I] = Name;
        Observe("keep", Name);
    }
    if (!Linking) {
        std::error_code Ignored;
        for (std::string& Name : Kept)
            if (!Name.empty())
                fs::remove(Name, Ignored);
        std::fill(Kept.begin(), Kept.end(), std::string());
    }
    if (const auto Problem = WriteJournal(Journal, JournalText(Entries))) {
        std::error_code Ignored;
        fs::remove(Journal, Ignored);
        return Restore(0, *Problem);
    }
    JournalWritten = true;
    Observe("journal", Journal);
    for (size_t I = 0; I < Count; ++I) {
#ifndef _WIN32
        if (::chmod(Files[I].TempName.c_str(), Files[I].FinalMode) != 0)
            return Restore(I, SystemError(errno));
#endif
        std::error_code Ec;
        if (!Linking && Entries[I].HadOld) {
            const std::string Name = KeptNameFor(Files[I].Target);
            fs::rename(Files[I].Target, Name, Ec);
            if (Ec)
                return Restore(I, Ec);
            Kept[I] = Name;
            Observe("set aside", Name);
        }
        fs::rename(Files[I].TempName, Files[I].Target, Ec);
        if (Ec)
            return Restore(I, Ec);
        Files[I].TempName.clear();
        Observe("rename", Files[I].Target);
    }
    // The set is new once its journal is gone; the kept names go after it.
    std::error_code Ignored;
    fs::remove(Journal, Ignored);
    SyncFolderOf(Files[0].Target);
    Observe("journal removed", Journal);
    for (size_t I = 0; I < Count; ++I)
        if (!Kept[I].empty()) {
            fs::remove(Kept[I], Ignored);
            Observe("remove kept", Kept[I]);
        }
    SyncFolderOf(Files[0].Target);
    return true;
}

std::optional<std::string> InterruptedSetReason(const std::vector<std::string>& FileNames) {
    if (FileNames.empty())
        return std::nullopt;
    const std::string Journal = SideNameFor(LinkTarget(FileNames[0]), "saving");
    std::string Text;
    std::error_code Ec;
    if (!fs::exists(fs::symlink_status(Journal, Ec)) || !ReadWholeFile(Journal, Text))
        return std::nullopt;
    const std::vector<TJournalEntry> Entries = ParseJournal(Text);
    std::vector<std::string> Old, New, Missing;
    for (const std::string& Name : FileNames) {
        const std::string Target = LinkTarget(Name);
        const auto Entry = std::find_if(Entries.begin(), Entries.end(),
                                        [&](const TJournalEntry& E) { return E.Target == Target; });
        if (Entry == Entries.end())
            continue;
        const bool InPlace = fs::exists(fs::symlink_status(Target, Ec));
        const std::string Kept = KeptNameFor(Target);
        const bool IsKept = fs::exists(fs::symlink_status(Kept, Ec));
        if (!Entry->HadOld)
            (InPlace ? New : Old).push_back(Name);
        else if (!IsKept)
            Old.push_back(Name); // not yet set aside, or put back
        else if (!InPlace)
            Missing.push_back(Name);
        else
            (fs::equivalent(Target, Kept, Ec) ? Old : New).push_back(Name);
    }
    if (Missing.empty() && (Old.empty() || New.empty()))
        return std::nullopt; // the whole old set, or the whole new one
    const auto List = [](const std::vector<std::string>& Names) {
        std::string Joined;
        for (size_t I = 0; I < Names.size(); ++I)
            Joined += (I == 0                  ? ""
                       : I + 1 == Names.size() ? " and "
                                               : ", ") +
                      fs::path(Names[I]).filename().string();
        return Joined;
    };
    std::string Reason = "a save of this set was cut off before its end";
    if (!New.empty())
        Reason += ": " + List(New) + (New.size() == 1 ? " is" : " are") + " new";
    if (!Old.empty())
        Reason +=
            (New.empty() ? ": " : ", ") + List(Old) + (Old.size() == 1 ? " is" : " are") + " old";
    if (!Missing.empty())
        Reason += (New.empty() && Old.empty() ? ": " : ", ") + List(Missing) +
                  (Missing.size() == 1 ? " is" : " are") + " missing";
    return Reason + "; the old versions are kept beside them, and the next save of the set "
                    "puts them back and then writes the whole set";
}

void SetRefusedHardLinks(std::error_code Refusal) {
    RefusedLinks() = Refusal;
}

TFolderLock::~TFolderLock() {
#ifndef _WIN32
    if (Fd >= 0)
        ::close(Fd); // closing releases the lock
#endif
}

bool TFolderLock::Acquire(const std::string& FileName, int WaitMilliseconds,
                          std::error_code* Error) {
#ifndef _WIN32
    if (Fd >= 0)
        return true;
    const fs::path Folder = fs::path(LinkTarget(FileName)).parent_path();
    const fs::path Place = Folder.empty() ? fs::path(".") : Folder;
    int Opened = ::open(Place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Opened < 0 && errno == EACCES) // a folder to drop files into, not to read
        Opened =
            ::open((Place / ".orvandel-save.lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (Opened < 0)
        return Fail(Error, SystemError(errno));
    TDescriptor Dir(Opened);
    const auto Until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMilliseconds);
    for (;;) {
        if (::flock(Dir.Get(), LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            break; // a file system without locks: save as without a second process
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Fail(Error, SystemError(errno));
        if (std::chrono::steady_clock::now() >= Until)
            return Fail(Error, TFileRefusal::Locked);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Fd = ::dup(Dir.Get());
    if (Fd < 0)
        return Fail(Error, SystemError(errno));
    return true;
#else
    (void)FileName;
    (void)WaitMilliseconds;
    (void)Error;
    return true;
#endif
}

bool SaveFileSafely(const std::string& FileName, std::string_view Data, std::error_code* Error) {
    TFileReplacement Replacement;
    return Replacement.Prepare(FileName, Data, Error) && Replacement.Commit(Error);
}

bool SavePrivateFileSafely(const std::string& FileName, std::string_view Data,
                           std::error_code* Error) {
    TFileReplacement Replacement;
    Replacement.KeepPrivate();
    return Replacement.Prepare(FileName, Data, Error) && Replacement.Commit(Error);
}

bool SaveFileSafely(const std::string& FileName, const TDataWriter& Write, std::error_code* Error) {
    TFileReplacement Replacement;
    return Replacement.Prepare(FileName, Write, Error) && Replacement.Commit(Error);
}

void SetFileAccessObserver(TFileAccessObserver Observer) {
    AccessObserver() = std::move(Observer);
}

std::optional<std::string> UntrustedPluginReason(const std::string& Path) {
#ifdef _WIN32
    (void)Path;
    return std::nullopt;
#else
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0)
        return std::nullopt; // a missing file: the loader gives its own reason
    if (!S_ISREG(Info.st_mode))
        return "the plug-in is not a regular file";
    if (Info.st_uid != ::geteuid() && Info.st_uid != 0)
        return "the plug-in belongs to another user (" + std::to_string(Info.st_uid) +
               "); only the user's own plug-ins and root's are loaded";
    if ((Info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char Mode[8];
        std::snprintf(Mode, sizeof Mode, "%04o", static_cast<unsigned>(Info.st_mode & 07777));
        return std::string("the plug-in may be changed by others (mode ") + Mode +
               "); make it writable by its owner only (chmod go-w)";
    }
    return std::nullopt;
#endif
}
