#include "mapfiles/SaveFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

bool SaveFileSafely(const std::string& FileName, std::string_view Data) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A directory in the target's place can never be replaced; refuse before writing.
    if (fs::is_directory(FileName, error))
        return false;
    std::string tempName;
    std::FILE* file = CreateTemporary(FileName, tempName);
    if (!file)
        return false;
    bool written = Data.empty() || std::fwrite(Data.data(), 1, Data.size(), file) == Data.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written) {
        // Keep the permissions of the file being replaced.
        const fs::file_status old = fs::status(FileName, error);
        if (!error && fs::exists(old))
            fs::permissions(tempName, old.permissions(), fs::perm_options::replace, error);
        error.clear();
        fs::rename(tempName, FileName, error);
        written = !error;
    }
    if (!written) {
        std::error_code ignored;
        fs::remove(tempName, ignored);
    }
    return written;
}

void AppendInteger(std::string& Out, int64_t Value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value);
    Out.append(buffer, result.ptr);
}

std::string_view StoredPlanetName(const TPlanetRecord& Planet) {
    size_t length = Planet.Name[0];
    if (length > ORV_NAME_LENGTH)
        length = ORV_NAME_LENGTH;
    return {reinterpret_cast<const char*>(Planet.Name + 1), length};
}

void StorePlanetName(TPlanetRecord& Planet, std::string_view Name) {
    if (Name.size() > ORV_NAME_LENGTH)
        Name = Name.substr(0, ORV_NAME_LENGTH);
    std::memset(Planet.Name, 0, sizeof(Planet.Name));
    Planet.Name[0] = static_cast<unsigned char>(Name.size());
    if (!Name.empty())
        std::memcpy(Planet.Name + 1, Name.data(), Name.size());
}
