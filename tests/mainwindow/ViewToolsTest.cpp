// The map's tools and the view's helpers on the real widgets: the tool bar's buttons and the
// keys S, M and I, the pointer's shape and the status bar's word on a drag, Zoom to
// selection and Fit galaxy, the overview dock, the filter menu, the planets' names, and the
// race names after the game parameters.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/editing/PointerInput.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/MapTools.h"
#include "gui/mainwindow/OverviewDock.h"
#include "gui/mainwindow/ViewCommands.h"
#include "gui/painting/MapPainter.h"

class ViewToolsTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // A map of 2 races and 10 planets from Fixed.dll: planet i at (200 (i mod 5),
    // 200 (i div 5)), 0 and 1 the home worlds of races 1 and 2, the others without owner.
    void Start() {
        QVERIFY(StartIn("", FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
    }
    TMapCanvas* Canvas() { return MainForm->MapCanvas; }
    TMapView& View() { return Canvas()->View(); }
    QPoint At(double X, double Y) {
        return QPoint(View().WorldToScreenX(X), View().WorldToScreenY(Y));
    }
    QString Hint() { return MainForm->Tools->HintPanel->text(); }
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }
    QToolButton* Button(QAction* Action) {
        return qobject_cast<QToolButton*>(MainForm->Tools->ToolBar->widgetForAction(Action));
    }
    // The canvas as it shows now.
    QImage Shown() { return Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    void ToolButtonsAndKeysChooseWhatAPlainDragDoes() {
        TMapTools* Tools = MainForm->Tools;
        QVERIFY(Tools->ToolBar->isVisible());
        // Measuring at the start, as the map has always done.
        QCOMPARE(Canvas()->Tool(), TPointerTool::Measure);
        QVERIFY(Tools->MeasureToolAction->isChecked());
        QCOMPARE(Hint(), QString("Drag: measure the distance between planets"));
        QCOMPARE(Canvas()->cursor().shape(), Qt::CrossCursor);
        QTest::mouseClick(Button(Tools->SelectToolAction), Qt::LeftButton);
        QCOMPARE(Canvas()->Tool(), TPointerTool::Select);
        QVERIFY(Tools->SelectToolAction->isChecked());
        QVERIFY(!Tools->MeasureToolAction->isChecked());
        QCOMPARE(Hint(), QString("Drag: move the selected planets"));
        QCOMPARE(Canvas()->cursor().shape(), Qt::SizeAllCursor);
        // A plain drag now moves planet 2 by 20 units to the right.
        View().Scale = 1; // one unit per pixel
        View().CenterX = View().CenterY = 300;
        const QPoint From = At(400, 0);
        QTest::mousePress(Canvas(), Qt::LeftButton, Qt::NoModifier, From);
        QTest::mouseMove(Canvas(), From + QPoint(20, 0));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::NoModifier, From + QPoint(20, 0));
        QCOMPARE(Doc().Planet(2).X, 420.0);
        QCOMPARE(Doc().SingleSelected(), 2);
        // Shift held: a toggle whatever the tool; released: the tool's drag again.
        QTest::keyPress(MainForm, Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(Hint(), QString("Click: add a planet to the selection or take it out"));
        QCOMPARE(Canvas()->cursor().shape(), Qt::ArrowCursor);
        QTest::keyRelease(MainForm, Qt::Key_Shift, Qt::NoModifier);
        QCOMPARE(Hint(), QString("Drag: move the selected planets"));
        // The keys.
        Key(QKeySequence("I"));
        QCOMPARE(Canvas()->Tool(), TPointerTool::Insert);
        QVERIFY(Button(Tools->InsertToolAction)->isChecked());
        QCOMPARE(Hint(), QString("Click: insert a planet here"));
        Key(QKeySequence("M"));
        QCOMPARE(Canvas()->Tool(), TPointerTool::Measure);
        Key(QKeySequence("S"));
        QCOMPARE(Canvas()->Tool(), TPointerTool::Select);
        // Ctrl+drag still moves under the Measure tool.
        Key(QKeySequence("M"));
        QTest::mousePress(Canvas(), Qt::LeftButton, Qt::ControlModifier, At(600, 0));
        QTest::mouseMove(Canvas(), At(600, 0) + QPoint(0, 10));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, Qt::ControlModifier,
                            At(600, 0) + QPoint(0, 10));
        QCOMPARE(Doc().Planet(3).Y, 990.0);
    }

    void ZoomToSelectionAndFitGalaxyByTheirKeys() {
        TViewCommands* Commands = MainForm->ViewCommands;
        QVERIFY(Commands->ZoomToSelectionAction->isEnabled());
        Doc().ClearSelection();
        Doc().SetSelected(6, true); // (200, 200)
        Doc().SetSelected(7, true); // (400, 200)
        Key(QKeySequence("Ctrl+Shift+0"));
        QCOMPARE(View().CenterX, 300.0);
        QCOMPARE(View().CenterY, 200.0);
        QVERIFY(View().Scale < View().FitScale());
        for (double X : {200.0, 400.0}) {
            const QPoint P = At(X, 200);
            QVERIFY(Canvas()->rect().contains(P));
        }
        Key(QKeySequence("Ctrl+0"));
        QCOMPARE(View().CenterX, 500.0);
        QCOMPARE(View().Scale, View().FitScale());
        // The zoom keys of the View menu are unchanged.
        Key(QKeySequence("Ctrl+I"));
        QVERIFY(View().Scale < View().FitScale());
    }

    void TheOverviewShowsTheViewAndMovesItWhereClicked() {
        TOverviewDock* Dock = MainForm->ViewCommands->Overview;
        QVERIFY(Dock->isVisible());
        TOverviewWidget* Overview = Dock->Overview;
        View().Scale = View().FitScale() / 4;
        Canvas()->update();
        // The galaxy fits the overview's smaller side, centred: a click a quarter across
        // and a quarter down centres the map on (250, 750).
        const int Side = std::min(Overview->width(), Overview->height());
        const QPoint Quarter(Overview->width() / 2 - Side / 4, Overview->height() / 2 - Side / 4);
        QTest::mouseClick(Overview, Qt::LeftButton, Qt::NoModifier, Quarter);
        QVERIFY(std::abs(View().CenterX - 250) <= 1000.0 / Side);
        QVERIFY(std::abs(View().CenterY - 750) <= 1000.0 / Side);
        // A drag follows the pointer.
        QTest::mousePress(Overview, Qt::LeftButton, Qt::NoModifier, Quarter);
        QMouseEvent Move(QEvent::MouseMove, QPointF(Overview->width() / 2, Overview->height() / 2),
                         Overview->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Overview, &Move);
        QVERIFY(std::abs(View().CenterX - 500) <= 1000.0 / Side);
        QTest::mouseRelease(Overview, Qt::LeftButton);
        // The picture shows the view's rectangle in the selected colour (white).
        const QImage Picture = Overview->grab().toImage();
        bool White = false;
        for (int X = 0; X < Picture.width() && !White; ++X)
            for (int Y = 0; Y < Picture.height() && !White; ++Y)
                White = Picture.pixel(X, Y) == qRgb(255, 255, 255);
        QVERIFY(White);
        // Closed and opened again from the View menu.
        QAction* Toggle = Dock->toggleViewAction();
        Toggle->trigger();
        QVERIFY(!Dock->isVisible());
        Toggle->trigger();
        QVERIFY(Dock->isVisible());
    }

    void TheFilterMenuHidesUnownedPlanetsAndOtherRaces() {
        TViewCommands* Commands = MainForm->ViewCommands;
        Doc().ClearSelection();
        FitFor(View());
        View().CenterX = View().CenterY = 300; // planets 0, 1 and 2 inside, off the seams
        const QRgb Background = ColorToRgb(Settings().Colors.Background);
        // Planet 2 has no owner, planet 1 is race 2's home world, planet 0 race 1's.
        auto Ink = [&](uint32_t I) {
            const QPoint P = At(Doc().Planet(I).X, Doc().Planet(I).Y) + QPoint(1, -1);
            if (!Canvas()->rect().contains(P))
                qFatal("planet %u is not in sight", I);
            return Shown().pixel(P) != Background;
        };
        QVERIFY(Ink(0) && Ink(1) && Ink(2));
        QList<QAction*> Items = Commands->FilterMenu->actions();
        QVERIFY(Items.contains(Commands->HideUnownedAction));
        Commands->HideUnownedAction->trigger();
        QVERIFY(Commands->HideUnownedAction->isChecked());
        QVERIFY(Ink(0) && Ink(1) && !Ink(2));
        // One race: that of the picked planet.
        View().PickedPlanet = View().TargetPlanet = 1;
        Commands->OneRaceAction->trigger();
        QVERIFY(Commands->OneRaceAction->isChecked());
        QVERIFY(Commands->OneRaceAction->text().contains("race"));
        QCOMPARE(Canvas()->PaintOptions.OnlyRace, 2);
        QVERIFY(!Ink(0) && Ink(1) && !Ink(2));
        Commands->AllRacesAction->trigger();
        QVERIFY(!Commands->OneRaceAction->isChecked());
        QVERIFY(Ink(0) && Ink(1) && !Ink(2));
        Commands->HideUnownedAction->trigger();
        QVERIFY(Ink(2));
    }

    void PlanetNamesShowBesideThePlanetsOnceTheyFit() {
        Doc().ClearSelection();
        FitFor(View());
        const QRgb Background = ColorToRgb(Settings().Colors.Background);
        // Ten planets 200 apart: a short name fits at the fit. Right of planet 7 (P8).
        const QPoint P = At(Doc().Planet(7).X, Doc().Planet(7).Y);
        const QRect Beside(P.x() + 3, P.y() - 6, 30, 12);
        auto Inked = [&](const QImage& Image) {
            int Count = 0;
            for (int Y = Beside.top(); Y <= Beside.bottom(); ++Y)
                for (int X = Beside.left(); X <= Beside.right(); ++X)
                    Count += Image.pixel(X, Y) != Background;
            return Count;
        };
        QVERIFY(Inked(Shown()) > 10);
        // Exported pictures leave them out.
        QImage Plain(View().PaintWidth, View().PaintHeight, QImage::Format_RGB32);
        PaintMap(Plain, Doc(), View(), Settings().Colors);
        QCOMPARE(Inked(Plain), 0);
    }

    void RaceNamesOnTheMapFollowTheGameParameters() {
        // Accepting the game parameters repaints the map at once, so the race names beside
        // the home worlds are the new ones without a zoom.
        QSignalSpy Painted(Canvas(), &TMapCanvas::Painted);
        QTest::qWait(50);
        Painted.clear();
        WhenShown(MainForm->GameParamsForm, [this] {
            QTest::mouseClick(MainForm->GameParamsForm->OKButton, Qt::LeftButton);
        });
        MainForm->OnOptions();
        QTRY_VERIFY(Painted.count() > 0);
    }

private:
    static void FitFor(TMapView& View) { View.Reset(); }
};

QTEST_MAIN(ViewToolsTest)
#include "ViewToolsTest.moc"
