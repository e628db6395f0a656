#pragma once
// What the map readers and writers give back: a small result code (Done / Written is 0)
// that the calling command turns into its own message, and an optional TMapFileError that
// says why, with the warnings the reader gave on the way for the caller to show.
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

// Fills Error (when given) with the file, the reason and the line of a bad line; the
// warnings stay.
void SetMapFileError(TMapFileError* Error, const std::string& FileName, std::string Reason,
                     uint32_t Line = 0);
// Adds a warning to Error (when given).
void AddMapWarning(TMapFileError* Error, std::string Text, std::string Detail = {});
