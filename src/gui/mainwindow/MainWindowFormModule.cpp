#include "gui/mainwindow/MainWindowFormModule.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/ProgressCallback.h"
#include "core/generation/TemplateChoice.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"
#include "gui/about/AboutFormModule.h"
#include "gui/defeditor/ConfigEditFormModule.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/generation/ProgressGeneratorFormModule.h"
#include "gui/generation/PropertyEditorFormModule.h"
#include "gui/mainwindow/AutoSave.h"
#include "gui/mainwindow/ClipboardActions.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/FairnessPanel.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/mainwindow/MapTools.h"
#include "gui/mainwindow/NudgeKeys.h"
#include "gui/mainwindow/ProblemsPanel.h"
#include "gui/mainwindow/PropertiesPanel.h"
#include "gui/mainwindow/UserSettings.h"
#include "gui/mainwindow/ViewCommands.h"
#include "gui/mainwindow/ViewPreferences.h"
#include "gui/painting/AnsiText.h"
#include "gui/painting/MapPainter.h"
#include "gui/planeteditor/EditPlanetFormModule.h"
#include "gui/widgets/DialogHooks.h"
#include "gui/widgets/EditAutoSelect.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/WindowPlacement.h"

const QString TMainForm::BaseTitle = QStringLiteral("Orvandel (Windows Version)");

namespace {

// The main window's starting size, frame included: room for the map on its screen.
QSize OuterSize(const QWidget* Window) {
    const QScreen* Screen = Window->screen();
    return StartingOuterSize(Screen ? Screen->availableGeometry() : QRect());
}

// The file a drop carries: one local file, nothing else.
std::optional<QString> DroppedFile(const QMimeData* Data) {
    if (!Data || !Data->hasUrls() || Data->urls().size() != 1 || !Data->urls()[0].isLocalFile())
        return std::nullopt;
    return Data->urls()[0].toLocalFile();
}

} // namespace

TMainForm::TMainForm(TMapDocument& ADoc, TSettings& ASettings, TGeneratorHost& AHost,
                     QWidget* Parent)
    : QMainWindow(Parent), Doc(ADoc), ProgramSettings(ASettings), GeneratorHost(AHost) {
    // Every dialog of the program selects its fields' text on entry and fits its screen.
    InstallEditAutoSelect();
    InstallScreenFit();
    setObjectName("MainForm");
    setWindowTitle(BaseTitle);
    setWindowIcon(ProgramIcon());
    MapCanvas = new TMapCanvas(Doc, ProgramSettings, this);
    setCentralWidget(MapCanvas);
    setAcceptDrops(true); // a map file dropped on the window opens
    Actions = new TMainActions(*this);
    MapCanvas->PaintOptions = LoadViewPreferences();
    Actions->ColourByRaceAction->setChecked(MapCanvas->PaintOptions.ColourByRace);
    Actions->SmoothDrawingAction->setChecked(MapCanvas->PaintOptions.Smooth);
    MapCanvas->FairnessOverlay = LoadFairnessOverlay();
    Actions->FairnessOverlayAction->setChecked(MapCanvas->FairnessOverlay);

    // The dialogs live as long as the window, in the order the program has always made them.
    GeneratorChooser = new TPropertyEditForm(Doc, ProgramSettings, GeneratorHost, this);
    AboutForm = new TAboutForm(this);
    GenerateForm = new TMapGenerateForm(Doc, ProgramSettings, GeneratorHost, this);
    GameParamsForm = new TGameParamsForm(Doc, ProgramSettings, this);
    PlanetEditor = new TEditPlanetForm(Doc, ProgramSettings, GeneratorHost, this);
    DefinitionsEditor = new TConfigEditForm(Doc, ProgramSettings, this);
    ProgressForm = new TProgressGeneratorForm(this);
    SetProgressSink(ProgressForm);

    DocumentActions = new TDocumentActions(Doc, ProgramSettings, *this);
    EditActions = new TEditActions(Doc, ProgramSettings, *this);
    AutoSave = new TAutoSave(Doc, ProgramSettings, *this);
    BuildStatusBar();
    Tools = new TMapTools(*this, *MapCanvas, *Actions->ViewMenu);
    ViewCommands = new TViewCommands(*this, *MapCanvas, ProgramSettings, *Actions->ViewMenu);
    BuildProblemsPanel();
    BuildFairnessPanel();
    ConnectCommands();
    // Cut, Copy and Paste, the arrow keys on the map and the properties panel.
    Clipboard = new TClipboardActions(Doc, *this);
    new TNudgeKeys(Doc, *this);
    Properties = new TPropertiesPanel(Doc, ProgramSettings, *this);
    DocumentActions->FillRecentMapsMenu();

    PlaceWithOuterSize(this, OuterSize(this));
    // Size, place and maximised state as the user left them; the first start keeps the
    // starting size, centred.
    const QByteArray Geometry = LoadMainWindowGeometry();
    if (!Geometry.isEmpty() && restoreGeometry(Geometry))
        FrameFitted = true;
    UpdateMenus(); // no map yet, so the map commands start disabled
}

TMainForm::~TMainForm() {
    if (CurrentProgressSink() == ProgressForm)
        SetProgressSink(nullptr);
    delete Actions;
}

void TMainForm::BuildStatusBar() {
    QStatusBar* Bar = statusBar();
    Bar->setObjectName("StatusBar");
    Bar->setSizeGripEnabled(false);
    for (int I = 0; I < 3; ++I) {
        StatusPanels[I] = new QLabel(Bar);
        StatusPanels[I]->setObjectName(QString("StatusPanel%1").arg(I));
        if (I < 2) // room for a coordinate of five digits and two decimals in the font in use
            StatusPanels[I]->setMinimumWidth(StatusPanels[I]->fontMetrics().horizontalAdvance(
                                                 QString(I == 0 ? "X: " : "Y: ") + "00000.00!") +
                                             StatusPanels[I]->fontMetrics().averageCharWidth());
        Bar->addWidget(StatusPanels[I], I < 2 ? 0 : 1);
    }
    auto Panel = [Bar](const char* Name, const QString& Tip) {
        auto* Label = new QLabel(Bar);
        Label->setObjectName(Name);
        Label->setToolTip(Tip);
        // The read-outs give way first in a narrow window (their tool tips say what they are).
        Label->setMinimumWidth(Label->fontMetrics().averageCharWidth() * 4);
        Bar->addPermanentWidget(Label);
        return Label;
    };
    PlanetsPanel = Panel("PlanetsPanel", "Planets of the map");
    SelectedPanel = Panel("SelectedPanel", "Selected planets");
    ZoomPanel = Panel("ZoomPanel", "Zoom: 100% shows the whole galaxy");
}

void TMainForm::BuildProblemsPanel() {
    Problems = new TProblemsPanel(Doc, ProgramSettings, this);
    addDockWidget(Qt::RightDockWidgetArea, Problems);
    Problems->hide(); // the map keeps its room until the count in the status bar is clicked
    statusBar()->addPermanentWidget(Problems->CountButton);
    QAction* Toggle = Problems->toggleViewAction();
    Toggle->setObjectName("ProblemsAction");
    Toggle->setText("&Problems");
    Actions->ViewMenu->addSeparator();
    Actions->ViewMenu->addAction(Toggle);
}

void TMainForm::BuildFairnessPanel() {
    Fairness = new TFairnessPanel(Doc, this);
    addDockWidget(Qt::RightDockWidgetArea, Fairness);
    tabifyDockWidget(Problems, Fairness); // one column beside the map for both lists
    resizeDocks({Fairness}, {Fairness->widget()->sizeHint().width() + 180}, Qt::Horizontal);
    Fairness->hide(); // opened by its summary in the status bar or the View menu
    statusBar()->addPermanentWidget(Fairness->SummaryButton);
    statusBar()->installEventFilter(this); // the summary takes the room the others leave
    MapCanvas->Fairness = &Fairness->Figures();
    QAction* Toggle = Fairness->toggleViewAction();
    Toggle->setObjectName("FairnessAction");
    Toggle->setText("&Fairness");
    Actions->ViewMenu->addAction(Toggle);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Fairness && Watched == statusBar() &&
        (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest))
        FitFairnessSummary();
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::FitFairnessSummary() {
    // In a narrow window the summary gives way (its tool tip repeats it): the coordinates,
    // the messages and the counts keep the room they ask for.
    QStatusBar* Bar = statusBar();
    int Others = 0;
    for (QWidget* Panel : Bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (Panel != Fairness->SummaryButton && Panel->isVisibleTo(Bar) && !Panel->isWindow())
            Others += std::max(Panel->sizeHint().width(), Panel->minimumWidth()) +
                      Bar->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int Room = std::max(1, Bar->contentsRect().width() - Others - 16);
    if (Fairness->SummaryButton->maximumWidth() != Room)
        Fairness->SummaryButton->setMaximumWidth(Room);
}

void TMainForm::ConnectCommands() {
    const TMainActions& A = *Actions;
    TDocumentActions* Files = DocumentActions;
    TEditActions* Edits = EditActions;
    connect(A.NewMapAction, &QAction::triggered, Files, &TDocumentActions::OnNewMap);
    connect(A.SaveMapAction, &QAction::triggered, Files, &TDocumentActions::OnSaveMap);
    connect(A.SaveMapAsAction, &QAction::triggered, Files, &TDocumentActions::OnSaveMapAs);
    connect(A.LoadMapAction, &QAction::triggered, Files, &TDocumentActions::OnLoadMap);
    connect(A.AppendMapAction, &QAction::triggered, Files, &TDocumentActions::OnAppendMap);
    connect(A.ExportPictureAction, &QAction::triggered, Files, &TDocumentActions::OnExportPicture);
    connect(A.RecentMapsMenu, &QMenu::aboutToShow, Files, &TDocumentActions::FillRecentMapsMenu);
    connect(A.PropertyAction, &QAction::triggered, this, &TMainForm::OnProperty);
    connect(A.MainPropertyAction, &QAction::triggered, this, &TMainForm::OnMainProperty);
    connect(A.ExitAction, &QAction::triggered, this, &TMainForm::OnExit);
    connect(A.UndoAction, &QAction::triggered, Edits, &TEditActions::OnUndo);
    connect(A.RedoAction, &QAction::triggered, Edits, &TEditActions::OnRedo);
    connect(A.DeleteAction, &QAction::triggered, Edits, &TEditActions::OnDelete);
    connect(A.SelectAllAction, &QAction::triggered, Edits, &TEditActions::OnSelectAll);
    connect(A.FindAction, &QAction::triggered, Edits, &TEditActions::OnFind);
    connect(A.FindNextAction, &QAction::triggered, Edits, &TEditActions::OnFindNext);
    connect(A.InsertAction, &QAction::triggered, Edits, &TEditActions::OnInsert);
    connect(A.ChangeAction, &QAction::triggered, Edits, &TEditActions::OnChange);
    connect(A.RenumberAction, &QAction::triggered, Edits, &TEditActions::OnRenumber);
    connect(A.OptionsAction, &QAction::triggered, this, &TMainForm::OnOptions);
    connect(A.ZoomInAction, &QAction::triggered, this, &TMainForm::OnZoomIn);
    connect(A.ZoomOutAction, &QAction::triggered, this, &TMainForm::OnZoomOut);
    connect(A.ActualSizeAction, &QAction::triggered, this, &TMainForm::OnActualSize);
    connect(A.ColourByRaceAction, &QAction::triggered, this, &TMainForm::OnColourByRace);
    connect(A.SmoothDrawingAction, &QAction::triggered, this, &TMainForm::OnSmoothDrawing);
    connect(A.FairnessOverlayAction, &QAction::triggered, this, &TMainForm::OnFairnessOverlay);
    for (int I = 0; I < ColorCount; ++I)
        connect(A.ColorActions[I], &QAction::triggered, this, [this, I] { OnChooseColor(I); });
    connect(A.AboutAction, &QAction::triggered, this, &TMainForm::OnAbout);

    TMapContextMenu* Menu = MapCanvas->ContextMenu;
    connect(Menu->InsertHereAction, &QAction::triggered, Edits, &TEditActions::OnInsertHere);
    connect(Menu->ChangeAction, &QAction::triggered, Edits, &TEditActions::OnChangeHere);
    connect(Menu->SelectAction, &QAction::triggered, Edits, &TEditActions::OnSelectHere);
    connect(Menu->DeleteAction, &QAction::triggered, Edits, &TEditActions::OnDelete);
    connect(Problems, &TProblemsPanel::PlanetChosen, Edits, &TEditActions::OnProblemPlanet);
    connect(Fairness, &TFairnessPanel::PlanetChosen, Edits, &TEditActions::OnProblemPlanet);

    connect(MapCanvas, &TMapCanvas::StatusText, this, &TMainForm::SetStatusText);
    connect(MapCanvas, &TMapCanvas::MapChanged, this, &TMainForm::UpdateMenus);
    connect(MapCanvas, &TMapCanvas::InsertRequested, Edits, &TEditActions::InsertPlanetAt);
    connect(MapCanvas, &TMapCanvas::Painted, this, &TMainForm::UpdateStatusPanels);
}

void TMainForm::UpdateMenus() {
    Actions->Update(Doc.Loaded(), Doc.History());
    EditActions->UpdateCommands();
    if (Clipboard)
        Clipboard->UpdateActions();
    if (Properties)
        Properties->RefreshIfShown();
    if (ViewCommands)
        ViewCommands->Update(Doc.Loaded());
    RefreshTitle(); // the modified mark follows the edits
    // Every command that changes the map ends here, so the problems follow each change.
    RefreshProblems();
    RefreshFairness();
    AutoSave->DocumentChanged();
}

void TMainForm::RefreshFairness() {
    if (!Fairness)
        return;
    Fairness->Refresh();
    // While planets other than home worlds are dragged the territories stay, and so does the
    // overlay's layer; anything else may change them or their colours.
    if (!MapCanvas->GestureActive() || Fairness->Figures().LastRefreshWasFull())
        MapCanvas->DropOverlay();
}

void TMainForm::RefreshProblems() {
    if (Problems && !MapCanvas->GestureActive())
        Problems->Refresh();
}

void TMainForm::RefreshTitle() {
    QString Title = BaseTitle;
    if (Doc.Loaded()) {
        Title += " - " + FromAnsi(Doc.GameName());
        if (!Doc.File().Path.empty())
            Title +=
                " - " +
                QFileInfo(QFile::decodeName(QByteArray::fromStdString(Doc.File().Path))).fileName();
        if (Doc.Modified())
            Title += " *";
    }
    if (windowTitle() != Title)
        setWindowTitle(Title);
}

void TMainForm::UpdateStatusPanels() {
    QString PlanetsText, SelectedText, Zoom;
    if (Doc.Loaded()) {
        const QLocale Locale;
        const TMapView& View = MapCanvas->View();
        PlanetsText = "Planets: " + Locale.toString(Doc.PlanetCount());
        SelectedText = "Selected: " + Locale.toString(Doc.CountSelected());
        if (View.Scale > 0)
            Zoom =
                "Zoom: " +
                Locale.toString(static_cast<qlonglong>(Round(View.FitScale() / View.Scale * 100))) +
                "%";
    }
    // Unchanged texts are not set again: each new text lays out the status bar.
    for (const auto& [Label, Text] :
         {std::pair{PlanetsPanel, PlanetsText}, {SelectedPanel, SelectedText}, {ZoomPanel, Zoom}})
        if (Label->text() != Text)
            Label->setText(Text);
}

void TMainForm::SetStatusText(int Panel, const QString& Text) {
    if (Panel < 0 || Panel >= 3)
        return;
    QLabel* Label = StatusPanels[Panel];
    Label->setText(Text);
    // Each panel keeps the room its text needs in the font in use: a coordinate or a planet's
    // message is never cut while the read-outs beside it can give way.
    const int Needed = Label->fontMetrics().horizontalAdvance(Text) + Label->margin() * 2 +
                       Label->fontMetrics().averageCharWidth();
    if (Panel == 2) {
        Label->setMinimumWidth(
            std::min(Needed, statusBar()->width() / 2 + statusBar()->width() / 4));
        Label->setToolTip(Text);
    } else if (Needed > Label->minimumWidth()) {
        Label->setMinimumWidth(Needed);
    }
}

void TMainForm::FillTemplateList() {
    GenerateForm->SetTemplates(ListTemplateChoices(ProgramSettings.GalaxyConfig()));
}

void TMainForm::SetStartFile(const std::string& FileName) {
    StartFile = FileName;
}

QMessageBox::StandardButton TMainForm::Message(QMessageBox::Icon Icon, const QString& Caption,
                                               const QString& Text,
                                               QMessageBox::StandardButtons Buttons,
                                               const QString& Detail) {
    if (Detail.isEmpty())
        return ShowMessageBox(this, Icon, Caption, Text, Buttons);
    TMessageRequest Request;
    Request.Icon = Icon;
    Request.Caption = Caption;
    Request.Text = Text;
    Request.Detail = Detail;
    Request.Buttons = Buttons;
    return ShowMessageRequest(this, Request);
}

void TMainForm::ShowError(const std::exception& Error) {
    ShowError(FromAnsi(Error.what()));
}

void TMainForm::ShowError(const QString& Text, const QString& Detail, QMessageBox::Icon Icon) {
    Message(Icon, "Orvandel - Error", Text, QMessageBox::Ok, Detail);
}

void TMainForm::HandleExit() {
    if (ExitHandled)
        return;
    ExitHandled = true;
    // Ending without closing the window first (the program is being stopped): the map can
    // still be saved, but the program cannot stay.
    if (!CloseQueried) {
        try {
            DocumentActions->MayQuit(false);
        } catch (const std::exception& Error) {
            ShowError(Error);
        }
    }
    // Whatever the answer, the map was the user's to keep or drop: no copy outlives it.
    AutoSave->Finish();
    if (GeneratorHost.Loaded())
        GeneratorHost.Unload();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    if (!ExitHandled) {
        bool MayClose = false;
        try {
            MayClose = DocumentActions->MayQuit(true);
        } catch (const std::exception& Error) {
            ShowError(Error);
        }
        if (!MayClose) {
            Event->ignore();
            return;
        }
        CloseQueried = true;
        HandleExit();
    }
    SaveMainWindowGeometry(saveGeometry());
    SaveLayout();
    Event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* Event) {
    if (DroppedFile(Event->mimeData()))
        Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event) {
    const std::optional<QString> File = DroppedFile(Event->mimeData());
    if (!File)
        return;
    Event->acceptProposedAction();
    // Opened once the drop is over: the question and the messages must not hold the drag's
    // source waiting.
    QMetaObject::invokeMethod(
        DocumentActions, [this, Path = *File] { DocumentActions->OnDroppedFile(Path); },
        Qt::QueuedConnection);
}

void TMainForm::OnProperty() {
    if (!DocumentActions->MayDropMap())
        return;
    GeneratorChooser->exec(); // a plug-in load empties the document, edit steps and all
    FillTemplateList();
    MapCanvas->update();
    UpdateMenus();
}

void TMainForm::OnMainProperty() {
    DefinitionsEditor->exec();
    Problems->DefinitionsChanged(); // the production items may have changed
    RefreshProblems();
}

void TMainForm::OnOptions() {
    GameParamsForm->exec(); // OK is one step of the history
    UpdateMenus();
    MapCanvas->update(); // the race names on the map follow the new ones
}

void TMainForm::OnAbout() {
    AboutForm->exec();
}

void TMainForm::OnZoomIn() {
    if (MapCanvas->View().ZoomInStep())
        MapCanvas->update();
}

void TMainForm::OnZoomOut() {
    if (MapCanvas->View().ZoomOutStep())
        MapCanvas->update();
}

void TMainForm::OnActualSize() {
    if (!Doc.Loaded())
        return;
    MapCanvas->View().ActualSizeStep();
    MapCanvas->update();
}

void TMainForm::OnColourByRace() {
    MapCanvas->PaintOptions.ColourByRace = Actions->ColourByRaceAction->isChecked();
    SaveViewPreferences(MapCanvas->PaintOptions);
    MapCanvas->update();
}

void TMainForm::OnSmoothDrawing() {
    MapCanvas->PaintOptions.Smooth = Actions->SmoothDrawingAction->isChecked();
    SaveViewPreferences(MapCanvas->PaintOptions);
    MapCanvas->update();
}

void TMainForm::OnFairnessOverlay() {
    MapCanvas->FairnessOverlay = Actions->FairnessOverlayAction->isChecked();
    SaveFairnessOverlay(MapCanvas->FairnessOverlay);
    MapCanvas->update();
}

void TMainForm::OnChooseColor(int Index) {
    int32_t& Variable = ProgramSettings.Colors.*ColorSettings[Index].Member;
    const std::string Key = ColorSettings[Index].Key;
    QColor Colour(ColorToRgb(Variable));
    if (RunColorDialog(this, Colour))
        Variable = static_cast<int32_t>(static_cast<uint32_t>(Colour.red()) |
                                        static_cast<uint32_t>(Colour.green()) << 8 |
                                        static_cast<uint32_t>(Colour.blue()) << 16);
    if (UpperCase(Key) == "BACKGROUND")
        MapCanvas->SetBackground();
    MapCanvas->DropOverlay(); // the overlay's race colours may follow the colours
    MapCanvas->update();
    try {
        // Cancelled or not, the colour is written: the file then holds every colour in use.
        ProgramSettings.Definitions().WriteInteger("Colors", Key, Variable);
    } catch (const std::exception& Error) {
        ShowError(Error);
    }
}

void TMainForm::OnExit() {
    close();
}

// The Menu key (and the keyboard's context-menu request) opens the map's menu at the
// pointer when it is over the map, otherwise at the map's centre. Right clicks are the
// map's own: plain ones pan and centre, Shift+right click opens the menu.
void TMainForm::contextMenuEvent(QContextMenuEvent* Event) {
    if (Event->reason() != QContextMenuEvent::Keyboard) {
        if (!MapCanvas->geometry().contains(Event->pos()))
            QMainWindow::contextMenuEvent(Event);
        return;
    }
    MapCanvas->ShowContextMenuFromKeyboard();
    Event->accept();
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    FitFrame();
    if (!ActivatedOnce) {
        ActivatedOnce = true;
        RestoreLayout(); // every dock and tool bar exists by now
        // After the window is on screen, so it stands behind the generation dialog.
        QTimer::singleShot(0, this, &TMainForm::FirstActivation);
    }
}

void TMainForm::moveEvent(QMoveEvent* Event) {
    QMainWindow::moveEvent(Event);
    FitFrame(); // the window manager moves the window when it puts its frame around it
}

void TMainForm::RestoreLayout() {
    const QByteArray State = LoadMainWindowState();
    if (!State.isEmpty())
        restoreState(State, LayoutVersion);
}

void TMainForm::SaveLayout() {
    SaveMainWindowState(saveState(LayoutVersion));
}

void TMainForm::FitFrame() {
    // The starting size counts the frame, which the window system tells only once the
    // window is on screen, often some time after it was shown.
    if (FrameFitted || !isVisible() || isMaximized() || isFullScreen())
        return;
    if ((frameGeometry().size() - size()).isNull())
        return;
    FrameFitted = true;
    PlaceWithOuterSize(this, OuterSize(this));
}

void TMainForm::keyPressEvent(QKeyEvent* Event) {
    const QString Text = Event->text();
    if (Text == "*") {
        OnActualSize();
        return;
    }
    if (Text == "+") {
        OnZoomIn();
        return;
    }
    if (Text == "-") {
        OnZoomOut();
        return;
    }
    // The arrow keys pan the view by a tenth of its width or height.
    if (Event->modifiers() == Qt::NoModifier && MapCanvas->PanByKey(Event->key()))
        return;
    QMainWindow::keyPressEvent(Event);
}

void TMainForm::FirstActivation() {
    MapCanvas->SetBackground();
    MapCanvas->View().SetPaintSize(MapCanvas->width(), MapCanvas->height());
    FillTemplateList();
    // A recovery copy of a window that ended unexpectedly comes first: when it (or the file
    // it belongs to) is opened, that is the map to work on.
    if (AutoSave->OfferRecovery())
        return;
    // A map named on the command line opens instead; one that cannot be read leaves the
    // usual messages and then the generation dialog.
    if (StartFile.empty() || !DocumentActions->OpenStartFile(StartFile))
        DocumentActions->OnNewMap();
}
