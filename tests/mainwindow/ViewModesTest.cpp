// The View menu's modes: colour by race (race colours, dimmed planets without owner, home
// worlds last and larger, race names when they fit) and smooth drawing, as the painter draws
// them and as the window offers, remembers and exports them.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>
#include <memory>
#include <set>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/program/Startup.h"
#include "core/settings/Settings.h"
#include "core/view/MapFrame.h"
#include "core/view/MapView.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/ExportPictureFormModule.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/Program.h"
#include "gui/painting/MapPainter.h"

namespace {

const TPaintOptions ByRace = {.ColourByRace = true};
const TPaintOptions Smooth = {.Smooth = true};

// The size whose mark has radius R at the standard view's fit.
double SizeOfRadius(int R) {
    const double Root = R * (200 * 2.5) / 8;
    return Root * Root * 3.14;
}

// The colours in a square around (X, Y).
std::set<QRgb> ColoursAround(const QImage& Image, int X, int Y, int Half) {
    std::set<QRgb> Colours;
    for (int Dy = -Half; Dy <= Half; ++Dy)
        for (int Dx = -Half; Dx <= Half; ++Dx)
            Colours.insert(Image.pixel(X + Dx, Y + Dy));
    return Colours;
}

// Pixels that are not the background in the box.
int Inked(const QImage& Image, QRect Box) {
    int Count = 0;
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
        for (int X = Box.left(); X <= Box.right(); ++X)
            Count += Image.pixel(X, Y) != qRgb(0, 0, 0);
    return Count;
}

} // namespace

class ViewModesTest : public QObject {
    Q_OBJECT

private:
    TMapDocument Doc;
    TColors Colors;
    TMapView View{Doc};
    // The map the test builds; every picture shows it as it is then.
    TMapImage Map;
    std::vector<bool> Selected;

    // GalaxySize 1000 in a 600 x 400 view at the fit (2.5 units per pixel), centre (0, 0):
    // the world point (0, 0) is pixel (300, 200), and 10 units are 4 pixels.
    void StandardView() {
        Map = {};
        Map.GalaxySize = 1000;
        Selected.clear();
        Colors = TColors{};
        CommitTo(Doc);
        View = TMapView(Doc);
        View.SetPaintSize(600, 400);
        View.Reset();
        View.CenterX = View.CenterY = 0; // the pixels below are written for the corner
    }
    void Put(uint32_t Index, double X, double Y, double Size, int32_t PType, int32_t Race,
             bool IsSelected = false) {
        if (Map.Planets.size() <= Index) {
            Map.Planets.resize(Index + 1);
            Selected.resize(Index + 1);
        }
        TPlanetRecord& P = Map.Planets[Index];
        P.Number = static_cast<int32_t>(Index + 1);
        P.X = X;
        P.Y = Y;
        P.Size = Size;
        P.PType = PType;
        P.Race = Race;
        Selected[Index] = IsSelected;
    }
    // Puts the map built so far into Target in place of its map, with its selection.
    void CommitTo(TMapDocument& Target) {
        Target.Commit(TMapImage(Map), nullptr, {});
        for (uint32_t I = 0; I < Selected.size(); ++I)
            Target.SetSelected(I, Selected[I]);
    }
    QImage Paint(const TPaintOptions& Options) {
        CommitTo(Doc);
        QImage Image(View.PaintWidth, View.PaintHeight, QImage::Format_RGB32);
        PaintMap(Image, Doc, View, Colors, Options);
        return Image;
    }
    QRgb RaceColour(int32_t Race) const { return ::RaceColour(Doc, Colors, Race); }
    QRgb UnownedColour() const { return ::UnownedColour(Colors); }

private slots:
    void init() {
        StandardView();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel").clear();
    }
    void cleanup() { Doc.Clear(); }

    void ColourByRaceGivesEachRaceItsColourAndDimsPlanetsWithoutOwner() {
        Put(0, 40, 0, 0, 0, 1);        // home world of race 1 at (316, 200)
        Put(1, 960, 0, 0, 0, 2);       // home world of race 2 at (284, 200)
        Put(2, 0, 40, 0, 1, 1);        // daughter world of race 1 at (300, 184)
        Put(3, 0, 960, 0, 2, 0);       // no owner at (300, 216)
        Put(4, 40, 40, 0, 1, 2, true); // selected, at (316, 184)
        Map.RaceCount = 2;
        const QImage Usual = Paint({});
        const QImage Races = Paint(ByRace);
        // The usual picture colours by type.
        QCOMPARE(Usual.pixel(317, 200), ColorToRgb(Colors.HomeWorld));
        QCOMPARE(Usual.pixel(301, 184), ColorToRgb(Colors.DaughterWorld));
        QCOMPARE(Usual.pixel(301, 216), ColorToRgb(Colors.Uninhabited));
        // By race: neighbouring races differ, a race's daughter world has its home's colour.
        QVERIFY(RaceColour(1) != RaceColour(2));
        QCOMPARE(Races.pixel(316, 200), RaceColour(1));
        QCOMPARE(Races.pixel(284, 200), RaceColour(2));
        QCOMPARE(Races.pixel(301, 184), RaceColour(1));
        QCOMPARE(Races.pixel(301, 216), UnownedColour());
        QCOMPARE(Races.pixel(317, 184), ColorToRgb(Colors.Selected));
        // Dim: darker than the uninhabited colour, but not the background.
        QVERIFY(qGreen(UnownedColour()) < qGreen(ColorToRgb(Colors.Uninhabited)));
        QVERIFY(UnownedColour() != ColorToRgb(Colors.Background));
        // Race numbers without planets or outside the races are drawn as without owner.
        QCOMPARE(RaceColour(3), UnownedColour());
        QCOMPARE(RaceColour(-1), UnownedColour());
    }

    void HomeWorldsAreDrawnLastAndLarger() {
        Put(0, 0, 0, SizeOfRadius(4), 0, 1); // home world, radius 4
        Put(1, 0, 0, SizeOfRadius(2), 2, 0); // a later planet on top of it
        Map.RaceCount = 1;
        const QImage Usual = Paint({});
        QCOMPARE(Usual.pixel(300, 200), ColorToRgb(Colors.Uninhabited));
        QCOMPARE(Usual.pixel(304, 200), ColorToRgb(Colors.HomeWorld));
        QCOMPARE(Usual.pixel(305, 200), qRgb(0, 0, 0));
        const QImage Races = Paint(ByRace);
        // On top, and one step larger: radius 4 + 1 + 4 / 4 = 6.
        QCOMPARE(Races.pixel(300, 200), RaceColour(1));
        QCOMPARE(Races.pixel(306, 200), RaceColour(1));
        QCOMPARE(Races.pixel(307, 200), qRgb(0, 0, 0));
        // A home world too small for a disc becomes one of radius 2.
        Map.Planets[0].Size = 0;
        Map.Planets[1].X = 500;
        const QImage Small = Paint(ByRace);
        QCOMPARE(Small.pixel(300, 200), RaceColour(1));
        QCOMPARE(Small.pixel(302, 200), RaceColour(1));
        QCOMPARE(Small.pixel(303, 200), qRgb(0, 0, 0));
    }

    void SmoothDrawingSoftensEdgesAndKeepsLinesOnePixelWide() {
        Put(0, 0, 0, SizeOfRadius(10), 2, 0); // a disc at (300, 200)
        Put(1, 100, 0, 0, 2, 0);              // a dot at (340, 200)
        View.PickedPlanet = 0;
        View.TargetPlanet = 1;
        const QRgb Green = ColorToRgb(Colors.Uninhabited);
        const QImage Usual = Paint({});
        const QImage Soft = Paint(Smooth);
        // Usual: only the colour and the background; smooth: shades between them on the edge.
        QCOMPARE(ColoursAround(Usual, 307, 193, 3), (std::set<QRgb>{Green, qRgb(0, 0, 0)}));
        const std::set<QRgb> Edge = ColoursAround(Soft, 307, 193, 3);
        QVERIFY(Edge.size() > 2);
        for (QRgb C : Edge)
            QVERIFY(qRed(C) == 0 && qBlue(C) == 0 && qGreen(C) <= qGreen(Green));
        QCOMPARE(Soft.pixel(300, 195), Green);
        QCOMPARE(Soft.pixel(306, 193), Green);
        // The dot's ring: sides full, corners half.
        QCOMPARE(Soft.pixel(341, 200), Green);
        QCOMPARE(Soft.pixel(341, 201), qRgb(0, qGreen(Green) / 2, 0));
        QCOMPARE(Soft.pixel(340, 201), Green);
        // The seam lines (half the galaxy is 200 pixels: columns 100 and 500) stay one
        // pixel wide and full in both modes.
        for (const QImage* Image : {&Usual, &Soft}) {
            QCOMPARE(Image->pixel(100, 50), ColorToRgb(Colors.Distance));
            QCOMPARE(Image->pixel(99, 50), qRgb(0, 0, 0));
            QCOMPARE(Image->pixel(101, 50), qRgb(0, 0, 0));
            QCOMPARE(Image->pixel(500, 350), ColorToRgb(Colors.Distance));
        }
        // The distance line, straight along row 200 from the disc to the dot.
        QCOMPARE(Soft.pixel(325, 200), ColorToRgb(Colors.Distance));
        QCOMPARE(Soft.pixel(325, 199), qRgb(0, 0, 0));
    }

    void RaceNamesShowWhenZoomedInFarEnough() {
        // 400 races on a 20 x 20 lattice, 50 units apart: 20 pixels at the fit.
        for (uint32_t I = 0; I < 400; ++I)
            Put(I, 25 + 50.0 * (I % 20), 25 + 50.0 * (I / 20), 0, 0, static_cast<int32_t>(I + 1));
        Map.RaceCount = 400;
        Map.RaceLines.push_back(RaceLine("Vorlons", "pw", "v@example.org", "KOI8", "none"));
        Selected[0] = true;               // the mark white, the name still in the race's colour
        View.CenterX = View.CenterY = 25; // the home world of race 1 at (300, 200)
        // Right of the home world, where its name begins, short of the next home world.
        const QRect NameBox(305, 193, 12, 14);
        QCOMPARE(Inked(Paint(ByRace), NameBox), 0);
        for (int I = 0; I < 4; ++I)
            QVERIFY(View.ZoomInStep()); // 50 units are 20 * 1.5^4 = 101 pixels now
        const QImage Named = Paint(ByRace);
        QVERIFY(Inked(Named, NameBox) > 10);
        QCOMPARE(Named.pixel(300, 200), ColorToRgb(Colors.Selected));
        for (QRgb C : ColoursAround(Named, 315, 200, 6))
            QVERIFY(C == qRgb(0, 0, 0) || qGray(C) <= qGray(RaceColour(1)) + 1);
        // The usual picture names nothing.
        QCOMPARE(Inked(Paint({}), NameBox), 0);
        // A race without a line is named by its number: race 2's home world to the right
        // gets a name as well.
        const int X2 = View.WorldToScreenX(75);
        QVERIFY(Inked(Named, QRect(X2 + 5, 193, 12, 14)) > 10);
    }

    void TheViewMenuOffersTheModesAndRemembersThem() {
        TTestFolder Folder("", FixedTemplates);
        TProgramCore Core(Folder.Path(), false);
        auto NewWindow = [&Core] {
            return std::make_unique<TMainForm>(Core.Document, Core.Settings, Core.Host);
        };
        auto Form = NewWindow();
        QVERIFY(Form->Actions->ViewMenu->actions().contains(Form->Actions->ColourByRaceAction));
        QVERIFY(Form->Actions->ViewMenu->actions().contains(Form->Actions->SmoothDrawingAction));
        for (QAction* A : {Form->Actions->ColourByRaceAction, Form->Actions->SmoothDrawingAction}) {
            QVERIFY(A->isCheckable());
            QVERIFY(!A->isChecked()); // the usual picture is the default
            QVERIFY(A->isEnabled());  // a preference, also without a map
        }
        QCOMPARE(Form->Actions->ColourByRaceAction->text(), QString("Colour by &race"));
        QCOMPARE(Form->Actions->SmoothDrawingAction->text(), QString("&Smooth drawing"));
        QCOMPARE(Form->MapCanvas->PaintOptions, TPaintOptions{});

        Form->Actions->ColourByRaceAction->trigger();
        QCOMPARE(Form->MapCanvas->PaintOptions, ByRace);
        Form->Actions->SmoothDrawingAction->trigger();
        QCOMPARE(Form->MapCanvas->PaintOptions, (TPaintOptions{true, true}));
        // In the user's settings (here the tests' own folder), not in Define.lst.
        const QSettings Settings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel",
                                 "Orvandel");
        QVERIFY(Settings.fileName().startsWith(TestUserSettingsFolder()));
        QCOMPARE(Settings.value("View/ColourByRace").toBool(), true);
        QCOMPARE(Settings.value("View/SmoothDrawing").toBool(), true);

        // A new window (the next run) starts with them.
        Form = NewWindow();
        QVERIFY(Form->Actions->ColourByRaceAction->isChecked());
        QVERIFY(Form->Actions->SmoothDrawingAction->isChecked());
        QCOMPARE(Form->MapCanvas->PaintOptions, (TPaintOptions{true, true}));
        Form->Actions->SmoothDrawingAction->trigger();
        Form = NewWindow();
        QVERIFY(Form->Actions->ColourByRaceAction->isChecked());
        QVERIFY(!Form->Actions->SmoothDrawingAction->isChecked());
        QCOMPARE(Form->MapCanvas->PaintOptions, ByRace);
    }

    void TogglingAModeRepaintsTheMap() {
        // The program as it starts, its generation dialog cancelled, then a map.
        TTestFolder Folder("", FixedTemplates);
        TScriptedDialogs Dialogs;
        TProgram Program(Folder.Path(), false);
        TMapDocument& Open = Program.Core().Document;
        const TColors& WindowColors = Program.Core().Settings.Colors;
        Program.Core().Host.Load("Fixed.dll", Open);
        TMainForm& Form = Program.MainWindow();
        Form.FillTemplateList();
        TMapGenerateForm* Generation = Form.GenerateForm;
        WhenShown(Generation, [Generation] { Generation->reject(); });
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        QTRY_VERIFY(!Generation->isVisible());
        TMapCanvas* Canvas = Form.MapCanvas;
        StandardView();
        Put(0, 100, 100, SizeOfRadius(5), 0, 1);
        Map.RaceCount = 1;
        CommitTo(Open);
        TMapView& WindowView = Canvas->View();
        WindowView.SetPaintSize(Canvas->width(), Canvas->height());
        WindowView.Reset();
        Canvas->repaint();
        const QPoint Home(WindowView.WorldToScreenX(100), WindowView.WorldToScreenY(100));
        auto Shown = [&] { return Canvas->grab().toImage().pixel(Home); };
        QCOMPARE(Shown(), ColorToRgb(WindowColors.HomeWorld));
        int Paints = 0;
        struct TCounter : QObject {
            int& Count;
            explicit TCounter(int& ACount) : Count(ACount) {}
            bool eventFilter(QObject*, QEvent* Event) override {
                Count += Event->type() == QEvent::Paint;
                return false;
            }
        } Counter(Paints);
        Canvas->installEventFilter(&Counter);
        QTest::qWait(20);
        Paints = 0;
        Form.Actions->ColourByRaceAction->trigger();
        QTRY_VERIFY(Paints > 0);
        QCOMPARE(Shown(), ::RaceColour(Open, WindowColors, 1));
        Paints = 0;
        Form.Actions->SmoothDrawingAction->trigger();
        QTRY_VERIFY(Paints > 0);
        Canvas->removeEventFilter(&Counter);
        Open.Clear(); // no exit question
    }

    void ExportPictureDrawsInTheViewsModes() {
        TTestFolder Folder("", FixedTemplates);
        TScriptedDialogs Dialogs;
        TProgramCore Core(Folder.Path(), false);
        StandardView();
        Put(0, 100, 100, SizeOfRadius(5), 0, 1);
        Put(1, 600, 600, SizeOfRadius(5), 0, 2);
        Map.RaceCount = 2;
        CommitTo(Core.Document);
        TMainForm Form(Core.Document, Core.Settings, Core.Host);
        Form.Actions->ColourByRaceAction->trigger();
        Form.Actions->SmoothDrawingAction->trigger();
        Dialogs.FileAnswers.push_back({Folder.File("Maps/modes.png"), 1});
        TDocumentActions* Commands = Form.DocumentActions;
        QTimer::singleShot(0, this, [Commands] {
            QTRY_VERIFY(Commands->ExportPictureForm && Commands->ExportPictureForm->isVisible());
            Commands->ExportPictureForm->WidthEdit->setValue(300);
            Commands->ExportPictureForm->HeightEdit->setValue(300);
            Commands->ExportPictureForm->accept();
        });
        Commands->OnExportPicture();
        QVERIFY(Dialogs.Messages.empty());
        QImage Expected(300, 300, QImage::Format_RGB32);
        PaintMap(Expected, Core.Document, WholeGalaxyFrame(Core.Document, 300, 300),
                 Core.Settings.Colors, {true, true});
        const QImage Picture = QImage(Folder.File("Maps/modes.png"));
        QCOMPARE(Picture.convertToFormat(QImage::Format_RGB32), Expected);
        QImage Usual(300, 300, QImage::Format_RGB32);
        PaintMap(Usual, Core.Document, WholeGalaxyFrame(Core.Document, 300, 300),
                 Core.Settings.Colors);
        QVERIFY(Expected != Usual);
    }
};

QTEST_MAIN(ViewModesTest)
#include "ViewModesTest.moc"
