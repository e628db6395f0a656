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

#include "WindowTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PointerInput.h"
#include "core/editing/Selection.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"
#include "gui/planeteditor/EditPlanetFormModule.h"

namespace {

// The map store as bytes: the records of the map, the counts and the flag.
QByteArray MapBytes() {
    QByteArray Bytes(reinterpret_cast<const char*>(Planets),
                     qsizetype(PlanetCount * sizeof(TPlanetRecord)));
    Bytes += QByteArray::number(PlanetCount) + "/" + QByteArray::number(RaceCount) + "/" +
             QByteArray::number(MapModified);
    return Bytes;
}

QPoint At(double X, double Y) {
    return QPoint(WorldToScreenX(X), WorldToScreenY(Y));
}

} // namespace

class EditingWindowTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // A map of 2 races and 10 planets from Fixed.dll (template Need2, types "Home world"
    // and "Uninhabited"): planet i at (200 (i mod 5), 200 (i div 5)), 0 and 1 home worlds.
    void Start() {
        QVERIFY(StartIn("", FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        QCOMPARE(PlanetCount, 10u);
        MapModified = false;
        QApplication::setActiveWindow(MainForm); // the generation dialog had the focus
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
    }
    // Runs Action in the planet editor once it shows; a failed check inside must not leave
    // the dialog open.
    static void OnEditor(std::function<void()> Action) {
        WhenShown(EditPlanetForm, [Action] {
            Action();
            if (EditPlanetForm->isVisible())
                EditPlanetForm->reject();
        });
    }
    // Runs the planet editor for planet Index (-1: insert at X, Y); Action works in it.
    static int RunEditor(int32_t Index, std::function<void()> Action, double X = 0, double Y = 0) {
        EditPlanetForm->PlanetIndex = Index;
        EditPlanetForm->InsertX = X;
        EditPlanetForm->InsertY = Y;
        OnEditor(Action);
        return EditPlanetForm->exec();
    }
    void Click(QPoint Where, Qt::KeyboardModifiers Keys = Qt::NoModifier,
               Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseClick(MainForm->PB, Button, Keys, Where);
    }
    QString Panel(int I) const { return MainForm->SBPanel[I]->text(); }
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm); // shortcuts work in the active window only
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    void EditorShowsThePlanetAndChecksInOrder() {
        RaceCount = 2;
        int Result = RunEditor(1, [] {
            TEditPlanetForm* F = EditPlanetForm;
            QCOMPARE(F->EditX->text(), QString("200"));
            QCOMPARE(F->EditName->text(), QString("P2"));
            QCOMPARE(F->EditType->currentText(), QString("Homeworld"));
            QCOMPARE(F->EditSize->toolTip(), QString("1000 - 1000"));
            QVERIFY(!F->RadioButton1->isEnabled());
            QVERIFY(!F->RegenButton->isEnabled());
            QCOMPARE(QApplication::focusWidget(), F->EditRaceNo);
            Retype(F->EditRes, "10");   // the generated value is outside the type's range
            Retype(F->EditRaceNo, "4"); // RaceCount + 2
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditRaceNo);
            Retype(F->EditRaceNo, "3"); // RaceCount + 1: a new race, once the planet is stored
            Retype(F->EditX, " -0.01 ");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(RaceCount, 2u);
            QCOMPARE(QApplication::focusWidget(), F->EditX);
            QCOMPARE(F->EditX->text(), QString("-0.01")); // trimmed in its field
            Retype(F->EditX, "1000");
            Retype(F->EditPop, "1000.5");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditPop);
            Retype(F->EditPop, "1000");
            Retype(F->EditCol, "");
            Retype(F->EditName, "   ");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditName);
            Retype(F->EditName, QString(45, 'N'));
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
        });
        QCOMPARE(Result, int(QDialog::Accepted));
        QCOMPARE(RaceCount, 3u);
        QCOMPARE(Planets[1].X, 1000.0);
        QCOMPARE(Planets[1].Pop, 1000.0);
        QCOMPARE(Planets[1].Race, 3);
        QCOMPARE(PlanetName(Planets[1]), std::string(40, 'N'));
        QCOMPARE(Planets[1].Selected, 255);
    }

    void EditorTypeChoiceSetsTheHints() {
        RunEditor(0, [] {
            TEditPlanetForm* F = EditPlanetForm;
            QCOMPARE(F->EditRes->toolTip(), QString("10 - 10"));
            QCOMPARE(F->EditSize->toolTip(), QString("1000 - 1000"));
            F->EditType->setFocus();
            QTest::keyClick(F->EditType, Qt::Key_Down); // to "Uninhabited"
            QCOMPARE(F->EditSize->toolTip(), QString("10 - 100"));
            QCOMPARE(F->EditInd->toolTip(), QString("10 - 100"));
            QCOMPARE(F->EditRes->toolTip(), QString("0 - 5"));
            QTest::keyClick(F, Qt::Key_Escape);
        });
        QCOMPARE(PlanetCount, 10u);
    }

    void InsertRegenerateThenCancelLeavesTheTable() {
        const QByteArray Before = MapBytes();
        const int Result = RunEditor(
            -1,
            [] {
                TEditPlanetForm* F = EditPlanetForm;
                QCOMPARE(PlanetCount, 11u); // the appended planet
                QCOMPARE(F->EditX->text(), QString("12.5"));
                QVERIFY(F->RegenButton->isEnabled());
                F->RadioButton2->click();
                QTest::mouseClick(F->RegenButton, Qt::LeftButton);
                QCOMPARE(PlanetCount, 11u);
                QVERIFY(F->EditName->text().startsWith("Typed"));
                QTest::mouseClick(F->CancelButton, Qt::LeftButton);
            },
            12.5, 7);
        QCOMPARE(Result, int(QDialog::Rejected));
        QCOMPARE(MapBytes(), Before);
    }

    void InsertFallsBackToAnEmptyPlanetAndOKKeepsIt() {
        RunEditor(
            -1,
            [] {
                TEditPlanetForm* F = EditPlanetForm;
                F->RadioButton2->click();
                QTest::mouseClick(F->RegenButton, Qt::LeftButton);
                const QString Name = F->EditName->text();
                F->RadioButton3->click(); // fails: the empty planet instead, fields kept
                QTest::mouseClick(F->RegenButton, Qt::LeftButton);
                QCOMPARE(PlanetCount, 11u);
                QCOMPARE(F->EditName->text(), Name);
                QCOMPARE(PlanetName(Planets[10]), std::string());
                QTest::mouseClick(F->OKButton, Qt::LeftButton);
            },
            300, 400);
        QCOMPARE(PlanetCount, 11u);
        QVERIFY(PlanetName(Planets[10]).starts_with("Typed"));
        QCOMPARE(Planets[10].Size, 1000.0); // a "Home world", the type chosen
    }

    void TheCloseBoxRemovesTheAppendedPlanet() {
        RunEditor(-1, [] { EditPlanetForm->close(); });
        QCOMPARE(PlanetCount, 10u);
    }

    void InsertWithoutAGeneratorDoesNotOpen() {
        UnloadGenerator();
        Click(At(0, 0));
        Key(QKeySequence("Shift+Ins"));
        QCOMPARE(PlanetCount, 10u);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QVERIFY(Dialogs->Messages[0].Text.contains("No generator"));
        QCOMPARE(SingleSelectedPlanet(), -1); // Insert cleared the selection
    }

    void EditMenuHasUndoRedoAndDisabledClipboardCommands() {
        const QList<QAction*> Items = MainForm->Edit1->actions();
        QCOMPARE(Items[0], MainForm->UndoAction);
        QCOMPARE(Items[1], MainForm->RedoAction);
        QVERIFY(Items[2]->isSeparator());
        QCOMPARE(MainForm->UndoAction->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(MainForm->RedoAction->shortcuts(),
                 (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
        for (QAction* A : {MainForm->CutAction, MainForm->CopyAction, MainForm->PasteAction})
            QVERIFY(!A->isEnabled());
        for (QAction* A : {MainForm->DeleteAction, MainForm->SelectAllAction,
                           MainForm->InsertAction, MainForm->ChangeAction})
            QVERIFY(A->isEnabled());
        QVERIFY(!MainForm->UndoAction->isEnabled());
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo"));
    }

    void DeleteAsksRemovesAndUndoes() {
        Click(At(400, 0));
        Click(At(600, 200), Qt::ShiftModifier);
        const QByteArray Before = MapBytes();
        Dialogs->Answers = {QMessageBox::No};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(PlanetCount, 10u);
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(Dialogs->Messages.back().Caption, QString("Orvandel - Attention"));
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("Are you sure to remove selected planet(s) ?"));
        QCOMPARE(PlanetCount, 8u);
        QCOMPARE(Planets[2].Number, 4);
        QCOMPARE(Planets[0].Selected, 255);
        QVERIFY(MapModified);
        const QByteArray After = MapBytes();
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo Delete"));
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(MapBytes(), Before);
        QCOMPARE(MainForm->RedoAction->text(), QString("&Redo Delete"));
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(MapBytes(), After);
        Key(QKeySequence("Ctrl+Z"));
        Key(QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(MapBytes(), After);
    }

    void SelectAllAndChange() {
        Key(QKeySequence("Ctrl+A"));
        QCOMPARE(CountSelected(), 10u);
        QVERIFY(!MapModified);
        bool Opened = false;
        QTimer Guard; // closes the editor should it open
        Guard.setInterval(10);
        connect(&Guard, &QTimer::timeout, [&] {
            if (EditPlanetForm->isVisible()) {
                Opened = true;
                EditPlanetForm->reject();
            }
        });
        Guard.start();
        Key(QKeySequence("Ctrl+E")); // several selected: nothing
        QTest::qWait(50);
        Guard.stop();
        QVERIFY(!Opened);
        Click(At(800, 200));
        const QByteArray Before = MapBytes();
        OnEditor([&] {
            QCOMPARE(EditPlanetForm->PlanetIndex, 9);
            QCOMPARE(EditPlanetForm->EditType->currentIndex(), 2); // an uninhabited "Rock"
            EditPlanetForm->EditType->setCurrentIndex(1);
            Retype(EditPlanetForm->EditSize, "55");
            QTest::mouseClick(EditPlanetForm->OKButton, Qt::LeftButton);
        });
        Key(QKeySequence("Ctrl+E"));
        QCOMPARE(Planets[9].Size, 55.0);
        QVERIFY(MapModified);
        const QByteArray After = MapBytes();
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo Change planet"));
        MainForm->UndoAction->trigger();
        QCOMPARE(MapBytes(), Before);
        MainForm->RedoAction->trigger();
        QCOMPARE(MapBytes(), After);
    }

    void InsertAtTheCentreAndWithAltClick() {
        ViewCenterX = 500;
        ViewCenterY = 500;
        const QByteArray Before = MapBytes();
        OnEditor([] {
            QCOMPARE(EditPlanetForm->EditX->text(), QString("500"));
            Retype(EditPlanetForm->EditName, "Centre");
            Retype(EditPlanetForm->EditSize, "1000");
            Retype(EditPlanetForm->EditRes, "10");
            QTest::mouseClick(EditPlanetForm->OKButton, Qt::LeftButton);
        });
        Key(QKeySequence("Shift+Ins"));
        QCOMPARE(PlanetCount, 11u);
        QCOMPARE(SingleSelectedPlanet(), 10);
        QCOMPARE(PickedPlanet, 10);
        const QByteArray After = MapBytes();
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo Insert planet"));
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(MapBytes(), Before);
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(MapBytes(), After);

        const QPoint Where = At(510, 480);
        OnEditor([] {
            QCOMPARE(EditPlanetForm->EditX->text(),
                     QString(RealToText(ScreenToWorldX(WorldToScreenX(510))).c_str()));
            Retype(EditPlanetForm->EditName, "Mouse");
            Retype(EditPlanetForm->EditSize, "1000");
            Retype(EditPlanetForm->EditRes, "10");
            QTest::mouseClick(EditPlanetForm->OKButton, Qt::LeftButton);
        });
        Click(Where, Qt::AltModifier);
        QCOMPARE(PlanetCount, 12u);
        QCOMPARE(PlanetName(Planets[11]), std::string("Mouse"));
    }

    void PickMeasureAndStatusTexts() {
        // A move without a button, as the paint area receives it.
        QMouseEvent Move(QEvent::MouseMove, At(200, 0), MainForm->PB->mapToGlobal(At(200, 0)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(MainForm->PB, &Move);
        QCOMPARE(Panel(0), "X: " + QString::number(ScreenToWorldX(At(200, 0).x())));
        QVERIFY(Panel(1).startsWith("Y: "));
        QTest::mousePress(MainForm->PB, Qt::LeftButton, {}, At(205, 3));
        QCOMPARE(Panel(2), QString("Number=2 with Size=1000 Res=1"));
        QCOMPARE(SingleSelectedPlanet(), 1);
        QTest::mouseMove(MainForm->PB, At(395, 199));
        QTRY_COMPARE(TargetPlanet, 7);
        QCOMPARE(Panel(2), QString("Distance=282.84 to Number=8 with Size=10 Res=1"));
        QTest::mouseRelease(MainForm->PB, Qt::LeftButton, {}, At(395, 199));
        QCOMPARE(TargetPlanet, PickedPlanet);
        QVERIFY(!EditHistory.CanUndo());
        QVERIFY(!MapModified);
    }

    void CtrlDragAcrossTheEdgeIsOneUndoableStep() {
        ViewScale = 1;
        ViewCenterX = 800;
        ViewCenterY = 0;
        const QByteArray Before = MapBytes();
        const QPoint Start = At(800, 0);
        QTest::mousePress(MainForm->PB, Qt::LeftButton, Qt::ControlModifier, Start);
        QCOMPARE(Panel(2), QString("Drag planet to X: 800  Y: 0"));
        for (int Step = 1; Step <= 4; ++Step)
            QTest::mouseMove(MainForm->PB, Start + QPoint(60 * Step, -10 * Step));
        QTest::mouseRelease(MainForm->PB, Qt::LeftButton, Qt::ControlModifier,
                            Start + QPoint(240, -40));
        QCOMPARE(Planets[4].X, 40.0); // 800 + 240 folded over the edge
        QCOMPARE(Planets[4].Y, 40.0);
        QCOMPARE(EditHistory.Count(), size_t(1));
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo Move planets"));
        const QByteArray After = MapBytes();
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(MapBytes(), Before);
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(MapBytes(), After);
    }

    void RightButtonPansAndRecentres() {
        ViewScale = 1;
        const QPoint P(100, 100);
        QTest::mouseClick(MainForm->PB, Qt::RightButton, {}, P);
        QCOMPARE(ViewCenterX, WrapCoordinate(100 - HalfWidth));
        QCOMPARE(ViewCenterY, WrapCoordinate(HalfHeight - 100));
        const double X = ViewCenterX, Y = ViewCenterY;
        QTest::mousePress(MainForm->PB, Qt::RightButton, {}, P);
        QTest::mouseMove(MainForm->PB, P + QPoint(30, 20));
        QTest::mouseRelease(MainForm->PB, Qt::RightButton, {}, P + QPoint(30, 20));
        QCOMPARE(ViewCenterX, WrapCoordinate(X - 30));
        QCOMPARE(ViewCenterY, WrapCoordinate(Y + 20));
    }

    void WheelZoomKeepsThePointUnderThePointer() {
        const QPoint P(HalfWidth + 80, HalfHeight - 50);
        const double X = ScreenToWorldX(P.x()), Y = ScreenToWorldY(P.y());
        const double Scale = ViewScale;
        QWheelEvent In(P, MainForm->PB->mapToGlobal(P), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(MainForm->PB, &In);
        QCOMPARE(ViewScale, Scale / 1.5);
        QCOMPARE(ScreenToWorldX(P.x()), X);
        QCOMPARE(ScreenToWorldY(P.y()), Y);
        QWheelEvent Out(P, MainForm->PB->mapToGlobal(P), QPoint(), QPoint(0, -240), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(MainForm->PB, &Out);
        QCOMPARE(ViewScale, Scale); // the second step out would pass the fit
    }

    void ArrowKeysPanByATenth() {
        ViewScale = 1;
        QTest::keyClick(MainForm, Qt::Key_Right);
        QCOMPARE(ViewCenterX, double(PaintWidth / 10));
        QTest::keyClick(MainForm, Qt::Key_Up);
        QCOMPARE(ViewCenterY, double(PaintHeight / 10));
    }

    void NewEmptiesTheHistory() {
        Click(At(0, 0));
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QVERIFY(EditHistory.CanUndo());
        Dialogs->Answers = {QMessageBox::No};
        WhenShown(MapGenerateForm, [] { MapGenerateForm->reject(); });
        Key(QKeySequence("Ctrl+N"));
        QVERIFY(!EditHistory.CanUndo());
    }
};

QTEST_MAIN(EditingWindowTest)
#include "EditingWindowTest.moc"
