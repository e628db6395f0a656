// Editing the map in the main window: the planet editor's checks and focus moves, the Edit
// commands, the pointer gestures with real mouse events and their status texts, the wheel,
// and undo/redo of each kind of step giving back the map store byte for byte.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstring>
#include <memory>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PointerInput.h"
#include "core/editing/Selection.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/StringList.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/Program.h"
#include "gui/planeteditor/EditPlanetFormModule.h"

// Drives the real main window through keys, mouse events and dialogs, then checks the document,
// the view and the status panels. Before each test, init builds the same ten-planet map, counts it
// as saved and makes the window active; cleanup takes it down. A dialog opened by a command holds
// up the call that opened it, so what is to happen inside it, or the answer to a question, is set
// up before the command is sent. Tests of undo and redo take MapBytes before and after an edit and
// expect exactly those bytes back.
class EditingWindowTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // A map of 2 races and 10 planets from Fixed.dll (template Need2, types "Home world"
    // and "Uninhabited"): planet i at (200 (i mod 5), 200 (i div 5)), 0 and 1 home worlds.
    void Start() {
        // A failed check here leaves only Start, but the failure is recorded during init, and Qt
        // Test then skips the test function itself.
        QVERIFY(StartIn("", FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        // Gives every test an unmodified map to begin with; the checks that selecting or measuring
        // leaves Modified() false rest on this.
        CountAsSaved(Doc());
        MainForm->UpdateMenus();
        QApplication::setActiveWindow(MainForm); // the generation dialog had the focus
        // Activation may arrive later through the event loop, so this waits for it; focus checks
        // and shortcuts need the active window.
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
    }
    TMapView& View() { return MainForm->MapCanvas->View(); }
    // The document as bytes: the records of the map, the counts and the modified state.
    QByteArray MapBytes() {
        // The constructor copies the records, so a result stays as it was through later edits.
        // Selected is a field of the record, so two equal results also mean the same planets are
        // selected.
        QByteArray Bytes(reinterpret_cast<const char*>(Doc().Planets()),
                         qsizetype(Doc().PlanetCount() * sizeof(TPlanetRecord)));
        // The counts follow the records as text: right after init this part reads "10/2/0", for 10
        // planets, 2 races and not modified.
        Bytes += QByteArray::number(Doc().PlanetCount()) + "/" +
                 QByteArray::number(Doc().RaceCount()) + "/" + QByteArray::number(Doc().Modified());
        return Bytes;
    }
    // The pixel of a map point under the present centre and scale. Call it after any change to the
    // view, as an earlier result does not follow one.
    QPoint At(double X, double Y) {
        return QPoint(View().WorldToScreenX(X), View().WorldToScreenY(Y));
    }
    // Runs Action in the planet editor once it shows; a failed check inside must not leave
    // the dialog open.
    void OnEditor(std::function<void()> Action) {
        WhenShown(MainForm->PlanetEditor, [this, Action] {
            Action();
            // A failed QCOMPARE returns from Action alone, so this line is still reached. When
            // Action has closed the dialog itself, the dialog is hidden and its own result stands,
            // such as Accepted after OK.
            if (MainForm->PlanetEditor->isVisible())
                MainForm->PlanetEditor->reject();
        });
    }
    // Runs the planet editor for planet Index (-1: insert at X, Y); Action works in it.
    int RunEditor(int32_t Index, std::function<void()> Action, double X = 0, double Y = 0) {
        // The template's planet types, as the window gives them before the editor opens.
        TStringList Types;
        Settings().GalaxyConfig().GetTypeNames(Types);
        MainForm->PlanetEditor->SetTypeNames(Types.Lines);
        MainForm->PlanetEditor->PlanetIndex = Index;
        MainForm->PlanetEditor->InsertX = X;
        MainForm->PlanetEditor->InsertY = Y;
        // Must come before exec, which runs its own event loop and returns only when the dialog
        // has closed, with Accepted or Rejected.
        OnEditor(Action);
        return MainForm->PlanetEditor->exec();
    }
    // Presses and releases at one point of the canvas. The keys come before the button here, the
    // other way round from QTest::mouseClick, so that a left click with a modifier needs two
    // arguments only.
    void Click(QPoint Where, Qt::KeyboardModifiers Keys = Qt::NoModifier,
               Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseClick(MainForm->MapCanvas, Button, Keys, Where);
    }
    QString Panel(int I) const { return MainForm->StatusPanels[I]->text(); }
    // If the window does not become active, the check returns and the keys are not sent. When the
    // shortcut opens a dialog, the call lasts until that dialog closes, so prepare its handler or
    // answer first.
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm); // shortcuts work in the active window only
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }

private slots:
    void init() {
        // Set before the window is built, so that texts made with the default locale have a
        // decimal point and no group separators wherever the test runs.
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    // Each refused OK leaves the dialog open with the focus in the field at fault. The test mends
    // that field and presses OK again to reach the next check: race number, then X, then
    // population, then name. The last OK is accepted, and only then is the document compared.
    void EditorShowsThePlanetAndChecksInOrder() {
        QCOMPARE(Doc().RaceCount(), 2u);
        int Result = RunEditor(1, [this] {
            TEditPlanetForm* F = MainForm->PlanetEditor;
            QCOMPARE(F->EditX->text(), QString("200"));
            QCOMPARE(F->EditName->text(), QString("P2"));
            QCOMPARE(F->EditType->currentText(), QString("Homeworld"));
            QCOMPARE(F->EditSize->toolTip(), QString("1000 - 1000"));
            // Both buttons are off for a planet already on the map; for an insertion RegenButton
            // is on, as the cancel test below shows.
            QVERIFY(!F->CreateEmptyButton->isEnabled());
            QVERIFY(!F->RegenButton->isEnabled());
            QCOMPARE(QApplication::focusWidget(), F->EditRaceNo);
            Retype(F->EditRes, "10");   // the generated value is outside the type's range
            Retype(F->EditRaceNo, "4"); // the race count + 2
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditRaceNo);
            // The race count + 1: a new race, once the planet is stored.
            Retype(F->EditRaceNo, "3");
            Retype(F->EditX, " -0.01 ");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            // The focus has moved on to X, so race 3 passed its check, yet the document still has
            // 2 races: a refused OK changes nothing there.
            QCOMPARE(Doc().RaceCount(), 2u);
            QCOMPARE(QApplication::focusWidget(), F->EditX);
            QCOMPARE(F->EditX->text(), QString("-0.01")); // trimmed in its field
            // The galaxy size itself passes as a coordinate and is stored as 1000, not folded to
            // 0.
            Retype(F->EditX, "1000");
            Retype(F->EditPop, "1000.5");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditPop);
            Retype(F->EditPop, "1000");
            // An empty EditCol does not hold up OK: the field is still empty when the dialog is
            // accepted. A name of blanks alone does.
            Retype(F->EditCol, "");
            Retype(F->EditName, "   ");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditName);
            // A name that is too long is no error: of these 45 letters the record keeps the first
            // 40.
            Retype(F->EditName, QString(45, 'N'));
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
        });
        QCOMPARE(Result, int(QDialog::Accepted));
        QCOMPARE(Doc().RaceCount(), 3u);
        QCOMPARE(Doc().Planet(1).X, 1000.0);
        QCOMPARE(Doc().Planet(1).Pop, 1000.0);
        QCOMPARE(Doc().Planet(1).Race, 3);
        QCOMPARE(PlanetName(Doc().Planet(1)), std::string(40, 'N'));
        // 255 in Selected marks a selected planet; OK leaves the stored one selected.
        QCOMPARE(Doc().Planet(1).Selected, 255);
    }

    // The tool tips give the ranges of the type chosen in the list and change with the choice,
    // before any OK. The size, for example, goes from "1000 - 1000" to "10 - 100". Escape then
    // leaves without storing.
    void EditorTypeChoiceSetsTheHints() {
        RunEditor(0, [this] {
            TEditPlanetForm* F = MainForm->PlanetEditor;
            QCOMPARE(F->EditRes->toolTip(), QString("10 - 10"));
            QCOMPARE(F->EditSize->toolTip(), QString("1000 - 1000"));
            F->EditType->setFocus();
            QTest::keyClick(F->EditType, Qt::Key_Down); // to "Uninhabited"
            QCOMPARE(F->EditSize->toolTip(), QString("10 - 100"));
            QCOMPARE(F->EditInd->toolTip(), QString("10 - 100"));
            QCOMPARE(F->EditRes->toolTip(), QString("0 - 5"));
            QTest::keyClick(F, Qt::Key_Escape);
        });
        QCOMPARE(Doc().PlanetCount(), 10u);
    }

    void InsertRegenerateThenCancelLeavesTheTable() {
        // An insertion starts by clearing the selection, as the Insert command does; the
        // rest of the table stays as it was.
        Doc().ClearSelection();
        // Taken after the selection is cleared, so the comparison at the end covers only what the
        // dialog did.
        const QByteArray Before = MapBytes();
        const int Result = RunEditor(
            -1,
            [this] {
                TEditPlanetForm* F = MainForm->PlanetEditor;
                QCOMPARE(Doc().PlanetCount(), 10u); // the new planet stays out of the map until OK
                QCOMPARE(F->EditX->text(), QString("12.5"));
                QVERIFY(F->RegenButton->isEnabled());
                F->ByTypeButton->click();
                QTest::mouseClick(F->RegenButton, Qt::LeftButton);
                QCOMPARE(Doc().PlanetCount(), 10u);
                // The name shows that the generator filled the fields, while the count above shows
                // that its planet is held by the dialog and not by the map.
                QVERIFY(F->EditName->text().startsWith("Typed"));
                QTest::mouseClick(F->CancelButton, Qt::LeftButton);
            },
            12.5, 7);
        QCOMPARE(Result, int(QDialog::Rejected));
        QCOMPARE(MapBytes(), Before);
    }

    // The first regeneration, by type, succeeds and gives a name to recognise. The second, by
    // position, fails, and the name must survive it. OK then stores the planet behind the ten
    // others, at index 10.
    void InsertFallsBackToAnEmptyPlanetAndOKKeepsIt() {
        RunEditor(
            -1,
            [this] {
                TEditPlanetForm* F = MainForm->PlanetEditor;
                F->ByTypeButton->click();
                QTest::mouseClick(F->RegenButton, Qt::LeftButton);
                const QString Name = F->EditName->text();
                F->ByPositionButton->click(); // fails: the empty planet instead, fields kept
                QTest::mouseClick(F->RegenButton, Qt::LeftButton);
                QCOMPARE(Doc().PlanetCount(), 10u);
                QCOMPARE(F->EditName->text(), Name);
                QTest::mouseClick(F->OKButton, Qt::LeftButton);
            },
            300, 400);
        QCOMPARE(Doc().PlanetCount(), 11u);
        QVERIFY(PlanetName(Doc().Planet(10)).starts_with("Typed"));
        QCOMPARE(Doc().Planet(10).Size, 1000.0); // a "Home world", the type chosen
    }

    // Closing a dialog by its close box rejects it, as Cancel does. The count stays at 10 because
    // a new planet enters the map only with OK.
    void TheCloseBoxRemovesTheAppendedPlanet() {
        RunEditor(-1, [this] { MainForm->PlanetEditor->close(); });
        QCOMPARE(Doc().PlanetCount(), 10u);
    }

    void InsertWithoutAGeneratorDoesNotOpen() {
        Host().Unload();
        // Selects planet 0 first, so that the last check means something: without the clearing,
        // SingleSelected would still give 0.
        Click(At(0, 0));
        Key(QKeySequence("Shift+Ins"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QVERIFY(Dialogs->Messages[0].Text.contains("No generator"));
        QCOMPARE(Doc().SingleSelected(), -1); // Insert cleared the selection
    }

    void EditMenuHasUndoRedoAndClipboardCommands() {
        const QList<QAction*> Items = MainForm->Actions->EditMenu->actions();
        QCOMPARE(Items[0], MainForm->Actions->UndoAction);
        QCOMPARE(Items[1], MainForm->Actions->RedoAction);
        QVERIFY(Items[2]->isSeparator());
        QCOMPARE(MainForm->Actions->UndoAction->shortcut(), QKeySequence("Ctrl+Z"));
        // The outer brackets are needed: the preprocessor does not treat braces as grouping, so
        // the comma in the list would otherwise split the macro's arguments.
        QCOMPARE(MainForm->Actions->RedoAction->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        for (QAction* A : {MainForm->Actions->CutAction, MainForm->Actions->CopyAction,
                           MainForm->Actions->DeleteAction, MainForm->Actions->SelectAllAction,
                           MainForm->Actions->InsertAction, MainForm->Actions->ChangeAction})
            QVERIFY(A->isEnabled());
        // With an empty history Undo is off and its text names no step; after an edit the step's
        // name follows, as in "&Undo Delete".
        QVERIFY(!MainForm->Actions->UndoAction->isEnabled());
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo"));
    }

    void DeleteAsksRemovesAndUndoes() {
        Click(At(400, 0));
        // Shift adds to the selection: planet 2 at (400, 0) and planet 8 at (600, 200) are now
        // both selected, hence 8 planets left after the deletion.
        Click(At(600, 200), Qt::ShiftModifier);
        const QByteArray Before = MapBytes();
        Dialogs->Answers = {QMessageBox::No};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(Dialogs->Messages.back().Caption, QString("Orvandel - Attention"));
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("Are you sure to remove selected planet(s) ?"));
        QCOMPARE(Doc().PlanetCount(), 8u);
        // The record at index 2, number 3, is gone, and the next one has moved up into its place.
        // It keeps number 4: a deletion does not renumber.
        QCOMPARE(Doc().Planet(2).Number, 4);
        QCOMPARE(Doc().Planet(0).Selected, 255);
        QVERIFY(Doc().Modified());
        const QByteArray After = MapBytes();
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo Delete"));
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(MapBytes(), Before);
        QCOMPARE(MainForm->Actions->RedoAction->text(), QString("&Redo Delete"));
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(MapBytes(), After);
        // A second round, to take the other redo shortcut over the same step.
        Key(QKeySequence("Ctrl+Z"));
        Key(QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(MapBytes(), After);
    }

    void SelectAllAndChange() {
        Key(QKeySequence("Ctrl+A"));
        QCOMPARE(Doc().CountSelected(), 10u);
        QVERIFY(!Doc().Modified());
        bool Opened = false;
        // The timer goes on firing inside a dialog's own event loop, so an editor opened by
        // mistake is noted and closed instead of holding up the test.
        QTimer Guard; // closes the editor should it open
        Guard.setInterval(10);
        connect(&Guard, &QTimer::timeout, [&] {
            if (MainForm->PlanetEditor->isVisible()) {
                Opened = true;
                MainForm->PlanetEditor->reject();
            }
        });
        Guard.start();
        Key(QKeySequence("Ctrl+E")); // several selected: nothing
        QTest::qWait(50);
        Guard.stop();
        QVERIFY(!Opened);
        // A plain click replaces the selection of all ten by planet 9, at (800, 200). MapBytes is
        // read after it because the selection is part of the bytes.
        Click(At(800, 200));
        const QByteArray Before = MapBytes();
        OnEditor([&] {
            QCOMPARE(MainForm->PlanetEditor->PlanetIndex, 9);
            QCOMPARE(MainForm->PlanetEditor->EditType->currentIndex(), 2); // an uninhabited "Rock"
            // Index 1 is "Uninhabited", whose sizes run from 10 to 100, so 55 is accepted.
            MainForm->PlanetEditor->EditType->setCurrentIndex(1);
            Retype(MainForm->PlanetEditor->EditSize, "55");
            QTest::mouseClick(MainForm->PlanetEditor->OKButton, Qt::LeftButton);
        });
        Key(QKeySequence("Ctrl+E"));
        QCOMPARE(Doc().Planet(9).Size, 55.0);
        QVERIFY(Doc().Modified());
        const QByteArray After = MapBytes();
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo Change planet"));
        MainForm->Actions->UndoAction->trigger();
        QCOMPARE(MapBytes(), Before);
        MainForm->Actions->RedoAction->trigger();
        QCOMPARE(MapBytes(), After);
    }

    // Insert by key puts the planet at the centre of the view, Alt+click at the pointer. Both go
    // through the editor, where size 1000 and resources 10 are typed because they fit the home
    // world's ranges, "1000 - 1000" and "10 - 10".
    void InsertAtTheCentreAndWithAltClick() {
        View().CenterX = 500;
        View().CenterY = 500;
        const QByteArray Before = MapBytes();
        OnEditor([this] {
            QCOMPARE(MainForm->PlanetEditor->EditX->text(), QString("500"));
            Retype(MainForm->PlanetEditor->EditName, "Centre");
            Retype(MainForm->PlanetEditor->EditSize, "1000");
            Retype(MainForm->PlanetEditor->EditRes, "10");
            QTest::mouseClick(MainForm->PlanetEditor->OKButton, Qt::LeftButton);
        });
        Key(QKeySequence("Shift+Ins"));
        QCOMPARE(Doc().PlanetCount(), 11u);
        // The new planet comes last, at index 10, and is both the only one selected and the one
        // picked in the view.
        QCOMPARE(Doc().SingleSelected(), 10);
        QCOMPARE(View().PickedPlanet, 10);
        const QByteArray After = MapBytes();
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo Insert planet"));
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(MapBytes(), Before);
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(MapBytes(), After);

        const QPoint Where = At(510, 480);
        OnEditor([this] {
            // The click reaches the canvas as a whole pixel, so the editor shows the map position
            // of that pixel, which need not be exactly 510. The expected text takes the same way
            // there and back.
            QCOMPARE(
                MainForm->PlanetEditor->EditX->text(),
                QString(RealToText(View().ScreenToWorldX(View().WorldToScreenX(510))).c_str()));
            Retype(MainForm->PlanetEditor->EditName, "Mouse");
            Retype(MainForm->PlanetEditor->EditSize, "1000");
            Retype(MainForm->PlanetEditor->EditRes, "10");
            QTest::mouseClick(MainForm->PlanetEditor->OKButton, Qt::LeftButton);
        });
        Click(Where, Qt::AltModifier);
        QCOMPARE(Doc().PlanetCount(), 12u);
        QCOMPARE(PlanetName(Doc().Planet(11)), std::string("Mouse"));
    }

    void PickMeasureAndStatusTexts() {
        // A move without a button, as the paint area receives it.
        QMouseEvent Move(QEvent::MouseMove, At(200, 0),
                         MainForm->MapCanvas->mapToGlobal(At(200, 0)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(MainForm->MapCanvas, &Move);
        QCOMPARE(Panel(0), "X: " + QString::number(View().ScreenToWorldX(At(200, 0).x())));
        QVERIFY(Panel(1).startsWith("Y: "));
        // The press is a little off planet 1 at (200, 0) and still picks it. The panel gives its
        // number, which is the index plus one.
        QTest::mousePress(MainForm->MapCanvas, Qt::LeftButton, {}, At(205, 3));
        QCOMPARE(Panel(2), QString("Number=2 with Size=1000 Res=1"));
        QCOMPARE(Doc().SingleSelected(), 1);
        QTest::mouseMove(MainForm->MapCanvas, At(395, 199));
        QTRY_COMPARE(View().TargetPlanet, 7);
        // The distance runs between the planets, not between the pointer positions: from (200, 0)
        // to planet 7 at (400, 200) it is 282.84, while the pointer itself went only about 273.
        QCOMPARE(Panel(2), QString("Distance=282.84 to Number=8 with Size=10 Res=1"));
        QTest::mouseRelease(MainForm->MapCanvas, Qt::LeftButton, {}, At(395, 199));
        // Letting go ends the measuring: the target falls back to the picked planet, and neither
        // the history nor the modified state has been touched.
        QCOMPARE(View().TargetPlanet, View().PickedPlanet);
        QVERIFY(!Doc().History().CanUndo());
        QVERIFY(!Doc().Modified());
    }

    void CtrlDragAcrossTheEdgeIsOneUndoableStep() {
        // At scale 1 a pixel is one map unit, so the pixels of the drag can be read as
        // coordinates. Set the view before At is called.
        View().Scale = 1;
        View().CenterX = 800;
        View().CenterY = 0;
        const QByteArray Before = MapBytes();
        const QPoint Start = At(800, 0);
        QTest::mousePress(MainForm->MapCanvas, Qt::LeftButton, Qt::ControlModifier, Start);
        QCOMPARE(Panel(2), QString("Drag planet to X: 800  Y: 0"));
        for (int Step = 1; Step <= 4; ++Step)
            QTest::mouseMove(MainForm->MapCanvas, Start + QPoint(60 * Step, -10 * Step));
        QTest::mouseRelease(MainForm->MapCanvas, Qt::LeftButton, Qt::ControlModifier,
                            Start + QPoint(240, -40));
        // Screen y grows downwards and map y upwards, so 40 pixels up give Y 40. In X, 1040 in a
        // galaxy of 1000 becomes 40.
        QCOMPARE(Doc().Planet(4).X, 40.0); // 800 + 240 folded over the edge
        QCOMPARE(Doc().Planet(4).Y, 40.0);
        // Four moves and the release make a single step, so one undo takes back the whole drag.
        QCOMPARE(Doc().History().Count(), size_t(1));
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo Move planets"));
        const QByteArray After = MapBytes();
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(MapBytes(), Before);
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(MapBytes(), After);
    }

    void RightButtonPansAndRecentres() {
        View().Scale = 1;
        const double StartX = View().CenterX, StartY = View().CenterY;
        const QPoint P(100, 100);
        QTest::mouseClick(MainForm->MapCanvas, Qt::RightButton, {}, P);
        // A right click centres the view on the point clicked. It lies 100 - HalfWidth units from
        // the old centre in X and HalfHeight - 100 in Y, where the sign is turned because map y
        // grows upwards.
        QCOMPARE(View().CenterX, View().WrapCoordinate(StartX + 100 - View().HalfWidth));
        QCOMPARE(View().CenterY, View().WrapCoordinate(StartY + View().HalfHeight - 100));
        const double X = View().CenterX, Y = View().CenterY;
        QTest::mousePress(MainForm->MapCanvas, Qt::RightButton, {}, P);
        QTest::mouseMove(MainForm->MapCanvas, P + QPoint(30, 20));
        QTest::mouseRelease(MainForm->MapCanvas, Qt::RightButton, {}, P + QPoint(30, 20));
        // In a drag the map goes with the pointer, so the centre moves the other way: 30 pixels
        // right take 30 from X, and 20 down add 20 to Y.
        QCOMPARE(View().CenterX, View().WrapCoordinate(X - 30));
        QCOMPARE(View().CenterY, View().WrapCoordinate(Y + 20));
    }

    void WheelZoomKeepsThePointUnderThePointer() {
        // A point away from the centre, since the centre would stay in place under any zoom and
        // prove nothing.
        const QPoint P(View().HalfWidth + 80, View().HalfHeight - 50);
        const double X = View().ScreenToWorldX(P.x()), Y = View().ScreenToWorldY(P.y());
        const double Scale = View().Scale;
        // 120 is one notch of a common wheel, and one notch in divides the scale by 1.5. The event
        // below turns two notches back: the first restores the scale, the second is held at the
        // limit.
        QWheelEvent In(P, MainForm->MapCanvas->mapToGlobal(P), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(MainForm->MapCanvas, &In);
        QCOMPARE(View().Scale, Scale / 1.5);
        QCOMPARE(View().ScreenToWorldX(P.x()), X);
        QCOMPARE(View().ScreenToWorldY(P.y()), Y);
        QWheelEvent Out(P, MainForm->MapCanvas->mapToGlobal(P), QPoint(), QPoint(0, -240),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(MainForm->MapCanvas, &Out);
        QCOMPARE(View().Scale, Scale); // the second step out would pass the fit
    }

    void ArrowKeysPanByATenth() {
        View().Scale = 1;
        const double StartX = View().CenterX, StartY = View().CenterY;
        QTest::keyClick(MainForm, Qt::Key_Right);
        QCOMPARE(View().CenterX, View().WrapCoordinate(StartX + View().PaintWidth / 10));
        QTest::keyClick(MainForm, Qt::Key_Up);
        // Up raises the centre's Y, as map y grows upwards. Both sums are wrapped because the
        // centre may cross the edge of the galaxy.
        QCOMPARE(View().CenterY, View().WrapCoordinate(StartY + View().PaintHeight / 10));
    }

    // A deletion gives the history a step to lose. Rejecting the generation form keeps it;
    // accepting a generated map drops it.
    void NewEmptiesTheHistory() {
        Click(At(0, 0));
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QVERIFY(Doc().History().CanUndo());
        // Cancelled, New keeps the map with its history.
        TMapGenerateForm* Form = MainForm->GenerateForm;
        Dialogs->Answers = {QMessageBox::No};
        // Prepared before Ctrl+N, which returns only after the form has closed.
        WhenShown(Form, [Form] { Form->reject(); });
        Key(QKeySequence("Ctrl+N"));
        QVERIFY(Doc().History().CanUndo());
        // A new map starts with none.
        Dialogs->Answers = {QMessageBox::No};
        WhenShown(Form, [Form] {
            QTest::mouseClick(Form->GenerateButton, Qt::LeftButton);
            QTest::mouseClick(Form->OKButton, Qt::LeftButton);
        });
        Key(QKeySequence("Ctrl+N"));
        QVERIFY(!Doc().History().CanUndo());
        // The deletion had left 9 planets, so 10 shows that the new map has taken the old one's
        // place.
        QCOMPARE(Doc().PlanetCount(), 10u);
    }
};

// Makes the application object and runs each private slot as a test, with init and cleanup around
// it. The .moc file has to be included below because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(EditingWindowTest)
#include "EditingWindowTest.moc"
