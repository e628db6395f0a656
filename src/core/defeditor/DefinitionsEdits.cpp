/*
 * Changes the definitions editor's working copy in memory and builds the lists and messages that
 * go with those changes. The two store functions trim the dialog's texts, let PrepareRow check
 * them and settle the row, and only then fill it, so a refusal leaves the copy as it was. Links
 * between options are held as ID text, while the default productions are held as row numbers, so a
 * removal has to clear the former and shift the latter.
 */
#include "core/defeditor/DefinitionsEdits.h"

#include <algorithm>
#include <optional>

#include "core/document/MapDocument.h"
#include "core/rules/Common.h"

namespace {

// A row of -1, the mark for none, is outside, and so is every row of an empty list.
bool Inside(int Row, std::size_t Count) {
    return Row >= 0 && static_cast<std::size_t>(Row) < Count;
}

// A comma would split the bare ID into two fields, a double quote would start a quoted one.
bool ReadsBack(const std::string& ID) {
    return ID.find_first_of(",\"") == std::string::npos;
}

// True when a row other than Except (every row for -1) has the ID.
template <typename TRow>
bool IDUsed(const std::vector<TRow>& Rows, const std::string& ID, int Except) {
    // The comparison is exact, so "Drive" and "drive" may both exist. The edited row is left out,
    // or storing it with its ID unchanged would be refused as a duplicate.
    for (std::size_t I = 0; I < Rows.size(); ++I)
        if (static_cast<int>(I) != Except && Rows[I].ID == ID)
            return true;
    return false;
}

// The common checks of both item dialogs' Ok on their trimmed fields, then the row to
// store into (appended when new).
template <typename TRow>
TItemField PrepareRow(std::vector<TRow>& Rows, TItemTarget& Target, const std::string& IDText,
                      const std::string& NameText, const std::string& ID) {
    if (IDText.empty())
        return TItemField::ID;
    if (NameText.empty())
        return TItemField::Name;
    // The name needs no such check, since both kinds of row write it in quotes with inner quotes
    // doubled.
    if (!ReadsBack(ID))
        return TItemField::ID;
    if (Target.AppendMode) {
        if (IDUsed(Rows, ID, -1))
            return TItemField::ID;
        // The row is added only after the last check, so a refused append leaves no empty row
        // behind. The caller fills it through Target.Row, which is 3 for a list that held 3 rows.
        Rows.emplace_back();
        Target.Row = static_cast<int>(Rows.size()) - 1;
    } else {
        if (!Inside(Target.Row, Rows.size()))
            return TItemField::ID;
        if (IDUsed(Rows, ID, Target.Row))
            return TItemField::ID;
    }
    return TItemField::None;
}

void TrimFields(std::string& IDText, std::string& NameText) {
    // The caller's strings change even when the item is refused afterwards.
    IDText = Trim(IDText);
    NameText = Trim(NameText);
}

} // namespace

std::vector<std::string> GameOptionUsers(const TDefinitionsCopy& Copy, int Row) {
    std::vector<std::string> Users;
    if (Row < 0 || Row >= static_cast<int>(Copy.GameOptions.size()))
        return Users;
    const std::string& ID = Copy.GameOptions[Row].ID;
    // An empty ID would be found in any option string and would equal every empty link, so such a
    // row is given no users.
    if (ID.empty())
        return Users;
    if (Copy.DefaultOptions.find(ID) != std::string::npos)
        Users.push_back("Default");
    if (Copy.NecessaryOptions.find(ID) != std::string::npos)
        Users.push_back("Necessary");
    for (int Other = 0; Other < static_cast<int>(Copy.GameOptions.size()); ++Other) {
        const TGameOptionRow& Option = Copy.GameOptions[Other];
        if (Other == Row)
            continue;
        if (Option.EnableLink == ID)
            Users.push_back("option " + Option.ID + "'s + link");
        if (Option.DisableLink == ID)
            Users.push_back("option " + Option.ID + "'s - link");
    }
    return Users;
}

std::vector<std::string> ProductionUsers(const TMapDocument& Doc, const TDefinitionsCopy& Copy,
                                         int Row) {
    std::vector<std::string> Users;
    if (Row < 0 || Row >= static_cast<int>(Copy.Productions.size()))
        return Users;
    // A row chosen by several defaults is listed once for each. A default of -1 matches nothing,
    // as Row is at least 0 here.
    const std::pair<int, const char*> Defaults[] = {
        {Copy.DefaultHW, "the home worlds' default"},
        {Copy.DefaultDW, "the daughter worlds' default"},
        {Copy.DefaultOther, "the other planets' default"}};
    for (const auto& [Selected, Name] : Defaults)
        if (Selected == Row)
            Users.push_back(Name);
    const std::string& ID = Copy.Productions[Row].ID;
    // An empty ID would match every map production left empty. These names are compared without
    // regard to case, unlike the duplicate check in IDUsed.
    if (Doc.Loaded() && !ID.empty()) {
        const TGameTexts& Texts = Doc.Texts();
        const std::pair<const std::string*, const char*> Map[] = {
            {&Texts.HomeProduction, "the map's home worlds"},
            {&Texts.DaughterProduction, "the map's daughter worlds"},
            {&Texts.OtherProduction, "the map's other planets"}};
        for (const auto& [Value, Name] : Map)
            if (SameText(*Value, ID))
                Users.push_back(Name);
    }
    return Users;
}

std::string RemovalQuestion(const std::string& Question, const std::string& ID,
                            const std::vector<std::string>& Users) {
    if (Users.empty())
        return Question;
    std::string Text = Question + "\n\n\"" + ID + "\" is still named by ";
    // The test for the first user comes before the test for the last, so a single user is not led
    // by " and ". Three users read as "A, B and C".
    for (size_t I = 0; I < Users.size(); ++I)
        Text += (I == 0 ? "" : I + 1 == Users.size() ? " and " : ", ") + Users[I];
    return Text + ".";
}

void RemoveGameOption(TDefinitionsCopy& Copy, int Row) {
    auto& Rows = Copy.GameOptions;
    if (!Inside(Row, Rows.size()))
        return;
    const std::string ID = Rows[static_cast<std::size_t>(Row)].ID;
    // Only links are cleared. The Default and Necessary strings keep the ID, and GameOptionUsers
    // can report that before the removal.
    for (TGameOptionRow& Option : Rows) {
        if (Option.EnableLink == ID)
            Option.EnableLink.clear();
        if (Option.DisableLink == ID)
            Option.DisableLink.clear();
    }
    Rows.erase(Rows.begin() + Row);
}

int SelectionAfterRemoval(int Selected, int Removed, int Count) {
    // With Count 3, selected 2 and removed 0, the shift gives 1, which is the same item. With 2
    // both selected and removed nothing shifts, but row 2 no longer exists, so the result is 1.
    // Removing the sole item turns 0 into -1.
    int S = Selected;
    if (Removed < S)
        --S;
    if (S == Count - 1) // the new number of items
        --S;
    return std::max(S, -1);
}

void RemoveProduction(TDefinitionsCopy& Copy, int Row) {
    auto& Rows = Copy.Productions;
    if (!Inside(Row, Rows.size()))
        return;
    // Taken before the erase, because SelectionAfterRemoval expects the count that still includes
    // the removed row.
    const int Count = static_cast<int>(Rows.size());
    for (int* Selected : {&Copy.DefaultHW, &Copy.DefaultDW, &Copy.DefaultOther})
        *Selected = SelectionAfterRemoval(*Selected, Row, Count);
    Rows.erase(Rows.begin() + Row);
}

TItemField StoreProductionItem(TDefinitionsCopy& Copy, TItemTarget& Target, std::string& IDText,
                               std::string& NameText) {
    TrimFields(IDText, NameText);
    // IDText keeps its blanks, while the form with underscores is the one checked and stored: "Big
    // Gun" is refused when another row already has "Big_Gun".
    std::string ID = IDText;
    std::replace(ID.begin(), ID.end(), ' ', '_');
    const TItemField Refused = PrepareRow(Copy.Productions, Target, IDText, NameText, ID);
    if (Refused != TItemField::None)
        return Refused;
    // The reference must be taken after PrepareRow, since an append can move the rows in memory
    // and sets Target.Row.
    TProductionRow& Row = Copy.Productions[static_cast<std::size_t>(Target.Row)];
    Row.ID = ID;
    Row.FullName = NameText;
    // The default lists hold the IDs, so a default that named this row follows its new ID.
    for (int* Selected : {&Copy.DefaultHW, &Copy.DefaultDW, &Copy.DefaultOther})
        if (*Selected < 0)
            *Selected = 0;
    return TItemField::None;
}

std::vector<std::string> LinkChoices(const TDefinitionsCopy& Copy, const TItemTarget& Target) {
    // An item's index is not its option's row. With options K, U and C and row 1 being edited, the
    // items are " ", K and C, so K is item 1 and row 0, while C is item 2 and row 2.
    std::vector<std::string> Choices{" "};
    for (std::size_t I = 0; I < Copy.GameOptions.size(); ++I)
        if (Target.AppendMode || static_cast<int>(I) != Target.Row)
            Choices.push_back(Copy.GameOptions[I].ID + " - " + Copy.GameOptions[I].Description);
    return Choices;
}

int LinkChoiceIndex(const std::vector<std::string>& Choices, const std::string& Link) {
    const std::string Cell = Trim(Link);
    if (Cell.empty())
        return 0;
    // When several options begin with the same character, the first one listed is chosen.
    for (std::size_t I = 1; I < Choices.size(); ++I)
        if (!Choices[I].empty() && Choices[I][0] == Cell[0])
            return static_cast<int>(I);
    return 0;
}

std::string LinkOfChoice(const std::vector<std::string>& Choices, int Index) {
    // A negative index or one past the end counts as no link, just like item 0.
    if (Index <= 0 || static_cast<std::size_t>(Index) >= Choices.size() ||
        Choices[static_cast<std::size_t>(Index)].empty())
        return "";
    return Choices[static_cast<std::size_t>(Index)].substr(0, 1);
}

TItemField StoreGameOption(TDefinitionsCopy& Copy, TItemTarget& Target, std::string& IDText,
                           std::string& NameText, const std::string& EnableLink,
                           const std::string& DisableLink) {
    TrimFields(IDText, NameText);
    // IDText serves as both the text and the ID, so blanks inside an option's ID are kept, unlike
    // those in a production's ID.
    const TItemField Refused = PrepareRow(Copy.GameOptions, Target, IDText, NameText, IDText);
    if (Refused != TItemField::None)
        return Refused;
    TGameOptionRow& Row = Copy.GameOptions[static_cast<std::size_t>(Target.Row)];
    Row.ID = IDText;
    Row.Description = NameText;
    Row.EnableLink = EnableLink;
    Row.DisableLink = DisableLink;
    return TItemField::None;
}

std::optional<std::string> ProductionNameWarning(const std::string& FullName) {
    // This is advice only: StoreProductionItem does not consult it and accepts such a name. Blanks
    // at either end count too, so the result can differ between a trimmed and an untrimmed name.
    if (FullName.find_first_of(" \t") == std::string::npos)
        return std::nullopt;
    return "The full name \"" + FullName +
           "\" holds a blank. The exchange planet file separates its fields with blanks: a game "
           "server that reads it word by word may take this name apart, and this program reads "
           "it back only with a Define.lst that lists the same name. An underscore in place "
           "of the blank travels everywhere.";
}
