/*
 * Checks how TIniFile and TIniSnapshot read settings text and how TIniFile writes it back. The
 * static functions work on text alone, so most rules are tested on strings without a file; the
 * other tests go through real files in a temporary folder. A snapshot must answer just as the line
 * by line search does, and several tests compare the two. Writes are checked byte for byte,
 * because they must leave the rest of the user's file alone. The last part covers refused writes,
 * random input, and the memory and time taken by unusual files.
 */
#include "core/rules/IniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "PeakMemory.h"
#include "TempFolder.h"
#include "core/rules/Errors.h"

namespace {

// Mixes line ends on purpose: most lines end in CRLF, Single ends in LF alone, and the last line
// has no end at all. Colors appears twice, the second time with blanks inside the brackets and
// text behind them, and the last header has no closing bracket.
const std::string Sample = "; Orvandel definitions\r\n"
                           "; comment=not a key\r\n"
                           "[Colors]\r\n"
                           "Background = 255 \r\n"
                           "BackGround=1\r\n"
                           "Quoted=\"  a b  \"\r\n"
                           "Single='x'\n"
                           "Mixed=\"x'\r\n"
                           "OnlyQuote=\"\r\n"
                           "Empty=\r\n"
                           "Inner=\"a\",\"b\"\r\n"
                           "\t Indented Key \t=\t v \r\n"
                           ";Commented=1\r\n"
                           "Equals=a=b\r\n"
                           "[gameparams]\r\n"
                           "Count=3\r\n"
                           "  [ Colors ]  trailing text\r\n"
                           "Late=9\r\n"
                           "Background=never\r\n"
                           "[Unclosed\r\n"
                           "K=u";

TEST(IniFile, ReadsByTheDefinitionsFileRules) {
    TTempFolder Folder{"settings"};
    WriteFileBytes(Folder.Path("Define.lst"), Sample);
    const TIniFile Ini(Folder.Path("Define.lst"));
    struct Case {
        std::string Section, Key, Expected;
    };
    // The default text is one that the file doesn't contain, so a missing key can be told from an
    // empty one. Blanks around names and values are dropped, as "Background = 255 " shows, but
    // blanks inside a pair of quotes stay. The last case looks for Background in gameparams: the
    // line Background=never belongs to the second Colors part and must not be found there.
    const Case Cases[] = {
        {"colors", "BACKGROUND", "255"}, // names without regard to case; first key wins
        {"Colors", "Quoted", "  a b  "},
        {"Colors", "Single", "x"},
        {"Colors", "Mixed", "\"x'"}, // quotes of two kinds are no pair
        {"Colors", "OnlyQuote", "\""},
        {"Colors", "Empty", ""},        // present and empty: not the default
        {"Colors", "Inner", "a\",\"b"}, // the outer pair goes even across fields
        {"Colors", "Indented Key", "v"},
        {"Colors", "Commented", "default"},
        {"Colors", "comment", "default"},
        {"Colors", "Equals", "a=b"},
        {"GameParams", "count", "3"},
        {"Colors", "Late", "9"}, // a section written twice is searched in both parts
        {"Colors", "Missing", "default"},
        {"Nowhere", "Count", "default"},
        {"Unclosed", "K", "u"},
        {"gameparams", "Background", "default"},
    };
    // A snapshot reads the file once and then by the same rules.
    const TIniSnapshot Snapshot = *Ini.Snapshot();
    for (const Case& C : Cases) {
        EXPECT_EQ(Ini.ReadString(C.Section, C.Key, "default"), C.Expected)
            << "[" << C.Section << "] " << C.Key;
        EXPECT_EQ(Snapshot.ReadString(C.Section, C.Key, "default"), C.Expected)
            << "snapshot [" << C.Section << "] " << C.Key;
    }
    // An empty value still exists, while a key behind a semicolon does not. ReadString alone can't
    // show this to a caller who passes an empty default.
    EXPECT_TRUE(Ini.ValueExists("COLORS", "empty"));
    EXPECT_FALSE(Ini.ValueExists("Colors", "Commented"));
    EXPECT_TRUE(Snapshot.ValueExists("COLORS", "empty"));
    EXPECT_FALSE(Snapshot.ValueExists("Colors", "Commented"));
    EXPECT_EQ(Snapshot.ReadSections(), Ini.ReadSections());
    EXPECT_TRUE(Snapshot.SectionHasKeys("UNCLOSED"));
    EXPECT_EQ(Snapshot.ReadInteger("GameParams", "Count", 0), 3);
}

TEST(IniFile, ListCountsAboveTheBoundAreRefusedWithTheirPlace) {
    TTempFolder Folder{"settings"};
    WriteFileBytes(Folder.Path("Define.lst"),
                   "[Exchange]\r\nLoadCount=2000000000\r\nSaveCount=10000\r\n"
                   "[Production]\r\nCount=-5\r\n");
    const TIniSnapshot File = *TIniFile(Folder.Path("Define.lst")).Snapshot();
    // 10000 is the highest count allowed, so the bound itself must pass.
    EXPECT_EQ(ReadListCount(File, "Exchange", "SaveCount"), 10000);
    EXPECT_EQ(ReadListCount(File, "Production", "Count"), -5); // reads no entry
    // Neither the section nor the key is in the file; the count is then 0, which also means an
    // empty list.
    EXPECT_EQ(ReadListCount(File, "GameParams", "Count"), 0);
    try {
        // The section is asked for in lower case although the file has "Exchange". The message
        // repeats the spelling of the caller, so the expected text below has [exchange].
        ReadListCount(File, "exchange", "LoadCount");
        FAIL() << "a count of two billion entries was taken";
    } catch (const std::runtime_error& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "LoadCount 2000000000 is more than the 10000 entries a list may have\n" +
                      Folder.Path("Define.lst") + ": [exchange] LoadCount");
    }
}

TEST(IniFile, MissingFileReadsAsEmpty) {
    TTempFolder Folder{"settings"};
    const TIniFile Ini(Folder.Path("Define.lst"));
    EXPECT_EQ(Ini.ReadString("Colors", "Background", "d"), "d");
    // The caller's default comes back unchanged; a missing file is no error for any of these
    // readers.
    EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 42), 42);
    EXPECT_TRUE(Ini.ReadSections().empty());
    EXPECT_FALSE(Ini.SectionHasKeys("Colors"));
    // A folder where the file should be reads as empty too.
    const TIniFile Dir(Folder.Root().string());
    EXPECT_EQ(Dir.ReadString("a", "b", "d"), "d");
}

// A legal but huge Define.lst made every command take half a minute: a settings file above
// the bound is refused with its name and size, before it is read.
TEST(IniFile, AFileAboveTheSettingsBoundIsRefusedWithItsNameAndSize) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Define.lst");
    WriteFileBytes(Path, "[Colors]\r\nBackground=1\r\n");
    std::filesystem::resize_file(Path, MaxSettingsFileSize + 1); // sparse: no disk space
    const TIniFile Ini(Path);
    // 16 MB means 16 * 1024 * 1024 = 16777216 bytes, and the file has one byte more.
    const std::string Expected =
        Path + ": 16777217 bytes, more than the 16 MB a settings file may have";
    // Covers each way into the file used here: a single read, a snapshot from an object, a
    // snapshot from a path, and a read under a hold. All must refuse with the same text.
    for (const auto& Read : std::vector<std::function<void()>>{
             [&] { Ini.ReadString("Colors", "Background", ""); }, [&] { Ini.Snapshot(); },
             [&] { TIniSnapshot::OfFile(Path); },
             [&] {
                 const TSettingsReadHold Hold; // a hold keeps nothing it refused
                 Ini.ReadString("Colors", "Background", "");
             }}) {
        try {
            Read();
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& Error) {
            EXPECT_EQ(std::string(Error.what()), Expected);
        }
    }
    // One byte less is exactly the bound, and the file is accepted. The bytes added by the resize
    // read as zeros, so they form one long line without "=" behind the real key.
    std::filesystem::resize_file(Path, MaxSettingsFileSize);
    EXPECT_EQ(Ini.ReadString("Colors", "Background", ""), "1");
}

// Writing many keys in one pass gives exactly what writing them one by one gives: keys
// replaced where they are, new keys after the last key of the first section of their
// name, new sections at the end, a last line without its end completed.
TEST(IniFile, WritingManyKeysAtOnceEqualsWritingThemOneByOne) {
    // Starting texts with the awkward shapes: nothing at all, a key before any section, a section
    // repeated in another case, a last line without its end, a section without keys, and a lone CR
    // at the end.
    const std::string Contents[] = {
        "",
        "a=1",
        "[S]\r\nk=1\r\n; note\r\n\r\n[T]\r\nx=2\r\n[s]\r\nk=3\r\nm=4",
        "top=0\n[S]\n k = v \r\n[Empty]\r\n[S]\r\nz=9\r",
    };
    // The seed is fixed and the sequence of this generator is laid down by the C++ standard, so a
    // failing round can be repeated.
    std::mt19937 Random(7);
    const char* Sections[] = {"S", "s", "T", "New", "NEW", "Other", "Empty"};
    const char* Keys[] = {"k", "K", "m", "x", "z", "fresh", "Fresh2"};
    for (const std::string& Content : Contents) {
        for (int Round = 0; Round < 200; ++Round) {
            std::vector<TIniWrite> Writes;
            std::string OneByOne = Content;
            const int Count = static_cast<int>(Random() % 12);
            for (int W = 0; W < Count; ++W) {
                // The names repeat in different case, so one batch often writes the same key twice
                // and the later value has to win. About one value in four contains a line break,
                // which must not become a line of its own in either way of writing.
                TIniWrite Write{Sections[Random() % 7], Keys[Random() % 7],
                                "v" + std::to_string(Random() % 5) +
                                    (Random() % 4 ? "" : "\r\nx=y")};
                // The result of each write is the input of the next one, which is the reference
                // the single pass is held to.
                OneByOne = TIniFile::WithValue(OneByOne, Write.Section, Write.Key, Write.Value);
                Writes.push_back(Write);
            }
            ASSERT_EQ(TIniFile::WithValues(Content, Writes), OneByOne) << Content << " " << Round;
        }
    }
}

TEST(IniFile, ValuesAreCutTo2047Characters) {
    const std::string Long(3000, 'v');
    // The length is cut after the quotes are taken off. With 2047 characters between quotes the
    // written text is 2049 long, yet all 2047 come back; cutting first would lose the closing
    // quote and leave the opening one in the value.
    const std::pair<std::string, std::string> Cases[] = {
        {Long, Long.substr(0, 2047)},
        {Long.substr(0, 2047), Long.substr(0, 2047)},
        {Long.substr(0, 2048), Long.substr(0, 2047)},
        {"\"" + Long.substr(0, 2047) + "\"", Long.substr(0, 2047)},
        {"\"" + Long.substr(0, 2046) + "\"", Long.substr(0, 2046)},
    };
    for (const auto& [Written, Expected] : Cases) {
        std::string Value;
        ASSERT_TRUE(TIniFile::FindValue("[S]\r\nK=" + Written + "\r\n", "S", "K", Value));
        EXPECT_EQ(Value, Expected) << Written.size();
    }
}

TEST(IniFile, IntegerRule) {
    // Hexadecimal numbers, with 0x or $, cover all 32 bits, so 0xFFFFFFFF is the bit pattern of
    // -1. Decimal numbers must fit the signed range. The smallest one is written as a difference
    // because 2147483648 doesn't fit an int before the minus sign is applied.
    const std::pair<std::string, int32_t> Numbers[] = {
        {"255", 255},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$FF", 255},
        {"$ff", 255},
        {"-5", -5},
        {"+5", 5},
        {" 7 ", 7},
        {"0", 0},
        {"0xFFFFFFFF", -1},
        {"$00FF0000", 16711680},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x0", 0},
        {"007", 7},
    };
    for (const auto& [Text, Expected] : Numbers) {
        // Starting from a value that isn't in the table makes sure that a success really stored
        // its result.
        int32_t Value = 12345;
        EXPECT_TRUE(TIniFile::ParseInteger(Text, Value)) << Text;
        EXPECT_EQ(Value, Expected) << Text;
    }
    // The whole text must be a number: "12abc" is refused, not read as 12. Also refused are a
    // prefix without digits, a sign before hexadecimal digits, a blank after the sign, and numbers
    // one step outside the range, such as 2147483648 and 0x100000000.
    const std::string NotNumbers[] = {"",     "0x",          "$",   "abc",        "12abc",
                                      "x1F",  "0x1G",        "1.5", "2147483648", "-2147483649",
                                      "-$10", "0x100000000", "- 1", "+"};
    for (const std::string& Text : NotNumbers) {
        int32_t Value = 12345;
        EXPECT_FALSE(TIniFile::ParseInteger(Text, Value)) << Text;
    }

    TTempFolder Folder{"settings"};
    WriteFileBytes(Folder.Path("x.ini"),
                   "[Colors]\nHW=0xFF00\nDW=$FF\nSelected=green\nQuoted=\"42\"\nEmpty=\n");
    const TIniFile Ini(Folder.Path("x.ini"));
    EXPECT_EQ(Ini.ReadInteger("colors", "hw", 7), 0xFF00);
    EXPECT_EQ(Ini.ReadInteger("Colors", "DW", 7), 255);
    // Text that is no number gives the default, just as an empty or an absent value does below.
    // Quotes are removed before parsing, so "42" in quotes is a number.
    EXPECT_EQ(Ini.ReadInteger("Colors", "Selected", 7), 7);
    EXPECT_EQ(Ini.ReadInteger("Colors", "Quoted", 7), 42);
    EXPECT_EQ(Ini.ReadInteger("Colors", "Empty", 7), 7);
    EXPECT_EQ(Ini.ReadInteger("Colors", "Absent", 7), 7);
}

TEST(IniFile, WriteReplacesAddsAndKeepsEveryOtherByte) {
    // Lines with LF and CRLF, blanks around "=", a comment that belongs to the next section, and a
    // last line without its end: a write must preserve all of these.
    const std::string Mixed = "; head\r\n[Colors]\r\nBackground=0\nSelected = 5 \r\n\r\n"
                              "; next section\r\n[Other]\r\nA=1";
    struct Case {
        std::string Content, Section, Key, Value, Expected;
    };
    // A replaced value keeps the text up to "=" and the line's own end, so "Background=0" still
    // ends in LF. A new key goes right behind the last key of its section, ahead of the blank line
    // and the comment that lead to the next one. A new section gets an empty line before it, after
    // the last line has been completed. Each CR and LF inside a value becomes one blank, which
    // explains the double blanks in the last case.
    const Case Cases[] = {
        {Mixed, "colors", "BackGround", "255",
         "; head\r\n[Colors]\r\nBackground=255\nSelected = 5 \r\n\r\n; next section\r\n"
         "[Other]\r\nA=1"},
        {Mixed, "Colors", "Selected", "",
         "; head\r\n[Colors]\r\nBackground=0\nSelected =\r\n\r\n; next section\r\n"
         "[Other]\r\nA=1"},
        {Mixed, "Colors", "HW", "7",
         "; head\r\n[Colors]\r\nBackground=0\nSelected = 5 \r\nHW=7\r\n\r\n; next section\r\n"
         "[Other]\r\nA=1"},
        {Mixed, "OTHER", "B", "2",
         "; head\r\n[Colors]\r\nBackground=0\nSelected = 5 \r\n\r\n; next section\r\n"
         "[Other]\r\nA=1\r\nB=2\r\n"},
        {Mixed, "New", "K", "v", Mixed + "\r\n\r\n[New]\r\nK=v\r\n"},
        {"", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"[A]\n", "B", "K", "v", "[A]\n\r\n[B]\r\nK=v\r\n"},
        {"[Empty]\r\n; about next\r\n[Next]\r\nK=1\r\n", "Empty", "K", "v",
         "[Empty]\r\nK=v\r\n; about next\r\n[Next]\r\nK=1\r\n"},
        // The first section of the name takes a new key.
        {"[S]\r\nA=1\r\n[T]\r\n[s]\r\nB=2\r\n", "S", "C", "3",
         "[S]\r\nA=1\r\nC=3\r\n[T]\r\n[s]\r\nB=2\r\n"},
        {"[S]\r\nA=1\r", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        // A key before every section belongs to none.
        {"K=0\r\n", "S", "K", "1", "K=0\r\n\r\n[S]\r\nK=1\r\n"},
        {"[S]\r\n;K=0\r\n", "S", "K", "1", "[S]\r\nK=1\r\n;K=0\r\n"},
        // A line break in a value cannot make new lines.
        {"[S]\r\n", "S", "K", "a\r\n[Evil]\r\nX=1", "[S]\r\nK=a  [Evil]  X=1\r\n"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TIniFile::WithValue(C.Content, C.Section, C.Key, C.Value), C.Expected)
            << "[" << C.Section << "] " << C.Key << " in: " << C.Content;
}

TEST(IniFile, WritesGoThroughToTheFileAndNothingIsCached) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Define.lst");
    TIniFile Ini(Path);
    Ini.WriteInteger("GenerateParams", "Retries", 500); // the first write creates the file
    EXPECT_EQ(ReadFileBytes(Path), "[GenerateParams]\r\nRetries=500\r\n");
    Ini.WriteString("Colors", "BackGround", "\"quoted value\"");
    Ini.WriteInteger("Colors", "Background", -3);
    // The second write uses "Background" and still hits the existing line, which keeps its first
    // spelling, "BackGround". The new section is set off by an empty line.
    EXPECT_EQ(ReadFileBytes(Path),
              "[GenerateParams]\r\nRetries=500\r\n\r\n[Colors]\r\nBackGround=-3\r\n");

    // A second object on the same file, and a change made behind both, are seen at once.
    const TIniFile Second(Path);
    EXPECT_EQ(Second.ReadInteger("Colors", "Background", 0), -3);
    WriteFileBytes(Path, "[Colors]\nBackground=9\n");
    EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 0), 9);
    EXPECT_EQ(Folder.EntryCount(), 1); // no temporary file stays behind
}

TEST(IniFile, AReadHoldReadsEachFileOnceUntilAWrite) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Define.lst"), Other = Folder.Path("Orvandel.CFG");
    WriteFileBytes(Path, "[Colors]\r\nBackground=1\r\n");
    WriteFileBytes(Other, "[Standard]\r\nHW=1\r\n");
    TIniFile Ini(Path);
    const TIniFile Templates(Other);
    {
        const TSettingsReadHold Hold;
        // The counter keeps growing over the whole process, so only the difference between two
        // readings says anything.
        const std::uint64_t Before = SettingsFileReads();
        EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 0), 1);
        {
            const TSettingsReadHold Inner; // holds nest: the inner end keeps what was read
        }
        // This helper writes the file directly, not through TIniFile, so the hold doesn't learn of
        // it and keeps giving the old value 1.
        WriteFileBytes(Path, "[Colors]\r\nBackground=2\r\n"); // a change behind the hold
        EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 0), 1);
        // A new object on the same path also gets the kept content, so the hold works by file and
        // not by object.
        EXPECT_EQ(TIniFile(Path).ReadString("Colors", "Background", ""), "1");
        EXPECT_TRUE(Ini.ValueExists("colors", "BACKGROUND"));
        EXPECT_EQ(Ini.Snapshot()->ReadInteger("Colors", "Background", 0), 1);
        EXPECT_EQ(Templates.ReadSections(), std::vector<std::string>{"Standard"});
        EXPECT_TRUE(Templates.SectionHasKeys("standard"));
        EXPECT_EQ(SettingsFileReads() - Before, 2u); // each file once

        // A write through the program drops what was kept: the next read sees the file.
        Ini.WriteInteger("Colors", "Grid", 7);
        // The value 2 shows more than a fresh read. The write itself must have started from the
        // file on disk; had it used the kept text, Background would have been written back as 1.
        EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 0), 2);
        EXPECT_EQ(Ini.ReadInteger("Colors", "Grid", 0), 7);
    }
    // Without a hold every read reads the file again.
    WriteFileBytes(Path, "[Colors]\r\nBackground=3\r\n");
    const std::uint64_t Before = SettingsFileReads();
    EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 0), 3);
    EXPECT_EQ(Ini.ReadInteger("Colors", "Background", 0), 3);
    EXPECT_EQ(SettingsFileReads() - Before, 2u);
}

TEST(IniFile, RefusedWriteRaisesAndLeavesTheOldFile) {
    TTempFolder Folder{"settings"};
    // The path is a folder.
    TIniFile AtFolder(Folder.Root().string());
    try {
        AtFolder.WriteString("S", "K", "v");
        FAIL() << "write to a folder succeeded";
    } catch (const EWriteError& E) {
        EXPECT_EQ(std::string(E.what()), "Unable to write to " + Folder.Root().string());
    }
    // The folder does not exist.
    const std::string Nowhere = Folder.Path("missing") + "/Define.lst";
    TIniFile Missing(Nowhere);
    try {
        Missing.WriteInteger("S", "K", 1);
        FAIL() << "write into a missing folder succeeded";
    } catch (const EWriteError& E) {
        EXPECT_EQ(std::string(E.what()), "Unable to write to " + Nowhere);
    }
    // Neither attempt may leave anything behind, and the missing folder must not have been created
    // for the write.
    EXPECT_EQ(Folder.EntryCount(), 0);

    // A file marked read-only stays as it is, even for a user allowed to replace it.
    const std::string ReadOnly = Folder.Path("Define.lst");
    WriteFileBytes(ReadOnly, "[S]\r\nK=old\r\n");
    // Sets the permissions to reading only. The write has to check this itself, since replacing a
    // file by another one needs rights on the folder, not on the file.
    std::filesystem::permissions(ReadOnly, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read);
    TIniFile Locked(ReadOnly);
    try {
        Locked.WriteString("S", "K", "new");
        FAIL() << "a read-only file was replaced";
    } catch (const EWriteError& E) {
        EXPECT_EQ(std::string(E.what()), "Unable to write to " + ReadOnly);
    }
    EXPECT_EQ(ReadFileBytes(ReadOnly), "[S]\r\nK=old\r\n");
    // A count of 1 means that no half-finished copy was left beside the file.
    EXPECT_EQ(Folder.EntryCount(), 1);
}

#ifndef _WIN32 // links, POSIX permissions and file size limits
TEST(IniFile, WriteThroughALinkChangesTheFileItNames) {
    TTempFolder Folder{"settings"};
    const std::string Real = Folder.Path("shared.lst");
    const std::string Link = Folder.Path("Define.lst");
    WriteFileBytes(Real, "[S]\r\nK=1\r\n");
    std::filesystem::create_symlink(Real, Link);
    TIniFile(Link).WriteInteger("S", "K", 2);
    // Putting a new file in place of the link would cut it off from the shared file: the write
    // would seem to work, while other users of shared.lst kept the old value.
    EXPECT_TRUE(std::filesystem::is_symlink(Link));
    EXPECT_EQ(ReadFileBytes(Real), "[S]\r\nK=2\r\n");
}

TEST(IniFile, WriteKeepsThePermissionsOfTheFile) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Define.lst");
    WriteFileBytes(Path, "[S]\r\n");
    // Read for others but not for the group is a combination that a newly created file is unlikely
    // to get by default, so a lost setting would be noticed.
    const auto Perms = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                       std::filesystem::perms::others_read;
    std::filesystem::permissions(Path, Perms);
    TIniFile(Path).WriteString("S", "K", "v");
    EXPECT_EQ(std::filesystem::status(Path).permissions(), Perms);
    EXPECT_EQ(ReadFileBytes(Path), "[S]\r\nK=v\r\n");
}

// The disk fills up half-way through: the old file must survive whole.
TEST(IniFile, WriteThatFailsMidwayKeepsTheOldFile) {
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Define.lst");
    const std::string Old = "[Colors]\r\nBackground=0\r\n";
    WriteFileBytes(Path, Old);
    TIniFile Ini(Path);

    // Carries the outcome out of the inner block, so that the checks below run after the limit has
    // ended.
    bool Raised = false;
    {
        // Files may grow to 4096 bytes while this object lives. The new text is over 100000 bytes,
        // so the write starts and then fails part of the way through.
        const TFileSizeLimit FullDisk(4096);
        ASSERT_TRUE(FullDisk.Active());
        try {
            Ini.WriteString("Colors", "Background", std::string(100000, '1'));
        } catch (const EWriteError& E) {
            Raised = std::string(E.what()) == "Unable to write to " + Path;
        }
    }

    EXPECT_TRUE(Raised);
    // The old content can survive only if the new text isn't written over it directly. The entry
    // count below then makes sure that the unfinished text is gone too.
    EXPECT_EQ(ReadFileBytes(Path), Old);
    EXPECT_EQ(Folder.EntryCount(), 1);
}
#endif

TEST(IniFile, SectionsInFileOrder) {
    // The result has three names for five headers: the empty name is left out, and BETA is the
    // same section as Beta and keeps the first spelling. A section with only a comment still
    // counts as a name.
    const std::string Content = "[Beta]\r\nA=1\r\n[alpha]\r\n; only a comment\r\n[]\r\n"
                                "[BETA]\r\nB=2\r\n  [ Gamma ]\r\nX\r\n";
    const std::vector<std::string> Expected = {"Beta", "alpha", "Gamma"};
    EXPECT_EQ(TIniFile::SectionNames(Content), Expected);
    EXPECT_TRUE(TIniFile::HasKeys(Content, "beta"));
    EXPECT_FALSE(TIniFile::HasKeys(Content, "Alpha")); // comments are no keys
    EXPECT_FALSE(TIniFile::HasKeys(Content, "Gamma")); // nor is a line without "="
    EXPECT_FALSE(TIniFile::HasKeys(Content, "Delta"));
}

// Any bytes at all: nothing crashes, and a written key always reads back.
TEST(IniFile, SurvivesArbitraryContent) {
    // Pieces that mean something to the reader are mixed with bytes that mean nothing, including a
    // zero byte. That one is built by length, because a literal would end at it.
    const std::string Pieces[] = {
        "[",    "]",     "=",    ";",   "\r",  "\n",  " ", "\t",
        "\"",   "'",     "Sec",  "sec", "Key", "KEY", "x", std::string(1, '\0'),
        "\xFF", "[Sec]", "Key=", "\r\n"};
    std::mt19937 Random(7);
    // Both ends of the distribution are included, so the upper end is the last index and not the
    // number of pieces.
    std::uniform_int_distribution<int> Pick(0, static_cast<int>(std::size(Pieces)) - 1);
    std::uniform_int_distribution<int> Length(0, 60);
    for (int I = 0; I < 5000; ++I) {
        std::string Content;
        for (int N = Length(Random); N > 0; --N)
            Content += Pieces[Pick(Random)];
        std::string Value;
        // The results of these calls don't matter; they only have to return for whatever text
        // comes up. Found values are compared further down.
        TIniFile::FindValue(Content, "Sec", "Key", Value);
        TIniFile::SectionNames(Content);
        int32_t Number;
        TIniFile::ParseInteger(Content, Number);

        // The text may already hold such a key, hold the section twice, or end inside a line. In
        // each of these cases the reader must find the new value first, and the number in it makes
        // a leftover from an earlier round visible.
        const std::string Written =
            TIniFile::WithValue(Content, "Sec", "Key", "v" + std::to_string(I));
        ASSERT_TRUE(TIniFile::FindValue(Written, "sec", "key", Value)) << Content;
        ASSERT_EQ(Value, "v" + std::to_string(I)) << Content;
        ASSERT_TRUE(TIniFile::HasKeys(Written, "SEC"));
        // The snapshot's index agrees with the line by line search.
        const TIniSnapshot Snapshot(Content, "f");
        std::string Indexed, Searched;
        const bool Found = TIniFile::FindValue(Content, "Sec", "Key", Searched);
        ASSERT_EQ(Snapshot.FindValue("sec", "KEY", Indexed), Found) << Content;
        // When the key isn't there, the snapshot must leave the output text empty as it was.
        ASSERT_EQ(Indexed, Found ? Searched : "") << Content;
        ASSERT_EQ(Snapshot.SectionHasKeys("Sec"), TIniFile::HasKeys(Content, "Sec")) << Content;
    }
    // One very long line without a line end.
    const std::string Huge = "[Sec]\nKey=" + std::string(1 << 22, 'z');
    std::string Value;
    ASSERT_TRUE(TIniFile::FindValue(Huge, "Sec", "Key", Value));
    // The line holds 4194304 characters, far more than a value may have, so the cut applies here
    // as well.
    EXPECT_EQ(Value.size(), TIniFile::MaxValueLength);
    // Many headers without closing brackets stay fast (no quadratic search).
    std::string Many;
    // A search for the closing bracket has to stop at the end of the line. If it ran on through
    // the text, each of the 200000 headers would scan the rest of the file.
    for (int I = 0; I < 200000; ++I)
        Many += "[abc\n";
    EXPECT_FALSE(TIniFile::FindValue(Many, "abc", "Key", Value));
}

} // namespace

TEST(IniFile, AFilePaddedWithEmptyLinesTakesMemoryInProportionToItsSize) {
    if (AddressSanitizerBuild())
        GTEST_SKIP() << "resident memory measures the address checker here";
    // Every line was once held as a record of its own, about 60 times the size of a file of
    // empty lines.
    TTempFolder Folder{"settings"};
    const std::string Path = Folder.Path("Define.lst");
    // 4 MiB of line feeds, used twice, so the file has about eight million empty lines and only a
    // handful with content.
    const std::string Padding(4 << 20, '\n');
    const std::string Content = "[A]\r\nKey=1\r\n" + Padding + "[B]\r\nKey=2\r\n" + Padding;
    WriteFileBytes(Path, Content);
    const std::int64_t Growth = PeakMemoryGrowth([&Path, &Content] {
        TIniFile File(Path);
        std::string Value;
        // Runs each kind of reader over the padded text, from the file and from the string. The
        // new key must add exactly the seven bytes of "New=3" with its CRLF, so the padding is
        // neither dropped nor rewritten.
        const bool Read =
            File.ReadString("b", "KEY", "") == "2" &&
            File.Snapshot()->ReadString("A", "Key", "") == "1" &&
            File.ReadSections() == std::vector<std::string>{"A", "B"} &&
            TIniFile::FindValue(Content, "B", "Key", Value) && Value == "2" &&
            TIniFile::HasKeys(Content, "A") &&
            TIniFile::WithValues(Content, {{"A", "New", "3"}}).size() == Content.size() + 7;
        // Writing goes through the whole file too, so it belongs inside the measured part. Its
        // result is read back before the child may succeed.
        File.WriteString("B", "Key", "4");
        if (!Read || File.ReadString("B", "Key", "") != "4")
            throw std::runtime_error("wrong value");
    });
    ASSERT_GE(Growth, 0) << "the child failed";
    // For a file of about 8 MiB the bound is near 88 MiB. A record for each line, at about 60
    // times the file size, would need some 480 MiB.
    EXPECT_LE(Growth, std::int64_t(10 * Content.size()) + (8 << 20));
}
