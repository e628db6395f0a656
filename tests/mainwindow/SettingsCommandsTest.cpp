// The settings commands of the main window: Property with the generator chooser over a
// DLLs folder of test plug-ins, Main property and About.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include <sys/stat.h>

#include "DocumentEdits.h"
#include "TestEditStep.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/about/AboutFormModule.h"
#include "gui/defeditor/ConfigEditFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/generation/PropertyEditorFormModule.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"

namespace {

// Fixed.dll's templates, and one without a Generator key, which belongs to Internal.dll.
const QByteArray Templates = QByteArray(FixedTemplates) + "[Plain]\r\nItem0=X,1,1,1,Only\r\n";

QStringList Column(const QTableWidget* Grid, int Index) {
    QStringList Texts;
    for (int Row = 0; Row < Grid->rowCount(); ++Row)
        Texts << Grid->item(Row, Index)->text();
    return Texts;
}

// The templates of the loaded plug-in that the generation dialog of Window offers. It lists
// every template with its plug-in and starts on the first of the loaded one's.
QStringList TemplateChoices(TMainForm* Window) {
    const QComboBox* List = Window->GenerateForm->ConfigsList;
    const QString Loaded = QString::fromStdString(Window->Host().Name());
    QStringList Names;
    for (int I = 0; I < List->count(); ++I)
        if (!Loaded.isEmpty() &&
            List->model()->index(I, 1).data().toString().compare(Loaded, Qt::CaseInsensitive) == 0)
            Names << List->itemText(I);
    if (!Names.isEmpty() && List->currentText() != Names.first())
        return {"current: " + List->currentText()};
    return Names;
}

// Counts the showings of a dialog and closes it again at once.
class TShowCounter : public QObject {
public:
    explicit TShowCounter(QDialog* ADialog) : Dialog(ADialog) { Dialog->installEventFilter(this); }
    ~TShowCounter() override { Dialog->removeEventFilter(this); }
    int Shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Show) {
            ++Shows;
            QTimer::singleShot(0, Dialog, &QDialog::reject);
        }
        return false;
    }

private:
    QDialog* Dialog;
};

} // namespace

class SettingsCommandsTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // Starts in a folder whose DLLs hold Fixed.dll (loaded), Internal.dll, NoUnit.dll,
    // Broken.dll and a text file named Junk.dll; the first New makes a map of 2 races.
    // Failures inside are reported; the calling test stops at its next check of them.
    void Start(bool WithPlugins = true) {
        QVERIFY(StartIn("", Templates.constData(), true, WithPlugins));
        if (WithPlugins) {
            QFile::copy(NO_UNIT_PLUGIN, Folder->File("DLLs/NoUnit.dll"));
            QFile::copy(BROKEN_PLUGIN, Folder->File("DLLs/Broken.dll"));
            QFile Junk(Folder->File("DLLs/Junk.dll"));
            QVERIFY(Junk.open(QIODevice::WriteOnly));
            Junk.write("MZ this is no library");
        }
        if (!WithPlugins)
            QVERIFY(QFile::remove(Folder->File("DLLs/Fixed.dll")));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        CountAsSaved(Doc()); // as if saved; tests that need a changed map say so
        MainForm->UpdateMenus();
    }

    // Runs the Property command; Action runs inside the chooser once it is shown and must
    // close it. True when it did.
    bool Property(std::function<void()> Action) {
        bool Ran = false;
        WhenShown(MainForm->GeneratorChooser, [&]() {
            Ran = true;
            Action();
        });
        MainForm->Actions->PropertyAction->trigger();
        return Ran && !MainForm->GeneratorChooser->isVisible();
    }

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { StopAndClean(); }

    void ChooserListsThePluginsWithTheOneInUseCurrent() {
        Start();
        QVERIFY(Property([&]() {
            QTableWidget* Grid = MainForm->GeneratorChooser->DLLList;
            QCOMPARE(MainForm->GeneratorChooser->windowTitle(),
                     QString("Orvandel Property Editor"));
            QCOMPARE(Grid->horizontalHeaderItem(0)->text(), QString("Library"));
            QCOMPARE(Grid->horizontalHeaderItem(1)->text(), QString("Description"));
            // NoUnit.dll lacks GeneratorUnit, Junk.dll is no library: both left out.
            QCOMPARE(Column(Grid, 0), QStringList({"Broken.dll", "Fixed.dll", "Internal.dll"}));
            QCOMPARE(Grid->item(1, 1)->text(), QString("Fixed test generator"));
            QCOMPARE(Grid->currentRow(), 1);
            QCOMPARE(MainForm->GeneratorChooser->focusWidget(), Grid);
            QVERIFY(MainForm->GeneratorChooser->SelectButton->isEnabled());
            QTest::mouseClick(MainForm->GeneratorChooser->CancelButton, Qt::LeftButton);
        }));
        // Cancel changes nothing: the plug-in, the map and its commands stay.
        QVERIFY(Host().Loaded());
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
        QVERIFY(Doc().Loaded());
        QVERIFY(MainForm->Actions->SaveMapAction->isEnabled());
        QCOMPARE(TemplateChoices(MainForm), QStringList({"Need2", "Need0", "Fail"}));
        QVERIFY(Dialogs->Messages.empty());
    }

    // Opening the chooser loaded a plug-in anyone could have changed, running its code;
    // such a file is listed with the reason instead, and cannot be chosen.
    void AFileOthersMayChangeIsListedWithItsReason() {
        Start();
        const QString Open = Folder->File("DLLs/Open.dll");
        QVERIFY(QFile::copy(FIXED_PLUGIN, Open));
        QCOMPARE(chmod(QFile::encodeName(Open).constData(), 0666), 0);
        QVERIFY(Property([&]() {
            QTableWidget* Grid = MainForm->GeneratorChooser->DLLList;
            QCOMPARE(Column(Grid, 0),
                     QStringList({"Broken.dll", "Fixed.dll", "Internal.dll", "Open.dll"}));
            QCOMPARE(Grid->item(3, 1)->text(),
                     QString("Not loaded: the plug-in may be changed by others (mode 0666); "
                             "make it writable by its owner only (chmod go-w)"));
            QCOMPARE(Grid->item(3, 1)->toolTip(), Grid->item(3, 1)->text());
            QVERIFY(!(Grid->item(3, 0)->flags() & Qt::ItemIsEnabled));
            QCOMPARE(Grid->currentRow(), 1); // the plug-in in use
            const QRect Cell = Grid->visualRect(Grid->model()->index(3, 0));
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
            QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
            QCOMPARE(Grid->currentRow(), 1);
            QVERIFY(MainForm->GeneratorChooser->isVisible());
            QTest::mouseClick(MainForm->GeneratorChooser->CancelButton, Qt::LeftButton);
        }));
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
        QVERIFY(Dialogs->Messages.empty());
        // With only refused files nothing can be selected, and the reasons stay readable.
        for (const char* Name : {"Fixed.dll", "Internal.dll", "Broken.dll"})
            QCOMPARE(
                chmod(QFile::encodeName(Folder->File(QString("DLLs/") + Name)).constData(), 0666),
                0);
        QVERIFY(Property([&]() {
            QTableWidget* Grid = MainForm->GeneratorChooser->DLLList;
            QCOMPARE(Grid->rowCount(), 4);
            QVERIFY(Grid->isEnabled());
            QVERIFY(!MainForm->GeneratorChooser->SelectButton->isEnabled());
            QCOMPARE(MainForm->GeneratorChooser->focusWidget(),
                     MainForm->GeneratorChooser->CancelButton);
            QTest::keyClick(MainForm->GeneratorChooser, Qt::Key_Escape);
        }));
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
    }

    void AFailedSelectLeavesNoPluginAndSaysWhy() {
        Start();
        QVERIFY(Property([&]() {
            MainForm->GeneratorChooser->DLLList->setCurrentCell(0, 0); // Broken.dll
            QTest::mouseClick(MainForm->GeneratorChooser->SelectButton, Qt::LeftButton);
            QVERIFY(MainForm->GeneratorChooser->isVisible()); // the chooser stays open
            QCOMPARE(Dialogs->Messages.size(), size_t(1));
            QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel - Error"));
            QCOMPARE(Dialogs->Messages[0].Text,
                     QString("Can't find function BROKEN.DLL:STARTPLANETS !\r\n"
                             "Please, contact with DLL producer !"));
            QVERIFY(!Host().Loaded());
            QTest::mouseClick(MainForm->GeneratorChooser->CancelButton, Qt::LeftButton);
        }));
        QVERIFY(!Host().Loaded());
        QCOMPARE(Host().Name(), std::string());
        QVERIFY(!Doc().Loaded());
        QVERIFY(!MainForm->Actions->SaveMapAction->isEnabled());
        QVERIFY(!MainForm->Actions->OptionsAction->isEnabled());
        QCOMPARE(MainForm->windowTitle(), TMainForm::BaseTitle);
        QVERIFY(TemplateChoices(MainForm).isEmpty());
        // The next showing has no plug-in in use: the first row is current.
        QVERIFY(Property([&]() {
            QCOMPARE(MainForm->GeneratorChooser->DLLList->currentRow(), 0);
            QTest::keyClick(MainForm->GeneratorChooser, Qt::Key_Escape);
        }));
    }

    void SelectingAnotherPluginDropsTheMap() {
        Start();
        Doc().Apply(MakeRenameStep(0, "Changed"));
        Dialogs->Answers = {QMessageBox::No}; // do not save the changed map
        QVERIFY(Property([&]() {
            MainForm->GeneratorChooser->DLLList->setCurrentCell(2, 0); // Internal.dll
            QTest::keyClick(MainForm->GeneratorChooser->DLLList, Qt::Key_Return);
        }));
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel"));
        QCOMPARE(Dialogs->Messages[0].Text, QString("Map was changed - save it ?"));
        QVERIFY(Host().Loaded());
        QCOMPARE(Host().Name(), std::string("Internal.dll"));
        QVERIFY(!Doc().Loaded());
        QVERIFY(!Doc().Modified());
        for (QAction* Action : {MainForm->Actions->SaveMapAction, MainForm->Actions->OptionsAction,
                                MainForm->Actions->ZoomInAction, MainForm->Actions->AppendMapAction,
                                MainForm->Actions->ChangeAction})
            QVERIFY2(!Action->isEnabled(), qPrintable(Action->objectName()));
        QCOMPARE(TemplateChoices(MainForm), QStringList({"Plain"}));
    }

    void ADoubleClickSelectsToo() {
        Start();
        QVERIFY(Property([&]() {
            QTableWidget* Grid = MainForm->GeneratorChooser->DLLList;
            const QRect Cell = Grid->visualRect(Grid->model()->index(2, 0));
            // A double click is a click followed by the second press.
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
            QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
        }));
        QCOMPARE(Host().Name(), std::string("Internal.dll"));
        QVERIFY(Host().Loaded());
    }

    void CancellingTheSaveQuestionShowsNoChooser() {
        Start();
        Doc().Apply(MakeRenameStep(0, "Changed"));
        Dialogs->Answers = {QMessageBox::Cancel};
        TShowCounter Chooser(MainForm->GeneratorChooser);
        MainForm->Actions->PropertyAction->trigger();
        QCOMPARE(Chooser.Shows, 0);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QVERIFY(Doc().Loaded());
        QVERIFY(Doc().Modified());
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
    }

    void AnEmptyFolderOffersNothingToSelect() {
        Start(false);
        QVERIFY(Property([&]() {
            QCOMPARE(MainForm->GeneratorChooser->DLLList->rowCount(), 0);
            QVERIFY(!MainForm->GeneratorChooser->DLLList->isEnabled());
            QVERIFY(!MainForm->GeneratorChooser->SelectButton->isEnabled());
            QCOMPARE(MainForm->GeneratorChooser->focusWidget(),
                     MainForm->GeneratorChooser->CancelButton);
            QTest::keyClick(MainForm->GeneratorChooser,
                            Qt::Key_Return); // the disabled Select: nothing
            QVERIFY(MainForm->GeneratorChooser->isVisible());
            QTest::mouseClick(MainForm->GeneratorChooser->CancelButton, Qt::LeftButton);
        }));
        QVERIFY(Doc().Loaded());
        QVERIFY(Host().Loaded()); // still the instance loaded before Fixed.dll was removed
    }

    void WideningTheChooserWidensTheDescriptionsOnly() {
        Start();
        QVERIFY(Property([&]() {
            QTableWidget* Grid = MainForm->GeneratorChooser->DLLList;
            QCOMPARE(MainForm->GeneratorChooser->minimumSize(), QSize(290, 315));
            QCOMPARE(Grid->columnWidth(0), 91);
            const int Before = Grid->columnWidth(1);
            QCOMPARE(Before, Grid->viewport()->width() - 91);
            MainForm->GeneratorChooser->resize(MainForm->GeneratorChooser->width() + 120,
                                               MainForm->GeneratorChooser->height());
            QTRY_COMPARE(Grid->columnWidth(1), Before + 120);
            QCOMPARE(Grid->columnWidth(0), 91);
            MainForm->GeneratorChooser->reject();
        }));
    }

    void MainPropertyAndAboutOpenTheirDialogs() {
        Start();
        bool Edited = false, About = false;
        WhenShown(MainForm->DefinitionsEditor, [&]() {
            Edited = true;
            QCOMPARE(MainForm->DefinitionsEditor->windowTitle(), QString("Edit main property"));
            QTest::keyClick(MainForm->DefinitionsEditor, Qt::Key_Escape);
        });
        MainForm->Actions->MainPropertyAction->trigger();
        QVERIFY(Edited);
        QVERIFY(Doc().Loaded()); // the map is not touched
        WhenShown(MainForm->AboutForm, [&]() {
            About = true;
            QTest::mouseClick(MainForm->AboutForm->OKButton, Qt::LeftButton);
        });
        MainForm->Actions->AboutAction->trigger();
        QVERIFY(About);
        QVERIFY(MainForm->Actions->PropertyAction->isEnabled());
        QVERIFY(MainForm->Actions->MainPropertyAction->isEnabled());
        QVERIFY(MainForm->Actions->AboutAction->isEnabled());
    }

    // In the per-user folder the window writes only what the user changes, over the
    // installed settings, and the generation dialog says where a template comes from.
    void ThePerUserFolderTakesOnlyTheUsersChanges() {
        QVERIFY(StartLayered("[Colors]\r\nBackGround=5\r\nHW=7\r\n", FixedTemplates,
                             "[Mine]\r\nGenerator=Fixed.dll\r\nItem0=X,1,1,1,Only\r\n"));
        QCOMPARE(Settings().Colors.Background, 5);
        QAction* HomeWorlds = nullptr;
        for (QAction* Item : MainForm->Actions->ColorsMenu->actions())
            if (Item->text() == "Home Worlds")
                HomeWorlds = Item;
        QVERIFY(HomeWorlds);
        Dialogs->ColorAnswers = {QColor(255, 0, 0)};
        HomeWorlds->trigger();
        QCOMPARE(Folder->Read("Define.lst"), QByteArray("[Colors]\r\nHW=255\r\n"));

        // OK in the definitions editor copies none of the installed keys (this installed
        // file lacks the editor's keys, so their values are new and written).
        WhenShown(MainForm->DefinitionsEditor, [&]() {
            QTest::mouseClick(MainForm->DefinitionsEditor->OKButton, Qt::LeftButton);
        });
        MainForm->Actions->MainPropertyAction->trigger();
        const QByteArray Own = Folder->Read("Define.lst");
        QVERIFY2(Own.startsWith("[Colors]\r\nHW=255\r\n\r\n[Exchange]") &&
                     !Own.contains("BackGround"),
                 Own.constData());
        QCOMPARE(Folder->Read("installed/Define.lst"),
                 QByteArray("[Colors]\r\nBackGround=5\r\nHW=7\r\n"));

        QString Mine, Installed;
        TMapGenerateForm* Form = &GenerateForm();
        WhenShown(Form, [&] {
            Form->ConfigsList->setCurrentIndex(Form->ConfigsList->findText("Mine"));
            Mine = Form->TemplateInfo->toolTip();
            Form->ConfigsList->setCurrentIndex(Form->ConfigsList->findText("Need0"));
            Installed = Form->TemplateInfo->toolTip();
            QTest::keyClick(Form, Qt::Key_Escape);
        });
        MainForm->show();
        QTRY_VERIFY(!Mine.isEmpty() && !Form->isVisible());
        QVERIFY2(Mine.startsWith("from: yours (" + Folder->File("Orvandel.CFG") + ")\n"),
                 qPrintable(Mine));
        QVERIFY2(Installed.startsWith("from: installed (" + Folder->File("installed/Orvandel.CFG") +
                                      ")\n"),
                 qPrintable(Installed));
    }
};

QTEST_MAIN(SettingsCommandsTest)
#include "SettingsCommandsTest.moc"
