/*
 * Makes a uniquely named folder under the system's temporary directory when the object is built
 * and deletes it with its contents when the object goes, so its paths hold only while the object
 * lives.
 */
#pragma once
// A folder of its own for each test, removed afterwards, with helpers for exact file bytes.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    TempFolder() {
        // The counter tells apart folders made in the same clock tick, also when several threads
        // of one process make them.
        static std::atomic<unsigned> Counter{0};
        const auto Stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        Path = std::filesystem::temp_directory_path() /
               ("orvandel-settings-" + std::to_string(Stamp) + "-" + std::to_string(Counter++));
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() {
        // With an error code a failed removal is not thrown; an exception leaving a destructor
        // would end the whole test program.
        std::error_code Ec;
        std::filesystem::remove_all(Path, Ec);
    }
    // A copy would delete the same folder while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& Name) const { return (Path / Name).string(); }
    std::string Dir() const { return Path.string(); }

    static void Write(const std::string& FilePath, const std::string& Bytes) {
        std::ofstream Out(FilePath, std::ios::binary | std::ios::trunc);
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    }
    static std::string Read(const std::string& FilePath) {
        std::ifstream In(FilePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    // Entries in the folder, so tests can see that no temporary file stayed.
    int EntryCount() const {
        int Count = 0;
        for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator(Path))
            ++Count;
        return Count;
    }

private:
    std::filesystem::path Path;
};
