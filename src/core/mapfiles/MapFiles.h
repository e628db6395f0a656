#pragma once
// Readers and writers of the map files. Each returns a small result code (Done / Written
// is 0); the calling command turns it into its own message. An optional TMapFileError
// tells why a reader or writer failed, for callers that show more than the message.
#include <cstdint>
#include <functional>
#include <string>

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

// Why a reader or writer failed, as far as it can tell: the file concerned, the reason (the
// system's, such as "No space left on device", or the reader's) and the line of a bad line
// (0 when no line is concerned). Empty when nothing is known.
struct TMapFileError {
    std::string FileName;
    std::string Reason;
    uint32_t Line = 0;

    bool Empty() const { return FileName.empty() && Reason.empty(); }
    // "FileName: line 7: Reason", leaving out what is not known.
    std::string Text() const;
};

// Native map file ("Orvandel Save File"): Written or Failed.
TMapSaveResult SaveNativeMap(const std::string& FileName, TMapFileError* Error = nullptr);
// Replaces the map, or appends to it. Done; Failed when the first two lines cannot be read;
// BadContent; NotNativeMap; OtherVersion.
TMapLoadResult LoadNativeMap(const std::string& FileName, bool Append,
                             TMapFileError* Error = nullptr);

// Exchange file set (main file, B.map, B.map.defs): Written or Failed.
TMapSaveResult SaveExchangeMap(const std::string& FileName, TMapFileError* Error = nullptr);
// Replaces the map, or appends to it. Done; Failed; BadContent for a bad planet line.
TMapLoadResult LoadExchangeMap(const std::string& FileName, bool Append,
                               TMapFileError* Error = nullptr);

// Turn-zero full report: Written; FewRaceLines; Failed.
TMapSaveResult SaveTurnZeroReport(const std::string& FileName, TMapFileError* Error = nullptr);

// The planet file name of an exchange set: FileName without a final ".mkg" + ".map".
std::string ExchangePlanetFileName(const std::string& FileName);

// Where the loaders' warnings go ("Doesn't Orvandel Map-file !", ...): message boxes in
// the program, standard error in the command-line tool. With no sink nothing is shown.
// Detail, when not empty, says what is wrong and what to do; the program shows it as the
// message box's detail text.
using TMessageSink = std::function<void(const std::string& Text, const std::string& Detail)>;
void SetMapWarningSink(TMessageSink Sink);
void ShowMapWarning(const std::string& Text, const std::string& Detail = {});
