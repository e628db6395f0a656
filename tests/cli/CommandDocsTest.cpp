// The completions and the manual page made from the command table name every command and
// option of the table, each where its command's part is.
#include <gtest/gtest.h>

#include "Command.h"
#include "CommandDocs.h"

namespace {

// The part of Text from the first occurrence of Begin to the next End after it.
std::string Part(const std::string& Text, const std::string& Begin, const std::string& End) {
    const size_t Start = Text.find(Begin);
    // An empty result stands for "Begin not found". The caller asserts that the manual's part is
    // not empty, and in an empty Zsh branch every option lookup fails.
    if (Start == std::string::npos)
        return "";
    // The search for End starts behind Begin, because End may be a piece of Begin: the manual's
    // part begins with "\n*check*" and ends at the next "\n*", which would otherwise be found at
    // Start itself and give an empty part.
    const size_t Stop = Text.find(End, Start + Begin.size());
    // Without a further End the part runs to the end of Text, as it must for the last command of
    // the manual. Begin belongs to the result, End does not.
    return Text.substr(Start, Stop == std::string::npos ? std::string::npos : Stop - Start);
}

TEST(CommandDocs, EveryOptionOfTheTableIsInEachCompletionAndTheManualPage) {
    const std::string Zsh = ZshCompletion(), Fish = FishCompletion(), Man = ManCommandsSection();
    for (const TCommand& Command : Commands()) {
        const std::string Name = Command.Name;
        EXPECT_NE(Fish.find(" -a " + Name + " -d "), std::string::npos) << Name;
        EXPECT_NE(Zsh.find("'" + Name + ":"), std::string::npos) << Name;
        const std::string ZshBranch = Part(Zsh, "                " + Name + ") ", " ;;\n");
        const std::string ManPart = Part(Man, "\n*" + Name + "*", "\n*");
        // An ASSERT, so a command that the manual lacks is reported once and not again for each of
        // its options.
        ASSERT_FALSE(ManPart.empty()) << Name;
        for (const TOptionSpec& Option : Command.Options) {
            const std::string Long = std::string("--") + Option.Name;
            EXPECT_NE(ZshBranch.find("'" + Long + "["), std::string::npos) << Name << Long;
            // Fish is searched as a whole, since each of its lines names its command. The blank
            // after the option's name keeps a longer name with the same beginning from counting as
            // a match.
            EXPECT_NE(Fish.find("__fish_seen_subcommand_from " + Name + "\" -l " + Option.Name +
                                (Option.ValueName ? " -" : " -d")),
                      std::string::npos)
                << Name << Long;
            EXPECT_NE(ManPart.find("\t*" + Long + "*"), std::string::npos) << Name << Long;
        }
    }
}

TEST(CommandDocs, ManualTextEscapesMarkupAndKeepsExampleLines) {
    const std::string Man = ManCommandsSection();
    // No unescaped underscore outside the italic argument names: Define.lst's keys and the
    // JSON fields are words with underscores.
    EXPECT_EQ(Man.find("\t\t\t"), std::string::npos) << "examples are one tab further in only";
    for (size_t At = Man.find('_'); At != std::string::npos; At = Man.find('_', At + 1)) {
        // A backslash directly before the underscore escapes it; the check of At keeps the first
        // character from reading before the text.
        const bool Escaped = At > 0 && Man[At - 1] == '\\';
        const bool Italic =
            (At + 1 < Man.size() && std::isupper(static_cast<unsigned char>(Man[At + 1]))) ||
            (At > 0 && std::isupper(static_cast<unsigned char>(Man[At - 1])));
        EXPECT_TRUE(Escaped || Italic) << Man.substr(At > 30 ? At - 30 : 0, 60);
    }
}

TEST(CliUsage, ASlipOfTheTongueGetsTheNearestName) {
    const std::vector<std::string> Names = CommandNames();
    struct Case {
        const char* Given;
        const char* Suggested; // empty: no suggestion
    };
    // "chek" lacks one letter and "fariness" has two swapped, near enough for a suggestion.
    // "frobnicate" and "x" are near no name, and "check" is a name already.
    for (const Case& C : std::vector<Case>{{"chek", "check"},
                                           {"conver", "convert"},
                                           {"fariness", "fairness"},
                                           {"rendr", "render"},
                                           {"frobnicate", ""},
                                           {"x", ""},
                                           {"check", ""}}) {
        const std::string Said = DidYouMean(C.Given, Names);
        if (*C.Suggested)
            EXPECT_EQ(Said, std::string("; did you mean \"") + C.Suggested + "\"?") << C.Given;
        else
            EXPECT_EQ(Said, "") << C.Given;
    }
    // Option names are compared with their leading dashes.
    EXPECT_EQ(DidYouMean("--jsn", OptionNames(FindCommand("check"))), "; did you mean \"--json\"?");
}

} // namespace
