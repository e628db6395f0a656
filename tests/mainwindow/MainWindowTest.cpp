// The main window: start-up, menus and commands, zoom, colours, resizing and the file
// commands on a whole road from a generated map to saved, loaded and appended files.
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <set>

#include <dlfcn.h>

#include "DocumentEdits.h"
#include "StoreCopy.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/program/Startup.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/about/AboutFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/FairnessPanel.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/ProblemsPanel.h"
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

// A main window on a core of its own, without the program around it: its menus and
// commands as they are made.
struct TBareWindow {
    TTestFolder Folder{"", FixedTemplates};
    TProgramCore Core{Folder.Path(), false};
    TMainForm Form{Core.Document, Core.Settings, Core.Host};
};

// Whether the library at Path is loaded into the process.
bool LibraryLoaded(const std::string& Path) {
    void* Handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (Handle)
        dlclose(Handle);
    return Handle != nullptr;
}

} // namespace

using TColorMember = int32_t TColors::*;
Q_DECLARE_METATYPE(TColorMember)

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
        WhenShown(MainForm->GenerateForm, [&]() {
            Shown = true;
            QTest::mouseClick(MainForm->GenerateForm->CancelButton, Qt::LeftButton);
        });
        MainForm->show();
        QTRY_VERIFY(Shown);
        QTRY_VERIFY(!MainForm->GenerateForm->isVisible());
    }
    TMapView& View() { return MainForm->MapCanvas->View(); }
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
        const std::string Internal = Here.Path() + "DLLs" + PathDelimiter + "Internal.dll";
        {
            TProgramCore Core(Here.Path());
            const TColors& Colors = Core.Settings.Colors;
            QCOMPARE(Colors.Background, 0x000000);
            QCOMPARE(Colors.Selected, 0xFFFFFF);
            QCOMPARE(Colors.Distance, 0x808080);
            QCOMPARE(Colors.HomeWorld, 0xFFFF00);
            QCOMPARE(Colors.DaughterWorld, 0xFF0000);
            QCOMPARE(Colors.Uninhabited, 0x008000);
            QCOMPARE(Core.Document.Retries(), 100000);
            QVERIFY(Core.Host.Loaded());
            QCOMPARE(Core.Host.Name(), std::string("Internal.dll"));
            QVERIFY(LibraryLoaded(Internal));
        }
        // The shutdown unloads the plug-in.
        QVERIFY(!LibraryLoaded(Internal));
    }

    void StartsWithTheFolderDefinitions() {
        TTestFolder Here(
            "[colors]\r\nBACKGROUND=$10\r\nHW=255\r\n[GenerateParams]\r\nRetries=7\r\n",
            FixedTemplates, true);
        TProgramCore Core(Here.Path());
        QCOMPARE(Core.Settings.Colors.Background, 16);
        QCOMPARE(Core.Settings.Colors.HomeWorld, 255);
        QCOMPARE(Core.Document.Retries(), 7);
    }

    void StartUpEndsWithoutInternalDll() {
        TTestFolder Here("", FixedTemplates, false);
        std::string Error;
        try {
            TProgramCore Core(Here.Path());
        } catch (const std::exception& Failure) {
            Error = Failure.what();
        }
        QCOMPARE(QString::fromStdString(Error),
                 QString::fromStdString("Can't load " + Here.Path() + "DLLs" + PathDelimiter +
                                        "Internal.dll !"));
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
        Row("SaveMapAsAction", "Files", "Save &as...", "Save map in another file or format",
            "Ctrl+Shift+S");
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
        TBareWindow Bare;
        TMainForm& Form = Bare.Form;
        auto* Action = Form.findChild<QAction*>(Name);
        QVERIFY(Action);
        QCOMPARE(Action->text(), Caption);
        QCOMPARE(Action->property("Category").toString(), Category);
        QCOMPARE(Action->property("Hint").toString(), Hint);
        QCOMPARE(Action->shortcut(), QKeySequence(Shortcut));
        // The hint shows in the status bar while the menu item is under the pointer, and as
        // its tool tip.
        Form.StatusPanels[2]->setText("message");
        Action->showStatusText(Form.menuBar()); // as a hovered menu item does
        QCOMPARE(Form.statusBar()->currentMessage(), Hint);
        if (!Hint.isEmpty())
            QCOMPARE(Action->toolTip(), Hint);
        Form.statusBar()->clearMessage();
        QVERIFY(!Form.StatusPanels[2]->isHidden());
    }

    void MenusFollowTheTable() {
        TBareWindow Bare;
        TMainForm& Form = Bare.Form;
        QCOMPARE(Form.windowTitle(), QString("Orvandel (Windows Version)"));
        QStringList Top;
        for (QAction* A : Form.menuBar()->actions())
            Top << A->text();
        QCOMPARE(Top, QStringList({"&Files", "&Edit", "&View", "&Options", "&Help"}));
        QStringList Files;
        for (QAction* A : Form.Actions->FileMenu->actions())
            Files << (A->isSeparator() ? "-" : A->text());
        QCOMPARE(Files, QStringList({"&New", "&Save", "Save &as...", "&Load", "Append map",
                                     "&Recent maps", "Export picture...", "-", "&Property",
                                     "&Main property", "-", "E&xit"}));
        QStringList Colours;
        for (QAction* A : Form.Actions->ColorsMenu->actions())
            Colours << (A->isSeparator() ? "-" : A->text());
        QCOMPARE(Colours, QStringList({"Background", "Distance", "-", "Selected", "Home Worlds",
                                       "Daughter Worlds", "Uninhabited"}));
        // No map yet: the map commands start disabled.
        const TMainActions& Actions = *Form.Actions;
        for (QAction* A :
             {Actions.SaveMapAction, Actions.SaveMapAsAction, Actions.OptionsAction,
              Actions.ZoomInAction, Actions.ZoomOutAction, Actions.ActualSizeAction,
              Actions.AppendMapAction, Actions.DeleteAction, Actions.EditMenu->menuAction()})
            QVERIFY2(!A->isEnabled(), qPrintable(A->text()));
        for (QAction* A : {Actions.NewMapAction, Actions.LoadMapAction, Actions.PropertyAction,
                           Actions.AboutAction})
            QVERIFY(A->isEnabled());
    }

    // No menu item silently does nothing: with or without a map, every item that can be
    // chosen has a handler, Cut and Copy included.
    void EveryEnabledMenuItemHasAHandler() {
        TBareWindow Bare;
        TMainForm& Form = Bare.Form;
        std::set<QAction*> Enabled;
        for (bool Loaded : {false, true}) {
            if (Loaded)
                CommitEmptyMap(Bare.Core.Document);
            else
                Bare.Core.Document.Clear();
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
            // Cut and Copy work on any map; Paste needs planets on the clipboard too.
            for (QAction* Item : {Form.Actions->CutAction, Form.Actions->CopyAction})
                QVERIFY2(Item->isEnabled() == Loaded, qPrintable(Item->text()));
        }
        QVERIFY(Enabled.size() > 20);
        // disconnect() tells whether a connection existed. The menus' own connections to
        // their items do not count: a handler belongs to the window or an object it owns.
        QList<QObject*> Owned = Form.findChildren<QObject*>();
        Owned << Form.DocumentActions << Form.EditActions << Form.MapCanvas;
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
        QVERIFY(Doc().Loaded());
        QVERIFY(Doc().Modified());
        QCOMPARE(Doc().PlanetCount(), 10u);
        // A generated map is not saved yet: the title marks it.
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game *"));
        // The window opens at its outer size, frame included, in the middle of the screen:
        // room for the map, not the small window of old (624 x 543).
        QCOMPARE(MainForm->frameGeometry().size(),
                 StartingOuterSize(MainForm->screen()->availableGeometry()));
        QVERIFY(MainForm->frameGeometry().width() >=
                std::min(1000, MainForm->screen()->availableGeometry().width()));
        QCOMPARE(MainForm->frameGeometry().center(),
                 MainForm->screen()->availableGeometry().center());
        QCOMPARE(View().PaintWidth, MainForm->MapCanvas->width());
        QCOMPARE(View().HalfHeight, MainForm->MapCanvas->height() / 2);
        QCOMPARE(View().Scale, View().FitScale());
        QCOMPARE(View().CenterX, Doc().GalaxySize() / 2); // the galaxy whole, unsplit
        QCOMPARE(View().CenterY, Doc().GalaxySize() / 2);
        QCOMPARE(Doc().Planet(0).Selected, 255);
        QVERIFY(MainForm->Actions->SaveMapAction->isEnabled());
        QVERIFY(MainForm->Actions->EditMenu->menuAction()->isEnabled());
        QVERIFY(MainForm->Actions->DeleteAction->isEnabled());
        // The paint area shows the map: planet 0 starts selected, so it is drawn in white.
        // It lies in the galaxy's corner, at the paint area's edge: looked at from there.
        View().CenterX = View().CenterY = 0;
        const QImage Shot = MainForm->MapCanvas->grab().toImage();
        const int X = View().WorldToScreenX(Doc().Planet(0).X);
        const int Y = View().WorldToScreenY(Doc().Planet(0).Y);
        QCOMPARE(QColor(Shot.pixel(X + 1, Y)), QColor(Qt::white));
        QCOMPARE(QColor(Shot.pixel(X, Y)), QColor(Qt::black));
        QCOMPARE(QColor(Shot.pixel(X + 1, Y + 20)), QColor(Qt::black));
        // The template list holds every template, each with its plug-in.
        QCOMPARE(MainForm->GenerateForm->ConfigsList->count(), 4);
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

    // The docks (and tool bars) come back where the user left them, shown or hidden.
    void DocksRememberTheirPlaceAndVisibility() {
        Start(Formats, true);
        QVERIFY(!MainForm->Problems->isVisible());
        const QList<QDockWidget*> Docks = MainForm->findChildren<QDockWidget*>();
        QVERIFY(!Docks.isEmpty());
        for (QDockWidget* Dock : Docks)
            QVERIFY2(!Dock->objectName().isEmpty(), "a dock without a name is not remembered");
        QTest::mouseClick(MainForm->Problems->CountButton, Qt::LeftButton);
        QTRY_VERIFY(MainForm->Problems->isVisible());
        MainForm->addDockWidget(Qt::LeftDockWidgetArea, MainForm->Problems);
        Doc().Clear(); // no question about the map
        QVERIFY(MainForm->close());
        StopAndClean();

        Start(Formats, true);
        QTRY_VERIFY(MainForm->Problems->isVisible());
        QCOMPARE(MainForm->dockWidgetArea(MainForm->Problems), Qt::LeftDockWidgetArea);
        QVERIFY(!MainForm->Fairness->isVisible());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel")
            .remove("MainWindow/State"); // the other tests start with the first layout
    }

    // Two thirds of the screen, at least 1000 x 700 where that fits, never past the screen.
    void StartingSizeShowsTheMapWell_data() {
        QTest::addColumn<QRect>("Available");
        QTest::addColumn<QSize>("Outer");
        QTest::newRow("1280x1024") << QRect(0, 0, 1280, 1024) << QSize(1000, 700);
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1050) << QSize(1280, 700);
        QTest::newRow("2560x1440") << QRect(0, 0, 2560, 1410) << QSize(1707, 940);
        QTest::newRow("1280x1024 at scale 2") << QRect(0, 0, 640, 512) << QSize(640, 512);
        QTest::newRow("no screen") << QRect() << QSize(1000, 700);
    }
    void StartingSizeShowsTheMapWell() {
        QFETCH(QRect, Available);
        QFETCH(QSize, Outer);
        QCOMPARE(StartingOuterSize(Available), Outer);
    }

    // A dialog stays inside the available screen with its frame: at scale factor 2 on a
    // 1280 x 1024 screen the Save dialog, fitted before its frame was known, ran 20 pixels
    // past the bottom.
    void DialogsStayInsideTheScreenWithTheirFrame_data() {
        QTest::addColumn<QPoint>("Position");
        QTest::addColumn<QSize>("Client");
        QTest::addColumn<QSize>("Frame");
        QTest::addColumn<QRect>("Outer");
        QTest::newRow("fits, stays")
            << QPoint(10, 10) << QSize(300, 200) << QSize(2, 21) << QRect(10, 10, 302, 221);
        QTest::newRow("save dialog at scale 2")
            << QPoint(0, 0) << QSize(640, 492) << QSize(2, 21) << QRect(0, 0, 640, 512);
        QTest::newRow("runs past the edge, centred")
            << QPoint(500, 400) << QSize(300, 200) << QSize(2, 21) << QRect(169, 145, 302, 221);
        QTest::newRow("minimum wins")
            << QPoint(0, 0) << QSize(900, 900) << QSize(0, 0) << QRect(-80, -194, 800, 900);
    }
    void DialogsStayInsideTheScreenWithTheirFrame() {
        QFETCH(QPoint, Position);
        QFETCH(QSize, Client);
        QFETCH(QSize, Frame);
        QFETCH(QRect, Outer);
        const QSize Minimum = QTest::currentDataTag() == QByteArray("minimum wins")
                                  ? QSize(800, 900)
                                  : QSize(100, 100);
        QCOMPARE(FittedOuterRect(Position, Client, Frame, Minimum, QRect(0, 0, 640, 512)), Outer);
    }

    void CancelledFirstGenerationLeavesNoMap() {
        Start(Formats, false);
        QVERIFY(!Doc().Loaded());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version)"));
        QVERIFY(!MainForm->Actions->SaveMapAction->isEnabled());
        const double Scale = View().Scale;
        QTest::keyClick(MainForm, '+');
        QCOMPARE(View().Scale, Scale);
    }

    void ZoomKeysAndResizing() {
        Start(Formats, true);
        const double Fit = View().FitScale();
        QTest::keyClick(MainForm, '+');
        QCOMPARE(View().Scale, Fit / 1.5);
        QTest::keyClick(MainForm, '-');
        QTest::keyClick(MainForm, '*');
        QCOMPARE(View().Scale, Fit);
        QTest::keyClick(MainForm, '-'); // at the fit: refused
        QCOMPARE(View().Scale, Fit);
        // At the fit, a larger window caps the scale at its new fit.
        MainForm->resize(MainForm->width() + 200, MainForm->height() + 100);
        QTRY_COMPARE(View().PaintHeight, MainForm->MapCanvas->height());
        QVERIFY(View().FitScale() < Fit);
        QCOMPARE(View().Scale, View().FitScale());
        // Zoomed in, resizing either way keeps the zoom.
        MainForm->OnZoomIn();
        MainForm->OnZoomIn();
        const double Zoomed = View().Scale;
        MainForm->resize(300, 250);
        QTRY_COMPARE(View().PaintHeight, MainForm->MapCanvas->height());
        QCOMPARE(View().Scale, Zoomed);
        MainForm->resize(700, 600);
        QTRY_COMPARE(View().PaintHeight, MainForm->MapCanvas->height());
        QCOMPARE(View().Scale, Zoomed);
    }

    // The colour menu's item with the caption.
    QAction* ColourItem(const QString& Caption) {
        for (QAction* Item : MainForm->Actions->ColorsMenu->actions())
            if (Item->text() == Caption)
                return Item;
        return nullptr;
    }

    void ColourMenuWritesTheDefinitions() {
        Start("[Colors]\r\nBackground=5\r\n", false);
        Dialogs->ColorAnswers = {QColor(255, 0, 0), QColor()};
        ColourItem("Background")->trigger();
        QCOMPARE(Dialogs->ColorPresets[0], QColor(5, 0, 0));
        QCOMPARE(Settings().Colors.Background, 0x0000FF);
        ColourItem("Distance")->trigger(); // cancelled: the old value is written all the same
        QCOMPARE(Settings().Colors.Distance, 0x808080);
        const QByteArray File = Folder->Read("Define.lst");
        QVERIFY2(File.contains("=255\r\n") && !File.contains("Background=5"), File.constData());
        QCOMPARE(File.count("ackground="), 1); // "BackGround" replaced "Background"
        QVERIFY(File.contains("Distance=8421504"));
        QCOMPARE(MainForm->MapCanvas->palette().color(QPalette::Window), QColor(255, 0, 0));
    }

    void EachColourItemSetsItsColourAndKey_data() {
        QTest::addColumn<QString>("Caption");
        QTest::addColumn<QString>("Key");
        QTest::addColumn<TColorMember>("Member");
        QTest::newRow("Background") << "Background"
                                    << "BackGround" << &TColors::Background;
        QTest::newRow("Distance") << "Distance"
                                  << "Distance" << &TColors::Distance;
        QTest::newRow("Selected") << "Selected"
                                  << "Selected" << &TColors::Selected;
        QTest::newRow("Home Worlds") << "Home Worlds"
                                     << "HW" << &TColors::HomeWorld;
        QTest::newRow("Daughter Worlds") << "Daughter Worlds"
                                         << "DW" << &TColors::DaughterWorld;
        QTest::newRow("Uninhabited") << "Uninhabited"
                                     << "Uninhabited" << &TColors::Uninhabited;
    }
    void EachColourItemSetsItsColourAndKey() {
        QFETCH(QString, Caption);
        QFETCH(QString, Key);
        QFETCH(TColorMember, Member);
        Start("", false);
        const int32_t Before = Settings().Colors.*Member;
        Dialogs->ColorAnswers = {QColor(1, 2, 3)};
        QAction* Item = ColourItem(Caption);
        QVERIFY(Item);
        Item->trigger();
        QCOMPARE(Dialogs->ColorPresets.size(), size_t(1));
        QCOMPARE(Dialogs->ColorPresets[0].rgb(), ColorToRgb(Before));
        QCOMPARE(Settings().Colors.*Member, 0x030201);
        QCOMPARE(Settings().Definitions().ReadInteger("Colors", Key.toStdString(), -1), 0x030201);
        QVERIFY(Folder->Read("Define.lst").contains(Key.toLatin1() + "=197121\r\n"));
        // A new start reads what the menu wrote.
        const TSettings Next(Folder->Path());
        QCOMPARE(Next.Colors.*Member, 0x030201);
    }

    void SaveLoadAndAppendInEveryFormat() {
        Start(Formats, true);
        AddRaces(Doc(), {RaceLine("Alpha", "pw", "a@x", "ALT", "ZIP"),
                         RaceLine("Beta", "pw", "b@x", "ALT", "ZIP")});
        const uint32_t Count = Doc().PlanetCount();
        const double X5 = Doc().Planet(5).X;
        Answer("one.mgn", 1);
        Answer("two.mkg", 2);
        Answer("three.rep", 3);
        for (int I = 0; I < 3; ++I) {
            View().Scale = 1;
            MainForm->DocumentActions->OnSaveMapAs();
            QCOMPARE(View().Scale, View().FitScale()); // the view is reset after a save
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
        QVERIFY(!Doc().Modified());
        for (const char* Name : {"Maps/one.mgn", "Maps/two.mkg", "Maps/three.rep"})
            QVERIFY2(!Folder->Read(Name).isEmpty(), Name);

        // Load the native file, then append it to itself.
        ChangeMap(Doc(), [](TMapState& Map) {
            Map.Counters.PlanetCount = 0;
            Map.Planet(5).X = -1;
            Map.Texts.GameName = "other";
        });
        CountAsSaved(Doc()); // no question before the load
        Answer("one.mgn", 1);
        MainForm->DocumentActions->OnLoadMap();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        const TFileDialogRequest& Load = Dialogs->FileRequests.back();
        QCOMPARE(Load.Title, QString("Open map"));
        QCOMPARE(Load.Filters,
                 QStringList({"Native maps (*.mgn)", "Exchange maps (*.mkg)", "All files (*)"}));
        QCOMPARE(Load.FileName, QString());
        QVERIFY(Doc().Loaded());
        QVERIFY(!Doc().Modified());
        QCOMPARE(Doc().PlanetCount(), Count);
        QCOMPARE(Doc().Planet(5).X, X5);
        // The game's name, then the file's.
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game - one.mgn"));

        View().Scale = 1;
        Answer("one.mgn", 1);
        MainForm->DocumentActions->OnAppendMap();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(Doc().PlanetCount(), 2 * Count);
        QCOMPARE(Doc().Planet(Count + 5).X, X5);
        QVERIFY(Doc().Modified());
        QCOMPARE(View().Scale, 1.0); // append keeps the view
    }

    void CancelledFileDialogsResetTheViewButSetNoTitle() {
        Start(Formats, true);
        CountAsSaved(Doc()); // no question before the load
        MainForm->UpdateMenus();
        const QString Title = MainForm->windowTitle();
        // Load and Save reset the view whether or not a file was chosen; Append keeps it.
        for (auto Command : {&TDocumentActions::OnLoadMap, &TDocumentActions::OnSaveMap,
                             &TDocumentActions::OnAppendMap}) {
            View().Scale = 1;
            View().CenterX = 5;
            (MainForm->DocumentActions->*Command)();
            const bool Append = Command == &TDocumentActions::OnAppendMap;
            QCOMPARE(View().Scale, Append ? 1.0 : View().FitScale());
            QCOMPARE(View().CenterX, Append ? 5.0 : Doc().GalaxySize() / 2);
        }
        QCOMPARE(Dialogs->FileRequests.size(), size_t(3));
        QVERIFY(Dialogs->Messages.empty());
        QCOMPARE(MainForm->windowTitle(), Title);
        QCOMPARE(Title, QString("Orvandel (Windows Version) - game"));
        // A confirmed save adds only the file's name.
        Answer("kept.mgn", 1);
        MainForm->DocumentActions->OnSaveMap();
        QVERIFY(!Folder->Read("Maps/kept.mgn").isEmpty());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game - kept.mgn"));
    }

    void TheFilterIndexChoosesTheReader() {
        Start(Formats, false);
        // A missing file: the exchange reader (2nd type) fails without a message of its own;
        // a file whose name no type knows is read with the type chosen, here the native
        // reader (1st type), which complains that it is no map file.
        QFile Garbage(Folder->File("Maps/x.txt"));
        QVERIFY(Garbage.open(QIODevice::WriteOnly));
        Garbage.write("x\r\n");
        Garbage.close();
        Answer("missing.mkg", 2);
        MainForm->DocumentActions->OnLoadMap();
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Error: Error encounter while loading map !"}));
        Dialogs->Messages.clear();
        Answer("x.txt", 1);
        MainForm->DocumentActions->OnLoadMap();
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
        MainForm->DocumentActions->OnLoadMap();
        Answer("any.x", 1);
        MainForm->DocumentActions->OnSaveMap();
        // Without load formats only "All files" is offered, and a file that is no native map
        // has no format to be read with.
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Warning: Map was changed - save it ?",
                              "Orvandel - Warning: no load format of Define.lst matches "
                              "\"any.mgn\"; Define.lst lists none.",
                              "Orvandel - Warning: Incorrect number of saving method !"}));
        QCOMPARE(Dialogs->FileRequests[0].Filters, QStringList({"All files (*)"}));
        // No load entry sets it: the open dialog keeps its own default extension.
        QCOMPARE(Dialogs->FileRequests[0].DefaultSuffix, QString("mgn"));
        QCOMPARE(Dialogs->FileRequests[1].DefaultSuffix, QString("x"));
        Dialogs->Messages.clear();
        Answer("any.y", 2);
        View().Scale = 1;
        MainForm->DocumentActions->OnSaveMap();
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        // The message keeps its text and says where the value stands.
        QVERIFY(Dialogs->Messages[0].Text.startsWith("'word' is not a valid integer value\n"));
        QVERIFY(Dialogs->Messages[0].Text.endsWith("Define.lst: [Exchange] Save2"));
        QCOMPARE(View().Scale, 1.0); // the command ended at the error
    }

    void QuestionsAboutUnsavedChanges() {
        Start(Formats, true);
        // New on a modified map, answered Cancel: nothing changes, no dialog.
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->DocumentActions->OnNewMap();
        QVERIFY(Doc().Loaded());
        QCOMPARE(Dialogs->Messages.back().Caption, QString("Orvandel"));
        QCOMPARE(Dialogs->Messages.back().Buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Answered No and the dialog cancelled: the map stays as it was, still modified.
        const TStoreCopy Kept(Doc());
        const QString Title = MainForm->windowTitle();
        Dialogs->Answers = {QMessageBox::No};
        TMapGenerateForm* Form = MainForm->GenerateForm;
        WhenShown(Form, [Form] { QTest::mouseClick(Form->CancelButton, Qt::LeftButton); });
        MainForm->DocumentActions->OnNewMap();
        QCOMPARE(Kept.FirstDifference(Doc()), std::string());
        QVERIFY(Doc().Modified());
        QCOMPARE(MainForm->windowTitle(), Title);
        QVERIFY(MainForm->Actions->SaveMapAction->isEnabled());
        // Load asks whenever the map is modified; Append never.
        const size_t Asked = Dialogs->Messages.size();
        Dialogs->Answers = {QMessageBox::Cancel};
        const size_t Requests = Dialogs->FileRequests.size();
        MainForm->DocumentActions->OnLoadMap();
        QCOMPARE(Dialogs->Messages.size(), Asked + 1);
        QCOMPARE(Dialogs->Messages.back().Text, QString("Map was changed - save it ?"));
        QCOMPARE(Dialogs->FileRequests.size(), Requests); // cancelled: no open dialog
        MainForm->DocumentActions->OnAppendMap();
        QCOMPARE(Dialogs->Messages.size(), Asked + 1);
        // A map that counts as saved: Load goes straight to the open dialog.
        CountAsSaved(Doc());
        MainForm->DocumentActions->OnLoadMap();
        QCOMPARE(Dialogs->Messages.size(), Asked + 1);
        QCOMPARE(Dialogs->FileRequests.size(), Requests + 2);
    }

    // New over a changed map, the question answered No: whatever the generation dialog does
    // before it is cancelled (a map generated, a failed run, both), the open map stays
    // exactly as it was, and the plug-in works on it again.
    void NewThenCancelKeepsTheOpenMap_data() {
        QTest::addColumn<QStringList>("Runs"); // the templates Generate runs with, in order
        QTest::newRow("generated") << QStringList{"Need2"};
        QTest::newRow("failed") << QStringList{"Fail"};
        QTest::newRow("generated, then failed") << QStringList{"Need2", "Fail"};
        QTest::newRow("generated twice") << QStringList{"Need0", "Need2"};
    }
    void NewThenCancelKeepsTheOpenMap() {
        QFETCH(QStringList, Runs);
        Start(Formats, true);
        // Changes beyond the generated map: a renamed planet, race lines, a moved planet.
        ChangeMap(Doc(), [](TMapState& Map) {
            SetPlanetName(Map.Planet(3), "Kept");
            Map.Planet(4).X = 123.5;
        });
        AddRaces(Doc(), {RaceLine("Alpha", "pw", "a@x", "ALT", "ZIP")});
        QVERIFY(Doc().Modified());
        const TStoreCopy Before(Doc());
        const QByteArray Table(reinterpret_cast<const char*>(Doc().Planets()),
                               qsizetype(Doc().PlanetCount() * sizeof(TPlanetRecord)));
        const std::string Undo = Doc().History().UndoName();
        const QString Title = MainForm->windowTitle();

        TMapGenerateForm* Form = MainForm->GenerateForm;
        bool Ran = false;
        bool OpenMapKept = true;
        WhenShown(Form, [&] {
            // Checks that fail end the inner function only: the dialog is cancelled anyway.
            [&] {
                for (const QString& Template : Runs) {
                    Form->ConfigsList->setCurrentIndex(Form->ConfigsList->findText(Template));
                    Retype(Form->SizeEdit, "500");
                    Retype(Form->RacesCountEdit, "3");
                    Retype(Form->PlanetsCountEdit, "12");
                    QTest::mouseClick(Form->GenerateButton, Qt::LeftButton);
                    QCOMPARE(Form->OKButton->isEnabled(), Template != "Fail");
                    if (Template != "Fail") {
                        QVERIFY(Form->Generated());
                        QCOMPARE(Form->Generated()->PlanetCount(), 12u);
                        QCOMPARE(Form->Generated()->GalaxySize(), 500.0);
                    }
                    // While the dialog is open the open map is untouched.
                    OpenMapKept = OpenMapKept && Before.FirstDifference(Doc()).empty();
                }
                Ran = true;
            }();
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        Dialogs->Answers = {QMessageBox::No};
        MainForm->DocumentActions->OnNewMap();
        QVERIFY(Ran);
        QVERIFY(OpenMapKept);
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(Doc().Planets()),
                            qsizetype(Doc().PlanetCount() * sizeof(TPlanetRecord))),
                 Table);
        QCOMPARE(PlanetName(Doc().Planet(3)), std::string("Kept"));
        QCOMPARE(Doc().GameName(), std::string("game"));
        QCOMPARE(Doc().RaceList().Count(), 1);
        QVERIFY(Doc().Modified());
        QCOMPARE(Doc().History().UndoName(), Undo);
        QCOMPARE(MainForm->windowTitle(), Title);
        QCOMPARE(Host().BoundDocument(), &Doc());
        // Undo still takes back the edits made before.
        MainForm->Actions->UndoAction->trigger();
        QCOMPARE(Doc().RaceList().Count(), 0);
        QCOMPARE(PlanetName(Doc().Planet(3)), std::string("Kept"));
    }

    // A truncated map loaded or appended over the current one changes nothing: saved again,
    // the map gives the same file. The error message tells which file failed and why.
    void FailedLoadsChangeNothingAndTellWhy() {
        Start(Formats, true);
        AddRaces(Doc(), {RaceLine("Alpha", "pw", "a@x", "ALT", "ZIP"),
                         RaceLine("Beta", "pw", "b@x", "ALT", "ZIP")});
        Answer("before.mgn", 1);
        MainForm->DocumentActions->OnSaveMap();
        const QByteArray Saved = Folder->Read("Maps/before.mgn");
        QVERIFY(!Saved.isEmpty());
        QFile Cut(Folder->File("Maps/cut.mgn"));
        QVERIFY(Cut.open(QIODevice::WriteOnly));
        Cut.write(Saved.left(Saved.size() * 2 / 3));
        Cut.close();
        const TStoreCopy Before(Doc());
        Answer("cut.mgn", 1);
        MainForm->DocumentActions->OnLoadMap();
        Answer("cut.mgn", 1);
        MainForm->DocumentActions->OnAppendMap();
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
        QCOMPARE(MessageTexts(),
                 QStringList({"Orvandel - Error: Error encounter while loading map !",
                              "Orvandel - Error: Error encounter while loading map !"}));
        for (const TMessageRecord& M : Dialogs->Messages)
            QVERIFY2(M.Detail.startsWith(Folder->File("Maps/cut.mgn") + ": line "),
                     qPrintable(M.Detail));
        Answer("after.mgn", 1);
        MainForm->DocumentActions->OnSaveMapAs();
        QCOMPARE(Folder->Read("Maps/after.mgn"), Saved);

        // A save that fails names the file and the system's reason.
        Dialogs->Messages.clear();
        Answer("missing/x.mgn", 1);
        MainForm->DocumentActions->OnSaveMapAs();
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
        QVERIFY(!Host().Loaded());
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
        const uint32_t Count = Doc().PlanetCount();
        Dialogs->Answers = {static_cast<QMessageBox::StandardButton>(Reply)};
        if (!SaveAs.isEmpty())
            Answer(SaveAs, 1);
        QCOMPARE(MainForm->close(), Ends);
        QCOMPARE(Dialogs->FileRequests.size(), size_t(FileDialogs));
        QCOMPARE(Host().Loaded(), !Ends);
        QCOMPARE(Doc().Loaded(), true);
        QCOMPARE(Doc().PlanetCount(), Count);
        if (Ends)
            return;
        QVERIFY(Doc().Modified());
        QVERIFY(MainForm->isVisible());
        // Asked again at the next try; No then ends the program without saving.
        Dialogs->Answers = {QMessageBox::No};
        const size_t Asked = Dialogs->Messages.size();
        QVERIFY(MainForm->close());
        QCOMPARE(Dialogs->Messages.back().Text, QString("Map was changed - save it ?"));
        QVERIFY(Dialogs->Messages.size() > Asked);
        QVERIFY(!Host().Loaded());
    }

    void ExitWithASavedMapAsksNothing() {
        Start(Formats, true);
        CountAsSaved(Doc());
        QVERIFY(MainForm->close());
        QVERIFY(Dialogs->Messages.empty());
    }

    // A typed name without extension gets the one of the chosen type, for every save and
    // load entry of the shipped definitions; so does one with an extension no type knows.
    void TypedNamesGetTheExtensionOfTheChosenType() {
        QFile Shipped(DEFINE_LST);
        QVERIFY(Shipped.open(QIODevice::ReadOnly));
        Start(Shipped.readAll().constData(), true);
        AddRaces(Doc(), {RaceLine("Alpha", "pw", "a@x", "ALT", "ZIP"),
                         RaceLine("Beta", "pw", "b@x", "ALT", "ZIP")});
        const uint32_t Count = Doc().PlanetCount();
        Answer("game", 1);
        Answer("game", 2);
        Answer("t0", 3);
        Answer("kept.txt", 2);
        for (int I = 0; I < 4; ++I)
            MainForm->DocumentActions->OnSaveMapAs();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(Dialogs->FileRequests[0].Suffixes, QStringList({"mgn", "mkg", "rep"}));
        for (const char* Name :
             {"Maps/game.mgn", "Maps/game.mkg", "Maps/game.map", "Maps/game.map.defs",
              "Maps/t0.rep", "Maps/kept.txt.mkg", "Maps/kept.txt.map"})
            QVERIFY2(!Folder->Read(Name).isEmpty(), Name);
        for (const char* Name :
             {"Maps/game", "Maps/game.mgn.map", "Maps/t0.mgn", "Maps/t0", "Maps/kept.txt"})
            QVERIFY2(!QFile::exists(Folder->File(Name)), Name);

        // Loading: "game" with either type reads the file of that type.
        for (int Type : {1, 2}) {
            ChangeMap(Doc(), [](TMapState& Map) { Map.Counters.PlanetCount = 0; });
            CountAsSaved(Doc());
            Answer("game", Type);
            MainForm->DocumentActions->OnLoadMap();
            QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
            QCOMPARE(Doc().PlanetCount(), Count);
        }
        QCOMPARE(Dialogs->FileRequests.back().Suffixes, QStringList({"mgn", "mkg", ""}));
    }

    // The real save dialog: wide enough for its columns, and a typed name takes the
    // extension of the type chosen in it.
    void FileDialogFollowsTheChosenType() {
        Start(Formats, true);
        RestoreStandardDialogs();
        TFileDialogRequest Request = MainForm->DocumentActions->PrepareFileDialog(true);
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
        // As wide as asked, or the screen less the window's frame.
        QVERIFY(Size.width() <= qMin(920, Screen.width()));
        QVERIFY(Size.width() >= qMin(920, Screen.width()) - 20);
        QCOMPARE(DefaultSuffix, QString("mkg"));
        QCOMPARE(QFileInfo(Request.FileName).fileName(), QString("game.mkg"));
        QCOMPARE(Request.FilterIndex, 2);
    }

    void AboutShowsNameAndVersion() {
        Start(Formats, false);
        bool Seen = false;
        WhenShown(MainForm->AboutForm, [&] {
            Seen = MainForm->AboutForm->ProductName->text() == "Orvandel" &&
                   MainForm->AboutForm->Version->text().contains(ORVANDEL_VERSION);
            QTest::mouseClick(MainForm->AboutForm->OKButton, Qt::LeftButton);
        });
        MainForm->OnAbout();
        QVERIFY(Seen);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
