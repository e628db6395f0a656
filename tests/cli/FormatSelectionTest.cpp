// Picking a reader or writer from the Exchange entries of Define.lst.
#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/rules/Errors.h"
#include "core/rules/IniFile.h"

#ifdef __unix__
#include <sys/stat.h>
#endif

namespace {

// The mask has to cover the whole base name: "game.mgn.bak" fails "*.mgn", and in "mgn.dir/game"
// the folder does not count. "*.*" also takes a name without a dot, while an empty mask takes
// nothing. The long row of a's against many stars would keep a matcher that tries every split busy
// for very long.
TEST(MatchesMask, WildcardsOnTheBaseNameWithoutRegardToCase) {
    struct Case {
        const char *File, *Mask;
        bool Matches;
    };
    const Case Cases[] = {
        {"game.mgn", "*.mgn", true},
        {"GAME.MGN", "*.mgn", true},
        {"maps/game.mgn", "*.MGN", true},
        {"game.mgn.bak", "*.mgn", false},
        {"game.mkg", "*.mgn", false},
        {"mgn", "*.mgn", false},
        {"a.map.mgn", "*.mgn", true},
        {"turn0.txt", "*.rep;*.txt", true},
        {"turn0.rep", "*.rep; *.txt", true},
        {"turn0.doc", "*.rep;*.txt", false},
        {"g1.mgn", "g?.mgn", true},
        {"g12.mgn", "g?.mgn", false},
        {"noextension", "*.*", true},
        {"game.mgn", "", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
        {"mgn.dir/game", "*.mgn", false},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MatchesMask(C.File, C.Mask), C.Matches) << C.File << " ~ " << C.Mask;
}

// Builds the entries the way the program gets them, by writing an [Exchange] section and reading
// it back, so the quoting and blanks of each line go through the real reader. Only Save entries
// are made.
std::vector<TFormatEntry> Entries(std::initializer_list<const char*> Lines) {
    TCliFolder Dir;
    std::string Text = "[Exchange]\r\nSaveCount=" + std::to_string(Lines.size()) + "\r\n";
    int N = 0;
    // The counter is raised before use because the keys begin at Save1; SaveCount above must equal
    // the number of lines.
    for (const char* Line : Lines)
        Text += "Save" + std::to_string(++N) + "=" + Line + "\r\n";
    Dir.Write("Define.lst", Text);
    return ReadFormatEntries(TIniFile(Dir.Path("Define.lst")), TFormatDirection::Save);
}

TEST(SelectMethod, FirstMatchingEntryWins) {
    const auto List =
        Entries({"1,\"*.mgn\",\"Native\"", "3, \"*.*\" ,\"Anything\"", "2,\"*.mkg\",\"Exchange\""});
    ASSERT_EQ(List.size(), 3u);
    EXPECT_EQ(List[1].Mask, "*.*");
    EXPECT_EQ(SelectMethod(List, TFormatDirection::Save, "a.MGN", std::nullopt), 1);
    // "*.mkg" stands third, but "*.*" before it takes the name already, so the result is 3 and not
    // 2. An explicit method, as in the next check, passes over the masks.
    EXPECT_EQ(SelectMethod(List, TFormatDirection::Save, "a.mkg", std::nullopt), 3);
    EXPECT_EQ(SelectMethod(List, TFormatDirection::Save, "a.mkg", 2), 2);
}

TEST(SelectMethod, ErrorsNameTheEntriesOrTheMethods) {
    // The second entry's method is no number and the third's is a number that is no known method.
    // Both still belong to the list, and fail only when they are selected.
    const auto List =
        Entries({"1,\"*.mgn\",\"Native maps\"", "x,\"*.bad\",\"Broken\"", "9,\"*.nine\",\"Nine\""});
    try {
        // FAIL is reached only if nothing was thrown. An exception of another type leaves the try
        // block and fails the test as well.
        SelectMethod(List, TFormatDirection::Save, "maps/a.txt", std::nullopt);
        FAIL();
    } catch (const EFormatSelectionError& Error) {
        // The error carries its data; each user interface words its own advice.
        EXPECT_EQ(Error.Reason, EFormatSelectionError::TReason::NoMatch);
        EXPECT_EQ(Error.Direction, TFormatDirection::Save);
        // The error names the file without its folder "maps/".
        EXPECT_EQ(Error.FileName, "a.txt");
        ASSERT_EQ(Error.Entries.size(), 3u);
        EXPECT_EQ(Error.Entries[2].Mask, "*.nine");
        EXPECT_NE(NoMatchingFormatText(Error).find("Save1: method 1, *.mgn, Native maps"),
                  std::string::npos);
        EXPECT_EQ(std::string(Error.what()).find("--to"), std::string::npos) << Error.what();
    }
    try {
        // The direction is Load here, though the list was read for Save: method 3 is refused for
        // loading, while the last check of this test accepts it for saving.
        SelectMethod(List, TFormatDirection::Load, "a.mgn", 3);
        FAIL();
    } catch (const EFormatSelectionError& Error) {
        EXPECT_EQ(Error.Reason, EFormatSelectionError::TReason::UnknownMethod);
        EXPECT_EQ(Error.Method, 3);
        EXPECT_EQ(std::string(Error.what()).find("--from"), std::string::npos) << Error.what();
    }
    EXPECT_THROW(SelectMethod(List, TFormatDirection::Save, "a.bad", std::nullopt), EConvertError);
    EXPECT_THROW(SelectMethod(List, TFormatDirection::Save, "a.nine", std::nullopt),
                 std::runtime_error);
    EXPECT_THROW(SelectMethod(List, TFormatDirection::Load, "a.mgn", 3), EFormatSelectionError);
    EXPECT_THROW(SelectMethod(List, TFormatDirection::Save, "a.mgn", 0), EFormatSelectionError);
    // An explicit method needs no entry at all: an empty list is enough.
    EXPECT_EQ(SelectMethod({}, TFormatDirection::Save, "a.mgn", 3), 3);
}

TEST(SelectMethod, ANativeMapUnderAnUnknownNameLoadsByItsFirstLine) {
    TCliFolder Dir;
    Dir.Write("cup.map", "Orvandel Save File\r\n1\r\n");
    // This line starts with the mark but goes on after it, which tells a comparison of the whole
    // line from one of its beginning.
    Dir.Write("cup.text", "Orvandel Save Files of 2020\r\n");
    Dir.Write("other.map", "Something else\r\n");
    EXPECT_EQ(SelectMethod({}, TFormatDirection::Load, Dir.Path("cup.map"), std::nullopt), 1);
    EXPECT_THROW(SelectMethod({}, TFormatDirection::Load, Dir.Path("cup.text"), std::nullopt),
                 EFormatSelectionError); // the mark must be the whole line
    EXPECT_THROW(SelectMethod({}, TFormatDirection::Load, Dir.Path("other.map"), std::nullopt),
                 EFormatSelectionError);
    // A file that cannot be read is no match either; the failed look inside brings no error of its
    // own.
    EXPECT_THROW(SelectMethod({}, TFormatDirection::Load, Dir.Path("missing.map"), std::nullopt),
                 EFormatSelectionError);
    // Only loading looks inside: a save goes by its name.
    EXPECT_THROW(SelectMethod({}, TFormatDirection::Save, Dir.Path("cup.map"), std::nullopt),
                 EFormatSelectionError);
}

#ifdef __unix__
// The look inside waited for a writer for ever on a FIFO.
TEST(SelectMethod, AFifoUnderAnUnknownNameIsNoMatchWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer opens it, and none does here. A
    // fault would therefore show as a test that hangs, not as a failed check.
    TCliFolder Dir;
    ASSERT_EQ(mkfifo(Dir.Path("pipe").c_str(), 0600), 0);
    EXPECT_THROW(SelectMethod({}, TFormatDirection::Load, Dir.Path("pipe"), std::nullopt),
                 EFormatSelectionError);
}
#endif

} // namespace
