/*
 * Tracks recovery copies, each a map file with a text record beside it; a copy is on offer only
 * when both exist, the record parses and its writer no longer runs. The record is written as
 * Key=Value lines and parsed back strictly, so a damaged one counts as none. It names the writing
 * process by id and start time. An offer can be claimed, which renames its map into the claiming
 * window's slot, or read into the document, which then gets the original file's path and not the
 * copy's.
 */
#include "core/recovery/RecoveryFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/map/MapImage.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/rules/FileAccess.h"

#ifdef _WIN32
#include <process.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::string_view RecordMark = "Orvandel Recovery Record";
constexpr std::string_view MapExtension = ".mgn";
constexpr std::string_view RecordExtension = ".info";

bool IsAbsolute(const char* Path) {
    return Path && *Path && fs::path(Path).is_absolute();
}

// A path may hold any byte but NUL: line breaks and "%" are written as %0A, %0D and %25.
std::string EscapeLine(std::string_view Text) {
    std::string Out;
    for (const char C : Text) {
        if (C == '%')
            Out += "%25";
        else if (C == '\n')
            Out += "%0A";
        else if (C == '\r')
            Out += "%0D";
        else
            Out += C;
    }
    return Out;
}

// Undoes EscapeLine in one pass. A decoded % is not looked at again, so %250A gives the text %0A
// and not a line break. A % before any other code, or with fewer than two characters after it, is
// kept as it stands.
std::string UnescapeLine(std::string_view Text) {
    std::string Out;
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == '%' && I + 2 < Text.size()) {
            const std::string_view Code = Text.substr(I + 1, 2);
            if (Code == "25" || Code == "0A" || Code == "0D") {
                Out += Code == "25" ? '%' : Code == "0A" ? '\n' : '\r';
                I += 2;
                continue;
            }
        }
        Out += Text[I];
    }
    return Out;
}

// True only when the whole text is one number in T's range: from_chars must stop at the very end,
// so 12x, an empty text, a leading blank and an overflow all fail.
template <typename T> bool ParseNumber(std::string_view Text, T& Value) {
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    return Error == std::errc() && End == Text.data() + Text.size() && !Text.empty();
}

#ifdef __linux__
// Field 22 of /proc/PID/stat: when the process started, in clock ticks since boot. The
// second field (the command name, in parentheses) may hold blanks, so the fields are
// counted from its closing parenthesis.
uint64_t StartTicksOf(int64_t Pid) {
    std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
    std::string Line;
    if (!std::getline(Stat, Line))
        return 0;
    // The last parenthesis, because the command name may hold one itself.
    const size_t Close = Line.rfind(')');
    if (Close == std::string::npos)
        return 0;
    std::string_view Rest = std::string_view(Line).substr(Close + 1);
    // The first field after the name is number 3. Each pass drops the blanks and then the field,
    // until field 22 is at the front.
    for (int Field = 3; Field <= 22; ++Field) {
        const size_t Start = Rest.find_first_not_of(' ');
        if (Start == std::string_view::npos)
            return 0;
        Rest.remove_prefix(Start);
        const size_t End = std::min(Rest.find(' '), Rest.size());
        if (Field == 22) {
            uint64_t Ticks = 0;
            return ParseNumber(Rest.substr(0, End), Ticks) ? Ticks : 0;
        }
        Rest.remove_prefix(End);
    }
    return 0;
}
#else
uint64_t StartTicksOf(int64_t) {
    return 0;
}
#endif

} // namespace

std::string RecoveryFolderFor(const char* StateHome, const char* Home) {
    fs::path Base;
    if (IsAbsolute(StateHome))
        Base = StateHome;
    else if (Home && *Home)
        Base = fs::path(Home) / ".local" / "state";
    else
        return {};
    return (Base / "orvandel" / "recovery").string();
}

std::string RecoveryFolder() {
    return RecoveryFolderFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

TProcessMark CurrentProcessMark() {
#ifdef _WIN32
    const int64_t Pid = _getpid();
#else
    const int64_t Pid = ::getpid();
#endif
    return {Pid, StartTicksOf(Pid)};
}

bool ProcessRunning(const TProcessMark& Mark) {
    // kill() takes 0 and negative ids as process groups, so such a mark must not reach it.
    if (Mark.Pid <= 0)
        return false;
#ifdef _WIN32
    return false;
#else
    // A process of another user counts too: it exists, the system only keeps us from it.
    if (::kill(static_cast<pid_t>(Mark.Pid), 0) != 0 && errno != EPERM)
        return false;
    // An id may have been reused: a mark of process 500 started at 9000 does not match a process
    // 500 started at 12000. When either time is unknown, the id alone decides and the process
    // counts as running, which keeps its copy from being offered.
    const uint64_t Ticks = StartTicksOf(Mark.Pid);
    return Mark.StartTicks == 0 || Ticks == 0 || Ticks == Mark.StartTicks;
#endif
}

// Writes the five keys that ParseRecoveryRecord counts. Only the path needs escaping, as a line
// break in it would start a new line of the record.
std::string RecoveryRecordText(const TRecoveryRecord& Record) {
    std::string Out(RecordMark);
    Out += '\n';
    Out += "Path=" + EscapeLine(Record.OriginalPath) + '\n';
    Out += "Method=" + std::to_string(Record.Method) + '\n';
    Out += "Written=" + std::to_string(static_cast<int64_t>(Record.WrittenAt)) + '\n';
    Out += "Pid=" + std::to_string(Record.Process.Pid) + '\n';
    Out += "Started=" + std::to_string(Record.Process.StartTicks) + '\n';
    return Out;
}

std::optional<TRecoveryRecord> ParseRecoveryRecord(std::string_view Text) {
    TRecoveryRecord Record;
    bool First = true;
    int Found = 0;
    while (!Text.empty()) {
        const size_t End = std::min(Text.find('\n'), Text.size());
        const std::string_view Line = Text.substr(0, End);
        Text.remove_prefix(std::min(End + 1, Text.size()));
        if (First) {
            if (Line != RecordMark)
                return std::nullopt;
            First = false;
            continue;
        }
        const size_t Equals = Line.find('=');
        if (Equals == std::string_view::npos)
            continue;
        // Split at the first =, so a path may hold more of them: Path=/a=b.mgn gives /a=b.mgn.
        const std::string_view Key = Line.substr(0, Equals);
        const std::string_view Value = Line.substr(Equals + 1);
        int64_t Written = 0;
        bool Good = true;
        if (Key == "Path")
            Record.OriginalPath = UnescapeLine(Value);
        else if (Key == "Method")
            Good = ParseNumber(Value, Record.Method);
        else if (Key == "Written")
            Good = ParseNumber(Value, Written);
        else if (Key == "Pid")
            Good = ParseNumber(Value, Record.Process.Pid);
        else if (Key == "Started")
            Good = ParseNumber(Value, Record.Process.StartTicks);
        else
            continue; // a key of a later version
        if (!Good)
            return std::nullopt;
        if (Key == "Written")
            Record.WrittenAt = static_cast<std::time_t>(Written);
        ++Found;
    }
    // An empty text never clears First, and one with fewer than five known lines is incomplete.
    if (First || Found < 5)
        return std::nullopt;
    return Record;
}

// Id and window number together keep the names of running windows apart: process 4711, window 2
// gets map-4711-2.mgn and map-4711-2.info.
TRecoverySlot RecoverySlotFor(const std::string& Folder, int64_t Pid, int Window) {
    const std::string Base =
        (fs::path(Folder) / ("map-" + std::to_string(Pid) + "-" + std::to_string(Window))).string();
    return {Base + std::string(MapExtension), Base + std::string(RecordExtension)};
}

std::vector<TRecoveryOffer>
FindRecoveryOffers(const std::string& Folder,
                   const std::function<bool(const TProcessMark&)>& Running) {
    std::vector<TRecoveryOffer> Offers;
    std::error_code Error;
    fs::directory_iterator Entries(Folder, Error);
    if (Error)
        return Offers;
    for (const fs::directory_entry& Entry : Entries) {
        const fs::path& Path = Entry.path();
        if (Path.extension() != RecordExtension || !Entry.is_regular_file(Error))
            continue;
        std::string Text;
        if (!ReadWholeFile(Path.string(), Text))
            continue;
        const std::optional<TRecoveryRecord> Record = ParseRecoveryRecord(Text);
        // Copies of a live window must stay out: claiming one would move the map away from its
        // writer.
        if (!Record || Running(Record->Process))
            continue;
        // The map is found by the record's name, not by anything in it: map-12-1.info belongs to
        // map-12-1.mgn.
        fs::path MapPath = Path;
        MapPath.replace_extension(MapExtension);
        if (!fs::is_regular_file(MapPath, Error))
            continue;
        Offers.push_back({{MapPath.string(), Path.string()}, *Record});
    }
    // Directory order is unspecified, so the path settles the order of copies written in the same
    // second.
    std::sort(Offers.begin(), Offers.end(), [](const TRecoveryOffer& A, const TRecoveryOffer& B) {
        return A.Record.WrittenAt != B.Record.WrittenAt ? A.Record.WrittenAt > B.Record.WrittenAt
                                                        : A.Slot.MapPath < B.Slot.MapPath;
    });
    return Offers;
}

// The map moves first, since that move can succeed only once: a second window claiming the same
// offer finds the map gone and gets false. The old record stays until the new one is written, so
// that a failed write can be undone by moving the map back.
bool ClaimRecovery(const TRecoveryOffer& Offer, const TRecoverySlot& Own,
                   const TRecoveryRecord& Record) {
    std::error_code Error;
    fs::rename(Offer.Slot.MapPath, Own.MapPath, Error);
    if (Error)
        return false;
    if (!SavePrivateFileSafely(Own.RecordPath, RecoveryRecordText(Record))) {
        fs::rename(Own.MapPath, Offer.Slot.MapPath, Error); // the old record still names it
        return false;
    }
    // If the old record cannot be removed, the claim still holds: with its map gone,
    // FindRecoveryOffers passes it over.
    fs::remove(Offer.Slot.RecordPath, Error);
    return true;
}

void RemoveRecovery(const TRecoverySlot& Slot) {
    // Errors are dropped, and a file already gone is none, so a slot never written may be passed.
    std::error_code Error;
    fs::remove(Slot.RecordPath, Error);
    fs::remove(Slot.MapPath, Error);
}

std::string RecoveryQuestionText(const TRecoveryRecord& Record) {
    const std::string Which =
        Record.OriginalPath.empty()
            ? std::string("an unsaved map")
            : "the map \"" + fs::path(Record.OriginalPath).filename().string() + "\"";
    char When[64] = "";
    std::tm Local{};
    const std::time_t Time = Record.WrittenAt;
#ifdef _WIN32
    localtime_s(&Local, &Time);
#else
    localtime_r(&Time, &Local);
#endif
    std::strftime(When, sizeof When, "%Y-%m-%d %H:%M", &Local);
    return "Orvandel ended without saving the changes to " + Which +
           ". A recovery copy of them was kept at " + When + ".";
}

TMapLoadOutcome RecoverMap(TMapDocument& Doc, TGalaxyConfig* Config, const TRecoveryOffer& Offer) {
    // Read into an image of its own first, so that a copy that cannot be read never reaches Doc.
    TMapImage Image;
    TMapLoadOutcome Outcome = ReadNativeMap(Offer.Slot.MapPath, nullptr, Image);
    if (!Outcome.Done())
        return Outcome;
    // An exception from the commit becomes a BadContent outcome, so the caller learns of both
    // failures in the same way.
    try {
        Doc.CommitRecovered(std::move(Image), Config,
                            TDocumentFile{Offer.Record.OriginalPath, Offer.Record.Method});
    } catch (const std::exception& Problem) {
        // The template the copy names cannot be selected; it stands on line 3.
        Outcome.Result = TMapLoadResult::BadContent;
        SetMapFileError(Outcome.Error, Offer.Slot.MapPath, Problem.what(), 3);
    }
    return Outcome;
}
