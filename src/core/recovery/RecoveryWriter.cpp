/*
 * Works out when a changed map is due for a recovery copy and writes that copy on a worker thread.
 * Start takes a snapshot on the calling thread, and the worker reads only that, not the document.
 * One worker runs at a time, and its outcome is kept under a lock.
 */
#include "core/recovery/RecoveryWriter.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/rules/FileAccess.h"

namespace fs = std::filesystem;

void TAutoSaveSchedule::Changed(int64_t Now) {
    if (!Pending)
        FirstChange = Now;
    Pending = true;
    LastChange = Now;
}

void TAutoSaveSchedule::Written(int64_t Now) {
    Pending = false;
    LastWrite = Now;
}

void TAutoSaveSchedule::Clean() {
    Pending = false;
}

// With Quiet 5 and Interval 60, say, changes from 100 to 103 are due at 108, and unbroken ones at
// 160 at the latest; an earlier write at 90 moves the 108 to 150.
std::optional<int64_t> TAutoSaveSchedule::DueAt() const {
    if (!Pending)
        return std::nullopt;
    const int64_t AfterBurst = std::min(LastChange + Quiet, FirstChange + Interval);
    return LastWrite ? std::max(AfterBurst, *LastWrite + Interval) : AfterBurst;
}

TRecoveryWriter::TRecoveryWriter(TRecoverySlot Slot) : Files(std::move(Slot)) {}

TRecoveryWriter::~TRecoveryWriter() {
    Wait();
}

bool TRecoveryWriter::Start(const TMapDocument& Doc, const std::string& TemplateName,
                            const TRecoveryRecord& Record) {
    if (Running.load())
        return false;
    // A finished thread is still joinable, and assigning over it would end the program.
    if (Worker.joinable())
        Worker.join();
    TakeNativeMapSnapshot(Doc, TemplateName, Snapshot);
    // Set before the thread starts: a quick worker could otherwise clear it first and leave it
    // true for good.
    Running = true;
    Written = true;
    Worker = std::thread(&TRecoveryWriter::Write, this, Record);
    return true;
}

void TRecoveryWriter::Wait() {
    if (Worker.joinable())
        Worker.join();
}

std::optional<std::string> TRecoveryWriter::LastFailure() {
    const std::lock_guard Lock(FailureLock);
    return Failure;
}

void TRecoveryWriter::Remove() {
    // A worker still writing would bring the files back after their removal.
    Wait();
    RemoveRecovery(Files);
    Written = false;
}

void TRecoveryWriter::Write(TRecoveryRecord Record) {
    std::optional<std::string> Reason;
    try {
        // The folder is the user's alone: the copies may hold the races' passwords.
        const fs::path Folder = fs::path(Files.MapPath).parent_path();
        std::error_code Error;
        fs::create_directories(Folder, Error);
        if (!Error)
            fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::replace, Error);
        // The map goes first, because it is the record that puts a copy on offer.
        const bool Done =
            !Error && SavePrivateFileSafely(Files.MapPath, NativeMapText(Snapshot), &Error) &&
            SavePrivateFileSafely(Files.RecordPath, RecoveryRecordText(Record), &Error);
        if (!Done)
            Reason = Error ? Error.message() : std::string("the recovery copy was not written");
    } catch (const std::exception& Problem) {
        // No memory for the text: the worker must not end the program.
        Reason = Problem.what();
    }
    {
        const std::lock_guard Lock(FailureLock);
        Failure = std::move(Reason);
    }
    // Comes last, since Start may refill Snapshot from here on.
    Running = false;
}
