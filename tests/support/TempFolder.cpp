/*
 * The constructor makes a uniquely named folder and the destructor deletes it; the file methods
 * join their names to its path.
 */
#include "TempFolder.h"

#include <atomic>
#include <chrono>
#include <random>

#include "FileBytes.h"

namespace fs = std::filesystem;

TTempFolder::TTempFolder(const std::string& Prefix) {
    // A clock reading, a random number and a counter: unique across processes run at once.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // With the prefix "test" the process's first folder is orvandel-test-<stamp>-<random>-0.
    Folder =
        fs::temp_directory_path() / ("orvandel-" + Prefix + "-" + std::to_string(stamp) + "-" +
                                     std::to_string(random()) + "-" + std::to_string(counter++));
    fs::create_directories(Folder);
}

TTempFolder::~TTempFolder() {
    // The overload with an error code reports a failed removal without throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
}

std::string TTempFolder::WithSeparator() const {
    // Joining an empty name only appends the separator: /tmp/a becomes /tmp/a/.
    return (Folder / "").string();
}

void TTempFolder::Write(const std::string& Name, const std::string& Bytes) const {
    fs::create_directories((Folder / Name).parent_path());
    WriteFileBytes(Path(Name), Bytes);
}

std::string TTempFolder::Read(const std::string& Name) const {
    return ReadFileBytes(Path(Name));
}

bool TTempFolder::Exists(const std::string& Name) const {
    std::error_code ignored;
    return fs::exists(Folder / Name, ignored);
}

int TTempFolder::EntryCount() const {
    int count = 0;
    // Not recursive: a subfolder counts as one entry, whatever it holds.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder))
        ++count;
    return count;
}
