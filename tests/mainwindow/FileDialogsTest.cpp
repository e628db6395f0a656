// The file dialogs' road: Save writes the map's own file, Save as starts at it, a typed
// extension picks the format, a file without extension opens, the last folder is kept, the
// title and the recent maps name the map's own file, and a dropped file opens.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>

#include "DocumentEdits.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/mapfiles/MapFormats.h"
#include "core/view/MapView.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/mainwindow/Program.h"

namespace {

std::string FileNameOf(const QString& Path) {
    return QFile::encodeName(Path).toStdString();
}

bool StartsLikeANativeMap(const QByteArray& Bytes) {
    return Bytes.startsWith("Orvandel Save File\r\n");
}

} // namespace

class FileDialogsTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // The shipped definitions ("Orvandel maps", "Exchange maps", "Turn-zero report"), a map
    // of 10 planets of two races, named "Spring Cup", never saved.
    void Start() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel").clear();
        QFile Shipped(DEFINE_LST);
        QVERIFY(Shipped.open(QIODevice::ReadOnly));
        QVERIFY(StartIn(Shipped.readAll().constData(), FixedTemplates));
        QVERIFY(ShowWithNewMap("1000", "2", "10"));
        AddRaces(Doc(), {RaceLine("Alpha", "pw", "a@x", "ALT", "ZIP"),
                         RaceLine("Beta", "pw", "b@x", "ALT", "ZIP")});
        ChangeMap(Doc(), [](TMapState& Map) { Map.Texts.GameName = "Spring Cup"; });
        MainForm->UpdateMenus();
    }
    // Writes the map natively to Name in the test folder and loads it back, as the Load
    // command does: the map now belongs to that file.
    QString LoadedFrom(const QString& Name) {
        const QString Path = Folder->File(Name);
        QDir().mkpath(QFileInfo(Path).path());
        const auto Saved = SaveMapWithMethod(Doc(), Settings(), 1, FileNameOf(Path));
        if (!Saved || !Saved->Written())
            return {};
        return MainForm->DocumentActions->LoadFile(1, FileNameOf(Path), false) ? Path : QString();
    }
    void Key(QKeySequence Shortcut) {
        QApplication::setActiveWindow(MainForm);
        QTRY_COMPARE(QApplication::activeWindow(), MainForm);
        QTest::keySequence(MainForm, Shortcut);
    }
    // File > Save as...
    void SaveAs() {
        auto* Action = MainForm->findChild<QAction*>("SaveMapAsAction");
        QVERIFY(Action);
        Action->trigger();
    }
    void Answer(const QString& Name, int FilterIndex) {
        Dialogs->FileAnswers.push_back({Folder->File(Name), FilterIndex});
    }
    QStringList MessageTexts() const {
        QStringList Texts;
        for (const TMessageRecord& M : Dialogs->Messages)
            Texts << M.Caption + ": " + M.Text;
        return Texts;
    }
    // Runs Command with the real file dialog, in which Type is chosen in the type list
    // (by its text; empty keeps it), Typed is typed and Enter pressed. The message box the
    // dialog itself may open is closed, and its text kept in DialogMessage; a dialog still
    // open after Enter is cancelled. TypeShown is the type listed when Enter was pressed.
    void WithRealDialog(std::function<void()> Command, const QString& Type, const QString& Typed) {
        RunFileDialog = StandardFileDialog;
        DialogMessage.clear();
        TypeShown.clear();
        Filters.clear();
        QTimer::singleShot(0, [&] {
            auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(Dialog);
            auto* Types = Dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(Types && Name);
            for (int I = 0; I < Types->count(); ++I)
                Filters << Types->itemText(I);
            if (!Type.isEmpty()) {
                const int Index = Types->findText(Type);
                QVERIFY(Index >= 0);
                Types->setCurrentIndex(Index);
                emit Types->activated(Index); // as a choice in the list does
                emit Types->textActivated(Type);
            }
            Retype(Name, Typed);
            TypeShown = Types->currentText();
            QTimer::singleShot(300, [this] {
                if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    DialogMessage = Box->text();
                    Box->done(QMessageBox::Ok);
                }
            });
            QTest::keyClick(Name, Qt::Key_Return);
            if (Dialog->isVisible())
                Dialog->reject();
        });
        Command();
    }
    // Back to the scripted file dialogs.
    void ScriptedFileDialogs() {
        Dialogs.reset(); // puts back the standard dialogs, so it goes first
        Dialogs = std::make_unique<TScriptedDialogs>();
    }

    QString DialogMessage;
    QString TypeShown;
    QStringList Filters;

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        Start();
    }
    void cleanup() { StopAndClean(); }

    // The quit question's Yes is Save: the map goes back to its own file, in its format,
    // without a dialog; nothing lands in Maps under the game's name.
    void YesAtTheEndSavesTheOwnFile() {
        const QString Own = LoadedFrom("work/cup3.mgn");
        QVERIFY(!Own.isEmpty());
        const QByteArray Before = Folder->Read("work/cup3.mgn");
        ChangeMap(Doc(), [](TMapState& Map) { Map.Planet(3).X = 77; });
        MainForm->UpdateMenus();
        // Enter in any save dialog takes what it proposes.
        std::vector<TFileDialogRequest> Asked;
        RunFileDialog = [&Asked](QWidget*, TFileDialogRequest& Request) {
            Asked.push_back(Request);
            Request.FileName = QDir(Request.Directory).filePath(Request.FileName);
            return true;
        };
        Dialogs->Answers = {QMessageBox::Yes};
        QVERIFY(MainForm->close());
        QCOMPARE(MessageTexts(), QStringList({"Orvandel - Warning: Map was changed - save it ?"}));
        QCOMPARE(Asked.size(), size_t(0));
        const QByteArray After = Folder->Read("work/cup3.mgn");
        QVERIFY(StartsLikeANativeMap(After));
        QVERIFY(After != Before);
        QVERIFY(!QFile::exists(Folder->File("Maps/Spring Cup.mgn")));
        QVERIFY(!Doc().Modified());
    }

    // Ctrl+S on a map loaded from a native file writes it there and keeps the view; on a
    // new map it asks, as Save as does.
    void SaveWritesTheOwnFileAndAsksForANewMap() {
        Key(QKeySequence("Ctrl+S"));
        QCOMPARE(Dialogs->FileRequests.size(), size_t(1));
        QCOMPARE(Dialogs->FileRequests[0].FileName, QString("Spring Cup"));
        QVERIFY(Dialogs->FileRequests[0].Directory.endsWith("/Maps/"));
        QVERIFY(LoadedFrom("work/cup3.mgn").size() > 0);
        ChangeMap(Doc(), [](TMapState& Map) { Map.Planet(3).X = 77; });
        MainForm->UpdateMenus();
        QVERIFY(MainForm->windowTitle().endsWith("cup3.mgn *"));
        MainForm->MapCanvas->View().Scale = 1;
        Key(QKeySequence("Ctrl+S"));
        QCOMPARE(Dialogs->FileRequests.size(), size_t(1));
        QVERIFY(Dialogs->Messages.empty());
        QVERIFY(!Doc().Modified());
        QCOMPARE(MainForm->windowTitle(),
                 QString("Orvandel (Windows Version) - Spring Cup - cup3.mgn"));
        QCOMPARE(MainForm->MapCanvas->View().Scale, 1.0);
        QVERIFY(StartsLikeANativeMap(Folder->Read("work/cup3.mgn")));
    }

    // Save as (Ctrl+Shift+S) always asks, starting at the map's own file; a new map starts
    // in Maps the first time, then in the folder last used, which the open dialog (Ctrl+O,
    // Ctrl+L) starts in too.
    void SaveAsAndOpenStartWhereTheUserWas() {
        Key(QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(Dialogs->FileRequests.size(), size_t(1));
        const TFileDialogRequest New = Dialogs->FileRequests[0];
        QCOMPARE(New.Title, QString("Save map"));
        QCOMPARE(QDir(New.Directory).canonicalPath(), QDir(Folder->File("Maps")).canonicalPath());
        QCOMPARE(New.FileName, QString("Spring Cup"));
        QCOMPARE(New.FilterIndex, 1);

        QDir().mkpath(Folder->File("work"));
        Answer("work/cup3.mgn", 1);
        Key(QKeySequence("Ctrl+Shift+S"));
        QVERIFY(StartsLikeANativeMap(Folder->Read("work/cup3.mgn")));
        Key(QKeySequence("Ctrl+Shift+S"));
        const TFileDialogRequest Own = Dialogs->FileRequests.back();
        QCOMPARE(QDir(Own.Directory).canonicalPath(), QDir(Folder->File("work")).canonicalPath());
        QCOMPARE(Own.FileName, QString("cup3.mgn"));
        QCOMPARE(Own.FilterIndex, 1);

        for (const char* Shortcut : {"Ctrl+O", "Ctrl+L"}) {
            const size_t Asked = Dialogs->FileRequests.size();
            Key(QKeySequence(Shortcut));
            QCOMPARE(Dialogs->FileRequests.size(), Asked + 1);
            const TFileDialogRequest Open = Dialogs->FileRequests.back();
            QCOMPARE(Open.Title, QString("Open map"));
            QCOMPARE(QDir(Open.Directory).canonicalPath(),
                     QDir(Folder->File("work")).canonicalPath());
        }
        // A new map starts in the last folder too, with the game's name.
        Doc().MarkSaved({});
        Key(QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(QDir(Dialogs->FileRequests.back().Directory).canonicalPath(),
                 QDir(Folder->File("work")).canonicalPath());
        QCOMPARE(Dialogs->FileRequests.back().FileName, QString("Spring Cup"));
    }

    // With the type left at "Orvandel maps", a typed "cup.mkg" writes the exchange set and
    // the type list follows; in the open dialog it reads the exchange set back.
    void ATypedExtensionPicksTheFormat() {
        WithRealDialog([this] { SaveAs(); }, {}, "cup.mkg");
        QCOMPARE(TypeShown, QString("Exchange maps (*.mkg)"));
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QVERIFY(!Folder->Read("Maps/cup.mkg").isEmpty());
        QVERIFY(!StartsLikeANativeMap(Folder->Read("Maps/cup.mkg")));
        QVERIFY(!Folder->Read("Maps/cup.map").isEmpty());
        QVERIFY(!Folder->Read("Maps/cup.map.defs").isEmpty());

        const uint32_t Count = Doc().PlanetCount();
        ChangeMap(Doc(), [](TMapState& Map) { Map.Counters.PlanetCount = 0; });
        CountAsSaved(Doc());
        WithRealDialog([this] { MainForm->DocumentActions->OnLoadMap(); }, "Orvandel maps (*.mgn)",
                       "cup.mkg");
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(Doc().PlanetCount(), Count);
        QCOMPARE(Doc().File().Method, 2);

        // The same with the scripted dialog: the name decides, not the type left chosen.
        ScriptedFileDialogs();
        ChangeMap(Doc(), [](TMapState& Map) { Map.Counters.PlanetCount = 0; });
        CountAsSaved(Doc());
        Answer("Maps/cup.mkg", 1);
        MainForm->DocumentActions->OnLoadMap();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(Doc().PlanetCount(), Count);
        // A name without a known extension gets the chosen type's.
        Answer("Maps/cup.v2", 1);
        SaveAs();
        QVERIFY(StartsLikeANativeMap(Folder->Read("Maps/cup.v2.mgn")));
        QVERIFY(!QFile::exists(Folder->File("Maps/cup.v2")));
    }

    // A native map without extension opens from the open dialog with the native type or
    // "All files", and appends with "All files".
    void AFileWithoutExtensionOpens() {
        QVERIFY(LoadedFrom("Maps/nativemap_noext").size() > 0);
        const uint32_t Count = Doc().PlanetCount();
        for (const QString& Type : {QString("Orvandel maps (*.mgn)"), QString("All files (*)")}) {
            ChangeMap(Doc(), [](TMapState& Map) { Map.Counters.PlanetCount = 0; });
            CountAsSaved(Doc());
            WithRealDialog([this] { MainForm->DocumentActions->OnLoadMap(); }, Type,
                           "nativemap_noext");
            QCOMPARE(DialogMessage, QString());
            QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
            QCOMPARE(Doc().PlanetCount(), Count);
            QCOMPARE(Filters, QStringList({"Orvandel maps (*.mgn)", "Exchange maps (*.mkg)",
                                           "All files (*)"}));
        }
        ScriptedFileDialogs();
        Answer("Maps/nativemap_noext", 3);
        MainForm->DocumentActions->OnAppendMap();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QCOMPARE(Doc().PlanetCount(), 2 * Count);
        QCOMPARE(Dialogs->FileRequests.back().Filters.back(), QString("All files (*)"));
        // A file that is no map with "All files": the formats are listed.
        QFile Text(Folder->File("Maps/notes.txt"));
        QVERIFY(Text.open(QIODevice::WriteOnly));
        Text.write("notes\r\n");
        Text.close();
        Answer("Maps/notes.txt", 3);
        MainForm->DocumentActions->OnAppendMap();
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QVERIFY(Dialogs->Messages[0].Text.startsWith(
            "no load format of Define.lst matches \"notes.txt\"; its load formats are:"));
    }

    // An exchange export leaves the map's own file in the title and in the recent maps.
    void AnExportIsNotTheMapsFile() {
        QVERIFY(LoadedFrom("work/cup3.mgn").size() > 0);
        Answer("work/cup3.mkg", 1); // the type left at the native one
        SaveAs();
        QVERIFY2(Dialogs->Messages.empty(), qPrintable(MessageTexts().join("\n")));
        QVERIFY(!StartsLikeANativeMap(Folder->Read("work/cup3.mkg")));
        QCOMPARE(MainForm->windowTitle(),
                 QString("Orvandel (Windows Version) - Spring Cup - cup3.mgn"));
        MainForm->Actions->RecentMapsMenu->aboutToShow();
        QStringList Recent;
        for (QAction* Item : MainForm->Actions->RecentMapsMenu->actions())
            Recent << Item->text();
        QCOMPARE(Recent, QStringList({"&1 cup3.mgn (Orvandel maps)"}));
        // Its Save goes on writing the native file.
        ChangeMap(Doc(), [](TMapState& Map) { Map.Planet(3).X = 77; });
        MainForm->DocumentActions->OnSaveMap();
        QVERIFY(!Doc().Modified());
        QCOMPARE(Dialogs->FileRequests.size(), size_t(1));
    }

    // A map file dropped on the window opens after the Load command's question; a drop of
    // two files is refused.
    void ADroppedFileOpens() {
        QVERIFY(LoadedFrom("Maps/dropped").size() > 0);
        const uint32_t Count = Doc().PlanetCount();
        ChangeMap(Doc(), [](TMapState& Map) { Map.Counters.PlanetCount = 0; });
        MainForm->UpdateMenus();
        QMimeData Two;
        Two.setUrls({QUrl::fromLocalFile(Folder->File("Maps/dropped")),
                     QUrl::fromLocalFile(Folder->File("Maps/other"))});
        QDragEnterEvent Refused(QPoint(20, 20), Qt::CopyAction, &Two, Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(MainForm, &Refused);
        QVERIFY(!Refused.isAccepted());

        QMimeData One;
        One.setUrls({QUrl::fromLocalFile(Folder->File("Maps/dropped"))});
        QDragEnterEvent Enter(QPoint(20, 20), Qt::CopyAction, &One, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(MainForm, &Enter);
        QVERIFY(Enter.isAccepted());
        QDropEvent Drop(QPointF(20, 20), Qt::CopyAction, &One, Qt::LeftButton, Qt::NoModifier);
        Dialogs->Answers = {QMessageBox::No};
        QApplication::sendEvent(MainForm, &Drop);
        QVERIFY(Drop.isAccepted());
        QTRY_COMPARE(Doc().PlanetCount(), Count);
        QCOMPARE(MessageTexts(), QStringList({"Orvandel - Warning: Map was changed - save it ?"}));
        QVERIFY(!Doc().Modified());
        QVERIFY(MainForm->windowTitle().endsWith(" - dropped"));
    }
};

QTEST_MAIN(FileDialogsTest)
#include "FileDialogsTest.moc"
