// The desktop habits of the map window: Find and Find next, the rectangle selection, the
// recent maps and the title's file name and modified mark, Exit, the status bar's read-outs
// and hints, the window icon, and the generation dialog's "Open map..." button and
// template summary.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRubberBand>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/FindPlanetFormModule.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/ProblemsPanel.h"
#include "gui/mainwindow/Program.h"

namespace {

const char* const Formats = "[Exchange]\r\nSaveCount=1\r\n"
                            "Save1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "LoadCount=1\r\n"
                            "Load1=1,\"*.mgn\",\"Native maps\"\r\n";

} // namespace

class DesktopHabitsTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // Planets P1 .. P10 of Fixed.dll, planet i at (200 (i mod 5), 200 (i div 5)).
    void Start() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel").clear();
        QVERIFY(StartIn(Formats, FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        CountAsSaved(Doc());
        MainForm->UpdateMenus();
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
    }
    TMapView& View() { return MainForm->MapCanvas->View(); }
    QPoint At(double X, double Y) {
        return QPoint(View().WorldToScreenX(X), View().WorldToScreenY(Y));
    }
    std::vector<uint32_t> SelectedPlanets() {
        std::vector<uint32_t> Result;
        for (uint32_t I = 0; I < Doc().PlanetCount(); ++I)
            if (Doc().IsSelected(I))
                Result.push_back(I);
        return Result;
    }
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }
    // Ctrl+F, the query typed into the dialog's field, Enter.
    void FindWithDialog(const QString& Query) {
        bool Shown = false;
        WhenShown(MainForm->EditActions->FindPlanetForm, [&] {
            TFindPlanetForm* F = MainForm->EditActions->FindPlanetForm;
            QCOMPARE(QApplication::focusWidget(), F->FindEdit);
            Retype(F->FindEdit, Query);
            QTest::keyClick(F->FindEdit, Qt::Key_Return);
            Shown = true;
        });
        Key(QKeySequence("Ctrl+F"));
        QTRY_VERIFY(Shown);
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    void FindCentresPicksAndSelectsThenF3GoesOn() {
        FindWithDialog("p1");
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{0});
        QCOMPARE(View().PickedPlanet, 0);
        QCOMPARE(View().CenterX, Doc().Planet(0).X);
        QCOMPARE(View().CenterY, Doc().Planet(0).Y);
        QVERIFY(MainForm->StatusPanels[2]->text().startsWith("Number=1 with Size="));
        Key(QKeySequence("F3")); // "p1" also names P10
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{9});
        QCOMPARE(View().CenterX, Doc().Planet(9).X);
        QCOMPARE(View().CenterY, Doc().Planet(9).Y);
        Key(QKeySequence("F3")); // and round to the start
        QCOMPARE(View().PickedPlanet, 0);
        FindWithDialog("7"); // a number: planet 7
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{6});
        QVERIFY(Dialogs->Messages.empty());
        QVERIFY(!Doc().History().CanUndo()); // finding is no edit
        QVERIFY(!Doc().Modified());
    }

    // The dialog lists every planet the text names as it is typed; Down and Enter, or a
    // double click, go to the chosen one, and F3 goes on through the same planets.
    void FindListsEveryMatchAndGoesToTheChosenOne() {
        bool Shown = false;
        WhenShown(MainForm->EditActions->FindPlanetForm, [&] {
            TFindPlanetForm* F = MainForm->EditActions->FindPlanetForm;
            Retype(F->FindEdit, "p1");
            QCOMPARE(F->ResultsList->count(), 2); // P1 and P10
            QCOMPARE(F->ResultsList->item(0)->text(), QString("1  P1  (race 1)"));
            QCOMPARE(F->ResultsList->item(1)->text(), QString("10  P10"));
            QCOMPARE(F->ResultsLabel->text(), QString("2 planets"));
            Retype(F->FindEdit, "p");
            QCOMPARE(F->ResultsList->count(), int(Doc().PlanetCount()));
            Retype(F->FindEdit, "p1");
            QTest::keyClick(F->FindEdit, Qt::Key_Down);
            QCOMPARE(F->ResultsList->currentRow(), 1);
            QCOMPARE(QApplication::focusWidget(), F->FindEdit); // typing goes on
            QTest::keyClick(F->FindEdit, Qt::Key_Return);
            Shown = true;
        });
        Key(QKeySequence("Ctrl+F"));
        QTRY_VERIFY(Shown);
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{9});
        Key(QKeySequence("F3")); // on through the same results, round to the first
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{0});

        Shown = false;
        WhenShown(MainForm->EditActions->FindPlanetForm, [&] {
            TFindPlanetForm* F = MainForm->EditActions->FindPlanetForm;
            QCOMPARE(F->ResultsList->count(), 2); // the last query, listed again
            const QRect Line = F->ResultsList->visualItemRect(F->ResultsList->item(1));
            // A double click: the first click of it, then the second.
            QTest::mouseClick(F->ResultsList->viewport(), Qt::LeftButton, Qt::NoModifier,
                              Line.center());
            QTest::mouseDClick(F->ResultsList->viewport(), Qt::LeftButton, Qt::NoModifier,
                               Line.center());
            Shown = true;
            if (F->isVisible()) // not closed by the double click: fail without waiting
                F->reject();
        });
        Key(QKeySequence("Ctrl+F"));
        QTRY_VERIFY(Shown);
        QTRY_VERIFY(!MainForm->EditActions->FindPlanetForm->isVisible());
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{9});
        QVERIFY(Dialogs->Messages.empty());
    }

    // In a window as narrow as a 1280-pixel screen at scale factor 2 (640 wide), the
    // coordinates and a planet's message keep the room their text needs in the font in use;
    // the read-outs beside them give way.
    void StatusPanelsKeepTheirTextWhole() {
        MainForm->resize(640, 480);
        QFont Large = MainForm->font();
        Large.setPointSizeF(Large.pointSizeF() * 1.25);
        MainForm->statusBar()->setFont(Large);
        const QString Message = "Number=1 with Size=1000 Res=10 Pop=0 Ind=0";
        MainForm->SetStatusText(0, "X: 5425.1!");
        MainForm->SetStatusText(1, "Y: 12345.67");
        MainForm->SetStatusText(2, Message);
        QTRY_VERIFY(MainForm->StatusPanels[2]->isVisible());
        QApplication::processEvents();
        for (QLabel* Panel : MainForm->StatusPanels)
            QVERIFY2(Panel->contentsRect().width() >=
                         Panel->fontMetrics().horizontalAdvance(Panel->text()),
                     qPrintable(Panel->text() + " in " + QString::number(Panel->width())));
        QCOMPARE(MainForm->StatusPanels[2]->toolTip(), Message);
        QVERIFY(MainForm->width() <= 640); // the window did not grow for them
    }

    void FindWithoutAMatchSaysSoAndKeepsTheSelection() {
        FindWithDialog("  nowhere ");
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text,
                 QString("No planet has the number or name \"nowhere\"."));
        QCOMPARE(Dialogs->Messages[0].Caption, QString("Orvandel"));
        QCOMPARE(SelectedPlanets(), std::vector<uint32_t>{0}); // as the new map left it
        // The dialog offers Find only while something is typed, and keeps the last query.
        WhenShown(MainForm->EditActions->FindPlanetForm, [this] {
            TFindPlanetForm* F = MainForm->EditActions->FindPlanetForm;
            QCOMPARE(F->FindEdit->text(), QString("  nowhere "));
            QCOMPARE(F->FindEdit->selectedText(), QString("  nowhere "));
            Retype(F->FindEdit, "");
            QVERIFY(!F->FindButton->isEnabled());
            QTest::mouseClick(F->CancelButton, Qt::LeftButton);
        });
        Key(QKeySequence("Ctrl+F"));
        QTRY_VERIFY(!MainForm->EditActions->FindPlanetForm->isVisible());
    }

    void RectangleSelectionReplacesOrAdds() {
        TMapCanvas* PB = MainForm->MapCanvas;
        View().CenterX = View().CenterY = 0; // the rectangles below straddle the corner
        const Qt::KeyboardModifiers Band = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::mousePress(PB, Qt::LeftButton, Band, At(-50, 50));
        QTest::mouseMove(PB, At(250, -50));
        auto* Rubber = PB->findChild<QRubberBand*>("Band");
        QVERIFY(Rubber && Rubber->isVisible());
        QVERIFY(MainForm->MapCanvas->RubberBandActive());
        QTest::mouseRelease(PB, Qt::LeftButton, Band, At(250, -50));
        QVERIFY(!Rubber->isVisible());
        QCOMPARE(SelectedPlanets(), (std::vector<uint32_t>{0, 1})); // (0, 0) and (200, 0)
        QCOMPARE(MainForm->StatusPanels[2]->text(), QString("2 planets in the rectangle"));
        // Across the left edge of the galaxy: X 800 is just left of X 0.
        QTest::mousePress(PB, Qt::LeftButton, Band | Qt::AltModifier, At(-250, 250));
        QTest::mouseMove(PB, At(-150, 150));
        QTest::mouseRelease(PB, Qt::LeftButton, Band | Qt::AltModifier, At(-150, 150));
        QCOMPARE(SelectedPlanets(), (std::vector<uint32_t>{0, 1, 9})); // (800, 200) added
        QVERIFY(!Doc().History().CanUndo());
        QVERIFY(!Doc().Modified());
        QTRY_COMPARE(MainForm->SelectedPanel->text(), QString("Selected: 3"));
    }

    void RecentMapsAndTheTitle() {
        const QString File = Folder->File("Maps/cup.mgn");
        QDir().mkpath(Folder->File("Maps"));
        Dialogs->FileAnswers.push_back({File, 1});
        Key(QKeySequence("Ctrl+S"));
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game - cup.mgn"));
        MainForm->Actions->RecentMapsMenu->aboutToShow();
        QAction* First = MainForm->Actions->RecentMapsMenu->findChild<QAction*>("RecentMap1");
        QVERIFY(First);
        QCOMPARE(First->text(), QString("&1 cup.mgn (Native maps)"));
        QCOMPARE(First->toolTip(), QFileInfo(File).absoluteFilePath());

        // An edit marks the title.
        Dialogs->Answers.push_back(QMessageBox::Yes);
        MainForm->EditActions->OnDelete();
        QCOMPARE(Doc().PlanetCount(), 9u);
        QVERIFY(MainForm->windowTitle().endsWith("cup.mgn *"));

        // Opening the recent map asks about the changes, then loads it.
        Dialogs->Answers.push_back(QMessageBox::No);
        First->trigger();
        QCOMPARE(Dialogs->Messages.back().Text, QString("Map was changed - save it ?"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game - cup.mgn"));

        // A file that is gone leaves the list with a message.
        QVERIFY(QFile::remove(File));
        MainForm->Actions->RecentMapsMenu->aboutToShow();
        MainForm->Actions->RecentMapsMenu->findChild<QAction*>("RecentMap1")->trigger();
        QVERIFY(Dialogs->Messages.back().Text.contains("no longer exists"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        MainForm->Actions->RecentMapsMenu->aboutToShow();
        QCOMPARE(MainForm->Actions->RecentMapsMenu->actions().size(), 1);
        QCOMPARE(MainForm->Actions->RecentMapsMenu->actions()[0]->text(), QString("(none)"));
        QVERIFY(!MainForm->Actions->RecentMapsMenu->actions()[0]->isEnabled());
    }

    void StatusPanelsHintsIconAndExit() {
        QTRY_COMPARE(MainForm->PlanetsPanel->text(), QString("Planets: 10"));
        QCOMPARE(MainForm->SelectedPanel->text(), QString("Selected: 1"));
        QCOMPARE(MainForm->ZoomPanel->text(), QString("Zoom: 100%"));
        Key(QKeySequence("Ctrl+I"));
        QTRY_COMPARE(MainForm->ZoomPanel->text(), QString("Zoom: 150%"));
        // The problems panel's count sits in the status bar too (ProblemsWindowTest).
        QVERIFY(MainForm->statusBar()->isAncestorOf(MainForm->Problems->CountButton));
        QVERIFY(MainForm->Problems->CountButton->isVisible());
        // The coordinate panels grow for long numbers.
        QLabel* X = MainForm->StatusPanels[0];
        X->setText("X: 99999.99");
        QTRY_VERIFY(X->width() >= X->sizeHint().width());
        // Sized from the font: at least a coordinate of five digits and two decimals.
        QVERIFY(X->minimumWidth() >= X->fontMetrics().horizontalAdvance("X: 99999.99"));
        // Hints as status tips and tool tips; the commands keep their shortcuts.
        QCOMPARE(MainForm->Actions->FindAction->statusTip(),
                 QString("Find a planet by number or name"));
        QCOMPARE(MainForm->Actions->SaveMapAction->statusTip(), QString("Save map"));
        QCOMPARE(MainForm->Actions->ActualSizeAction->shortcut(), QKeySequence("Ctrl+Q"));
        QVERIFY(MainForm->Actions->ExitAction->shortcut().isEmpty());
        QVERIFY(!MainForm->windowIcon().isNull());
        QCOMPARE(MainForm->Actions->FileMenu->actions().last(), MainForm->Actions->ExitAction);
        MainForm->resize(700, 600);
        MainForm->Actions->ExitAction->trigger();
        QVERIFY(!MainForm->isVisible());
        // The size is remembered for the next start.
        TMainForm Next(Doc(), Settings(), Host());
        QCOMPARE(Next.size(), MainForm->size());
        // Without a map the status bar is as high as with its count, so the map doesn't move
        // when the first count appears.
        QCOMPARE(Next.statusBar()->sizeHint().height(), MainForm->statusBar()->height());
    }

    // A 1280 x 1024 screen at QT_SCALE_FACTOR=2 is 640 x 512 logical pixels, less the
    // frame and a panel: every dialog must be able to become that small, all buttons in.
    void EveryDialogCanFitAHalfScaleScreen() {
        const QSize Room(600, 460);
        const auto Windows = MainForm->findChildren<QDialog*>();
        QVERIFY(Windows.size() >= 8);
        for (QDialog* Dialog : Windows) {
            Dialog->ensurePolished();
            const QSize Least =
                Dialog->layout() && Dialog->layout()->sizeConstraint() == QLayout::SetFixedSize
                    ? Dialog->sizeHint()
                    : Dialog->minimumSizeHint().expandedTo(Dialog->minimumSize());
            QVERIFY2(Least.width() <= Room.width() && Least.height() <= Room.height(),
                     qPrintable(Dialog->objectName() +
                                QString(" needs %1 x %2").arg(Least.width()).arg(Least.height())));
        }
    }

    void GenerationDialogOpensAMapAndSummarisesTheTemplate() {
        // Save a map to open, then New: the dialog's "Open map..." runs Load.
        const QString File = Folder->File("Maps/open.mgn");
        QDir().mkpath(Folder->File("Maps"));
        Dialogs->FileAnswers.push_back({File, 1});
        Key(QKeySequence("Ctrl+S"));
        Dialogs->FileAnswers.push_back({File, 1});
        bool Checked = false;
        QString Info;
        TMapGenerateForm* F = MainForm->GenerateForm;
        WhenShown(F, [F, &Checked, &Info] {
            Info = F->TemplateInfo->toolTip();
            // Enter in a count field runs Generate.
            Retype(F->SizeEdit, "1000");
            Retype(F->RacesCountEdit, "1");
            Retype(F->PlanetsCountEdit, "3");
            QTest::keyClick(F->PlanetsCountEdit, Qt::Key_Return);
            Checked =
                F->OKButton->isEnabled() && F->Generated() && F->Generated()->PlanetCount() == 3;
            QTest::mouseClick(F->OpenMapButton, Qt::LeftButton);
        });
        Key(QKeySequence("Ctrl+N"));
        QVERIFY(Checked); // Enter in a count field ran Generate
        QVERIFY2(Info.contains("planets per race: ") &&
                     Info.contains("planet types: 0 HW Homeworld, 1 U Uninhabited"),
                 qPrintable(Info));
        QCOMPARE(Dialogs->FileRequests.back().Title, QString("Open map"));
        QCOMPARE(Doc().PlanetCount(), 10u);
        QVERIFY(Doc().Loaded());
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - game - open.mgn"));
    }
};

QTEST_MAIN(DesktopHabitsTest)
#include "DesktopHabitsTest.moc"
