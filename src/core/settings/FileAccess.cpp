#include "settings/FileAccess.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Stores the reason of a failure where the caller asked for it; always false.
bool Fail(std::error_code* Error, std::error_code Reason) {
    if (Error)
        *Error = Reason;
    return false;
}

std::error_code LastSystemError() {
    return std::error_code(errno ? errno : EIO, std::generic_category());
}

} // namespace

bool ReadWholeFile(const std::string& FileName, std::string& Data, std::error_code* Error) {
    Data.clear();
    // A folder opens on some systems, and its reported size can be anything.
    std::error_code error;
    const auto status = std::filesystem::status(FileName, error);
    if (error)
        return Fail(Error, error);
    if (std::filesystem::is_directory(status))
        return Fail(Error, std::make_error_code(std::errc::is_a_directory));
    errno = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FileName.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return Fail(Error, LastSystemError());
    // The reported size of a regular file is only the first guess: the loop below reads on
    // until the end, so a file that grows meanwhile, or a pipe, is read whole.
    size_t used = 0;
    size_t capacity = 1 << 16;
    if (std::filesystem::is_regular_file(status) && std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0)
            capacity = static_cast<size_t>(size) + 1;
        std::fseek(file.get(), 0, SEEK_SET);
    }
    for (;;) {
        Data.resize(capacity);
        const size_t got = std::fread(Data.data() + used, 1, capacity - used, file.get());
        used += got;
        if (used < capacity) {
            if (std::ferror(file.get())) {
                Data.clear();
                return Fail(Error, LastSystemError());
            }
            break;
        }
        capacity *= 2;
    }
    Data.resize(used);
    return true;
}

namespace {

// A name beside the target that no other writer uses: the target's name, a clock reading
// and a counter. Creation is exclusive ("x"), so a clash only means another try.
std::FILE* CreateTemporary(const std::string& FileName, std::string& TempName) {
    static std::atomic<uint64_t> counter{0};
    const auto stamp =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 16; ++attempt) {
        TempName = FileName + ".~" + std::to_string(stamp % 1000000007u) + "-" +
                   std::to_string(counter++) + ".tmp";
        errno = 0;
        if (std::FILE* file = std::fopen(TempName.c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // namespace

bool SaveFileSafely(const std::string& FileName, std::string_view Data, std::error_code* Error) {
    std::error_code error;
    std::string target = FileName;
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = resolved.string(); // keep the link, replace what it points to
    }
    const fs::file_status old = fs::status(target, error);
    const bool replacing = !error && fs::is_regular_file(old);
    // A folder can never be replaced, and renaming would replace a file the user marked
    // read-only: refuse both before writing anything.
    if (!error && fs::is_directory(old))
        return Fail(Error, std::make_error_code(std::errc::is_a_directory));
    if (replacing && (old.permissions() & fs::perms::owner_write) == fs::perms::none)
        return Fail(Error, std::make_error_code(std::errc::permission_denied));
    std::string tempName;
    std::FILE* file = CreateTemporary(target, tempName);
    if (!file)
        return Fail(Error, LastSystemError());
    // The first failing step tells why: a full disk shows at the write, the flush or the
    // close, whichever hands the data to the system.
    std::error_code reason;
    errno = 0;
    if (!Data.empty() && std::fwrite(Data.data(), 1, Data.size(), file) != Data.size())
        reason = LastSystemError();
    errno = 0;
    if (std::fflush(file) != 0 && !reason)
        reason = LastSystemError();
    errno = 0;
    if (std::fclose(file) != 0 && !reason)
        reason = LastSystemError();
    if (!reason) {
        if (replacing)
            fs::permissions(tempName, old.permissions(), fs::perm_options::replace, error);
        error.clear();
        fs::rename(tempName, target, error);
        reason = error;
    }
    if (reason) {
        std::error_code ignored;
        fs::remove(tempName, ignored);
        return Fail(Error, reason);
    }
    return true;
}
