#include "gui/mainwindow/MainWindowFormModule.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRubberBand>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <exception>
#include <optional>

#include "core/check/ExportCheck.h"
#include "core/editing/EditHistory.h"
#include "core/editing/MapEdits.h"
#include "core/editing/PlanetEdits.h"
#include "core/editing/PlanetGrid.h"
#include "core/editing/PlanetSearch.h"
#include "core/editing/PointerInput.h"
#include "core/editing/Selection.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/FormatSelection.h"
#include "core/mapfiles/MapFormats.h"
#include "core/program/RecentFiles.h"
#include "core/rules/Common.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/about/AboutFormModule.h"
#include "gui/defeditor/ConfigEditFormModule.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/generation/PropertyEditorFormModule.h"
#include "gui/mainwindow/ExportPictureFormModule.h"
#include "gui/mainwindow/FindPlanetFormModule.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/mainwindow/ProblemsPanel.h"
#include "gui/mainwindow/UserSettings.h"
#include "gui/mainwindow/ViewPreferences.h"
#include "gui/painting/AnsiText.h"
#include "gui/painting/MapPainter.h"
#include "gui/painting/MapPicture.h"
#include "gui/planeteditor/EditPlanetFormModule.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/WindowPlacement.h"

TMainForm* MainForm = nullptr;

const QString TMainForm::BaseTitle = QStringLiteral("Orvandel (Windows Version)");

namespace {

const QString ChangedQuestion = QStringLiteral("Map was changed - save it ?");
const QSize OuterSize(624, 543); // the main window's starting size, frame included

// "Maps/t0.rep: No space left on device": file names and the system's reasons are in
// the file system's encoding.
QString ErrorDetail(const TMapFileError& Error) {
    return QFile::decodeName(QByteArray::fromStdString(Error.Text()));
}

TFormatDirection DirectionOf(bool Save) {
    return Save ? TFormatDirection::Save : TFormatDirection::Load;
}

std::string FileNameOf(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

} // namespace

TPaintBox::TPaintBox(TMainForm* AOwner) : QWidget(AOwner), Owner(AOwner) {
    setObjectName("PB");
    setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers every pixel
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Owner->PBPaint(Painter);
}

void TPaintBox::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    Owner->FormResize();
}

// While a button is held the paint box keeps the pointer (Qt's implicit grab), so a gesture
// goes on outside it with positions mapped like any other.
void TPaintBox::mousePressEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    Owner->PBMouseDown(Event->button(), Event->modifiers(), At.x(), At.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    Owner->PBMouseMove(Event->modifiers(), At.x(), At.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    Owner->PBMouseUp(Event->button(), Event->modifiers(), At.x(), At.y());
}

void TPaintBox::wheelEvent(QWheelEvent* Event) {
    const QPoint At = Event->position().toPoint();
    Owner->PBMouseWheel(Event->angleDelta().y(), At.x(), At.y());
    Event->accept();
}

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
    setObjectName("MainForm");
    TitleBase = BaseTitle;
    setWindowTitle(BaseTitle);
    setWindowIcon(ProgramIcon());
    PB = new TPaintBox(this);
    setCentralWidget(PB);

    QStatusBar* SB = statusBar();
    SB->setObjectName("SB");
    SB->setSizeGripEnabled(false);
    for (int I = 0; I < 3; ++I) {
        SBPanel[I] = new QLabel(SB);
        SBPanel[I]->setObjectName(QString("SBPanel%1").arg(I));
        if (I < 2) // 60 pixels, wider when a coordinate needs it
            SBPanel[I]->setMinimumWidth(60);
        SB->addWidget(SBPanel[I], I < 2 ? 0 : 1);
    }
    BuildMenus();
    BuildDesktopCommands();
    BuildStatusPanels();
    BuildProblemsPanel();
    BuildMapMenu();

    PlaceWithOuterSize(this, OuterSize);
    // Size, place and maximised state as the user left them; the first start keeps the
    // starting size, centred.
    const QByteArray Geometry = LoadMainWindowGeometry();
    if (!Geometry.isEmpty() && restoreGeometry(Geometry)) {
        GeometryRestored = true;
        FrameFitted = true;
    }
    UpdateMenus(); // FormCreate: no map yet, so the map commands start disabled
}

TMainForm::~TMainForm() {
    if (MainForm == this)
        MainForm = nullptr;
}

QAction* TMainForm::MakeAction(const char* Name, const char* Category, const QString& Caption,
                               const QString& Hint, const QKeySequence& Shortcut) {
    auto* Action = new QAction(Caption, this);
    Action->setObjectName(Name);
    Action->setProperty("Category", QString(Category));
    // The hint shows as the tool tip and in the status bar while the menu item is
    // highlighted (over the message panels; the permanent read-outs stay).
    Action->setProperty("Hint", Hint);
    if (!Hint.isEmpty()) {
        Action->setToolTip(Hint);
        Action->setStatusTip(Hint);
    }
    Action->setShortcut(Shortcut);
    addAction(Action); // shortcuts work even for commands outside the menus
    return Action;
}

void TMainForm::BuildMenus() {
    NewMapAction =
        MakeAction("NewMapAction", "Files", "&New", "Create new map", QKeySequence("Ctrl+N"));
    SaveMapAction =
        MakeAction("SaveMapAction", "Files", "&Save", "Save map", QKeySequence("Ctrl+S"));
    LoadMapAction =
        MakeAction("LoadMapAction", "Files", "&Load", "Load map", QKeySequence("Ctrl+L"));
    AppendMapAction = MakeAction("AppendMapAction", "Files", "Append map", "", QKeySequence());
    ExportPictureAction = MakeAction("ExportPictureAction", "Files", "Export picture...",
                                     "Save a picture of the map as PNG or SVG", QKeySequence());
    PropertyAction = MakeAction("PropertyAction", "Files", "&Property", "Property of Orvandel",
                                QKeySequence("Ctrl+P"));
    UndoAction = MakeAction("UndoAction", "Edit", "&Undo", "Undo the last change of the map",
                            QKeySequence("Ctrl+Z"));
    RedoAction = MakeAction("RedoAction", "Edit", "&Redo", "Redo the last change undone",
                            QKeySequence("Ctrl+Shift+Z"));
    RedoAction->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    CutAction = MakeAction("CutAction", "Edit", "Cu&t", "Cut selected planets into buffer",
                           QKeySequence("Ctrl+X"));
    CopyAction = MakeAction("CopyAction", "Edit", "&Copy", "Copy selected planets into buffer",
                            QKeySequence("Ctrl+C"));
    PasteAction = MakeAction("PasteAction", "Edit", "&Paste",
                             "Paste planets from buffer at screen center", QKeySequence("Ctrl+V"));
    DeleteAction = MakeAction("DeleteAction", "Edit", "&Delete", "Delete selected planets",
                              QKeySequence("Shift+Del"));
    SelectAllAction = MakeAction("SelectAllAction", "Edit", "Se&lect all", "Select all planets",
                                 QKeySequence("Ctrl+A"));
    InsertAction = MakeAction("InsertAction", "Edit", "&Insert", "Insert planet at screen center",
                              QKeySequence("Shift+Ins"));
    ChangeAction = MakeAction("ChangeAction", "Edit", "C&hange", "Change selected planet info",
                              QKeySequence("Ctrl+E"));
    InsertMouseAction = MakeAction("InsertMouseAction", "Edit",
                                   "Insert planet at current mouse position", "", QKeySequence());
    RenumberAction = MakeAction("RenumberAction", "Edit", "Re&number planets",
                                "Number the planets 1, 2, 3... in table order, so the exchange "
                                "files carry every planet",
                                QKeySequence());
    OptionsAction = MakeAction("OptionsAction", "Options", "&Options", "", QKeySequence());
    ZoomInAction = MakeAction("ZoomInAction", "View", "Zoom &In", "", QKeySequence("Ctrl+I"));
    ZoomOutAction = MakeAction("ZoomOutAction", "View", "Zoom &Out", "", QKeySequence("Ctrl+U"));
    ActualSizeAction =
        MakeAction("ActualSizeAction", "View", "&Actual size", "", QKeySequence("Ctrl+Q"));
    ColourByRaceAction =
        MakeAction("ColourByRaceAction", "View", "Colour by &race",
                   "Each race in its own colour, with the names of the races", QKeySequence());
    SmoothDrawingAction = MakeAction("SmoothDrawingAction", "View", "&Smooth drawing",
                                     "Smooth edges of planets, lines and names", QKeySequence());
    PaintOptions = LoadViewPreferences();
    ColourByRaceAction->setCheckable(true);
    ColourByRaceAction->setChecked(PaintOptions.ColourByRace);
    SmoothDrawingAction->setCheckable(true);
    SmoothDrawingAction->setChecked(PaintOptions.Smooth);

    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    Files1 = MainMenu1->addMenu("&Files");
    Files1->addActions({NewMapAction, SaveMapAction, LoadMapAction, AppendMapAction});
    Files1->addAction(ExportPictureAction);
    Files1->addSeparator();
    Files1->addAction(PropertyAction);
    Mainproperty1 = Files1->addAction("&Main property");
    Mainproperty1->setObjectName("Mainproperty1");

    Edit1 = MainMenu1->addMenu("&Edit");
    Edit1->setObjectName("Edit1");
    Edit1->addActions({UndoAction, RedoAction});
    Edit1->addSeparator();
    Edit1->addActions({CutAction, CopyAction, PasteAction, DeleteAction, SelectAllAction});
    Edit1->addSeparator();
    Edit1->addActions({InsertAction, ChangeAction});
    Edit1->addSeparator();
    Edit1->addAction(RenumberAction);

    View1 = MainMenu1->addMenu("&View");
    Colors1 = View1->addMenu("&Colors");
    for (int I = 0; I < ColorCount; ++I) {
        if (I == 2)
            Colors1->addSeparator(); // the background and the lines, then the planets
        ColorItems[I] = Colors1->addAction(ColorSettings[I].Caption);
        connect(ColorItems[I], &QAction::triggered, this, [this, I] { ColorItemClick(I); });
    }
    View1->addSeparator();
    View1->addAction(ZoomInAction);
    View1->addAction(ZoomOutAction);
    View1->addSeparator();
    View1->addAction(ActualSizeAction);
    View1->addSeparator();
    View1->addActions({ColourByRaceAction, SmoothDrawingAction});

    MainMenu1->addAction(OptionsAction); // a top-level command without a submenu

    Help1 = MainMenu1->addMenu("&Help");
    About2 = Help1->addAction("&About");
    About2->setObjectName("About2");

    connect(NewMapAction, &QAction::triggered, this, &TMainForm::NewMapActionExecute);
    connect(SaveMapAction, &QAction::triggered, this, &TMainForm::SaveMapActionExecute);
    connect(LoadMapAction, &QAction::triggered, this, &TMainForm::LoadMapActionExecute);
    connect(AppendMapAction, &QAction::triggered, this, &TMainForm::AppendMapActionExecute);
    connect(ExportPictureAction, &QAction::triggered, this, &TMainForm::ExportPictureActionExecute);
    connect(PropertyAction, &QAction::triggered, this, &TMainForm::PropertyActionExecute);
    connect(Mainproperty1, &QAction::triggered, this, &TMainForm::Mainproperty1Click);
    connect(DeleteAction, &QAction::triggered, this, &TMainForm::DeleteActionExecute);
    connect(SelectAllAction, &QAction::triggered, this, &TMainForm::SelectAllActionExecute);
    connect(InsertAction, &QAction::triggered, this, &TMainForm::InsertActionExecute);
    connect(ChangeAction, &QAction::triggered, this, &TMainForm::ChangeActionExecute);
    connect(UndoAction, &QAction::triggered, this, &TMainForm::UndoActionExecute);
    connect(RedoAction, &QAction::triggered, this, &TMainForm::RedoActionExecute);
    connect(OptionsAction, &QAction::triggered, this, &TMainForm::OptionsActionExecute);
    connect(ZoomInAction, &QAction::triggered, this, &TMainForm::ZoomInActionExecute);
    connect(ZoomOutAction, &QAction::triggered, this, &TMainForm::ZoomOutActionExecute);
    connect(ActualSizeAction, &QAction::triggered, this, &TMainForm::ActualSizeActionExecute);
    connect(ColourByRaceAction, &QAction::triggered, this, &TMainForm::ColourByRaceActionExecute);
    connect(SmoothDrawingAction, &QAction::triggered, this, &TMainForm::SmoothDrawingActionExecute);
    connect(About2, &QAction::triggered, this, &TMainForm::About2Click);
    connect(RenumberAction, &QAction::triggered, this, &TMainForm::RenumberActionExecute);
}

void TMainForm::BuildProblemsPanel() {
    Problems = new TProblemsPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, Problems);
    Problems->hide(); // the map keeps its room until the count in the status bar is clicked
    statusBar()->addPermanentWidget(Problems->CountButton);
    QAction* Toggle = Problems->toggleViewAction();
    Toggle->setObjectName("ProblemsAction");
    Toggle->setText("&Problems");
    View1->addSeparator();
    View1->addAction(Toggle);
    connect(Problems, &TProblemsPanel::PlanetChosen, this, &TMainForm::ProblemPlanetChosen);
}

void TMainForm::BuildMapMenu() {
    MapMenu = new TMapContextMenu(this);
    connect(MapMenu->InsertHereAction, &QAction::triggered, this, &TMainForm::MapMenuInsertClick);
    connect(MapMenu->ChangeAction, &QAction::triggered, this, &TMainForm::MapMenuChangeClick);
    connect(MapMenu->SelectAction, &QAction::triggered, this, &TMainForm::MapMenuSelectClick);
    connect(MapMenu->DeleteAction, &QAction::triggered, this, &TMainForm::DeleteActionExecute);
}

void TMainForm::RefreshProblems() {
    if (Problems && PointerState == 0)
        Problems->Refresh();
}

void TMainForm::ProblemPlanetChosen(qint64 Record) {
    const std::string Text = GoToPlanet(Record, ToAnsi(QLocale().decimalPoint()));
    if (Text.empty())
        return;
    SBPanel[2]->setText(FromAnsi(Text));
    PB->update();
}

void TMainForm::ShowMapMenu(int X, int Y) {
    if (!MapLoaded || !MapMenu)
        return;
    MapMenu->PopupAt(PB->mapToGlobal(QPoint(X, Y)), ScreenToWorldX(X), ScreenToWorldY(Y));
}

// The Menu key (and the keyboard's context-menu request) opens the map's menu at the
// pointer when it is over the map, otherwise at the map's centre. Right clicks are the
// map's own: plain ones pan and centre, Shift+right click opens the menu (PBMouseDown).
void TMainForm::contextMenuEvent(QContextMenuEvent* Event) {
    if (Event->reason() != QContextMenuEvent::Keyboard) {
        if (!PB->geometry().contains(Event->pos()))
            QMainWindow::contextMenuEvent(Event);
        return;
    }
    QPoint At = PB->mapFromGlobal(QCursor::pos());
    if (!PB->rect().contains(At))
        At = PB->rect().center();
    ShowMapMenu(At.x(), At.y());
    Event->accept();
}

void TMainForm::MapMenuInsertClick() {
    InsertPlanetAt(MapMenu->WorldX, MapMenu->WorldY);
}

void TMainForm::MapMenuSelectClick() {
    const int32_t I = PickNearestPlanet(MapMenu->WorldX, MapMenu->WorldY);
    if (I >= 0)
        SBPanel[2]->setText(FromAnsi(GoToPlanet(I, ToAnsi(QLocale().decimalPoint()))));
    PB->update();
}

void TMainForm::MapMenuChangeClick() {
    if (PickNearestPlanet(MapMenu->WorldX, MapMenu->WorldY) < 0)
        return;
    PB->update();
    ChangeActionExecute();
}

void TMainForm::RenumberActionExecute() {
    if (!MapLoaded)
        return;
    RenumberPlanets();
    UpdateMenus();
    PB->update();
}

namespace {

// The export question naming Findings: Yes (Renumber planets, offered only when it helps),
// Save (Save anyway) or Cancel.
QMessageBox::StandardButton
AskAboutExport(QWidget* Parent, const std::vector<TMapProblem>& Findings, TExportTarget Target) {
    TMessageRequest Question;
    Question.Icon = QMessageBox::Warning;
    Question.Caption = "Orvandel - Warning";
    Question.Text = FromAnsi(ExportWarning(Findings, Target));
    Question.Buttons = QMessageBox::Save | QMessageBox::Cancel;
    Question.ButtonTexts = {{QMessageBox::Save, "Save anyway"}};
    if (RenumberingHelps(Findings)) {
        Question.Buttons |= QMessageBox::Yes;
        Question.ButtonTexts.push_back({QMessageBox::Yes, "Renumber planets"});
    }
    Question.DefaultButton = QMessageBox::Cancel;
    return ShowMessageRequest(Parent, Question);
}

} // namespace

bool TMainForm::ConfirmExport(int32_t Method) {
    const std::optional<TExportTarget> Target = ExportTargetOfMethod(Method);
    if (!Target || !Problems)
        return true;
    Problems->Refresh();
    const std::vector<TMapProblem> Findings = ExportFindings(Problems->Problems(), *Target);
    if (Findings.empty())
        return true;
    const QMessageBox::StandardButton Answer = AskAboutExport(this, Findings, *Target);
    if (Answer != QMessageBox::Yes)
        return Answer == QMessageBox::Save;
    RenumberPlanets();
    UpdateMenus(); // refreshes the problems too
    PB->update();
    // What renumbering can't mend (a name with a blank) is asked about once more.
    const std::vector<TMapProblem> Left = ExportFindings(Problems->Problems(), *Target);
    return Left.empty() || AskAboutExport(this, Left, *Target) == QMessageBox::Save;
}

void TMainForm::UpdateMenus() {
    Edit1->setEnabled(MapLoaded);
    Edit1->menuAction()->setEnabled(MapLoaded);
    // A disabled menu does not disable its commands' shortcuts; the commands themselves must be.
    for (QAction* Action : Edit1->actions())
        if (!Action->isSeparator())
            Action->setEnabled(MapLoaded);
    // No planet buffer exists: Cut, Copy and Paste stay shown and disabled.
    for (QAction* Action : {CutAction, CopyAction, PasteAction})
        Action->setEnabled(false);
    const QString UndoName = FromAnsi(EditHistory.UndoName());
    const QString RedoName = FromAnsi(EditHistory.RedoName());
    UndoAction->setText(UndoName.isEmpty() ? QStringLiteral("&Undo") : "&Undo " + UndoName);
    RedoAction->setText(RedoName.isEmpty() ? QStringLiteral("&Redo") : "&Redo " + RedoName);
    UndoAction->setEnabled(MapLoaded && EditHistory.CanUndo());
    RedoAction->setEnabled(MapLoaded && EditHistory.CanRedo());
    for (QAction* Action : {SaveMapAction, OptionsAction, ZoomInAction, ZoomOutAction,
                            ActualSizeAction, AppendMapAction, ExportPictureAction})
        Action->setEnabled(MapLoaded);
    RefreshTitle(); // the modified mark follows the edits
    // Every command that changes the map ends here, so the problems follow each change.
    RefreshProblems();
}

void TMainForm::SetBackground() {
    QPalette Palette = PB->palette();
    Palette.setColor(QPalette::Window, QColor(ColorToRgb(BackgroundColor)));
    PB->setPalette(Palette);
    PB->setAutoFillBackground(true);
}

void TMainForm::PBPaint(QPainter& Painter) {
    const QSize Size = PB->size();
    if (PaintBuffer.size() != Size)
        PaintBuffer = QImage(Size, QImage::Format_RGB32);
    if (PaintBuffer.isNull())
        return;
    TPaintOptions Options = PaintOptions;
    Options.SelectionRings = true; // the window shows the selection; exported pictures don't
    PaintMap(PaintBuffer, Options);
    Painter.drawImage(0, 0, PaintBuffer);
    UpdateStatusPanels();
}

QString TMainForm::StatusNumber(double Value) {
    return QString::fromStdString(RealToText(Value)).replace('.', QLocale().decimalPoint());
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    FitFrame();
    if (!ActivatedOnce) {
        ActivatedOnce = true;
        // After the window is on screen, so it stands behind the generation dialog.
        QTimer::singleShot(0, this, &TMainForm::FirstActivation);
    }
}

void TMainForm::moveEvent(QMoveEvent* Event) {
    QMainWindow::moveEvent(Event);
    FitFrame(); // the window manager moves the window when it puts its frame around it
}

void TMainForm::FitFrame() {
    // The starting size counts the frame, which the window system tells only once the
    // window is on screen, often some time after it was shown.
    if (FrameFitted || !isVisible() || isMaximized() || isFullScreen())
        return;
    if ((frameGeometry().size() - size()).isNull())
        return;
    FrameFitted = true;
    PlaceWithOuterSize(this, OuterSize);
}

void TMainForm::FirstActivation() {
    FormActivate();
    FillTemplateList();
    // A map named on the command line opens instead; one that cannot be read leaves the
    // usual messages and then the generation dialog.
    if (StartFile.empty() || !OpenStartFile())
        NewMapActionExecute();
}

void TMainForm::ShowLoaderWarnings(const TMapFileError& Error) {
    for (const TMapWarning& Warning : Error.Warnings) {
        if (Warning.Detail.empty()) {
            ShowMessageBox(this, QMessageBox::Warning, "Orvandel - Warning", FromAnsi(Warning.Text),
                           QMessageBox::Ok);
            continue;
        }
        TMessageRequest Request;
        Request.Icon = QMessageBox::Warning;
        Request.Caption = "Orvandel - Warning";
        Request.Text = FromAnsi(Warning.Text);
        Request.Detail = FromAnsi(Warning.Detail);
        Request.Buttons = QMessageBox::Ok;
        ShowMessageRequest(this, Request);
    }
}

void TMainForm::SetStartFile(const std::string& FileName) {
    StartFile = FileName;
}

bool TMainForm::OpenStartFile() {
    bool Loaded = false;
    try {
        const int32_t Method =
            SelectMethod(Definitions ? ReadFormatEntries(*Definitions, TFormatDirection::Load)
                                     : std::vector<TFormatEntry>(),
                         TFormatDirection::Load, StartFile, std::nullopt);
        TMapFileError LoadError;
        const std::optional<TMapLoadResult> Result =
            LoadMapWithMethod(Method, StartFile, false, &LoadError);
        ShowLoaderWarnings(LoadError);
        if (Result && *Result != TMapLoadResult::Done)
            Message(QMessageBox::Warning, "Orvandel - Error", "Error encounter while loading map !",
                    QMessageBox::Ok);
        Loaded = Result && *Result == TMapLoadResult::Done && MapLoaded;
        if (Loaded) {
            MapFileName = QFile::decodeName(QByteArray::fromStdString(StartFile));
            RememberMapFile(StartFile, Method);
        }
    } catch (const EFormatSelectionError& Error) {
        // No method is given here, so the file name matched no entry: list the entries.
        Message(QMessageBox::Warning, "Orvandel - Warning", FromAnsi(NoMatchingFormatText(Error)),
                QMessageBox::Ok);
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
    UpdateMenus();
    if (Loaded) {
        SetMapTitle();
        ResetView();
    }
    PB->update();
    return Loaded;
}

void TMainForm::FormActivate() {
    SetBackground();
    SetPaintSize(PB->width(), PB->height());
}

void TMainForm::FormResize() {
    SetPaintSize(PB->width(), PB->height());
    ClampScale();
    PB->update();
}

void TMainForm::keyPressEvent(QKeyEvent* Event) {
    const QString Text = Event->text();
    if (Text.size() == 1 && (Text[0] == '*' || Text[0] == '+' || Text[0] == '-')) {
        FormKeyPress(Text[0]);
        return;
    }
    // The arrow keys pan the view by a tenth of its width or height.
    const int Columns = PaintWidth / 10, Rows = PaintHeight / 10;
    const std::pair<int, int> Pan = Event->key() == Qt::Key_Left    ? std::pair{-Columns, 0}
                                    : Event->key() == Qt::Key_Right ? std::pair{Columns, 0}
                                    : Event->key() == Qt::Key_Up    ? std::pair{0, -Rows}
                                    : Event->key() == Qt::Key_Down  ? std::pair{0, Rows}
                                                                    : std::pair{0, 0};
    if (Pan != std::pair{0, 0} && Event->modifiers() == Qt::NoModifier) {
        if (PointerState == 0 && PanByPixels(Pan.first, Pan.second))
            PB->update();
        return;
    }
    QMainWindow::keyPressEvent(Event);
}

void TMainForm::FormKeyPress(QChar Key) {
    if (Key == '*')
        ActualSizeActionExecute();
    else if (Key == '+')
        ZoomInActionExecute();
    else if (Key == '-')
        ZoomOutActionExecute();
}

void TMainForm::ZoomInActionExecute() {
    if (ZoomInStep())
        PB->update();
}

void TMainForm::ZoomOutActionExecute() {
    if (ZoomOutStep())
        PB->update();
}

void TMainForm::ActualSizeActionExecute() {
    if (!MapLoaded)
        return;
    ActualSizeStep();
    PB->update();
}

void TMainForm::ColourByRaceActionExecute() {
    PaintOptions.ColourByRace = ColourByRaceAction->isChecked();
    SaveViewPreferences(PaintOptions);
    PB->update();
}

void TMainForm::SmoothDrawingActionExecute() {
    PaintOptions.Smooth = SmoothDrawingAction->isChecked();
    SaveViewPreferences(PaintOptions);
    PB->update();
}

void TMainForm::ChooseColor(int32_t& Variable, const std::string& Key) {
    QColor Colour(ColorToRgb(Variable));
    if (RunColorDialog(this, Colour))
        Variable = static_cast<int32_t>(static_cast<uint32_t>(Colour.red()) |
                                        static_cast<uint32_t>(Colour.green()) << 8 |
                                        static_cast<uint32_t>(Colour.blue()) << 16);
    if (UpperCase(Key) == "BACKGROUND")
        SetBackground();
    PB->update();
    try {
        if (Definitions)
            Definitions->WriteInteger("Colors", Key, Variable);
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
}

void TMainForm::ColorItemClick(int Index) {
    ChooseColor(*ColorSettings[Index].Variable, ColorSettings[Index].Key);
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

void TMainForm::ShowError(const QString& Text) {
    Message(QMessageBox::Critical, "Orvandel - Error", Text, QMessageBox::Ok);
}

void TMainForm::SetMapTitle() {
    TitleBase = BaseTitle + " - " + FromAnsi(GameName);
    RefreshTitle();
}

bool TMainForm::AskSaveChanges(const QString& Caption) {
    const auto Answer = Message(QMessageBox::Question, Caption, ChangedQuestion,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes goes on only once the map is saved whole: a cancelled or failed save, or an
    // export, which holds part of the map, keeps it.
    if (Answer == QMessageBox::Yes)
        return SaveMap() && !MapModified;
    return Answer == QMessageBox::No;
}

bool TMainForm::MayDropMap() {
    try {
        return !(MapLoaded && MapModified) || AskSaveChanges("Orvandel");
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
        return false;
    }
}

void TMainForm::NewMapActionExecute() {
    if (!MayDropMap())
        return;
    MapLoaded = false;
    MapModified = false;
    MapFileName.clear();
    ClearEditHistory();
    PB->update();
    const int Outcome = MapGenerateForm ? MapGenerateForm->exec() : QDialog::Rejected;
    if (Outcome == QDialog::Accepted) {
        MapLoaded = true;
        ResetView();
        SetMapTitle();
    } else {
        TitleBase = BaseTitle;
        RefreshTitle();
    }
    ClearEditHistory();        // the generation dialog has rewritten the table
    Planets[0].Selected = 255; // the first planet of a new map starts selected
    PickedPlanet = 0;
    TargetPlanet = 0;
    UpdateMenus();
    PB->update();
    // The dialog's "Open map..." button: the Load command, with no map to lose.
    if (Outcome == TMapGenerateForm::OpenMapResult) {
        MapModified = false; // what the dialog generated was never taken
        try {
            LoadMap();
        } catch (const std::exception& Error) {
            ShowError(FromAnsi(Error.what()));
        }
    }
}

TFileDialogRequest TMainForm::PrepareFileDialog(bool Save) {
    TFileDialogRequest Request;
    Request.Save = Save;
    Request.Title = Save ? "Save map" : "Open map";
    Request.Directory =
        QFile::decodeName(QByteArray::fromStdString(AppDir + "Maps" + PathDelimiter));
    Request.FileName = Save ? FromAnsi(GameName) : QString();
    Request.FilterIndex = 1;
    QString& DefaultSuffix = Save ? SaveDefaultSuffix : OpenDefaultSuffix;
    Request.DefaultSuffix = DefaultSuffix;
    if (!Definitions)
        return Request;
    // The method number is read again when a file is confirmed.
    for (const TFormatEntry& Entry : ReadFormatEntries(*Definitions, DirectionOf(Save))) {
        const QString Mask = FromAnsi(Entry.Mask);
        const QString Description = FromAnsi(Entry.Description);
        const QString Suffix = FromAnsi(MaskExtension(Entry.Mask));
        if (Entry.Index == 1)
            Request.DefaultSuffix = DefaultSuffix = Suffix;
        // Qt separates the patterns of one filter with blanks, the entries with ";".
        Request.Filters << Description + " (" + QString(Mask).replace(';', ' ') + ")";
        Request.Suffixes << Suffix;
    }
    return Request;
}

// The format entry the dialog's filter index points at; its method number is read again.
static TFormatEntry ChosenEntry(bool Save, int Index) {
    return Definitions ? ReadFormatEntry(*Definitions, DirectionOf(Save), Index) : TFormatEntry();
}

// The confirmed file name, with the chosen format's extension when it was typed without
// one. An existing file is opened as it was chosen.
static std::string ChosenFileName(const TFileDialogRequest& Request, const TFormatEntry& Entry) {
    const std::string Typed = FileNameOf(Request.FileName);
    if (!Request.Save && QFileInfo(Request.FileName).isFile())
        return Typed;
    return FileNameForFormat(Typed, Entry.Mask, FileNameOf(Request.DefaultSuffix));
}

void TMainForm::LoadMapFile(bool Append) {
    TFileDialogRequest Request = PrepareFileDialog(false);
    if (!RunFileDialog(this, Request))
        return;
    const TFormatEntry Entry = ChosenEntry(false, Request.FilterIndex);
    const int32_t Method = FormatMethod(Entry);
    const std::string FileName = ChosenFileName(Request, Entry);
    TMapFileError Error;
    TAppendSession AppendStep;
    const std::optional<TMapLoadResult> Result =
        LoadMapWithMethod(Method, FileName, Append, &Error);
    if (!Append && Result && *Result == TMapLoadResult::Done && MapLoaded) {
        MapFileName = QFile::decodeName(QByteArray::fromStdString(FileName));
        RememberMapFile(FileName, Method);
    }
    ShowLoaderWarnings(Error);
    // A loaded map starts a new history; an append is one step of it, after the steps
    // before.
    if (!Append)
        ClearEditHistory();
    else if (Result && *Result == TMapLoadResult::Done)
        AppendStep.Commit();
    PlanetGridChanged();
    if (!Result)
        Message(QMessageBox::Warning, "Orvandel - Warning", "Incorrect number of loading method !",
                QMessageBox::Ok);
    else if (*Result != TMapLoadResult::Done)
        Message(QMessageBox::Warning, "Orvandel - Error", "Error encounter while loading map !",
                QMessageBox::Ok, ErrorDetail(Error));
    UpdateMenus();
    SetMapTitle();
}

void TMainForm::ExportPictureActionExecute() {
    if (!MapLoaded)
        return;
    if (!ExportPictureForm)
        ExportPictureForm = new TExportPictureForm(this);
    if (ExportPictureForm->exec() != QDialog::Accepted)
        return;
    const int32_t Width = ExportPictureForm->WidthEdit->value();
    const int32_t Height = ExportPictureForm->HeightEdit->value();
    const TMapFrame Frame = ExportPictureForm->CurrentViewButton->isChecked()
                                ? CurrentViewFrame(Width, Height)
                                : WholeGalaxyFrame(Width, Height);
    TFileDialogRequest Request;
    Request.Save = true;
    Request.Title = "Export picture";
    Request.Directory =
        QFile::decodeName(QByteArray::fromStdString(AppDir + "Maps" + PathDelimiter));
    Request.FileName = FromAnsi(GameName);
    Request.Filters = QStringList{"PNG picture (*.png)", "SVG picture (*.svg)"};
    Request.DefaultSuffix = "png";
    if (!RunFileDialog(this, Request))
        return;
    // The type follows the name; a name without a picture extension gets the chosen type's.
    QString FileName = Request.FileName;
    if (PictureKindOf(FileName) == TPictureKind::Unknown)
        FileName += Request.FilterIndex == 2 ? ".svg" : ".png";
    QString Error;
    if (!SaveMapPicture(FileName, Frame, PaintOptions, Error))
        Message(QMessageBox::Warning, "Orvandel - Error", Error, QMessageBox::Ok);
}

void TMainForm::LoadMap() {
    LoadMapFile(false);
    ResetView();
    PB->update();
}

void TMainForm::LoadMapActionExecute() {
    try {
        if (MapModified && !AskSaveChanges("Orvandel - Warning"))
            return;
        LoadMap();
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
}

void TMainForm::AppendMapActionExecute() {
    try {
        LoadMapFile(true);
        PB->update();
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
}

bool TMainForm::SaveMap() {
    bool Saved = false;
    TFileDialogRequest Request = PrepareFileDialog(true);
    if (RunFileDialog(this, Request)) {
        const TFormatEntry Entry = ChosenEntry(true, Request.FilterIndex);
        const int32_t Method = FormatMethod(Entry);
        if (!ConfirmExport(Method)) {
            ResetView();
            PB->update();
            return false;
        }
        TMapFileError Error;
        const std::optional<TMapSaveResult> Result =
            SaveMapWithMethod(Method, ChosenFileName(Request, Entry), &Error);

        if (!Result)
            Message(QMessageBox::Warning, "Orvandel - Warning",
                    "Incorrect number of saving method !", QMessageBox::Ok);
        else if (*Result == TMapSaveResult::FewRaceLines)
            ShowMessageRequest(this, {QMessageBox::Warning, "Orvandel - Error",
                                      "Error encounter while saving map !",
                                      FromAnsi(MissingRacesDetail(RaceList.Count(), RaceCount))});
        else if (*Result != TMapSaveResult::Written)
            Message(QMessageBox::Warning, "Orvandel - Error", "Error encounter while saving map !",
                    QMessageBox::Ok, ErrorDetail(Error));
        Saved = Result && *Result == TMapSaveResult::Written;
        const std::string FileName = ChosenFileName(Request, Entry);
        if (Saved && LoadMethodForSave(Method) > 0) {
            MapFileName = QFile::decodeName(QByteArray::fromStdString(FileName));
            RememberMapFile(FileName, LoadMethodForSave(Method));
        }
        UpdateMenus();
    }
    ResetView();
    PB->update();
    return Saved;
}

void TMainForm::SaveMapActionExecute() {
    try {
        SaveMap();
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
}

void TMainForm::FillTemplateList() {
    if (!MapGenerateForm)
        return;
    QComboBox* List = MapGenerateForm->ConfigsList;
    List->clear();
    if (!GalaxyConfig)
        return;
    TStringList Names;
    GalaxyConfig->GetTemplateNames(Names);
    for (const std::string& Name : Names.Lines)
        if (GalaxyConfig->TemplateIsFor(Name, GeneratorName))
            List->addItem(FromAnsi(Name));
    if (List->count() > 0)
        List->setCurrentIndex(0);
}

bool TMainForm::FormCloseQuery(bool CanCancel) {
    if (!MapModified)
        return true;
    QMessageBox::StandardButtons Buttons = QMessageBox::Yes | QMessageBox::No;
    if (CanCancel)
        Buttons |= QMessageBox::Cancel;
    const auto Answer =
        Message(QMessageBox::Question, "Orvandel - Warning", ChangedQuestion, Buttons);
    // A map that was not saved, or saved only in part (an export), keeps the program open.
    if (Answer == QMessageBox::Yes)
        return (SaveMap() && !MapModified) || !CanCancel;
    return Answer == QMessageBox::No || !CanCancel;
}

void TMainForm::FormDestroy() {
    if (ExitHandled)
        return;
    ExitHandled = true;
    // Ending without closing the window first (the program is being stopped): the map can
    // still be saved, but the program cannot stay.
    if (!CloseQueried) {
        try {
            FormCloseQuery(false);
        } catch (const std::exception& Error) {
            ShowError(FromAnsi(Error.what()));
        }
    }
    if (GeneratorLoaded())
        UnloadGenerator();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    if (!ExitHandled) {
        bool MayClose = false;
        try {
            MayClose = FormCloseQuery(true);
        } catch (const std::exception& Error) {
            ShowError(FromAnsi(Error.what()));
        }
        if (!MayClose) {
            Event->ignore();
            return;
        }
        CloseQueried = true;
        FormDestroy();
    }
    SaveMainWindowGeometry(saveGeometry());
    Event->accept();
}

void TMainForm::PropertyActionExecute() {
    if (!MayDropMap())
        return;
    if (PropertyEditForm)
        PropertyEditForm->exec();
    // A plug-in load drops the map: its game name and its edit steps go with it.
    if (!MapLoaded) {
        ClearEditHistory();
        TitleBase = BaseTitle;
        RefreshTitle();
    }
    FillTemplateList();
    PB->update();
    UpdateMenus();
}

void TMainForm::Mainproperty1Click() {
    if (ConfigEditForm)
        ConfigEditForm->exec();
    if (Problems)
        Problems->DefinitionsChanged(); // the production items may have changed
    RefreshProblems();
}

// Commands whose dialogs or editing are not built yet: present, and they do nothing.

void TMainForm::OptionsActionExecute() {
    if (!GameParamsForm)
        return;
    if (GameParamsForm->exec() == QDialog::Accepted)
        EditHistory.ChangedOutside(); // no undo step leads back to the map before it
    SetMapTitle();                    // also after Cancel
    UpdateMenus();
}

void TMainForm::About2Click() {
    if (AboutForm)
        AboutForm->exec();
}

void TMainForm::DeleteActionExecute() {
    if (PlanetCount == 0)
        return;
    if (Message(QMessageBox::Question, "Orvandel - Attention",
                "Are you sure to remove selected planet(s) ?",
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    DeleteSelectedPlanets();
    PickedPlanet = 0;
    TargetPlanet = 0;
    UpdateMenus();
    PB->update();
}

void TMainForm::SelectAllActionExecute() {
    SelectAllPlanets();
    PB->update();
}

// The planet types of the map's template, for the planet editor.
static std::vector<std::string> TemplateTypeNames() {
    TStringList Types;
    if (GalaxyConfig)
        GalaxyConfig->GetTypeNames(Types);
    return Types.Lines;
}

void TMainForm::ChangeActionExecute() {
    if (!MapLoaded || !EditPlanetForm)
        return;
    const int32_t Index = SingleSelectedPlanet();
    if (Index < 0) {
        SBPanel[2]->setText("Select exactly one planet to change it");
        return;
    }
    TPlanetEditSession Session = TPlanetEditSession::ForChange(static_cast<uint32_t>(Index));
    EditPlanetForm->SetTypeNames(TemplateTypeNames());
    EditPlanetForm->PlanetIndex = Index;
    if (EditPlanetForm->exec() == QDialog::Accepted) {
        Session.Commit();
        UpdateMenus();
        PB->update();
    }
}

void TMainForm::InsertActionExecute() {
    InsertPlanetAt(ViewCenterX, ViewCenterY);
}

void TMainForm::InsertPlanetAt(double X, double Y) {
    if (!MapLoaded || PlanetCount >= MaxPlanets || !EditPlanetForm)
        return;
    TPlanetEditSession Session = TPlanetEditSession::ForInsert();
    EditPlanetForm->SetTypeNames(TemplateTypeNames());
    EditPlanetForm->PlanetIndex = -1;
    EditPlanetForm->InsertX = X;
    EditPlanetForm->InsertY = Y;
    if (EditPlanetForm->exec() == QDialog::Accepted) {
        Session.Commit();
        PickedPlanet = static_cast<int32_t>(PlanetCount) - 1;
        TargetPlanet = PickedPlanet;
        UpdateMenus();
    }
    PB->update();
}

void TMainForm::UndoActionExecute() {
    StepHistory(true);
}

void TMainForm::RedoActionExecute() {
    StepHistory(false);
}

void TMainForm::StepHistory(bool Back) {
    if (!MapLoaded || PointerState != 0)
        return; // not in the middle of a gesture
    try {
        if (Back)
            EditHistory.Undo();
        else
            EditHistory.Redo();
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
    PickedPlanet = 0;
    TargetPlanet = 0;
    UpdateMenus();
    PB->update();
}

namespace {

TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers) {
    return {Modifiers.testFlag(Qt::ShiftModifier), Modifiers.testFlag(Qt::ControlModifier),
            Modifiers.testFlag(Qt::AltModifier)};
}

TPointerButton ButtonOf(Qt::MouseButton Button) {
    return Button == Qt::LeftButton    ? TPointerButton::Left
           : Button == Qt::RightButton ? TPointerButton::Right
                                       : TPointerButton::Middle;
}

std::string DecimalPoint() {
    return ToAnsi(QLocale().decimalPoint());
}

} // namespace

void TMainForm::ApplyPointerResult(const TPointerResult& Result) {
    for (int I = 0; I < 3; ++I)
        if (Result.Panel[I])
            SBPanel[I]->setText(FromAnsi(*Result.Panel[I]));
    if (Result.UpdateMenus)
        UpdateMenus();
    if (Result.Repaint)
        PB->update();
    if (Result.Insert)
        InsertPlanetAt(Result.InsertX, Result.InsertY);
}

void TMainForm::PBMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (Button == Qt::RightButton && Shift == Qt::ShiftModifier && PointerState == 0) {
        ShowMapMenu(X, Y); // Shift+right click: free in the pointer's gestures
        return;
    }
    if (BandMouseDown(Button, Shift, X, Y))
        return;
    ApplyPointerResult(PointerDown(ButtonOf(Button), ShiftStateOf(Shift), X, Y, DecimalPoint()));
}

void TMainForm::PBMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
    if (BandMouseMove(X, Y))
        return;
    ApplyPointerResult(PointerMove(ShiftStateOf(Shift), X, Y, DecimalPoint()));
}

void TMainForm::PBMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (BandMouseUp(Button, X, Y))
        return;
    ApplyPointerResult(PointerUp(ButtonOf(Button), ShiftStateOf(Shift), X, Y, DecimalPoint()));
}

void TMainForm::PBMouseWheel(int Angle, int X, int Y) {
    // One notch is 120; finer wheels add up to whole steps.
    WheelRemainder += Angle;
    bool Changed = false;
    for (; WheelRemainder >= 120; WheelRemainder -= 120)
        Changed |= ZoomAtPixel(true, X, Y);
    for (; WheelRemainder <= -120; WheelRemainder += 120)
        Changed |= ZoomAtPixel(false, X, Y);
    if (Changed)
        PB->update();
}

// Desktop conveniences: Find, the recent maps, Exit, the status read-outs, the title's file
// name and modified mark, and the rectangle selection.

void TMainForm::BuildDesktopCommands() {
    FindAction = MakeAction("FindAction", "Edit", "&Find...", "Find a planet by number or name",
                            QKeySequence("Ctrl+F"));
    FindNextAction = MakeAction("FindNextAction", "Edit", "Find &next",
                                "Find the next planet with the number or name last searched for",
                                QKeySequence("F3"));
    ExitAction = MakeAction("ExitAction", "Files", "E&xit", "Close Orvandel", QKeySequence());
    Edit1->insertActions(InsertAction, {FindAction, FindNextAction});
    Edit1->insertSeparator(InsertAction);

    RecentMaps1 = new QMenu("&Recent maps", this);
    RecentMaps1->setObjectName("RecentMaps1");
    RecentMaps1->setToolTipsVisible(true); // the full path of each file
    Files1->insertMenu(ExportPictureAction, RecentMaps1);
    Files1->addSeparator();
    Files1->addAction(ExitAction);
    for (QMenu* Menu : {Files1, Edit1, View1, Colors1, Help1})
        Menu->setToolTipsVisible(true);
    connect(RecentMaps1, &QMenu::aboutToShow, this, &TMainForm::FillRecentMapsMenu);
    connect(FindAction, &QAction::triggered, this, &TMainForm::FindActionExecute);
    connect(FindNextAction, &QAction::triggered, this, &TMainForm::FindNextActionExecute);
    connect(ExitAction, &QAction::triggered, this, &TMainForm::ExitActionExecute);
    FillRecentMapsMenu();
    FindPlanetForm = new TFindPlanetForm(this);
}

void TMainForm::BuildStatusPanels() {
    QStatusBar* SB = statusBar();
    auto Panel = [SB](const char* Name, const QString& Tip) {
        auto* Label = new QLabel(SB);
        Label->setObjectName(Name);
        Label->setToolTip(Tip);
        SB->addPermanentWidget(Label);
        return Label;
    };
    PlanetsPanel = Panel("PlanetsPanel", "Planets of the map");
    SelectedPanel = Panel("SelectedPanel", "Selected planets");
    ZoomPanel = Panel("ZoomPanel", "Zoom: 100% shows the whole galaxy");
}

void TMainForm::UpdateStatusPanels() {
    QString PlanetsText, SelectedText, Zoom;
    if (MapLoaded) {
        const QLocale Locale;
        PlanetsText = "Planets: " + Locale.toString(PlanetCount);
        SelectedText = "Selected: " + Locale.toString(CountSelected());
        if (ViewScale > 0)
            Zoom = "Zoom: " +
                   Locale.toString(static_cast<qlonglong>(Round(FitScale() / ViewScale * 100))) +
                   "%";
    }
    // Unchanged texts are not set again: each new text lays out the status bar.
    for (const auto& [Label, Text] :
         {std::pair{PlanetsPanel, PlanetsText}, {SelectedPanel, SelectedText}, {ZoomPanel, Zoom}})
        if (Label->text() != Text)
            Label->setText(Text);
}

void TMainForm::RefreshTitle() {
    QString Title = TitleBase.isEmpty() ? BaseTitle : TitleBase;
    if (MapLoaded && !MapFileName.isEmpty())
        Title += " - " + QFileInfo(MapFileName).fileName();
    if (MapLoaded && MapModified)
        Title += " *";
    if (windowTitle() != Title)
        setWindowTitle(Title);
}

void TMainForm::ExitActionExecute() {
    close();
}

void TMainForm::FillRecentMapsMenu() {
    RecentMaps1->clear();
    const std::vector<TRecentFile> List = LoadRecentMaps();
    if (List.empty()) {
        RecentMaps1->addAction("(none)")->setEnabled(false);
        return;
    }
    for (int I = 0; I < static_cast<int>(List.size()); ++I) {
        const QString Path = QFile::decodeName(QByteArray::fromStdString(List[I].FileName));
        QString Caption = QString("&%1 %2").arg(I + 1 < 10 ? QString::number(I + 1) : "1&0",
                                                QFileInfo(Path).fileName());
        if (!List[I].Format.empty())
            Caption += " (" + FromAnsi(List[I].Format) + ")";
        QAction* Item = RecentMaps1->addAction(Caption);
        Item->setObjectName(QString("RecentMap%1").arg(I + 1));
        Item->setToolTip(Path);
        Item->setStatusTip(Path);
        connect(Item, &QAction::triggered, this, [this, I] { OpenRecentMap(I); });
    }
}

void TMainForm::RememberMapFile(const std::string& FileName, int32_t LoadMethod) {
    TRecentFile Entry;
    Entry.FileName = FileNameOf(
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(FileName))).absoluteFilePath());
    Entry.Method = LoadMethod;
    try {
        if (Definitions)
            for (const TFormatEntry& Format :
                 ReadFormatEntries(*Definitions, TFormatDirection::Load))
                if (FormatMethod(Format) == LoadMethod) {
                    Entry.Format = Format.Description;
                    break;
                }
    } catch (const std::exception&) {
        // A broken entry only leaves the format's name out of the list.
    }
    std::vector<TRecentFile> List = LoadRecentMaps();
    RememberRecentFile(List, Entry);
    SaveRecentMaps(List);
    FillRecentMapsMenu();
}

void TMainForm::OpenRecentMap(int Index) {
    std::vector<TRecentFile> List = LoadRecentMaps();
    if (Index < 0 || Index >= static_cast<int>(List.size()))
        return;
    const TRecentFile Entry = List[Index];
    const QString Path = QFile::decodeName(QByteArray::fromStdString(Entry.FileName));
    if (!QFileInfo(Path).isFile()) {
        ForgetRecentFile(List, Entry.FileName);
        SaveRecentMaps(List);
        FillRecentMapsMenu();
        Message(QMessageBox::Warning, "Orvandel - Warning",
                "The map " + Path + " no longer exists; it is removed from the recent maps.",
                QMessageBox::Ok);
        return;
    }
    try {
        if (MapModified && !AskSaveChanges("Orvandel - Warning"))
            return;
        LoadChosenFile(Entry.Method, Entry.FileName);
        ResetView();
        PB->update();
    } catch (const std::exception& Error) {
        ShowError(FromAnsi(Error.what()));
    }
}

void TMainForm::LoadChosenFile(int32_t Method, const std::string& FileName) {
    TMapFileError Error;
    const std::optional<TMapLoadResult> Result = LoadMapWithMethod(Method, FileName, false, &Error);
    ShowLoaderWarnings(Error);
    ClearEditHistory();
    PlanetGridChanged();
    if (!Result) {
        Message(QMessageBox::Warning, "Orvandel - Warning", "Incorrect number of loading method !",
                QMessageBox::Ok);
    } else if (*Result != TMapLoadResult::Done) {
        Message(QMessageBox::Warning, "Orvandel - Error", "Error encounter while loading map !",
                QMessageBox::Ok, ErrorDetail(Error));
    } else if (MapLoaded) {
        MapFileName = QFile::decodeName(QByteArray::fromStdString(FileName));
        RememberMapFile(FileName, Method);
    }
    UpdateMenus();
    SetMapTitle();
}

void TMainForm::FindActionExecute() {
    if (!MapLoaded)
        return;
    FindPlanetForm->FindEdit->setText(LastFindQuery);
    if (FindPlanetForm->exec() != QDialog::Accepted)
        return;
    LastFindQuery = FindPlanetForm->FindEdit->text();
    FindAndShowPlanet(LastFindQuery, -1);
}

void TMainForm::FindNextActionExecute() {
    if (!MapLoaded)
        return;
    if (LastFindQuery.trimmed().isEmpty()) {
        FindActionExecute();
        return;
    }
    FindAndShowPlanet(LastFindQuery, LastFoundPlanet);
}

bool TMainForm::FindAndShowPlanet(const QString& Query, int32_t After) {
    if (!MapLoaded || PointerState != 0)
        return false;
    std::string Text;
    QString Ignored;
    // A character the map's code page lacks is in no planet's name.
    const int32_t Index = TryToAnsi(Query, Text, Ignored) ? FindPlanet(Text, After) : -1;
    if (Index < 0) {
        Message(QMessageBox::Information, "Orvandel",
                "No planet has the number or name \"" + Query.trimmed() + "\".", QMessageBox::Ok);
        return false;
    }
    LastFoundPlanet = Index;
    ClearSelection();
    Planets[Index].Selected = SelectedMark;
    PickedPlanet = Index;
    TargetPlanet = Index;
    ViewCenterX = Planets[Index].X;
    ViewCenterY = Planets[Index].Y;
    SBPanel[2]->setText(FromAnsi(PlanetStatusText(Index, DecimalPoint())));
    PB->update();
    return true;
}

bool TMainForm::BandMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    // Ctrl+Shift+left drag is free in the pointer's rules; Alt added keeps the selection.
    if (Button != Qt::LeftButton || !MapLoaded || PointerState != 0 || BandActive ||
        !Shift.testFlag(Qt::ControlModifier) || !Shift.testFlag(Qt::ShiftModifier))
        return false;
    BandActive = true;
    BandAdd = Shift.testFlag(Qt::AltModifier);
    BandOrigin = QPoint(X, Y);
    if (!Band) {
        Band = new QRubberBand(QRubberBand::Rectangle, PB);
        Band->setObjectName("Band");
    }
    Band->setGeometry(QRect(BandOrigin, QSize(1, 1)));
    Band->show();
    return true;
}

bool TMainForm::BandMouseMove(int X, int Y) {
    if (!BandActive)
        return false;
    Band->setGeometry(QRect(BandOrigin, QPoint(X, Y)).normalized());
    SBPanel[0]->setText("X: " + StatusNumber(ScreenToWorldX(X)));
    SBPanel[1]->setText("Y: " + StatusNumber(ScreenToWorldY(Y)));
    return true;
}

bool TMainForm::BandMouseUp(Qt::MouseButton Button, int X, int Y) {
    if (!BandActive)
        return false;
    if (Button != Qt::LeftButton)
        return true; // the band ends with the button that started it
    BandActive = false;
    Band->hide();
    const uint32_t Inside = SelectInScreenRectangle(BandOrigin.x(), BandOrigin.y(), X, Y, BandAdd);
    TargetPlanet = PickedPlanet; // no distance line
    SBPanel[2]->setText(QString("%1 planets in the rectangle").arg(QLocale().toString(Inside)));
    PB->update();
    return true;
}
