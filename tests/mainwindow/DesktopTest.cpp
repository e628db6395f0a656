// What the installed desktop program adds around the map window: opening a map named on
// the command line.
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "WindowTestSupport.h"
#include "generation/GeneratorHost.h"
#include "generation/MapGenerateFormModule.h"
#include "mainwindow/MainWindowFormModule.h"
#include "mainwindow/Program.h"
#include "map/MapStore.h"
#include "mapfiles/MapFiles.h"
#include "mapfiles/MapFormats.h"
#include "view/MapView.h"

namespace {

const char* const Formats = "[Exchange]\r\nSaveCount=1\r\nSave1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "LoadCount=2\r\n"
                            "Load1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "Load2=2,\"*.mkg\",\"Exchange maps\"\r\n";

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TTestFolder> Folder;
    std::unique_ptr<TScriptedDialogs> Dialogs;
    bool DialogShown = false;

    // Starts the program with Fixed.dll and File as the command line's map; a generation
    // dialog that opens is cancelled.
    void Start(const QString& File) {
        DialogShown = false;
        Dialogs = std::make_unique<TScriptedDialogs>();
        std::string Error;
        QVERIFY2(StartProgram(Folder->Path(), Error, false), Error.c_str());
        LoadGenerator("Fixed.dll");
        CreateForms();
        MainForm->SetStartFile(QFile::encodeName(File).toStdString());
        // Owned by the main window, so it goes with it when no dialog was shown.
        auto* Watch = new QTimer(MainForm);
        connect(Watch, &QTimer::timeout, this, [this, Watch] {
            if (!MapGenerateForm->isVisible())
                return;
            Watch->stop();
            DialogShown = true;
            QTest::mouseClick(MapGenerateForm->Button3, Qt::LeftButton);
        });
        Watch->start(10);
        MainForm->show();
    }
    // A native map of 7 planets named "saved" in the test folder's Maps.
    QString SavedMap() {
        ResetMapStore();
        std::string Error;
        if (!StartProgram(Folder->Path(), Error, false))
            return {};
        GameName = "saved";
        GalaxySize = 500;
        GalaxyHalfSize = 250;
        PlanetCount = 7;
        for (uint32_t I = 0; I < PlanetCount; ++I) {
            Planets[I].Number = static_cast<int32_t>(I + 1);
            Planets[I].PType = 2;
            Planets[I].X = Planets[I].Y = 10.0 * I;
        }
        MapLoaded = true;
        const QString File = Folder->File("Maps/saved.mgn");
        const auto Result = SaveMapWithMethod(1, QFile::encodeName(File).toStdString());
        StopProgram();
        ResetMapStore();
        return Result == TMapSaveResult::Written ? File : QString();
    }

private slots:
    void init() {
        ResetMapStore();
        ResetViewState();
        Folder = std::make_unique<TTestFolder>(Formats, FixedTemplates);
    }
    void cleanup() {
        MapModified = false;
        StopProgram();
        Dialogs.reset();
        Folder.reset();
        ResetMapStore();
        ResetViewState();
    }

    void AMapOnTheCommandLineOpensInsteadOfTheGenerationDialog() {
        const QString File = SavedMap();
        QVERIFY(!File.isEmpty());
        Start(File);
        QTRY_VERIFY(MapLoaded);
        QCOMPARE(PlanetCount, 7u);
        QVERIFY(!MapModified);
        QCOMPARE(MainForm->windowTitle(), QString("Orvandel (Windows Version) - saved"));
        QVERIFY(MainForm->SaveMapAction->isEnabled());
        QCOMPARE(ViewScale, FitScale());
        QTest::qWait(50);
        QVERIFY(!DialogShown);
        QVERIFY(Dialogs->Messages.empty());
    }

    void AFileThatCannotBeReadLeadsToTheGenerationDialog_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QStringList>("Texts");
        QTest::newRow("missing native map")
            << "Maps/none.mgn" << QStringList{"Error encounter while loading map !"};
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
        QVERIFY(!MapLoaded);
        QStringList Seen;
        for (const TMessageRecord& M : Dialogs->Messages)
            Seen << M.Text;
        // The reader's own message comes first for a file it could not read.
        QVERIFY2(Seen.size() >= Texts.size(), qPrintable(Seen.join(" | ")));
        QCOMPARE(Seen.mid(Seen.size() - Texts.size()), Texts);
    }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
