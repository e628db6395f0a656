// The painted picture of the map view: colours, marks, the distance line and the seams.
// The view mathematics behind it are tested without a window in tests/view.
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "WindowTestSupport.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"
#include "gui/painting/MapPicture.h"

#include <QTemporaryDir>
#include <sys/stat.h>

class MapPainterTest : public QObject {
    Q_OBJECT

private:
    // GalaxySize 1000 in a 600 x 400 view at the fit, centre (0, 0).
    static void StandardView() {
        ResetMapStore();
        ResetViewState();
        GalaxySize = 1000;
        SetPaintSize(600, 400);
        ResetView();
    }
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
        QImage Image(PaintWidth, PaintHeight, QImage::Format_RGB32);
        PaintMap(Image);
        return Image;
    }

private slots:
    void init() {
        StandardView();
        ResetColors();
    }

    void ConvertsWindowsColourLayout() {
        QCOMPARE(ColorToRgb(0x0000FF), qRgb(255, 0, 0));
        QCOMPARE(ColorToRgb(0xFF0000), qRgb(0, 0, 255));
        QCOMPARE(ColorToRgb(0x008000), qRgb(0, 128, 0));
    }

    void PaintsNothingWithoutMap() {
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
        QCOMPARE(Image.pixel(300 + 7, 240 + 7), ColorToRgb(BackgroundColor));
        QCOMPARE(Image.pixel(300 + 10, 240), ColorToRgb(BackgroundColor));
        QCOMPARE(Image.pixel(341, 160), ColorToRgb(SelectedColor));
        QCOMPARE(Image.pixel(381, 120), ColorToRgb(UninhabitedColor));
        QCOMPARE(Image.pixel(50, 50), ColorToRgb(BackgroundColor));
        // Seams: half galaxy = 200 pixels, HalfWidth 300 > 200: columns 100 and 500.
        QCOMPARE(Image.pixel(100, 10), ColorToRgb(DistanceColor));
        QCOMPARE(Image.pixel(500, 390), ColorToRgb(DistanceColor));
        QCOMPARE(Image.pixel(300, 0), ColorToRgb(BackgroundColor));
    }

    void MarkRadiusRoundsHalfToEven_data() {
        QTest::addColumn<double>("Root"); // sqrt(Size / 3.14): the radius at this scale
        QTest::addColumn<int>("Radius");  // 0 for a dot
        QTest::newRow("0") << 0.0 << 0;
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
        QCOMPARE(Paint().pixel(305, 200), ColorToRgb(DaughterWorldColor));
    }

    void DrawsTheDistanceLineOnlyBetweenTwoPlanets() {
        MapLoaded = true;
        Put(0, 0, 0, 0, 2);
        Put(1, 40, 0, 0, 2); // (316, 200)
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
        ResetView();
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(10, 300 - 150), ColorToRgb(DistanceColor));
        QCOMPARE(Image.pixel(10, 300 + 150), ColorToRgb(DistanceColor));
        QCOMPARE(Image.pixel(0, 10), ColorToRgb(BackgroundColor));
    }

    void HugeDiscsCoverTheViewWithoutCrashing() {
        MapLoaded = true;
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
        QCOMPARE(Image.pixel(1, 200), ColorToRgb(HomeWorldColor));
    }

    // A picture replaces only a regular file, as the map writers do: a FIFO, a device or a
    // read-only file stays as it is and the export fails with the reason; a replaced file
    // keeps its mode.
    void PicturesReplaceOnlyRegularWritableFiles() {
        StandardView();
        QTemporaryDir Dir;
        const QString Fifo = Dir.filePath("fifo.png");
        QCOMPARE(mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        const QString ReadOnly = Dir.filePath("locked.svg");
        QFile Locked(ReadOnly);
        QVERIFY(Locked.open(QIODevice::WriteOnly));
        Locked.write("old");
        Locked.close();
        QVERIFY(QFile::setPermissions(ReadOnly, QFileDevice::ReadOwner));
        const QString Private = Dir.filePath("private.png");
        QFile Old(Private);
        QVERIFY(Old.open(QIODevice::WriteOnly));
        Old.close();
        QCOMPARE(chmod(QFile::encodeName(Private).constData(), 0640), 0);

        const TMapFrame Frame = WholeGalaxyFrame(64, 48);
        QString Error;
        QVERIFY(!SaveMapPicture(Fifo, Frame, TPaintOptions{}, Error));
        QCOMPARE(Error, Fifo + ": Is a FIFO, not a regular file");
        struct stat Kind {};
        QCOMPARE(stat(QFile::encodeName(Fifo).constData(), &Kind), 0);
        QVERIFY(S_ISFIFO(Kind.st_mode));
        QVERIFY(!SaveMapPicture(ReadOnly, Frame, TPaintOptions{}, Error));
        QVERIFY(Error.endsWith("Permission denied"));
        QVERIFY(SaveMapPicture(Private, Frame, TPaintOptions{}, Error));
        struct stat Info {};
        QCOMPARE(stat(QFile::encodeName(Private).constData(), &Info), 0);
        QCOMPARE(Info.st_mode & 07777, 0640u);
        QVERIFY(QFileInfo(Private).size() > 0);
        QCOMPARE(
            QDir(Dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            3);
    }
};

QTEST_MAIN(MapPainterTest)
#include "MapPainterTest.moc"
