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

#include "core/editing/PlanetGrid.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"

TEditPlanetForm* EditPlanetForm = nullptr;

namespace {

const QString NoGeneratorMessage =
    QStringLiteral("No generator is loaded: a new planet cannot be created.");
const QString NoPlanetMessage = QStringLiteral("The generator did not create a planet.");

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

TEditPlanetForm::TEditPlanetForm(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("EditPlanetForm");
    setWindowTitle("Edit planet info");

    Label1 = MakeLabel(this, "Label1", "Race");
    EditRaceNo = MakeEdit(this, "EditRaceNo");
    RadioGroup1 = new QGroupBox(" Planet creation mode ", this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioButton1 = new QRadioButton("Create empty", RadioGroup1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("Autocreate by type", RadioGroup1);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton3 = new QRadioButton("Autocreate by position", RadioGroup1);
    RadioButton3->setObjectName("RadioButton3");
    RegenButton = new QPushButton("Regenerate", RadioGroup1);
    RegenButton->setObjectName("RegenButton");
    RegenButton->setAutoDefault(false);
    Label2 = MakeLabel(this, "Label2", "PType");
    EditType = new QComboBox(this);
    EditType->setObjectName("EditType");
    Label3 = MakeLabel(this, "Label3", "X");
    EditX = MakeEdit(this, "EditX");
    Label4 = MakeLabel(this, "Label4", "Y");
    EditY = MakeEdit(this, "EditY");
    Label5 = MakeLabel(this, "Label5", "Size");
    EditSize = MakeEdit(this, "EditSize");
    Label6 = MakeLabel(this, "Label6", "Resources");
    EditRes = MakeEdit(this, "EditRes");
    Label8 = MakeLabel(this, "Label8", "Pop");
    EditPop = MakeEdit(this, "EditPop");
    Label9 = MakeLabel(this, "Label9", "Ind");
    EditInd = MakeEdit(this, "EditInd");
    Label10 = MakeLabel(this, "Label10", "Col");
    EditCol = MakeEdit(this, "EditCol");
    Label11 = MakeLabel(this, "Label11", "Cap");
    EditCap = MakeEdit(this, "EditCap");
    Label12 = MakeLabel(this, "Label12", "Mat");
    EditMat = MakeEdit(this, "EditMat");
    Label7 = MakeLabel(this, "Label7", "Name");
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

    auto* Group = new QVBoxLayout(RadioGroup1);
    Group->setContentsMargins(6, 4, 6, 4);
    Group->setSpacing(1);
    Group->addWidget(RadioButton1);
    Group->addWidget(RadioButton2);
    Group->addWidget(RadioButton3);
    Group->addWidget(RegenButton, 0, Qt::AlignLeft);

    // Left: Race, the mode group, PType, X, Y, Size, Resources, Name. Right: Pop, Ind, Col
    // and Cap beside X, Y, Size and Resources, Mat below Cap.
    auto* Grid = new QGridLayout;
    Grid->setVerticalSpacing(2);
    Grid->addWidget(Label1, 0, 0);
    Grid->addWidget(EditRaceNo, 0, 1);
    Grid->addWidget(RadioGroup1, 1, 0, 1, 4);
    Grid->addWidget(Label2, 2, 0);
    Grid->addWidget(EditType, 2, 1, 1, 3);
    const std::pair<QLabel*, QLineEdit*> Left[] = {
        {Label3, EditX}, {Label4, EditY}, {Label5, EditSize}, {Label6, EditRes}};
    const std::pair<QLabel*, QLineEdit*> Right[] = {{Label8, EditPop},
                                                    {Label9, EditInd},
                                                    {Label10, EditCol},
                                                    {Label11, EditCap},
                                                    {Label12, EditMat}};
    for (int Row = 0; Row < 4; ++Row) {
        Grid->addWidget(Left[Row].first, 3 + Row, 0);
        Grid->addWidget(Left[Row].second, 3 + Row, 1);
    }
    for (int Row = 0; Row < 5; ++Row) {
        Grid->addWidget(Right[Row].first, 3 + Row, 2);
        Grid->addWidget(Right[Row].second, 3 + Row, 3);
    }
    Grid->addWidget(Label7, 8, 0);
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
    MessageLine->setText("Size must be 10 - 200 for a type"); // room for one message line
    setFixedSize(QSize(289, 337).expandedTo(sizeHint()));
    MessageLine->clear();

    // The tab order follows the layout: the left column first.
    QWidget* Order[] = {EditRaceNo, RadioButton1, RadioButton2, RadioButton3, RegenButton,
                        EditType,   EditX,        EditY,        EditSize,     EditRes,
                        EditPop,    EditInd,      EditCol,      EditCap,      EditMat,
                        EditName,   OKButton,     CancelButton};
    for (size_t I = 1; I < std::size(Order); ++I)
        setTabOrder(Order[I - 1], Order[I]);

    connect(EditType, &QComboBox::activated, this, &TEditPlanetForm::EditTypeClick);
    connect(RegenButton, &QPushButton::clicked, this, &TEditPlanetForm::RegenButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TEditPlanetForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TEditPlanetForm::CancelButtonClick);
    connect(EditName, &QLineEdit::textChanged, this, &TEditPlanetForm::EditNameChange);
}

int TEditPlanetForm::exec() {
    if (PlanetIndex < 0 && !GeneratorLoaded()) {
        ShowMessageBox(parentWidget(), QMessageBox::Warning, "Orvandel - Warning",
                       NoGeneratorMessage, QMessageBox::Ok);
        return Rejected;
    }
    return QDialog::exec();
}

void TEditPlanetForm::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormActivate();
}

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

void TEditPlanetForm::ShowPlanet() {
    if (PlanetIndex <= -1 || static_cast<uint32_t>(PlanetIndex) >= MaxPlanets)
        return;
    const TPlanetEntry Entry = EntryOfPlanet(Planets[PlanetIndex]);
    FillFields(Entry);
    EditType->clear();
    if (GalaxyConfig) {
        TStringList Types;
        GalaxyConfig->GetTypeNames(Types);
        for (const std::string& Name : Types.Lines)
            EditType->addItem(FromAnsi(Name));
    }
    EditType->setCurrentIndex(Entry.TypeIndex < EditType->count() ? Entry.TypeIndex : -1);
    for (QWidget* Control :
         {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
          static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RegenButton)})
        Control->setEnabled(false);
    OKButton->setEnabled(true);
}

void TEditPlanetForm::CreatePlanet() {
    const std::string Name = GalaxyConfig ? GalaxyConfig->TemplateName : std::string();
    const int32_t Mode = RadioButton1->isChecked()   ? ORV_ADD_EMPTY
                         : RadioButton2->isChecked() ? ORV_ADD_BY_TYPE
                         : RadioButton3->isChecked() ? ORV_ADD_BY_POSITION
                                                     : NoMode;
    const int32_t TypeIndex = GalaxyConfig ? GalaxyConfig->TypeIndex : 0;
    const uint32_t Before = PlanetCount;
    bool Result = false;
    try {
        Result = AppendNewPlanet(Name, Mode, TypeIndex, InsertX, InsertY);
    } catch (const std::exception& Error) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
    }
    PlanetGridChanged();
    // The editor works on the appended record; a plug-in that appended nothing leaves no
    // record of this insertion, and the existing planets must not be touched.
    Appended = PlanetCount == Before + 1;
    if (!Appended) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", NoPlanetMessage,
                       QMessageBox::Ok);
        QMetaObject::invokeMethod(this, &TEditPlanetForm::reject, Qt::QueuedConnection);
        return;
    }
    if (Result) {
        TPlanetEntry Entry = EntryOfPlanet(Planets[PlanetCount - 1]);
        if (Mode == ORV_ADD_EMPTY && GalaxyConfig)
            // the empty record is no valid planet yet
            FitEntryToType(Entry, *GalaxyConfig, Planets[PlanetCount - 1].Number);
        FillFields(Entry);
        EditType->setCurrentIndex(Entry.TypeIndex < EditType->count() ? Entry.TypeIndex : -1);
    }
    for (QWidget* Control :
         {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
          static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RegenButton),
          static_cast<QWidget*>(OKButton)})
        Control->setEnabled(true);
}

void TEditPlanetForm::EditTypeClick() {
    if (EditType->currentIndex() < 0 || !GalaxyConfig)
        return;
    GalaxyConfig->SelectType(EditType->currentIndex());
    const QString SizeHint = FromAnsi(RangeHint(GalaxyConfig->SizeRange));
    EditSize->setToolTip(SizeHint);
    EditPop->setToolTip(SizeHint);
    EditInd->setToolTip(SizeHint);
    EditRes->setToolTip(FromAnsi(RangeHint(GalaxyConfig->ResRange)));
}

void TEditPlanetForm::DropAppendedPlanet() {
    if (Appended && PlanetCount > 0) {
        --PlanetCount;
        PlanetGridChanged();
    }
    Appended = false;
}

void TEditPlanetForm::RegenButtonClick() {
    if (PlanetIndex >= 0)
        return;
    DropAppendedPlanet();
    CreatePlanet();
}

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

void TEditPlanetForm::OKButtonClick() {
    if (!GalaxyConfig)
        return;
    TPlanetEntry Entry = ReadFields();
    const TFieldProblem Failed = CheckPlanetEntry(Entry, *GalaxyConfig);
    // The trimmed texts go back into their fields, as far as the checks read them.
    const std::pair<QLineEdit*, const std::string*> Trimmed[] = {
        {EditRaceNo, &Entry.RaceNo}, {EditX, &Entry.X},     {EditY, &Entry.Y},
        {EditSize, &Entry.Size},     {EditRes, &Entry.Res}, {EditPop, &Entry.Pop},
        {EditInd, &Entry.Ind},       {EditCol, &Entry.Col}, {EditCap, &Entry.Cap},
        {EditMat, &Entry.Mat}};
    for (const auto& [Edit, Text] : Trimmed) {
        const QString Shown = FromAnsi(*Text);
        if (Edit->text() != Shown && Edit->text().trimmed() == Shown)
            Edit->setText(Shown);
    }
    if (Failed.Field != TPlanetField::None) {
        FieldControl(Failed.Field)->setFocus();
        MessageLine->setText(FromAnsi(Failed.Text));
        return;
    }
    const uint32_t Index = PlanetIndex >= 0 ? static_cast<uint32_t>(PlanetIndex) : PlanetCount - 1;
    if (Index >= MaxPlanets || (PlanetIndex < 0 && !Appended))
        return;
    WritePlanetEntry(Entry, Planets[Index]);
    PlanetGridChanged();
    Appended = false;
    accept();
}

void TEditPlanetForm::EditNameChange() {
    MessageLine->setText(FromAnsi(NameWarning(ToAnsi(EditName->text()))));
}

void TEditPlanetForm::CancelButtonClick() {
    reject();
}

void TEditPlanetForm::reject() {
    if (PlanetIndex < 0)
        DropAppendedPlanet();
    QDialog::reject();
}
