#pragma once
// INI text read and written key by key at the moment of use, with nothing cached (unless a
// TSettingsReadHold is in force):
// section and key names without regard to case, values trimmed and stripped of one pair of
// surrounding quotes, at most 2,047 characters, writes that keep every other line byte
// for byte. The definitions file and the template file are both read through it.
//
// A user's file may lie over an installed one (the per-user working folder over the
// package's defaults): reads see the installed file with the user's file laid over it,
// writes go to the user's file alone and only where they change what is read.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TIniSnapshot;

// One key to write: Section, Key and its Value.
struct TIniWrite {
    std::string Section;
    std::string Key;
    std::string Value;
};

// The largest settings file (definitions, templates, the program's settings) read: far above
// any real one. A larger file is refused with its name and size before it is read, as a
// legal but huge file once made every command take half a minute.
inline constexpr std::uintmax_t MaxSettingsFileSize = std::uintmax_t{16} << 20;

// How a user's file lies over the installed one: key by key (the definitions: a user file
// may hold a few keys, each replacing the installed key of its name), or section by section
// (the templates: a section the user's file names replaces the installed one of that name
// whole, at its place; the user's other sections follow the installed ones).
enum class TIniLayering { Keys, Sections };

// The installed file a user's file lies over; no file name: the file stands alone.
struct TIniBase {
    std::string FileName;
    TIniLayering Layering = TIniLayering::Keys;
};

// Where a section of a layered file comes from.
enum class TIniOrigin {
    OwnFile,      // the file stands alone
    Base,         // the installed file only
    Over,         // the user's file only
    OverReplaces, // the user's file, in place of the installed section of that name
};

class TIniFile {
public:
    // The longest value a read returns; longer values are cut.
    static constexpr std::size_t MaxValueLength = 2047;

    explicit TIniFile(std::string FileName, TIniBase Base = {});
    // The file reads and writes go to (the user's file of a layered one).
    const std::string& FileName() const { return Path; }
    // The installed file under it, if any.
    const TIniBase& Base() const { return Under; }
    bool Layered() const { return !Under.FileName.empty(); }

    std::string ReadString(const std::string& Section, const std::string& Key,
                           const std::string& Default) const;
    // Decimal, or hexadecimal after "0x"/"0X" (longer than two characters) or "$";
    // an empty or non-numeric value gives Default.
    int32_t ReadInteger(const std::string& Section, const std::string& Key, int32_t Default) const;
    // Raise EWriteError "Unable to write to %s" when the file system refuses.
    void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Key, int32_t Value);
    // Every write in order, with one safe replace of the file (WithValues). On a layered
    // file, a write of a key the user's file does not hold, whose value reads as the
    // installed one already does, is left out; nothing left: nothing is written. Raises
    // EWriteError as WriteString does; the file is then unchanged.
    void WriteValues(const std::vector<TIniWrite>& Writes);

    // The whole text of the file (of a layered one, the text its reads see); a missing file
    // is empty. False when a file exists but cannot be read (Content is then empty).
    bool ReadAll(std::string& Content) const;

    bool ValueExists(const std::string& Section, const std::string& Key) const;
    // The file's content as it is now, read once, for an operation that reads many keys
    // (outside a TSettingsReadHold every read above reads the whole file again). Inside a
    // hold, the snapshot the hold keeps.
    std::shared_ptr<const TIniSnapshot> Snapshot() const;
    // Section names in file order.
    std::vector<std::string> ReadSections() const;
    // True when the section exists and holds at least one key.
    bool SectionHasKeys(const std::string& Section) const;

    // The same rules on file content held in memory (the file operations above are built on
    // them; also used by the fuzz target).
    static bool FindValue(const std::string& Content, const std::string& Section,
                          const std::string& Key, std::string& Value);
    // Content with the key set to Value: the existing key's value replaced, or the key added
    // at the end of its section, or the section added at the end. Other bytes stay as they
    // were; new lines end with CR LF.
    static std::string WithValue(const std::string& Content, const std::string& Section,
                                 const std::string& Key, const std::string& Value);
    // Content with every write done in order, exactly as WithValue one after another would
    // leave it, in one pass over the content.
    static std::string WithValues(const std::string& Content, const std::vector<TIniWrite>& Writes);
    // The text a reader of Over laid on Base sees, by the rule of Layering: Base with every
    // key of Over set to Over's value (Keys), or Base with each section Over names replaced
    // by Over's, and Over's other sections after it (Sections).
    static std::string LaidOver(const std::string& Base, const std::string& Over,
                                TIniLayering Layering);
    // Value as a read gives it back once written: trimmed, one pair of quotes taken off,
    // cut to MaxValueLength.
    static std::string ValueAsRead(const std::string& Value);
    static std::vector<std::string> SectionNames(const std::string& Content);
    static bool HasKeys(const std::string& Content, const std::string& Section);
    // The integer rule of ReadInteger; false for empty or non-numeric text.
    static bool ParseInteger(const std::string& Value, int32_t& Result);

private:
    // WithValues, with line breaks in the values made blanks only when CleanValues.
    static std::string WithWrites(const std::string& Content, const std::vector<TIniWrite>& Writes,
                                  bool CleanValues);
    // The text reads see: the file's, or the user's laid over the installed one.
    std::string ReadText() const;
    // The snapshot of ReadText, kept by a settings hold when one is in force.
    std::shared_ptr<const TIniSnapshot> HeldOrNull() const;
    std::shared_ptr<const TIniSnapshot> FreshSnapshot() const;

    std::string Path;
    TIniBase Under;
};

// The content of an INI file read once, with an index of its keys: reads by the same rules
// as TIniFile's, each in constant time. An operation that reads many keys (a template with
// thousands of items, the numbered entries of the definitions file) takes one snapshot and
// reads from it; nothing changes the file in between, so the result is the same as reading
// the file for each key.
class TIniSnapshot {
public:
    TIniSnapshot() = default;
    // FileName is only kept, for messages that say where a value came from.
    TIniSnapshot(std::string Content, std::string FileName);
    // The file's content; a missing or unreadable file reads as empty.
    static TIniSnapshot OfFile(const std::string& FileName);
    // The user's file FileName laid over the installed one Base names (TIniFile::LaidOver);
    // each missing or unreadable file reads as empty.
    static TIniSnapshot OfLayers(const std::string& FileName, const TIniBase& Base);
    // The same on the files' texts, already read (FileName only kept).
    static TIniSnapshot OfLayerTexts(const std::string& Installed, const std::string& Own,
                                     const TIniBase& Base, const std::string& FileName);

    const std::string& FileName() const { return Path; }
    // The file a key's value comes from, for messages about it: the user's file where it
    // holds the key (the section, for section layering), else the installed one.
    const std::string& SourceOf(const std::string& Section, const std::string& Key) const;
    TIniOrigin OriginOf(const std::string& Section) const;
    bool FindValue(const std::string& Section, const std::string& Key, std::string& Value) const;
    std::string ReadString(const std::string& Section, const std::string& Key,
                           const std::string& Default) const;
    int32_t ReadInteger(const std::string& Section, const std::string& Key, int32_t Default) const;
    bool ValueExists(const std::string& Section, const std::string& Key) const;
    const std::vector<std::string>& ReadSections() const { return Sections; }
    bool SectionHasKeys(const std::string& Section) const;

private:
    std::string Path;
    std::vector<std::string> Sections;
    // Lower-case section name, LF, lower-case key name -> the first value of that key.
    std::unordered_map<std::string, std::string> Values;
    std::unordered_map<std::string, bool> SectionsWithKeys; // lower-case names
    // Of a layered file: the installed file, how it is layered, and what the user's file
    // holds ("section\nkey" for Keys, "section" for Sections) and the installed file's
    // sections, all in lower case.
    TIniBase Under;
    std::unordered_map<std::string, bool> OverNames;
    std::unordered_map<std::string, bool> BaseSections;
};

// The most entries a numbered list of a settings file may have (Load<n>, Save<n>, Mode<n>,
// Prod<n>): far more than any game uses, and few enough that a damaged count cannot make
// an operation run for hours.
inline constexpr int32_t MaxListCount = 10000;

// The integer Key of Section (default 0) as the count of a numbered list. A count above
// MaxListCount raises an error naming the file, section and key.
int32_t ReadListCount(const TIniSnapshot& File, const std::string& Section, const std::string& Key);

// While one lives, every TIniFile reads each file once: the first read keeps the file's
// content, later reads of the same file name use what was kept, and a write through any
// TIniFile drops everything kept. An operation of several steps (one command of the
// command-line tool, the start-up, loading or saving a map) holds the settings so that it
// reads each file once and all its steps see the same settings. Holds nest; what was kept
// is dropped when the outermost one ends. Outside a hold every read reads the file again.
class TSettingsReadHold {
public:
    TSettingsReadHold();
    ~TSettingsReadHold();
    TSettingsReadHold(const TSettingsReadHold&) = delete;
    TSettingsReadHold& operator=(const TSettingsReadHold&) = delete;
};

// How many times a settings file has been read from disk by TIniFile and TIniSnapshot
// since the program started (for tests that check an operation reads each file once).
std::uint64_t SettingsFileReads();
