#pragma once
// The native map file ("Orvandel Save File"): the version, the template, the game texts,
// the counts line, the race lines and one line per planet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/map/MapImage.h"
#include "core/mapfiles/MapFileResult.h"

class TMapDocument;
class TSettings;
class TTextPieces;
class TTextScanner;

// One planet line: Number, Race, PType, X .. Mat separated by single blanks, a blank, the
// name, CR LF.
void AppendNativePlanetLine(std::string& Out, const TPlanetRecord& P);
// Reads one planet line: twelve numbers by the file-number rules, then the rest of the line
// (trimmed, cut to 40 characters) as the name. False when a number is malformed or the text
// ends before the twelfth number.
bool ReadNativePlanetLine(TTextScanner& In, TPlanetRecord& P);

// Whether the file's first line is the native map's mark (what the desktop's MIME type
// recognises too). False for a file that can't be read.
bool HasNativeMapMark(const std::string& FileName);

// Writes Doc's map, naming the template selected in Settings: Written, and the map counts
// as saved and belongs to FileName now (Doc.MarkSaved), or Failed with Doc unchanged.
TMapSaveOutcome SaveNativeMap(TMapDocument& Doc, const TSettings& Settings,
                              const std::string& FileName);
// The native file's text of Doc's map naming TemplateName, into Out.
void WriteNativeMapText(const TMapDocument& Doc, const std::string& TemplateName, TTextPieces& Out);

// Everything the native file of a map holds, copied from its document so that the file can
// be written on another thread while the document goes on changing (the recovery copy).
// Taking one is a copy of the planet records and the texts, no formatting; a snapshot
// taken again keeps its planet buffer when it is large enough.
struct TNativeMapSnapshot {
    std::string TemplateName;
    TGameTexts Texts;
    double GalaxySize = 0;
    uint32_t PlanetCount = 0; // as the counts line says it
    uint32_t RaceCount = 0;
    std::vector<std::string> RaceLines;
    uint32_t RecordCount = 0; // the records copied: PlanetCount capped at the table's size
    std::unique_ptr<TPlanetRecord[]> Records;
    uint32_t Capacity = 0;
};
void TakeNativeMapSnapshot(const TMapDocument& Doc, const std::string& TemplateName,
                           TNativeMapSnapshot& Snapshot);
// The native file's text of the map in Snapshot, as SaveNativeMap writes it.
std::string NativeMapText(const TNativeMapSnapshot& Snapshot);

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
