/*
 * Tests TStringList both as a list of lines and as a table of name=value entries. Text goes in
 * with any line end and comes out with CR LF, and an index outside the list raises EListError.
 */
#include "core/rules/StringList.h"

#include <gtest/gtest.h>

#include "core/rules/Errors.h"

namespace {

TEST(StringList, SetTextAcceptsEveryLineEndAndTextWritesCrLf) {
    TStringList List;
    List.SetText("a\r\nb\nc\rd");
    ASSERT_EQ(List.Count(), 4);
    EXPECT_EQ(List.Get(0), "a");
    EXPECT_EQ(List.Get(3), "d");
    EXPECT_EQ(List.Text(), "a\r\nb\r\nc\r\nd\r\n");

    // The blank line in the middle counts, but the line end after y starts no fourth line.
    List.SetText("x\r\n\r\ny\r\n");
    ASSERT_EQ(List.Count(), 3);
    EXPECT_EQ(List.Get(1), "");
    List.SetText("");
    EXPECT_EQ(List.Count(), 0);
}

TEST(StringList, IndexOutsideTheListRaisesListError) {
    TStringList List;
    List.Add("only");
    for (int Index : {-1, 1, 5}) {
        try {
            List.Get(Index);
            ADD_FAILURE() << Index;
        } catch (const EListError& E) {
            EXPECT_EQ(std::string(E.what()),
                      "List index out of bounds (" + std::to_string(Index) + ")");
        }
    }
    EXPECT_THROW(List.Delete(1), EListError);
    EXPECT_THROW(List.Put(1, "x"), EListError);
    // Insert accepts indexes from 0 to Count, one more than Delete and Put; with one line, 2 is
    // the first it refuses.
    EXPECT_THROW(List.Insert(2, "x"), EListError);
    List.Insert(1, "end"); // inserting at Count appends
    List.Insert(0, "start");
    EXPECT_EQ(List.Text(), "start\r\nonly\r\nend\r\n");
}

TEST(StringList, NameValueAccessIgnoresCaseAndSplitsAtTheFirstEquals) {
    TStringList List;
    List.Add("Drive=Drive Research");
    List.Add("Cap=Capital=Goods");
    EXPECT_EQ(List.IndexOfName("DRIVE"), 0);
    EXPECT_EQ(List.Value("cap"), "Capital=Goods");
    EXPECT_EQ(List.Value("Missing"), "");
    List.SetValue("drive", "Engines");
    // SetValue replaces the whole line, so the name takes the caller's spelling.
    EXPECT_EQ(List.Get(0), "drive=Engines");
    List.SetValue("New", "x");
    EXPECT_EQ(List.Count(), 3);
    // Setting an empty value removes the line.
    List.SetValue("New", "");
    EXPECT_EQ(List.IndexOfName("New"), -1);
}

} // namespace
