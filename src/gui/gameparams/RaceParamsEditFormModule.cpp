/*
 * Shows one race's five values for editing and gives them back as a TRaceFields. The caller first
 * offers the lists through SetChoices, then fills the fields with SetFields or SetNewRace, runs
 * the dialog and, if it was accepted, reads Fields(). Name, password, address, code table and pack
 * mode keep this order throughout, and the index returned by the check in SaveButtonClick depends
 * on it. The dialog itself stores no race: the widgets hold the values until the next fill.
 */
#include "gui/gameparams/RaceParamsEditFormModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "gui/painting/AnsiText.h"
#include "gui/widgets/ChoiceBox.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/WindowPlacement.h"

namespace {

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption) {
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(Name);
    return Label;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name) {
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    return Edit;
}

QComboBox* MakeChoice(QWidget* Parent, const char* Name) {
    auto* Box = new QComboBox(Parent);
    Box->setObjectName(Name);
    Box->setEditable(true); // a value may also be typed
    // Enter in the box doesn't add the typed text to the list; Fields() still gets it, as it reads
    // the text shown and not the selected entry.
    Box->setInsertPolicy(QComboBox::NoInsert);
    return Box;
}

} // namespace

TRaceParamsEditForm::TRaceParamsEditForm(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("RaceParamsEditForm");
    setWindowTitle("Edit Race parameters");

    NameLabel = MakeLabel(this, "NameLabel", "RaceName");
    NameEdit = MakeEdit(this, "NameEdit");
    PasswordLabel = MakeLabel(this, "PasswordLabel", "Password");
    PasswordEdit = MakeEdit(this, "PasswordEdit");
    // Only the display is masked; text() still returns the real password, which Fields() passes
    // on.
    PasswordEdit->setEchoMode(QLineEdit::Password);
    AddressLabel = MakeLabel(this, "AddressLabel", "Mail address");
    AddressEdit = MakeEdit(this, "AddressEdit");
    CodeLabel = MakeLabel(this, "CodeLabel", "Code table");
    CodeCB = MakeChoice(this, "CodeCB");
    PackLabel = MakeLabel(this, "PackLabel", "Pack mode");
    PackCB = MakeChoice(this, "PackCB");
    SaveButton = new QPushButton("Save", this);
    SaveButton->setObjectName("SaveButton");
    SaveButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);

    auto* Grid = new QGridLayout;
    const std::pair<QLabel*, QWidget*> Rows[] = {{NameLabel, NameEdit},
                                                 {PasswordLabel, PasswordEdit},
                                                 {AddressLabel, AddressEdit},
                                                 {CodeLabel, CodeCB},
                                                 {PackLabel, PackCB}};
    int Row = 0;
    for (const auto& [Label, Field] : Rows) {
        Label->setBuddy(Field);
        Grid->addWidget(Label, Row, 0);
        // Row goes up only after the field is placed, so label and field share a row: the name is
        // on row 0, the pack mode on row 4.
        Grid->addWidget(Field, Row++, 1);
    }
    Grid->setColumnMinimumWidth(1, 200);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(SaveButton);
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Grid);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SaveButton, &QPushButton::clicked, this, &TRaceParamsEditForm::SaveButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TRaceParamsEditForm::SetChoices(const std::vector<std::string>& CodeTables,
                                     const std::vector<std::string>& PackModes) {
    // Has to run before SetNewRace, which can only pick a first entry from lists that are already
    // filled.
    FillChoices(CodeCB, CodeTables);
    FillChoices(PackCB, PackModes);
}

void TRaceParamsEditForm::SetFields(const TRaceFields& Race) {
    NameEdit->setText(FromAnsi(Race[0]));
    PasswordEdit->setText(FromAnsi(Race[1]));
    AddressEdit->setText(FromAnsi(Race[2]));
    SelectOrAddChoice(CodeCB, Race[3]);
    SelectOrAddChoice(PackCB, Race[4]);
}

void TRaceParamsEditForm::SetNewRace() {
    NameEdit->setText("NewRace");
    PasswordEdit->clear();
    AddressEdit->setText("NewAddress");
    // With an empty list the index is -1, meaning no selection. Setting the index also replaces
    // text typed into the box during an earlier use.
    CodeCB->setCurrentIndex(CodeCB->count() > 0 ? 0 : -1);
    PackCB->setCurrentIndex(PackCB->count() > 0 ? 0 : -1);
}

TRaceFields TRaceParamsEditForm::Fields() const {
    // The texts are returned as they stand, without trimming, in the order that SetFields takes
    // them.
    return {ToAnsi(NameEdit->text()), ToAnsi(PasswordEdit->text()), ToAnsi(AddressEdit->text()),
            ToAnsi(CodeCB->currentText()), ToAnsi(PackCB->currentText())};
}

void TRaceParamsEditForm::setVisible(bool Visible) {
    // Read before the base call makes the dialog visible, so that it is centred when it opens and
    // not on a repeated show.
    const bool Opening = Visible && !isVisible();
    QDialog::setVisible(Visible);
    if (Opening)
        CentreOnScreen(this); // once shown, when the frame is known
}

void TRaceParamsEditForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Restoring a minimised window also sends a show event, a spontaneous one; the focus then
    // stays in the field the user was in.
    if (!Event->spontaneous())
        FormActivate();
}

void TRaceParamsEditForm::FormActivate() {
    NameEdit->setFocus();
}

void TRaceParamsEditForm::SaveButtonClick() {
    // A negative result means all five fields pass; otherwise it is the index of a refused field,
    // so 3 puts the focus on the code table.
    const int Bad = InvalidRaceField(Fields());
    if (Bad >= 0) {
        // The order has to match that of Fields(), or the focus would go to a different field than
        // the one the message names.
        QWidget* const Field[5] = {NameEdit, PasswordEdit, AddressEdit, CodeCB, PackCB};
        Field[Bad]->setFocus();
        // Both texts go into one arg() call, which replaces %1 and %2 in a single pass; a percent
        // sign among the inserted characters isn't taken for another placeholder.
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Warning",
                       QString("A race's %1 may not hold any of these characters: %2")
                           .arg(RaceFieldName(Bad), ForbiddenRaceCharacters),
                       QMessageBox::Ok);
        return;
    }
    // The widgets keep their contents after closing, which lets the caller read Fields() once
    // exec() has returned.
    accept();
}
