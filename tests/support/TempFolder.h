#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything
// in it afterwards, and exact file bytes in and out of it.
#include <filesystem>
#include <string>

class TTempFolder {
public:
    // Prefix names the folder ("orvandel-<Prefix>-..."), so a leftover shows its test.
    explicit TTempFolder(const std::string& Prefix = "test");
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Root() const { return Folder; }
    // Name inside the folder.
    std::string Path(const std::string& Name) const { return (Folder / Name).string(); }
    // The folder with the separator at its end, as AppDir is written.
    std::string WithSeparator() const;
    // Creates the folders on the way to Name.
    void Write(const std::string& Name, const std::string& Bytes) const;
    std::string Read(const std::string& Name) const;
    bool Exists(const std::string& Name) const;
    // Entries in the folder, so tests can see that no temporary file stayed.
    int EntryCount() const;

private:
    std::filesystem::path Folder;
};
