/*
 * Turns numbered definition entries into format records, and method numbers into calls of a reader
 * or writer. An entry's method stays text until FormatMethod converts it, so one bad number does
 * not stop the whole list from being read. The converted number then selects the case in
 * LoadMapWithMethod or SaveMapWithMethod.
 */
#include "core/mapfiles/MapFormats.h"

#include "core/mapfiles/ExchangeExport.h"
#include "core/mapfiles/ExchangeImport.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/mapfiles/TurnZeroReport.h"
#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/IniFile.h"

namespace {

const char* EntryPrefix(TFormatDirection Direction) {
    return Direction == TFormatDirection::Load ? "Load" : "Save";
}

} // namespace

TFormatEntry ReadFormatEntry(const TIniSnapshot& Definitions, TFormatDirection Direction, int N) {
    const std::string Key = EntryPrefix(Direction) + std::to_string(N);
    std::string Text = Definitions.ReadString("Exchange", Key, "");
    TFormatEntry Entry;
    Entry.Index = N;
    // Each call takes the next field off the front of Text, so the order of these three lines is
    // the field order of the definition.
    Entry.Method = NextField(Text);
    Entry.Mask = NextField(Text);
    Entry.Description = NextField(Text);
    Entry.Direction = Direction;
    Entry.FileName = Definitions.SourceOf("Exchange", Key);
    return Entry;
}

TFormatEntry ReadFormatEntry(const TIniFile& Definitions, TFormatDirection Direction, int N) {
    return ReadFormatEntry(*Definitions.Snapshot(), Direction, N);
}

std::vector<TFormatEntry> ReadFormatEntries(const TIniFile& Definitions,
                                            TFormatDirection Direction) {
    // Shared keeps the snapshot that File refers to in use for the whole loop, so the count and
    // the entries come from the same state of the file.
    const auto Shared = Definitions.Snapshot();
    const TIniSnapshot& File = *Shared;
    const int32_t Count =
        ReadListCount(File, "Exchange", std::string(EntryPrefix(Direction)) + "Count");
    std::vector<TFormatEntry> Entries;
    // Keys count from 1, so entry N lands at index N - 1. A missing key still adds an entry, with
    // empty fields, which keeps that relation.
    for (int32_t N = 1; N <= Count; ++N)
        Entries.push_back(ReadFormatEntry(File, Direction, N));
    return Entries;
}

int32_t FormatMethod(const TFormatEntry& Entry) {
    try {
        return TextToIntOrZero(Entry.Method);
    } catch (const EConvertError& Error) {
        // The same exception type is thrown again, so a handler for EConvertError catches both
        // forms; the added place names a key such as "Load2".
        throw EConvertError(Error.what() + ("\n" + SettingPlace(Entry.FileName, "Exchange",
                                                                EntryPrefix(Entry.Direction) +
                                                                    std::to_string(Entry.Index))));
    }
}

std::string MaskExtension(const std::string& Mask) {
    std::string First = Trim(Mask.substr(0, Mask.find(';')));
    if (First.rfind("*.", 0) != 0)
        return {};
    First.erase(0, 2);
    // A wildcard left after "*." cannot be part of a real name: "*.m?p" leaves "m?p" and gives no
    // extension.
    if (First.empty() || First.find_first_of("*?") != std::string::npos)
        return {};
    return First;
}

std::string FileNameForFormat(const std::string& FileName, const std::string& Mask,
                              const std::string& DefaultExtension) {
    const size_t NameStart = FileName.find_last_of("/\\");
    // The search starts after the last separator, so a dot in a folder name does not count:
    // "maps.old/alpha" with mask "*.mgn" becomes "maps.old/alpha.mgn".
    const size_t Dot = FileName.find('.', NameStart == std::string::npos ? 0 : NameStart + 1);
    if (Dot != std::string::npos || FileName.empty())
        return FileName;
    const std::string Extension = MaskExtension(Mask);
    const std::string& Chosen = Extension.empty() ? DefaultExtension : Extension;
    return Chosen.empty() ? FileName : FileName + "." + Chosen;
}

bool IsKnownMethod(TFormatDirection Direction, int32_t Method) {
    // The upper bounds must match the cases in LoadMapWithMethod and SaveMapWithMethod; a new
    // method needs both changed.
    return Method >= 1 && Method <= (Direction == TFormatDirection::Load ? 2 : 3);
}

std::optional<TMapLoadOutcome> LoadMapWithMethod(TMapDocument& Doc, TSettings& Settings,
                                                 int32_t Method, const std::string& FileName,
                                                 bool Append) {
    const TSettingsReadHold Hold; // the template file and the production items read once
    switch (Method) {
    case 1:
        return LoadNativeMap(Doc, Settings, FileName, Append);
    case 2:
        return LoadExchangeMap(Doc, Settings, FileName, Append);
    default:
        return std::nullopt;
    }
}

std::optional<TMapSaveOutcome> SaveMapWithMethod(TMapDocument& Doc, const TSettings& Settings,
                                                 int32_t Method, const std::string& FileName) {
    const TSettingsReadHold Hold;
    switch (Method) {
    case 1:
        return SaveNativeMap(Doc, Settings, FileName); // marks Doc saved when written
    case 2:
        return SaveExchangeMap(Doc, Settings, FileName);
    case 3:
        return SaveTurnZeroReport(Doc, FileName);
    default:
        return std::nullopt;
    }
}
