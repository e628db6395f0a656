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

#include "DocumentEdits.h"
#include "TestEditStep.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/Selection.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapFormats.h"
#include "core/view/MapView.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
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

} // namespace

class ProblemsWindowTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // 2 races with their race lines and 10 planets from Fixed.dll, planet i at
    // (200 (i mod 5), 200 (i div 5)), saved as Maps/base.mgn: the map counts as unchanged.
    void Start() {
        QVERIFY(StartIn(Formats, FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        AddRaces(Doc(), {RaceLine("Alpha", "pw1", "a@example.org", "ALT", "ZIP"),
                         RaceLine("Beta", "pw2", "b@example.org", "ALT", "ZIP")});
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        SaveAs("base.mgn", 1);
        QVERIFY(!Doc().Modified());
    }
    TMapView& View() { return MainForm->MapCanvas->View(); }
    // The whole document as bytes: records, counts, race lines, galaxy and modified state.
    QByteArray StoreBytes() {
        QByteArray Bytes(reinterpret_cast<const char*>(Doc().Planets()),
                         qsizetype(Doc().PlanetCount() * sizeof(TPlanetRecord)));
        Bytes += QByteArray::number(Doc().PlanetCount()) + "/" +
                 QByteArray::number(Doc().RaceCount()) + "/" +
                 QByteArray::number(Doc().GalaxySize()) + "/" +
                 QByteArray::number(Doc().Modified());
        for (const std::string& Line : Doc().RaceList().Lines)
            Bytes += "/" + QByteArray::fromStdString(Line);
        return Bytes;
    }
    QPoint At(double X, double Y) {
        return QPoint(View().WorldToScreenX(X), View().WorldToScreenY(Y));
    }
    std::vector<int32_t> Numbers() {
        std::vector<int32_t> Result;
        for (uint32_t I = 0; I < Doc().PlanetCount(); ++I)
            Result.push_back(int32_t{Doc().Planet(I).Number});
        return Result;
    }
    void Answer(const QString& Name, int FilterIndex) {
        Dialogs->FileAnswers.push_back({Folder->File("Maps/" + Name), FilterIndex});
    }
    void SaveAs(const QString& Name, int FilterIndex) {
        Answer(Name, FilterIndex);
        MainForm->Actions->SaveMapAsAction->trigger();
    }
    void AppendBase() {
        Answer("base.mgn", 1);
        MainForm->Actions->AppendMapAction->trigger();
    }
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }
    void CtrlDrag(double X, double Y) {
        const QPoint Start = At(X, Y);
        QTest::mousePress(MainForm->MapCanvas, Qt::LeftButton, Qt::ControlModifier, Start);
        QTest::mouseMove(MainForm->MapCanvas, Start + QPoint(15, 10));
        QTest::mouseRelease(MainForm->MapCanvas, Qt::LeftButton, Qt::ControlModifier,
                            Start + QPoint(15, 10));
    }
    void RenameInOptions(const QString& Name) {
        TGameParamsForm* Form = MainForm->GameParamsForm;
        WhenShown(Form, [Form, Name] {
            Retype(Form->GameName, Name);
            QTest::mouseClick(Form->OKButton, Qt::LeftButton);
        });
        MainForm->Actions->OptionsAction->trigger();
        QCOMPARE(QString::fromStdString(Doc().GameName()), Name);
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
        TEditPlanetForm* Editor = MainForm->PlanetEditor;
        WhenShown(Editor, [Editor, Action, &Result] {
            connect(
                Editor, &QDialog::finished, Editor, [&Result](int Code) { Result = Code; },
                Qt::SingleShotConnection);
            Action(Editor);
            if (Editor->isVisible())
                Editor->reject();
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

    // Undo never makes a map that differs from its file count as saved: quitting asks. The
    // game parameters (Options) are a step of the history like every edit.
    void UndoNeverLosesAnOutsideChangeWithoutAQuestion() {
        CtrlDrag(400, 0);
        RenameInOptions("Renamed");
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(QString::fromStdString(Doc().GameName()), QString("game"));
        QVERIFY(Doc().Modified()); // the move is still done
        QVERIFY(CloseAsks());
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(QString::fromStdString(Doc().GameName()), QString("Renamed"));

        // Edit, save, undo, a rename in Options, redo: not the saved map either.
        CtrlDrag(600, 0);
        SaveAs("base.mgn", 1);
        QVERIFY(!Doc().Modified());
        Key(QKeySequence("Ctrl+Z"));
        RenameInOptions("Again");
        Key(QKeySequence("Ctrl+Y"));
        QVERIFY(Doc().Modified());
        QVERIFY(CloseAsks());
    }

    void AppendIsOneUndoStepAndUndoKeepsTheEditBefore() {
        CtrlDrag(400, 0);
        const QByteArray Before = StoreBytes();
        AppendBase();
        QCOMPARE(Doc().PlanetCount(), 20u);
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo Append map"));
        const QByteArray After = StoreBytes();
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(StoreBytes(), Before); // the move stays done, the map still differs
        QVERIFY(Doc().Modified());
        QVERIFY(CloseAsks());
        Key(QKeySequence("Ctrl+Y"));
        QCOMPARE(StoreBytes(), After);
        Key(QKeySequence("Ctrl+Z"));
        Key(QKeySequence("Ctrl+Z"));
        QVERIFY(!Doc().Modified()); // back at the saved map
    }

    // After a delete the highest number lies above the count: the export asks, naming the
    // planet; Cancel writes nothing, Renumber renumbers (one step) and writes every planet.
    void ExportAsksAndRenumberKeepsEveryPlanet() {
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(0, 0)); // planet 1
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(Doc().PlanetCount(), 9u);

        Answer("set.mkg", 2);
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->Actions->SaveMapAsAction->trigger();
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("The exchange files will leave out 1 planet (number 10)."));
        QCOMPARE(Dialogs->Messages.back().Buttons,
                 QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel);
        QVERIFY(!QFile::exists(Folder->File("Maps/set.mkg")));
        QVERIFY(!QFile::exists(Folder->File("Maps/set.map")));

        Answer("set.mkg", 2);
        Dialogs->Answers = {QMessageBox::Yes};
        MainForm->Actions->SaveMapAsAction->trigger();
        QCOMPARE(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(MainForm->Actions->UndoAction->text(), QString("&Undo Renumber planets"));
        QVERIFY(Doc().Modified()); // an export is no save of the whole map
        // The set reads back with every planet.
        const auto Loaded = LoadMapWithMethod(Doc(), Settings(), 2,
                                              Folder->File("Maps/set.mkg").toStdString(), false);
        QVERIFY(Loaded.has_value());
        QVERIFY2(Loaded->Done(),
                 (Loaded->Error.Text() + "\n" + Folder->Read("Maps/set.map").toStdString() + "\n" +
                  Folder->Read("Maps/set.mkg").toStdString())
                     .c_str());
        QCOMPARE(Doc().PlanetCount(), 9u);
        QCOMPARE(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // Renumbering can't mend a name with a blank: the question comes once more without it.
    void WhatRenumberCannotMendIsAskedAgain() {
        Doc().Apply(MakeRenameStep(3, "New Prime"));
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(0, 0));
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        Answer("set.mkg", 2);
        Dialogs->Answers = {QMessageBox::Yes, QMessageBox::Cancel};
        const size_t Asked = Dialogs->Messages.size();
        MainForm->Actions->SaveMapAsAction->trigger();
        QCOMPARE(Dialogs->Messages.size(), Asked + 2);
        QCOMPARE(Dialogs->Messages[Asked].Text,
                 QString("The exchange files will leave out 1 planet (number 10) and can't be "
                         "read back (planet 4's name holds a blank)."));
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("The exchange files can't be read back (planet 3's name holds a "
                         "blank)."));
        QCOMPARE(Dialogs->Messages.back().Buttons, QMessageBox::Save | QMessageBox::Cancel);
        QCOMPARE(Doc().Planet(8).Number, 9); // renumbered, but nothing written
        QVERIFY(!QFile::exists(Folder->File("Maps/set.mkg")));
    }

    // An export leaves the map modified: Load still asks (a Cap change would be gone).
    void AnExportDoesNotCountAsSaved() {
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(200, 0));
        Dialogs->Answers = {};
        RunEditor("Ctrl+E", [](TEditPlanetForm* F) {
            Retype(F->EditRes, "10"); // the generated value is outside the type's range
            Retype(F->EditCap, "7");
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
        });
        QCOMPARE(Doc().Planet(1).Cap, 7.0);
        // The planet file has no Cap: the export says so first, and Save anyway writes.
        Dialogs->Answers = {QMessageBox::Save};
        SaveAs("capital.mkg", 2);
        QCOMPARE(Dialogs->Messages.back().Text,
                 QString("The exchange files will bring back 1 planet with values reset "
                         "(planet 2: Cap)."));
        QVERIFY(QFile::exists(Folder->File("Maps/capital.map")));
        QVERIFY(Doc().Modified());
        Dialogs->Answers = {QMessageBox::Cancel};
        MainForm->Actions->LoadMapAction->trigger();
        QCOMPARE(Dialogs->Messages.back().Text, ChangedQuestion);
        QCOMPARE(Doc().Planet(1).Cap, 7.0);
        // The same for the report. The end question's Yes is Save, which writes the map's
        // own native file, so the program may end.
        SaveAs("t0.rep", 3);
        QVERIFY(Doc().Modified());
        Dialogs->Answers = {QMessageBox::Yes};
        QVERIFY(MainForm->close());
        QVERIFY(!Doc().Modified());
    }

    void ThePlanetEditorSaysWhyAndWarnsOfABlank() {
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(200, 0));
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

    // A message of two or three lines neither moves the fields nor pushes Regenerate out of
    // the fixed-size window: the message line keeps its room.
    void TheEditorsMessageMovesNothing() {
        RunEditor("Shift+Ins", [](TEditPlanetForm* F) {
            const QRect Regenerate = F->RegenButton->geometry();
            const QRect Size = F->EditSize->geometry();
            const QRect Name = F->EditName->geometry();
            const int Height = F->MessageLine->height();
            QVERIFY(Height >= 3 * F->MessageLine->fontMetrics().lineSpacing());
            for (const QString& Text :
                 {QString("New Prime"),
                  QString("A name far too long for one line of this small window at all")}) {
                Retype(F->EditName, Text);
                QVERIFY(!F->MessageLine->text().isEmpty());
                QCOMPARE(F->MessageLine->toolTip(), F->MessageLine->text());
                QCOMPARE(F->RegenButton->geometry(), Regenerate);
                QCOMPARE(F->EditSize->geometry(), Size);
                QCOMPARE(F->EditName->geometry(), Name);
                QCOMPARE(F->MessageLine->height(), Height);
                QVERIFY(F->rect().contains(
                    QRect(F->RegenButton->mapTo(F, QPoint(0, 0)), F->RegenButton->size())));
            }
            F->reject();
        });
    }

    // End and Home go to the last and the first finding, Page Up and Page Down a page at a
    // time; the kind column is as wide as its longest kind.
    void TheProblemsListMovesWithEveryKeyAndFitsItsText() {
        ChangeMap(Doc(), [](TMapState& Map) {
            Map.Counters.PlanetCount = 300;
            for (uint32_t I = 0; I < 300; ++I)
                Map.Table[I].Number = 0; // each lost in the exchange files
        });
        MainForm->RefreshProblems();
        QTest::mouseClick(MainForm->Problems->CountButton, Qt::LeftButton);
        QTableView* List = MainForm->Problems->List;
        QTRY_VERIFY(List->isVisible());
        QVERIFY(List->model()->rowCount() >= 300);
        const int Last = List->model()->rowCount() - 1;
        QCOMPARE(List->currentIndex().row(), 0);
        QTest::keyClick(List, Qt::Key_End);
        QCOMPARE(List->currentIndex().row(), Last);
        QTest::keyClick(List, Qt::Key_PageUp);
        const int Up = List->currentIndex().row();
        QVERIFY2(Up < Last && Up > 0, qPrintable(QString::number(Up)));
        QTest::keyClick(List, Qt::Key_PageDown);
        QCOMPARE(List->currentIndex().row(), Last);
        QTest::keyClick(List, Qt::Key_Home);
        QCOMPARE(List->currentIndex().row(), 0);
        QTest::keyClick(List, Qt::Key_PageDown);
        QCOMPARE(List->currentIndex().row(), Last - Up);
        const QFontMetrics Metrics = List->fontMetrics();
        for (int Row = 0; Row <= Last; Row += 50)
            QVERIFY(List->columnWidth(0) >
                    Metrics.horizontalAdvance(List->model()->index(Row, 0).data().toString()));
    }

    void CreateEmptyGivesAPlanetOKAccepts() {
        const int Result = RunEditor("Shift+Ins", [](TEditPlanetForm* F) {
            QVERIFY(F->CreateEmptyButton->isChecked()); // "Create empty"
            QTest::mouseClick(F->OKButton, Qt::LeftButton);
            QCOMPARE(F->MessageLine->text(), QString());
        });
        QCOMPARE(Result, int(QDialog::Accepted));
        QCOMPARE(Doc().PlanetCount(), 11u);
        QCOMPARE(Doc().Planet(10).Size, 1000.0); // the low end of "Home world"
        QVERIFY(PlanetName(Doc().Planet(10)).starts_with("P10"));
    }

    void ChangeWithSeveralSelectedSaysWhy() {
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(0, 0));
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, Qt::ShiftModifier, At(200, 0));
        Key(QKeySequence("Ctrl+E"));
        QCOMPARE(MainForm->StatusPanels[2]->text(),
                 QString("Select exactly one planet to change it"));
    }

    void TheGenerationDialogSaysWhy() {
        bool Checked = false;
        TMapGenerateForm* F = MainForm->GenerateForm;
        WhenShown(F, [F, &Checked] {
            Retype(F->SizeEdit, "0");
            QTest::mouseClick(F->GenerateButton, Qt::LeftButton);
            QCOMPARE(F->MessageLine->text(), QString("Size must be a number above 0"));
            Retype(F->SizeEdit, "1000");
            Retype(F->RacesCountEdit, "0");
            QTest::mouseClick(F->GenerateButton, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), F->RacesCountEdit);
            QCOMPARE(F->MessageLine->text(), QString("Races must be 1 - 10000"));
            Retype(F->RacesCountEdit, "3");
            Retype(F->PlanetsCountEdit, "5");
            QTest::mouseClick(F->GenerateButton, Qt::LeftButton);
            QCOMPARE(F->MessageLine->text(), QString("Planets must be 6 - 100000 for 3 races"));
            Checked = true;
            QTest::mouseClick(F->CancelButton, Qt::LeftButton);
        });
        MainForm->Actions->NewMapAction->trigger();
        QVERIFY(Checked);
    }

    // Shift+right click and the keyboard's menu request open the map's context menu.
    void TheContextMenuActsAtThePointer() {
        const size_t StepsBefore = Doc().History().Count();
        QTest::mouseClick(MainForm->MapCanvas, Qt::RightButton, Qt::ShiftModifier, At(390, 210));
        QTRY_VERIFY(MainForm->MapCanvas->ContextMenu->isVisible());
        QStringList Captions;
        for (QAction* Action : MainForm->MapCanvas->ContextMenu->actions())
            if (!Action->isSeparator())
                Captions << Action->text();
        QCOMPARE(Captions, QStringList({"Insert planet here", "Change planet", "Select",
                                        "Paste here", "Delete selected"}));
        MainForm->MapCanvas->ContextMenu->SelectAction->trigger();
        MainForm->MapCanvas->ContextMenu->hide();
        QCOMPARE(Doc().CountSelected(), 1u);
        QCOMPARE(Doc().Planet(7).Selected, 255);        // (400, 200) is nearest
        QCOMPARE(Doc().History().Count(), StepsBefore); // a selection is no edit

        QContextMenuEvent Request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  MainForm->MapCanvas->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(MainForm->MapCanvas, &Request);
        QTRY_VERIFY(MainForm->MapCanvas->ContextMenu->isVisible());
        MainForm->MapCanvas->ContextMenu->hide();
        bool Opened = false;
        TEditPlanetForm* Editor = MainForm->PlanetEditor;
        WhenShown(Editor, [Editor, &Opened] {
            Opened = true;
            QCOMPARE(Editor->PlanetIndex, -1);
            Editor->reject();
        });
        MainForm->MapCanvas->ContextMenu->InsertHereAction->trigger();
        QVERIFY(Opened);
        QCOMPARE(Doc().PlanetCount(), 10u);
    }

    // Deleting a race's only planet leaves a race the exchange files still carry: the panel
    // names it at once, and undo takes the finding back.
    void TheProblemsPanelNamesARaceThatLostItsPlanets() {
        TProblemsPanel* Panel = MainForm->Problems;
        QCOMPARE(RowOf(TProblemKind::Races), -1);
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(200, 0)); // Beta's home
        Dialogs->Answers = {QMessageBox::Yes};
        Key(QKeySequence("Shift+Del"));
        QCOMPARE(Doc().PlanetCount(), 9u);
        const int Row = RowOf(TProblemKind::Races);
        QVERIFY(Row >= 0);
        QCOMPARE(Panel->List->model()->index(Row, 1).data().toString(),
                 QString("race 2 \"Beta\": no planets"));
        QCOMPARE(Panel->List->model()->index(Row, 0).data().toString(), QString("race list"));
        Key(QKeySequence("Ctrl+Z"));
        QCOMPARE(RowOf(TProblemKind::Races), -1);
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
        QTest::mouseClick(MainForm->MapCanvas, Qt::LeftButton, {}, At(0, 0));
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
        QCOMPARE(View().CenterX, double{Doc().Planet(8).X});
        QCOMPARE(View().CenterY, double{Doc().Planet(8).Y});
        QCOMPARE(View().PickedPlanet, 8);
        QCOMPARE(Doc().CountSelected(), 1u);
        QCOMPARE(Doc().Planet(8).Selected, 255);

        // Renumbering (Edit menu) clears it; undo brings it back.
        MainForm->Actions->RenumberAction->trigger();
        QCOMPARE(RowOf(TProblemKind::LostInExchange), -1);
        Key(QKeySequence("Ctrl+Z"));
        QVERIFY(RowOf(TProblemKind::LostInExchange) >= 0);

        // Double-click works as Enter does.
        View().CenterX = View().CenterY = 0;
        Panel->List->scrollTo(Panel->List->model()->index(Row, 1));
        const QRect Rect = Panel->List->visualRect(Panel->List->model()->index(Row, 1));
        // The first click of the two as the system sends it, then the double-click.
        QTest::mouseClick(Panel->List->viewport(), Qt::LeftButton, {}, Rect.center());
        QTest::mouseDClick(Panel->List->viewport(), Qt::LeftButton, {}, Rect.center());
        QCOMPARE(View().CenterX, double{Doc().Planet(8).X});
    }
};

QTEST_MAIN(ProblemsWindowTest)
#include "ProblemsWindowTest.moc"
