#pragma once
// The edits of the definitions editor's working copy: removing a game option or a
// production item, and the checks and stores of the two item dialogs. Rows are counted
// from 0 here; the grids show them below their header row.
#include <optional>
#include <string>
#include <vector>

#include "core/defeditor/DefinitionsCopy.h"

class TMapDocument;

// Removes game option Row; every "+" and "-" link naming its ID is emptied first, in all
// rows, so no option keeps a link to the removed one. Nothing happens for a row outside
// the list.
void RemoveGameOption(TDefinitionsCopy& Copy, int Row);

// The selection of a default production list of Count items, selected item Selected (-1
// for none), after item Removed is deleted: the same ID stays selected; when the removed
// item was selected, the one that followed it, or the new last one.
int SelectionAfterRemoval(int Selected, int Removed, int Count);

// Removes production item Row and its item of each default list, the selections following
// SelectionAfterRemoval. Nothing happens for a row outside the list.
void RemoveProduction(TDefinitionsCopy& Copy, int Row);

// What else names game option Row: "Default" and "Necessary" when their option strings hold
// its ID, "option W's - link" for each link to it. Empty when nothing does or Row is outside.
std::vector<std::string> GameOptionUsers(const TDefinitionsCopy& Copy, int Row);

// What else names production item Row: the default lists that select it ("the home worlds'
// default") and the productions of Doc's map, when one is loaded, that are its ID ("the
// map's home worlds"), whose exchange files would otherwise get an empty production name
// without a word.
std::vector<std::string> ProductionUsers(const TMapDocument& Doc, const TDefinitionsCopy& Copy,
                                         int Row);

// Question alone when Users is empty; otherwise followed by a paragraph naming them:
// "\"C\" is still named by Default and Necessary."
std::string RemovalQuestion(const std::string& Question, const std::string& ID,
                            const std::vector<std::string>& Users);

// The field an item dialog's Ok refused, which gets the focus; None when the item was
// stored.
enum class TItemField { None, ID, Name };

// What an item dialog edits: a new row (Append) or row Row of the working copy.
struct TItemTarget {
    bool AppendMode = true;
    int Row = -1; // the current row; the new row after an append
};

// The production item dialog's Ok. IDText and NameText are trimmed in place (the dialog
// shows them so); an empty one is refused. The ID is the ID text with its blanks made
// underscores, and must not be another row's ID (letter case counts) nor hold a comma or
// a double quote, which the file could not read back. An append adds the row at the end
// and makes it Target.Row. The row's ID becomes the item of each default list; a list
// without a selection selects its first item.
TItemField StoreProductionItem(TDefinitionsCopy& Copy, TItemTarget& Target, std::string& IDText,
                               std::string& NameText);

// Empty, or the warning the production dialog shows for a full name with a blank: the
// exchange planet file separates its fields with blanks, so a server that reads it word by
// word may take the name apart, and the program reads it back only through the definitions.
std::optional<std::string> ProductionNameWarning(const std::string& FullName);

// The items of the game option dialog's link lists: item 0 is " " (no link), then
// "ID - description" of every option except the edited one.
std::vector<std::string> LinkChoices(const TDefinitionsCopy& Copy, const TItemTarget& Target);
// The item of Choices that Link (a "+" or "-" cell) selects: the first item after item 0
// whose first character is the link's first character; 0 for an empty link or none.
int LinkChoiceIndex(const std::vector<std::string>& Choices, const std::string& Link);
// The link that item Index of Choices stands for: empty for item 0, otherwise its first
// character.
std::string LinkOfChoice(const std::vector<std::string>& Choices, int Index);

// The game option dialog's Ok: IDText and NameText trimmed in place and refused when
// empty; the ID must not be another row's ID nor a comma or double quote. An append adds
// the row at the end and makes it Target.Row. The row takes the ID, the description and
// the two links.
TItemField StoreGameOption(TDefinitionsCopy& Copy, TItemTarget& Target, std::string& IDText,
                           std::string& NameText, const std::string& EnableLink,
                           const std::string& DisableLink);
