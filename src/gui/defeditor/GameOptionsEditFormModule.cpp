/*
 * Edits one game option in the working copy lent by the main property dialog. FormActivate builds
 * the link choices for the current target and fills both lists from them; OK turns the selected
 * positions back into links through the same Choices, so the lists and that vector must keep the
 * same order.
 */
#include "gui/defeditor/GameOptionsEditFormModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/painting/AnsiText.h"

namespace {

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Caption, QWidget* Buddy) {
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(Name);
    Label->setBuddy(Buddy);
    return Label;
}

QComboBox* MakeLinkList(QWidget* Parent, const char* Name) {
    auto* List = new QComboBox(Parent);
    List->setObjectName(Name);
    // Only listed links can be picked, so an index is enough to tell the choice.
    List->setEditable(false);
    return List;
}

} // namespace

TGameOptionsEditForm::TGameOptionsEditForm(QWidget* Parent) : TItemDialog(Parent) {
    setObjectName("GameOptionsEditForm");
    setWindowTitle("Edit game option item");
    // An option's ID is a single character; the field is made just wide enough for two wide
    // letters and a margin.
    IDEdit->setMaxLength(1);
    IDEdit->setFixedWidth(IDEdit->fontMetrics().horizontalAdvance("MM") + 12);
    NameEdit->setMinimumWidth(300);
    IDLabel = MakeLabel(this, "IDLabel", "ID", IDEdit);
    EnableLink = MakeLinkList(this, "EnableLink");
    EnableLinkLabel = MakeLabel(this, "EnableLinkLabel", "ENABLE Link", EnableLink);
    DisableLink = MakeLinkList(this, "DisableLink");
    DisableLinkLabel = MakeLabel(this, "DisableLinkLabel", "DISABLE Link", DisableLink);
    DescriptionLabel = MakeLabel(this, "DescriptionLabel", "Description", NameEdit);

    auto* Fields = new QGridLayout;
    Fields->addWidget(IDLabel, 0, 0);
    Fields->addWidget(IDEdit, 0, 1, Qt::AlignLeft);
    Fields->addWidget(EnableLinkLabel, 1, 0);
    Fields->addWidget(EnableLink, 1, 1);
    Fields->addWidget(DisableLinkLabel, 2, 0);
    Fields->addWidget(DisableLink, 2, 1);
    Fields->addWidget(DescriptionLabel, 3, 0);
    Fields->addWidget(NameEdit, 3, 1);
    LayOut(Fields);

    connect(OKButton, &QPushButton::clicked, this, &TGameOptionsEditForm::OKButtonClick);
}

void TGameOptionsEditForm::FormActivate() {
    IDEdit->setFocus();
    const TItemTarget Target{AppendMode, CurrentRow};
    // Built anew at each showing, since the choices depend on the rows and on the item being
    // edited. Without a working copy a single blank choice is left.
    Choices = WorkingCopy ? LinkChoices(*WorkingCopy, Target) : std::vector<std::string>{" "};
    for (QComboBox* List : {EnableLink, DisableLink}) {
        List->clear();
        for (const std::string& Choice : Choices)
            List->addItem(FromAnsi(Choice));
        List->setCurrentIndex(0);
    }
    // A new option keeps the first choice in both lists. The range test guards the indexing below.
    if (AppendMode || !WorkingCopy || CurrentRow < 0 ||
        CurrentRow >= static_cast<int>(WorkingCopy->GameOptions.size()))
        return;
    const TGameOptionRow& Row = WorkingCopy->GameOptions[static_cast<std::size_t>(CurrentRow)];
    EnableLink->setCurrentIndex(LinkChoiceIndex(Choices, Row.EnableLink));
    DisableLink->setCurrentIndex(LinkChoiceIndex(Choices, Row.DisableLink));
}

// Stores the fields and both links at the target row; FinishOk then receives the refused field, or
// None, with the texts and the row.
void TGameOptionsEditForm::OKButtonClick() {
    if (!WorkingCopy)
        return;
    std::string ID = ToAnsi(IDEdit->text());
    std::string Name = ToAnsi(NameEdit->text());
    TItemTarget Target{AppendMode, CurrentRow};
    const TItemField Refused = StoreGameOption(*WorkingCopy, Target, ID, Name,
                                               LinkOfChoice(Choices, EnableLink->currentIndex()),
                                               LinkOfChoice(Choices, DisableLink->currentIndex()));
    FinishOk(Refused, ID, Name, Target.Row);
}
