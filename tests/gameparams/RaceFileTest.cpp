/*
 * Checks the way of a race file into a race list: its bytes are read as lines, the lines are
 * converted from UTF-8 to Windows-1252, and each group of five lines (name, password, mail
 * address, code table, pack mode) becomes a race. Reading and converting report a problem by
 * throwing ERaceFileError, which ends the whole load, while a bad group is only noted as refused
 * and the groups after it are still added. Line numbers in messages and refusals count from 1,
 * field and race indexes from 0.
 */
#include "core/gameparams/RaceFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempFolder.h"
#include "core/map/RaceList.h"

namespace {

class RaceFileTest : public ::testing::Test {
protected:
    // Returns the full path, so that a test can write a file and pass it to the reader in one
    // expression.
    std::string Write(const std::string& Name, const std::string& Bytes) const {
        Folder.Write(Name, Bytes);
        return Folder.Path(Name);
    }
    TTempFolder Folder{"racefile"};
};

TEST_F(RaceFileTest, ReadsLinesWithEveryLineEnd) {
    // The text mixes CR LF, LF and a lone CR. CR LF has to count as one line end, or an empty line
    // would follow "Alpha" and shift the fields after it; the last line counts without a line end.
    const std::string Path = Write("races.txt", "Alpha\r\npw\nmail\rALT\r\nZIP");
    EXPECT_EQ(ReadRaceFileLines(Path),
              (std::vector<std::string>{"Alpha", "pw", "mail", "ALT", "ZIP"}));
    EXPECT_TRUE(ReadRaceFileLines(Write("empty.txt", "")).empty());
}

TEST_F(RaceFileTest, AnUnreadableFileNamesItselfAndTheReason) {
    const std::string Missing = Folder.Path("missing.txt");
    try {
        ReadRaceFileLines(Missing);
        FAIL() << "no error";
    } catch (const ERaceFileError& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  "Cannot open file \"" + Missing + "\". No such file or directory");
    }
    // On Linux a folder can be opened for reading and fails only when it is read, so a successful
    // open is not enough.
    EXPECT_THROW(ReadRaceFileLines(Folder.Root().string()), ERaceFileError); // a folder
}

// A FIFO blocked the reader for ever and /dev/zero grew until memory ran out: race files
// take the map readers' rules (a regular file within the size bound).
TEST_F(RaceFileTest, OnlyARegularFileIsRead) {
    const std::string Fifo = Folder.Path("fifo.txt");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the file's
    // type has to be found out without such an open. Mode 0600 lets the owner read it, which keeps
    // a permission error from being the reason.
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> Cases[] = {
        {Fifo, "Is a FIFO, not a regular file"},
        {"/dev/zero", "Is a character device, not a regular file"},
    };
    for (const auto& [Path, Reason] : Cases) {
        try {
            ReadRaceFileLines(Path);
            // Unlike FAIL, this does not leave the test, so the second path is still tried.
            ADD_FAILURE() << Path << " was read";
        } catch (const ERaceFileError& Error) {
            EXPECT_EQ(std::string(Error.what()), "Cannot open file \"" + Path + "\". " + Reason);
        }
    }
}

// The lines are bounded by the file's size, not by the races a generation makes: 12,000
// races (two appended maps of 6,000) load, a file of empty lines beyond its size's bound is
// refused before its lines are made.
TEST_F(RaceFileTest, TheLinesAreBoundedByTheFilesSize) {
    std::string Races;
    for (int Race = 0; Race < 12000; ++Race)
        Races += "R" + std::to_string(Race) + "\npw" + std::to_string(Race) + "\n\n\n\n";
    // Each race is five lines, three of them empty, which gives 60,000 lines in 193,780 bytes,
    // about 3.2 bytes a line. The refused file below has one byte a line.
    EXPECT_EQ(ReadRaceFileLines(Write("many.txt", Races)).size(), 60000u);
    const std::string Empty = Write("empty.txt", std::string(300000, '\n'));
    try {
        ReadRaceFileLines(Empty);
        FAIL() << "no error";
    } catch (const ERaceFileError& Error) {
        EXPECT_EQ(std::string(Error.what()),
                  Empty + ": 300000 lines, more than a file of 300000 bytes may hold");
    }
}

// A field longer than the bound refuses its race, named by its line.
TEST_F(RaceFileTest, AFieldAboveTheBoundRefusesItsRace) {
    // One character over the bound; Gamma's mail address below has exactly MaxRaceFieldLength
    // characters and is still taken.
    const std::string Long(MaxRaceFieldLength + 1, 'x');
    const std::vector<std::string> Lines = {"Alpha",
                                            "pa",
                                            "a@x",
                                            "ALT",
                                            "ZIP",
                                            "Beta",
                                            "pb",
                                            Long,
                                            "ALT",
                                            "ZIP",
                                            "Gamma",
                                            "pc",
                                            std::string(MaxRaceFieldLength, 'y'),
                                            "ALT",
                                            "ZIP"};
    TRaceList Races;
    const TRaceGroups Groups = AddRaceGroups(Races, Lines);
    // These are indexes in the race list, not group numbers: Beta is refused and takes no index,
    // so Gamma gets 1.
    EXPECT_EQ(Groups.Added, (std::vector<int>{0, 1}));
    ASSERT_EQ(Groups.Refused.size(), 1u);
    // Line is where the race starts, not where the bad field stands. Adding Field gives that
    // place: 6 + 2 = 8, the long mail address.
    EXPECT_EQ(Groups.Refused[0].Line, 6);
    EXPECT_EQ(Groups.Refused[0].Field, 2);
    EXPECT_TRUE(Groups.Refused[0].TooLong);
    EXPECT_EQ(RefusalText(Groups.Refused[0]), "is longer than 2047 characters");
}

TEST_F(RaceFileTest, GroupsOfFiveAreAddedRefusedOnesLeftOutAndTheRestIgnored) {
    const std::vector<std::string> Lines = {
        "Alpha",   "pa",  "a@example.org", "ALT",  "ZIP", // line 1
        "O'Brien", "pb",  "b@example.org", "ALT",  "ZIP", // line 6: refused name
        "Gamma",   "pc",  "c@example.org", "KOI8", "UUE", // line 11
        "Delta",   "p,d", "d@example.org", "ALT",  "ZIP", // line 16: refused password
        "Left",    "over"};                               // lines 21-22: no whole race
    // 22 lines leave a remainder of 2 when divided by five, while 20 make four whole races.
    EXPECT_FALSE(IsWholeRaceFile(Lines.size()));
    EXPECT_TRUE(IsWholeRaceFile(20));
    TRaceList Races;
    // With a race already in the list, the added ones start at index 1, which shows that Added
    // counts in the whole list.
    Races.AddRace("Existing", "p0", "", "ALT", "ZIP");
    const TRaceGroups Groups = AddRaceGroups(Races, Lines);
    EXPECT_EQ(Groups.Added, (std::vector<int>{1, 2}));
    EXPECT_EQ(Groups.AddedLines, (std::vector<int>{1, 11}));
    ASSERT_EQ(Groups.Refused.size(), 2u);
    EXPECT_EQ(Groups.Refused[0].Line, 6);
    EXPECT_EQ(Groups.Refused[0].Field, 0);
    EXPECT_EQ(Groups.Refused[0].Name, "O'Brien");
    EXPECT_EQ(Groups.Refused[1].Line, 16);
    EXPECT_EQ(Groups.Refused[1].Field, 1);
    ASSERT_EQ(Races.Count(), 3);
    EXPECT_EQ(Races.Get(2), "\"Gamma\",\"pc\",\"c@example.org\",\"KOI8\",\"UUE\"");
}

} // namespace

// Race files are UTF-8; the map's text is Windows-1252, one byte per character.
TEST(RaceFileText, LinesAreConvertedToTheCodePageOrRefusedWithTheirPlace) {
    std::vector<std::string> Lines = {"Z\xC3\xB6rgons", "pw", "z@example.org", "ALT", "ZIP"};
    ConvertRaceFileLines(Lines, "races.txt");
    EXPECT_EQ(Lines[0], "Z\xF6rgons");
    // The literal is split because "d" is a hex digit and would otherwise be read as part of the
    // escape \xB3. The first character, U+0141, already has no Windows-1252 code.
    std::vector<std::string> Polish = {"Alpha", "\xC5\x81\xC3\xB3"
                                                "d\xC5\xBA"};
    try {
        ConvertRaceFileLines(Polish, "races.txt");
        ADD_FAILURE() << "a character Windows-1252 lacks was taken";
    } catch (const ERaceFileError& Error) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(Error.what()).rfind("races.txt: line 2: ", 0), 0u) << Error.what();
    }
}

TEST(RaceFileText, APasswordLineIsRefusedByItsFieldAndPlaceWithoutItsCharacter) {
    // "The character '☃' at position 4" showed a character of the password.
    for (const char* password : {"pas\xE2\x98\x83word", "pas\xFFword"}) {
        std::vector<std::string> Lines = {"Alpha", password, "a@x", "ALT", "ZIP",
                                          "Beta",  password, "b@x", "ALT", "ZIP"};
        Lines[1] = "pw";
        try {
            ConvertRaceFileLines(Lines, "races.txt");
            ADD_FAILURE() << "a character Windows-1252 lacks was taken";
        } catch (const ERaceFileError& Error) {
            EXPECT_EQ(std::string(Error.what()),
                      "races.txt: line 7: The password holds a character at position 4 that is "
                      "not UTF-8 text or has no Windows-1252 code (not shown)");
        }
    }
    // Other lines still name the character.
    const TResult<std::string> Name = RaceFileLineToCp1252("Sn\xE2\x98\x83w", 5);
    // Must stop the test on failure, since the next check reads the error. The position counts
    // characters from 1: "S" and "n" come first, so the snowman is at 3.
    ASSERT_FALSE(Name.Ok());
    EXPECT_NE(Name.Error().find("'\xE2\x98\x83' (U+2603) at position 3"), std::string::npos)
        << Name.Error();
}
