/*
 * Picks the method number that handles a map file, and the name the file gets, by comparing its
 * base name with wildcard masks from a list of format entries. MatchesMask is the shared test:
 * SelectMethod applies it directly, and the two dialog choosers reach it through
 * EntryForTypedName. Entry order matters, because the first matching entry wins unless the caller
 * has chosen a type that also matches. For loading, a file no mask knows can still be accepted by
 * its content. No state is kept between calls; failures leave as exceptions.
 */
#include "core/mapfiles/FormatSelection.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/mapfiles/NativeMapFile.h"

#include "core/rules/Common.h"
#include "core/rules/Errors.h"
#include "core/rules/IniFile.h"
#include "core/settings/Settings.h"

namespace {

// On Windows a colon also ends the folder part, so "C:cup.mgn" gives "cup.mgn". A path that ends
// in a separator gives an empty name, which EntryForTypedName relies on.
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
    // Taken literally, this pattern would demand a dot and reject a name such as "cup".
    if (Pattern == "*.*")
        return true;
    // StarP is the position of the latest star in the pattern, npos before the first one. StarN is
    // where in the name the text after that star is currently being tried.
    size_t N = 0, P = 0, StarP = std::string::npos, StarN = 0;
    while (N < Name.size()) {
        if (P < Pattern.size() &&
            (Pattern[P] == '?' || LowerChar(Pattern[P]) == LowerChar(Name[N]))) {
            ++N;
            ++P;
        } else if (P < Pattern.size() && Pattern[P] == '*') {
            // The star first stands for an empty run; the branch below lengthens it only when the
            // rest fails to match.
            StarP = P++;
            StarN = N;
        } else if (StarP != std::string::npos) {
            // Let the latest star take one more character and retry what follows it. With "*.mgn"
            // and "a.b.mgn", the first dot matches but "b" is not "m", so the star grows from "a"
            // to "a." and then "a.b", after which ".mgn" fits.
            P = StarP + 1;
            N = ++StarN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can remain: "cup*" matches
    // "cup", "cup?" does not.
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

// The method of Entry, or none when its method field is no number.
std::optional<int32_t> MethodIfNumber(const TFormatEntry& Entry) {
    try {
        return FormatMethod(Entry);
    } catch (const EConvertError&) {
        return std::nullopt; // a broken entry is offered by no proposal
    }
}

} // namespace

// The base class is initialized before the members, so Summary reads the file name and entries
// before they are moved from.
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
    // For "*.mgn; *.map" the parts start at 0 and 6, and Start then becomes 13, past the size of
    // 12, which ends the loop. Start equal to the size is still valid for substr and gives an
    // empty part.
    while (Start <= Mask.size()) {
        size_t End = Mask.find(';', Start);
        if (End == std::string::npos)
            End = Mask.size();
        const std::string Pattern = Trim(Mask.substr(Start, End - Start));
        // Empty parts, from an empty mask or a stray ";", are skipped and match nothing, not even
        // an empty name.
        if (!Pattern.empty() && MatchesPattern(Name, Pattern))
            return true;
        Start = End + 1;
    }
    return false;
}

int32_t SelectMethod(const std::vector<TFormatEntry>& Entries, TFormatDirection Direction,
                     const std::string& FileName, std::optional<int32_t> MethodOverride) {
    const bool Load = Direction == TFormatDirection::Load;
    // An override wins without looking at the masks, so Entries may be empty here.
    if (MethodOverride) {
        if (!IsKnownMethod(Direction, *MethodOverride))
            throw EFormatSelectionError(EFormatSelectionError::TReason::UnknownMethod, Direction,
                                        BaseName(FileName), {}, *MethodOverride);
        return *MethodOverride;
    }
    for (const TFormatEntry& Entry : Entries) {
        if (!MatchesMask(FileName, Entry.Mask))
            continue;
        // The first matching entry settles the matter: if its method is not a number or is
        // unknown, an exception leaves and later entries are not tried.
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

int EntryForTypedName(const std::vector<TFormatEntry>& Entries, int ChosenIndex,
                      const std::string& Typed) {
    // A bare folder names no file, yet "*" or "*.*" would match its empty base name.
    if (BaseName(Typed).empty())
        return 0;
    // The range check comes before the 1-based index is used, so 0 can be passed for "no type
    // chosen".
    if (ChosenIndex >= 1 && ChosenIndex <= static_cast<int>(Entries.size()) &&
        MatchesMask(Typed, Entries[ChosenIndex - 1].Mask))
        return ChosenIndex;
    for (size_t I = 0; I < Entries.size(); ++I)
        if (MatchesMask(Typed, Entries[I].Mask))
            return static_cast<int>(I) + 1;
    return 0;
}

TChosenMapFile ChooseSaveFile(const std::vector<TFormatEntry>& Entries, const TFormatEntry& Chosen,
                              const std::string& Typed, const std::string& DefaultExtension) {
    const std::string WithExtension = FileNameForFormat(Typed, Chosen.Mask, DefaultExtension);
    // A changed name means it was completed for the chosen type, so that type's method applies and
    // the other masks are not consulted.
    if (WithExtension != Typed)
        return {WithExtension, FormatMethod(Chosen)};
    const int Matching = EntryForTypedName(Entries, Chosen.Index, Typed);
    if (Matching > 0)
        return {Typed, FormatMethod(Entries[Matching - 1])};
    // An extension no format knows ("cup.v2") is part of the name: the type's is added.
    const std::string Extension = MaskExtension(Chosen.Mask);
    const std::string& Added = Extension.empty() ? DefaultExtension : Extension;
    // With the extension "mgn", "cup.v2" becomes "cup.v2.mgn". If neither the mask nor the default
    // supplies an extension, the name stays as typed, without a trailing dot.
    return {Added.empty() ? Typed : Typed + "." + Added, FormatMethod(Chosen)};
}

TChosenMapFile ChooseLoadFile(const std::vector<TFormatEntry>& Entries,
                              const std::optional<TFormatEntry>& Chosen, const std::string& Typed,
                              const std::string& DefaultExtension) {
    std::string FileName = Typed;
    std::error_code Error;
    // An existing file keeps its exact name, even without an extension. The error_code overload
    // keeps a failed check from throwing; it then counts as no file.
    if (Chosen && !std::filesystem::is_regular_file(Typed, Error))
        FileName = FileNameForFormat(Typed, Chosen->Mask, DefaultExtension);
    // The masks are tried on the completed name, so an extension added above takes part in the
    // match.
    const int Matching = EntryForTypedName(Entries, Chosen ? Chosen->Index : 0, FileName);
    if (Matching > 0)
        return {FileName, FormatMethod(Entries[Matching - 1])};
    if (HasNativeMapMark(FileName))
        return {FileName, 1}; // the native map, known by its first line
    if (Chosen)
        return {FileName, FormatMethod(*Chosen)};
    // Reached only without a chosen type, since a chosen one serves as the last resort above.
    throw EFormatSelectionError(EFormatSelectionError::TReason::NoMatch, TFormatDirection::Load,
                                BaseName(FileName), Entries, 0);
}

TSaveProposal ProposeSaveFile(const std::vector<TFormatEntry>& Entries,
                              const TDocumentFile& OwnFile, const std::string& GameName,
                              const std::string& StartFolder) {
    if (OwnFile.Path.empty())
        return {StartFolder, GameName, 1};
    const std::filesystem::path Path(OwnFile.Path);
    TSaveProposal Proposal{Path.parent_path().string(), Path.filename().string(), 1};
    // A path without a folder part falls back to StartFolder. A root folder already ends in its
    // separator, so the check below avoids doubling it.
    if (Proposal.Folder.empty())
        Proposal.Folder = StartFolder;
    else if (Proposal.Folder.back() != PathDelimiter)
        Proposal.Folder += PathDelimiter;
    for (const TFormatEntry& Entry : Entries) {
        // An entry whose method is not a number yields an empty optional, which is unequal to 1,
        // so it is passed over instead of stopping the proposal.
        if (MethodIfNumber(Entry) != 1)
            continue;
        Proposal.FilterIndex = Entry.Index;
        const std::string Extension = MaskExtension(Entry.Mask);
        // A native file keeps its own name even when the mask does not match it. Another format's
        // "cup.map" is proposed as "cup.mgn" if the mask's extension is "mgn".
        if (!OwnFile.Native() && !Extension.empty() && !MatchesMask(Proposal.FileName, Entry.Mask))
            Proposal.FileName = Path.stem().string() + "." + Extension;
        // Only the first method 1 entry counts; if there is none, the filter index stays 1 and the
        // name is unchanged.
        break;
    }
    return Proposal;
}
