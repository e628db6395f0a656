#pragma once
// The recovery copies of maps with unsaved changes: while a window's map is modified, a copy
// in the native format is kept in the user's state folder with a small record beside it
// (the file the map belongs to, when the copy was written, which process wrote it). A clean
// exit or a save removes both; after a crash the next start finds them and offers them.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mapfiles/MapFileResult.h"

class TMapDocument;
class TGalaxyConfig;

// $XDG_STATE_HOME/orvandel/recovery, or HOME/.local/state/orvandel/recovery when the
// variable is unset, empty or not an absolute path (as the base directory rules say). Empty
// when neither gives a folder.
std::string RecoveryFolderFor(const char* StateHome, const char* Home);
// The same from the process's environment.
std::string RecoveryFolder();

// The process a copy was written by: its id and the time it started (in the system's clock
// ticks since boot), so that a process that reuses the id later is not mistaken for it.
struct TProcessMark {
    int64_t Pid = 0;
    uint64_t StartTicks = 0; // 0 where the system does not tell it
};
TProcessMark CurrentProcessMark();
// Whether the process Mark names still runs: one with its id runs, and where the start
// time is known, it started at that time.
bool ProcessRunning(const TProcessMark& Mark);

// The record kept beside a recovery copy.
struct TRecoveryRecord {
    std::string OriginalPath; // the file the map belongs to; empty for an unsaved map
    int32_t Method = 0;       // its load method (1 native map, 2 exchange set)
    std::time_t WrittenAt = 0;
    TProcessMark Process;
};
// The record as text (one "Key=Value" line each, a first line naming the kind of file), and
// back. None for a text that is no such record.
std::string RecoveryRecordText(const TRecoveryRecord& Record);
std::optional<TRecoveryRecord> ParseRecoveryRecord(std::string_view Text);

// The two files of one window's recovery copy: "map-PID-N.mgn" and "map-PID-N.info".
struct TRecoverySlot {
    std::string MapPath;
    std::string RecordPath;
};
TRecoverySlot RecoverySlotFor(const std::string& Folder, int64_t Pid, int Window);

// A copy left by a window that no longer runs.
struct TRecoveryOffer {
    TRecoverySlot Slot;
    TRecoveryRecord Record;
};
// The copies in Folder whose writing process no longer runs (Running answers that), newest
// first. A record without its map, or one that cannot be read, is not offered.
std::vector<TRecoveryOffer>
FindRecoveryOffers(const std::string& Folder,
                   const std::function<bool(const TProcessMark&)>& Running = ProcessRunning);

// This window takes over the copy of Offer (its map becomes the one it recovered): the copy
// moves to Own and Own's record is written with Record. False, with nothing changed but a
// partly written record removed, when the files cannot be moved or written.
bool ClaimRecovery(const TRecoveryOffer& Offer, const TRecoverySlot& Own,
                   const TRecoveryRecord& Record);

// Removes a copy and its record (the record first, so a half-removed copy is never offered).
void RemoveRecovery(const TRecoverySlot& Slot);

// The recovery question's text: which map ("the map \"NAME\"" or "an unsaved map") and when
// its copy was written, in local time.
std::string RecoveryQuestionText(const TRecoveryRecord& Record);

// Reads the copy of Offer into Doc, modified and belonging to the file the changes were made
// to (so a save writes that file); Config selects the map's template. A failed read changes
// nothing.
TMapLoadOutcome RecoverMap(TMapDocument& Doc, TGalaxyConfig* Config, const TRecoveryOffer& Offer);
