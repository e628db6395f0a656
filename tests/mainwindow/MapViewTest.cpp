// The view state, the torus mapping, the zoom limits and the painted picture.
#include <QtTest>
#include <cmath>
#include <limits>

#include "WindowTestSupport.h"
#include "mainwindow/MapPainter.h"
#include "map/MapStore.h"
#include "settings/Startup.h"
#include "view/MapView.h"

// Checks the view arithmetic (rounding, folding on the torus, world-to-screen mapping, zoom
// limits) with exact numbers, then paints into an in-memory image and compares single pixels. The
// functions under test take their input from shared globals such as GalaxySize, ViewScale, Planets
// and MapLoaded. QtTest calls init() before each test and each data row, so a test may overwrite
// these globals without restoring them. A painting test changes the standard view, fills planet
// slots with Put(), and calls Paint() last, because the picture shows the globals as they are at
// that moment.
class MapViewTest : public QObject {
    Q_OBJECT

private:
    // GalaxySize 1000 in a 600 x 400 view at the fit, centre (0, 0).
    static void StandardView() {
        // The resets come first because they would otherwise undo the values set below.
        // ResetView() comes last because the fit depends on both the galaxy size and the paint
        // size: 1000 units over the smaller side of 400 pixels gives 2.5 units per pixel.
        ResetMapStore();
        ResetViewState();
        GalaxySize = 1000;
        SetPaintSize(600, 400);
        ResetView();
    }
    // Index must lie inside the Planets table; nothing is checked here. PlanetCount only grows, so
    // filling slot 3 alone would also bring slots 0 to 2 into the count.
    static void Put(uint32_t Index, double X, double Y, double Size, int32_t PType,
                    bool Selected = false) {
        Planets[Index].X = X;
        Planets[Index].Y = Y;
        Planets[Index].Size = Size;
        Planets[Index].PType = PType;
        Planets[Index].Selected = Selected ? 255 : 0;
        PlanetCount = std::max(PlanetCount, Index + 1);
    }
    static QImage Paint() {
        // QImage leaves its pixels uninitialised, so a background check passes reliably only if
        // PaintMap() fills the whole image.
        QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
        PaintMap(Image);
        return Image;
    }

private slots:
    void init() {
        StandardView();
        // Needed because PaintsNothingWithoutMap changes BackgroundColor, which would otherwise
        // carry over into later tests.
        ResetColors();
    }

    void RoundsHalfToEven_data() {
        QTest::addColumn<double>("Value");
        QTest::addColumn<qint64>("Expected");
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2);
        QTest::newRow("0.49") << 0.49 << qint64(0);
        // Converting a double beyond the qint64 range is undefined in C++, so Round() has to
        // handle these inputs itself: it saturates at the limits and maps NaN to the minimum.
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max();
        QTest::newRow("-huge") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("nan") << std::nan("") << std::numeric_limits<qint64>::min();
    }
    void RoundsHalfToEven() {
        QFETCH(double, Value);
        QFETCH(qint64, Expected);
        QCOMPARE(Round(Value), Expected);
    }

    // The range is (-500, 500]: both halves fold to +500, so opposite points have one offset only.
    // 501 becomes 501 - 1000 = -499, and 2600 loses three turns to become -400.
    void WrapOffsetFoldsIntoHalfOpenRange_data() {
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("Expected");
        QTest::newRow("half") << 500.0 << 500.0;
        QTest::newRow("minus half") << -500.0 << 500.0;
        QTest::newRow("just above half") << 501.0 << -499.0;
        QTest::newRow("just below minus half") << -501.0 << 499.0;
        QTest::newRow("one and a half") << 1500.0 << 500.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("several turns") << 2600.0 << -400.0;
        QTest::newRow("corrupt coordinate") << 1e12 + 250 << 250.0;
    }
    void WrapOffsetFoldsIntoHalfOpenRange() {
        QFETCH(double, D);
        QFETCH(double, Expected);
        QCOMPARE(WrapOffset(D), Expected);
    }

    // Unlike the offset, the result may be either end of 0 to 1000. Whole turns from above end on
    // 1000 and those from below on 0, while 7250.5 loses seven turns and gives 250.5.
    void WrapCoordinateFoldsIntoGalaxy_data() {
        QTest::addColumn<double>("V");
        QTest::addColumn<double>("Expected");
        QTest::newRow("size stays") << 1000.0 << 1000.0;
        QTest::newRow("-0.5") << -0.5 << 999.5;
        QTest::newRow("1000.5") << 1000.5 << 0.5;
        QTest::newRow("-1000") << -1000.0 << 0.0;
        QTest::newRow("inside") << 123.25 << 123.25;
        // Far away (a very wide paint area): a whole number of turns still ends on the size.
        QTest::newRow("five turns") << 5000.0 << 1000.0;
        QTest::newRow("minus five turns") << -5000.0 << 0.0;
        QTest::newRow("far") << 7250.5 << 250.5;
    }
    void WrapCoordinateFoldsIntoGalaxy() {
        QFETCH(double, V);
        QFETCH(double, Expected);
        QCOMPARE(WrapCoordinate(V), Expected);
    }

    // With size 0 there is no turn to remove: repeated subtraction would never end and a remainder
    // by 0 is NaN. The value must come back unchanged.
    void FoldingWithoutGalaxyReturnsAtOnce() {
        GalaxySize = 0;
        GalaxyHalfSize = 0;
        QCOMPARE(WrapOffset(5.0), 5.0);
        QCOMPARE(WrapCoordinate(-3.0), -3.0);
    }

    void TorusDistanceUsesShortestWay() {
        QCOMPARE(TorusDistance(0, 0, 990, 0), 10.0);
        QCOMPARE(TorusDistance(0, 0, 3, 4), 5.0);
        // Each axis folds by itself: 5 to 995 is 10 units across the seam in x, and likewise in y,
        // hence sqrt(10² + 10²).
        QCOMPARE(TorusDistance(5, 995, 995, 5), std::sqrt(200.0));
        QCOMPARE(TorusDistance(0, 0, 500, 0), 500.0);
    }

    void MapsWorldToScreenAtTheFit_data() {
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<int>("Column");
        QTest::addColumn<int>("Row");
        QTest::newRow("origin") << 0.0 << 0.0 << 300 << 200;
        QTest::newRow("right") << 10.0 << 0.0 << 304 << 200;
        // 990 folds to -10 from the centre, and -10 / 2.5 = -4 columns gives 296. The way back
        // must give 990 again, not -10.
        QTest::newRow("across the seam") << 990.0 << 0.0 << 296 << 200;
        // World y grows upwards while rows grow downwards, so +10 units moves 4 rows up, from 200
        // to 196.
        QTest::newRow("up") << 0.0 << 10.0 << 300 << 196;
    }
    void MapsWorldToScreenAtTheFit() {
        QFETCH(double, X);
        QFETCH(double, Y);
        QFETCH(int, Column);
        QFETCH(int, Row);
        QCOMPARE(FitScale(), 2.5);
        QCOMPARE(ViewScale, 2.5);
        QCOMPARE(GalaxyHalfSize, 500.0);
        QCOMPARE(WorldToScreenX(X), Column);
        QCOMPARE(WorldToScreenY(Y), Row);
        QCOMPARE(ScreenToWorldX(Column), X);
        QCOMPARE(ScreenToWorldY(Row), Y);
    }

    void ScreenToWorldRoundsToTwoDecimals() {
        ViewScale = 0.0125;
        // One pixel right of the centre is 0.0125 units, which rounds to 0.01.
        QCOMPARE(ScreenToWorldX(301), 0.01);
        ViewCenterX = 999.999;
        // 999.999 rounds up to the galaxy size and stays there; it does not turn into 0.
        QCOMPARE(ScreenToWorldX(300), 1000.0);
    }

    // The fit divides by the smaller side, so a width of 0 would divide by zero. Counted as 1, it
    // gives 1000 / 1.
    void FitScaleCountsAZeroSideAsOne() {
        SetPaintSize(0, 400);
        QCOMPARE(FitScale(), 1000.0);
    }

    void ZoomInStopsAtFiveUnitsOnTheSmallerSide() {
        QVERIFY(!ZoomInStep()); // no map yet
        MapLoaded = true;
        int Steps = 0;
        // The loop ends only because ZoomInStep() returns false at the limit. That limit is 0.0125
        // units per pixel, since 400 pixels x 0.0125 = 5 units.
        while (ZoomInStep())
            ++Steps;
        QCOMPARE(Steps, 13); // 2.5 / 1.5^13 >= 0.0125 > 2.5 / 1.5^14
        QVERIFY(ViewScale >= 0.0125);
        QVERIFY(ViewScale / 1.5 < 0.0125);
    }

    void ZoomOutNeverPassesTheFit() {
        MapLoaded = true;
        QVERIFY(!ZoomOutStep());
        QCOMPARE(ViewScale, 2.5);
        ZoomInStep();
        ZoomInStep();
        QVERIFY(ZoomOutStep());
        QVERIFY(ViewScale <= 2.5);
        ViewScale = 2.0;
        QVERIFY(!ZoomOutStep()); // 3.0 would pass the fit: no partial step
        QCOMPARE(ViewScale, 2.0);
        // The jump to the fit succeeds where the step was refused, so a scale between 2.5 / 1.5
        // and 2.5 can still get back to the whole galaxy.
        QVERIFY(ActualSizeStep());
        QCOMPARE(ViewScale, 2.5);
    }

    void ClampScaleCapsAtTheFit() {
        ViewScale = 10;
        ClampScale();
        QCOMPARE(ViewScale, 2.5);
        ViewScale = 1;
        ClampScale();
        QCOMPARE(ViewScale, 1.0);
    }

    // The square root of a negative size would be NaN, which Round() turns into the smallest
    // qint64 rather than a usable radius.
    void PlanetRadiusCountsNegativeSizeAsZero() {
        QCOMPARE(PlanetRadius(0), qint64(0));
        QCOMPARE(PlanetRadius(-50), qint64(0));
        // 8 / (200 * 2.5) per unit of sqrt(Size / 3.14): Size 3.14 * 125^2 gives radius 2.
        QCOMPARE(PlanetRadius(3.14 * 125 * 125), qint64(2));
    }

    // The lowest byte is red and the third byte is blue, the reverse of the order in QRgb.
    void ConvertsWindowsColourLayout() {
        QCOMPARE(ColorToRgb(0x0000FF), qRgb(255, 0, 0));
        QCOMPARE(ColorToRgb(0xFF0000), qRgb(0, 0, 255));
        QCOMPARE(ColorToRgb(0x008000), qRgb(0, 128, 0));
    }

    void PaintsNothingWithoutMap() {
        // The planet's ring would colour (305, 200) and a seam would run through column 100, so
        // both pixels checked below would differ if anything were painted.
        Put(0, 10, 0, 0, 0);
        BackgroundColor = 0x112233;
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(305, 200), ColorToRgb(0x112233));
        QCOMPARE(Image.pixel(100, 10), ColorToRgb(0x112233)); // no seam lines either
    }

    void PaintsPlanetsWhereTheMappingPutsThem() {
        MapLoaded = true;
        Put(0, 10, 0, 0, 0);                  // home world dot at (304, 200)
        Put(1, 0, -100, 3.14 * 500 * 500, 1); // daughter world disc of radius 8 at (300, 240)
        Put(2, 100, 100, 0, 0, true);         // selected home world dot at (340, 160)
        Put(3, 200, 200, 0, 7);               // uninhabited dot at (380, 120)
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(305, 200), ColorToRgb(HomeWorldColor));
        QCOMPARE(Image.pixel(303, 199), ColorToRgb(HomeWorldColor));
        QCOMPARE(Image.pixel(304, 200), ColorToRgb(BackgroundColor)); // a dot is a ring
        QCOMPARE(Image.pixel(300, 240), ColorToRgb(DaughterWorldColor));
        QCOMPARE(Image.pixel(300 + 8, 240), ColorToRgb(DaughterWorldColor));
        QCOMPARE(Image.pixel(300, 240 - 8), ColorToRgb(DaughterWorldColor));
        // The corner lies sqrt(7² + 7²) = 9.9 pixels from the centre, outside radius 8, so this
        // tells a disc from a square.
        QCOMPARE(Image.pixel(300 + 7, 240 + 7), ColorToRgb(BackgroundColor));
        QCOMPARE(Image.pixel(300 + 10, 240), ColorToRgb(BackgroundColor));
        // Planet 2 has the home world type as well, so this shows that selection takes precedence
        // over the type colour.
        QCOMPARE(Image.pixel(341, 160), ColorToRgb(SelectedColor));
        QCOMPARE(Image.pixel(381, 120), ColorToRgb(UninhabitedColor));
        QCOMPARE(Image.pixel(50, 50), ColorToRgb(BackgroundColor));
        // Seams: half galaxy = 200 pixels, HalfWidth 300 > 200: columns 100 and 500.
        QCOMPARE(Image.pixel(100, 10), ColorToRgb(DistanceColor));
        QCOMPARE(Image.pixel(500, 390), ColorToRgb(DistanceColor));
        // Half the galaxy is also 200 pixels vertically, equal to the half height, so a horizontal
        // seam would fall on row 0. Only the vertical pair is drawn.
        QCOMPARE(Image.pixel(300, 0), ColorToRgb(BackgroundColor));
    }

    void MarkRadiusRoundsHalfToEven_data() {
        QTest::addColumn<double>("Root"); // sqrt(Size / 3.14): the radius at this scale
        QTest::addColumn<int>("Radius");  // 0 for a dot
        QTest::newRow("0") << 0.0 << 0;
        // A rounded radius of 1 is still drawn as a dot; discs start at radius 2.
        QTest::newRow("1") << 1.0 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
    }
    void MarkRadiusRoundsHalfToEven() {
        QFETCH(double, Root);
        QFETCH(int, Radius);
        MapLoaded = true;
        SetPaintSize(600, 16); // HalfHeight x ViewScale = 8: the radius is Root itself
        ViewScale = 1;
        Put(0, 0, 0, 3.14 * (Root * Root), 2); // at (300, 8); Size / 3.14 gives Root * Root back
        const QImage Image = Paint();
        const QRgb Mark = ColorToRgb(UninhabitedColor), Back = ColorToRgb(BackgroundColor);
        if (Radius == 0) { // a dot: the ring around the centre
            QCOMPARE(Image.pixel(300, 8), Back);
            QCOMPARE(Image.pixel(301, 8), Mark);
            QCOMPARE(Image.pixel(302, 8), Back);
        } else {
            QCOMPARE(Image.pixel(300, 8), Mark);
            QCOMPARE(Image.pixel(300 + Radius, 8), Mark);
            QCOMPARE(Image.pixel(301 + Radius, 8), Back);
        }
    }

    void LaterPlanetsCoverEarlierOnes() {
        MapLoaded = true;
        Put(0, 10, 0, 0, 0);
        Put(1, 10, 0, 0, 1);
        // Both dots cover the same pixels, so the colour depends on the table order alone: slot 1
        // is painted after slot 0.
        QCOMPARE(Paint().pixel(305, 200), ColorToRgb(DaughterWorldColor));
    }

    void DrawsTheDistanceLineOnlyBetweenTwoPlanets() {
        MapLoaded = true;
        Put(0, 0, 0, 0, 2);
        Put(1, 40, 0, 0, 2); // (316, 200)
        // With both ends on the same planet there is no line. Column 310 lies between the planets
        // at 300 and 316 and outside both rings, so only the line can colour it.
        PickedPlanet = TargetPlanet = 1;
        QCOMPARE(Paint().pixel(310, 200), ColorToRgb(BackgroundColor));
        PickedPlanet = 0;
        QCOMPARE(Paint().pixel(310, 200), ColorToRgb(DistanceColor));
        PickedPlanet = MaxPlanets + 5; // outside the table: no line, no crash
        QCOMPARE(Paint().pixel(310, 200), ColorToRgb(BackgroundColor));
    }

    void SeamsTurnHorizontalWhenTheGalaxyIsWider() {
        MapLoaded = true;
        SetPaintSize(300, 600); // fit 1000 / 300; half galaxy 150 pixels = HalfWidth
        // Takes over the new fit; at the old scale of 2.5 half the galaxy would be 200 pixels and
        // the seams would miss rows 150 and 450.
        ResetView();
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(10, 300 - 150), ColorToRgb(DistanceColor));
        QCOMPARE(Image.pixel(10, 300 + 150), ColorToRgb(DistanceColor));
        // Vertical seams would fall on columns 0 and 300 here, so this pixel shows that they are
        // not drawn.
        QCOMPARE(Image.pixel(0, 10), ColorToRgb(BackgroundColor));
    }

    void HugeDiscsCoverTheViewWithoutCrashing() {
        MapLoaded = true;
        // The radius comes to about 9e12 pixels, far beyond a 32-bit int, and its square exceeds
        // even 64 bits.
        Put(0, 0, 0, 1e30, 0);
        Put(1, std::nan(""), 0, 1, 0); // a broken record is skipped
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(0, 0), ColorToRgb(HomeWorldColor));
        QCOMPARE(Image.pixel(599, 399), ColorToRgb(HomeWorldColor));
    }

    void PlanetsOnTheBorderAreClipped() {
        MapLoaded = true;
        ViewScale = 1;
        ViewCenterX = 300; // puts world x 0 at column 0
        Put(0, 0, 0, 0, 0);
        const QImage Image = Paint();
        // The ring spans columns -1 to 1; the part left of the image must be dropped while column
        // 1 is still painted.
        QCOMPARE(Image.pixel(1, 200), ColorToRgb(HomeWorldColor));
    }
};

QTEST_MAIN(MapViewTest)
#include "MapViewTest.moc"
