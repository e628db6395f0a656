/*
 * Tests the race list, where each race is one text line of five comma-separated fields: name,
 * password, address, code table and pack mode. Getters cut a field out of the line and setters
 * rewrite the line in place. AddRace checks its values first, while the setters store what they
 * are given; IsSoundRaceLine judges a finished line as a whole.
 */
#include "core/map/RaceList.h"

#include <gtest/gtest.h>

namespace {

TEST(RaceList, AddRaceOnAnEmptyListGivesTheFiveValuesBack) {
    TRaceList List;
    // The return value is the index of the new line, 0 on an empty list, and -1 stands for a
    // refusal.
    EXPECT_EQ(List.AddRace("Zorg", "secret", "gm@example.org", "KOI8", "UUE"), 0);
    EXPECT_EQ(List.Get(0), "\"Zorg\",\"secret\",\"gm@example.org\",\"KOI8\",\"UUE\"");
    EXPECT_EQ(List.GetRaceName(0), "Zorg");
    EXPECT_EQ(List.GetRacePassword(0), "secret");
    EXPECT_EQ(List.GetRaceAddress(0), "gm@example.org");
    EXPECT_EQ(List.GetRaceCodeTable(0), "KOI8");
    EXPECT_EQ(List.GetRacePackMode(0), "UUE");
    EXPECT_EQ(List.AddRace("Two words", "", "", "", ""), 1);
    EXPECT_EQ(List.GetRaceName(1), "Two words"); // blanks inside quotes stay
}

TEST(RaceList, AddRaceRefusesEachForbiddenCharacterInEveryField) {
    // Puts each of the five bad values into each of the five fields, so a check left out for a
    // single field is noticed.
    for (const char* Bad : {"a\"b", "a'b", "a,b", "a(b", "a)b"}) {
        for (int Field = 0; Field < 5; ++Field) {
            std::string Values[5] = {"n", "p", "m", "c", "k"};
            Values[Field] = Bad;
            TRaceList List;
            List.Add("existing");
            EXPECT_EQ(List.AddRace(Values[0], Values[1], Values[2], Values[3], Values[4]), -1)
                << Bad << " in field " << Field + 1;
            // Only "existing" is left: a refused race adds no line, not even a partial one.
            EXPECT_EQ(List.Count(), 1);
        }
        EXPECT_FALSE(TRaceList::IsValidRaceField(Bad));
    }
    EXPECT_TRUE(TRaceList::IsValidRaceField("plain text; with [other] signs!"));
    EXPECT_TRUE(TRaceList::IsValidRaceField(""));
}

TEST(RaceList, SetterKeepsTheFieldsAfterItCharacterForCharacter) {
    TRaceList List;
    List.Add("\"Name\",\"old\", addr ,\"A L T\",ZIP");
    List.SetRacePassword(0, "new");
    EXPECT_EQ(List.Get(0), "\"Name\",\"new\", addr ,\"A L T\",ZIP");
    List.SetRaceName(0, "N2");
    EXPECT_EQ(List.Get(0), "\"N2\",\"new\", addr ,\"A L T\",ZIP");
    List.SetRaceCodeTable(0, "WIN");
    // Setting the fourth field rewrites the third as well: " addr " loses its blanks and gains
    // quotes. ZIP, which comes after the field set, keeps its unquoted form.
    EXPECT_EQ(List.Get(0), "\"N2\",\"new\",\"addr\",\"WIN\",ZIP");
    EXPECT_EQ(List.GetRaceAddress(0), "addr");
}

TEST(RaceList, SetPackModeDropsASixthFieldAndShortLinesGiveEmptyFields) {
    TRaceList List;
    List.Add("\"a\",\"b\",\"c\",\"d\",\"e\",\"extra\"");
    List.SetRacePackMode(0, "NONE");
    EXPECT_EQ(List.Get(0), "\"a\",\"b\",\"c\",\"d\",\"NONE\"");

    List.Add("\"a\",\"b\",\"c\"");
    EXPECT_EQ(List.GetRacePackMode(1), "");
    EXPECT_EQ(List.GetRaceCodeTable(1), "");
    EXPECT_EQ(List.GetRaceAddress(1), "c");
    // Setters store the value unchecked; a field set on a short line is filled in.
    List.SetRacePackMode(1, "x,y");
    // The line had three fields and the pack mode is the fifth, so the missing fourth is written
    // as an empty pair of quotes. The comma in the value does no harm on reading because it stands
    // inside quotes.
    EXPECT_EQ(List.Get(1), "\"a\",\"b\",\"c\",\"\",\"x,y\"");
    EXPECT_EQ(List.GetRacePackMode(1), "x,y");
}

TEST(RaceList, UnquotedAndDoubledQuotesReadByFieldRules) {
    TRaceList List;
    List.Add("Big Race , \"pa\"\"ss\",m,c,p");
    // Outside quotes blanks are dropped, even between words. Inside quotes a doubled quote reads
    // as one.
    EXPECT_EQ(List.GetRaceName(0), "BigRace");
    EXPECT_EQ(List.GetRacePassword(0), "pa\"ss");
}

} // namespace

TEST(RaceListTest, SoundRaceLinesAreFiveQuotedFieldsWithoutInnerQuotes) {
    struct TCase {
        const char* Line;
        bool Sound;
    };
    // The raw strings need the x delimiter because one line contains a closing parenthesis
    // followed by a quote, which would end a plain raw string. That line also shows that
    // apostrophes, commas and parentheses are sound inside a field, although IsValidRaceField
    // refuses them.
    const TCase cases[] = {
        {R"x("A","pw","a@x","ALT","ZIP")x", true},
        {R"x("","","","","")x", true},
        {R"x("O'Brien (x, y)","pw","a@x","ALT","ZIP")x", true},
        {R"x("Alpha"x","s3cret","a@x","ALT","ZIP")x", false}, // the name would take the password
        {R"x("A","pw","a@x","ALT")x", false},
        {R"x("A","pw","a@x","ALT","ZIP","more")x", false},
        {R"x("A", "pw","a@x","ALT","ZIP")x", false},
        {R"x(A,pw,a@x,ALT,ZIP)x", false},
        {R"x("A","pw","a@x","ALT","ZIP)x", false},
        {R"x(")x", false},
        {"", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TRaceList::IsSoundRaceLine(c.Line), c.Sound) << c.Line;
}
