/*
 * Keeps a recovery copy of a window's modified map and offers a copy that another window left
 * behind. DocumentChanged passes each change to the schedule and starts a single-shot timer; when
 * it runs out, WriteCopy hands the map to the writer and tells the schedule so. Finish removes the
 * copy, while OfferRecovery can take a found copy over as this window's own. Without a recovery
 * folder Writer stays null, and no copy is written or offered.
 */
#include "gui/mainwindow/AutoSave.h"

#include <QMessageBox>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/document/MapDocument.h"
#include "core/recovery/RecoveryFiles.h"
#include "core/settings/Settings.h"
#include "gui/mainwindow/DocumentActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/painting/AnsiText.h"
#include "gui/widgets/DialogHooks.h"

namespace {

// Each window of the process keeps a copy of its own.
int NextWindowNumber() {
    // Counted up before it is returned, so the first window gets 1. Together with the process id
    // the number keeps the slots of several running programs apart.
    static std::atomic<int> Windows{0};
    return ++Windows;
}

// A failed copy is said in the status bar: a message box every half minute would be worse
// than the failure.
QString CopyFailureText(const std::string& Reason) {
    return "The recovery copy could not be written: " + QString::fromStdString(Reason);
}

} // namespace

TAutoSave::TAutoSave(TMapDocument& ADoc, TSettings& ASettings, TMainForm& AWindow)
    : QObject(&AWindow), Doc(ADoc), Settings(ASettings), Window(AWindow) {
    const std::string Folder = RecoveryFolder();
    if (!Folder.empty())
        Writer = std::make_unique<TRecoveryWriter>(
            RecoverySlotFor(Folder, CurrentProcessMark().Pid, NextWindowNumber()));
    Timer.setSingleShot(true);
    // The schedule's times are milliseconds since this start, not times of day, so setting the
    // system clock does not move a due copy.
    Clock.start();
    connect(&Timer, &QTimer::timeout, this, &TAutoSave::WriteCopy);
}

TAutoSave::~TAutoSave() = default; // the writer waits for its worker

TRecoverySlot TAutoSave::Slot() const {
    return Writer ? Writer->Slot() : TRecoverySlot{};
}

int TAutoSave::MillisecondsToNextCopy() const {
    const std::optional<int64_t> Due = Plan.DueAt();
    // Due at 30000 with the clock at 12000 gives 18000. A due time already past gives 0, because a
    // negative value is kept for "none due".
    return Due ? int(std::max<int64_t>(0, *Due - Clock.elapsed())) : -1;
}

void TAutoSave::DocumentChanged() {
    if (!Writer)
        return;
    if (Doc.Loaded() && Doc.Modified()) {
        Plan.Changed(Clock.elapsed());
        Schedule();
        return;
    }
    // The plan and the timer are both reset, so that no copy of an unchanged map falls due later.
    Plan.Clean();
    Timer.stop();
    if (Writer->HasCopy())
        Writer->Remove();
}

void TAutoSave::Schedule() {
    const int Wait = MillisecondsToNextCopy();
    // Starting a running timer replaces its wait, so many changes in a row still leave one timeout
    // pending.
    if (Wait >= 0)
        Timer.start(Wait);
}

void TAutoSave::WriteCopy() {
    // The map may have been saved or closed since the timer was started, so its state is tested
    // again.
    if (!Writer || !Doc.Loaded() || !Doc.Modified())
        return;
    if (Writer->Busy()) {
        // The plan is left alone here, so the copy still counts as due when the timer tries again.
        Timer.start(200); // the previous copy is still being written
        return;
    }
    // A failure is known only once the worker has ended, so that of the previous copy is shown
    // when the next one is about to start.
    if (const std::optional<std::string> Failure = Writer->LastFailure())
        Window.SetStatusText(2, CopyFailureText(*Failure));
    TRecoveryRecord Record;
    Record.OriginalPath = Doc.File().Path;
    Record.Method = Doc.File().Method;
    Record.WrittenAt = std::time(nullptr);
    Record.Process = CurrentProcessMark();
    Writer->Start(Doc, Settings.GalaxyConfig().TemplateName, Record);
    // The schedule counts from the start of the write; the worker may still be busy with it.
    Plan.Written(Clock.elapsed());
}

void TAutoSave::WaitForWrite() {
    if (Writer)
        Writer->Wait();
}

void TAutoSave::Finish() {
    // Stopped before the removal, or a timeout could write a new copy after it.
    Timer.stop();
    if (Writer)
        Writer->Remove();
}

bool TAutoSave::OfferRecovery() {
    if (!Writer)
        return false;
    // The search covers the folder this window's own slot lies in.
    const std::vector<TRecoveryOffer> Offers =
        FindRecoveryOffers(std::filesystem::path(Writer->Slot().MapPath).parent_path().string());
    if (Offers.empty())
        return false;
    // One at a time: the others stay for the next start.
    const TRecoveryOffer& Offer = Offers.front();
    const std::string& Original = Offer.Record.OriginalPath;
    std::error_code Error;
    // The overload with an error code gives false for a path that cannot be examined, where the
    // other would throw. A map that was never saved has an empty path and gets no "Open" button.
    const bool SavedFileExists =
        !Original.empty() && std::filesystem::is_regular_file(Original, Error);

    TMessageRequest Request;
    Request.Icon = QMessageBox::Question;
    Request.Caption = "Orvandel - Attention";
    Request.Text = FromAnsi(RecoveryQuestionText(Offer.Record));
    Request.Buttons = QMessageBox::Yes | QMessageBox::Discard;
    if (SavedFileExists)
        Request.Buttons |= QMessageBox::Open;
    Request.DefaultButton = QMessageBox::Yes;
    Request.ButtonTexts = {{QMessageBox::Yes, "Recover"},
                           {QMessageBox::Open, "Open the saved file"},
                           {QMessageBox::Discard, "Discard"}};
    const QMessageBox::StandardButton Answer = ShowMessageRequest(&Window, Request);

    if (Answer == QMessageBox::Discard) {
        RemoveRecovery(Offer.Slot);
        return false;
    }
    if (Answer == QMessageBox::Open && SavedFileExists) {
        const bool Read = Window.DocumentActions->LoadFile(Offer.Record.Method, Original, false);
        // Removed only after the file was read: a failed load leaves the copy for another start.
        if (Read)
            RemoveRecovery(Offer.Slot);
        return Read;
    }
    if (Answer != QMessageBox::Yes)
        return false; // the box was closed otherwise: the copy stays for the next start
    const TMapLoadOutcome Outcome = RecoverMap(Doc, &Settings.GalaxyConfig(), Offer);
    if (!Outcome.Done()) {
        Window.ShowError("Error encounter while loading map !", FromAnsi(Outcome.Error.Text()),
                         QMessageBox::Warning);
        Window.UpdateMenus();
        return false;
    }
    // The copy is this window's now: it stays until the map is saved or the window ends.
    TRecoveryRecord Record = Offer.Record;
    Record.Process = CurrentProcessMark();
    // The writer is told of the copy only when the claim worked, so it does not count a file it
    // has not got.
    if (ClaimRecovery(Offer, Writer->Slot(), Record))
        Writer->Adopted();
    // On the "Open" way LoadFile refreshes menus and view; here the map was filled by RecoverMap
    // directly, so it is done by hand.
    Window.UpdateMenus();
    Window.MapCanvas->ResetView();
    Window.MapCanvas->update();
    return true;
}
