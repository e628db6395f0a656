// The edits of the definitions editor: removals with their links and default lists, and
// the checks and stores of the two item dialogs.
#include <gtest/gtest.h>

#include "core/defeditor/DefinitionsEdits.h"
#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"

namespace {

// Rows are ID, EnableLink, DisableLink and Description. C sits in the middle of the links on
// purpose: A enables through it, W names it on both sides, and C itself points back to W. P has no
// links and is named by none, so it serves as the unaffected row.
TDefinitionsCopy Options() {
    TDefinitionsCopy Copy;
    Copy.GameOptions = {{"A", "C", "", "Automatic"},
                        {"C", "", "W", "Cargo"},
                        {"W", "C", "C", "War"},
                        {"P", "", "", "Peace"}};
    return Copy;
}

// The three defaults are row indices into the list, not IDs, with -1 for no selection. The tests
// rely on this row order: Drive 0, Weapons 1, Shields 2, Cargo 3.
TDefinitionsCopy Productions(int HW, int DW, int Other) {
    TDefinitionsCopy Copy;
    Copy.Productions = {{"Drive", "D"}, {"Weapons", "W"}, {"Shields", "S"}, {"Cargo", "C"}};
    Copy.DefaultHW = HW;
    Copy.DefaultDW = DW;
    Copy.DefaultOther = Other;
    return Copy;
}

// Reducing the rows to their IDs lets one assertion check both which rows remain and their order.
std::vector<std::string> IDs(const std::vector<TProductionRow>& Rows) {
    std::vector<std::string> Result;
    for (const TProductionRow& Row : Rows)
        Result.push_back(Row.ID);
    return Result;
}

TEST(DefinitionsEditsTest, RemovingAnOptionClearsEveryLinkToIt) {
    TDefinitionsCopy Copy = Options();
    // Row 1 goes, so W moves from row 2 to 1 and P from 3 to 2; the checks below use the shifted
    // rows. A loses one link and W loses both, since each held "C".
    RemoveGameOption(Copy, 1); // "C"
    ASSERT_EQ(Copy.GameOptions.size(), 3u);
    EXPECT_EQ(Copy.GameOptions[0].ID, "A");
    EXPECT_EQ(Copy.GameOptions[0].EnableLink, "");
    EXPECT_EQ(Copy.GameOptions[1].ID, "W");
    EXPECT_EQ(Copy.GameOptions[1].EnableLink, "");
    EXPECT_EQ(Copy.GameOptions[1].DisableLink, "");
    EXPECT_EQ(Copy.GameOptions[2].ID, "P");
}

// Before a removal the editor says what else names the item: option strings, links, the
// default lists and the loaded map's productions.
TEST(DefinitionsEditsTest, WhatStillNamesAnItemBeforeItIsRemoved) {
    TDefinitionsCopy Copy = Options();
    // C occurs in this string but not in NecessaryOptions, so the expected list has "Default"
    // without "Necessary".
    Copy.DefaultOptions = "+KUC";
    Copy.NecessaryOptions = "+K";
    EXPECT_EQ(GameOptionUsers(Copy, 1),
              (std::vector<std::string>{"Default", "option A's + link", "option W's + link",
                                        "option W's - link"}));
    EXPECT_TRUE(GameOptionUsers(Copy, 3).empty()); // P: named by nothing
    // Row 7 is past the four options and gives an empty answer, just as an option without users
    // does.
    EXPECT_TRUE(GameOptionUsers(Copy, 7).empty());
    // With no users the question comes back unchanged; otherwise a blank line and a sentence
    // joining the users with "and" are appended.
    EXPECT_EQ(RemovalQuestion("Remove?", "P", {}), "Remove?");
    EXPECT_EQ(RemovalQuestion("Remove?", "C", {"Default", "Necessary"}),
              "Remove?\n\n\"C\" is still named by Default and Necessary.");

    TMapDocument Doc; // no map
    // Drive (row 0) is the default of two lists and Shields (row 2) of the third, so Cargo (row 3)
    // has no users until a map names it.
    TDefinitionsCopy Items = Productions(0, 0, 2);
    EXPECT_EQ(
        ProductionUsers(Doc, Items, 0),
        (std::vector<std::string>{"the home worlds' default", "the daughter worlds' default"}));
    EXPECT_TRUE(ProductionUsers(Doc, Items, 3).empty());
    TMapImage Image;
    Image.GalaxySize = 100;
    // Lower case on purpose: the map's "cargo" still counts as a use of the ID "Cargo". This match
    // ignores case, whereas the duplicate check for new IDs does not.
    Image.OtherProduction = "cargo";
    Doc.Commit(std::move(Image), nullptr, {});
    EXPECT_EQ(ProductionUsers(Doc, Items, 3),
              (std::vector<std::string>{"the map's other planets"}));
}

TEST(DefinitionsEditsTest, RemovingOutsideTheListsDoesNothing) {
    TDefinitionsCopy Copy = Options();
    // Four options occupy rows 0 to 3, so 4 is the first row past the end and -1 the nearest one
    // before the start.
    RemoveGameOption(Copy, 4);
    RemoveGameOption(Copy, -1);
    EXPECT_EQ(Copy.GameOptions.size(), 4u);
    TDefinitionsCopy Empty;
    RemoveProduction(Empty, 0);
    EXPECT_TRUE(Empty.Productions.empty());
}

TEST(DefinitionsEditsTest, DefaultSelectionsFollowARemoval) {
    struct TCase {
        // Count is the number of items before the removal. In {3, 3, 4, 2}, row 3 is the last of
        // four; three items remain, so the selection falls back to row 2.
        int Selected, Removed, Count, Expected;
    };
    const TCase Cases[] = {
        {2, 0, 4, 1},   // an item above the selection: the same ID stays selected
        {1, 3, 4, 1},   // an item below: nothing moves
        {1, 1, 4, 1},   // the selected one: the ID that followed it
        {3, 3, 4, 2},   // the selected last one: the new last one
        {0, 0, 1, -1},  // the only one: none
        {-1, 0, 3, -1}, // none selected stays none
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(SelectionAfterRemoval(C.Selected, C.Removed, C.Count), C.Expected)
            << C.Selected << " " << C.Removed << " " << C.Count;
}

TEST(DefinitionsEditsTest, RemovingAProductionMovesTheRowsAndTheDefaults) {
    // Each default covers another position relative to the removed row 1: one before it, one on it
    // and one after it. Thus 0 stays, 1 stays but now means the next item, and 3 drops to 2.
    TDefinitionsCopy Copy = Productions(0, 1, 3);
    RemoveProduction(Copy, 1);
    EXPECT_EQ(IDs(Copy.Productions), (std::vector<std::string>{"Drive", "Shields", "Cargo"}));
    EXPECT_EQ(Copy.DefaultHW, 0);    // Drive
    EXPECT_EQ(Copy.DefaultDW, 1);    // Shields, which followed Weapons
    EXPECT_EQ(Copy.DefaultOther, 2); // Cargo
}

TEST(DefinitionsEditsTest, RemovingTheOnlyProductionEmptiesTheDefaults) {
    TDefinitionsCopy Copy;
    Copy.Productions = {{"Drive", "D"}};
    Copy.DefaultHW = Copy.DefaultDW = Copy.DefaultOther = 0;
    // No row is left to select, so each default has to become -1; a leftover 0 would index an
    // empty list.
    RemoveProduction(Copy, 0);
    EXPECT_TRUE(Copy.Productions.empty());
    EXPECT_EQ(Copy.DefaultHW, -1);
    EXPECT_EQ(Copy.DefaultDW, -1);
    EXPECT_EQ(Copy.DefaultOther, -1);
}

TEST(DefinitionsEditsTest, ProductionItemChecks) {
    struct TCase {
        const char* What;
        bool Append;
        // For an append the row is -1 on entry and is filled in by the store; for an edit it names
        // the row being changed.
        int Row;
        std::string ID, Name;
        // The field that was refused, or None when the item was stored.
        TItemField Expected;
        std::string StoredID; // in row Row afterwards, when accepted
    };
    // Outer blanks are trimmed and inner ones become underscores in the ID, so " Heavy drive " is
    // stored as "Heavy_drive". IDs are compared with case, and an edited row is not a duplicate of
    // itself. The ID is checked before the name, which is why two empty fields report ID.
    const TCase Cases[] = {
        {"two words", true, -1, " Heavy drive ", "H", TItemField::None, "Heavy_drive"},
        {"case differs", true, -1, "DRIVE", "D2", TItemField::None, "DRIVE"},
        {"duplicate", true, -1, "Cargo", "C", TItemField::ID, ""},
        {"blank only", true, -1, "   ", "x", TItemField::ID, ""},
        {"empty name", true, -1, "New", "  ", TItemField::Name, ""},
        {"empty both", true, -1, "", "", TItemField::ID, ""},
        {"comma", true, -1, "A,B", "x", TItemField::ID, ""},
        {"quote", true, -1, "A\"B", "x", TItemField::ID, ""},
        {"keeps own ID", false, 1, "Weapons", "Arms", TItemField::None, "Weapons"},
        {"takes other's ID", false, 1, "Shields", "x", TItemField::ID, ""},
        {"renamed", false, 2, "Shield s", "x", TItemField::None, "Shield_s"},
    };
    for (const TCase& C : Cases) {
        // A fresh copy for each case keeps an accepted item from becoming a duplicate or an extra
        // row in the next one.
        TDefinitionsCopy Copy = Productions(0, 1, 2);
        TItemTarget Target{C.Append, C.Row};
        // The store writes the trimmed text back into its arguments, so it needs modifiable copies
        // of the constant table's strings.
        std::string ID = C.ID, Name = C.Name;
        EXPECT_EQ(StoreProductionItem(Copy, Target, ID, Name), C.Expected) << C.What;
        if (C.Expected == TItemField::None) {
            EXPECT_EQ(Copy.Productions.size(), C.Append ? 5u : 4u) << C.What;
            // An append to four rows must set the target to row 4, the new last row. The next
            // checks use Target.Row as an index, so they depend on this update.
            EXPECT_EQ(Target.Row, C.Append ? 4 : C.Row) << C.What;
            EXPECT_EQ(Copy.Productions[static_cast<std::size_t>(Target.Row)].ID, C.StoredID)
                << C.What;
            // Compared with Name as the call left it, not with C.Name, because the stored name is
            // the trimmed one.
            EXPECT_EQ(Copy.Productions[static_cast<std::size_t>(Target.Row)].FullName, Name);
        } else {
            EXPECT_EQ(Copy.Productions.size(), 4u) << C.What << ": nothing stored";
            // The size alone would not show a refused edit that had overwritten its row, so the
            // IDs are compared too.
            EXPECT_EQ(IDs(Copy.Productions),
                      (std::vector<std::string>{"Drive", "Weapons", "Shields", "Cargo"}));
        }
    }
}

TEST(DefinitionsEditsTest, TheFieldsShowTheTrimmedTextWithItsBlanks) {
    TDefinitionsCopy Copy;
    TItemTarget Target{true, -1};
    std::string ID = "  Heavy drive ", Name = " Heavy drive research  ";
    ASSERT_EQ(StoreProductionItem(Copy, Target, ID, Name), TItemField::None);
    // The field keeps its inner blank while the stored ID gets an underscore; the full name keeps
    // its blanks in both places.
    EXPECT_EQ(ID, "Heavy drive");
    EXPECT_EQ(Name, "Heavy drive research");
    EXPECT_EQ(Copy.Productions[0].ID, "Heavy_drive");
    EXPECT_EQ(Copy.Productions[0].FullName, "Heavy drive research");
    // The same two words again are the same ID.
    TItemTarget Again{true, -1};
    // Typed with a blank, this ID differs from the stored "Heavy_drive". It is refused only
    // because the blank is converted before the duplicate check.
    std::string SecondID = "Heavy drive", SecondName = "Another";
    EXPECT_EQ(StoreProductionItem(Copy, Again, SecondID, SecondName), TItemField::ID);
    EXPECT_EQ(Copy.Productions.size(), 1u);
}

// A full name with a blank may be taken apart by a server that reads the exchange planet
// file word by word: the editor warns of it.
TEST(DefinitionsEditsTest, AFullNameWithABlankGetsTheExchangeWarning) {
    EXPECT_EQ(ProductionNameWarning("Drive_research"), std::nullopt);
    EXPECT_EQ(ProductionNameWarning("Colonists"), std::nullopt);
    // An absent warning turns into an empty text here, so the search finds nothing and the check
    // fails in the normal way. Only a fragment of the wording is fixed by the test.
    EXPECT_NE(ProductionNameWarning("Drive research").value_or("").find("may take this name apart"),
              std::string::npos);
}

TEST(DefinitionsEditsTest, TheFirstProductionBecomesEveryDefault) {
    TDefinitionsCopy Copy;
    TItemTarget Target{true, -1};
    std::string ID = "Drive", Name = "Drive research";
    ASSERT_EQ(StoreProductionItem(Copy, Target, ID, Name), TItemField::None);
    EXPECT_EQ(Target.Row, 0);
    EXPECT_EQ(Copy.DefaultHW, 0);
    EXPECT_EQ(Copy.DefaultDW, 0);
    EXPECT_EQ(Copy.DefaultOther, 0);
}

TEST(DefinitionsEditsTest, ARenamedDefaultStaysSelectedUnderItsNewID) {
    // Row 2 is both the home world default and the row renamed below; the -1 and the 3 show what
    // the store does to an empty selection and to an unrelated one.
    TDefinitionsCopy Copy = Productions(2, -1, 3);
    TItemTarget Target{false, 2};
    std::string ID = "Armour", Name = "Armour research";
    ASSERT_EQ(StoreProductionItem(Copy, Target, ID, Name), TItemField::None);
    // The default holds a row, and an edit changes that row in place, so index 2 now leads to
    // "Armour" without any adjustment.
    EXPECT_EQ(Copy.DefaultHW, 2);
    EXPECT_EQ(Copy.Productions[2].ID, "Armour");
    EXPECT_EQ(Copy.DefaultDW, 0); // a list without a selection selects its first item
    EXPECT_EQ(Copy.DefaultOther, 3);
}

TEST(DefinitionsEditsTest, LinkListsNeverOfferTheEditedOption) {
    const TDefinitionsCopy Copy = Options();
    // Editing row 1 leaves out C, so an option can't be linked to itself. The leading " " entry
    // stands for no link.
    EXPECT_EQ(LinkChoices(Copy, {false, 1}),
              (std::vector<std::string>{" ", "A - Automatic", "W - War", "P - Peace"}));
    // The row is still 1 but is ignored when appending: four options plus the blank entry make
    // five.
    EXPECT_EQ(LinkChoices(Copy, {true, 1}).size(), 5u); // appending: every option
    EXPECT_EQ(LinkChoices(TDefinitionsCopy(), {true, -1}), (std::vector<std::string>{" "}));
}

TEST(DefinitionsEditsTest, LinksSelectAndComeFromTheirChoices) {
    // Written by hand in the form LinkChoices produces, ID, " - " and description, with the
    // no-link entry at index 0.
    const std::vector<std::string> Choices{" ", "A - Automatic", "W - War"};
    EXPECT_EQ(LinkChoiceIndex(Choices, "W"), 2);
    // Blanks around the link are ignored when it is matched to a choice.
    EXPECT_EQ(LinkChoiceIndex(Choices, " A "), 1);
    EXPECT_EQ(LinkChoiceIndex(Choices, ""), 0);
    EXPECT_EQ(LinkChoiceIndex(Choices, "Z"), 0); // an option not in the grid: no link
    EXPECT_EQ(LinkOfChoice(Choices, 0), "");
    EXPECT_EQ(LinkOfChoice(Choices, 2), "W");
    // An index past the three choices yields no link, the same result as the blank entry.
    EXPECT_EQ(LinkOfChoice(Choices, 7), "");
}

TEST(DefinitionsEditsTest, GameOptionChecks) {
    struct TCase {
        const char* What;
        bool Append;
        int Row;
        std::string ID, Name;
        TItemField Expected;
    };
    // The option rules match those for productions: case matters, so "w" is accepted beside "W",
    // and a row may keep its own ID but not take that of another.
    const TCase Cases[] = {
        {"new", true, -1, "R", "Race statistics", TItemField::None},
        {"duplicate", true, -1, "W", "x", TItemField::ID},
        {"case differs", true, -1, "w", "x", TItemField::None},
        {"blank only", true, -1, " ", "x", TItemField::ID},
        {"empty description", true, -1, "R", " ", TItemField::Name},
        {"comma", true, -1, ",", "x", TItemField::ID},
        {"keeps own ID", false, 2, "W", "Total war", TItemField::None},
        {"takes other's ID", false, 2, "P", "x", TItemField::ID},
    };
    for (const TCase& C : Cases) {
        TDefinitionsCopy Copy = Options();
        TItemTarget Target{C.Append, C.Row};
        std::string ID = C.ID, Name = C.Name;
        // The last two arguments are the enable link and the disable link, checked below on the
        // stored row.
        EXPECT_EQ(StoreGameOption(Copy, Target, ID, Name, "A", ""), C.Expected) << C.What;
        if (C.Expected == TItemField::None) {
            // Taken only after the store, because an append may reallocate the vector and sets
            // Target.Row to the new row.
            const TGameOptionRow& Row = Copy.GameOptions[static_cast<std::size_t>(Target.Row)];
            EXPECT_EQ(Row.ID, C.ID) << C.What;
            EXPECT_EQ(Row.Description, C.Name) << C.What;
            EXPECT_EQ(Row.EnableLink, "A");
            EXPECT_EQ(Row.DisableLink, "");
            EXPECT_EQ(Copy.GameOptions.size(), C.Append ? 5u : 4u);
        } else {
            EXPECT_EQ(Copy.GameOptions.size(), 4u) << C.What;
            // Row 2 is the one the refused edit aimed at; its description must still be "War" and
            // not the "x" that was entered.
            EXPECT_EQ(Copy.GameOptions[2].Description, "War") << C.What;
        }
    }
}

} // namespace
