/*
 * Finds races that share a name or a password, and words the results for the user.
 * NamesAndPasswords copies both columns out of the list, and NextEqual or FirstEqual then links
 * equal values by index in one pass each. FirstDuplicateRace stops at the first clash, while
 * RepeatedRaces collects an entry for each later race that repeats an earlier one. Indexes count
 * from 0 and -1 means no match.
 */
#include "core/gameparams/RaceChecks.h"

#include <unordered_map>

#include "core/map/RaceList.h"

const char* const ForbiddenRaceCharacters =
    "\" ' , ( ) or a control character (a line break, a tab)";

int InvalidRaceField(const TRaceFields& Fields) {
    // Returns the lowest failing index, so a caller learns of one bad field at a time.
    for (int I = 0; I < static_cast<int>(Fields.size()); ++I)
        if (!TRaceList::IsValidRaceField(Fields[I]))
            return I;
    return -1;
}

const char* RaceFieldName(int Field) {
    static const char* const Names[5] = {"name", "password", "mail address", "code table",
                                         "pack mode"};
    // The range check covers the -1 that InvalidRaceField returns when nothing is wrong.
    return Field >= 0 && Field < 5 ? Names[Field] : "field";
}

namespace {

// For each race, the next later race with the same value of the field, or -1. One pass
// from the end with a map of the last index seen, so 10,000 races cost no 50 million pairs.
std::vector<int> NextEqual(const std::vector<std::string>& Values) {
    std::vector<int> Next(Values.size(), -1);
    std::unordered_map<std::string, int> Seen;
    // For the values x, y, x, x the result is 2, -1, 3, -1. The walk has to run backwards so that
    // the map already holds the later races.
    for (int I = static_cast<int>(Values.size()) - 1; I >= 0; --I) {
        const auto [Where, Inserted] = Seen.try_emplace(Values[I], I);
        if (!Inserted) {
            Next[I] = Where->second;
            // Moving the stored index down makes the next match the nearest later race, not the
            // last one.
            Where->second = I;
        }
    }
    return Next;
}

// For each race, the first earlier race with the same value, or -1.
std::vector<int> FirstEqual(const std::vector<std::string>& Values) {
    std::vector<int> First(Values.size(), -1);
    std::unordered_map<std::string, int> Seen;
    for (int I = 0; I < static_cast<int>(Values.size()); ++I) {
        // The stored index is left alone here, so repeats point to the first holder: x, y, x, x
        // gives -1, -1, 0, 0.
        const auto [Where, Inserted] = Seen.try_emplace(Values[I], I);
        if (!Inserted)
            First[I] = Where->second;
    }
    return First;
}

void NamesAndPasswords(const TRaceList& Races, std::vector<std::string>& Names,
                       std::vector<std::string>& Passwords) {
    Names.reserve(static_cast<size_t>(Races.Count()));
    Passwords.reserve(static_cast<size_t>(Races.Count()));
    for (int I = 0; I < Races.Count(); ++I) {
        Names.push_back(Races.GetRaceName(I));
        // Empty passwords are compared like other values, so two races without one count as a
        // clash.
        Passwords.push_back(Races.GetRacePassword(I));
    }
}

} // namespace

TRaceDuplicate FirstDuplicateRace(const TRaceList& Races) {
    std::vector<std::string> Names, Passwords;
    NamesAndPasswords(Races, Names, Passwords);
    const std::vector<int> NextName = NextEqual(Names);
    const std::vector<int> NextPassword = NextEqual(Passwords);
    for (int I = 0; I < Races.Count(); ++I) {
        int J = NextName[I];
        if (NextPassword[I] >= 0 && (J < 0 || NextPassword[I] < J))
            J = NextPassword[I];
        // The name is tested first, so a pair equal in both is reported as SameName.
        if (J >= 0)
            return {Names[I] == Names[J] ? TRaceClash::SameName : TRaceClash::SamePassword, I, J};
    }
    return {};
}

std::vector<TRaceDuplicate> RepeatedRaces(const TRaceList& Races) {
    std::vector<std::string> Names, Passwords;
    NamesAndPasswords(Races, Names, Passwords);
    const std::vector<int> EarlierName = FirstEqual(Names);
    const std::vector<int> EarlierPassword = FirstEqual(Passwords);
    std::vector<TRaceDuplicate> Found;
    for (int J = 0; J < Races.Count(); ++J) {
        // A race gets at most one entry, and a repeated name hides a repeated password. Three
        // races with one name give the pairs 0, 1 and 0, 2.
        if (EarlierName[J] >= 0)
            Found.push_back({TRaceClash::SameName, EarlierName[J], J});
        else if (EarlierPassword[J] >= 0)
            Found.push_back({TRaceClash::SamePassword, EarlierPassword[J], J});
    }
    return Found;
}

std::string DuplicateRaceMessage(const TRaceList& Races, const TRaceDuplicate& Duplicate) {
    switch (Duplicate.Kind) {
    case TRaceClash::SameName:
        return "Error : Equal races names \"" + Races.GetRaceName(Duplicate.First) + "\"";
    case TRaceClash::SamePassword:
        // Both races are named because their names differ here; the password itself stays out of
        // the text.
        return "Error : Equal passwords for races \"" + Races.GetRaceName(Duplicate.First) +
               "\" and \"" + Races.GetRaceName(Duplicate.Second) + "\"";
    case TRaceClash::None:
        break;
    }
    return {};
}

std::string RaceCountStatus(int Entries, uint32_t RaceCount) {
    // Both sides are compared as 64-bit signed numbers; comparing int with uint32_t directly would
    // turn a negative count into a huge one.
    const int64_t Listed = Entries;
    if (Listed < int64_t{RaceCount})
        return "Not enought races";
    if (Listed > int64_t{RaceCount})
        return "To many races";
    return "OK";
}

std::string RaceCountText(int Entries, uint32_t RaceCount) {
    // The plural follows the expected count, not the entries: "1 of 3 races", but "2 of 1 race".
    return std::to_string(Entries) + " of " + std::to_string(RaceCount) +
           (RaceCount == 1 ? " race" : " races");
}
