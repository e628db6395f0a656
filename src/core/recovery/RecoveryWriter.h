#pragma once
// Writing one window's recovery copy off the GUI thread, and when to write it.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/mapfiles/NativeMapFile.h"
#include "core/recovery/RecoveryFiles.h"

// When the next recovery copy is due, in milliseconds of any steady clock. A copy follows a
// burst of edits once they have paused for Quiet, or Interval after the burst began while
// it goes on; and never sooner than Interval after the previous copy.
class TAutoSaveSchedule {
public:
    static constexpr int64_t Interval = 30000;
    static constexpr int64_t Quiet = 2000;

    // The map was changed at Now and differs from its file.
    void Changed(int64_t Now);
    // A copy of the map as it was at Now is being written.
    void Written(int64_t Now);
    // The map no longer differs from its file (saved, loaded, undone to it): nothing is due.
    void Clean();
    // When the next copy is due; none while nothing has changed since the last one.
    std::optional<int64_t> DueAt() const;

private:
    bool Pending = false;
    int64_t FirstChange = 0;
    int64_t LastChange = 0;
    std::optional<int64_t> LastWrite;
};

// One window's recovery copy. Start takes a snapshot of the document on the calling thread
// (a copy of its records and texts) and formats and writes it on a worker thread, through
// the safe writer, readable by the user only; the record follows the map, so a record
// always names a whole copy.
class TRecoveryWriter {
public:
    explicit TRecoveryWriter(TRecoverySlot Slot);
    // Waits for a write that still runs.
    ~TRecoveryWriter();
    TRecoveryWriter(const TRecoveryWriter&) = delete;
    TRecoveryWriter& operator=(const TRecoveryWriter&) = delete;

    // Takes the snapshot of Doc (its template named TemplateName) and starts writing it with
    // Record. False, with nothing taken, while the previous write still runs.
    bool Start(const TMapDocument& Doc, const std::string& TemplateName,
               const TRecoveryRecord& Record);
    bool Busy() const { return Running.load(); }
    // Waits until no write runs.
    void Wait();
    // Why the last finished write failed; none when it succeeded or none finished yet.
    std::optional<std::string> LastFailure();
    // Waits, then removes the copy and its record.
    void Remove();
    // The copy now stands in Slot (the window took over a recovered copy there).
    void Adopted() { Written = true; }
    // A copy of this window may be on the disk.
    bool HasCopy() const { return Written; }
    const TRecoverySlot& Slot() const { return Files; }

private:
    void Write(TRecoveryRecord Record);

    TRecoverySlot Files;
    TNativeMapSnapshot Snapshot; // read by the worker only while Running
    std::thread Worker;
    std::atomic<bool> Running{false};
    std::mutex FailureLock;
    std::optional<std::string> Failure;
    bool Written = false;
};
