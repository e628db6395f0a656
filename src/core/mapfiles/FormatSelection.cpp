#include "core/mapfiles/FormatSelection.h"

#include <utility>

#include "core/mapfiles/NativeMapFile.h"

#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/IniFile.h"

namespace {

std::string BaseName(const std::string& FileName) {
#ifdef _WIN32
    const auto Slash = FileName.find_last_of("/\\:");
#else
    const auto Slash = FileName.find_last_of('/');
#endif
    return Slash == std::string::npos ? FileName : FileName.substr(Slash + 1);
}

// Iterative wildcard match with one backtrack point: linear in practice, never exponential.
bool MatchesPattern(const std::string& Name, const std::string& Pattern) {
    if (Pattern == "*.*")
        return true;
    size_t N = 0, P = 0, StarP = std::string::npos, StarN = 0;
    while (N < Name.size()) {
        if (P < Pattern.size() &&
            (Pattern[P] == '?' || LowerChar(Pattern[P]) == LowerChar(Name[N]))) {
            ++N;
            ++P;
        } else if (P < Pattern.size() && Pattern[P] == '*') {
            StarP = P++;
            StarN = N;
        } else if (StarP != std::string::npos) {
            P = StarP + 1;
            N = ++StarN;
        } else {
            return false;
        }
    }
    while (P < Pattern.size() && Pattern[P] == '*')
        ++P;
    return P == Pattern.size();
}

std::string Summary(EFormatSelectionError::TReason Reason, TFormatDirection Direction,
                    const std::string& FileName, const std::vector<TFormatEntry>& Entries,
                    int32_t Method) {
    const std::string Kind = Direction == TFormatDirection::Load ? "load" : "save";
    if (Reason == EFormatSelectionError::TReason::UnknownMethod)
        return "method " + std::to_string(Method) + " is no " + Kind + " method; the methods are " +
               FormatMethodNames(Direction);
    return "no " + Kind + " format of Define.lst matches \"" + FileName + "\" (" +
           std::to_string(Entries.size()) + " entries)";
}

} // namespace

EFormatSelectionError::EFormatSelectionError(TReason AReason, TFormatDirection ADirection,
                                             std::string AFileName,
                                             std::vector<TFormatEntry> AEntries, int32_t AMethod)
    : EOrvandelError(Summary(AReason, ADirection, AFileName, AEntries, AMethod)), Reason(AReason),
      Direction(ADirection), FileName(std::move(AFileName)), Entries(std::move(AEntries)),
      Method(AMethod) {}

std::string FormatMethodNames(TFormatDirection Direction) {
    return Direction == TFormatDirection::Load
               ? "1 native map file, 2 exchange file set"
               : "1 native map file, 2 exchange file set, 3 turn-zero report";
}

std::string NoMatchingFormatText(const EFormatSelectionError& Error) {
    const bool Load = Error.Direction == TFormatDirection::Load;
    const std::string Prefix = Load ? "Load" : "Save";
    const std::string Kind = Load ? "load" : "save";
    std::string Text = "no " + Kind + " format of Define.lst matches \"" + Error.FileName + "\"; ";
    Text += Error.Entries.empty() ? "Define.lst lists none." : "its " + Kind + " formats are:";
    for (const TFormatEntry& Entry : Error.Entries)
        Text += "\n  " + Prefix + std::to_string(Entry.Index) + ": method " + Entry.Method + ", " +
                Entry.Mask + ", " + Entry.Description;
    return Text;
}

bool MatchesMask(const std::string& FileName, const std::string& Mask) {
    const std::string Name = BaseName(FileName);
    size_t Start = 0;
    while (Start <= Mask.size()) {
        size_t End = Mask.find(';', Start);
        if (End == std::string::npos)
            End = Mask.size();
        const std::string Pattern = Trim(Mask.substr(Start, End - Start));
        if (!Pattern.empty() && MatchesPattern(Name, Pattern))
            return true;
        Start = End + 1;
    }
    return false;
}

int32_t SelectMethod(const std::vector<TFormatEntry>& Entries, TFormatDirection Direction,
                     const std::string& FileName, std::optional<int32_t> MethodOverride) {
    const bool Load = Direction == TFormatDirection::Load;
    if (MethodOverride) {
        if (!IsKnownMethod(Direction, *MethodOverride))
            throw EFormatSelectionError(EFormatSelectionError::TReason::UnknownMethod, Direction,
                                        BaseName(FileName), {}, *MethodOverride);
        return *MethodOverride;
    }
    for (const TFormatEntry& Entry : Entries) {
        if (!MatchesMask(FileName, Entry.Mask))
            continue;
        const int32_t Method = FormatMethod(Entry);
        if (!IsKnownMethod(Direction, Method))
            throw EOrvandelError(Load ? "Incorrect number of loading method !"
                                      : "Incorrect number of saving method !");
        return Method;
    }
    // A native map under a name no mask knows (the desktop offers such files by content).
    if (Load && HasNativeMapMark(FileName))
        return 1;
    throw EFormatSelectionError(EFormatSelectionError::TReason::NoMatch, Direction,
                                BaseName(FileName), Entries, 0);
}
