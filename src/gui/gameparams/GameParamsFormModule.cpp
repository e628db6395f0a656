/*
 * Lets the user edit the game name, races, productions and options of a map on working copies that
 * live from showing to hiding. FormActivate fills the copies and the widgets from the document,
 * the button slots change a copy and its widget together, and FormDeactivate frees the copies. The
 * rows of RaceList match the indexes of Races, and the rows of FeaturesList match those of Options
 * and Checked, so each change has to keep both sides in step. OKButtonClick gathers everything
 * into one TGameSettings and hands it to ApplyGameSettings. Slots that need the copies return at
 * once while these are null.
 */
#include "gui/gameparams/GameParamsFormModule.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <exception>
#include <optional>

#include "core/document/MapDocument.h"
#include "core/gameparams/GameSettings.h"
#include "core/gameparams/RaceFile.h"
#include "core/rules/Common.h"
#include "core/rules/IniFile.h"
#include "core/settings/Settings.h"
#include "gui/gameparams/RaceParamsEditFormModule.h"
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

QPushButton* MakeButton(QWidget* Parent, const char* Name, const char* Caption) {
    auto* Button = new QPushButton(Caption, Parent);
    Button->setObjectName(Name);
    // QDialog would otherwise let Enter press whichever button has the focus; with this off, Enter
    // goes to the one made the default.
    Button->setAutoDefault(false);
    return Button;
}

// The production chosen in Box, or no value (the shared one is kept) when none is selected.
std::optional<std::string> ChosenProduction(const QComboBox* Box) {
    if (Box->currentIndex() < 0)
        return std::nullopt;
    return ToAnsi(Box->currentText());
}

} // namespace

TGameParamsForm::TGameParamsForm(TMapDocument& ADoc, const TSettings& ASettings, QWidget* Parent)
    : QDialog(Parent), Doc(ADoc), Settings(ASettings) {
    setObjectName("GameParamsForm");
    setWindowTitle("Game parameters");
    // One editor, owned by this form, serves both New and Edit. It keeps its last texts between
    // uses, so each use has to fill it first.
    RaceParamsEditForm = new TRaceParamsEditForm(this);

    GameNameLabel = MakeLabel(this, "GameNameLabel", "Game name");
    GameName = new QLineEdit(this);
    GameName->setObjectName("GameName");
    GameNameLabel->setBuddy(GameName);
    RacesLabel = MakeLabel(this, "RacesLabel", "Races names");
    RaceCountLabel = MakeLabel(this, "RaceCountLabel", "");
    RaceList = new QListWidget(this);
    RaceList->setObjectName("RaceList");
    RacesLabel->setBuddy(RaceList);
    RLoadButton = MakeButton(this, "RLoadButton", "Load");
    RAddButton = MakeButton(this, "RAddButton", "New");
    REditButton = MakeButton(this, "REditButton", "Edit");
    RRemoveButton = MakeButton(this, "RRemoveButton", "Remove");
    ProductionHWLabel = MakeLabel(this, "ProductionHWLabel", "Production on HW");
    ProductionHW = new QComboBox(this);
    ProductionHW->setObjectName("ProductionHW");
    ProductionHWLabel->setBuddy(ProductionHW);
    ProductionDWLabel = MakeLabel(this, "ProductionDWLabel", "Production on DW");
    ProductionDW = new QComboBox(this);
    ProductionDW->setObjectName("ProductionDW");
    ProductionDWLabel->setBuddy(ProductionDW);
    FeaturesLabel = MakeLabel(this, "FeaturesLabel", "Features");
    FeaturesList = new QListWidget(this);
    FeaturesList->setObjectName("FeaturesList");
    FeaturesLabel->setBuddy(FeaturesList);
    OKButton = MakeButton(this, "OKButton", "OK");
    OKButton->setDefault(true);
    CancelButton = MakeButton(this, "CancelButton", "Cancel");

    auto* RaceButtons = new QHBoxLayout;
    for (QPushButton* Button : {RLoadButton, RAddButton, REditButton, RRemoveButton})
        RaceButtons->addWidget(Button);
    auto* Left = new QVBoxLayout;
    Left->addWidget(GameNameLabel);
    Left->addWidget(GameName);
    auto* RaceHeading = new QHBoxLayout;
    RaceHeading->addWidget(RacesLabel);
    RaceHeading->addStretch();
    RaceHeading->addWidget(RaceCountLabel);
    Left->addLayout(RaceHeading);
    Left->addWidget(RaceList, 1);
    Left->addLayout(RaceButtons);
    auto* Right = new QVBoxLayout;
    Right->addWidget(ProductionHWLabel);
    Right->addWidget(ProductionHW);
    Right->addWidget(ProductionDWLabel);
    Right->addWidget(ProductionDW);
    Right->addWidget(FeaturesLabel);
    Right->addWidget(FeaturesList, 1);
    auto* Columns = new QHBoxLayout;
    Columns->addLayout(Left);
    Columns->addLayout(Right);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OKButton);
    Buttons->addWidget(CancelButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addLayout(Columns);
    Layout->addLayout(Buttons);
    // The dialog grows and shrinks with its window; long production names and features
    // don't widen it past a small screen (they scroll, and show whole as tool tips).
    RaceList->setMinimumSize(160, 100);
    FeaturesList->setMinimumSize(200, 100);
    for (QComboBox* Box : {ProductionHW, ProductionDW}) {
        Box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        Box->setMinimumContentsLength(16);
    }
    // The larger value wins in each direction: with a minimum hint of 600 x 400 the dialog opens
    // at 600 x 420.
    resize(QSize(560, 420).expandedTo(minimumSizeHint()));

    connect(RLoadButton, &QPushButton::clicked, this, &TGameParamsForm::RLoadButtonClick);
    connect(RAddButton, &QPushButton::clicked, this, &TGameParamsForm::RAddButtonClick);
    connect(REditButton, &QPushButton::clicked, this, &TGameParamsForm::REditButtonClick);
    connect(RRemoveButton, &QPushButton::clicked, this, &TGameParamsForm::RRemoveButtonClick);
    connect(RaceList, &QListWidget::itemDoubleClicked, this, &TGameParamsForm::RaceListDblClick);
    // itemChanged reports changes of an item's flags, text or colour as well as its check box, so
    // the slot compares the box with Checked before it acts.
    connect(FeaturesList, &QListWidget::itemChanged, this,
            &TGameParamsForm::FeaturesListClickCheck);
    connect(OKButton, &QPushButton::clicked, this, &TGameParamsForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only declares TIniFile and TRaceList, and unique_ptr needs their
// full types to delete them.
TGameParamsForm::~TGameParamsForm() = default;

void TGameParamsForm::setVisible(bool Visible) {
    // Taken before the base call, after which isVisible() would already be true and an opening
    // couldn't be told from a repeated show.
    const bool Opening = Visible && !isVisible();
    QDialog::setVisible(Visible);
    if (Opening)
        CentreOnScreen(this); // once shown, when the frame is known
}

void TGameParamsForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Filling the dialog again then would throw away the user's edits.
    if (!Event->spontaneous())
        FormActivate();
}

void TGameParamsForm::hideEvent(QHideEvent* Event) {
    QDialog::hideEvent(Event);
    // A minimised dialog keeps its working copies; they are freed when the program itself hides
    // it.
    if (!Event->spontaneous())
        FormDeactivate();
}

void TGameParamsForm::FormActivate() {
    OwnDefinitions = std::make_unique<TIniFile>(Settings.Definitions());
    Races = std::make_unique<TRaceList>();

    // The editor's lists are filled before New or Edit can open it, since SetNewRace picks the
    // first entry of each list.
    RaceParamsEditForm->SetChoices(ReadCodeTables(*OwnDefinitions), ReadPackModes(*OwnDefinitions));
    GameName->setText(FromAnsi(Doc.GameName()));

    *Races = Doc.RaceList();
    RaceList->clear();
    for (int I = 0; I < Races->Count(); ++I)
        RaceList->addItem(FromAnsi(Races->GetRaceName(I)));

    Options = ReadGameOptions(*OwnDefinitions);
    Checked = CheckedOptions(Options, Doc.Texts().GameFeatures);
    {
        // Without the blocker, setFlags would report an item whose box isn't set yet. For an
        // option that is on, the slot would read this as switching it off, clear Checked[I] and
        // follow its links.
        const QSignalBlocker Quiet(FeaturesList); // filling is no toggling
        FeaturesList->clear();
        for (int I = 0; I < Options.Count(); ++I) {
            auto* Item = new QListWidgetItem(FromAnsi(Options.Descriptions[I]), FeaturesList);
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            Item->setCheckState(Checked[I] ? Qt::Checked : Qt::Unchecked);
        }
    }

    const std::vector<std::string> Productions = ReadProductionIds(*OwnDefinitions);
    FillChoices(ProductionHW, Productions);
    FillChoices(ProductionDW, Productions);
    // Done after the lists are filled, as there is nothing to select before. If a box ends up with
    // no current entry, ChosenProduction gives no value for it.
    SelectChoice(ProductionHW, Doc.Texts().HomeProduction);
    SelectChoice(ProductionDW, Doc.Texts().DaughterProduction);

    // Comes after the race list is filled, because the status is computed from the number of rows
    // in RaceList.
    ShowRaceCountStatus();
    GameName->setFocus();
}

void TGameParamsForm::FormDeactivate() {
    // From here on the slots' null checks stop them, and WorkingRaces() returns null.
    OwnDefinitions.reset();
    Races.reset();
}

void TGameParamsForm::ShowRaceCountStatus() {
    // The race count never blocks OK: a list that differs from the map's count shows in the
    // button's caption and the label beside the heading.
    OKButton->setEnabled(true);
    OKButton->setText(FromAnsi(RaceCountStatus(RaceList->count(), Doc.RaceCount())));
    RaceCountLabel->setText(FromAnsi(RaceCountText(RaceList->count(), Doc.RaceCount())));
}

void TGameParamsForm::ShowError(const QString& Text) {
    ShowMessageBox(this, QMessageBox::Critical, "Orvandel - Error", Text, QMessageBox::Ok);
}

void TGameParamsForm::RLoadButtonClick() {
    if (!Races)
        return;
    TFileDialogRequest Request;
    Request.Title = "Open races parameters";
    Request.Filters << "All files (*)";
    // The folder is held as bytes in the file system's encoding; decodeName turns it into a
    // QString, and encodeName below does the reverse for the chosen files.
    Request.Directory = QFile::decodeName(QByteArray::fromStdString(Settings.AppDir()));
    Request.Multiple = true;
    if (!RunFileDialog(this, Request))
        return;
    // One try covers the whole loop, so the first file that throws ends the loading and the files
    // after it aren't read.
    try {
        for (const QString& File : Request.FileNames) {
            const std::string FileName = QFile::encodeName(File).toStdString();
            std::vector<std::string> Lines = ReadRaceFileLines(FileName);
            ConvertRaceFileLines(Lines, FileName); // UTF-8 in the file, Windows-1252 in the map
            // The test looks at the number of lines alone. The user may still take the file; No is
            // the default and skips just this file, and the loop goes on with the next.
            if (!IsWholeRaceFile(Lines.size())) {
                TMessageRequest Question;
                Question.Icon = QMessageBox::Warning;
                Question.Caption = "Alert !";
                Question.Text = "Incorrect number of lines - continue ?";
                Question.Buttons = QMessageBox::Yes | QMessageBox::No;
                Question.DefaultButton = QMessageBox::No;
                if (ShowMessageRequest(this, Question) != QMessageBox::Yes)
                    continue;
            }
            // Only races that were really added get a row. addItem appends, so this relies on new
            // races standing at the end of Races, in the order of Added.
            for (const int Index : AddRaceGroups(*Races, Lines).Added)
                RaceList->addItem(FromAnsi(Races->GetRaceName(Index)));
        }
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what())); // the files read before stay added
    }
    // Also reached after an error, so the count includes the races added before it.
    ShowRaceCountStatus();
}

void TGameParamsForm::AddEditedRace() {
    const TRaceFields Fields = RaceParamsEditForm->Fields();
    const int Index = Races->AddRace(Fields[0], Fields[1], Fields[2], Fields[3], Fields[4]);
    // A negative index means no race was added; a row for it would shift the list box against
    // Races.
    if (Index >= 0)
        RaceList->addItem(FromAnsi(Races->GetRaceName(Index)));
}

void TGameParamsForm::RAddButtonClick() {
    if (!Races)
        return;
    TRaceParamsEditForm* Editor = RaceParamsEditForm;
    // Clears what the editor still holds from its last use; otherwise New would start with the
    // race edited before.
    Editor->SetNewRace();
    if (Editor->exec() == QDialog::Accepted)
        AddEditedRace();
    ShowRaceCountStatus();
}

void TGameParamsForm::REditButtonClick() {
    if (!Races)
        return;
    const int I = RaceList->currentRow();
    // In Qt the current row and the selection are separate, so a row can be current without being
    // selected. The test for I < 0 has to come before item(I), which returns null for -1.
    if (RaceList->count() == 0 || I < 0 || !RaceList->item(I)->isSelected() || I >= Races->Count())
        return;
    TRaceParamsEditForm* Editor = RaceParamsEditForm;
    // The five values go in the order name, password, address, code table, pack mode, the same
    // order in which Fields() returns them below.
    Editor->SetFields({Races->GetRaceName(I), Races->GetRacePassword(I), Races->GetRaceAddress(I),
                       Races->GetRaceCodeTable(I), Races->GetRacePackMode(I)});
    if (Editor->exec() != QDialog::Accepted)
        return;
    const TRaceFields Fields = Editor->Fields();
    // The row's text and the race's name are changed together. The number of races stays the same,
    // so the status needs no refresh.
    RaceList->item(I)->setText(FromAnsi(Fields[0]));
    Races->SetRaceName(I, Fields[0]);
    Races->SetRacePassword(I, Fields[1]);
    Races->SetRaceAddress(I, Fields[2]);
    Races->SetRaceCodeTable(I, Fields[3]);
    Races->SetRacePackMode(I, Fields[4]);
}

void TGameParamsForm::RaceListDblClick() {
    REditButtonClick();
}

void TGameParamsForm::RRemoveButtonClick() {
    if (!Races)
        return;
    const int I = RaceList->currentRow();
    if (RaceList->count() == 0 || I < 0 || !RaceList->item(I)->isSelected() || I >= Races->Count())
        return;
    Races->Delete(I);
    // takeItem hands the item over to the caller, who has to delete it. Later rows move up in step
    // with the races: after removing row 1 of 3, the former race 2 is at index 1 in both.
    delete RaceList->takeItem(I);
    ShowRaceCountStatus();
}

void TGameParamsForm::FeaturesListClickCheck(QListWidgetItem* Item) {
    // row() gives -1 for an item that isn't in the list; the upper bound keeps the index inside
    // Checked.
    const int Position = FeaturesList->row(Item);
    if (Position < 0 || Position >= static_cast<int>(Checked.size()))
        return;
    const bool Now = Item->checkState() == Qt::Checked;
    if (Checked[Position] == Now)
        return; // a change of something else than the box
    // Stored before the links are followed, because FollowOptionLinks works from Checked. It
    // returns the positions it changed: if that is 5, box 5 is then set from Checked[5].
    Checked[Position] = Now;
    FeaturesList->setCurrentItem(Item);
    const QSignalBlocker Quiet(FeaturesList); // the links are followed here only
    for (const int Changed : FollowOptionLinks(Options, Checked, Position))
        FeaturesList->item(Changed)->setCheckState(Checked[Changed] ? Qt::Checked : Qt::Unchecked);
}

void TGameParamsForm::OKButtonClick() {
    if (!Races || !OwnDefinitions)
        return;
    TGameSettings Values;
    // A copy, so the working list is still there for further editing when OK is refused.
    Values.Races = *Races;
    // The necessary options are read from the definitions at this point, which is why the guard
    // above asks for OwnDefinitions as well as Races.
    Values.GameFeatures =
        BuildGameFeatures(ReadNecessaryOptions(*OwnDefinitions), Options, Checked);
    // Trimmed before the check, so the text that is checked is the one that gets stored. The field
    // itself keeps what the user typed.
    Values.GameName = Trim(ToAnsi(GameName->text()));
    if (const std::optional<std::string> NameProblem = GameNameProblem(*Values.GameName)) {
        GameName->setFocus();
        ShowError(FromAnsi("The game name " + *NameProblem));
        return;
    }
    Values.HomeProduction = ChosenProduction(ProductionHW);
    Values.DaughterProduction = ChosenProduction(ProductionDW);
    // One undoable edit step of the document, when the races pass their checks.
    const TRaceDuplicate Duplicate = ApplyGameSettings(Doc, Values);
    // On a clash the dialog stays open with its working list, so the user can correct the race
    // named in the message and press OK again.
    if (Duplicate.Kind != TRaceClash::None) {
        ShowError(FromAnsi(DuplicateRaceMessage(*Races, Duplicate)));
        return;
    }
    // Closing hides the dialog, and hideEvent then frees Races and OwnDefinitions, so nothing
    // after this call may use them.
    accept();
}
