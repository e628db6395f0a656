// What the installed desktop program adds around the map window: opening a map named on
// the command line, pictures of the map from the window and from orvandel-cli.
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/map/MapImage.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapFormats.h"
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

// Runs the main window and the orvandel-cli executable on maps in a test folder that is built anew
// for each test. Window tests call Start, which makes the scripted dialogs and the program, hands
// the window a file and shows it; they then wait for the map to load or for the generation dialog.
// Command-line tests skip Start, so Program stays null, and where they need a map they write or
// read it through a TProgramCore of their own. Pictures are checked against what PaintMap draws in
// this process or against single pixels worked out from planet positions.
const char* const Formats = "[Exchange]\r\nSaveCount=1\r\nSave1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "LoadCount=2\r\n"
                            "Load1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "Load2=2,\"*.mkg\",\"Exchange maps\"\r\n";

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private:
    // Folder, dialogs and program are made in this order and released in reverse by cleanup, since
    // the later ones work with the earlier.
    std::unique_ptr<TTestFolder> Folder;
    std::unique_ptr<TScriptedDialogs> Dialogs;
    std::unique_ptr<TProgram> Program;
    // Points into Program, so it is valid only from Start until cleanup.
    TMainForm* MainForm = nullptr;
    // Set by the timer in Start once the generation dialog has been seen and cancelled.
    bool DialogShown = false;

    // These three reach through Program or MainForm and may be used only after Start.
    TMapDocument& Doc() { return Program->Core().Document; }
    TSettings& Settings() { return Program->Core().Settings; }
    TMapView& View() { return MainForm->MapCanvas->View(); }

    // Starts the program with Fixed.dll and File as the command line's map; a generation
    // dialog that opens is cancelled.
    void Start(const QString& File) {
        // Qt Test runs all test functions on one object, so the flag of an earlier test has to be
        // cleared.
        DialogShown = false;
        Dialogs = std::make_unique<TScriptedDialogs>();
        try {
            Program = std::make_unique<TProgram>(Folder->Path(), false);
            Program->Core().Host.Load("Fixed.dll", Doc());
        } catch (const std::exception& Failure) {
            QFAIL(Failure.what());
        }
        MainForm = &Program->MainWindow();
        MainForm->FillTemplateList();
        // Handed over before show(). The map isn't expected to be loaded when Start returns, which
        // is why callers wait with QTRY_VERIFY.
        MainForm->SetStartFile(QFile::encodeName(File).toStdString());
        // Owned by the main window, so it goes with it when no dialog was shown.
        auto* Watch = new QTimer(MainForm);
        TMapGenerateForm* Form = MainForm->GenerateForm;
        // Polls every 10 ms, because a timer keeps firing inside a dialog's own event loop, where
        // code after show() might not get its turn.
        connect(Watch, &QTimer::timeout, this, [this, Watch, Form] {
            if (!Form->isVisible())
                return;
            // Stopped before the click, so the dialog is cancelled just once.
            Watch->stop();
            DialogShown = true;
            QTest::mouseClick(Form->CancelButton, Qt::LeftButton);
        });
        Watch->start(10);
        MainForm->show();
    }
    // A native map of 7 planets named "saved" in the test folder's Maps.
    QString SavedMap() {
        // A separate core writes the file, so the program started later can know the map only by
        // reading it. Its planets lie on the diagonal from (0, 0) to (60, 60).
        TProgramCore Core(Folder->Path(), false);
        TMapImage Image;
        Image.GameName = "saved";
        Image.GalaxySize = 500;
        for (uint32_t I = 0; I < 7; ++I) {
            TPlanetRecord P{};
            P.Number = static_cast<int32_t>(I + 1);
            P.PType = 2;
            P.X = P.Y = 10.0 * I;
            Image.Planets.push_back(P);
        }
        Core.Document.Commit(std::move(Image), nullptr, {});
        const QString File = Folder->File("Maps/saved.mgn");
        // Method 1 is the native format that Formats declares as Save1.
        const auto Result = SaveMapWithMethod(Core.Document, Core.Settings, 1,
                                              QFile::encodeName(File).toStdString());
        // An empty name tells the caller that saving failed; the tests check it before they call
        // Start.
        return Result && Result->Written() ? File : QString();
    }

private slots:
    // Only the folder is made here; each test decides whether it needs the window as well.
    void init() { Folder = std::make_unique<TTestFolder>(Formats, FixedTemplates); }
    void cleanup() {
        // Null in the tests that never called Start, where Doc() would have nothing to refer to.
        if (Program)
            Doc().Clear(); // no exit question
        MainForm = nullptr;
        Program.reset();
        Dialogs.reset();
        Folder.reset();
    }

    void AMapOnTheCommandLineOpensInsteadOfTheGenerationDialog() {
        const QString File = SavedMap();
        QVERIFY(!File.isEmpty());
        Start(File);
        QTRY_VERIFY(Doc().Loaded());
        QCOMPARE(Doc().PlanetCount(), 7u);
        QVERIFY(!Doc().Modified());
        // The game's name, then the file's.
        QVERIFY(MainForm->windowTitle().startsWith("Orvandel (Windows Version) - saved - "));
        QVERIFY(MainForm->Actions->SaveMapAction->isEnabled());
        QCOMPARE(View().Scale, View().FitScale());
        // Gives the 10 ms timer several turns, so a dialog that opens late, after the map has
        // loaded, is still noticed.
        QTest::qWait(50);
        QVERIFY(!DialogShown);
        QVERIFY(Dialogs->Messages.empty());
    }

    void ExportPictureWritesThePainterspictureAsPngOrSvg() {
        const QString File = SavedMap();
        QVERIFY(!File.isEmpty());
        Start(File);
        QTRY_VERIFY(Doc().Loaded());
        QVERIFY(MainForm->Actions->ExportPictureAction->isEnabled());
        QVERIFY(MainForm->Actions->FileMenu->actions().contains(
            MainForm->Actions->ExportPictureAction));
        // The size typed into the dialog; the file named without extension gets the PNG one.
        TDocumentActions* Commands = MainForm->DocumentActions;
        // Runs from the event loop while OnExportPicture is still busy with its dialog, so it has
        // to be queued before that call. It first waits for the form to exist and be visible.
        auto Fill = [Commands] {
            QTRY_VERIFY(Commands->ExportPictureForm && Commands->ExportPictureForm->isVisible());
            TExportPictureForm* Form = Commands->ExportPictureForm;
            for (QSpinBox* Edit : {Form->WidthEdit, Form->HeightEdit}) {
                // With the old number selected, the typed digits replace it instead of being added
                // to it.
                Edit->selectAll();
                QTest::keyClicks(Edit, Edit == Form->WidthEdit ? "300" : "200");
            }
            QTest::mouseClick(Form->OKButton, Qt::LeftButton);
        };
        Dialogs->FileAnswers.push_back({Folder->File("Maps/picture"), 1});
        QTimer::singleShot(0, this, Fill);
        Commands->OnExportPicture();
        QCOMPARE(Dialogs->FileRequests.back().Title, QString("Export picture"));
        QImage Picture(Folder->File("Maps/picture.png"));
        QCOMPARE(Picture.size(), QSize(300, 200));
        // The same picture painted in memory: whole galaxy, the window's colours and its view's
        // distance line. Both images are compared as RGB32, so a different pixel format in the
        // file doesn't matter.
        QImage Expected(300, 200, QImage::Format_RGB32);
        PaintMap(Expected, Doc(), WholeGalaxyFrame(Doc(), 300, 200), Settings().Colors, {},
                 ViewDistanceLine(View()));
        QCOMPARE(Picture.convertToFormat(QImage::Format_RGB32), Expected);
        QVERIFY(Dialogs->Messages.empty());

        // The upper-case extension must choose SVG too, and the file is read back under exactly
        // this name. The text is searched instead of comparing pixels; the viewBox repeats the 300
        // x 200 typed by Fill.
        Dialogs->FileAnswers.push_back({Folder->File("Maps/picture.SVG"), 1});
        QTimer::singleShot(0, this, Fill);
        Commands->OnExportPicture();
        const QByteArray Svg = Folder->Read("Maps/picture.SVG");
        QVERIFY(Svg.contains("<svg") && Svg.contains("viewBox=\"0 0 300 200\""));
        QVERIFY(Svg.contains("<circle"));
    }

    // Modes goes to the command and the two flags go to PaintMap, so each row must describe the
    // same choice in both forms.
    void CliRenderMatchesTheWindowsPainter_data() {
        QTest::addColumn<QStringList>("Modes");
        QTest::addColumn<bool>("ColourByRace");
        QTest::addColumn<bool>("Smooth");
        QTest::newRow("usual") << QStringList() << false << false;
        QTest::newRow("colour by race") << QStringList{"--colour-by-race"} << true << false;
        QTest::newRow("smooth") << QStringList{"--smooth"} << false << true;
        QTest::newRow("both") << QStringList{"--smooth", "--colour-by-race"} << true << true;
    }
    void CliRenderMatchesTheWindowsPainter() {
        QFETCH(QStringList, Modes);
        QFETCH(bool, ColourByRace);
        QFETCH(bool, Smooth);
        // 100,000 planets, saved and read back so both sides see the same numbers; every
        // third a home world of one of 20 races (named, one with an empty name), few enough
        // for their names to fit.
        TProgramCore Core(Folder->Path(), false);
        TMapDocument& Map = Core.Document;
        TMapImage Image;
        Image.GalaxySize = 1000;
        // A fixed seed, so repeated runs draw the same positions and a failure can be reproduced.
        std::mt19937 Random(3);
        std::uniform_real_distribution<double> Position(0, 1000);
        Image.RaceCount = 20;
        for (int R = 1; R <= 20; ++R) {
            // Names run from "Race B" for race 1 to "Race U" for race 20; race 7 is the one
            // without a name.
            const std::string Line = RaceLine(R == 7 ? "" : "Race " + std::string(1, char('A' + R)),
                                              "pw", "r@example.org", "KOI8", "none");
            if (!Line.empty())
                Image.RaceLines.push_back(Line);
        }
        Image.Planets.resize(MaxPlanets);
        for (uint32_t I = 0; I < MaxPlanets; ++I) {
            TPlanetRecord& P = Image.Planets[I];
            P.Number = static_cast<int32_t>(I + 1);
            P.X = Position(Random);
            P.Y = Position(Random);
            P.PType = static_cast<uint8_t>(I % 3);
            // For example, index 3 is a home world of race 4, index 4 is of type 1 and race 5, and
            // index 5 has race 0, no owner. As 3 and 20 share no factor, the home worlds are
            // spread over all 20 races.
            P.Race = I % 3 == 2 ? 0 : static_cast<int32_t>(I % 20 + 1);
            P.Size = I % 3 == 0 ? 200000 : 10;
        }
        Map.Commit(std::move(Image), nullptr, {});
        const QString File = Folder->File("Maps/big.mgn");
        QCOMPARE(
            SaveMapWithMethod(Map, Core.Settings, 1, QFile::encodeName(File).toStdString())->Result,
            TMapSaveResult::Written);
        QCOMPARE(
            LoadMapWithMethod(Map, Core.Settings, 1, QFile::encodeName(File).toStdString(), false)
                ->Result,
            TMapLoadResult::Done);

        QProcess Cli;
        Cli.start(ORVANDEL_CLI, QStringList{"--appdir", QString::fromStdString(Folder->Path()),
                                            "render", "--width", "640", "--height", "480"} +
                                    Modes + QStringList{File, Folder->File("Maps/big.png")});
        // Also false if the command could not be started. The minute leaves time for a map of
        // MaxPlanets planets.
        QVERIFY(Cli.waitForFinished(60000));
        QCOMPARE(Cli.exitCode(), 0);
        const QImage Rendered =
            QImage(Folder->File("Maps/big.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(Rendered.size(), QSize(640, 480));

        // The window's painter with its view set to the whole galaxy.
        TMapView View(Map);
        View.SetPaintSize(640, 480);
        View.CenterX = View.CenterY = 500;
        // Units per pixel, set by the shorter side: 1000 / 480 is about 2.08, so the height shows
        // the galaxy once and the 640 pixels of width span about 1333 units.
        View.Scale = 1000.0 / 480;
        View.PickedPlanet = View.TargetPlanet = 0;
        QImage Window(640, 480, QImage::Format_RGB32);
        PaintMap(Window, Map, View, Core.Settings.Colors, TPaintOptions{ColourByRace, Smooth});
        // A few single pixels first: a mismatch here reports both colour values, which the
        // comparison of whole images doesn't.
        for (QPoint At : {QPoint(0, 0), QPoint(320, 240), QPoint(100, 400), QPoint(639, 479),
                          QPoint(77, 13), QPoint(500, 100)})
            QCOMPARE(Rendered.pixel(At), Window.pixel(At));
        QCOMPARE(Rendered, Window);
        // Each mode draws its own picture.
        QImage Usual(640, 480, QImage::Format_RGB32);
        PaintMap(Usual, Map, View, Core.Settings.Colors);
        // Only the row without modes may equal the plain picture. Without this check, a mode
        // ignored by both the command and the painter would pass.
        QCOMPARE(Rendered == Usual, !ColourByRace && !Smooth);
    }

    // A map generated by Internal.dll, rendered coloured by race: every race differs in
    // colour from the race whose home world is nearest to its own.
    void CliRenderColoursNeighbouringRacesApart() {
        // The test folder holds the fixed templates, so the command works from its own folder
        // here, while the map and the picture still go to the test folder.
        const QString CliFolder = QFileInfo(ORVANDEL_CLI).absolutePath();
        const QString Map = Folder->File("Maps/generated.mgn");
        const QString Png = Folder->File("Maps/generated.png");
        QProcess Cli;
        Cli.start(ORVANDEL_CLI, {"--appdir", CliFolder, "generate", "--template", "Standard",
                                 "--size", "1000", "--races", "100", "--planets", "5000", Map});
        QVERIFY(Cli.waitForFinished(60000));
        QVERIFY2(Cli.exitCode() == 0, Cli.readAllStandardError().constData());
        // 100 races in 400 pixels lie 40 pixels apart: no names cover the home worlds.
        Cli.start(ORVANDEL_CLI, {"--appdir", CliFolder, "render", "--colour-by-race", "--width",
                                 "400", Map, Png});
        QVERIFY(Cli.waitForFinished(60000));
        QVERIFY2(Cli.exitCode() == 0, Cli.readAllStandardError().constData());
        const QImage Rendered = QImage(Png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(Rendered.size(), QSize(400, 400));

        TProgramCore Core(Folder->Path(), false);
        const TMapDocument& Doc = Core.Document;
        QCOMPARE(LoadMapWithMethod(Core.Document, Core.Settings, 1,
                                   QFile::encodeName(Map).toStdString(), false)
                     ->Result,
                 TMapLoadResult::Done);
        QCOMPARE(Doc.RaceCount(), 100u);
        // The home worlds' pixels: the picture's centre is the galaxy's, 2.5 units a pixel.
        std::map<int32_t, QPointF> Home;
        // Keeps the first home world of each race, should it have several; the size check then
        // proves that every race has one.
        for (uint32_t I = 0; I < Doc.PlanetCount(); ++I)
            if (Doc.Planet(I).PType == 0 && !Home.count(Doc.Planet(I).Race))
                Home[Doc.Planet(I).Race] = {Doc.Planet(I).X, Doc.Planet(I).Y};
        QCOMPARE(Home.size(), size_t(100));
        // Rows count downwards while Y grows upwards, hence the swapped subtraction: (750, 750)
        // becomes column 250 / 2.5 + 200 = 300 and row -250 / 2.5 + 200 = 100.
        auto Place = [](QPointF At) {
            return QPoint(int(Round((At.x() - 500) / 2.5 + 200)),
                          int(Round((500 - At.y()) / 2.5 + 200)));
        };
        auto Pixel = [&](QPointF At) { return Rendered.pixel(Place(At)); };
        // The galaxy wraps round at its edges: in one of size 1000, X 5 and X 995 are 10 apart, so
        // the nearest race may lie across the seam.
        auto Distance = [&](QPointF A, QPointF B) {
            return TorusDistance(A.x(), A.y(), B.x(), B.y(), Doc.GalaxySize());
        };
        std::set<QRgb> Used;
        int Compared = 0;
        for (const auto& [Race, At] : Home) {
            // Home holds 100 races, so another one is always found, and Home[Nearest] below reads
            // an existing entry instead of adding one to the map being walked.
            int32_t Nearest = 0;
            double Best = 1e300;
            for (const auto& [Other, There] : Home)
                if (Other != Race && Distance(At, There) < Best) {
                    Best = Distance(At, There);
                    Nearest = Other;
                }
            // A home world within half a pixel of the far edges lies outside the picture; one
            // on the first row lies under the galaxy's seam line.
            auto Clear = [&](QPointF Where) {
                // Leaves rows 1 to 399 and columns 0 to 399. A world at X 999.5 gives 499.5 / 2.5
                // + 200 = 399.8, rounded to column 400, one past the picture.
                return Rendered.rect().adjusted(0, 1, 0, 0).contains(Place(Where));
            };
            if (!Clear(At) || !Clear(Home[Nearest]))
                continue;
            ++Compared;
            // Shows first that the pixel really is this race's home world and not something drawn
            // over it; only then does comparing it with the neighbour mean anything.
            QCOMPARE(Pixel(At), RaceColour(Doc, Core.Settings.Colors, Race));
            QVERIFY2(Pixel(At) != Pixel(Home[Nearest]),
                     qPrintable(QString("races %1 and %2").arg(Race).arg(Nearest)));
            Used.insert(Pixel(At));
        }
        // Pairs at the edges are skipped above, so this makes sure that enough were left for the
        // test to count.
        QVERIFY(Compared >= 90);
        QVERIFY(Used.size() >= 8); // many colours, not two alternating
    }

    void CliRenderModesAreFlags_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Message");
        // The test creates none of the files named in these rows; the expected messages concern
        // the options alone.
        QTest::newRow("value") << QStringList{"render", "--smooth=yes", "a.mgn", "a.png"}
                               << "orvandel-cli: --smooth takes no value";
        QTest::newRow("twice") << QStringList{"render", "--colour-by-race", "--colour-by-race",
                                              "a.mgn", "a.png"}
                               << "orvandel-cli: --colour-by-race given twice";
        QTest::newRow("other command") << QStringList{"convert", "--smooth", "a.mgn", "b.mgn"}
                                       << "orvandel-cli: convert has no option --smooth";
    }
    void CliRenderModesAreFlags() {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Message);
        QProcess Cli;
        Cli.start(ORVANDEL_CLI,
                  QStringList{"--appdir", QString::fromStdString(Folder->Path())} + Arguments);
        QVERIFY(Cli.waitForFinished(60000));
        QCOMPARE(Cli.exitCode(), 2);
        const QString Errors = QString::fromLocal8Bit(Cli.readAllStandardError());
        // Only the first line must match exactly; the usage help after it is checked in parts.
        QCOMPARE(Errors.section('\n', 0, 0), Message);
        // The usage line of the command named, and only that one.
        const bool Render = Arguments[0] == "render";
        // Compares two truths: the modes must be listed for render and must be absent for convert.
        QCOMPARE(Errors.contains("[--colour-by-race] [--smooth]"), Render);
        QVERIFY(Errors.contains(Render ? "Try 'orvandel-cli help render'"
                                       : "Try 'orvandel-cli help convert'"));
    }

    void AFileThatCannotBeReadLeadsToTheGenerationDialog_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QStringList>("Texts");
        QTest::newRow("missing native map")
            << "Maps/none.mgn" << QStringList{"Error encounter while loading map !"};
        // This text lists the load formats from Formats, so a change there has to be repeated
        // here.
        QTest::newRow("no matching mask")
            << "Maps/none.txt"
            << QStringList{"no load format of Define.lst matches \"none.txt\"; its load formats "
                           "are:\n  Load1: method 1, *.mgn, Native maps\n  Load2: method 2, "
                           "*.mkg, Exchange maps"};
    }
    void AFileThatCannotBeReadLeadsToTheGenerationDialog() {
        QFETCH(QString, Name);
        QFETCH(QStringList, Texts);
        Start(Folder->File(Name));
        QTRY_VERIFY(DialogShown);
        QVERIFY(!Doc().Loaded());
        QStringList Seen;
        for (const TMessageRecord& M : Dialogs->Messages)
            Seen << M.Text;
        // The reader's own message comes first for a file it could not read.
        QVERIFY2(Seen.size() >= Texts.size(), qPrintable(Seen.join(" | ")));
        // Compares only the last messages: with two seen and one expected, mid(1) leaves out the
        // reader's own.
        QCOMPARE(Seen.mid(Seen.size() - Texts.size()), Texts);
    }
};

// Supplies main() with an application object. The .moc include has to follow the class, because
// Q_OBJECT is used in a source file rather than a header.
QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
