// The settings commands of the main window: Property with the generator chooser over a
// DLLs folder of test plug-ins, Main property and About.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "WindowTestSupport.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/about/AboutFormModule.h"
#include "gui/defeditor/ConfigEditFormModule.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/generation/PropertyEditorFormModule.h"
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

QStringList TemplateChoices() {
    QStringList Names;
    for (int I = 0; I < MapGenerateForm->ConfigsList->count(); ++I)
        Names << MapGenerateForm->ConfigsList->itemText(I);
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
        MapModified = false; // as if saved; tests that need a changed map say so
    }

    // Runs the Property command; Action runs inside the chooser once it is shown and must
    // close it. True when it did.
    bool Property(std::function<void()> Action) {
        bool Ran = false;
        WhenShown(PropertyEditForm, [&]() {
            Ran = true;
            Action();
        });
        MainForm->PropertyAction->trigger();
        return Ran && !PropertyEditForm->isVisible();
    }

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { StopAndClean(); }

    void ChooserListsThePluginsWithTheOneInUseCurrent() {
        Start();
        QVERIFY(Property([&]() {
            QTableWidget* Grid = PropertyEditForm->DLLList;
            QCOMPARE(PropertyEditForm->windowTitle(), QString("Orvandel Property Editor"));
            QCOMPARE(Grid->horizontalHeaderItem(0)->text(), QString("Library"));
            QCOMPARE(Grid->horizontalHeaderItem(1)->text(), QString("Description"));
            // NoUnit.dll lacks GeneratorUnit, Junk.dll is no library: both left out.
            QCOMPARE(Column(Grid, 0), QStringList({"Broken.dll", "Fixed.dll", "Internal.dll"}));
            QCOMPARE(Grid->item(1, 1)->text(), QString("Fixed test generator"));
            QCOMPARE(Grid->currentRow(), 1);
            QCOMPARE(PropertyEditForm->focusWidget(), Grid);
            QVERIFY(PropertyEditForm->SelectButton->isEnabled());
            QTest::mouseClick(PropertyEditForm->CancelButton, Qt::LeftButton);
        }));
        // Cancel changes nothing: the plug-in, the map and its commands stay.
        QVERIFY(GeneratorLoaded());
        QCOMPARE(GeneratorName, std::string("Fixed.dll"));
        QVERIFY(MapLoaded);
        QVERIFY(MainForm->SaveMapAction->isEnabled());
        QCOMPARE(TemplateChoices(), QStringList({"Need2", "Need0", "Fail"}));
        QVERIFY(Dialogs->Messages.empty());
    }

    void AFailedSelectLeavesNoPluginAndSaysWhy() {
        Start();
        QVERIFY(Property([&]() {
            PropertyEditForm->DLLList->setCurrentCell(0, 0); // Broken.dll
            QTest::mouseClick(PropertyEditForm->SelectButton, Qt::LeftButton);
            QVERIFY(PropertyEditForm->isVisible()); // the chooser stays open
            QCOMPARE(Dialogs->Messages.size(), size_t(1));
            QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel - Error"));
            QCOMPARE(Dialogs->Messages[0].Text,
                     QString("Can't find function BROKEN.DLL:STARTPLANETS !\r\n"
                             "Please, contact with DLL producer !"));
            QVERIFY(!GeneratorLoaded());
            QTest::mouseClick(PropertyEditForm->CancelButton, Qt::LeftButton);
        }));
        QVERIFY(!GeneratorLoaded());
        QCOMPARE(GeneratorName, std::string());
        QVERIFY(!MapLoaded);
        QVERIFY(!MainForm->SaveMapAction->isEnabled());
        QVERIFY(!MainForm->OptionsAction->isEnabled());
        QCOMPARE(MainForm->windowTitle(), TMainForm::BaseTitle);
        QVERIFY(TemplateChoices().isEmpty());
        // The next showing has no plug-in in use: the first row is current.
        QVERIFY(Property([&]() {
            QCOMPARE(PropertyEditForm->DLLList->currentRow(), 0);
            QTest::keyClick(PropertyEditForm, Qt::Key_Escape);
        }));
    }

    void SelectingAnotherPluginDropsTheMap() {
        Start();
        MapModified = true;
        Dialogs->Answers = {QMessageBox::No}; // do not save the changed map
        QVERIFY(Property([&]() {
            PropertyEditForm->DLLList->setCurrentCell(2, 0); // Internal.dll
            QTest::keyClick(PropertyEditForm->DLLList, Qt::Key_Return);
        }));
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel"));
        QCOMPARE(Dialogs->Messages[0].Text, QString("Map was changed - save it ?"));
        QVERIFY(GeneratorLoaded());
        QCOMPARE(GeneratorName, std::string("Internal.dll"));
        QVERIFY(!MapLoaded);
        QVERIFY(!MapModified);
        for (QAction* Action :
             {MainForm->SaveMapAction, MainForm->OptionsAction, MainForm->ZoomInAction,
              MainForm->AppendMapAction, MainForm->ChangeAction})
            QVERIFY2(!Action->isEnabled(), qPrintable(Action->objectName()));
        QCOMPARE(TemplateChoices(), QStringList({"Plain"}));
    }

    void ADoubleClickSelectsToo() {
        Start();
        QVERIFY(Property([&]() {
            QTableWidget* Grid = PropertyEditForm->DLLList;
            const QRect Cell = Grid->visualRect(Grid->model()->index(2, 0));
            // A double click is a click followed by the second press.
            QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
            QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
        }));
        QCOMPARE(GeneratorName, std::string("Internal.dll"));
        QVERIFY(GeneratorLoaded());
    }

    void CancellingTheSaveQuestionShowsNoChooser() {
        Start();
        MapModified = true;
        Dialogs->Answers = {QMessageBox::Cancel};
        TShowCounter Chooser(PropertyEditForm);
        MainForm->PropertyAction->trigger();
        QCOMPARE(Chooser.Shows, 0);
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QVERIFY(MapLoaded);
        QVERIFY(MapModified);
        QCOMPARE(GeneratorName, std::string("Fixed.dll"));
    }

    void AnEmptyFolderOffersNothingToSelect() {
        Start(false);
        QVERIFY(Property([&]() {
            QCOMPARE(PropertyEditForm->DLLList->rowCount(), 0);
            QVERIFY(!PropertyEditForm->DLLList->isEnabled());
            QVERIFY(!PropertyEditForm->SelectButton->isEnabled());
            QCOMPARE(PropertyEditForm->focusWidget(), PropertyEditForm->CancelButton);
            QTest::keyClick(PropertyEditForm, Qt::Key_Return); // the disabled Select: nothing
            QVERIFY(PropertyEditForm->isVisible());
            QTest::mouseClick(PropertyEditForm->CancelButton, Qt::LeftButton);
        }));
        QVERIFY(MapLoaded);
        QVERIFY(GeneratorLoaded()); // still the instance loaded before Fixed.dll was removed
    }

    void WideningTheChooserWidensTheDescriptionsOnly() {
        Start();
        QVERIFY(Property([&]() {
            QTableWidget* Grid = PropertyEditForm->DLLList;
            QCOMPARE(PropertyEditForm->minimumSize(), QSize(290, 315));
            QCOMPARE(Grid->columnWidth(0), 91);
            const int Before = Grid->columnWidth(1);
            QCOMPARE(Before, Grid->viewport()->width() - 91);
            PropertyEditForm->resize(PropertyEditForm->width() + 120, PropertyEditForm->height());
            QTRY_COMPARE(Grid->columnWidth(1), Before + 120);
            QCOMPARE(Grid->columnWidth(0), 91);
            PropertyEditForm->reject();
        }));
    }

    void MainPropertyAndAboutOpenTheirDialogs() {
        Start();
        bool Edited = false, About = false;
        WhenShown(ConfigEditForm, [&]() {
            Edited = true;
            QCOMPARE(ConfigEditForm->windowTitle(), QString("Edit main property"));
            QTest::keyClick(ConfigEditForm, Qt::Key_Escape);
        });
        MainForm->Mainproperty1->trigger();
        QVERIFY(Edited);
        QVERIFY(MapLoaded); // the map is not touched
        WhenShown(AboutForm, [&]() {
            About = true;
            QTest::mouseClick(AboutForm->OKButton, Qt::LeftButton);
        });
        MainForm->About2->trigger();
        QVERIFY(About);
        QVERIFY(MainForm->PropertyAction->isEnabled());
        QVERIFY(MainForm->Mainproperty1->isEnabled());
        QVERIFY(MainForm->About2->isEnabled());
    }
};

QTEST_MAIN(SettingsCommandsTest)
#include "SettingsCommandsTest.moc"
