// Cut, Copy and Paste between two windows through the system clipboard, the arrow keys on
// the map, the properties panel and Insert on a full table, each driven on the real
// widgets: shortcuts and menu actions, keys on the map, the panel's fields.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetClipboard.h"
#include "core/generation/ProgressCallback.h"
#include "core/map/MapStore.h"
#include "core/program/Startup.h"
#include "core/view/MapView.h"
#include "gui/generation/ProgressGeneratorFormModule.h"
#include "gui/mainwindow/ClipboardActions.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/mainwindow/PropertiesPanel.h"

namespace {

// A second program window on a document of its own, as a second running program has.
struct TSecondWindow {
    // The members depend on each other in this order: the core works in the folder, and the form
    // holds on to the core's document, settings and host. Destruction runs the other way, so the
    // form goes first.
    TTestFolder Folder{"", FixedTemplates};
    TProgramCore Core{Folder.Path(), false};
    TMainForm Form{Core.Document, Core.Settings, Core.Host};
};

} // namespace

// Qt Test calls init before every test slot and cleanup after it, so each slot starts with its own
// ten-planet map and an undo history that the slots can count from. The slots click planets by
// their map position and then read the document, the status panel or the dialogs.
class ClipboardPropertiesTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // A map of 2 races and 10 planets from Fixed.dll: planet i at (200 (i mod 5),
    // 200 (i div 5)), numbered i + 1.
    void Start() {
        // A failed check here returns from Start alone, but it also marks init as failed, and Qt
        // Test then skips the slot.
        QVERIFY(StartIn("", FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        // The new map counts as unsaved work; marking it saved lets the slots use Modified() to
        // tell whether an edit, or its undo, left a difference.
        CountAsSaved(Doc());
        MainForm->UpdateMenus();
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
    }
    TMapView& View() { return MainForm->MapCanvas->View(); }
    // Turns a map position into a pixel of the canvas with the view as it is now, so the scale and
    // centre must be set before calling it.
    QPoint At(double X, double Y) {
        return QPoint(View().WorldToScreenX(X), View().WorldToScreenY(Y));
    }
    void Click(QPoint Where, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, Keys, Where);
    }
    // Shortcuts reach the active window, and a second window or a menu may have taken that role,
    // so the main window is activated again first. If it does not become active, the check fails
    // and no key is sent.
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }
    QString Panel() const { return MainForm->StatusPanels[2]->text(); }
    // Returns a copy of the coordinate. QCOMPARE takes its arguments by reference, which fields of
    // the packed planet record do not allow; the braces as in int32_t{...} elsewhere make a copy
    // for the same reason.
    double X(uint32_t I) { return Doc().Planet(I).X; }
    double Y(uint32_t I) { return Doc().Planet(I).Y; }

private slots:
    void init() {
        // The C locale keeps the decimal point and leaves out group separators, so texts such as
        // "2.5" and "1200" read the same on every machine.
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    void CopyAndPasteGoBetweenTwoWindows() {
        // Planets 0 and 1 lie at (0, 0) and (200, 0); Shift adds the second to the selection
        // instead of replacing the first.
        Click(At(0, 0));
        Click(At(200, 0), Qt::ShiftModifier);
        Key(QKeySequence("Ctrl+C"));
        const QMimeData* Data = QApplication::clipboard()->mimeData();
        QVERIFY(Data->hasFormat(ClipboardMimeType));
        QVERIFY(Data->text().startsWith("1 ")); // the planet lines for a text editor
        QCOMPARE(Data->text().count("\r\n"), 2);
        QVERIFY(MainForm->Actions->PasteAction->isEnabled());
        QVERIFY(!Doc().Modified()); // copying changes nothing

        TSecondWindow Second;
        CommitEmptyMap(Second.Core.Document); // no races there
        Second.Form.UpdateMenus();
        QVERIFY(Second.Form.Actions->PasteAction->isEnabled());
        // The test does not show this window, so its view gets a paint size by hand.
        Second.Form.MapCanvas->View().SetPaintSize(400, 400);
        // The copied planets span X 0 to 200, with their middle at 100. A view centred on 500
        // moves them by 400, to 400 and 600.
        Second.Form.MapCanvas->View().CenterX = 500;
        Second.Form.MapCanvas->View().CenterY = 500;
        Second.Form.Actions->PasteAction->trigger();
        const TMapDocument& Other = Second.Core.Document;
        QCOMPARE(Other.PlanetCount(), 2u);
        QCOMPARE(Other.CountSelected(), 2u);
        QCOMPARE(int32_t{Other.Planet(0).Number}, 1);
        QCOMPARE(double{Other.Planet(0).X}, 400.0); // around the view's centre
        QCOMPARE(double{Other.Planet(1).X}, 600.0);
        QCOMPARE(int32_t{Other.Planet(0).Race}, 0);
        QCOMPARE(Second.Form.StatusPanels[2]->text(),
                 QString("Pasted 2 planets; 2 planets lost their owner: the race is not in "
                         "this map."));
        QCOMPARE(FromHistory(Other), QString("Paste"));
        // One undo takes both planets away again, so the paste was a single step in the second
        // window's own history.
        Second.Form.Actions->UndoAction->trigger();
        QCOMPARE(Other.PlanetCount(), 0u);
        SetProgressSink(MainForm->ProgressForm); // the second window took it
    }

    void CutIsOneStepAndPasteHereLandsAtThePoint() {
        Click(At(400, 0));
        Key(QKeySequence("Ctrl+X"));
        QCOMPARE(Doc().PlanetCount(), 9u);
        QCOMPARE(FromHistory(Doc()), QString("Cut"));
        QCOMPARE(Panel(), QString("Cut 1 planet(s)."));
        // The map's planets reach no further than Y 200, so this point is empty space and the menu
        // opens there without hitting a planet.
        const QPoint Where = At(600, 600);
        MainForm->MapCanvas->ShowContextMenu(Where.x(), Where.y());
        TMapContextMenu* Menu = MainForm->MapCanvas->ContextMenu;
        QVERIFY(MainForm->Clipboard->PasteHereAction->isEnabled());
        QVERIFY(Menu->actions().contains(MainForm->Clipboard->PasteHereAction));
        MainForm->Clipboard->PasteHereAction->trigger();
        // Triggering the action from code does not close the menu as a click would, so it is
        // hidden by hand.
        Menu->hide();
        QCOMPARE(Doc().PlanetCount(), 10u);
        // The cut planet had number 3, and that gap is not filled again.
        QCOMPARE(int32_t{Doc().Planet(9).Number}, 11); // after the highest, 10
        // The expected place is worked back from the pixel rather than given as 600, because
        // rounding to whole pixels can shift the point a little.
        QCOMPARE(X(9), View().ScreenToWorldX(Where.x()));
        QCOMPARE(Y(9), View().ScreenToWorldY(Where.y()));
        QCOMPARE(Doc().SingleSelected(), 9);
        QCOMPARE(int32_t{Doc().Planet(9).Race}, 0); // the map's own races stay
        QCOMPARE(Panel(), QString("Pasted 1 planet."));
        // The first undo takes back the paste and the second the cut, which brings the map back to
        // its saved state.
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(Doc().PlanetCount(), 9u);
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        QVERIFY(!Doc().Modified());
    }

    void APasteThatDoesNotFitSaysSoAndPastesNothing() {
        Click(At(0, 0));
        Click(At(200, 0), Qt::ShiftModifier);
        Key(QKeySequence("Ctrl+C"));
        // Repeats the first ten planets until 99999 slots are used, which leaves one free slot for
        // the two copied planets. A paste that filled what it could would show up as a count of
        // 100000.
        ChangeMap(Doc(), [](TMapState& Map) {
            for (uint32_t I = Map.Counters.PlanetCount; I < MaxPlanets - 1; ++I)
                Map.Table[I] = Map.Table[I % 10];
            Map.Counters.PlanetCount = MaxPlanets - 1;
        });
        MainForm->UpdateMenus();
        // Counted after the filling, which is an undo step itself, so the comparison below sees
        // just what the refused paste did.
        const size_t Steps = Doc().History().Count();
        Key(QKeySequence("Ctrl+V"));
        QCOMPARE(Doc().PlanetCount(), MaxPlanets - 1);
        QCOMPARE(Doc().History().Count(), Steps);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel - Error"));
        QCOMPARE(Dialogs->Messages[0].Text,
                 QString("The planet table holds 100000 planets at most: 2 planets do not fit "
                         "beside the map's 99999. Nothing was pasted."));
        // Text that holds no planets.
        QApplication::clipboard()->setText("not a planet");
        // Setting plain text replaced the whole clipboard, the program's own format included, so
        // this paste has to read the text and fails on its first line.
        Key(QKeySequence("Ctrl+V"));
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("Line 1 of the clipboard is no planet line."));
    }

    void InsertOnAFullTableIsDisabledAndSaysWhy() {
        QVERIFY(MainForm->Actions->InsertAction->isEnabled());
        // The same filling as for the paste test, but up to the last slot, so that not even one
        // planet fits.
        ChangeMap(Doc(), [](TMapState& Map) {
            for (uint32_t I = Map.Counters.PlanetCount; I < MaxPlanets; ++I)
                Map.Table[I] = Map.Table[I % 10];
            Map.Counters.PlanetCount = MaxPlanets;
        });
        MainForm->UpdateMenus();
        QVERIFY(!MainForm->Actions->InsertAction->isEnabled());
        QCOMPARE(MainForm->Actions->InsertAction->statusTip(), TEditActions::FullTableText());
        QVERIFY(MainForm->Actions->EditMenu->isEnabled());
        // Alt+click inserts without going through the disabled menu action, so the full table has
        // to be caught on this path as well. The point lies between the planets.
        Click(At(100, 100), Qt::AltModifier); // insert at the pointer
        QCOMPARE(Panel(), QString("The planet table is full: a map holds 100000 planets at "
                                  "most."));
        QCOMPARE(Doc().PlanetCount(), MaxPlanets);
        // Undoes the filling, which leaves ten planets; the action must come back together with
        // its usual status tip.
        Key(QKeySequence("Ctrl+Z"));
        QVERIFY(MainForm->Actions->InsertAction->isEnabled());
        QCOMPARE(MainForm->Actions->InsertAction->statusTip(),
                 QString("Insert planet at screen center"));
    }

    void ArrowKeysOnTheMapNudgeTheSelection() {
        // At scale 0.5 a pixel is half a map unit. Two presses of Right move by 2 x 0.5, from 400
        // to 401, and Shift+Up moves by ten pixels, 10 x 0.5 = 5 units, towards higher Y.
        View().Scale = 0.5;
        View().CenterX = 400;
        View().CenterY = 100;
        Click(At(400, 0));
        // Planets 2 and 7 share X 400 and differ in Y, so the checks show that both move by the
        // same amount and keep their distance; planet 3 is not selected and must stay.
        Click(At(400, 200), Qt::ShiftModifier);
        QTRY_VERIFY(MainForm->MapCanvas->hasFocus());
        QWidget* Map = MainForm->MapCanvas;
        QTest::keyClick(Map, Qt::Key_Right);
        QTest::keyClick(Map, Qt::Key_Right);
        QTest::keyClick(Map, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(X(2), 401.0);
        QCOMPARE(Y(2), 5.0);
        QCOMPARE(X(7), 401.0);
        QCOMPARE(Y(7), 205.0);
        QCOMPARE(X(3), 600.0);
        QCOMPARE(Doc().History().Count(), 1u); // one burst, one step
        QCOMPARE(FromHistory(Doc()), QString("Move planets"));
        QVERIFY(MainForm->windowTitle().endsWith(" *"));
        // A single undo takes back all three key presses, in X and in Y.
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(X(2), 400.0);
        QCOMPARE(Y(7), 200.0);
        // Ctrl+arrow pans the view.
        const double Centre = View().CenterX;
        QTest::keyClick(Map, Qt::Key_Left, Qt::ControlModifier);
        // The pan is a tenth of the view's width in pixels, turned into map units by the scale of
        // 0.5. The expected value is wrapped too, since the centre may cross the edge of the map.
        QCOMPARE(View().CenterX, View().WrapCoordinate(Centre - View().PaintWidth / 10 * 0.5));
        QCOMPARE(X(2), 400.0);
    }

    void ThePropertiesPanelShowsAndEditsTheSelection() {
        // This local hides the Panel() helper, and the local Y further down hides Y(), so the
        // checks here read the document directly.
        TPropertiesPanel* Panel = MainForm->Properties;
        QAction* Toggle = MainForm->findChild<QAction*>("PropertiesAction");
        QVERIFY(Toggle && MainForm->Actions->ViewMenu->actions().contains(Toggle));
        QVERIFY(!Panel->isVisible());
        Toggle->trigger();
        QVERIFY(Panel->isVisible());
        View().Scale = 1;
        View().CenterX = 400;
        View().CenterY = 100;
        Click(At(400, 0));
        Click(At(400, 200), Qt::ShiftModifier);
        QCOMPARE(Doc().CountSelected(), 2u);
        // The panel may take up a new selection only after control returns to the event loop, so
        // the test waits for the heading before it reads the fields.
        QTRY_COMPARE(Panel->Heading->text(), QString("2 planets selected"));
        // The fields are indexed by the value of TPlanetField, as are the reasons shown for them.
        QLineEdit* const* E = Panel->Edits.data();
        QCOMPARE(E[size_t(TPlanetField::X)]->text(), QString("400"));
        QCOMPARE(E[size_t(TPlanetField::Y)]->text(), QString()); // 0 and 200: mixed
        QCOMPARE(E[size_t(TPlanetField::Name)]->text(), QString());
        QCOMPARE(Panel->EditType->currentIndex(), int{Doc().Planet(2).PType}); // the same type

        QLineEdit* Mat = E[size_t(TPlanetField::Mat)];
        Mat->setFocus();
        Retype(Mat, "2.5");
        // Return applies the text to both selected planets as one undo step, which the history
        // count of 1 confirms.
        QTest::keyClick(Mat, Qt::Key_Return);
        QCOMPARE(double{Doc().Planet(2).Mat}, 2.5);
        QCOMPARE(double{Doc().Planet(7).Mat}, 2.5);
        QCOMPARE(FromHistory(Doc()), QString("Change planets"));
        QCOMPARE(Doc().History().Count(), 1u);

        QLineEdit* Y = E[size_t(TPlanetField::Y)];
        Y->setFocus();
        Retype(Y, "1200");
        QTest::keyClick(Y, Qt::Key_Return);
        // The reason names the first selected planet, index 2 and so number 3, and the limit is
        // the map's side of 1000. The refusal covers the whole selection: planet 7 keeps its 200
        // and no step is added.
        QCOMPARE(Panel->Reasons[size_t(TPlanetField::Y)]->text(),
                 QString("planet 3: Y 1200 outside 0..1000"));
        QCOMPARE(Y->text(), QString("1200")); // the refused value stays to be mended
        QCOMPARE(double{Doc().Planet(7).Y}, 200.0);
        QCOMPARE(Doc().History().Count(), 1u);
        Retype(Y, "300");
        QTest::keyClick(Y, Qt::Key_Return);
        QCOMPARE(Panel->Reasons[size_t(TPlanetField::Y)]->text(), QString());
        QCOMPARE(double{Doc().Planet(2).Y}, 300.0);
        QCOMPARE(Y->text(), QString("300")); // now shared
        // The two undos take back Y first and then Mat. Y is 0 and 200 again, so its field has to
        // go blank.
        Key(QKeySequence("Ctrl+Z"));
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(double{Doc().Planet(2).Mat}, 0.0);
        QTRY_COMPARE(Y->text(), QString());
        // One planet: its number in the heading.
        Click(At(0, 0));
        QTRY_COMPARE(Panel->Heading->text(), QString("Planet 1"));
        QCOMPARE(Y->text(), QString("0"));
    }

private:
    // Takes the document as a parameter because the clipboard test also asks the second window's
    // history.
    static QString FromHistory(const TMapDocument& Doc) {
        return QString::fromStdString(Doc.History().UndoName());
    }
};

// The test class is defined in this source file, so the generated moc code is included below,
// after the class it refers to.
QTEST_MAIN(ClipboardPropertiesTest)
#include "ClipboardPropertiesTest.moc"
