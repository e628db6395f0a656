/*
 * Checks the option table from reading it out of an ini file to the feature string written for a
 * game. Letters and links sit in parallel strings, one character per option with a blank for none,
 * so an index means the same option in them and in the vector of checked flags. Most tests build a
 * table from short triples, turn letters into flags, switch or follow links, and compare the
 * letters left checked.
 */
#include "core/gameparams/GameOptions.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "core/rules/IniFile.h"

namespace {

// Options given as "ID ENABLE DISABLE" triples; "." stands for an empty link.
TGameOptions MakeOptions(const std::vector<const char*>& Triples) {
    // A triple needs three characters, as T[1] and T[2] are read unchecked: "A.B" is option A with
    // no enable link and the disable link B.
    TGameOptions Options;
    for (const char* Triple : Triples) {
        const std::string T = Triple;
        const std::string Enable = T[1] == '.' ? "" : T.substr(1, 1);
        const std::string Disable = T[2] == '.' ? "" : T.substr(2, 1);
        Options.Add(T.substr(0, 1), Enable, Disable, "option " + T.substr(0, 1));
    }
    return Options;
}

// The letters come out in table order, whatever order they were switched in. Checked must hold a
// flag for each option.
std::string CheckedLetters(const TGameOptions& Options, const std::vector<bool>& Checked) {
    std::string Letters;
    for (int I = 0; I < Options.Count(); ++I)
        if (Checked[I])
            Letters += Options.Letters[I];
    return Letters;
}

TEST(GameOptions, ReadsTheFourFieldsOfEachModeAndKeepsTheStringsParallel) {
    const TTempFolder Folder("gameoptions");
    // The section spelt in another case, an empty ID and a long one, a missing Mode3.
    Folder.Write("Define.lst", "[GAMEPARAMS]\r\nCount=4\r\nMode1=A,B,,\"First option\"\r\n"
                               "Mode2=,,C,Second\r\nMode4=CX,A,B,\"Fourth, with a comma\"\r\n");
    // The missing Mode3 still takes a blank place, so Mode4 stays at index 3; its ID CX is cut to
    // C.
    const TGameOptions Options = ReadGameOptions(TIniFile(Folder.Path("Define.lst")));
    EXPECT_EQ(Options.Letters, "A  C");
    EXPECT_EQ(Options.EnableLinks, "B  A");
    EXPECT_EQ(Options.DisableLinks, " C B");
    EXPECT_EQ(Options.Descriptions,
              (std::vector<std::string>{"First option", "Second", "", "Fourth, with a comma"}));
}

// K stands at 0 and 2 and only 0 is checked; + and Z match no option.
TEST(GameOptions, FeaturesCheckTheFirstOptionOfEachLetterAndIgnoreOthers) {
    TGameOptions Options = MakeOptions({"K..", "U..", "K..", "C.."});
    const std::vector<bool> Checked = CheckedOptions(Options, "+CKZ");
    EXPECT_EQ(Checked, (std::vector<bool>{true, false, false, true}));
}

TEST(GameOptions, LinksAreFollowedUntilBlankUnknownOrAlreadyInTheState) {
    struct TCase {
        const char* Name;
        std::vector<const char*> Options;
        const char* Before; // the checked options before Toggled is switched
        int Toggled;
        const char* After;
        std::vector<int> Changed;
    };
    const std::vector<TCase> Cases = {
        {"chain A>B>C", {"AB.", "BC.", "C.."}, "", 0, "ABC", {1, 2}},
        {"cycle A>B>C>A", {"AB.", "BC.", "CA."}, "", 0, "ABC", {1, 2}},
        {"mutual A<>B", {"AB.", "BA."}, "", 0, "AB", {1}},
        {"stops at a checked one", {"AB.", "BC.", "C.."}, "B", 0, "AB", {}},
        {"link to no option", {"AZ.", "B.."}, "", 0, "A", {}},
        {"disable chain on uncheck", {"A.B", "B.C", "C.."}, "ABC", 0, "", {1, 2}},
        {"disable cycle", {"W.P", "P.W"}, "WP", 0, "", {1}},
        {"checking ignores disable links", {"A.B", "B.."}, "B", 0, "AB", {}},
        {"unchecking ignores enable links", {"AB.", "B.."}, "AB", 0, "B", {}},
    };
    for (const TCase& Case : Cases) {
        const TGameOptions Options = MakeOptions(Case.Options);
        std::vector<bool> Checked = CheckedOptions(Options, Case.Before);
        // The toggled flag is flipped first, since its new state decides which links are followed.
        // Changed lists only the options switched after it.
        Checked[Case.Toggled] = !Checked[Case.Toggled];
        EXPECT_EQ(FollowOptionLinks(Options, Checked, Case.Toggled), Case.Changed) << Case.Name;
        EXPECT_EQ(CheckedLetters(Options, Checked), Case.After) << Case.Name;
    }
}

TEST(GameOptions, GameFeaturesAreNecessaryThenTheCheckedOnesNotRepeated) {
    const TGameOptions Options = MakeOptions({"+..", "K..", "U..", "C.."});
    // K comes from the necessary letters, so the checked K adds nothing and U follows.
    EXPECT_EQ(BuildGameFeatures("K", Options, {false, true, true, false}), "KU");
    EXPECT_EQ(BuildGameFeatures("+K", Options, {true, false, false, true}), "+KC");
    EXPECT_EQ(BuildGameFeatures("", Options, {false, false, false, false}), "");
    // A letter that is no option is gone unless Necessary holds it.
    const std::vector<bool> FromOld = CheckedOptions(Options, "ZU");
    EXPECT_EQ(BuildGameFeatures("", Options, FromOld), "U");
    EXPECT_EQ(BuildGameFeatures("Z", Options, FromOld), "ZU");
}

TEST(GameOptions, IdsAreSwitchedOnWithTheirEnableLinksAndUnknownOnesReported) {
    const TGameOptions Options = MakeOptions({"+..", "K..", "C..", "AC.", "R+."});
    std::string Unknown;
    // A brings C and R brings +, listed in table order.
    EXPECT_EQ(CheckedLetters(Options, OptionsFromIds(Options, "AR", Unknown)), "+CAR");
    EXPECT_EQ(Unknown, "");
    EXPECT_EQ(CheckedLetters(Options, OptionsFromIds(Options, "KxK y", Unknown)), "K");
    // The repeated K is no unknown, but the space is reported like x and y.
    EXPECT_EQ(Unknown, "x y");
}

} // namespace
