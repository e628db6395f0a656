#pragma once
// What the map readers and writers give back: one value (TMapLoadOutcome, TMapSaveOutcome)
// holding a small result code (Done / Written is 0) that the calling command turns into its
// own message, and a TMapFileError that says why, with the warnings the reader gave on the
// way for the caller to show.
#include <cstdint>
#include <string>
#include <vector>

// The readers' results.
enum class TMapLoadResult : int32_t {
    Done = 0,
    Failed = 1,       // a file cannot be read, or the exchange set is refused
    BadContent = 2,   // native body unreadable or a precondition fails; bad exchange planet line
    NotNativeMap = 3, // the first line is not the native file mark
    OtherVersion = 4, // a native map of another version
};

// The writers' results.
enum class TMapSaveResult : int32_t {
    Written = 0,
    Failed = 1,
    FewRaceLines = 5, // turn-zero report: fewer race lines than RaceCount
};

// A warning a reader gives ("Doesn't Orvandel Map-file !"): the program shows it in a
// message box before its own error message, the command-line tool prints it. Detail, when
// not empty, says what is wrong and what to do.
struct TMapWarning {
    std::string Text;
    std::string Detail;
};

// Why a reader or writer failed, as far as it can tell: the file concerned, the reason (the
// system's, such as "No space left on device", or the reader's) and the line of a bad line
// (0 when no line is concerned); and the warnings given on the way, in order.
struct TMapFileError {
    std::string FileName;
    std::string Reason;
    uint32_t Line = 0;
    std::vector<TMapWarning> Warnings;

    // True when no file, reason or line is known (warnings aside).
    bool Empty() const { return FileName.empty() && Reason.empty(); }
    // "FileName: line 7: Reason", leaving out what is not known.
    std::string Text() const;
};

// What a reader gives back: its result code and, beside it, why it failed and the warnings
// it gave on the way (a load that is Done may have given warnings too).
struct TMapLoadOutcome {
    TMapLoadResult Result = TMapLoadResult::Done;
    TMapFileError Error;

    bool Done() const { return Result == TMapLoadResult::Done; }
};

// What a writer gives back: its result code and, beside it, why it failed.
struct TMapSaveOutcome {
    TMapSaveResult Result = TMapSaveResult::Written;
    TMapFileError Error;

    bool Written() const { return Result == TMapSaveResult::Written; }
};

// A writer's failure: Result, with the file and the reason.
TMapSaveOutcome SaveFailure(const std::string& FileName, std::string Reason,
                            TMapSaveResult Result = TMapSaveResult::Failed);

// Sets the file, the reason and the line of a bad line; the warnings stay.
void SetMapFileError(TMapFileError& Error, const std::string& FileName, std::string Reason,
                     uint32_t Line = 0);
// Adds a warning.
void AddMapWarning(TMapFileError& Error, std::string Text, std::string Detail = {});
