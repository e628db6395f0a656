// The main window: start-up, menus and commands, zoom, colours, resizing and the file
// commands on a whole road from a generated map to saved, loaded and appended files.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>
#include <memory>
#include <set>

#include "StoreCopy.h"
#include "WindowTestSupport.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/program/Startup.h"
#include "core/view/MapView.h"
#include "gui/about/AboutFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"
#include "gui/painting/MapPainter.h"
#include "gui/widgets/WindowPlacement.h"

namespace {

const char* const Formats = "[Exchange]\r\nSaveCount=3\r\n"
                            "Save1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "Save2=2,\"*.mkg\",\"Exchange maps\"\r\n"
                            "Save3=3,\"*.rep\",\"Turn zero report\"\r\n"
                            "LoadCount=2\r\n"
                            "Load1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "Load2=2,\"*.mkg\",\"Exchange maps\"\r\n"
                            "[Production]\r\nCount=1\r\nProd1=Drive,\"Drive\"\r\n"
                            "DefaultHW=Drive\r\nDefaultDW=Drive\r\nDefaultOther=Drive\r\n";

} // namespace

Q_DECLARE_METATYPE(int32_t*)

class MainWindowTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // Starts the program in a test folder with Fixed.dll loaded and shows the main window;
    // the generation dialog it opens makes a map of 2 races and 10 planets, or is cancelled.
    void Start(const char* DefineLst, bool MakeMap) {
        QVERIFY(StartIn(DefineLst, FixedTemplates));
        if (MakeMap) {
            QVERIFY(ShowWithNewMap("1000", "2", "10"));
            return;
        }
        bool Shown = false;
        WhenShown(MapGenerateForm, [&]() {
            Shown = true;
            QTest::mouseClick(MapGenerateForm->Button3, Qt::LeftButton);
        });
        MainForm->show();
        QTRY_VERIFY(Shown);
        QTRY_VERIFY(!MapGenerateForm->isVisible());
    }
    void Answer(const QString& Name, int FilterIndex) {
        Dialogs->FileAnswers.push_back({Folder->File("Maps/" + Name), FilterIndex});
    }
    QStringList MessageTexts() const {
        QStringList Texts;
        for (const TMessageRecord& M : Dialogs->Messages)
            Texts << M.Caption + ": " + M.Text;
        return Texts;
    }

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { StopAndClean(); }

    void StartsWithDefaultsWithoutDefinitions() {
        TTestFolder Here(nullptr, FixedTemplates, true);
        std::string Error;
        QVERIFY2(StartProgram(Here.Path(), Error), Error.c_str());
        QCOMPARE(BackgroundColor, 0x000000);
        QCOMPARE(SelectedColor, 0xFFFFFF);
        QCOMPARE(DistanceColor, 0x808080);
        QCOMPARE(HomeWorldColor, 0xFFFF00);
        QCOMPARE(DaughterWorldColor, 0xFF0000);
        QCOMPARE(UninhabitedColor, 0x008000);
        QCOMPARE(Retries, 100000);
        QVERIFY(GeneratorLoaded());
        QCOMPARE(GeneratorName, std::string("Internal.dll"));
        ShutDown();
        QVERIFY(!GeneratorLoaded());
    }

    void StartsWithTheFolderDefinitions() {
        TTestFolder Here(
            "[colors]\r\nBACKGROUND=$10\r\nHW=255\r\n[GenerateParams]\r\nRetries=7\r\n",
            FixedTemplates, true);
        std::string Error;
        QVERIFY2(StartProgram(Here.Path(), Error), Error.c_str());
        QCOMPARE(BackgroundColor, 16);
        QCOMPARE(HomeWorldColor, 255);
        QCOMPARE(Retries, 7);
        ShutDown();
    }

    void StartUpEndsWithoutInternalDll() {
        TTestFolder Here("", FixedTemplates, false);
        std::string Error;
        QVERIFY(!StartProgram(Here.Path(), Error));
        QCOMPARE(QString::fromStdString(Error),
                 QString::fromStdString("Can't load " + Here.Path() + "DLLs" + PathDelimiter +
                                        "Internal.dll !"));
        QVERIFY(Definitions == nullptr);
        QVERIFY(GalaxyConfig == nullptr);
    }

    void CommandsCarryTheirCaptionsHintsAndShortcuts_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Category");
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Hint");
        QTest::addColumn<QString>("Shortcut");
        auto Row = [](const char* N, const char* C, const char* Cap, const char* H, const char* S) {
            QTest::newRow(N) << N << C << Cap << H << S;
        };
        Row("NewMapAction", "Files", "&New", "Create new map", "Ctrl+N");
        Row("SaveMapAction", "Files", "&Save", "Save map", "Ctrl+S");
        Row("LoadMapAction", "Files", "&Load", "Load map", "Ctrl+L");
        Row("AppendMapAction", "Files", "Append map", "", "");
        Row("PropertyAction", "Files", "&Property", "Property of Orvandel", "Ctrl+P");
        Row("CutAction", "Edit", "Cu&t", "Cut selected planets into buffer", "Ctrl+X");
        Row("CopyAction", "Edit", "&Copy", "Copy selected planets into buffer", "Ctrl+C");
        Row("PasteAction", "Edit", "&Paste", "Paste planets from buffer at screen center",
            "Ctrl+V");
        Row("DeleteAction", "Edit", "&Delete", "Delete selected planets", "Shift+Del");
        Row("SelectAllAction", "Edit", "Se&lect all", "Select all planets", "Ctrl+A");
        Row("InsertAction", "Edit", "&Insert", "Insert planet at screen center", "Shift+Ins");
        Row("ChangeAction", "Edit", "C&hange", "Change selected planet info", "Ctrl+E");
        Row("InsertMouseAction", "Edit", "Insert planet at current mouse position", "", "");
        Row("OptionsAction", "Options", "&Options", "", "");
        Row("ZoomInAction", "View", "Zoom &In", "", "Ctrl+I");
        Row("ZoomOutAction", "View", "Zoom &Out", "", "Ctrl+U");
        Row("ActualSizeAction", "View", "&Actual size", "", "Ctrl+Q");
    }
    void CommandsCarryTheirCaptionsHintsAndShortcuts() {
        QFETCH(QString, Name);
        QFETCH(QString, Category);
        QFETCH(QString, Caption);
        QFETCH(QString, Hint);
        QFETCH(QString, Shortcut);
        TMainForm Form;
        auto* Action = Form.findChild<QAction*>(Name);
        QVERIFY(Action);
        QCOMPARE(Action->text(), Caption);
        QCOMPARE(Action->property("Category").toString(), Category);
        QCOMPARE(Action->property("Hint").toString(), Hint);
        QCOMPARE(Action->shortcut(), QKeySequence(Shortcut));
        // The hint is not displayed: a menu item under the pointer leaves the status bar alone.
        Form.SBPanel[2]->setText("message");
        Action->showStatusText(Form.menuBar()); // as a hovered menu item does
        QCOMPARE(Form.statusBar()->currentMessage(), QString());
        QVERIFY(!Form.SBPanel[2]->isHidden());
    }

    void MenusFollowTheTable() {
        TMainForm Form;
        QCOMPARE(Form.windowTitle(), QString("Orvandel (Windows Version)"));
        QStringList Top;
        for (QAction* A : Form.menuBar()->actions())
            Top << A->text();
        QCOMPARE(Top, QStringList({"&Files", "&Edit", "&View", "&Options", "&Help"}));
        QStringList Files;
        for (QAction* A : Form.Files1->actions())
            Files << (A->isSeparator() ? "-" : A->text());
        QCOMPARE(Files, QStringList({"&New", "&Save", "&Load", "Append map", "Export picture...",
                                     "-", "&Property", "&Main property"}));
        QStringList Colours;
        for (QAction* A : Form.Colors1->actions())
            Colours << (A->isSeparator() ? "-" : A->text());
        QCOMPARE(Colours, QStringList({"Background", "Distance", "-", "Selected", "Home Worlds",
                                       "Daughter Worlds", "Uninhabited"}));
        // No map yet: the map commands start disabled.
        for (QAction* A : {Form.SaveMapAction, Form.OptionsAction, Form.ZoomInAction,
                           Form.ZoomOutAction, Form.ActualSizeAction, Form.AppendMapAction,
                           Form.DeleteAction, Form.Edit1->menuAction()})
            QVERIFY2(!A->isEnabled(), qPrintable(A->text()));
        for (QAction* A : {Form.NewMapAction, Form.LoadMapAction, Form.PropertyAction, Form.About2})
            QVERIFY(A->isEnabled());
    }

    // No menu item silently does nothing: with or without a map, every item that can be
    // chosen has a handler, and Cut, Copy and Paste (no planet buffer) stay disabled.
    void EveryEnabledMenuItemHasAHandler() {
        TMainForm Form;
        std::set<QAction*> Enabled;
        for (bool Loaded : {false, true}) {
            MapLoaded = Loaded;
            Form.UpdateMenus();
            std::vector<QMenu*> Menus;
            QList<QAction*> Items = Form.menuBar()->actions();
            for (int I = 0; I < Items.size(); ++I) {
                QAction* Item = Items[I];
                if (Item->menu()) { // a menu or submenu: its items follow
                    Items += Item->menu()->actions();
                    continue;
                }
                if (!Item->isSeparator() && Item->isEnabled())
                    Enabled.insert(Item);
            }
            for (QAction* Item : {Form.CutAction, Form.CopyAction, Form.PasteAction})
                QVERIFY2(!Item->isEnabled(), qPrintable(Item->text()));
        }
        QVERIFY(Enabled.size() > 20);
        // disconnect() tells whether a connection existed. The menus' own connections to
        // their items do not count: a handler belongs to the window or an object it owns.
        const QList<QObject*> Owned = Form.findChildren<QObject*>();
        auto Handles = [&](QAction* Item, auto Signal) {
            if (QObject::disconnect(Item, Signal, &Form, nullptr))
                return true;
            for (QObject* Owner : Owned)
                if (!qobject_cast<QMenu*>(Owner) && !qobject_cast<QMenuBar*>(Owner) &&
                    QObject::disconnect(Item, Signal, Owner, nullptr))
                    return true;
            return false;
        };
        for (QAction* Item : Enabled) {
            const bool Handled = Handles(Item, &QAction::triggered) ||
                                 (Item->isCheckable() && Handles(Item, &QAction::toggled));
            QVERIFY2(Handled, qPrintable(Item->text() + " has no handler"));
        }
    }

    void FirstActivationOpensTheGenerationDialog() {
        Start(Formats, true);
        QVERIFY(MapLoaded);
        QVERIFY(MapModified);
        QCOMPARE(PlanetCount, 10u);
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game"));
        // The window opens at its outer size, frame included, in the middle of the screen.
        QCOMPARE(MainForm->frameGeometry().size(), QSize(624, 543));
        QCOMPARE(MainForm->frameGeometry().center(),
                 MainForm->screen()->availableGeometry().center());
        QCOMPARE(PaintWidth, MainForm->PB->width());
        QCOMPARE(HalfHeight, MainForm->PB->height() / 2);
        QCOMPARE(ViewScale, FitScale());
        QCOMPARE(ViewCenterX, 0.0);
        QCOMPARE(Planets[0].Selected, 255);
        QVERIFY(MainForm->SaveMapAction->isEnabled());
        QVERIFY(MainForm->Edit1->menuAction()->isEnabled());
        QVERIFY(MainForm->DeleteAction->isEnabled());
        // The paint area shows the map: planet 0 starts selected, so it is drawn in white.
        const QImage Shot = MainForm->PB->grab().toImage();
        const int X = WorldToScreenX(Planets[0].X), Y = WorldToScreenY(Planets[0].Y);
        QCOMPARE(QColor(Shot.pixel(X + 1, Y)), QColor(Qt::white));
        QCOMPARE(QColor(Shot.pixel(X, Y)), QColor(Qt::black));
        QCOMPARE(QColor(Shot.pixel(X + 1, Y + 20)), QColor(Qt::black));
        // The template list holds the templates of the loaded plug-in only.
        QCOMPARE(MapGenerateForm->ConfigsList->count(), 3);
    }

    // The client size that gives the main window its outer size: the frame counts, and a
    // screen too small (or at a scale factor of 2) keeps the whole window on it.
    void OuterSizeCountsTheFrameAndFitsTheScreen_data() {
        QTest::addColumn<QSize>("Frame");
        QTest::addColumn<QRect>("Available");
        QTest::addColumn<QSize>("Client");
        QTest::newRow("no frame") << QSize(0, 0) << QRect(0, 0, 1280, 1024) << QSize(624, 543);
        QTest::newRow("frame") << QSize(2, 21) << QRect(0, 0, 1280, 1024) << QSize(622, 522);
        QTest::newRow("small screen") << QSize(2, 21) << QRect(0, 30, 600, 480) << QSize(598, 459);
        QTest::newRow("1280x1024 at scale 2")
            << QSize(2, 21) << QRect(0, 0, 640, 512) << QSize(622, 491);
    }
    void OuterSizeCountsTheFrameAndFitsTheScreen() {
        QFETCH(QSize, Frame);
        QFETCH(QRect, Available);
        QFETCH(QSize, Client);
        QCOMPARE(ClientSizeFor(QSize(624, 543), Frame, Available), Client);
    }

    void CancelledFirstGenerationLeavesNoMap() {
        Start(Formats, false);
        QVERIFY(!MapLoaded);
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version)"));
        QVERIFY(!MainForm->SaveMapAction->isEnabled());
        const double Scale = ViewScale;
        QTest::keyClick(MainForm, '+');
        QCOMPARE(ViewScale, Scale);
    }

    void ZoomKeysAndResizing() {
        Start(Formats, true);
        const double Fit = FitScale();
        QTest::keyClick(MainForm, '+');
        QCOMPARE(ViewScale, Fit / 1.5);
        QTest::keyClick(MainForm, '-');
        QTest::keyClick(MainForm, '*');
        QCOMPARE(ViewScale, Fit);
        QTest::keyClick(MainForm, '-'); // at the fit: refused
        QCOMPARE(ViewScale, Fit);
        // At the fit, a larger window caps the scale at its new fit.
        MainForm->resize(MainForm->width() + 200, MainForm->height() + 100);
        QTRY_COMPARE(PaintHeight, MainForm->PB->height());
        QVERIFY(FitScale() < Fit);
        QCOMPARE(ViewScale, FitScale());
        // Zoomed in, resizing either way keeps the zoom.
        MainForm->ZoomInActionExecute();
        MainForm->ZoomInActionExecute();
        const double Zoomed = ViewScale;
        MainForm->resize(300, 250);
        QTRY_COMPARE(PaintHeight, MainForm->PB->height());
        QCOMPARE(ViewScale, Zoomed);
        MainForm->resize(700, 600);
        QTRY_COMPARE(PaintHeight, MainForm->PB->height());
        QCOMPARE(ViewScale, Zoomed);
    }

    // The colour menu's item with the caption.
    static QAction* ColourItem(const QString& Caption) {
        for (QAction* Item : MainForm->Colors1->actions())
            if (Item->text() == Caption)
                return Item;
        return nullptr;
    }

    void ColourMenuWritesTheDefinitions() {
        Start("[Colors]\r\nBackground=5\r\n", false);
        Dialogs->ColorAnswers = {QColor(255, 0, 0), QColor()};
        ColourItem("Background")->trigger();
        QCOMPARE(Dialogs->ColorPresets[0], QColor(5, 0, 0));
        QCOMPARE(BackgroundColor, 0x0000FF);
        ColourItem("Distance")->trigger(); // cancelled: the old value is written all the same
        QCOMPARE(DistanceColor, 0x808080);
        const QByteArray File = Folder->Read("Define.lst");
        QVERIFY2(File.contains("=255\r\n") && !File.contains("Background=5"), File.constData());
        QCOMPARE(File.count("ackground="), 1); // "BackGround" replaced "Background"
        QVERIFY(File.contains("Distance=8421504"));
        QCOMPARE(MainForm->PB->palette().color(QPalette::Window), QColor(255, 0, 0));
    }

    void EachColourItemSetsItsColourAndKey_data() {
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Key");
        QTest::addColumn<int32_t*>("Variable");
        QTest::newRow("Background") << "Background"
                                    << "BackGround" << &BackgroundColor;
        QTest::newRow("Distance") << "Distance"
                                  << "Distance" << &DistanceColor;
        QTest::newRow("Selected") << "Selected"
                                  << "Selected" << &SelectedColor;
        QTest::newRow("Home Worlds") << "Home Worlds"
                                     << "HW" << &HomeWorldColor;
        QTest::newRow("Daughter Worlds") << "Daughter Worlds"
                                         << "DW" << &DaughterWorldColor;
        QTest::newRow("Uninhabited") << "Uninhabited"
                                     << "Uninhabited" << &UninhabitedColor;
    }
    void EachColourItemSetsItsColourAndKey() {
        QFETCH(QString, Caption);
        QFETCH(QString, Key);
        QFETCH(int32_t*, Variable);
        Start("", false);
        const int32_t Before = *Variable;
        Dialogs->ColorAnswers = {QColor(1, 2, 3)};
        QAction* Item = ColourItem(Caption);
        QVERIFY(Item);
        Item->trigger();
        QCOMPARE(Dialogs->ColorPresets.size(), size_t(1));
        QCOMPARE(Dialogs->ColorPresets[0].rgb(), ColorToRgb(Before));
        QCOMPARE(*Variable, 0x030201);
        QCOMPARE(Definitions->ReadInteger("Colors", Key.toStdString(), -1), 0x030201);
        QVERIFY(Folder->Read("Define.lst").contains(Key.toLatin1() + "=197121\r\n"));
        // A new start reads what the menu wrote.
        *Variable = 0;
        StartUp(Folder->Path(), false);
        QCOMPARE(*Variable, 0x030201);
    }

    void SaveLoadAndAppendInEveryFormat() {
        Start(Formats, true);
        QVERIFY(RaceList.AddRace("Alpha", "pw", "a@x", "ALT", "ZIP") >= 0);
        QVERIFY(RaceList.AddRace("Beta", "pw", "b@x", "ALT", "ZIP") >= 0);
        const uint32_t Count = PlanetCount;
        const double X5 = Planets[5].X;
        Answer("one.mgn", 1);
        Answer("two.mkg", 2);
        Answer("three.rep", 3);
        for (int I = 0; I < 3; ++I) {
            ViewScale = 1;
            MainForm->SaveMapActionExecute();
            QCOMPARE(ViewScale, FitScale()); // the view is reset after a save
        }
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        const TFileDialogRequest& Save = Dialogs->FileRequests[0];
        QVERIFY(Save.Save);
        QCOMPARE(Save.Title, QString("Save map"));
        QCOMPARE(Save.FileName, QString("game"));
        QCOMPARE(Save.Filters, QStringList({"Native maps (*.mgn)", "Exchange maps (*.mkg)",
                                            "Turn zero report (*.rep)"}));
        QCOMPARE(Save.DefaultSuffix, QString("mgn"));
        QVERIFY(Save.Directory.endsWith("Maps/"));
        QCOMPARE(Save.FilterIndex, 1);
        QVERIFY(!MapModified);
        for (const char* Name : {"Maps/one.mgn", "Maps/two.mkg", "Maps/three.rep"})
            QVERIFY2(!Folder->Read(Name).isEmpty(), Name);

        // Load the native file, then append it to itself.
        PlanetCount = 0;
        Planets[5].X = -1;
        GameName = "other";
        Answer("one.mgn", 1);
        MainForm->LoadMapActionExecute();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        const TFileDialogRequest& Load = Dialogs->FileRequests.back();
        QCOMPARE(Load.Title, QString("Open map"));
        QCOMPARE(Load.Filters, QStringList({"Native maps (*.mgn)", "Exchange maps (*.mkg)"}));
        QCOMPARE(Load.FileName, QString());
        QVERIFY(MapLoaded);
        QVERIFY(!MapModified);
        QCOMPARE(PlanetCount, Count);
        QCOMPARE(Planets[5].X, X5);
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game"));

        ViewScale = 1;
        Answer("one.mgn", 1);
        MainForm->AppendMapActionExecute();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(PlanetCount, 2 * Count);
        QCOMPARE(Planets[Count + 5].X, X5);
        QVERIFY(MapModified);
        QCOMPARE(ViewScale, 1.0); // append keeps the view
    }

    void CancelledFileDialogsResetTheViewButSetNoTitle() {
        Start(Formats, true);
        MapModified = false;
        GameName = "other";
        // Load and Save reset the view whether or not a file was chosen; Append keeps it.
        for (auto Command : {&TMainForm::LoadMapActionExecute, &TMainForm::SaveMapActionExecute,
                             &TMainForm::AppendMapActionExecute}) {
            ViewScale = 1;
            ViewCenterX = 5;
            (MainForm->*Command)();
            const bool Append = Command == &TMainForm::AppendMapActionExecute;
            QCOMPARE(ViewScale, Append ? 1.0 : FitScale());
            QCOMPARE(ViewCenterX, Append ? 5.0 : 0.0);
        }
        QCOMPARE(Dialogs->FileRequests.size(), size_t(3));
        QVERIFY(Dialogs->Messages.empty());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game"));
        // A confirmed save sets no title either.
        Answer("kept.mgn", 1);
        MainForm->SaveMapActionExecute();
        QVERIFY(!Folder->Read("Maps/kept.mgn").isEmpty());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game"));
    }

    void TheFilterIndexChoosesTheReader() {
        Start(Formats, false);
        // A missing file: the exchange reader (2nd type) fails without a message of its own,
        // the native reader (1st type) complains that it is no map file.
        QFile Garbage(Folder->File("Maps/x.mkg"));
        QVERIFY(Garbage.open(QIODevice::WriteOnly));
        Garbage.write("x\r\n");
        Garbage.close();
        Answer("missing.mkg", 2);
        MainForm->LoadMapActionExecute();
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Error: Error encounter while loading map !"}));
        Dialogs->Messages.clear();
        Answer("x.mkg", 1);
        MainForm->LoadMapActionExecute();
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Warning: Doesn't Orvandel Map-file !",
                              "Orvandel - Error: Error encounter while loading map !"}));
    }

    void UnknownMethodsAndFailedReadsAreReported() {
        Start("[Exchange]\r\nLoadCount=0\r\nSaveCount=2\r\nSave1=7,\"*.x\",\"Odd\"\r\n"
              "Save2=word,\"*.y\",\"Bad\"\r\n",
              true);
        Answer("any.mgn", 1);
        Dialogs->Answers = {QMessageBox::No}; // Load asks first: the map is modified
        MainForm->LoadMapActionExecute();
        Answer("any.x", 1);
        MainForm->SaveMapActionExecute();
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Warning: Map was changed - save it ?",
                              "Orvandel - Warning: Incorrect number of loading method !",
                              "Orvandel - Warning: Incorrect number of saving method !"}));
        QVERIFY(Dialogs->FileRequests[0].Filters.isEmpty());
        // No load entry sets it: the open dialog keeps its own default extension.
        QCOMPARE(Dialogs->FileRequests[0].DefaultSuffix, QString("mgn"));
        QCOMPARE(Dialogs->FileRequests[1].DefaultSuffix, QString("x"));
        Dialogs->Messages.clear();
        Answer("any.y", 2);
        ViewScale = 1;
        MainForm->SaveMapActionExecute();
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        // The message keeps its text and says where the value stands.
        QVERIFY(Dialogs->Messages[0].Text.startsWith("'word' is not a valid integer value\n"));
        QVERIFY(Dialogs->Messages[0].Text.endsWith("Define.lst: [Exchange] Save2"));
        QCOMPARE(ViewScale, 1.0); // the command ended at the error
    }

    void QuestionsAboutUnsavedChanges() {
        Start(Formats, true);
        // New on a modified map, answered Cancel: nothing changes, no dialog.
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->NewMapActionExecute();
        QVERIFY(MapLoaded);
        QCOMPARE(Dialogs->Messages.back().Caption, QString("Orvandel"));
        QCOMPARE(Dialogs->Messages.back().Buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Answered No and the dialog cancelled: the map is dropped.
        Dialogs->Answers = {QMessageBox::No};
        WhenShown(MapGenerateForm,
                  [] { QTest::mouseClick(MapGenerateForm->Button3, Qt::LeftButton); });
        MainForm->NewMapActionExecute();
        QVERIFY(!MapLoaded);
        QVERIFY(!MapModified);
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version)"));
        QVERIFY(!MainForm->SaveMapAction->isEnabled());
        // Load asks whenever the map is modified, even with no map present; Append never.
        const size_t Asked = Dialogs->Messages.size();
        MainForm->LoadMapActionExecute();
        QCOMPARE(Dialogs->Messages.size(), Asked);
        MapModified = true;
        Dialogs->Answers = {QMessageBox::Cancel};
        const size_t Requests = Dialogs->FileRequests.size();
        MainForm->LoadMapActionExecute();
        QCOMPARE(Dialogs->Messages.size(), Asked + 1);
        QCOMPARE(Dialogs->FileRequests.size(), Requests); // cancelled: no open dialog
        MainForm->AppendMapActionExecute();
        QCOMPARE(Dialogs->Messages.size(), Asked + 1);
    }

    // A truncated map loaded or appended over the current one changes nothing: saved again,
    // the map gives the same file. The error message tells which file failed and why.
    void FailedLoadsChangeNothingAndTellWhy() {
        Start(Formats, true);
        QVERIFY(RaceList.AddRace("Alpha", "pw", "a@x", "ALT", "ZIP") >= 0);
        QVERIFY(RaceList.AddRace("Beta", "pw", "b@x", "ALT", "ZIP") >= 0);
        Answer("before.mgn", 1);
        MainForm->SaveMapActionExecute();
        const QByteArray Saved = Folder->Read("Maps/before.mgn");
        QVERIFY(!Saved.isEmpty());
        QFile Cut(Folder->File("Maps/cut.mgn"));
        QVERIFY(Cut.open(QIODevice::WriteOnly));
        Cut.write(Saved.left(Saved.size() * 2 / 3));
        Cut.close();
        const TStoreCopy Before;
        Answer("cut.mgn", 1);
        MainForm->LoadMapActionExecute();
        Answer("cut.mgn", 1);
        MainForm->AppendMapActionExecute();
        QCOMPARE(TStoreCopy().FirstDifference(Before), std::string());
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Error: Error encounter while loading map !",
                              "Orvandel - Error: Error encounter while loading map !"}));
        for (const TMessageRecord& M : Dialogs->Messages)
            QVERIFY2(M.Detail.startsWith(Folder->File("Maps/cut.mgn") + ": line "),
                     qPrintable(M.Detail));
        Answer("after.mgn", 1);
        MainForm->SaveMapActionExecute();
        QCOMPARE(Folder->Read("Maps/after.mgn"), Saved);

        // A save that fails names the file and the system's reason.
        Dialogs->Messages.clear();
        Answer("missing/x.mgn", 1);
        MainForm->SaveMapActionExecute();
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Error: Error encounter while saving map !"}));
        QVERIFY2(Dialogs->Messages[0].Detail.contains("missing/x.mgn") &&
                     Dialogs->Messages[0].Detail.contains("No such file or directory"),
                 qPrintable(Dialogs->Messages[0].Detail));
    }

    void ExitOffersToSaveAndUnloadsThePlugin() {
        Start(Formats, true);
        Dialogs->Answers = {QMessageBox::Yes};
        Answer("atexit.mgn", 1);
        QVERIFY(MainForm->close());
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel - Warning"));
        QCOMPARE(Dialogs->Messages[0].Text, QString("Map was changed - save it ?"));
        QCOMPARE(Dialogs->Messages[0].Buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(!Folder->Read("Maps/atexit.mgn").isEmpty());
        QVERIFY(!GeneratorLoaded());
        MainForm->close(); // runs once
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
    }

    // The end-of-program question: the program stays open with its map unless the map was
    // saved or the answer was No.
    void ExitKeepsAMapTheUserWantedToSave_data() {
        QTest::addColumn<int>("Reply");
        QTest::addColumn<QString>("SaveAs"); // empty: the save dialog is cancelled
        QTest::addColumn<bool>("Ends");
        QTest::addColumn<int>("FileDialogs");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QString() << false << 0;
        QTest::newRow("yes, dialog cancelled") << int(QMessageBox::Yes) << QString() << false << 1;
        QTest::newRow("yes, save fails")
            << int(QMessageBox::Yes) << QString("no/such/folder/x.mgn") << false << 1;
        QTest::newRow("yes, saved") << int(QMessageBox::Yes) << QString("x.mgn") << true << 1;
        QTest::newRow("no") << int(QMessageBox::No) << QString() << true << 0;
    }
    void ExitKeepsAMapTheUserWantedToSave() {
        QFETCH(int, Reply);
        QFETCH(QString, SaveAs);
        QFETCH(bool, Ends);
        QFETCH(int, FileDialogs);
        Start(Formats, true);
        const uint32_t Count = PlanetCount;
        Dialogs->Answers = {static_cast<QMessageBox::StandardButton>(Reply)};
        if (!SaveAs.isEmpty())
            Answer(SaveAs, 1);
        QCOMPARE(MainForm->close(), Ends);
        QCOMPARE(Dialogs->FileRequests.size(), size_t(FileDialogs));
        QCOMPARE(GeneratorLoaded(), !Ends);
        QCOMPARE(MapLoaded, true);
        QCOMPARE(PlanetCount, Count);
        if (Ends)
            return;
        QVERIFY(MapModified);
        QVERIFY(MainForm->isVisible());
        // Asked again at the next try; No then ends the program without saving.
        Dialogs->Answers = {QMessageBox::No};
        const size_t Asked = Dialogs->Messages.size();
        QVERIFY(MainForm->close());
        QCOMPARE(Dialogs->Messages.back().Text, QString("Map was changed - save it ?"));
        QVERIFY(Dialogs->Messages.size() > Asked);
        QVERIFY(!GeneratorLoaded());
    }

    void ExitWithASavedMapAsksNothing() {
        Start(Formats, true);
        MapModified = false;
        QVERIFY(MainForm->close());
        QVERIFY(Dialogs->Messages.empty());
    }

    // A typed name without extension gets the one of the chosen type, for every save and
    // load entry of the shipped definitions; a name with an extension stays as typed.
    void TypedNamesGetTheExtensionOfTheChosenType() {
        QFile Shipped(DEFINE_LST);
        QVERIFY(Shipped.open(QIODevice::ReadOnly));
        Start(Shipped.readAll().constData(), true);
        QVERIFY(RaceList.AddRace("Alpha", "pw", "a@x", "ALT", "ZIP") >= 0);
        QVERIFY(RaceList.AddRace("Beta", "pw", "b@x", "ALT", "ZIP") >= 0);
        const uint32_t Count = PlanetCount;
        Answer("game", 1);
        Answer("game", 2);
        Answer("t0", 3);
        Answer("kept.txt", 2);
        for (int I = 0; I < 4; ++I)
            MainForm->SaveMapActionExecute();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(Dialogs->FileRequests[0].Suffixes, QStringList({"mgn", "mkg", "rep"}));
        for (const char* Name :
             {"Maps/game.mgn", "Maps/game.mkg", "Maps/game.map", "Maps/game.map.defs",
              "Maps/t0.rep", "Maps/kept.txt", "Maps/kept.txt.map"})
            QVERIFY2(!Folder->Read(Name).isEmpty(), Name);
        for (const char* Name : {"Maps/game", "Maps/game.mgn.map", "Maps/t0.mgn", "Maps/t0"})
            QVERIFY2(!QFile::exists(Folder->File(Name)), Name);

        // Loading: "game" with either type reads the file of that type.
        for (int Type : {1, 2}) {
            PlanetCount = 0;
            MapModified = false;
            Answer("game", Type);
            MainForm->LoadMapActionExecute();
            QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
            QCOMPARE(PlanetCount, Count);
        }
        QCOMPARE(Dialogs->FileRequests.back().Suffixes, QStringList({"mgn", "mkg"}));
    }

    // The real save dialog: wide enough for its columns, and a typed name takes the
    // extension of the type chosen in it.
    void FileDialogFollowsTheChosenType() {
        Start(Formats, true);
        RestoreStandardDialogs();
        TFileDialogRequest Request = MainForm->PrepareFileDialog(true);
        Request.FileName.clear();
        QSize Size;
        QString DefaultSuffix;
        QTimer::singleShot(0, [&] {
            auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(Dialog);
            Size = Dialog->size();
            auto* Types = Dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(Types && Name);
            Types->setCurrentIndex(1);
            emit Types->activated(1); // as a choice in the list does
            emit Types->textActivated(Types->itemText(1));
            DefaultSuffix = Dialog->defaultSuffix();
            Name->setText("game");
            QMetaObject::invokeMethod(Dialog, "accept");
        });
        QVERIFY(StandardFileDialog(MainForm, Request));
        const QRect Screen = MainForm->screen()->availableGeometry();
        QCOMPARE(Size.width(), qMin(920, Screen.width()));
        QCOMPARE(DefaultSuffix, QString("mkg"));
        QCOMPARE(QFileInfo(Request.FileName).fileName(), QString("game.mkg"));
        QCOMPARE(Request.FilterIndex, 2);
    }

    void AboutShowsNameAndVersion() {
        Start(Formats, false);
        bool Seen = false;
        WhenShown(AboutForm, [&] {
            Seen = AboutForm->ProductName->text() == "Orvandel" &&
                   AboutForm->Version->text().contains(ORVANDEL_VERSION);
            QTest::mouseClick(AboutForm->OKButton, Qt::LeftButton);
        });
        MainForm->About2Click();
        QVERIFY(Seen);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
