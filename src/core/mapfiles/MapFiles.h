#pragma once
// Readers and writers of the map files. Each returns a small result code, 0 for success;
// the calling command turns it into its own message.
#include <cstdint>
#include <functional>
#include <string>

// Native map file ("Orvandel Save File"): 0 written, 1 failed.
int32_t SaveNativeMap(const std::string& FileName);
// Mode 0 replaces the map, 1 appends. 0 done; 1 cannot open/read the first two lines;
// 2 body unreadable or a precondition fails; 3 not a native map file; 4 other version.
int32_t LoadNativeMap(const std::string& FileName, int32_t Mode);

// Exchange file set (main file, B.map, B.map.defs): 0 written, 1 failed.
int32_t SaveExchangeMap(const std::string& FileName);
// Append 0 load, 1 append, other: nothing (0). 0 done; 1 failure; 2 bad planet line.
int32_t LoadExchangeMap(const std::string& FileName, int32_t Append);

// Turn-zero full report: 0 written; 5 fewer race lines than RaceCount; 1 failed.
int32_t SaveTurnZeroReport(const std::string& FileName);

// The planet file name of an exchange set: FileName without a final ".mkg" + ".map".
std::string ExchangePlanetFileName(const std::string& FileName);

// Where the loaders' warnings go ("Doesn't Orvandel Map-file !", ...): message boxes in
// the program, standard error in the command-line tool. With no sink nothing is shown.
using TMessageSink = std::function<void(const std::string& Text)>;
void SetMapWarningSink(TMessageSink Sink);
void ShowMapWarning(const std::string& Text);
