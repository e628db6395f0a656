// The game parameters dialog and the race editor driven through their real widgets, and the
// main window's Options command around them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "SampleMap.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "gui/gameparams/GameParamsFormModule.h"
#include "gui/gameparams/RaceParamsEditFormModule.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"

namespace {

// Options: A switches B on, B switches C on, C switches A on (a cycle); W and P switch each
// other off; K and U stand alone. Necessary is "K".
const char* const TestDefinitions = "[GameParams]\r\nCount=7\r\n"
                                    "Mode1=A,B,,\"Option A\"\r\n"
                                    "Mode2=B,C,,\"Option B\"\r\n"
                                    "Mode3=C,A,,\"Option C\"\r\n"
                                    "Mode4=K,,,\"Kick idle races\"\r\n"
                                    "Mode5=U,,,\"Unlimited designs\"\r\n"
                                    "Mode6=W,,P,\"Total war\"\r\n"
                                    "Mode7=P,,W,\"Peace\"\r\n"
                                    "Necessary=K\r\n"
                                    "Coding=ALT,KOI8\r\nPacking=ZIP,NONE\r\n"
                                    "[Production]\r\nCount=3\r\n"
                                    "Prod1=Drive,\"Drive research\"\r\n"
                                    "Prod2=Cargo,\"Cargo research\"\r\n"
                                    "Prod3=Capital,\"Capital goods\"\r\n"
                                    "[Exchange]\r\nLoadCount=1\r\n"
                                    "Load1=1,\"*.mgn\",\"Orvandel maps\"\r\n"
                                    "SaveCount=2\r\n"
                                    "Save1=1,\"*.mgn\",\"Orvandel maps\"\r\n"
                                    "Save2=3,\"*.rep\",\"Turn-zero report\"\r\n";

// Builds a race record of five quoted fields: name, password, mail address, code table and
// packing. Nothing is escaped, so a quote in an argument would break the record. The two arguments
// go to a single arg() call, which keeps a "%2" inside a name from being replaced in its turn.
QString RaceLine(const QString& Name, const QString& Password) {
    return QString("\"%1\",\"%2\",\"m@example.org\",\"ALT\",\"ZIP\"").arg(Name, Password);
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, while the helpers above
// them are plain methods and are not run. A test calls Start, then either Open to work on the
// dialog directly or the Options command to go through the main window. Dialogs hands out the
// answers queued in Answers and FileAnswers and records the messages, so an answer has to be
// queued before the action that asks for it.
class GameParamsDialogTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // Both forms are taken from MainForm by Start and are null before its first call.
    TGameParamsForm* Dialog = nullptr;
    TRaceParamsEditForm* RaceParamsEditForm = nullptr;

    // Starts the program with a map read from a file (not modified): Races races, the given
    // race lines, the game features Features and the home worlds' production Home.
    void Start(uint32_t Races, const QStringList& Lines, const std::string& Features = "KZ",
               const std::string& Home = "cargo") {
        QVERIFY(StartIn(TestDefinitions, FixedTemplates, false));
        Dialog = MainForm->GameParamsForm;
        RaceParamsEditForm = Dialog->RaceParamsEditForm;
        TMapImage Image;
        Image.GalaxySize = 1000;
        Image.RaceCount = Races;
        for (const QString& Line : Lines)
            Image.RaceLines.push_back(Line.toStdString());
        Image.GameName = "First game";
        Image.GameFeatures = Features;
        Image.HomeProduction = Home;
        Image.DaughterProduction = "Drive";
        // The image goes straight into the document, as a loaded map would, and leaves it
        // unmodified; several tests rely on that to show that a refused or cancelled dialog wrote
        // nothing.
        CommitImage(Doc(), std::move(Image));
        // The commit went round the main window, so its title and the state of its commands are
        // brought up to date here.
        MainForm->UpdateMenus();
    }
    const TGameTexts& Texts() { return Doc().Texts(); }
    void Open() {
        // show() returns at once, so the test goes on driving the dialog itself. The Options
        // command holds its caller until the dialog closes, and tests of that path hook in with
        // WhenShown instead.
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog));
    }
    // Runs the race editor from Action and answers it with Edit once it is shown.
    void WithEditor(const std::function<void()>& Action,
                    const std::function<void(TRaceParamsEditForm*)>& Edit) {
        // Tells whether the editor appeared at all. Without it, an Action that opened nothing
        // would skip the checks in Edit and the test would still pass.
        bool Shown = false;
        // Has to be set up before Action, because Action comes back only when the editor has been
        // closed; Edit runs in between and must end by closing it.
        WhenShown(RaceParamsEditForm, [&]() {
            Shown = true;
            Edit(RaceParamsEditForm);
        });
        Action();
        QVERIFY(Shown);
        QVERIFY(!RaceParamsEditForm->isVisible());
    }
    // New, with the name and password typed into the editor, saved.
    void NewRace(const QString& Name, const QString& Password) {
        // Only the name and password are typed. The address, code table and packing keep the
        // editor's defaults, so a race C with password 3 is stored with "NewAddress", "ALT" and
        // "ZIP".
        WithEditor([&]() { QTest::mouseClick(Dialog->RAddButton, Qt::LeftButton); },
                   [&](TRaceParamsEditForm* Editor) {
                       Retype(Editor->NameEdit, Name);
                       Retype(Editor->PasswordEdit, Password);
                       QTest::mouseClick(Editor->SaveButton, Qt::LeftButton);
                   });
    }
    QStringList ListedRaces() const {
        QStringList Names;
        for (int I = 0; I < Dialog->RaceList->count(); ++I)
            Names << Dialog->RaceList->item(I)->text();
        return Names;
    }
    QString CheckedFeatures() const {
        // One letter for each Mode line of TestDefinitions, in the same order: row 3 is K, row 6
        // is P. A new Mode line needs its letter here too, or the index runs past the end. The
        // result follows the rows, not the order in which the boxes were toggled.
        static const QString Letters = "ABCKUWP";
        QString Result;
        for (int I = 0; I < Dialog->FeaturesList->count(); ++I)
            if (Dialog->FeaturesList->item(I)->checkState() == Qt::Checked)
                Result += Letters[I];
        return Result;
    }
    // Toggles a feature's box from the keyboard, as a user does with the space bar.
    void Toggle(int Row) {
        Dialog->FeaturesList->setFocus();
        // The space bar acts on the current row, so the row is chosen before the key is sent.
        Dialog->FeaturesList->setCurrentRow(Row);
        QTest::keyClick(Dialog->FeaturesList, Qt::Key_Space);
    }
    void LoadFiles(const QStringList& Files) {
        QStringList Paths;
        for (const QString& File : Files)
            Paths << Folder->File(File);
        // The click asks for the files at once, so the answer must already be waiting. value(0)
        // gives an empty path for an empty list, where at(0) would assert.
        Dialogs->FileAnswers.push_back({Paths.value(0), 1, Paths});
        QTest::mouseClick(Dialog->RLoadButton, Qt::LeftButton);
    }
    void WriteFile(const QString& Name, const QByteArray& Bytes) {
        QFile File(Folder->File(Name));
        // Opened without the Text flag, so line ends reach the disk just as given on every
        // platform; the tests use both CR LF and bare LF files. The file is flushed and closed
        // when File goes out of scope.
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }

private slots:
    // Qt Test calls this after each test, a failed one included, so the next Start begins with a
    // fresh program.
    void cleanup() { StopAndClean(); }

    // The map gives the name, the races, the checked features and the chosen productions;
    // TestDefinitions gives the seven options, three productions, two code tables and two packings
    // to choose from.
    void ShowsTheSharedStateInItsControls() {
        Start(2, {RaceLine("Alpha", "a"), RaceLine("Beta", "b")});
        Open();
        QCOMPARE(Dialog->windowTitle(), QString("Game parameters"));
        QCOMPARE(Dialog->GameName->text(), QString("First game"));
        QCOMPARE(ListedRaces(), QStringList({"Alpha", "Beta"}));
        QCOMPARE(Dialog->FeaturesList->count(), 7);
        QCOMPARE(Dialog->FeaturesList->item(3)->text(), QString("Kick idle races"));
        QCOMPARE(CheckedFeatures(), QString("K")); // Z is no option
        QCOMPARE(Dialog->ProductionHW->count(), 3);
        QCOMPARE(Dialog->ProductionHW->currentText(), QString("Cargo")); // without case
        QCOMPARE(Dialog->ProductionDW->currentText(), QString("Drive"));
        // The editor's two lists are already filled once the dialog is showing, before the editor
        // itself has been opened.
        QCOMPARE(RaceParamsEditForm->CodeCB->count(), 2);
        QCOMPARE(RaceParamsEditForm->PackCB->itemText(1), QString("NONE"));
        QCOMPARE(Dialog->focusWidget(), static_cast<QWidget*>(Dialog->GameName));
        QCOMPARE(Dialog->OKButton->text(), QString("OK"));
    }

    // Three races are wanted, and the list goes from two to three, then four, then back to two.
    // The button's text and the label change at each step, but the button stays enabled and
    // accepts the two races left.
    void RaceCountStatusFollowsTheListAndNeverBlocksOk() {
        Start(3, {RaceLine("A", "1"), RaceLine("B", "2")});
        Open();
        QCOMPARE(Dialog->OKButton->text(), QString("Not enought races"));
        QCOMPARE(Dialog->RaceCountLabel->text(), QString("2 of 3 races"));
        NewRace("C", "3");
        QCOMPARE(Dialog->OKButton->text(), QString("OK"));
        QCOMPARE(Dialog->RaceCountLabel->text(), QString("3 of 3 races"));
        NewRace("D", "4");
        QCOMPARE(Dialog->OKButton->text(), QString("To many races"));
        QCOMPARE(Dialog->RaceCountLabel->text(), QString("4 of 3 races"));
        QVERIFY(Dialog->OKButton->isEnabled());
        // The last row goes first, so that removing it does not shift the rows before it: D at row
        // 3, then A at row 0, leaving B and C.
        Dialog->RaceList->setCurrentRow(3);
        QTest::mouseClick(Dialog->RRemoveButton, Qt::LeftButton);
        Dialog->RaceList->setCurrentRow(0);
        QTest::mouseClick(Dialog->RRemoveButton, Qt::LeftButton);
        QCOMPARE(ListedRaces(), QStringList({"B", "C"}));
        QCOMPARE(Dialog->OKButton->text(), QString("Not enought races"));
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QVERIFY(!Dialog->isVisible());
        QCOMPARE(Dialog->result(), int(QDialog::Accepted));
        // Only OK moves the working list into the document; until then the additions and removals
        // stayed in the dialog.
        QCOMPARE(Doc().RaceList().Count(), 2);
        QCOMPARE(QString::fromStdString(Doc().RaceList().Get(1)),
                 QString("\"C\",\"3\",\"NewAddress\",\"ALT\",\"ZIP\""));
    }

    void EqualNamesAreRefusedWithTheNamesMessage() {
        // The passwords differ, so the names alone can cause the refusal.
        Start(2, {RaceLine("Alpha", "1"), RaceLine("Alpha", "2")});
        Open();
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text, QString("Error : Equal races names \"Alpha\""));
        QCOMPARE(Dialogs->Messages[0].Icon, QMessageBox::Critical);
        QVERIFY(Dialog->isVisible());
        // A successful OK would have turned "KZ" into "K", since Z is no option; finding "KZ"
        // still there proves that the check comes before any writing.
        QCOMPARE(Texts().GameFeatures, std::string("KZ")); // nothing written
        QVERIFY(!Doc().Modified());
    }

    void EqualPasswordsAreRefusedNamingBothRaces() {
        Start(2, {});
        Open();
        NewRace("A", "same");
        NewRace("B", "same");
        // The name is changed as well, to show that a refusal over the races also holds back the
        // fields that are in order.
        Retype(Dialog->GameName, "Changed");
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text,
                 QString("Error : Equal passwords for races \"A\" and \"B\""));
        QVERIFY(Dialog->isVisible());
        QCOMPARE(Doc().RaceList().Count(), 0);
        QCOMPARE(Doc().GameName(), std::string("First game"));
    }

    // An empty password is compared like any other, so two races without one clash.
    void TwoNewRacesWithEmptyPasswordsHaveEqualPasswords() {
        Start(2, {});
        Open();
        NewRace("A", "");
        NewRace("B", "");
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text,
                 QString("Error : Equal passwords for races \"A\" and \"B\""));
    }

    void LoadAsksAboutAnIncompleteFileAndLeavesOutRefusedRaces() {
        Start(3, {});
        // Two races of five lines and two lines over make twelve, which is no multiple of five and
        // brings up the question. After Yes the two full groups are read and the remaining lines
        // are dropped.
        QByteArray Twelve;
        for (const char* Name : {"One", "Two"})
            Twelve += QByteArray(Name) + "\r\npw" + Name + "\r\nmail\r\nKOI8\r\nNONE\r\n";
        Twelve += "Extra\r\nlines\r\n";
        WriteFile("twelve.txt", Twelve);
        // O'Brien is left out for its apostrophe, with no message of its own, while Murphy after
        // it is still read. This file has ten lines, so it raises no question.
        WriteFile("irish.txt", "O'Brien\npw1\nmail\nALT\nZIP\nMurphy\npw2\nmail\nALT\nZIP\n");
        Open();
        Dialogs->Answers.push_back(QMessageBox::Yes);
        LoadFiles({"twelve.txt", "irish.txt"});
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        const TMessageRecord& Question = Dialogs->Messages[0];
        QCOMPARE(Question.Caption, QString("Alert !"));
        QCOMPARE(Question.Text, QString("Incorrect number of lines - continue ?"));
        QCOMPARE(Question.Icon, QMessageBox::Warning);
        QCOMPARE(Question.Buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Question.DefaultButton, QMessageBox::No);
        // Two races from the first file and one from the second make the three the map wants.
        QCOMPARE(ListedRaces(), QStringList({"One", "Two", "Murphy"}));
        QCOMPARE(Dialog->OKButton->text(), QString("OK"));
        QCOMPARE(Dialogs->FileRequests[0].Title, QString("Open races parameters"));
        QVERIFY(Dialogs->FileRequests[0].Multiple);

        // No skips the incomplete file; the next file is still read.
        Dialogs->Answers.push_back(QMessageBox::No);
        LoadFiles({"twelve.txt", "irish.txt"});
        // Loading does not look for equal names: Murphy is listed twice and the count goes to four
        // of three. Such a clash is refused only by OK.
        QCOMPARE(ListedRaces(), QStringList({"One", "Two", "Murphy", "Murphy"}));
        QCOMPARE(Dialog->OKButton->text(), QString("To many races"));
    }

    // The second file cannot be opened, which ends the load with one message. Good is listed once,
    // so the third file was not read, and what came before the failure is not taken back.
    void AnUnreadableFileEndsTheLoadKeepingWhatWasRead() {
        Start(1, {});
        WriteFile("good.txt", "Good\npw\nmail\nALT\nZIP\n");
        Open();
        LoadFiles({"good.txt", "missing.txt", "good.txt"});
        QCOMPARE(ListedRaces(), QStringList({"Good"}));
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QVERIFY(Dialogs->Messages[0].Text.startsWith("Cannot open file \""));
        QVERIFY(Dialogs->Messages[0].Text.contains("missing.txt"));
    }

    void FeatureLinksAreFollowedAndEndInACycle() {
        // The empty feature string leaves all boxes clear, K among them: being necessary does not
        // check it. Each toggle below builds on the state the one before it left, so the steps
        // cannot be reordered.
        Start(0, {}, "");
        Open();
        Toggle(0); // A switches B on, B switches C on, C's link A is already on
        QCOMPARE(CheckedFeatures(), QString("ABC"));
        Toggle(3);
        QCOMPARE(CheckedFeatures(), QString("ABCK"));
        Toggle(1); // switching off follows no ENABLE link
        QCOMPARE(CheckedFeatures(), QString("ACK"));
        // Switching on ignores DISABLE links, so P and W can both be checked for a moment; the
        // link only works when its owner is switched off.
        Toggle(6); // P on: nothing
        QCOMPARE(CheckedFeatures(), QString("ACKP"));
        Toggle(5); // W on, then off: its DISABLE link P goes off, P's link W stops it
        Toggle(5);
        QCOMPARE(CheckedFeatures(), QString("ACK"));
    }

    // The written features start with the necessary K. The checked K is then skipped and the
    // checked U added, which gives "KU" and not "KKU".
    void NecessaryLettersAreNotRepeatedInGameFeatures() {
        Start(0, {}, "");
        Open();
        Toggle(3); // K
        Toggle(4); // U
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QVERIFY(!Dialog->isVisible());
        QCOMPARE(Texts().GameFeatures, std::string("KU"));
    }

    // A pasted tab or line break inside the game name split the map files' lines.
    void AControlCharacterInTheGameNameIsRefused() {
        Start(0, {});
        Open();
        // Set as text because a typed tab would move the focus to the next control and never enter
        // the name.
        Dialog->GameName->setText("Spring\tCup"); // as pasted
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        // The position counts from one: "Spring" takes 1 to 6, so the tab is at 7.
        QCOMPARE(Dialogs->Messages[0].Text,
                 QString("The game name holds a control character (a line break, a tab) at "
                         "position 7, which the map files cannot carry"));
        QVERIFY(Dialog->isVisible());
        // The focus goes back to the field to be mended.
        QCOMPARE(Dialog->focusWidget(), static_cast<QWidget*>(Dialog->GameName));
        QCOMPARE(Doc().GameName(), std::string("First game"));
    }

    void OkWritesTheTrimmedNameAndTheProductions() {
        Start(0, {});
        Open();
        Retype(Dialog->GameName, "  Spaced out  ");
        // Index 2 is the third production, Capital. The other box is not touched, so its Drive
        // must come back as it was.
        Dialog->ProductionHW->setCurrentIndex(2);
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Doc().GameName(), std::string("Spaced out"));
        QCOMPARE(Texts().HomeProduction, std::string("Capital"));
        QCOMPARE(Texts().DaughterProduction, std::string("Drive"));
        QCOMPARE(Texts().GameFeatures, std::string("K")); // Z dropped, K necessary
    }

    // Warp matches none of the three productions, so the box shows no choice, and OK then leaves
    // the stored value alone instead of writing an empty one.
    void AProductionNotAmongTheItemsIsKept() {
        Start(0, {}, "KZ", "Warp");
        Open();
        QCOMPARE(Dialog->ProductionHW->currentIndex(), -1);
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QVERIFY(!Dialog->isVisible());
        QCOMPARE(Texts().HomeProduction, std::string("Warp"));
    }

    // A race is added, another removed, the name retyped and a box toggled, so that each kind of
    // edit is shown to stay out of the document on Cancel.
    void CancelLeavesTheSharedRaceListUntouched() {
        const QStringList Lines = {RaceLine("A", "1"), RaceLine("B", "2")};
        Start(2, Lines);
        Open();
        NewRace("C", "3");
        Dialog->RaceList->setCurrentRow(0);
        QTest::mouseClick(Dialog->RRemoveButton, Qt::LeftButton);
        Retype(Dialog->GameName, "Other");
        Toggle(4);
        QTest::mouseClick(Dialog->CancelButton, Qt::LeftButton);
        QVERIFY(!Dialog->isVisible());
        QCOMPARE(Doc().RaceList().Lines,
                 (std::vector<std::string>{Lines[0].toStdString(), Lines[1].toStdString()}));
        QCOMPARE(Doc().GameName(), std::string("First game"));
        QCOMPARE(Texts().GameFeatures, std::string("KZ"));
        QVERIFY(!Doc().Modified());
        // The working copy of the races lives only as long as the dialog is showing, so tests that
        // read WorkingRaces() do it before OK or Cancel.
        QVERIFY(Dialog->WorkingRaces() == nullptr);
        Open(); // a new showing starts again from the shared state
        QCOMPARE(ListedRaces(), QStringList({"A", "B"}));
        QCOMPARE(Dialog->GameName->text(), QString("First game"));
    }

    void EditorRefusesAForbiddenCharacterAndMasksThePassword() {
        Start(1, {});
        Open();
        // Set inside the callback and checked after it, because a failing QVERIFY in a lambda
        // leaves only the lambda.
        bool Refused = false;
        WithEditor([&]() { QTest::mouseClick(Dialog->RAddButton, Qt::LeftButton); },
                   [&](TRaceParamsEditForm* Editor) {
                       QCOMPARE(Editor->windowTitle(), QString("Edit Race parameters"));
                       QCOMPARE(Editor->PasswordEdit->echoMode(), QLineEdit::Password);
                       QCOMPARE(Editor->NameEdit->text(), QString("NewRace"));
                       QCOMPARE(Editor->AddressEdit->text(), QString("NewAddress"));
                       QCOMPARE(Editor->focusWidget(), static_cast<QWidget*>(Editor->NameEdit));
                       Retype(Editor->AddressEdit, "me(at)example.org");
                       // The parentheses are forbidden, so Save must leave the editor open with
                       // the focus in the address; the mended address is then saved with Enter.
                       QTest::mouseClick(Editor->SaveButton, Qt::LeftButton);
                       Refused = Editor->isVisible();
                       QCOMPARE(Editor->focusWidget(), static_cast<QWidget*>(Editor->AddressEdit));
                       Retype(Editor->AddressEdit, "me@example.org");
                       QTest::keyClick(Editor->AddressEdit, Qt::Key_Return);
                   });
        QVERIFY(Refused);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text,
                 QString("A race's mail address may not hold any of these characters: "
                         "\" ' , ( ) or a control character (a line break, a tab)"));
        QCOMPARE(ListedRaces(), QStringList({"NewRace"}));
        QCOMPARE(QString::fromStdString(Dialog->WorkingRaces()->GetRaceAddress(0)),
                 QString("me@example.org"));
    }

    // Escape, the close box and Cancel all drop the editor's changes; only Save (or Enter)
    // keeps them.
    void EditorEscapeAndCloseBoxCancelLikeCancel() {
        Start(1, {RaceLine("A", "1")});
        Open();
        // Chosen once for the four edits below: the list keeps its current race when an edit is
        // dropped.
        Dialog->RaceList->setCurrentRow(0);
        WithEditor([&]() { QTest::mouseClick(Dialog->REditButton, Qt::LeftButton); },
                   [&](TRaceParamsEditForm* Editor) {
                       Retype(Editor->NameEdit, "Renamed");
                       QTest::mouseClick(Editor->CancelButton, Qt::LeftButton);
                   });
        QCOMPARE(ListedRaces(), QStringList({"A"}));
        WithEditor([&]() { QTest::mouseClick(Dialog->REditButton, Qt::LeftButton); },
                   [&](TRaceParamsEditForm* Editor) {
                       Retype(Editor->NameEdit, "Renamed");
                       QTest::keyClick(Editor->NameEdit, Qt::Key_Escape);
                   });
        QCOMPARE(ListedRaces(), QStringList({"A"}));
        WithEditor([&]() { QTest::mouseClick(Dialog->REditButton, Qt::LeftButton); },
                   [&](TRaceParamsEditForm* Editor) {
                       Retype(Editor->NameEdit, "Renamed");
                       Editor->close();
                   });
        QCOMPARE(ListedRaces(), QStringList({"A"}));
        WithEditor([&]() { QTest::mouseClick(Dialog->REditButton, Qt::LeftButton); },
                   [&](TRaceParamsEditForm* Editor) {
                       Retype(Editor->NameEdit, "Renamed");
                       QTest::keyClick(Editor->NameEdit, Qt::Key_Return);
                   });
        QCOMPARE(ListedRaces(), QStringList({"Renamed"}));
        // Only the name was retyped, and the other four fields come through the editor unchanged.
        QCOMPARE(QString::fromStdString(Dialog->WorkingRaces()->Get(0)),
                 QString("\"Renamed\",\"1\",\"m@example.org\",\"ALT\",\"ZIP\""));
    }

    void EditAddsAnUnknownCodeTableAndDoubleClickEdits() {
        // WIN is not among the code tables ALT and KOI8, so the editor adds it as a third entry to
        // keep it selectable. "zip" matches ZIP without regard to case, so the packings stay at
        // two.
        Start(1, {"\"A\",\"1\",\"m\",\"WIN\",\"zip\""});
        Open();
        QListWidgetItem* Item = Dialog->RaceList->item(0);
        Dialog->RaceList->setCurrentItem(Item);
        WithEditor(
            [&]() {
                // The rectangle is in the viewport's coordinates, and item views take their mouse
                // events there, so the clicks go to the viewport and not to the list.
                const QRect Rect = Dialog->RaceList->visualItemRect(Item);
                QTest::mouseClick(Dialog->RaceList->viewport(), Qt::LeftButton, {}, Rect.center());
                QTest::mouseDClick(Dialog->RaceList->viewport(), Qt::LeftButton, {}, Rect.center());
            },
            [&](TRaceParamsEditForm* Editor) {
                QCOMPARE(Editor->PasswordEdit->text(), QString("1"));
                QCOMPARE(Editor->CodeCB->count(), 3);
                QCOMPARE(Editor->CodeCB->currentText(), QString("WIN"));
                QCOMPARE(Editor->PackCB->count(), 2);
                QCOMPARE(Editor->PackCB->currentText(), QString("ZIP"));
                Editor->CodeCB->setCurrentIndex(1);
                QTest::mouseClick(Editor->SaveButton, Qt::LeftButton);
            });
        // Code table entry 1 is KOI8. The packing was not touched, yet it is saved as ZIP, in the
        // spelling of the list's entry.
        QCOMPARE(QString::fromStdString(Dialog->WorkingRaces()->Get(0)),
                 QString("\"A\",\"1\",\"m\",\"KOI8\",\"ZIP\""));
    }

    void EditAndRemoveNeedASelectedRace() {
        Start(1, {RaceLine("A", "1")});
        Open();
        // Both the selection and the current row are cleared, since clearing the selection alone
        // leaves a current item behind.
        Dialog->RaceList->clearSelection();
        Dialog->RaceList->setCurrentRow(-1);
        QTest::mouseClick(Dialog->RRemoveButton, Qt::LeftButton);
        QTest::mouseClick(Dialog->REditButton, Qt::LeftButton);
        QVERIFY(!RaceParamsEditForm->isVisible());
        QCOMPARE(ListedRaces(), QStringList({"A"}));
    }

    // A map of three races without race records can neither be saved as a report nor be appended
    // to, and both messages point to Options. Once three races are entered there, the same save
    // succeeds.
    void MissingRacesMessagesSayWhatToDoAndOptionsMendsThem() {
        Start(3, {});
        WriteFile("Maps/add.mgn", "Orvandel Save File\r\n2\r\nStandard\r\nAdded\r\nK\r\n"
                                  "1000 0 0 0 Drive Drive Capital\r\n");
        const QString Detail = "The map has 3 races but 0 race records: enter them under Options";
        Dialogs->FileAnswers.push_back({Folder->File("Maps/game.rep"), 2});
        MainForm->DocumentActions->OnSaveMap();
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text, QString("Error encounter while saving map !"));
        QCOMPARE(Dialogs->Messages[0].Detail, Detail);
        // The refused save must not leave a file behind, not even an empty one.
        QVERIFY(!QFile::exists(Folder->File("Maps/game.rep")));

        Dialogs->FileAnswers.push_back({Folder->File("Maps/add.mgn"), 1});
        MainForm->DocumentActions->OnAppendMap();
        // Appending adds two messages to the one from saving: a warning with the same detail, then
        // the general loading error.
        QCOMPARE(Dialogs->Messages.size(), size_t(3));
        QCOMPARE(Dialogs->Messages[1].Caption, QString("Orvandel - Warning"));
        QCOMPARE(Dialogs->Messages[1].Text, QString("No enought races in loaded map !"));
        QCOMPARE(Dialogs->Messages[1].Detail, Detail);
        QCOMPARE(Dialogs->Messages[2].Text, QString("Error encounter while loading map !"));

        WriteFile("races.txt", "A\npa\nm\nALT\nZIP\nB\npb\nm\nALT\nZIP\nC\npc\nm\nALT\nZIP\n");
        // Set up before the command is triggered, because the trigger returns only after OK has
        // closed the dialog.
        WhenShown(Dialog, [&]() {
            LoadFiles({"races.txt"});
            QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        });
        MainForm->Actions->OptionsAction->trigger();
        QCOMPARE(Doc().RaceList().Count(), 3);
        Dialogs->FileAnswers.push_back({Folder->File("Maps/game.rep"), 2});
        MainForm->DocumentActions->OnSaveMap();
        // Still three messages, so this save raised none; the report then has a line beginning
        // with race B.
        QCOMPARE(Dialogs->Messages.size(), size_t(3));
        QVERIFY(Folder->Read("Maps/game.rep").contains("\nB "));
    }

    // The same edit is made twice, first cancelled and then accepted. After Cancel the title and
    // the unmodified state are as before; after OK the title carries the new name and the mark.
    void OptionsCommandMarksTheMapOnOkAndSetsTheTitleInBothCases() {
        Start(0, {});
        QVERIFY(!Doc().Modified());
        QVERIFY(MainForm->Actions->OptionsAction->isEnabled());
        WhenShown(Dialog, [&]() {
            Retype(Dialog->GameName, "Renamed game");
            QTest::mouseClick(Dialog->CancelButton, Qt::LeftButton);
        });
        MainForm->Actions->OptionsAction->trigger();
        QVERIFY(!Doc().Modified());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - First game"));

        WhenShown(Dialog, [&]() {
            Retype(Dialog->GameName, "Renamed game");
            QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        });
        MainForm->Actions->OptionsAction->trigger();
        QVERIFY(Doc().Modified());
        // The new name, and the mark of a changed map.
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - Renamed game *"));

        // The game parameters' OK is a step of the history: Undo takes it back.
        QVERIFY(Doc().Undo());
        // Undo was called on the document itself, so the title is refreshed by hand. Taking back
        // the only step also returns the map to unmodified, and the mark goes.
        MainForm->UpdateMenus();
        QCOMPARE(Doc().GameName(), std::string("First game"));
        QVERIFY(!Doc().Modified());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - First game"));

        // With no map in the document there are no game parameters to edit, so the command is
        // disabled at the next update.
        Doc().Clear();
        MainForm->UpdateMenus();
        QVERIFY(!MainForm->Actions->OptionsAction->isEnabled());
    }
};

// Makes the main function with the application object and runs the class's slots. As the Q_OBJECT
// class is declared in a .cpp file, its generated moc code has to be included below, after the
// class.
QTEST_MAIN(GameParamsDialogTest)
#include "GameParamsDialogTest.moc"
