// The definitions editor driven through its real widgets: the working copy it shows, the
// Remove rules, the item dialogs' checks, and Apply compared byte for byte with the file it
// must leave, also when the file system refuses the write.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "FileSizeLimit.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "gui/defeditor/ConfigEditFormModule.h"
#include "gui/defeditor/EditProductionFormModule.h"
#include "gui/defeditor/GameOptionsEditFormModule.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"

namespace {

// Already in the form Apply writes, so that after an Apply only the edited values differ. The
// exception is "drive" in DefaultHW, which must find the row Drive and is written back with that
// row's spelling. The four options link to one another, which gives the Remove tests links to
// clear.
const char* const Sample = "; Orvandel definitions\r\n"
                           "[Exchange]\r\n"
                           "SaveCount=1\r\n"
                           "Save1=1,\"*.mgn\",\"Orvandel maps\"\r\n"
                           "LoadCount=0\r\n"
                           "[GameParams]\r\n"
                           "; ID,ENABLE,DISABLE,\"Description\"\r\n"
                           "Count=4\r\n"
                           "Mode1=A,C,,\"Automatic unloading\"\r\n"
                           "Mode2=C,,W,\"Cargo routes\"\r\n"
                           "Mode3=W,C,P,\"Total war\"\r\n"
                           "Mode4=P,,W,\"Peace\"\r\n"
                           "Default=+KUC\r\n"
                           "Necessary=+K\r\n"
                           "Coding=ALT,KOI8\r\n"
                           "Packing=ZIP\r\n"
                           "[Production]\r\n"
                           "Count=3\r\n"
                           "Prod1=Drive,\"Drive research\"\r\n"
                           "Prod2=Weapons,\"Weapons research\"\r\n"
                           "Prod3=Capital,\"Capital goods\"\r\n"
                           "DefaultHW=drive\r\n"
                           "DefaultDW=Weapons\r\n"
                           "DefaultOther=Capital\r\n"
                           "; the end\r\n"
                           "[GenerateParams]\r\n"
                           "Retries=5000\r\n";

// Needs an item in every cell of the row, as QTableWidget::item returns null for a cell that was
// never filled.
QStringList Row(const QTableWidget* Grid, int Index) {
    QStringList Cells;
    for (int Column = 0; Column < Grid->columnCount(); ++Column)
        Cells << Grid->item(Index, Column)->text();
    return Cells;
}

QStringList Items(const QComboBox* List) {
    QStringList Texts;
    for (int I = 0; I < List->count(); ++I)
        Texts << List->itemText(I);
    return Texts;
}

// Sends key events instead of calling setText, so the edit field reacts as it does to a user:
// textEdited is emitted and a validator, if there is one, is asked. The old text is selected and
// deleted first.
void Type(QLineEdit* Edit, const QString& Text) {
    Edit->selectAll();
    QTest::keyClick(Edit, Qt::Key_Delete);
    QTest::keyClicks(Edit, Text);
}

} // namespace

// Drives the editor through the main window that TWindowTest starts. A test calls Start, puts its
// steps into Edit, which runs them while the modal dialog is open, and checks Define.lst and the
// document after it has closed. Message boxes are answered from Dialogs->Answers and recorded in
// Dialogs->Messages.
class DefinitionsEditorTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // Set by Start and not usable before it. The dialogs are reached through the main window and
    // are not deleted here.
    TConfigEditForm* Form = nullptr;
    TEditProductionForm* EditProductionForm = nullptr;
    TGameOptionsEditForm* GameOptionsEditForm = nullptr;

    // Starts the program on the given definitions and looks up the editor and its two item
    // dialogs. It comes first in each test, since Edit and the checks use these pointers.
    void Start(const char* DefineLst = Sample) {
        QVERIFY(StartIn(DefineLst, FixedTemplates, false));
        Form = MainForm->DefinitionsEditor;
        EditProductionForm = Form->EditProductionForm;
        GameOptionsEditForm = Form->GameOptionsEditForm;
    }
    // Shows the editor modally; Action runs inside it and must close it.
    void Edit(std::function<void()> Action) {
        // exec does not return before the dialog closes, so the steps have to be registered with
        // WhenShown beforehand. Ran shows that they did run; otherwise a dialog that never called
        // them would let the test pass without one check.
        bool Ran = false;
        WhenShown(Form, [&]() {
            Ran = true;
            Action();
        });
        Form->exec();
        QVERIFY(Ran);
    }
    // Clicks Button, then answers the item dialog that opens with Action.
    static void WithItemDialog(QDialog* Dialog, QPushButton* Button, std::function<void()> Action) {
        // The same pattern for a dialog opened by a button: the click comes back only when the
        // item dialog is done, so Action is registered before it. Action must close the dialog, by
        // OK or Cancel, which the last check confirms.
        bool Ran = false;
        WhenShown(Dialog, [&]() {
            Ran = true;
            Action();
        });
        QTest::mouseClick(Button, Qt::LeftButton);
        QVERIFY(Ran);
        QVERIFY(!Dialog->isVisible());
    }
    QByteArray DefineLst() const { return Folder->Read("Define.lst"); }

private slots:
    // Qt Test calls this after each test function, also after a failed one, so no window or folder
    // is carried into the next test.
    void cleanup() { StopAndClean(); }

    // Every page's name shows whole in the list beside the pages, within a window that fits
    // the screen (at a scale factor of 2 on 1280 x 1024 the tabs of old ran out of view), so
    // each is reachable with the mouse.
    void EveryPageIsWholeInView() {
        Start();
        Form->show(); // not modal: a failed check leaves no dialog waiting
        // The rectangles read below mean something only after the window has been laid out and
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        QListWidget* Pages = Form->PageList;
        QCOMPARE(Pages->count(), 7);
        // The tab bar is hidden and the list takes its place, but the tabs keep their texts, with
        // which the list is compared below.
        QVERIFY(!Form->PageControl->tabBar()->isVisible());
        for (int I = 0; I < Pages->count(); ++I) {
            const QRect Line = Pages->visualItemRect(Pages->item(I));
            QVERIFY2(Pages->viewport()->rect().contains(Line), qPrintable(Pages->item(I)->text()));
            // A line narrower than its text would be shown cut, even though its rectangle lies
            // inside the view.
            QVERIFY2(Line.width() >= Pages->fontMetrics().horizontalAdvance(Pages->item(I)->text()),
                     qPrintable(Pages->item(I)->text()));
            QCOMPARE(Pages->item(I)->text(), Form->PageControl->tabText(I));
            // Clicks the middle of the line in the coordinates of the viewport, as a user would,
            // and expects the page with the same index.
            QTest::mouseClick(Pages->viewport(), Qt::LeftButton, Qt::NoModifier, Line.center());
            QCOMPARE(Form->PageControl->currentIndex(), I);
        }
        // The window is narrower than a 640-pixel screen (1280 at scale 2).
        QVERIFY2(Form->frameGeometry().width() < 640, qPrintable(QString::number(Form->width())));
        Form->reject();
    }

    void OpensOnTheDefaultsWithTheFilesContent() {
        Start();
        // A value that differs from the file's 5000, so the check after closing shows that opening
        // the editor refreshed the document.
        Doc().SetRetries(1);
        Edit([&]() {
            QCOMPARE(Form->windowTitle(), QString("Edit main property"));
            QCOMPARE(Form->PageControl->tabText(Form->PageControl->currentIndex()),
                     QString("Defaults"));
            // Seven pages, the same number as the lines of the page list.
            QCOMPARE(Form->PageControl->count(), 7);
            QCOMPARE(Form->SaveOptionsGrid->rowCount(), 1);
            QCOMPARE(Row(Form->SaveOptionsGrid, 0), QStringList({"1", "*.mgn", "Orvandel maps"}));
            QCOMPARE(Form->LoadOptionsGrid->rowCount(), 0);
            QVERIFY(!Form->AppendSaveOptionsButton->isEnabled());
            QCOMPARE(Row(Form->GameOptionsGrid, 2), QStringList({"W", "C", "P", "Total war"}));
            // The links to options that are switched on stand under "+", in the second column.
            QCOMPARE(Form->GameOptionsGrid->horizontalHeaderItem(1)->text(), QString("+"));
            QCOMPARE(Row(Form->ProductionGrid, 1), QStringList({"Weapons", "Weapons research"}));
            // The default lists offer the IDs of the production rows in their order, so an index
            // in a list is also a row number.
            QCOMPARE(Items(Form->DefaultHWList), QStringList({"Drive", "Weapons", "Capital"}));
            QCOMPARE(Form->DefaultHWList->currentText(), QString("Drive")); // case aside
            QCOMPARE(Form->DefaultDWList->currentText(), QString("Weapons"));
            QCOMPARE(Form->DefaultOtherList->currentText(), QString("Capital"));
            QCOMPARE(Form->DefaultEdit->text(), QString("+KUC"));
            QCOMPARE(Form->NecessaryEdit->text(), QString("+K"));
            // Each field of the comma-separated value has a line of its own in the memo.
            QCOMPARE(Form->CodingMemo->toPlainText(), QString("ALT\nKOI8"));
            QCOMPARE(Form->PackingMemo->toPlainText(), QString("ZIP"));
            QCOMPARE(Form->RetryEdit->text(), QString("5000"));
            QCOMPARE(Form->TemplatesList->count(), 4);
            QCOMPARE(Form->TemplatesList->currentItem()->text(), QString("Need2"));
            QVERIFY(!Form->AppendTemplatesButton->isEnabled());
            // The steps must end by closing the editor, or exec in Edit would not return.
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(Doc().Retries(), 5000); // refreshed from the file on opening
        QCOMPARE(DefineLst(), QByteArray(Sample));
    }

    void WithoutTemplatesOrDefaultsTheEditorShowsItsOwn() {
        // There is no [GameParams] section and no default for any production. The home worlds'
        // default falls back to "Drive" and finds DRIVE without regard to case; the one for other
        // planets finds no row and selects nothing.
        Start("[Production]\r\nCount=1\r\nProd1=DRIVE,\"Drive\"\r\n");
        // Emptied before the editor opens, so that there are no templates to list; the list is
        // then disabled.
        QFile::resize(Folder->File("Orvandel.CFG"), 0);
        Edit([&]() {
            QVERIFY(!Form->TemplatesList->isEnabled());
            QCOMPARE(Form->DefaultEdit->text(), QString("+KUC"));
            QCOMPARE(Form->NecessaryEdit->text(), QString("+KUC"));
            QCOMPARE(Form->DefaultHWList->currentText(), QString("DRIVE"));
            QCOMPARE(Form->DefaultOtherList->currentIndex(), -1);
            QCOMPARE(Form->RetryEdit->text(), QString("100000"));
            QTest::keyClick(Form, Qt::Key_Escape);
        });
    }

    void RemovingAnOptionAsksAndClearsItsLinks() {
        Start();
        Edit([&]() {
            Form->GameOptionsGrid->setCurrentCell(1, 0); // C
            // The answer has to be queued before the click, because the question is asked and
            // answered inside it. No must leave all four rows.
            Dialogs->Answers = {QMessageBox::No};
            QTest::mouseClick(Form->RemoveGameOptionsButton, Qt::LeftButton);
            QCOMPARE(Form->GameOptionsGrid->rowCount(), 4);
            Dialogs->Answers = {QMessageBox::Yes};
            QTest::mouseClick(Form->RemoveGameOptionsButton, Qt::LeftButton);
            QCOMPARE(Dialogs->Messages.size(), size_t(2));
            QCOMPARE(Dialogs->Messages[1].Caption, QString("Orvandel - Warning"));
            // Default names C: the question says so before anything is removed.
            QCOMPARE(Dialogs->Messages[1].Text,
                     QString("Are you sure to remove selected game option ?\n\n"
                             "\"C\" is still named by Default, option A's + link and option W's "
                             "+ link."));
            QCOMPARE(Dialogs->Messages[1].Buttons, QMessageBox::Yes | QMessageBox::No);
            // C is gone, and so are the links that named it: A and W lose their "+". W's "-" to P
            // and P's "-" to W name other options and stay.
            QCOMPARE(Form->GameOptionsGrid->rowCount(), 3);
            QCOMPARE(Row(Form->GameOptionsGrid, 0),
                     QStringList({"A", "", "", "Automatic unloading"}));
            QCOMPARE(Row(Form->GameOptionsGrid, 1), QStringList({"W", "", "P", "Total war"}));
            QCOMPARE(Row(Form->GameOptionsGrid, 2), QStringList({"P", "", "W", "Peace"}));
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(DefineLst(), QByteArray(Sample)); // Cancel writes nothing
    }

    void RemovingProductionsMovesTheDefaults() {
        Start();
        Edit([&]() {
            // Row 0 is the row that DefaultHWList has selected, so this removal takes away a
            // selected default.
            Form->ProductionGrid->setCurrentCell(0, 0); // Drive, the home-world default
            Dialogs->Answers = {QMessageBox::Yes};
            QTest::mouseClick(Form->RemoveProductionButton, Qt::LeftButton);
            QCOMPARE(Dialogs->Messages.back().Text,
                     QString("Are you sure to remove selected production type ?\n\n"
                             "\"Drive\" is still named by the home worlds' default."));
            QCOMPARE(Items(Form->DefaultHWList), QStringList({"Weapons", "Capital"}));
            QCOMPARE(Form->DefaultHWList->currentText(), QString("Weapons")); // what followed
            // Weapons moved from row 1 to row 0 and Capital from 2 to 1. The other two defaults
            // follow their items and do not keep their old index.
            QCOMPARE(Form->DefaultDWList->currentText(), QString("Weapons"));
            QCOMPARE(Form->DefaultOtherList->currentText(), QString("Capital"));
            // Capital is now the last row, so nothing follows it and the selection has to go to
            // the row before.
            Form->ProductionGrid->setCurrentCell(1, 0);
            Dialogs->Answers = {QMessageBox::Yes};
            QTest::mouseClick(Form->RemoveProductionButton, Qt::LeftButton);
            QCOMPARE(Form->DefaultOtherList->currentText(), QString("Weapons")); // the new last
            // No cell is chosen here: after the last removal the one row left is the current one.
            Dialogs->Answers = {QMessageBox::Yes};
            QTest::mouseClick(Form->RemoveProductionButton, Qt::LeftButton);
            QCOMPARE(Form->ProductionGrid->rowCount(), 0);
            QCOMPARE(Form->DefaultHWList->count(), 0);
            // With no rows, Edit and Remove do nothing and ask nothing.
            const size_t Asked = Dialogs->Messages.size();
            QTest::mouseClick(Form->RemoveProductionButton, Qt::LeftButton);
            QTest::mouseClick(Form->EditProductionButton, Qt::LeftButton);
            QCOMPARE(Dialogs->Messages.size(), Asked);
            // OK writes the copy without productions, so that the checks below see how an empty
            // list is stored.
            QTest::mouseClick(Form->OKButton, Qt::LeftButton);
        });
        const QByteArray Text = DefineLst();
        // The count is 0 but the old Prod1 line remains. Rows beyond the count are left in the
        // file and not read, and the defaults get their fixed names.
        QVERIFY(Text.contains("[Production]\r\nCount=0\r\nProd1=Drive"));
        QVERIFY(Text.contains("DefaultHW=Drive\r\nDefaultDW=Drive\r\nDefaultOther=Capital\r\n"));
    }

    void AppendingAndEditingProductionItems() {
        Start();
        Edit([&]() {
            // Text from an earlier use must not show when a new item is appended.
            EditProductionForm->IDEdit->setText("left over");
            WithItemDialog(EditProductionForm, Form->AppendProductionButton, [&]() {
                QCOMPARE(EditProductionForm->windowTitle(), QString("Edit production item"));
                QVERIFY(EditProductionForm->IDEdit->text().isEmpty()); // emptied for appending
                QCOMPARE(EditProductionForm->focusWidget(), EditProductionForm->IDEdit);
                // OK keeps the dialog open while a field is empty. The ID is asked for first and
                // then the name, and the focus moves to the field that is wanting.
                QTest::mouseClick(EditProductionForm->OKButton, Qt::LeftButton);
                QVERIFY(EditProductionForm->isVisible()); // empty ID
                Type(EditProductionForm->IDEdit, " Heavy drive ");
                QTest::mouseClick(EditProductionForm->OKButton, Qt::LeftButton);
                QVERIFY(EditProductionForm->isVisible()); // empty name
                QCOMPARE(EditProductionForm->focusWidget(), EditProductionForm->NameEdit);
                // The refused OK has already trimmed the ID: the blanks at its ends are gone, and
                // the inner one is still there.
                QCOMPARE(EditProductionForm->IDEdit->text(), QString("Heavy drive"));
                Type(EditProductionForm->NameEdit, "Heavy drive research");
                // Return in the name field does the same as a click on OK.
                QTest::keyClick(EditProductionForm->NameEdit, Qt::Key_Return);
            });
            QCOMPARE(Form->ProductionGrid->rowCount(), 4);
            // The inner blank of the ID becomes an underscore only in the grid, as the unquoted ID
            // would lose it in the file. The full name is quoted there and keeps its blanks.
            QCOMPARE(Row(Form->ProductionGrid, 3),
                     QStringList({"Heavy_drive", "Heavy drive research"}));
            // The appended row becomes the current one, and the default lists offer the new ID at
            // once.
            QCOMPARE(Form->ProductionGrid->currentRow(), 3);
            QCOMPARE(Items(Form->DefaultOtherList).last(), QString("Heavy_drive"));

            WithItemDialog(EditProductionForm, Form->AppendProductionButton, [&]() {
                // The text typed differs from the stored "Heavy_drive" by the underscore only. It
                // is refused, so the comparison must be made on the form that is stored.
                Type(EditProductionForm->IDEdit, "Heavy drive");
                Type(EditProductionForm->NameEdit, "Again");
                QTest::mouseClick(EditProductionForm->OKButton, Qt::LeftButton);
                QVERIFY(EditProductionForm->isVisible()); // the same ID
                QCOMPARE(EditProductionForm->focusWidget(), EditProductionForm->IDEdit);
                QTest::mouseClick(EditProductionForm->CancelButton, Qt::LeftButton);
            });
            QCOMPARE(Form->ProductionGrid->rowCount(), 4);

            // Renaming the selected home-world default keeps it selected under its new ID.
            Form->ProductionGrid->setCurrentCell(0, 0);
            // WithItemDialog clicks a button, but here a double click in the grid opens the
            // dialog, so its steps are repeated by hand.
            bool Shown = false;
            WhenShown(EditProductionForm, [&]() {
                Shown = true;
                QCOMPARE(EditProductionForm->IDEdit->text(), QString("Drive"));
                QCOMPARE(EditProductionForm->NameEdit->text(), QString("Drive research"));
                // An ID that belongs to another row is refused; the row's own old ID may be
                // replaced by a free one.
                Type(EditProductionForm->IDEdit, "Weapons");
                QTest::mouseClick(EditProductionForm->OKButton, Qt::LeftButton);
                QVERIFY(EditProductionForm->isVisible()); // another row's ID
                Type(EditProductionForm->IDEdit, "Hyperdrive");
                QTest::mouseClick(EditProductionForm->OKButton, Qt::LeftButton);
            });
            const QTableWidget* Grid = Form->ProductionGrid;
            // visualRect gives viewport coordinates, so the clicks go to the viewport and not to
            // the grid. The cell is in the name column: a double click need not hit the ID.
            const QPoint Cell = Grid->visualRect(Grid->model()->index(0, 1)).center();
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell);
            QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell);
            QVERIFY(Shown);
            // A full name with a blank may be taken apart on the way to a server: the dialog warns.
            QVERIFY(!Dialogs->Messages.empty());
            QCOMPARE(Dialogs->Messages.back().Caption, QString("Orvandel - Warning"));
            QVERIFY(Dialogs->Messages.back().Text.contains("may take this name apart"));
            QCOMPARE(Row(Form->ProductionGrid, 0), QStringList({"Hyperdrive", "Drive research"}));
            // The default follows the renamed row, while the one for Weapons is untouched.
            QCOMPARE(Form->DefaultHWList->currentText(), QString("Hyperdrive"));
            QCOMPARE(Form->DefaultDWList->currentText(), QString("Weapons"));
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
    }

    void GameOptionLinksNeverNameTheOptionItself() {
        Start();
        Edit([&]() {
            // W is the third row, linked to C by "+" and to P by "-".
            Form->GameOptionsGrid->setCurrentCell(2, 0); // W: + C, - P
            WithItemDialog(GameOptionsEditForm, Form->EditGameOptionsButton, [&]() {
                QCOMPARE(GameOptionsEditForm->windowTitle(), QString("Edit game option item"));
                QCOMPARE(GameOptionsEditForm->IDEdit->text(), QString("W"));
                QCOMPARE(GameOptionsEditForm->IDEdit->maxLength(), 1);
                // The links offered are a blank entry for none and then each option but W itself,
                // since an option cannot link to itself. That leaves A at 1, C at 2 and P at 3,
                // which are the indexes checked next.
                QCOMPARE(
                    Items(GameOptionsEditForm->EnableLink),
                    QStringList({" ", "A - Automatic unloading", "C - Cargo routes", "P - Peace"}));
                QCOMPARE(GameOptionsEditForm->EnableLink->currentIndex(), 2);
                QCOMPARE(GameOptionsEditForm->DisableLink->currentIndex(), 3);
                // Takes away the "+" link and sets the "-" link to A.
                GameOptionsEditForm->EnableLink->setCurrentIndex(0);
                GameOptionsEditForm->DisableLink->setCurrentIndex(1);
                Type(GameOptionsEditForm->IDEdit, "P");
                QTest::mouseClick(GameOptionsEditForm->OKButton, Qt::LeftButton);
                QVERIFY(GameOptionsEditForm->isVisible()); // P belongs to another row
                // X is free, so the ID passes now. The name made of one blank counts as empty and
                // keeps the dialog open.
                Type(GameOptionsEditForm->IDEdit, "X");
                Type(GameOptionsEditForm->NameEdit, " ");
                QTest::mouseClick(GameOptionsEditForm->OKButton, Qt::LeftButton);
                QCOMPARE(GameOptionsEditForm->focusWidget(), GameOptionsEditForm->NameEdit);
                Type(GameOptionsEditForm->NameEdit, "Total war ");
                QTest::mouseClick(GameOptionsEditForm->OKButton, Qt::LeftButton);
            });
            // The row holds the links as bare IDs, not as the texts of the list, and the name has
            // lost its trailing blank.
            QCOMPARE(Row(Form->GameOptionsGrid, 2), QStringList({"X", "", "A", "Total war"}));

            WithItemDialog(GameOptionsEditForm, Form->AppendGameOptionsButton, [&]() {
                QVERIFY(GameOptionsEditForm->IDEdit->text().isEmpty());
                // The blank entry and all four options: a new item has no row of its own to leave
                // out.
                QCOMPARE(GameOptionsEditForm->EnableLink->count(), 5); // every option
                Type(GameOptionsEditForm->IDEdit, "R");
                Type(GameOptionsEditForm->NameEdit, "Race statistics");
                // The list is built anew from the changed rows: blank, A, C, X, P. Index 3 is
                // therefore X, and the appended row gets X as its "+" link.
                GameOptionsEditForm->EnableLink->setCurrentIndex(3); // X - Total war
                QTest::mouseClick(GameOptionsEditForm->OKButton, Qt::LeftButton);
            });
            QCOMPARE(Row(Form->GameOptionsGrid, 4), QStringList({"R", "X", "", "Race statistics"}));
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
    }

    void AnUnknownLinkOpensAsNoLink() {
        // Z names no option. Row 0 is current on opening, so the Edit button acts on A without a
        // cell being chosen.
        Start("[GameParams]\r\nCount=2\r\nMode1=A,Z,,\"Alpha\"\r\nMode2=B,,,\"Beta\"\r\n");
        Edit([&]() {
            WithItemDialog(GameOptionsEditForm, Form->EditGameOptionsButton, [&]() {
                QCOMPARE(GameOptionsEditForm->EnableLink->currentIndex(), 0);
                // Accepting the dialog unchanged replaces the unknown link by none, as the empty
                // second cell below shows.
                QTest::mouseClick(GameOptionsEditForm->OKButton, Qt::LeftButton);
            });
            QCOMPARE(Row(Form->GameOptionsGrid, 0), QStringList({"A", "", "", "Alpha"}));
            QTest::keyClick(Form, Qt::Key_Escape);
        });
    }

    void ApplyWritesTheWholeFileAndStaysOpen() {
        Start();
        Edit([&]() {
            // The empty first line is dropped and the one in the middle kept as an empty field.
            // The line break at the end adds no field, so the file gets Win_1251,,KOI8 with no
            // comma behind it.
            Form->CodingMemo->setPlainText("\nWin 1251\n\nKOI8\n");
            Type(Form->RetryEdit, " 250 ");
            // Index 2 is Capital in the order of the production rows.
            Form->DefaultDWList->setCurrentIndex(2);
            // Removes P, which W names in its "-" link; Apply must write W without that link.
            Form->GameOptionsGrid->setCurrentCell(3, 0);
            Dialogs->Answers = {QMessageBox::Yes};
            QTest::mouseClick(Form->RemoveGameOptionsButton, Qt::LeftButton);
            QTest::mouseClick(Form->ApplyButton, Qt::LeftButton);
            QVERIFY(Form->isVisible());
            // Apply shows the number it has written, without the blanks that were typed around it.
            QCOMPARE(Form->RetryEdit->text(), QString("250"));
            QTest::mouseClick(Form->ApplyButton, Qt::LeftButton); // twice: the same content
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        // Mode4 stays although the count is now 3, W has lost its link to P, and both comments are
        // kept. DefaultHW has changed from "drive" to the row's own spelling, and the retry count
        // is written without blanks.
        const QByteArray Expected = "; Orvandel definitions\r\n"
                                    "[Exchange]\r\n"
                                    "SaveCount=1\r\n"
                                    "Save1=1,\"*.mgn\",\"Orvandel maps\"\r\n"
                                    "LoadCount=0\r\n"
                                    "[GameParams]\r\n"
                                    "; ID,ENABLE,DISABLE,\"Description\"\r\n"
                                    "Count=3\r\n"
                                    "Mode1=A,C,,\"Automatic unloading\"\r\n"
                                    "Mode2=C,,W,\"Cargo routes\"\r\n"
                                    "Mode3=W,C,,\"Total war\"\r\n"
                                    "Mode4=P,,W,\"Peace\"\r\n"
                                    "Default=+KUC\r\n"
                                    "Necessary=+K\r\n"
                                    "Coding=Win_1251,,KOI8\r\n"
                                    "Packing=ZIP\r\n"
                                    "[Production]\r\n"
                                    "Count=3\r\n"
                                    "Prod1=Drive,\"Drive research\"\r\n"
                                    "Prod2=Weapons,\"Weapons research\"\r\n"
                                    "Prod3=Capital,\"Capital goods\"\r\n"
                                    "DefaultHW=Drive\r\n"
                                    "DefaultDW=Capital\r\n"
                                    "DefaultOther=Capital\r\n"
                                    "; the end\r\n"
                                    "[GenerateParams]\r\n"
                                    "Retries=250\r\n";
        QCOMPARE(DefineLst(), Expected);
        QCOMPARE(Doc().Retries(), 250);
    }

    void ARetryCountThatIsNoNumberWrites100000() {
        Start();
        Edit([&]() {
            Type(Form->RetryEdit, "many");
            QTest::mouseClick(Form->OKButton, Qt::LeftButton);
            QVERIFY(!Form->isVisible());
            // OK closes without changing the field, so the typed text stays there while the file
            // and the document get 100000.
            QCOMPARE(Form->RetryEdit->text(), QString("many"));
        });
        QVERIFY(DefineLst().endsWith("[GenerateParams]\r\nRetries=100000\r\n"));
        QCOMPARE(Doc().Retries(), 100000);
    }

    void ARefusedApplyKeepsTheOldFileAndTheDialog() {
        Start();
        const QString Path = Folder->File("Define.lst");
        // Read-only for owner and group, so the replace has to be refused.
        QVERIFY(QFile::setPermissions(Path, QFile::ReadOwner | QFile::ReadGroup));
        // Opening must overwrite this 1 with the file's 5000; the check at the end then tells the
        // value read on opening from both 1 and the refused 77.
        Doc().SetRetries(1);
        Edit([&]() {
            Type(Form->RetryEdit, "77");
            QTest::mouseClick(Form->OKButton, Qt::LeftButton);
            QVERIFY(Form->isVisible()); // Ok does not close
            // One refusal brings one message. Since OK did not close the editor, Cancel has to do
            // it, or exec would never return.
            QCOMPARE(Dialogs->Messages.size(), size_t(1));
            QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel - Error"));
            QCOMPARE(Dialogs->Messages[0].Text,
                     "Unable to write to " + QString::fromStdString(Folder->Path()) + "Define.lst");
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(DefineLst(), QByteArray(Sample));
        QCOMPARE(Doc().Retries(), 5000); // as read on opening; the refused Apply changed nothing
    }

    void AFullDiskKeepsTheOldFile() {
        Start();
        Edit([&]() {
            Type(Form->RetryEdit, "77");
            {
                // The limit holds only for this block, so it covers the Apply click and is gone
                // before the results are checked and the editor is closed.
                TFileSizeLimit Full(100); // far less than the file
                // Shows that the limit is in force, as an ordinary successful write would prove
                // nothing here.
                QVERIFY(Full.Active());
                QTest::mouseClick(Form->ApplyButton, Qt::LeftButton);
            }
            QCOMPARE(Dialogs->Messages.size(), size_t(1));
            QVERIFY(Dialogs->Messages[0].Text.startsWith("Unable to write to "));
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        QCOMPARE(DefineLst(), QByteArray(Sample));
        // The two files are Define.lst and Orvandel.CFG; a third would be a temporary file left by
        // the failed write.
        QCOMPARE(QDir(QString::fromStdString(Folder->Path())).entryList(QDir::Files).size(), 2);
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so the moc code for it has to be included
// after it, as below. QTEST_MAIN supplies the main function and the application object that the
// widgets need.
QTEST_MAIN(DefinitionsEditorTest)
#include "DefinitionsEditorTest.moc"
