// No edit lost and no broken game file without a word, through the real widgets: the
// modified flag along every road of edits, outside changes and undo; Append as one step; the
// check before an export with its Renumber; the problems panel and its count; the map's
// context menu; the reasons the dialogs give for a refusal.
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "WindowTestSupport.h"
#include "core/editing/EditHistory.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapFormats.h"
#include "core/view/MapView.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapContextMenu.h"
#include "gui/mainwindow/ProblemsPanel.h"
#include "gui/planeteditor/EditPlanetFormModule.h"

namespace {

const char* const Formats = "[Exchange]\r\nSaveCount=3\r\n"
                            "Save1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "Save2=2,\"*.mkg\",\"Exchange maps\"\r\n"
                            "Save3=3,\"*.rep\",\"Turn zero report\"\r\n"
                            "LoadCount=2\r\n"
                            "Load1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "Load2=2,\"*.mkg\",\"Exchange maps\"\r\n"
                            "[Production]\r\nCount=1\r\nProd1=Drive,\"Drive research\"\r\n"
                            "DefaultHW=Drive\r\nDefaultDW=Drive\r\nDefaultOther=Drive\r\n";

const QString ChangedQuestion = QStringLiteral("Map was changed - save it ?");

// The whole map store as bytes: records, counts, race lines, galaxy and the flag.
QByteArray StoreBytes() {
    QByteArray Bytes(reinterpret_cast<const char*>(Planets),
                     qsizetype(PlanetCount * sizeof(TPlanetRecord)));
    Bytes += QByteArray::number(PlanetCount) + "/" + QByteArray::number(RaceCount) + "/" +
             QByteArray::number(GalaxySize) + "/" + QByteArray::number(MapModified);
    for (const std::string& Line : RaceList.Lines)
        Bytes += "/" + QByteArray::fromStdString(Line);
    return Bytes;
}

QPoint At(double X, double Y) {
    return QPoint(WorldToScreenX(X), WorldToScreenY(Y));
}

std::vector<int32_t> Numbers() {
    std::vector<int32_t> Result;
    for (uint32_t I = 0; I < PlanetCount; ++I)
        Result.push_back(int32_t{Planets[I].Number});
    return Result;
}

} // namespace

class ProblemsWindowTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // 2 races with their race lines and 10 planets from Fixed.dll, planet i at
    // (200 (i mod 5), 200 (i div 5)), saved as Maps/base.mgn: the map counts as unchanged.
    void Start() {
        QVERIFY(StartIn(Formats, FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        RaceList.AddRace("Alpha", "pw1", "a@example.org", "ALT", "ZIP");
        RaceList.AddRace("Beta", "pw2", "b@example.org", "ALT", "ZIP");
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        SaveAs("base.mgn", 1);
        QVERIFY(!MapModified);
    }
    void Answer(const QString& Name, int FilterIndex) {
        Dialogs->FileAnswers.push_back({Folder->File("Maps/" + Name), FilterIndex});
    }
    void SaveAs(const QString& Name, int FilterIndex) {
        Answer(Name, FilterIndex);
        MainForm->SaveMapAction->trigger();
    }
    void AppendBase() {
        Answer("base.mgn", 1);
        MainForm->AppendMapAction->trigger();
    }
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }
    void CtrlDrag(double X, double Y) {
        const QPoint Start = At(X, Y);
        QTest::mousePress(MainForm->PB, Qt::LeftButton, Qt::ControlModifier, Start);
        QTest::mouseMove(MainForm->PB, Start + QPoint(15, 10));
        QTest::mouseRelease(MainForm->PB, Qt::LeftButton, Qt::ControlModifier,
                            Start + QPoint(15, 10));
    }
    void RenameInOptions(const QString& Name) {
        WhenShown(GameParamsForm, [Name] {
            Retype(GameParamsForm->GameName, Name);
            QTest::mouseClick(GameParamsForm->OKButton, Qt::LeftButton);
        });
        MainForm->OptionsAction->trigger();
        QCOMPARE(QString::fromStdString(GameName), Name);
    }
    // Closes the window as Alt+F4 does; true when it asked "Map was changed" (answered Cancel).
    bool CloseAsks() {
        const size_t Before = Dialogs->Messages.size();
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->close();
        return Dialogs->Messages.size() > Before &&
               Dialogs->Messages.back().Text == ChangedQuestion;
    }
    // Runs Action in the planet editor that Shortcut opens (Ctrl+E, Shift+Ins); its result.
    int RunEditor(const char* Shortcut, std::function<void(TEditPlanetForm*)> Action) {
        int Result = -1;
        WhenShown(EditPlanetForm, [Action, &Result] {
            connect(
                EditPlanetForm, &QDialog::finished, EditPlanetForm,
                [&Result](int Code) { Result = Code; }, Qt::SingleShotConnection);
            Action(EditPlanetForm);
            if (EditPlanetForm->isVisible())
                EditPlanetForm->reject();
        });
        Key(QKeySequence(Shortcut));
        return Result;
    }
    int RowOf(TProblemKind Kind) const {
        const auto& Found = MainForm->Problems->Problems();
        for (size_t I = 0; I < Found.size(); ++I)
            if (Found[I].Kind == Kind)
                return static_cast<int>(I);
        return -1;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    // Undo after a change outside the history (Options) or after Append never makes the map
    // count as saved: quitting asks.
    void UndoNeverLosesAnOutsideChangeWithoutAQuestion() {
        CtrlDrag(400, 0);
        RenameInOptions("Renamed");
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(QString::fromStdString(GameName), QString("Renamed"));
        QVERIFY(MapModified);
        QVERIFY(CloseAsks());

        // Edit, save, undo, an outside change, redo: not the saved map either.
        CtrlDrag(600, 0);
        SaveAs("base.mgn", 1);
        QVERIFY(!MapModified);
        Key(QKeySequence("Ctrl+Z"));
        RenameInOptions("Again");
        Key(QKeySequence("Ctrl+Y"));
        QVERIFY(MapModified);
        QVERIFY(CloseAsks());
    }

    void AppendIsOneUndoStepAndUndoKeepsTheEditBefore() {
        CtrlDrag(400, 0);
        const QByteArray Before = StoreBytes();
        AppendBase();
        QCOMPARE(PlanetCount, 20u);
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo Append map"));
        const QByteArray After = StoreBytes();
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(StoreBytes(), Before); // the move stays done, the map still differs
        QVERIFY(MapModified);
        QVERIFY(CloseAsks());
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(StoreBytes(), After);
        Key(QKeySequence("Ctrl+Z"));
        Key(QKeySequence("Ctrl+Z"));
        QVERIFY(!MapModified); // back at the saved map
    }

    // After a delete the highest number lies above the count: the export asks, naming the
    // planet; Cancel writes nothing, Renumber renumbers (one step) and writes every planet.
    void ExportAsksAndRenumberKeepsEveryPlanet() {
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, {}, At(0, 0)); // planet 1
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(PlanetCount, 9u);

        Answer("set.mkg", 2);
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->SaveMapAction->trigger();
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("The exchange files will leave out 1 planet (number 10)."));
        QCOMPARE(Dialogs->Messages.back().Buttons,
                 QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel);
        QVERIFY(!QFile::exists(Folder->File("Maps/set.mkg")));
        QVERIFY(!QFile::exists(Folder->File("Maps/set.map")));

        Answer("set.mkg", 2);
        Dialogs->Answers = {QMessageBox::Yes};
        MainForm->SaveMapAction->trigger();
        QCOMPARE(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(MainForm->UndoAction->text(), QString("&Undo Renumber planets"));
        QVERIFY(MapModified); // an export is no save of the whole map
        // The set reads back with every planet.
        TMapFileError Error;
        const auto Loaded =
            LoadMapWithMethod(2, Folder->File("Maps/set.mkg").toStdString(), false, &Error);
        QVERIFY2(Loaded == std::optional(TMapLoadResult::Done),
                 (Error.Text() + "\n" + Folder->Read("Maps/set.map").toStdString() + "\n" +
                  Folder->Read("Maps/set.mkg").toStdString())
                     .c_str());
        QCOMPARE(PlanetCount, 9u);
        QCOMPARE(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // Renumbering can't mend a name with a blank: the question comes once more without it.
    void WhatRenumberCannotMendIsAskedAgain() {
        SetPlanetName(Planets[3], "New Prime");
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, {}, At(0, 0));
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        Answer("set.mkg", 2);
        Dialogs->Answers = {QMessageBox::Yes, QMessageBox::Cancel};
        const size_t Asked = Dialogs->Messages.size();
        MainForm->SaveMapAction->trigger();
        QCOMPARE(Dialogs->Messages.size(), Asked + 2);
        QCOMPARE(Dialogs->Messages[Asked].Text,
                 QString("The exchange files will leave out 1 planet (number 10) and can't be "
                         "read back (planet 4's name holds a blank)."));
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("The exchange files can't be read back (planet 3's name holds a "
                         "blank)."));
        QCOMPARE(Dialogs->Messages.back().Buttons, QMessageBox::Save | QMessageBox::Cancel);
        QCOMPARE(Planets[8].Number, 9); // renumbered, but nothing written
        QVERIFY(!QFile::exists(Folder->File("Maps/set.mkg")));
    }

    // An export leaves the map modified: Load still asks (a Cap change would be gone).
    void AnExportDoesNotCountAsSaved() {
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, {}, At(200, 0));
        Dialogs->Answers = {};
        RunEditor("Ctrl+E", [](TEditPlanetForm* F) {
            Retype(F->EditRes, "10"); // the generated value is outside the type's range
            Retype(F->EditCap, "7");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
        });
        QCOMPARE(Planets[1].Cap, 7.0);
        SaveAs("capital.mkg", 2);
        QVERIFY(QFile::exists(Folder->File("Maps/capital.map")));
        QVERIFY(MapModified);
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->LoadMapAction->trigger();
        QCOMPARE(Dialogs->Messages.back().Text, ChangedQuestion);
        QCOMPARE(Planets[1].Cap, 7.0);
        // The same for the report, and Yes with an export as the answer keeps the program open.
        SaveAs("t0.rep", 3);
        QVERIFY(MapModified);
        Dialogs->Answers = {QMessageBox::Yes};
        Answer("t1.rep", 3);
        QVERIFY(!MainForm->close());
        QVERIFY(MainForm->isVisible());
    }

    void ThePlanetEditorSaysWhyAndWarnsOfABlank() {
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, {}, At(200, 0));
        const int Result = RunEditor("Ctrl+E", [](TEditPlanetForm* F) {
            Retype(F->EditRes, "10");
            QCOMPARE(F->MessageLine->text(), QString());
            Retype(F->EditSize, "5");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->EditSize); // the focus move stays
            QCOMPARE(F->MessageLine->text(), QString("Size 5 outside 1000..1000 of type 0"));
            Retype(F->EditSize, "1000");
            Retype(F->EditName, "New Prime");
            QCOMPARE(F->MessageLine->text(),
                     QString("The name holds a blank, which the exchange planet file can't "
                             "carry."));
            QTest::mouseClick(F->OKButton, Qt::LeftButton); // a warning, no refusal
        });
        QCOMPARE(Result, int(QDialog::Accepted));
        const int Row = RowOf(TProblemKind::Unreadable);
        QVERIFY(Row >= 0);
        QCOMPARE(MainForm->Problems->Problems()[size_t(Row)].Record, qint64(1));
    }

    void CreateEmptyGivesAPlanetOKAccepts() {
        const int Result = RunEditor("Shift+Ins", [](TEditPlanetForm* F) {
            QVERIFY(F->RadioButton1->isChecked()); // "Create empty"
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(F->MessageLine->text(), QString());
        });
        QCOMPARE(Result, int(QDialog::Accepted));
        QCOMPARE(PlanetCount, 11u);
        QCOMPARE(Planets[10].Size, 1000.0); // the low end of "Home world"
        QVERIFY(PlanetName(Planets[10]).starts_with("P10"));
    }

    void ChangeWithSeveralSelectedSaysWhy() {
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, {}, At(0, 0));
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, Qt::ShiftModifier, At(200, 0));
        Key(QKeySequence("Ctrl+E"));
        QCOMPARE(MainForm->SBPanel[2]->text(), QString("Select exactly one planet to change it"));
    }

    void TheGenerationDialogSaysWhy() {
        bool Checked = false;
        WhenShown(MapGenerateForm, [&Checked] {
            TMapGenerateForm* F = MapGenerateForm;
            Retype(F->SizeEdit, "0");
            QTest::mouseClick(F->Button1, Qt::LeftButton);
            QCOMPARE(F->MessageLine->text(), QString("Size must be a number above 0"));
            Retype(F->SizeEdit, "1000");
            Retype(F->RacesCountEdit, "0");
            QTest::mouseClick(F->Button1, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->RacesCountEdit);
            QCOMPARE(F->MessageLine->text(), QString("Races must be 1 - 10000"));
            Retype(F->RacesCountEdit, "3");
            Retype(F->PlanetsCountEdit, "5");
            QTest::mouseClick(F->Button1, Qt::LeftButton);
            QCOMPARE(F->MessageLine->text(), QString("Planets must be 6 - 100000 for 3 races"));
            Checked = true;
            QTest::mouseClick(F->Button3, Qt::LeftButton);
        });
        MainForm->NewMapAction->trigger();
        QVERIFY(Checked);
    }

    // Shift+right click and the keyboard's menu request open the map's context menu.
    void TheContextMenuActsAtThePointer() {
        QTest::mouseClick(MainForm->PB, Qt::RightButton, Qt::ShiftModifier, At(390, 210));
        QTRY_VERIFY(MainForm->MapMenu->isVisible());
        QStringList Captions;
        for (QAction* Action : MainForm->MapMenu->actions())
            if (!Action->isSeparator())
                Captions << Action->text();
        QCOMPARE(Captions,
                 QStringList({"Insert planet here", "Change planet", "Select", "Delete selected"}));
        MainForm->MapMenu->SelectAction->trigger();
        MainForm->MapMenu->hide();
        QCOMPARE(CountSelected(), 1u);
        QCOMPARE(Planets[7].Selected, 255);       // (400, 200) is nearest
        QCOMPARE(EditHistory.Count(), size_t(0)); // a selection is no edit

        QContextMenuEvent Request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  MainForm->PB->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(MainForm->PB, &Request);
        QTRY_VERIFY(MainForm->MapMenu->isVisible());
        MainForm->MapMenu->hide();
        bool Opened = false;
        WhenShown(EditPlanetForm, [&Opened] {
            Opened = true;
            QCOMPARE(EditPlanetForm->PlanetIndex, -1);
            EditPlanetForm->reject();
        });
        MainForm->MapMenu->InsertHereAction->trigger();
        QVERIFY(Opened);
        QCOMPARE(PlanetCount, 10u);
    }

    void TheProblemsPanelFollowsEditsAndShowsThePlanet() {
        TProblemsPanel* Panel = MainForm->Problems;
        QVERIFY(!Panel->isVisible());
        QVERIFY(Panel->CountButton->isVisible());
        QCOMPARE(Panel->CountButton->text(), TProblemsPanel::CountText(Panel->Problems().size()));
        QCOMPARE(RowOf(TProblemKind::LostInExchange), -1);
        QTest::mouseClick(Panel->CountButton, Qt::LeftButton);
        QTRY_VERIFY(Panel->isVisible());

        // A delete leaves planet 10 above the count: listed at once.
        QTest::mouseClick(MainForm->PB, Qt::LeftButton, {}, At(0, 0));
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(Panel->CountButton->text(), TProblemsPanel::CountText(Panel->Problems().size()));
        const int Row = RowOf(TProblemKind::LostInExchange);
        QVERIFY(Row >= 0);
        const QModelIndex Index = Panel->List->model()->index(Row, 1);
        QCOMPARE(Index.data().toString(),
                 QString("planet 10 (record 8): number outside 1..9, the exchange files leave "
                         "the planet out"));
        QCOMPARE(Panel->List->model()->index(Row, 0).data().toString(),
                 QString("will be lost in the exchange files"));

        // Enter on the line centres the view on the planet, picks and selects it.
        Panel->List->setCurrentIndex(Index);
        Panel->List->setFocus();
        QTest::keyClick(Panel->List, Qt::Key_Return);
        QCOMPARE(ViewCenterX, double{Planets[8].X});
        QCOMPARE(ViewCenterY, double{Planets[8].Y});
        QCOMPARE(PickedPlanet, 8);
        QCOMPARE(CountSelected(), 1u);
        QCOMPARE(Planets[8].Selected, 255);

        // Renumbering (Edit menu) clears it; undo brings it back.
        MainForm->RenumberAction->trigger();
        QCOMPARE(RowOf(TProblemKind::LostInExchange), -1);
        Key(QKeySequence("Ctrl+Z"));
        QVERIFY(RowOf(TProblemKind::LostInExchange) >= 0);

        // Double-click works as Enter does.
        ViewCenterX = ViewCenterY = 0;
        Panel->List->scrollTo(Panel->List->model()->index(Row, 1));
        const QRect Rect = Panel->List->visualRect(Panel->List->model()->index(Row, 1));
        // The first click of the two as the system sends it, then the double-click.
        QTest::mouseClick(Panel->List->viewport(), Qt::LeftButton, {}, Rect.center());
        QTest::mouseDClick(Panel->List->viewport(), Qt::LeftButton, {}, Rect.center());
        QCOMPARE(ViewCenterX, double{Planets[8].X});
    }
};

QTEST_MAIN(ProblemsWindowTest)
#include "ProblemsWindowTest.moc"
