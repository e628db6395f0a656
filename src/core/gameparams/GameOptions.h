#pragma once
// The game options of the definitions file and how their links are followed when one is
// switched on or off. An option is one character (its ID, the letter that stands for it in
// GameFeatures); its ENABLE link names the option switched on with it, its DISABLE link the
// option switched off with it.
#include <string>
#include <vector>

class TIniFile;

struct TGameOptions {
    // Parallel, one character per option in option order; a blank stands for no link.
    std::string Letters;
    std::string EnableLinks;
    std::string DisableLinks;
    std::vector<std::string> Descriptions;

    int Count() const { return static_cast<int>(Letters.size()); }
    // The first option with that ID, -1 for none.
    int Position(char Letter) const;
    // Appends an option; an empty field counts as a blank, a longer one by its first character.
    void Add(const std::string& Id, const std::string& EnableLink, const std::string& DisableLink,
             const std::string& Description);
};

// [Gameparams] Count and Mode<i>: ID, ENABLE link, DISABLE link, description. A count
// above MaxListCount raises an error naming the file, section and key.
TGameOptions ReadGameOptions(const TIniFile& Definitions);

// The options GameFeatures switches on: each of its characters checks the first option
// with that ID; other characters are ignored.
std::vector<bool> CheckedOptions(const TGameOptions& Options, const std::string& GameFeatures);

// Option Position has just been switched to Checked[Position]: switched on, its ENABLE links
// are followed, switched off, its DISABLE links, each linked option taking the same state,
// until a link is blank, names no option, or names one already in that state (which ends
// every cycle). Returns the positions changed, in order.
std::vector<int> FollowOptionLinks(const TGameOptions& Options, std::vector<bool>& Checked,
                                   int Position);

// GameFeatures after OK: Necessary, then the ID of every checked option that it does not
// already hold, in option order.
std::string BuildGameFeatures(const std::string& Necessary, const TGameOptions& Options,
                              const std::vector<bool>& Checked);

// The options named by Ids switched on one after the other, each with its ENABLE links, as
// ticking them in the dialog does. Characters that are no option ID go to Unknown.
std::vector<bool> OptionsFromIds(const TGameOptions& Options, const std::string& Ids,
                                 std::string& Unknown);
