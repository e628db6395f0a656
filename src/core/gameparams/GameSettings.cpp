/*
 * Reads the choices for the game parameters from the definitions file and writes chosen values to
 * a map document. ApplyGameSettings first checks the races, then merges the given values over the
 * document's current ones and hands the result over as a single edit step.
 */
#include "core/gameparams/GameSettings.h"

#include <optional>

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/MapEdits.h"
#include "core/map/MapStore.h"
#include "core/rules/Common.h"
#include "core/rules/IniFile.h"

std::vector<std::string> ReadChoiceList(const TIniFile& Definitions, const std::string& Key,
                                        const std::string& Default) {
    std::string Text = Definitions.ReadString("GameParams", Key, Default);
    std::vector<std::string> Choices;
    // NextField consumes Text as it goes, which is what ends the loop.
    do
        Choices.push_back(NextField(Text));
    while (!Text.empty());
    return Choices;
}

std::vector<std::string> ReadCodeTables(const TIniFile& Definitions) {
    return ReadChoiceList(Definitions, "Coding", "ALT");
}

std::vector<std::string> ReadPackModes(const TIniFile& Definitions) {
    return ReadChoiceList(Definitions, "Packing", "ZIP");
}

std::string ReadNecessaryOptions(const TIniFile& Definitions) {
    return Definitions.ReadString("GameParams", "Necessary", "");
}

int FindChoice(const std::vector<std::string>& Choices, const std::string& Value) {
    // When entries differ only in letter case, the first one wins.
    for (size_t I = 0; I < Choices.size(); ++I)
        if (SameText(Choices[I], Value))
            return static_cast<int>(I);
    return -1;
}

std::optional<std::string> GameNameProblem(const std::string& Name) {
    const std::ptrdiff_t At = FirstControlCharacter(Name);
    if (At < 0)
        return std::nullopt;
    // The offset counts from 0 and the message from 1: a tab after "ab" is at offset 2 and is
    // reported as position 3.
    return "holds a control character (a line break, a tab) at position " + std::to_string(At + 1) +
           ", which the map files cannot carry";
}

TRaceDuplicate ApplyGameSettings(TMapDocument& Doc, const TGameSettings& Settings) {
    // This comes before any change so that a refused list leaves the document as it was. Without a
    // new list, the document's own races are not checked.
    if (Settings.Races) {
        const TRaceDuplicate Duplicate = FirstDuplicateRace(*Settings.Races);
        if (Duplicate.Kind != TRaceClash::None)
            return Duplicate;
    }
    // The step carries the complete set of texts, so it starts from a copy of the current ones. A
    // given but empty string is still a value and clears its text.
    TGameTexts Texts = Doc.Texts();
    if (Settings.GameFeatures)
        Texts.GameFeatures = *Settings.GameFeatures;
    if (Settings.GameName)
        Texts.GameName = *Settings.GameName;
    if (Settings.HomeProduction)
        Texts.HomeProduction = *Settings.HomeProduction;
    if (Settings.DaughterProduction)
        Texts.DaughterProduction = *Settings.DaughterProduction;
    // The step also needs race lines in every case; without a new list the current lines are
    // passed again.
    std::vector<std::string> RaceLines =
        Settings.Races ? Settings.Races->Lines : Doc.RaceList().Lines;
    Doc.Apply(MakeGameSettingsStep(std::move(Texts), std::move(RaceLines)));
    return {};
}
