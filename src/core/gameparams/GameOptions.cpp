/*
 * Reads the options into parallel strings and converts between option letters and check flags,
 * where a flag's index is the option's position in Letters. ReadGameOptions builds the list that
 * the other functions take. CheckedOptions and OptionsFromIds go from letters to flags, the latter
 * spreading each switch through FollowOptionLinks, and BuildGameFeatures goes back from flags to
 * letters.
 */
#include "core/gameparams/GameOptions.h"

#include "core/rules/Common.h"
#include "core/rules/IniFile.h"

namespace {

char LinkCharacter(const std::string& Field) {
    // An empty field must still yield a character, or the later options would shift against their
    // links.
    return Field.empty() ? ' ' : Field[0];
}

} // namespace

int TGameOptions::Position(char Letter) const {
    const size_t Found = Letters.find(Letter);
    return Found == std::string::npos ? -1 : static_cast<int>(Found);
}

void TGameOptions::Add(const std::string& Id, const std::string& EnableLink,
                       const std::string& DisableLink, const std::string& Description) {
    // One character per option keeps the three strings parallel to the list of options.
    Letters += LinkCharacter(Id);
    EnableLinks += LinkCharacter(EnableLink);
    DisableLinks += LinkCharacter(DisableLink);
    Descriptions.push_back(Description);
}

TGameOptions ReadGameOptions(const TIniFile& Definitions) {
    TGameOptions Options;
    // One read of the file for all options, and a bounded count.
    const auto Shared = Definitions.Snapshot();
    const TIniSnapshot& File = *Shared;
    const int32_t Count = ReadListCount(File, "GameParams", "Count");
    // The keys count from 1 and the positions from 0, so Mode1 becomes position 0. An option is
    // added even when its key is missing, which keeps the two in step.
    for (int32_t I = 1; I <= Count; ++I) {
        std::string Entry = File.ReadString("Gameparams", "Mode" + std::to_string(I), "");
        // The four reads must stay in this order, since each call takes the next field off the
        // front of Entry.
        const std::string Id = NextField(Entry);
        const std::string Enable = NextField(Entry);
        const std::string Disable = NextField(Entry);
        const std::string Description = NextField(Entry);
        Options.Add(Id, Enable, Disable, Description);
    }
    return Options;
}

std::vector<bool> CheckedOptions(const TGameOptions& Options, const std::string& GameFeatures) {
    // Links are not followed here: the flags show just what GameFeatures holds, even if a linked
    // option is absent from it.
    std::vector<bool> Checked(Options.Letters.size(), false);
    for (const char Letter : GameFeatures) {
        const int Position = Options.Position(Letter);
        if (Position >= 0)
            Checked[Position] = true;
    }
    return Checked;
}

std::vector<int> FollowOptionLinks(const TGameOptions& Options, std::vector<bool>& Checked,
                                   int Position) {
    std::vector<int> Changed;
    // The indexing below relies on these checks; when one fails, Checked stays untouched and the
    // result is empty.
    if (Position < 0 || Position >= Options.Count() || Checked.size() != Options.Letters.size())
        return Changed;
    const bool State = Checked[Position];
    // The table is chosen once from the starting state, so one walk never mixes ENABLE and DISABLE
    // links.
    const std::string& Links = State ? Options.EnableLinks : Options.DisableLinks;
    for (;;) {
        const char Link = Links[Position];
        if (Link == ' ')
            break;
        Position = Options.Position(Link);
        // With ENABLE links A to B, B to C and C to A, switching on A sets B and C, then meets A
        // already on and stops, returning positions 1 and 2. Each further pass flips one flag, so
        // the walk is finite.
        if (Position < 0 || Checked[Position] == State)
            break;
        Checked[Position] = State;
        Changed.push_back(Position);
    }
    return Changed;
}

std::string BuildGameFeatures(const std::string& Necessary, const TGameOptions& Options,
                              const std::vector<bool>& Checked) {
    std::string Features = Necessary;
    // The search runs over the growing result, so options sharing an ID add it once: Necessary
    // "AB" with B and C checked gives "ABC". A short Checked leaves the remaining options out.
    for (int I = 0; I < Options.Count() && I < static_cast<int>(Checked.size()); ++I)
        if (Checked[I] && Features.find(Options.Letters[I]) == std::string::npos)
            Features += Options.Letters[I];
    return Features;
}

std::vector<bool> OptionsFromIds(const TGameOptions& Options, const std::string& Ids,
                                 std::string& Unknown) {
    std::vector<bool> Checked(Options.Letters.size(), false);
    Unknown.clear();
    for (const char Letter : Ids) {
        // A blank is refused before the lookup because an option with an empty ID is stored as a
        // blank and would otherwise match.
        const int Position = Letter == ' ' ? -1 : Options.Position(Letter);
        if (Position < 0) {
            Unknown += Letter;
        } else if (!Checked[Position]) {
            // The flag has to be set before the call, which reads it as the state to spread.
            Checked[Position] = true;
            FollowOptionLinks(Options, Checked, Position);
        }
    }
    return Checked;
}
