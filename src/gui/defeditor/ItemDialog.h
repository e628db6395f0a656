#pragma once
// What the two item dialogs of the definitions editor share: the mode, where Ok stores the
// item, the ID and name fields with Ok and Cancel, and the end of Ok.
#include <string>

#include "core/defeditor/DefinitionsEdits.h"
#include "gui/widgets/WindowPlacement.h"

class QGridLayout;
class QLineEdit;
class QPushButton;

class TItemDialog : public TCentredDialog {
public:
    explicit TItemDialog(QWidget* Parent);

    bool AppendMode = true;
    // Where Ok stores the item, set before the dialog is shown: the working copy of the main
    // property dialog and its current row (the new row after an append).
    TDefinitionsCopy* WorkingCopy = nullptr;
    int CurrentRow = -1;

    QLineEdit* IDEdit;
    QLineEdit* NameEdit;
    QPushButton* OKButton; // the default button
    QPushButton* CancelButton;

protected:
    // The field rows above the buttons, in a dialog of fixed size.
    void LayOut(QGridLayout* Fields);
    // The end of Ok: the fields show the trimmed texts; the refused field gets the focus,
    // or the dialog closes with Ok and Row as its current row.
    void FinishOk(TItemField Refused, const std::string& ID, const std::string& Name, int Row);
};
