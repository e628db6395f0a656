#include "gui/generation/MapGenerateFormModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "core/generation/MapGeneration.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/Settings.h"
#include "core/settings/TemplateList.h"
#include "gui/painting/AnsiText.h"
#include "gui/planeteditor/EditPlanetFormModule.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/WindowPlacement.h"

TMapGenerateForm* MapGenerateForm = nullptr;

namespace {

QLineEdit* MakeEdit(QWidget* Parent, const char* Name, int MaxLength, const char* Hint) {
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    Edit->setMaxLength(MaxLength);
    Edit->setToolTip(Hint);
    return Edit;
}

// The galaxy size as the user writes numbers (decimal separator of the locale); only a
// finite value counts, an infinite size would break every torus computation.
bool ParseSize(const QString& Text, double& Size) {
    QLocale Locale;
    Locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool Ok = false;
    Size = Locale.toDouble(Text.trimmed(), &Ok);
    return Ok && std::isfinite(Size);
}

// Restores the Generate button and the form's cursor however the plug-in call ends.
class TBusyForm {
public:
    TBusyForm(QWidget* AForm, QPushButton* AButton)
        : Form(AForm), Button(AButton), HadCursor(AForm->testAttribute(Qt::WA_SetCursor)),
          Remembered(AForm->cursor()) {
        Form->setCursor(Qt::WaitCursor);
        Button->setEnabled(false);
    }
    ~TBusyForm() {
        Button->setEnabled(true);
        if (HadCursor)
            Form->setCursor(Remembered);
        else
            Form->unsetCursor();
    }

private:
    QWidget* Form;
    QPushButton* Button;
    bool HadCursor;
    QCursor Remembered;
};

} // namespace

TMapGenerateForm::TMapGenerateForm(QWidget* Parent)
    : TCentredDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      GenerateCall(GenerateMap) {
    setObjectName("MapGenerateForm");
    setWindowTitle("MapGenerateForm");

    Label1 = new QLabel("Generator configuration", this);
    Label1->setObjectName("Label1");
    ConfigsList = new QComboBox(this);
    ConfigsList->setObjectName("ConfigsList");
    ConfigsList->setEditable(true);
    ConfigsList->setInsertPolicy(QComboBox::NoInsert);
    Label1->setBuddy(ConfigsList);

    RadioGroup1 = new QGroupBox("Creation mode", this);
    RadioGroup1->setObjectName("RadioGroup1");
    RadioButton1 = new QRadioButton("Automatic", RadioGroup1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setToolTip("Use races & planets count for automatic map generation ");
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton("Manual", RadioGroup1);
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setToolTip("Set only galaxy size, manual map filling");
    auto* Modes = new QHBoxLayout(RadioGroup1);
    Modes->addWidget(RadioButton1);
    Modes->addWidget(RadioButton2);

    Label2 = new QLabel("Galaxy size", this);
    Label2->setObjectName("Label2");
    SizeEdit = MakeEdit(this, "SizeEdit", 9, "Unlimited");
    Label3 = new QLabel("Races count", this);
    Label3->setObjectName("Label3");
    RacesCountEdit = MakeEdit(this, "RacesCountEdit", 6, "from 1 to 10 000 races available");
    Label4 = new QLabel("Planets count", this);
    Label4->setObjectName("Label4");
    PlanetsCountEdit = MakeEdit(this, "PlanetsCountEdit", 7, "from 1 to 100 000 planets available");

    Button1 = new QPushButton("Generate", this);
    Button1->setObjectName("Button1");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setEnabled(false);
    Button3 = new QPushButton("Cancel", this);
    Button3->setObjectName("Button3");
    OpenMapButton = new QPushButton("Open map...", this);
    OpenMapButton->setObjectName("OpenMapButton");
    OpenMapButton->setToolTip("Load a map file instead of generating one");
    TemplateInfo = new QLabel(this);
    TemplateInfo->setObjectName("TemplateInfo");
    TemplateInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Enter in an edit must not press a button by itself; Escape still cancels.
    for (QPushButton* Button : {Button1, OKButton, Button3, OpenMapButton}) {
        Button->setAutoDefault(false);
        Button->setDefault(false);
    }

    auto* Fields = new QGridLayout;
    Fields->addWidget(Label2, 0, 0);
    Fields->addWidget(SizeEdit, 0, 1);
    Fields->addWidget(Label3, 1, 0);
    Fields->addWidget(RacesCountEdit, 1, 1);
    Fields->addWidget(Label4, 2, 0);
    Fields->addWidget(PlanetsCountEdit, 2, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(Button1);
    Buttons->addStretch();
    Buttons->addWidget(OKButton);
    Buttons->addWidget(Button3);
    Buttons->addWidget(OpenMapButton);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(ConfigsList);
    Layout->addWidget(TemplateInfo);
    Layout->addWidget(RadioGroup1);
    Layout->addLayout(Fields);
    MessageLine = new QLabel(this);
    MessageLine->setObjectName("MessageLine");
    MessageLine->setWordWrap(true);
    Layout->addWidget(MessageLine);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);

    connect(RadioButton1, &QRadioButton::clicked, this, &TMapGenerateForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TMapGenerateForm::RadioButton2Click);
    connect(SizeEdit, &QLineEdit::textChanged, this, &TMapGenerateForm::SizeEditChange);
    connect(RacesCountEdit, &QLineEdit::textChanged, this, &TMapGenerateForm::RacesCountEditChange);
    connect(PlanetsCountEdit, &QLineEdit::textChanged, this,
            &TMapGenerateForm::PlanetsCountEditChange);
    connect(Button1, &QPushButton::clicked, this, &TMapGenerateForm::Button1Click);
    connect(OKButton, &QPushButton::clicked, this, &TMapGenerateForm::OKButtonClick);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(OpenMapButton, &QPushButton::clicked, this, &TMapGenerateForm::OpenMapButtonClick);
    // Enter in a count field runs Generate.
    for (QLineEdit* Edit : {SizeEdit, RacesCountEdit, PlanetsCountEdit})
        Edit->installEventFilter(this);
    connect(ConfigsList, &QComboBox::currentTextChanged, this,
            &TMapGenerateForm::ConfigsListChange);
}

void TMapGenerateForm::ConfigsListChange() {
    QString Text, Shown;
    if (GalaxyConfig && !ConfigsList->currentText().isEmpty()) {
        try {
            // The listing's lines, with the planet types on one line.
            // A reader of its own: the program's template store keeps the template that
            // generation selects.
            TGalaxyConfig Reader(GalaxyConfig->FileName);
            QStringList Lines;
            for (const QString& Line :
                 FromAnsi(TemplateSummaryText(Reader, ToAnsi(ConfigsList->currentText())))
                     .split('\n', Qt::SkipEmptyParts)) {
                if (Line.startsWith("    ") && !Lines.isEmpty())
                    Lines.last() += (Lines.last().endsWith(':') ? " " : ", ") + Line.trimmed();
                else
                    Lines << Line.trimmed();
            }
            Text = Lines.join('\n');
            // Long lines are shortened in the dialog; the tool tip shows them whole.
            for (QString& Line : Lines)
                if (Line.size() > 56)
                    Line = Line.left(55) + QChar(0x2026);
            Shown = Lines.join('\n');
        } catch (const std::exception& Error) {
            Text = Shown = FromAnsi(Error.what());
        }
    }
    TemplateInfo->setText(Shown);
    TemplateInfo->setToolTip(Text);
    TemplateInfo->setVisible(!Text.isEmpty());
}

bool TMapGenerateForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress &&
        (Watched == SizeEdit || Watched == RacesCountEdit || Watched == PlanetsCountEdit)) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            if (Button1->isEnabled())
                Button1->click();
            return true; // taken here, so that no other button sees it
        }
    }
    return TCentredDialog::eventFilter(Watched, Event);
}

void TMapGenerateForm::OpenMapButtonClick() {
    done(OpenMapResult);
}

void TMapGenerateForm::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (auto* Button = qobject_cast<QPushButton*>(focusWidget()); Button && Button->isEnabled())
            Button->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TMapGenerateForm::FormActivate() {
    OKButton->setEnabled(false);
    ConfigsListChange();
    const bool Choice = ConfigsList->count() > 1;
    ConfigsList->setEnabled(Choice);
    Label1->setEnabled(Choice);
    if (Choice)
        ConfigsList->setFocus();
    else
        RadioButton1->setFocus();
}

void TMapGenerateForm::SetCountsEnabled(bool Enabled) {
    for (QWidget* Control :
         std::initializer_list<QWidget*>{Label3, Label4, RacesCountEdit, PlanetsCountEdit})
        Control->setEnabled(Enabled);
}

void TMapGenerateForm::RadioButton1Click() {
    SetCountsEnabled(true);
}

void TMapGenerateForm::RadioButton2Click() {
    SetCountsEnabled(false);
}

void TMapGenerateForm::SizeEditChange() {
    OKButton->setEnabled(false);
}

void TMapGenerateForm::RacesCountEditChange() {
    OKButton->setEnabled(false);
}

void TMapGenerateForm::PlanetsCountEditChange() {
    OKButton->setEnabled(false);
}

void TMapGenerateForm::Button1Click() {
    MessageLine->clear();
    double Size = 0;
    if (!ParseSize(SizeEdit->text(), Size) || !(Size > 0)) {
        SizeEdit->setFocus();
        MessageLine->setText(
            FromAnsi(GenerationCheckText(TGenerationCheck::BadSize, 0, std::string())));
        return;
    }
    std::string TemplateName;
    if (ConfigsList->count() > 0) {
        // A text typed into the list names no template: refuse it rather than guess.
        const int Index = ConfigsList->currentIndex();
        if (Index < 0 || ConfigsList->currentText() != ConfigsList->itemText(Index)) {
            ConfigsList->setFocus();
            MessageLine->setText("Choose a template from the list");
            return;
        }
        TemplateName = ToAnsi(ConfigsList->itemText(Index));
    }

    if (!RadioButton1->isChecked()) {
        SetUpManualMap(Size);
        OKButton->setEnabled(true);
        OKButton->setFocus();
        return;
    }

    // The ranges are the core check's, which tests the races before the planets. A count that
    // is no number goes to it as a value it refuses: no races, more planets than a map holds.
    bool Ok = false;
    int Races = RacesCountEdit->text().trimmed().toInt(&Ok);
    if (!Ok)
        Races = 0;
    // Taken as unsigned 32-bit: a negative entry becomes a huge count the upper bound refuses.
    uint32_t PlanetsValue = static_cast<uint32_t>(PlanetsCountEdit->text().trimmed().toInt(&Ok));
    if (!Ok)
        PlanetsValue = MaxPlanets + 1;
    TGenerationCheck Check = TGenerationCheck::BadPlanets;
    try {
        Check = CheckGenerationRequest(Size, Races, PlanetsValue, TemplateName, true);
    } catch (...) {
        Check = TGenerationCheck::BadPlanets; // a failing StartPlanets refuses the planets
    }
    if (Check != TGenerationCheck::Ok) {
        std::string Text;
        try {
            Text = GenerationCheckText(Check, Races, TemplateName);
        } catch (...) {
        }
        MessageLine->setText(FromAnsi(Text));
    }
    switch (Check) {
    case TGenerationCheck::Ok:
        break;
    case TGenerationCheck::BadSize:
        SizeEdit->setFocus();
        return;
    case TGenerationCheck::BadRaces:
        RacesCountEdit->setFocus();
        return;
    case TGenerationCheck::BadPlanets:
        PlanetsCountEdit->setFocus();
        return;
    }

    bool Success = false;
    {
        TBusyForm Busy(this, Button1);
        try {
            Success = GenerateCall(Size, static_cast<uint32_t>(Races), PlanetsValue, TemplateName);
        } catch (const std::exception& Error) {
            ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                           QMessageBox::Ok);
        } catch (...) {
            ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", "The generator failed.",
                           QMessageBox::Ok);
        }
    }
    // A failed run has already cleared the flags and overwritten the table: an earlier
    // generation can no longer be accepted.
    OKButton->setEnabled(Success);
    if (Success)
        OKButton->setFocus();
}

void TMapGenerateForm::OKButtonClick() {
    try {
        ApplyNewGameDefaults();
        if (EditPlanetForm && GalaxyConfig) {
            TStringList Types;
            GalaxyConfig->GetTypeNames(Types);
            EditPlanetForm->SetTypeNames(Types.Lines);
        }
    } catch (const std::exception& Error) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
        return;
    }
    accept();
}
