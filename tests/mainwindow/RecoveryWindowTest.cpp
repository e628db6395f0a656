// The recovery copy in the window: a copy a killed window left is offered at the start
// with the real question, and Recover, Open the saved file and Discard do what they say;
// a copy of a window still running is not offered; the window writes its own copy of a
// changed map and removes it when the map is saved or the program ends.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EndedProcess.h"
#include "FileBytes.h"
#include "SampleMap.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/editing/PlanetEdits.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/recovery/RecoveryFiles.h"
#include "core/recovery/RecoveryWriter.h"
#include "core/rules/FileAccess.h"
#include "core/settings/Settings.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/mainwindow/AutoSave.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"

namespace fs = std::filesystem;

namespace {

const char* const Formats = "[Exchange]\r\nSaveCount=1\r\n"
                            "Save1=1,\"*.mgn\",\"Native maps\"\r\n"
                            "LoadCount=1\r\n"
                            "Load1=1,\"*.mgn\",\"Native maps\"\r\n";

// Answers the next message box with the button captioned Caption, keeping its text.
void AnswerMessageBox(const QString& Caption, QString& Text, QStringList& Buttons) {
    auto* Timer = new QTimer;
    Timer->setInterval(10);
    QObject::connect(Timer, &QTimer::timeout, [Timer, Caption, &Text, &Buttons] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Box->isVisible())
            return;
        Timer->stop();
        Timer->deleteLater();
        Text = Box->text();
        for (QAbstractButton* Button : Box->buttons())
            Buttons << Button->text();
        for (QAbstractButton* Button : Box->buttons())
            if (Button->text() == Caption) {
                QTest::mouseClick(Button, Qt::LeftButton);
                return;
            }
        Box->reject();
    });
    Timer->start();
}

} // namespace

class RecoveryWindowTest : public QObject, TWindowTest {
    Q_OBJECT

    std::string Original;  // the map's saved file
    std::string SavedText; // its bytes
    std::string EditedText;
    TRecoverySlot Left; // the copy the killed window left

    std::string TextOf(const TMapDocument& Map) {
        TNativeMapSnapshot Snapshot;
        TakeNativeMapSnapshot(Map, Settings().GalaxyConfig().TemplateName, Snapshot);
        return NativeMapText(Snapshot);
    }

    // Starts the program, and leaves what a window killed after its edits leaves: the saved
    // file of a map, and a recovery copy of it with a planet changed, written by Process.
    bool StartAfterCrash(const TProcessMark& Process) {
        if (!StartIn(Formats, FixedTemplates))
            return false;
        Original = Folder->Path() + "Maps/Galaxy.mgn";
        TMapDocument Map;
        TMapImage Image = SmallMapImage();
        for (size_t I = 0; I < Image.Planets.size(); ++I)
            if (uint32_t(Image.Planets[I].Race) > Image.RaceCount)
                Image.Planets[I].Race = 0;
        CommitImage(Map, std::move(Image));
        fs::create_directories(fs::path(Original).parent_path());
        if (!SaveNativeMap(Map, Settings(), Original).Written())
            return false;
        SavedText = ReadFileBytes(Original);
        TPlanetRecord Changed = Map.Planet(1);
        Changed.Y = 77.5;
        SetPlanetName(Changed, "Recovered");
        Map.Apply(MakeChangePlanetStep(1, Changed));
        EditedText = TextOf(Map);
        TRecoveryRecord Record;
        Record.OriginalPath = Original;
        Record.Method = 1;
        Record.WrittenAt = std::time(nullptr);
        Record.Process = Process;
        // Window 99: no window of this process has that number, even when Process is this one.
        TRecoveryWriter Writer(RecoverySlotFor(RecoveryFolder(), Process.Pid, 99));
        Writer.Start(Map, Settings().GalaxyConfig().TemplateName, Record);
        Writer.Wait();
        Left = Writer.Slot();
        return !Writer.LastFailure();
    }

    // Shows the window; its first activation asks the recovery question, answered with
    // the button Caption.
    void ShowAndAnswer(const QString& Caption, QString& Text, QStringList& Buttons) {
        const TMessageRequestFunction Scripted = ShowMessageRequest;
        ShowMessageRequest = StandardMessageRequest; // the real question
        AnswerMessageBox(Caption, Text, Buttons);
        MainForm->show();
        QTRY_VERIFY(!Text.isEmpty());
        ShowMessageRequest = Scripted;
    }

private slots:
    void cleanup() {
        StopAndClean();
        std::error_code Error;
        fs::remove_all(RecoveryFolder(), Error);
    }

    void recoverOpensTheEditedMapAttachedToItsFile() {
        QVERIFY(StartAfterCrash(EndedProcess()));
        QString Text;
        QStringList Buttons;
        ShowAndAnswer("Recover", Text, Buttons);
        QVERIFY2(Text.contains("the map \"Galaxy.mgn\""), qPrintable(Text));
        QCOMPARE(Buttons.size(), 3);
        QVERIFY(Buttons.contains("Open the saved file") && Buttons.contains("Discard"));
        QTRY_VERIFY(Doc().Loaded());
        QVERIFY(!GenerateForm().isVisible());
        QVERIFY(Doc().Modified());
        QCOMPARE(Doc().File().Path, Original);
        QCOMPARE(TextOf(Doc()), EditedText);
        QVERIFY(MainForm->windowTitle().endsWith(" *"));
        // The copy is this window's now, and no longer one a new start would offer.
        QVERIFY(!fs::exists(Left.MapPath));
        QCOMPARE(ReadFileBytes(MainForm->AutoSave->Slot().MapPath), EditedText);
        QVERIFY(FindRecoveryOffers(RecoveryFolder()).empty());

        // Saving writes the edited map to its file, and the copy goes.
        Dialogs->FileAnswers.push_back({QString::fromStdString(Original), 1});
        QVERIFY(MainForm->DocumentActions->SaveMap());
        QCOMPARE(ReadFileBytes(Original), EditedText);
        QVERIFY(!Doc().Modified());
        QVERIFY(!fs::exists(MainForm->AutoSave->Slot().MapPath));
        QVERIFY(!fs::exists(MainForm->AutoSave->Slot().RecordPath));
    }

    void openTheSavedFileDropsTheCopy() {
        QVERIFY(StartAfterCrash(EndedProcess()));
        QString Text;
        QStringList Buttons;
        ShowAndAnswer("Open the saved file", Text, Buttons);
        QTRY_VERIFY(Doc().Loaded());
        QVERIFY(!Doc().Modified());
        QCOMPARE(TextOf(Doc()), SavedText);
        QVERIFY(!fs::exists(Left.MapPath));
        QVERIFY(!fs::exists(Left.RecordPath));
    }

    void discardDropsTheCopyAndGoesOnAsUsual() {
        QVERIFY(StartAfterCrash(EndedProcess()));
        bool GenerationShown = false;
        WhenShown(&GenerateForm(), [this, &GenerationShown] {
            GenerationShown = true;
            GenerateForm().reject();
        });
        QString Text;
        QStringList Buttons;
        ShowAndAnswer("Discard", Text, Buttons);
        QTRY_VERIFY(GenerationShown);
        QVERIFY(!fs::exists(Left.MapPath));
        QVERIFY(!fs::exists(Left.RecordPath));
        QVERIFY(!Doc().Loaded());
    }

    void anUnsavedMapOffersNoSavedFile() {
        QVERIFY(StartIn(Formats, FixedTemplates));
        TMapDocument Map;
        BuildSmallMap(Map);
        TPlanetRecord Planet = Map.Planet(0);
        Planet.Race = 0;
        Map.Apply(MakeChangePlanetStep(0, Planet));
        for (uint32_t I = 0; I < Map.PlanetCount(); ++I)
            if (uint32_t(Map.Planet(I).Race) > Map.RaceCount()) {
                Planet = Map.Planet(I);
                Planet.Race = 0;
                Map.Apply(MakeChangePlanetStep(I, Planet));
            }
        TRecoveryRecord Record;
        Record.WrittenAt = std::time(nullptr);
        Record.Process = EndedProcess();
        TRecoveryWriter Writer(RecoverySlotFor(RecoveryFolder(), Record.Process.Pid, 1));
        Writer.Start(Map, Settings().GalaxyConfig().TemplateName, Record);
        Writer.Wait();
        QString Text;
        QStringList Buttons;
        ShowAndAnswer("Recover", Text, Buttons);
        QVERIFY2(Text.contains("an unsaved map"), qPrintable(Text));
        QVERIFY(!Buttons.contains("Open the saved file"));
        QTRY_VERIFY(Doc().Loaded());
        QVERIFY(Doc().Modified());
        QVERIFY(Doc().File().Path.empty());
        QCOMPARE(TextOf(Doc()), TextOf(Map));
    }

    void aCopyOfARunningWindowIsNotOffered() {
        QVERIFY(StartAfterCrash(CurrentProcessMark()));
        QVERIFY(ShowWithNewMap());
        QVERIFY(Dialogs->Messages.empty());
        QVERIFY(fs::exists(Left.MapPath));
    }

    void aChangedMapGetsACopyThatASaveOrTheEndRemoves() {
        QVERIFY(StartIn(Formats, FixedTemplates));
        QVERIFY(ShowWithNewMap()); // generated: modified, no file yet
        TAutoSave& AutoSave = *MainForm->AutoSave;
        // Due after a pause (unless a slow machine has written it already).
        const int Due = AutoSave.MillisecondsToNextCopy();
        QVERIFY2(Due <= TAutoSaveSchedule::Quiet, qPrintable(QString::number(Due)));
        AutoSave.WriteCopy();
        AutoSave.WaitForWrite();
        QCOMPARE(AutoSave.MillisecondsToNextCopy(), -1);
        const TRecoverySlot Slot = AutoSave.Slot();
        QCOMPARE(ReadFileBytes(Slot.MapPath), TextOf(Doc()));
        struct stat Info {};
        QCOMPARE(::stat(Slot.MapPath.c_str(), &Info), 0);
        QCOMPARE(Info.st_mode & 0777, 0600u);
        // The running window's copy is no offer.
        QVERIFY(FindRecoveryOffers(RecoveryFolder()).empty());

        const QString Saved = Folder->File("Saved.mgn");
        Dialogs->FileAnswers.push_back({Saved, 1});
        QVERIFY(MainForm->DocumentActions->SaveMap());
        QVERIFY(!fs::exists(Slot.MapPath));
        QCOMPARE(AutoSave.MillisecondsToNextCopy(), -1);

        // An edit makes a copy due again; the end of the program removes it.
        Doc().SetSelected(0, true);
        Doc().Apply(MakeDeleteStep());
        MainForm->UpdateMenus();
        QVERIFY(AutoSave.MillisecondsToNextCopy() >= 0);
        AutoSave.WriteCopy();
        AutoSave.WaitForWrite();
        QVERIFY(fs::exists(Slot.MapPath));
        StopAndClean();
        QVERIFY(!fs::exists(Slot.MapPath));
        QVERIFY(!fs::exists(Slot.RecordPath));
    }
};

QTEST_MAIN(RecoveryWindowTest)
#include "RecoveryWindowTest.moc"
