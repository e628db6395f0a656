// The fairness of the races through the real widgets: the panel's lines and their sorting,
// the limits that mark the races standing out (and are remembered), a double-click going to
// the home world, the summary in the status bar, the panel following a drag of a home world
// while it happens, and the overlay of the View menu, drawn and remembered.
#include <QAction>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/view/MapView.h"
#include "gui/mainwindow/FairnessPanel.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"

namespace {

// Race r's home world is record r - 1; the uninhabited planets follow.
struct TPlace {
    double X, Y, Res;
};

// Three home worlds on the line y = 0 of a galaxy of 1000 (vicinity radius 310.2): the
// nearest rivals are 300, 300 and 350 (mean 316.7: race 3 lies 10.5 % above it). One planet
// 100 above each home world lies in its vicinity alone (resources 50, 52, 48: 4 % about
// the mean), one far below in its territory (territory resources 100, 102, 98), and three
// more without resources in race 1's territory (territory planets 5, 2, 2).
const TPlace Homes[3] = {{100, 0, 0}, {400, 0, 0}, {750, 0, 0}};
const TPlace Uninhabited[9] = {{100, 100, 50},  {400, 100, 52},  {750, 100, 48},
                               {100, -500, 50}, {400, -500, 50}, {750, -500, 50},
                               {100, -450, 0},  {100, -400, 0},  {100, -350, 0}};

QString Figure(double Value) {
    return QLocale().toString(Value, 'f', 1);
}

} // namespace

class FairnessWindowTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    TFairnessPanel* Panel() { return MainForm->Fairness; }
    QAbstractItemModel* Model() { return Panel()->List->model(); }
    TMapView& View() { return MainForm->MapCanvas->View(); }
    QString Cell(int Row, int Column) { return Model()->index(Row, Column).data().toString(); }
    bool Marked(int Row, int Column) {
        return Model()->index(Row, Column).data(Qt::BackgroundRole).isValid();
    }
    // The race column of every line, top to bottom.
    QStringList Races() {
        QStringList Names;
        for (int R = 0; R < Model()->rowCount(); ++R)
            Names << Cell(R, TFairnessModel::RaceColumn);
        return Names;
    }
    int RowOfRace(uint32_t Race) { return Panel()->Model().RowOf(Race); }
    QPoint At(double X, double Y) {
        return QPoint(View().WorldToScreenX(X), View().WorldToScreenY(Y));
    }

private slots:
    void init() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel").clear();
        QVERIFY(StartIn("", FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "3", "12"));
        ChangeMap(Doc(), [](TMapState& Map) {
            for (uint32_t I = 0; I < 12; ++I) {
                TPlanetRecord& P = Map.Table[I];
                const TPlace& Place = I < 3 ? Homes[I] : Uninhabited[I - 3];
                P.X = Place.X;
                P.Y = Place.Y;
                P.Res = Place.Res;
            }
        });
        AddRaces(Doc(), {RaceLine("Alpha", "pw1", "a@example.org", "ALT", "ZIP"),
                         RaceLine("Beta", "pw2", "b@example.org", "ALT", "ZIP"),
                         RaceLine("Gamma", "pw3", "c@example.org", "ALT", "ZIP")});
        View().CenterX = View().CenterY = 0; // the points below are written around the corner
        MainForm->UpdateMenus();
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
    }
    void cleanup() { StopAndClean(); }

    void ThePanelListsTheRacesAndSortsThem() {
        QVERIFY(!Panel()->isVisible());
        QAction* Toggle = MainForm->findChild<QAction*>("FairnessAction");
        QVERIFY(Toggle);
        QVERIFY(MainForm->Actions->ViewMenu->actions().contains(Toggle));
        QCOMPARE(Toggle->text(), QString("&Fairness"));

        QCOMPARE(Model()->rowCount(), 3);
        QCOMPARE(Model()->columnCount(), int(TFairnessModel::ColumnCount));
        QStringList Titles;
        for (int C = 0; C < Model()->columnCount(); ++C)
            Titles << Model()->headerData(C, Qt::Horizontal).toString();
        QCOMPARE(Titles.join('|').replace('\n', ' '),
                 QString("Race|Home world|Nearest rival|Vicinity planets|Vicinity resources|"
                         "Territory planets|Territory resources|Outliers"));
        // Line by line: race, home world (number and name), the figures.
        const QStringList Expected[3] = {
            {"1 Alpha", "1 P1", Figure(300), "1", Figure(50), "5", Figure(100), ""},
            {"2 Beta", "2 P2", Figure(300), "1", Figure(52), "2", Figure(102), ""},
            {"3 Gamma", "3 P3", Figure(350), "1", Figure(48), "2", Figure(98), "rival"}};
        for (int R = 0; R < 3; ++R) {
            QStringList Line;
            for (int C = 0; C < Model()->columnCount(); ++C)
                Line << Cell(R, C);
            QCOMPARE(Line, Expected[R]);
        }

        // A click on a header sorts by its figure, a second click the other way round.
        QHeaderView* Header = Panel()->List->horizontalHeader();
        auto ClickHeader = [Header](int Column) {
            const int X = Header->sectionViewportPosition(Column) + Header->sectionSize(Column) / 2;
            QTest::mouseClick(Header->viewport(), Qt::LeftButton, {}, QPoint(X, 5));
        };
        struct TCase {
            int Column;
            QStringList Order;
        };
        const TCase Cases[] = {
            {TFairnessModel::VicinityResourcesColumn, {"3 Gamma", "1 Alpha", "2 Beta"}},
            {TFairnessModel::VicinityResourcesColumn, {"2 Beta", "1 Alpha", "3 Gamma"}},
            {TFairnessModel::TerritoryPlanetsColumn, {"2 Beta", "3 Gamma", "1 Alpha"}},
            {TFairnessModel::NearestRivalColumn, {"1 Alpha", "2 Beta", "3 Gamma"}},
            {TFairnessModel::NearestRivalColumn, {"3 Gamma", "1 Alpha", "2 Beta"}},
            {TFairnessModel::RaceColumn, {"1 Alpha", "2 Beta", "3 Gamma"}},
        };
        for (const TCase& Case : Cases) {
            ClickHeader(Case.Column);
            QCOMPARE(Races(), Case.Order);
        }

        // The chosen line stays on its race when an edit sorts the lines anew.
        ClickHeader(TFairnessModel::TerritoryResourcesColumn); // 3, 1, 2
        QCOMPARE(Races(), QStringList({"3 Gamma", "1 Alpha", "2 Beta"}));
        Panel()->List->setCurrentIndex(Model()->index(2, 0));            // Beta
        ChangeMap(Doc(), [](TMapState& Map) { Map.Table[7].Res = 40; }); // Beta's: 92
        MainForm->UpdateMenus();
        QCOMPARE(Races(), QStringList({"2 Beta", "3 Gamma", "1 Alpha"}));
        QCOMPARE(Panel()->List->currentIndex().row(), 0);
        QCOMPARE(Cell(0, TFairnessModel::TerritoryResourcesColumn), Figure(92));

        // Races without a line in the race list (a new map's) go by their numbers.
        ChangeMap(Doc(), [](TMapState& Map) { Map.RaceList.Lines.resize(1); });
        MainForm->UpdateMenus();
        QCOMPARE(Races(), QStringList({"2", "3", "1 Alpha"}));
    }

    void TheLimitsMarkTheOutliersAndAreRemembered() {
        using M = TFairnessModel;
        auto Marks = [this] {
            QStringList Result;
            for (uint32_t Race = 1; Race <= 3; ++Race) {
                const int Row = RowOfRace(Race);
                QString Line;
                for (int Column : {M::NearestRivalColumn, M::VicinityResourcesColumn,
                                   M::TerritoryResourcesColumn})
                    Line += Marked(Row, Column) ? "x" : "-";
                Result << Line;
            }
            return Result;
        };
        // The defaults: 5 % for resources, 10 % for the nearest rival.
        QCOMPARE(Panel()->ResourceLimitBox->value(), 5.0);
        QCOMPARE(Panel()->RivalLimitBox->value(), 10.0);
        struct TCase {
            double Resources, Rival;
            QStringList Marks;
        };
        const TCase Cases[] = {
            {5, 10, {"---", "---", "x--"}},
            {3, 10, {"---", "-x-", "xx-"}},  // vicinity 4 % about the mean
            {1, 11, {"---", "-xx", "-xx"}},  // territory 2 %; the rival's 10.5 % within
            {4.5, 5, {"x--", "x--", "x--"}}, // rivals 5.3 % below the mean
        };
        for (const TCase& Case : Cases) {
            // Typed as a user does: the marks follow once the number is entered.
            for (auto [Box, Value] : {std::pair{Panel()->ResourceLimitBox, Case.Resources},
                                      std::pair{Panel()->RivalLimitBox, Case.Rival}}) {
                Box->setFocus();
                Box->selectAll();
                QTest::keyClicks(Box, QLocale().toString(Value));
                QTest::keyClick(Box, Qt::Key_Enter);
                QCOMPARE(Box->value(), Value);
            }
            QCOMPARE(Marks(), Case.Marks);
        }
        const int Gamma = RowOfRace(3);
        QCOMPARE(Cell(Gamma, M::OutliersColumn), QString("rival"));
        QCOMPARE(Model()->index(Gamma, M::NearestRivalColumn).data(Qt::ToolTipRole).toString(),
                 QString("+%1 % from the mean of %2").arg(Figure(10.5), Figure(316.7)));

        // The next run starts with the limits the user set last.
        const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel",
                                 "Orvandel");
        QCOMPARE(Settings.value("Fairness/ResourceLimit").toDouble(), 4.5);
        QCOMPARE(Settings.value("Fairness/RivalLimit").toDouble(), 5.0);
        TFairnessPanel Next(Doc(), nullptr);
        QCOMPARE(Next.ResourceLimitBox->value(), 4.5);
        QCOMPARE(Next.RivalLimitBox->value(), 5.0);
    }

    void ADoubleClickGoesToTheHomeWorld() {
        Panel()->show();
        QTRY_VERIFY(Panel()->List->isVisible());
        Panel()->List->sortByColumn(TFairnessModel::NearestRivalColumn, Qt::DescendingOrder);
        QCOMPARE(Races().first(), QString("3 Gamma"));
        const QRect Rect = Panel()->List->visualRect(Model()->index(0, 1));
        QTest::mouseClick(Panel()->List->viewport(), Qt::LeftButton, {}, Rect.center());
        QTest::mouseDClick(Panel()->List->viewport(), Qt::LeftButton, {}, Rect.center());
        QCOMPARE(View().CenterX, 750.0);
        QCOMPARE(View().CenterY, 0.0);
        QCOMPARE(View().PickedPlanet, 2);
        QCOMPARE(Doc().CountSelected(), 1u);
        QCOMPARE(Doc().Planet(2).Selected, 255);
        QVERIFY(!MainForm->StatusPanels[2]->text().isEmpty()); // the planet's data

        // Enter does the same.
        Panel()->List->setCurrentIndex(Model()->index(RowOfRace(1), 0));
        Panel()->List->setFocus();
        QTest::keyClick(Panel()->List, Qt::Key_Return);
        QCOMPARE(View().PickedPlanet, 0);
        QCOMPARE(View().CenterX, 100.0);
    }

    void TheStatusBarSumsUpAndOpensThePanel() {
        QToolButton* Summary = Panel()->SummaryButton;
        QVERIFY(Summary->isVisible());
        // Territory planets 5, 2, 2; territory resources 100, 102, 98 about a mean of 100.
        QCOMPARE(Summary->text(), QString("Fair: territory span 3 planets, %1 %").arg(Figure(4)));
        QVERIFY(Summary->toolTip().contains("1 race beyond the limits"));
        // Where a narrow window cuts it, the tool tip still says it whole.
        QVERIFY(Summary->toolTip().startsWith(Summary->text() + "\n"));
        QTest::mouseClick(Summary, Qt::LeftButton);
        QTRY_VERIFY(Panel()->isVisible());
        QVERIFY(Panel()->List->currentIndex().isValid());

        // Evened out: no span left.
        ChangeMap(Doc(), [](TMapState& Map) {
            for (uint32_t I = 9; I < 12; ++I) { // race 1's extra planets become owned ones
                Map.Table[I].Race = static_cast<int32_t>(I - 8);
                Map.Table[I].PType = 1;
            }
            Map.Table[4].Res = 50;
            Map.Table[5].Res = 50;
        });
        MainForm->UpdateMenus();
        QCOMPARE(Summary->text(), QString("Fair: territory span 0 planets, %1 %").arg(Figure(0)));

        // No map, no summary.
        Doc().Clear();
        MainForm->UpdateMenus();
        QVERIFY(!Summary->isVisible());
        QCOMPARE(Model()->rowCount(), 0);
    }

    void ThePanelFollowsADragOfAHomeWorld() {
        const int Gamma = RowOfRace(3);
        QCOMPARE(Cell(Gamma, TFairnessModel::NearestRivalColumn), Figure(350));
        // The spread of the nearest rivals, in the summary's tool tip.
        const QString Before = Panel()->SummaryButton->toolTip();
        // With the overlay: a spot of Beta's territory near Gamma's border (x = 575).
        MainForm->Actions->FairnessOverlayAction->trigger();
        const QPoint NearBorder = At(560, -200);
        auto Shown = [this, NearBorder] {
            return MainForm->MapCanvas->grab().toImage().pixel(NearBorder);
        };
        const QRgb BetaTint = Shown();
        // Ctrl+drag Gamma's home world towards Beta: the figures change with every move,
        // before the button is let go.
        const QPoint Start = At(750, 0);
        QTest::mousePress(MainForm->MapCanvas, Qt::LeftButton, Qt::ControlModifier, Start);
        QTest::mouseMove(MainForm->MapCanvas, Start - QPoint(40, 0));
        const TPlanetRecord& Moved = Doc().Planet(2);
        QVERIFY(Moved.X < 740);
        const double Rival = std::fabs(Moved.X - 400); // Beta is nearer than Alpha now
        QCOMPARE(Cell(Gamma, TFairnessModel::NearestRivalColumn), Figure(Rival));
        QCOMPARE(Panel()->Figures().Races()[2].HomeX, double{Moved.X});
        const QRgb GammaTint = Shown(); // the border moved past the spot
        QVERIFY(GammaTint != BetaTint);
        QTest::mouseMove(MainForm->MapCanvas, Start - QPoint(60, 0));
        QCOMPARE(Cell(Gamma, TFairnessModel::NearestRivalColumn),
                 Figure(std::fabs(Doc().Planet(2).X - 400)));
        QTest::mouseRelease(MainForm->MapCanvas, Qt::LeftButton, Qt::ControlModifier,
                            Start - QPoint(60, 0));
        QVERIFY(Panel()->SummaryButton->toolTip() != Before);

        // Undo brings the figures back.
        QTest::keySequence(MainForm, QKeySequence("Ctrl+Z"));
        QCOMPARE(Doc().Planet(2).X, 750.0);
        QCOMPARE(Cell(Gamma, TFairnessModel::NearestRivalColumn), Figure(350));
        QCOMPARE(Panel()->SummaryButton->toolTip(), Before);
        QCOMPARE(Shown(), BetaTint);
    }

    void TheOverlayIsAViewModeRemembered() {
        QAction* Overlay = MainForm->Actions->FairnessOverlayAction;
        QVERIFY(MainForm->Actions->ViewMenu->actions().contains(Overlay));
        QCOMPARE(Overlay->text(), QString("Fairness o&verlay"));
        QVERIFY(Overlay->isCheckable());
        QVERIFY(!Overlay->isChecked());
        TMapCanvas* Canvas = MainForm->MapCanvas;
        QVERIFY(!Canvas->FairnessOverlay);
        QCOMPARE(Canvas->Fairness, &Panel()->Figures());

        // An empty spot of race 2's territory, away from every planet and circle.
        const QPoint Spot = At(400, -200);
        const QRgb Plain = Canvas->grab().toImage().pixel(Spot);
        Overlay->trigger();
        QVERIFY(Canvas->FairnessOverlay);
        const QRgb Tinted = Canvas->grab().toImage().pixel(Spot);
        QVERIFY(Tinted != Plain);
        // Another race's territory has another tint.
        QVERIFY(Canvas->grab().toImage().pixel(At(100, -200)) != Tinted);

        const QSettings Stored(QSettings::NativeFormat, QSettings::UserScope, "Orvandel",
                               "Orvandel");
        QCOMPARE(Stored.value("View/FairnessOverlay").toBool(), true);
        // The next run shows it from the start.
        TMainForm Next(Doc(), Settings(), Host());
        QVERIFY(Next.Actions->FairnessOverlayAction->isChecked());
        QVERIFY(Next.MapCanvas->FairnessOverlay);

        Overlay->trigger();
        QCOMPARE(Canvas->grab().toImage().pixel(Spot), Plain);
        QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel")
                     .value("View/FairnessOverlay")
                     .toBool(),
                 false);
    }

    void TheOverlayJoinsThePickedRaceToItsRival() {
        MainForm->Actions->FairnessOverlayAction->trigger();
        TMapCanvas* Canvas = MainForm->MapCanvas;
        // Pick Alpha's planet: a line runs to Beta's home world, between them.
        QTest::mouseClick(Canvas, Qt::LeftButton, {}, At(100, 0));
        QCOMPARE(Canvas->PickedRace(), 1u);
        const QImage Alpha = Canvas->grab().toImage();
        // Pick Gamma's: no line between Alpha and Beta any more.
        QTest::mouseClick(Canvas, Qt::LeftButton, {}, At(750, 0));
        QCOMPARE(Canvas->PickedRace(), 3u);
        const QImage GammaPicked = Canvas->grab().toImage();
        const QPoint Between = At(200, 0);
        QVERIFY(Alpha.pixel(Between) != GammaPicked.pixel(Between));
        // An uninhabited planet picks the race whose territory holds it.
        QTest::mouseClick(Canvas, Qt::LeftButton, {}, At(400, 100));
        QCOMPARE(Canvas->PickedRace(), 2u);
    }
};

QTEST_MAIN(FairnessWindowTest)
#include "FairnessWindowTest.moc"
