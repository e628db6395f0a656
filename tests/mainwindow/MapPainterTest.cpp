// The painted picture of the map view: colours, marks, the distance line and the seams.
// The view mathematics behind it are tested without a window in tests/view.
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "core/view/MapFrame.h"
#include "core/view/MapView.h"
#include "gui/painting/MapPainter.h"
#include "gui/painting/MapPicture.h"

#include <QTemporaryDir>
#include <sys/stat.h>

class MapPainterTest : public QObject {
    Q_OBJECT

private:
    TMapDocument Doc;
    TColors Colors;
    TMapView View{Doc};
    // The map the test builds; each picture shows it, once MapPresent says a map is loaded.
    TMapImage Map;
    std::vector<bool> Selected;
    bool MapPresent = false;

    // GalaxySize 1000 in a 600 x 400 view at the fit, centre (0, 0); no map loaded yet.
    void StandardView() {
        Map = {};
        Map.GalaxySize = 1000;
        Selected.clear();
        Doc.Commit(TMapImage(Map), nullptr, {});
        View = TMapView(Doc);
        View.SetPaintSize(600, 400);
        View.Reset();
        View.CenterX = View.CenterY = 0; // the pixels below are written for the corner
        Doc.Clear();
        MapPresent = false;
    }
    void Put(uint32_t Index, double X, double Y, double Size, int32_t PType,
             bool IsSelected = false) {
        if (Map.Planets.size() <= Index) {
            Map.Planets.resize(Index + 1);
            Selected.resize(Index + 1);
        }
        TPlanetRecord& P = Map.Planets[Index];
        P.X = X;
        P.Y = Y;
        P.Size = Size;
        P.PType = PType;
        Selected[Index] = IsSelected;
    }
    QImage Paint() {
        if (MapPresent) {
            Doc.Commit(TMapImage(Map), nullptr, {});
            for (uint32_t I = 0; I < Selected.size(); ++I)
                Doc.SetSelected(I, Selected[I]);
        }
        QImage Image(View.PaintWidth, View.PaintHeight, QImage::Format_RGB32);
        PaintMap(Image, Doc, View, Colors);
        return Image;
    }

private slots:
    void init() {
        StandardView();
        Colors = TColors{};
    }

    void ConvertsWindowsColourLayout() {
        QCOMPARE(ColorToRgb(0x0000FF), qRgb(255, 0, 0));
        QCOMPARE(ColorToRgb(0xFF0000), qRgb(0, 0, 255));
        QCOMPARE(ColorToRgb(0x008000), qRgb(0, 128, 0));
    }

    void PaintsNothingWithoutMap() {
        Put(0, 10, 0, 0, 0);
        Colors.Background = 0x112233;
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(305, 200), ColorToRgb(0x112233));
        QCOMPARE(Image.pixel(100, 10), ColorToRgb(0x112233)); // no seam lines either
    }

    void PaintsPlanetsWhereTheMappingPutsThem() {
        MapPresent = true;
        Put(0, 10, 0, 0, 0);                  // home world dot at (304, 200)
        Put(1, 0, -100, 3.14 * 500 * 500, 1); // daughter world disc of radius 8 at (300, 240)
        Put(2, 100, 100, 0, 0, true);         // selected home world dot at (340, 160)
        Put(3, 200, 200, 0, 7);               // uninhabited dot at (380, 120)
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(305, 200), ColorToRgb(Colors.HomeWorld));
        QCOMPARE(Image.pixel(303, 199), ColorToRgb(Colors.HomeWorld));
        QCOMPARE(Image.pixel(304, 200), ColorToRgb(Colors.Background)); // a dot is a ring
        QCOMPARE(Image.pixel(300, 240), ColorToRgb(Colors.DaughterWorld));
        QCOMPARE(Image.pixel(300 + 8, 240), ColorToRgb(Colors.DaughterWorld));
        QCOMPARE(Image.pixel(300, 240 - 8), ColorToRgb(Colors.DaughterWorld));
        QCOMPARE(Image.pixel(300 + 7, 240 + 7), ColorToRgb(Colors.Background));
        QCOMPARE(Image.pixel(300 + 10, 240), ColorToRgb(Colors.Background));
        QCOMPARE(Image.pixel(341, 160), ColorToRgb(Colors.Selected));
        QCOMPARE(Image.pixel(381, 120), ColorToRgb(Colors.Uninhabited));
        QCOMPARE(Image.pixel(50, 50), ColorToRgb(Colors.Background));
        // Seams: half galaxy = 200 pixels, HalfWidth 300 > 200: columns 100 and 500.
        QCOMPARE(Image.pixel(100, 10), ColorToRgb(Colors.Distance));
        QCOMPARE(Image.pixel(500, 390), ColorToRgb(Colors.Distance));
        QCOMPARE(Image.pixel(300, 0), ColorToRgb(Colors.Background));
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
        MapPresent = true;
        View.SetPaintSize(600, 16); // HalfHeight x Scale = 8: the radius is Root itself
        View.Scale = 1;
        Put(0, 0, 0, 3.14 * (Root * Root), 2); // at (300, 8); Size / 3.14 gives Root * Root back
        const QImage Image = Paint();
        const QRgb Mark = ColorToRgb(Colors.Uninhabited), Back = ColorToRgb(Colors.Background);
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
        MapPresent = true;
        Put(0, 10, 0, 0, 0);
        Put(1, 10, 0, 0, 1);
        QCOMPARE(Paint().pixel(305, 200), ColorToRgb(Colors.DaughterWorld));
    }

    void DrawsTheDistanceLineOnlyBetweenTwoPlanets() {
        MapPresent = true;
        Put(0, 0, 0, 0, 2);
        Put(1, 40, 0, 0, 2); // (316, 200)
        View.PickedPlanet = View.TargetPlanet = 1;
        QCOMPARE(Paint().pixel(310, 200), ColorToRgb(Colors.Background));
        View.PickedPlanet = 0;
        QCOMPARE(Paint().pixel(310, 200), ColorToRgb(Colors.Distance));
        View.PickedPlanet = MaxPlanets + 5; // outside the table: no line, no crash
        QCOMPARE(Paint().pixel(310, 200), ColorToRgb(Colors.Background));
    }

    void SeamsTurnHorizontalWhenTheGalaxyIsWider() {
        MapPresent = true;
        View.SetPaintSize(300, 600); // fit 1000 / 300; half galaxy 150 pixels = HalfWidth
        Paint();                     // the map's galaxy, then the view at its fit
        View.Reset();
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(10, 300 - 150), ColorToRgb(Colors.Distance));
        QCOMPARE(Image.pixel(10, 300 + 150), ColorToRgb(Colors.Distance));
        QCOMPARE(Image.pixel(0, 10), ColorToRgb(Colors.Background));
    }

    void HugeDiscsCoverTheViewWithoutCrashing() {
        MapPresent = true;
        Put(0, 0, 0, 1e30, 0);
        Put(1, std::nan(""), 0, 1, 0); // a broken record is skipped
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(0, 0), ColorToRgb(Colors.HomeWorld));
        QCOMPARE(Image.pixel(599, 399), ColorToRgb(Colors.HomeWorld));
    }

    void PlanetsOnTheBorderAreClipped() {
        MapPresent = true;
        View.Scale = 1;
        View.CenterX = 300; // puts world x 0 at column 0
        Put(0, 0, 0, 0, 0);
        const QImage Image = Paint();
        QCOMPARE(Image.pixel(1, 200), ColorToRgb(Colors.HomeWorld));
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

        MapPresent = true;
        Paint();
        const TMapFrame Frame = WholeGalaxyFrame(Doc, 64, 48);
        const TResult<void, QString> ToFifo =
            SaveMapPicture(Doc, Fifo, Frame, Colors, TPaintOptions{}, {});
        QVERIFY(!ToFifo);
        QCOMPARE(ToFifo.Error(), Fifo + ": Is a FIFO, not a regular file");
        struct stat Kind {};
        QCOMPARE(stat(QFile::encodeName(Fifo).constData(), &Kind), 0);
        QVERIFY(S_ISFIFO(Kind.st_mode));
        const TResult<void, QString> ToReadOnly =
            SaveMapPicture(Doc, ReadOnly, Frame, Colors, TPaintOptions{}, {});
        QVERIFY(!ToReadOnly);
        QVERIFY(ToReadOnly.Error().endsWith("Permission denied"));
        QVERIFY(SaveMapPicture(Doc, Private, Frame, Colors, TPaintOptions{}, {}).Ok());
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
