/*
 * A dialog that changes one planet or makes a new one, as PlanetIndex says: 0 and above names an
 * existing planet, a negative value asks for a new one at InsertX and InsertY. Showing the form
 * fills the fields, from the document or from a record the generator makes, which waits in
 * NewPlanet with HasNewPlanet set. OK reads the texts back, has them checked, lays them over a
 * copy of the record and applies one history step; until then the document's planets stay
 * untouched. The chosen type also goes into the galaxy configuration of the settings, which
 * creation and the range hints read.
 */
#include "gui/planeteditor/EditPlanetFormModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"
#include "core/generation/GeneratorHost.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/Settings.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"

namespace {

const QString NoGeneratorMessage =
    QStringLiteral("No generator is loaded: a new planet cannot be created.");
const QString NoPlanetMessage = QStringLiteral("The generator did not create a planet.");

// The parent owns the edit and deletes it; the object name is what findChild and style sheets can
// find it by.
QLineEdit* MakeEdit(QWidget* Parent, const char* Name) {
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    return Edit;
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, const char* Caption) {
    auto* Label = new QLabel(Caption, Parent);
    Label->setObjectName(Name);
    return Label;
}

} // namespace

// Builds, arranges and connects the controls once; the planet's values come later, each time the
// form is shown. The widgets belong to the form or to the mode group, so Qt deletes them with it.
// The three references are kept, so the document, the settings and the host must outlive the form.
TEditPlanetForm::TEditPlanetForm(TMapDocument& ADoc, TSettings& ASettings, TGeneratorHost& AHost,
                                 QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Doc(ADoc), Settings(ASettings), Host(AHost) {
    setObjectName("EditPlanetForm");
    setWindowTitle("Edit planet info");

    RaceLabel = MakeLabel(this, "RaceLabel", "Race");
    EditRaceNo = MakeEdit(this, "EditRaceNo");
    CreationModeGroup = new QGroupBox(" Planet creation mode ", this);
    CreationModeGroup->setObjectName("CreationModeGroup");
    CreateEmptyButton = new QRadioButton("Create empty", CreationModeGroup);
    CreateEmptyButton->setObjectName("CreateEmptyButton");
    // Radio buttons of one parent exclude each other, so exactly this one is checked at the start,
    // and a first new planet is made empty unless the mode was changed beforehand.
    CreateEmptyButton->setChecked(true);
    ByTypeButton = new QRadioButton("Autocreate by type", CreationModeGroup);
    ByTypeButton->setObjectName("ByTypeButton");
    ByPositionButton = new QRadioButton("Autocreate by position", CreationModeGroup);
    ByPositionButton->setObjectName("ByPositionButton");
    RegenButton = new QPushButton("Regenerate", CreationModeGroup);
    RegenButton->setObjectName("RegenButton");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // press one. All three buttons of this form switch it off, so Enter in a text field neither
    // regenerates nor closes.
    RegenButton->setAutoDefault(false);
    TypeLabel = MakeLabel(this, "TypeLabel", "PType");
    EditType = new QComboBox(this);
    EditType->setObjectName("EditType");
    XLabel = MakeLabel(this, "XLabel", "X");
    EditX = MakeEdit(this, "EditX");
    YLabel = MakeLabel(this, "YLabel", "Y");
    EditY = MakeEdit(this, "EditY");
    SizeLabel = MakeLabel(this, "SizeLabel", "Size");
    EditSize = MakeEdit(this, "EditSize");
    ResLabel = MakeLabel(this, "ResLabel", "Resources");
    EditRes = MakeEdit(this, "EditRes");
    PopLabel = MakeLabel(this, "PopLabel", "Pop");
    EditPop = MakeEdit(this, "EditPop");
    IndLabel = MakeLabel(this, "IndLabel", "Ind");
    EditInd = MakeEdit(this, "EditInd");
    ColLabel = MakeLabel(this, "ColLabel", "Col");
    EditCol = MakeEdit(this, "EditCol");
    CapLabel = MakeLabel(this, "CapLabel", "Cap");
    EditCap = MakeEdit(this, "EditCap");
    MatLabel = MakeLabel(this, "MatLabel", "Mat");
    EditMat = MakeEdit(this, "EditMat");
    NameLabel = MakeLabel(this, "NameLabel", "Name");
    EditName = MakeEdit(this, "EditName");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setAutoDefault(false);
    MessageLine = new QLabel(this);
    MessageLine->setObjectName("MessageLine");
    MessageLine->setWordWrap(true);
    MessageLine->setStyleSheet("color: #b00000");

    auto* Group = new QVBoxLayout(CreationModeGroup);
    Group->setContentsMargins(6, 4, 6, 4);
    Group->setSpacing(1);
    Group->addWidget(CreateEmptyButton);
    Group->addWidget(ByTypeButton);
    Group->addWidget(ByPositionButton);
    Group->addWidget(RegenButton, 0, Qt::AlignLeft);

    // Left: Race, the mode group, PType, X, Y, Size, Resources, Name. Right: Pop, Ind, Col
    // and Cap beside X, Y, Size and Resources, Mat below Cap.
    auto* Grid = new QGridLayout;
    Grid->setVerticalSpacing(2);
    Grid->addWidget(RaceLabel, 0, 0);
    Grid->addWidget(EditRaceNo, 0, 1);
    Grid->addWidget(CreationModeGroup, 1, 0, 1, 4);
    Grid->addWidget(TypeLabel, 2, 0);
    Grid->addWidget(EditType, 2, 1, 1, 3);
    // Both columns start at grid row 3: X, Y, Size and Resources take rows 3 to 6, Pop to Mat rows
    // 3 to 7. Name therefore goes to row 8, and a further pair on the right would have to move it
    // down.
    const std::pair<QLabel*, QLineEdit*> Left[] = {
        {XLabel, EditX}, {YLabel, EditY}, {SizeLabel, EditSize}, {ResLabel, EditRes}};
    const std::pair<QLabel*, QLineEdit*> Right[] = {{PopLabel, EditPop},
                                                    {IndLabel, EditInd},
                                                    {ColLabel, EditCol},
                                                    {CapLabel, EditCap},
                                                    {MatLabel, EditMat}};
    for (int Row = 0; Row < 4; ++Row) {
        Grid->addWidget(Left[Row].first, 3 + Row, 0);
        Grid->addWidget(Left[Row].second, 3 + Row, 1);
    }
    for (int Row = 0; Row < 5; ++Row) {
        Grid->addWidget(Right[Row].first, 3 + Row, 2);
        Grid->addWidget(Right[Row].second, 3 + Row, 3);
    }
    Grid->addWidget(NameLabel, 8, 0);
    Grid->addWidget(EditName, 8, 1, 1, 3);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(OKButton);
    Buttons->addStretch();
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(8, 6, 8, 6);
    Layout->setSpacing(4);
    Layout->addLayout(Grid);
    Layout->addStretch();
    Layout->addWidget(MessageLine);
    Layout->addLayout(Buttons);
    // The message line keeps room for three lines of the font in use, whatever it says: a
    // message never moves the fields or pushes a button out of the fixed-size window. A
    // longer one shows whole in its tool tip.
    MessageLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MessageLine->setFixedHeight(MessageLine->fontMetrics().lineSpacing() * 3 +
                                MessageLine->contentsMargins().top() +
                                MessageLine->contentsMargins().bottom());
    MessageLine->setMinimumWidth(1); // wraps at the window's width, never widens it
    // The larger value counts for each direction: a size hint of 310 x 320 gives a window of 310 x
    // 337. It is asked for last, when the layout and the message line's height are settled.
    setFixedSize(QSize(289, 337).expandedTo(sizeHint()));

    // The tab order follows the layout: the left column first.
    QWidget* Order[] = {EditRaceNo,  CreateEmptyButton, ByTypeButton, ByPositionButton,
                        RegenButton, EditType,          EditX,        EditY,
                        EditSize,    EditRes,           EditPop,      EditInd,
                        EditCol,     EditCap,           EditMat,      EditName,
                        OKButton,    CancelButton};
    for (size_t I = 1; I < std::size(Order); ++I)
        setTabOrder(Order[I - 1], Order[I]);

    // activated comes only from a choice by the user, not from setCurrentIndex, so code that sets
    // the type must call EditTypeClick itself where the hints matter. textChanged, in contrast,
    // also follows a setText that changes the name.
    connect(EditType, &QComboBox::activated, this, &TEditPlanetForm::EditTypeClick);
    connect(RegenButton, &QPushButton::clicked, this, &TEditPlanetForm::RegenButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TEditPlanetForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TEditPlanetForm::CancelButtonClick);
    connect(EditName, &QLineEdit::textChanged, this, &TEditPlanetForm::EditNameChange);
}

// Prepares the selection and then runs the dialog modally. PlanetIndex has to be set before the
// call, as it decides here and in the later steps between changing and inserting.
int TEditPlanetForm::exec() {
    // The form can be run again, so a selection remembered by an earlier insertion must not reach
    // this one's undo step.
    SelectionBefore.reset();
    if (PlanetIndex < 0) {
        // The new planet becomes the selection: none while it is being made. Undo of the
        // insertion puts the selection back as it was.
        SelectionBefore = Doc.TakeSelection();
        Doc.ClearSelection();
    }
    // Without a generator there is no record to edit, so the form is not shown at all; the message
    // hangs on the parent's window because this one is not visible.
    if (PlanetIndex < 0 && !Host.Loaded()) {
        ShowMessageBox(parentWidget(), QMessageBox::Warning, "Orvandel - Warning",
                       NoGeneratorMessage, QMessageBox::Ok);
        return Rejected;
    }
    return QDialog::exec();
}

// A spontaneous event comes from the window system, for instance when a minimised window returns.
// Filling the form then would overwrite what the user has typed, so only a show by the program
// does it.
void TEditPlanetForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormActivate();
}

// The fields are filled first because the two calls at the end work on them: the hints need the
// type that was set, and the name check the new name. The name check is called directly since
// textChanged stays silent when the name is the same as before, while the message line has just
// been emptied.
void TEditPlanetForm::FormActivate() {
    MessageLine->clear();
    if (PlanetIndex < 0)
        CreatePlanet();
    else
        ShowPlanet();
    EditRaceNo->setFocus();
    EditTypeClick();
    EditNameChange(); // a stored name with a blank is warned about at once
}

// Leaves the type out: the callers set it by index after checking it against the list. A changed
// name runs EditNameChange at once through its signal.
void TEditPlanetForm::FillFields(const TPlanetEntry& Entry) {
    EditX->setText(FromAnsi(Entry.X));
    EditY->setText(FromAnsi(Entry.Y));
    EditSize->setText(FromAnsi(Entry.Size));
    EditRes->setText(FromAnsi(Entry.Res));
    EditPop->setText(FromAnsi(Entry.Pop));
    EditInd->setText(FromAnsi(Entry.Ind));
    EditCol->setText(FromAnsi(Entry.Col));
    EditCap->setText(FromAnsi(Entry.Cap));
    EditMat->setText(FromAnsi(Entry.Mat));
    EditName->setText(FromAnsi(Entry.Name));
    EditRaceNo->setText(FromAnsi(Entry.RaceNo));
}

// An equal list is left alone, which keeps the type the user has chosen. Otherwise the list is
// rebuilt and its first entry selected, or none (-1) when Names is empty. The comparison stops at
// the first difference.
void TEditPlanetForm::SetTypeNames(const std::vector<std::string>& Names) {
    bool Same = EditType->count() == static_cast<int>(Names.size());
    for (int I = 0; Same && I < EditType->count(); ++I)
        Same = EditType->itemText(I) == FromAnsi(Names[static_cast<size_t>(I)]);
    if (Same)
        return;
    EditType->clear();
    for (const std::string& Name : Names)
        EditType->addItem(FromAnsi(Name));
    EditType->setCurrentIndex(Names.empty() ? -1 : 0);
}

// Fills the form from the planet at PlanetIndex. An index outside 0 to MaxPlanets - 1 leaves the
// form as it is, as the table may not be read there.
void TEditPlanetForm::ShowPlanet() {
    if (PlanetIndex <= -1 || static_cast<uint32_t>(PlanetIndex) >= MaxPlanets)
        return;
    const TPlanetEntry Entry = EntryOfPlanet(Doc.Planet(static_cast<uint32_t>(PlanetIndex)));
    FillFields(Entry);
    EditType->clear();
    {
        TStringList Types;
        Settings.GalaxyConfig().GetTypeNames(Types);
        for (const std::string& Name : Types.Lines)
            EditType->addItem(FromAnsi(Name));
    }
    // A stored type beyond the list shows as no choice: with 10 names, index 9 is selected and
    // index 12 becomes -1. EditTypeClick then leaves the hints alone.
    EditType->setCurrentIndex(Entry.TypeIndex < EditType->count() ? Entry.TypeIndex : -1);
    // The creation modes and Regenerate have no meaning for an existing planet. CreatePlanet
    // enables them again when the form next serves a new one.
    for (QWidget* Control :
         {static_cast<QWidget*>(CreateEmptyButton), static_cast<QWidget*>(ByTypeButton),
          static_cast<QWidget*>(ByPositionButton), static_cast<QWidget*>(RegenButton)})
        Control->setEnabled(false);
    OKButton->setEnabled(true);
}

// Asks the generator for a record in the checked mode and keeps it in NewPlanet for OK to
// complete. Runs when the form is shown for a new planet and again for each Regenerate.
void TEditPlanetForm::CreatePlanet() {
    TGalaxyConfig& Config = Settings.GalaxyConfig();
    // Template and type come from the galaxy configuration, not from the combo box; EditTypeClick
    // is what passes the user's choice on to it.
    const std::string Name = Config.TemplateName;
    const int32_t Mode = CreateEmptyButton->isChecked()  ? ORV_ADD_EMPTY
                         : ByTypeButton->isChecked()     ? ORV_ADD_BY_TYPE
                         : ByPositionButton->isChecked() ? ORV_ADD_BY_POSITION
                                                         : NoMode;
    const int32_t TypeIndex = Config.TypeIndex;
    TNewPlanet Created;
    // When the call throws, Created keeps its initial state and the code goes on to the check for
    // a record below.
    try {
        Created = NewPlanetRecord(Doc, Host, Name, Mode, TypeIndex, InsertX, InsertY);
    } catch (const std::exception& Error) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
    }
    // The editor works on the record the plug-in made; a plug-in that made nothing leaves no
    // record of this insertion, and the existing planets must not be touched.
    HasNewPlanet = Created.Record.has_value();
    if (HasNewPlanet)
        NewPlanet = *Created.Record;
    if (!HasNewPlanet) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", NoPlanetMessage,
                       QMessageBox::Ok);
        // Queued, because this can run inside the show event, before the dialog's own event loop
        // has started. The form closes once the running calls have returned.
        QMetaObject::invokeMethod(this, &TEditPlanetForm::reject, Qt::QueuedConnection);
        return;
    }
    // When Made is false the fields keep their texts, though the record is kept and the controls
    // below are still enabled.
    if (Created.Made) {
        TPlanetEntry Entry = EntryOfPlanet(NewPlanet);
        if (Mode == ORV_ADD_EMPTY)
            // the empty record is no valid planet yet
            FitEntryToType(Entry, Config, NewPlanet.Number);
        FillFields(Entry);
        EditType->setCurrentIndex(Entry.TypeIndex < EditType->count() ? Entry.TypeIndex : -1);
    }
    // An earlier ShowPlanet on the same form may have disabled the mode controls.
    for (QWidget* Control :
         {static_cast<QWidget*>(CreateEmptyButton), static_cast<QWidget*>(ByTypeButton),
          static_cast<QWidget*>(ByPositionButton), static_cast<QWidget*>(RegenButton),
          static_cast<QWidget*>(OKButton)})
        Control->setEnabled(true);
}

// Passes the chosen type to the configuration and shows its ranges as tool tips. With no type
// chosen the previous type and hints stay.
void TEditPlanetForm::EditTypeClick() {
    if (EditType->currentIndex() < 0)
        return;
    TGalaxyConfig& Config = Settings.GalaxyConfig();
    // Must come before the ranges are read, so that the hints belong to the new type. Pop and Ind
    // share the hint of Size; only Resources has its own.
    Config.SelectType(EditType->currentIndex());
    const QString SizeHint = FromAnsi(RangeHint(Config.SizeRange));
    EditSize->setToolTip(SizeHint);
    EditPop->setToolTip(SizeHint);
    EditInd->setToolTip(SizeHint);
    EditRes->setToolTip(FromAnsi(RangeHint(Config.ResRange)));
}

// Clears the flag along with the record: OKButtonClick goes by the flag and inserts nothing
// without it.
void TEditPlanetForm::DropNewPlanet() {
    HasNewPlanet = false;
    NewPlanet = {};
}

// Replaces the waiting record by another one at the same InsertX and InsertY; once one is made,
// its values overwrite what was typed. For an existing planet it does nothing.
void TEditPlanetForm::RegenButtonClick() {
    if (PlanetIndex >= 0)
        return;
    DropNewPlanet();
    CreatePlanet();
}

// Takes the texts as typed, neither trimmed nor parsed; that is left to CheckPlanetEntry.
// TypeIndex is -1 when no type is chosen.
TPlanetEntry TEditPlanetForm::ReadFields() const {
    TPlanetEntry Entry;
    Entry.RaceNo = ToAnsi(EditRaceNo->text());
    Entry.X = ToAnsi(EditX->text());
    Entry.Y = ToAnsi(EditY->text());
    Entry.Size = ToAnsi(EditSize->text());
    Entry.Res = ToAnsi(EditRes->text());
    Entry.Pop = ToAnsi(EditPop->text());
    Entry.Ind = ToAnsi(EditInd->text());
    Entry.Col = ToAnsi(EditCol->text());
    Entry.Cap = ToAnsi(EditCap->text());
    Entry.Mat = ToAnsi(EditMat->text());
    Entry.Name = ToAnsi(EditName->text());
    Entry.TypeIndex = EditType->currentIndex();
    return Entry;
}

// Maps a failed check to the control that gets the focus. None gives null, so a caller must rule
// it out before using the result, as OKButtonClick does.
QWidget* TEditPlanetForm::FieldControl(TPlanetField Field) const {
    switch (Field) {
    case TPlanetField::Type:
        return EditType;
    case TPlanetField::Name:
        return EditName;
    case TPlanetField::RaceNo:
        return EditRaceNo;
    case TPlanetField::X:
        return EditX;
    case TPlanetField::Y:
        return EditY;
    case TPlanetField::Size:
        return EditSize;
    case TPlanetField::Res:
        return EditRes;
    case TPlanetField::Pop:
        return EditPop;
    case TPlanetField::Ind:
        return EditInd;
    case TPlanetField::Col:
        return EditCol;
    case TPlanetField::Cap:
        return EditCap;
    case TPlanetField::Mat:
        return EditMat;
    case TPlanetField::None:
        break;
    }
    return nullptr;
}

// Checks the form and turns it into one history step. Each failure returns with the form open and
// the texts in place, so the user can correct them and press OK again.
void TEditPlanetForm::OKButtonClick() {
    TPlanetEntry Entry = ReadFields();
    const TFieldProblem Failed = CheckPlanetEntry(Doc, Entry, Settings.GalaxyConfig());
    // The trimmed texts go back into their fields, as far as the checks read them.
    const std::pair<QLineEdit*, const std::string*> Trimmed[] = {
        {EditRaceNo, &Entry.RaceNo}, {EditX, &Entry.X},     {EditY, &Entry.Y},
        {EditSize, &Entry.Size},     {EditRes, &Entry.Res}, {EditPop, &Entry.Pop},
        {EditInd, &Entry.Ind},       {EditCol, &Entry.Col}, {EditCap, &Entry.Cap},
        {EditMat, &Entry.Mat}};
    for (const auto& [Edit, Text] : Trimmed) {
        const QString Shown = FromAnsi(*Text);
        // Only blanks at the ends may differ: " 12 " becomes "12", while a text that differs in
        // any other way stays as typed. An equal text is not set again, which would clear the
        // field's own undo and move the cursor. The name is not in the list and keeps its blanks.
        if (Edit->text() != Shown && Edit->text().trimmed() == Shown)
            Edit->setText(Shown);
    }
    if (Failed.Field != TPlanetField::None) {
        FieldControl(Failed.Field)->setFocus();
        MessageLine->setText(FromAnsi(Failed.Text));
        MessageLine->setToolTip(MessageLine->text());
        return;
    }
    // Neither case has a record to write to: an index beyond the table, or a new planet whose
    // creation gave nothing. OK then leaves the form open without a message.
    if (PlanetIndex >= 0 && static_cast<uint32_t>(PlanetIndex) >= MaxPlanets)
        return;
    if (PlanetIndex < 0 && !HasNewPlanet)
        return;
    try {
        // One step of the history each: Undo takes the change or the new planet back.
        if (PlanetIndex >= 0) {
            const auto Index = static_cast<uint32_t>(PlanetIndex);
            // A copy is edited and handed to the step, so the document changes in Apply only.
            TPlanetRecord Record = Doc.Planet(Index);
            WritePlanetEntry(Entry, Record);
            Doc.Apply(MakeChangePlanetStep(Index, Record));
        } else {
            // NewPlanet itself stays as the generator made it; if Apply throws, a second OK starts
            // from the same record.
            TPlanetRecord Record = NewPlanet;
            WritePlanetEntry(Entry, Record);
            Doc.Apply(MakeInsertPlanetStep(Record, SelectionBefore));
        }
    } catch (const std::exception& Error) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
        return;
    }
    // accept does not pass through reject, so the waiting record is dropped here too.
    DropNewPlanet();
    accept();
}

// Runs at each change of the name and replaces whatever the line says, including the message of a
// failed OK. A name without a warning empties line and tool tip. It is advice only: no button is
// disabled.
void TEditPlanetForm::EditNameChange() {
    MessageLine->setText(FromAnsi(NameWarning(ToAnsi(EditName->text())).value_or("")));
    MessageLine->setToolTip(MessageLine->text());
}

void TEditPlanetForm::CancelButtonClick() {
    reject();
}

// Cancel, Escape, closing the window and the queued call from CreatePlanet all end here, so this
// is the one place where an abandoned new record is dropped.
void TEditPlanetForm::reject() {
    if (PlanetIndex < 0)
        DropNewPlanet();
    QDialog::reject();
}
