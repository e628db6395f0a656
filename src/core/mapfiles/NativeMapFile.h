#pragma once
// The native map file ("Orvandel Save File"): the version, the template, the game texts,
// the counts line, the race lines and one line per planet.
#include <cstdint>
#include <string>

#include "core/map/MapImage.h"
#include "core/mapfiles/MapFileResult.h"

class TMapDocument;
class TSettings;
class TTextPieces;

// Whether the file's first line is the native map's mark (what the desktop's MIME type
// recognises too). False for a file that can't be read.
bool HasNativeMapMark(const std::string& FileName);

// Writes Doc's map, naming the template selected in Settings: Written, and the map counts
// as saved and belongs to FileName now (Doc.MarkSaved), or Failed with Doc unchanged.
TMapSaveOutcome SaveNativeMap(TMapDocument& Doc, const TSettings& Settings,
                              const std::string& FileName);
// The native file's text of Doc's map naming TemplateName, into Out.
void WriteNativeMapText(const TMapDocument& Doc, const std::string& TemplateName, TTextPieces& Out);

// The map an append is read against: the planets, races and race lines it already holds.
struct TAppendBase {
    uint32_t PlanetCount = 0;
    uint32_t RaceCount = 0;
    int RaceLines = 0;
};
// Doc's counts.
TAppendBase CurrentAppendBase(const TMapDocument& Doc);

// Reads FileName into Image, touching nothing else: the whole map to replace the current
// one (Base null), or the planets and races to append to Base, numbered and selected as
// appended. Done; Failed when the first two lines cannot be read; BadContent for a damaged
// body or an append that does not fit Base; NotNativeMap; OtherVersion; with the reason and
// the warnings.
TMapLoadOutcome ReadNativeMap(const std::string& FileName, const TAppendBase* Base,
                              TMapImage& Image);

// Reads FileName and, when it was read whole, replaces Doc's map with it (Settings'
// template store selects its template) or appends it. A failed load changes nothing.
TMapLoadOutcome LoadNativeMap(TMapDocument& Doc, TSettings& Settings, const std::string& FileName,
                              bool Append);
