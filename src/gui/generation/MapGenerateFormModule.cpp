#include "gui/generation/MapGenerateFormModule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/MapGeneration.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/Settings.h"
#include "core/settings/TemplateList.h"
#include "gui/generation/PreviewPicture.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/UserSettingsFile.h"
#include "gui/widgets/WindowPlacement.h"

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

TMapGenerateForm::TMapGenerateForm(TMapDocument& ADoc, TSettings& ASettings, TGeneratorHost& AHost,
                                   QWidget* Parent)
    : TCentredDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Doc(ADoc),
      Settings(ASettings), Host(AHost) {
    GenerateCall = [this](TMapDocument& Target, double Size, uint32_t Races, uint32_t Planets,
                          const std::string& TemplateName) {
        return GenerateMap(Target, Settings.GalaxyConfig(), Host, Size, Races, Planets,
                           TemplateName);
    };
    setObjectName("MapGenerateForm");
    setWindowTitle("MapGenerateForm");

    TemplateLabel = new QLabel("Generator configuration", this);
    TemplateLabel->setObjectName("TemplateLabel");
    ConfigsList = new QComboBox(this);
    ConfigsList->setObjectName("ConfigsList");
    ConfigsList->setEditable(true);
    ConfigsList->setInsertPolicy(QComboBox::NoInsert);
    // Two columns in the drop-down: the template and its plug-in.
    auto* TemplateModel = new QStandardItemModel(0, 2, ConfigsList);
    auto* TemplateView = new QTreeView(ConfigsList);
    TemplateView->setRootIsDecorated(false);
    TemplateView->setHeaderHidden(true);
    TemplateView->setAllColumnsShowFocus(true);
    TemplateView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TemplateView->header()->setStretchLastSection(false);
    ConfigsList->setModel(TemplateModel);
    ConfigsList->setView(TemplateView);
    ConfigsList->setModelColumn(0);
    ConfigsList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    TemplateLabel->setBuddy(ConfigsList);

    CreationModeGroup = new QGroupBox("Creation mode", this);
    CreationModeGroup->setObjectName("CreationModeGroup");
    AutomaticButton = new QRadioButton("Automatic", CreationModeGroup);
    AutomaticButton->setObjectName("AutomaticButton");
    AutomaticButton->setToolTip("Use races & planets count for automatic map generation ");
    AutomaticButton->setChecked(true);
    ManualButton = new QRadioButton("Manual", CreationModeGroup);
    ManualButton->setObjectName("ManualButton");
    ManualButton->setToolTip("Set only galaxy size, manual map filling");
    auto* Modes = new QHBoxLayout(CreationModeGroup);
    Modes->addWidget(AutomaticButton);
    Modes->addWidget(ManualButton);

    SizeLabel = new QLabel("Galaxy size", this);
    SizeLabel->setObjectName("SizeLabel");
    SizeEdit = MakeEdit(this, "SizeEdit", 9, "Unlimited");
    RacesCountLabel = new QLabel("Races count", this);
    RacesCountLabel->setObjectName("RacesCountLabel");
    RacesCountEdit = MakeEdit(this, "RacesCountEdit", 6, "from 1 to 10 000 races available");
    PlanetsCountLabel = new QLabel("Planets count", this);
    PlanetsCountLabel->setObjectName("PlanetsCountLabel");
    PlanetsCountEdit = MakeEdit(this, "PlanetsCountEdit", 7, "from 1 to 100 000 planets available");

    GenerateButton = new QPushButton("Generate", this);
    GenerateButton->setObjectName("GenerateButton");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setEnabled(false);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    OpenMapButton = new QPushButton("Open map...", this);
    OpenMapButton->setObjectName("OpenMapButton");
    OpenMapButton->setToolTip("Load a map file instead of generating one");
    TemplateInfo = new QLabel(this);
    TemplateInfo->setObjectName("TemplateInfo");
    TemplateInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Enter in an edit must not press a button by itself; Escape still cancels.
    for (QPushButton* Button : {GenerateButton, OKButton, CancelButton, OpenMapButton}) {
        Button->setAutoDefault(false);
        Button->setDefault(false);
    }

    auto* Fields = new QGridLayout;
    Fields->addWidget(SizeLabel, 0, 0);
    Fields->addWidget(SizeEdit, 0, 1);
    Fields->addWidget(RacesCountLabel, 1, 0);
    Fields->addWidget(RacesCountEdit, 1, 1);
    Fields->addWidget(PlanetsCountLabel, 2, 0);
    Fields->addWidget(PlanetsCountEdit, 2, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addWidget(GenerateButton);
    Buttons->addStretch();
    Buttons->addWidget(OKButton);
    Buttons->addWidget(CancelButton);
    Buttons->addWidget(OpenMapButton);
    PreviewPicture = new TPreviewPicture(Settings.Colors, PreviewSide, this);
    PreviewTimer = new QTimer(this);
    PreviewTimer->setSingleShot(true);
    PreviewTimer->setInterval(60); // typing a number asks for one picture, not one per digit
    connect(PreviewTimer, &QTimer::timeout, this, &TMapGenerateForm::RequestPreview);

    // The template across the top; the mode and the counts with the preview beside them, so
    // the dialog stays narrow enough for a small screen.
    auto* Request = new QVBoxLayout;
    Request->addWidget(CreationModeGroup);
    Request->addLayout(Fields);
    Request->addStretch();
    auto* Columns = new QHBoxLayout;
    Columns->addLayout(Request, 1);
    Columns->addWidget(PreviewPicture, 0, Qt::AlignTop);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(TemplateLabel);
    Layout->addWidget(ConfigsList);
    Layout->addWidget(TemplateInfo);
    Layout->addLayout(Columns);
    MessageLine = new QLabel(this);
    MessageLine->setObjectName("MessageLine");
    MessageLine->setWordWrap(true);
    Layout->addWidget(MessageLine);
    Layout->addLayout(Buttons);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(320);

    connect(AutomaticButton, &QRadioButton::clicked, this, &TMapGenerateForm::AutomaticButtonClick);
    connect(ManualButton, &QRadioButton::clicked, this, &TMapGenerateForm::ManualButtonClick);
    connect(SizeEdit, &QLineEdit::textChanged, this, &TMapGenerateForm::SizeEditChange);
    connect(RacesCountEdit, &QLineEdit::textChanged, this, &TMapGenerateForm::RacesCountEditChange);
    connect(PlanetsCountEdit, &QLineEdit::textChanged, this,
            &TMapGenerateForm::PlanetsCountEditChange);
    connect(GenerateButton, &QPushButton::clicked, this, &TMapGenerateForm::GenerateButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TMapGenerateForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OpenMapButton, &QPushButton::clicked, this, &TMapGenerateForm::OpenMapButtonClick);
    // Enter in a count field runs Generate.
    for (QLineEdit* Edit : {SizeEdit, RacesCountEdit, PlanetsCountEdit})
        Edit->installEventFilter(this);
    connect(ConfigsList, &QComboBox::currentTextChanged, this,
            &TMapGenerateForm::ConfigsListChange);
    for (QLineEdit* Edit : {SizeEdit, RacesCountEdit, PlanetsCountEdit})
        connect(Edit, &QLineEdit::textChanged, PreviewTimer, qOverload<>(&QTimer::start));
    connect(AutomaticButton, &QRadioButton::toggled, PreviewTimer, qOverload<>(&QTimer::start));
}

QString TMapGenerateForm::TemplateAt(int Index) const {
    return ConfigsList->itemText(Index);
}

void TMapGenerateForm::SetTemplates(const std::vector<TTemplateChoice>& Templates) {
    auto* Model = static_cast<QStandardItemModel*>(ConfigsList->model());
    const QSignalBlocker Quiet(ConfigsList);
    ConfigsList->clear();
    Model->setColumnCount(2);
    int First = -1;
    for (const TTemplateChoice& Choice : Templates) {
        auto* Name = new QStandardItem(FromAnsi(Choice.Name));
        auto* Plugin = new QStandardItem(FromAnsi(Choice.Generator));
        Plugin->setForeground(palette().brush(QPalette::PlaceholderText));
        Name->setToolTip(FromAnsi(Choice.Name) + " (" + FromAnsi(Choice.Generator) + ")");
        if (First < 0 && SameText(Choice.Generator, Host.Name()))
            First = Model->rowCount();
        Model->appendRow({Name, Plugin});
    }
    if (ConfigsList->count() > 0)
        ConfigsList->setCurrentIndex(std::max(First, 0));
    else
        ConfigsList->setCurrentIndex(-1);
}

void TMapGenerateForm::ProposeCounts(bool PreferLastUsed) {
    QStringList Values;
    QSettings User = OpenUserSettings(); // the last counts a generation used
    const bool LastUsed = PreferLastUsed && User.contains("Generation/Size");
    if (LastUsed)
        Values = {User.value("Generation/Size").toString(),
                  User.value("Generation/Races").toString(),
                  User.value("Generation/Planets").toString()};
    else {
        const std::string Template =
            ConfigsList->currentIndex() >= 0 ? ToAnsi(TemplateAt(ConfigsList->currentIndex())) : "";
        uint32_t PerRace = 0;
        try {
            PerRace = Host.Loaded() ? Host.StartPlanets(Template) : 0;
        } catch (...) {
            PerRace = 0; // a plug-in that refuses the template gets the plain proposal
        }
        const TProposedCounts Counts = ::ProposeCounts(Settings.GalaxyConfig(), Template, PerRace);
        Values = {QLocale().toString(Counts.Size, 'g', 9), QString::number(Counts.Races),
                  QString::number(Counts.Planets)};
    }
    SizeEdit->setText(Values[0]);
    RacesCountEdit->setText(Values[1]);
    PlanetsCountEdit->setText(Values[2]);
    // The user's own counts stay when another template is chosen; a proposal follows it.
    Proposed = LastUsed ? QStringList() : Values;
}

bool TMapGenerateForm::UseTemplatePlugin() {
    const int Index = ConfigsList->currentIndex();
    if (Index < 0 || ConfigsList->currentText() != TemplateAt(Index))
        return Host.Loaded();
    WaitForPreview();
    try {
        TMapDocument Scratch;
        TMapDocument* Rebind = Host.BoundDocument() ? Host.BoundDocument() : &Doc;
        if (Rebind == &Scratch)
            Rebind = &Doc;
        if (LoadTemplatePlugin(Host, Settings.GalaxyConfig(), ToAnsi(TemplateAt(Index)), Scratch,
                               Rebind))
            OKButton->setEnabled(false); // the map made belongs to the other plug-in
    } catch (const std::exception& Error) {
        OKButton->setEnabled(false);
        MessageLine->setText(FromAnsi(Error.what()));
        return false;
    }
    return true;
}

void TMapGenerateForm::WaitForPreview() {
    PreviewPicture->Wait();
}

void TMapGenerateForm::RequestPreview() {
    PreviewTimer->stop();
    if (!PreviewPicture->Running() || !isVisible())
        return;
    if (!AutomaticButton->isChecked()) {
        PreviewPicture->ShowNothing("Manual: an empty galaxy");
        return;
    }
    TPreviewRequest Request;
    bool SizeOk = false, RacesOk = false, PlanetsOk = false;
    Request.Size = QLocale().toDouble(SizeEdit->text().trimmed(), &SizeOk);
    Request.Races = RacesCountEdit->text().trimmed().toUInt(&RacesOk);
    Request.Planets = PlanetsCountEdit->text().trimmed().toUInt(&PlanetsOk);
    const int Index = ConfigsList->currentIndex();
    if (!SizeOk || !RacesOk || !PlanetsOk || Index < 0 ||
        ConfigsList->currentText() != TemplateAt(Index) || !Host.Loaded()) {
        PreviewPicture->ShowNothing("No preview");
        return;
    }
    Request.Template = ToAnsi(TemplateAt(Index));
    Request.Retries = Doc.Retries();
    PreviewPicture->Request(Request);
}

void TMapGenerateForm::ConfigsListChange() {
    if (isVisible()) {
        MessageLine->clear();
        UseTemplatePlugin();
        // Counts still as proposed follow the template.
        if (Proposed ==
            QStringList{SizeEdit->text(), RacesCountEdit->text(), PlanetsCountEdit->text()})
            ProposeCounts(false);
        PreviewTimer->start();
    }
    QString Text, Shown;
    if (!ConfigsList->currentText().isEmpty()) {
        try {
            // The listing's lines, with the planet types on one line.
            // A reader of its own: the program's template store keeps the template that
            // generation selects.
            TGalaxyConfig Reader(*Settings.GalaxyConfig().IniFile);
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
            if (GenerateButton->isEnabled())
                GenerateButton->click();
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

TMapGenerateForm::~TMapGenerateForm() = default;

void TMapGenerateForm::FormActivate() {
    Fresh = std::make_unique<TMapDocument>();
    PluginAtOpen = Host.Name();
    PreviewPicture->Start(Host);
    MessageLine->clear();
    UseTemplatePlugin();
    if (SizeEdit->text().isEmpty() && RacesCountEdit->text().isEmpty() &&
        PlanetsCountEdit->text().isEmpty())
        ProposeCounts(true);
    OKButton->setEnabled(false);
    ConfigsListChange();
    const bool Choice = ConfigsList->count() > 1;
    ConfigsList->setEnabled(Choice);
    TemplateLabel->setEnabled(Choice);
    if (Choice)
        ConfigsList->setFocus();
    else
        AutomaticButton->setFocus();
}

void TMapGenerateForm::SetCountsEnabled(bool Enabled) {
    for (QWidget* Control : std::initializer_list<QWidget*>{RacesCountLabel, PlanetsCountLabel,
                                                            RacesCountEdit, PlanetsCountEdit})
        Control->setEnabled(Enabled);
}

void TMapGenerateForm::AutomaticButtonClick() {
    SetCountsEnabled(true);
}

void TMapGenerateForm::ManualButtonClick() {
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

void TMapGenerateForm::GenerateButtonClick() {
    MessageLine->clear();
    WaitForPreview(); // the plug-in is the dialog's own from here
    double Size = 0;
    if (!ParseSize(SizeEdit->text(), Size) || !(Size > 0)) {
        SizeEdit->setFocus();
        MessageLine->setText(FromAnsi(
            GenerationCheckText(Host, TGenerationCheck::BadSize, 0, std::string()).value_or("")));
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

    if (!AutomaticButton->isChecked()) {
        StartRun();
        SetUpManualMap(*Fresh, Size);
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
    // A plug-in whose StartPlanets fails refuses the planets (the check says so itself).
    const TGenerationCheck Check =
        CheckGenerationRequest(Host, Size, Races, PlanetsValue, TemplateName, true);
    if (Check != TGenerationCheck::Ok) {
        std::string Text;
        try {
            Text = GenerationCheckText(Host, Check, Races, TemplateName).value_or("");
        } catch (const std::exception& Error) {
            Text = Error.what(); // the plug-in's own reason is the best explanation left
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
    StartRun();
    {
        TBusyForm Busy(this, GenerateButton);
        try {
            Success = GenerateCall(*Fresh, Size, static_cast<uint32_t>(Races), PlanetsValue,
                                   TemplateName);
        } catch (const std::exception& Error) {
            ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                           QMessageBox::Ok);
        } catch (...) {
            // A plug-in may throw anything across its interface: the run failed, and says so.
            ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", "The generator failed.",
                           QMessageBox::Ok);
        }
    }
    // What a failed run left in the fresh document is never adopted, and an earlier
    // generation was dropped when this one started.
    if (!Success)
        ReleaseHost();
    if (Success) {
        Proposed.clear(); // counts a map was made with no longer follow the template
        QSettings User = OpenUserSettings(); // the last counts a generation used
        User.setValue("Generation/Size", SizeEdit->text().trimmed());
        User.setValue("Generation/Races", RacesCountEdit->text().trimmed());
        User.setValue("Generation/Planets", PlanetsCountEdit->text().trimmed());
    }
    OKButton->setEnabled(Success);
    if (Success)
        OKButton->setFocus();
}

void TMapGenerateForm::OKButtonClick() {
    if (!Fresh)
        return;
    try {
        ApplyNewGameDefaults(*Fresh, Settings);
    } catch (const std::exception& Error) {
        ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                       QMessageBox::Ok);
        return;
    }
    AdoptGeneratedMap(Doc, *Fresh, Host);
    accept();
}

void TMapGenerateForm::StartRun() {
    // Each run starts from a fresh document: what an earlier run made is dropped.
    WaitForPreview();
    ReleaseHost();
    Fresh = std::make_unique<TMapDocument>();
    Fresh->SetRetries(Doc.Retries()); // the plug-in reads the retry limit from the counters
}

void TMapGenerateForm::ReleaseHost() {
    // The plug-in keeps the table it was last bound to: back to the open map's.
    if (Fresh && Host.BoundDocument() == Fresh.get())
        Host.Bind(Doc);
}

void TMapGenerateForm::done(int Result) {
    PreviewTimer->stop();
    PreviewPicture->Stop(); // waits for a run that is going
    ReleaseHost();
    // A template of another plug-in was chosen but its map not taken: the plug-in the open
    // map was made with comes back.
    if (Result != QDialog::Accepted && !PluginAtOpen.empty() && Host.Name() != PluginAtOpen) {
        try {
            TMapDocument Scratch;
            Host.Load(PluginAtOpen, Scratch);
            Host.Bind(Doc);
        } catch (const std::exception& Error) {
            ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Error", FromAnsi(Error.what()),
                           QMessageBox::Ok);
        }
    }
    // After OK the fresh document holds the open map's old one: drop it with the run.
    Fresh.reset();
    TCentredDialog::done(Result);
}
