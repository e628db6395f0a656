#pragma once
// The item dialog of one game option: its ID, description and the options it switches on
// and off with it. Appends a row to the main property dialog's option list or changes its
// current row; an option is never offered as a link to itself.
#include <string>
#include <vector>

#include "gui/defeditor/ItemDialog.h"

class QComboBox;
class QLabel;

class TGameOptionsEditForm : public TItemDialog {
    Q_OBJECT
public:
    explicit TGameOptionsEditForm(QWidget* Parent = nullptr);

    QLabel* IDLabel;
    QLabel* EnableLinkLabel;
    QComboBox* EnableLink;
    QLabel* DisableLinkLabel;
    QComboBox* DisableLink;
    QLabel* DescriptionLabel;

public slots:
    // Fills the link lists, every time the dialog is shown.
    void FormActivate() override;
    void OKButtonClick();

private:
    std::vector<std::string> Choices; // the items of both link lists
};
