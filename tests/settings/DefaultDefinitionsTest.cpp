// The definitions file shipped in the default working folder must be consistent: counts
// match their numbered entries, IDs are unique, option links and production defaults name
// existing entries.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FileBytes.h"
#include "TempFolder.h"
#include "core/rules/Common.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/IniFile.h"

namespace {

// Loads the shipped definitions once, before any test runs, and the tests then read them through
// Entry or ReadInteger. Missing keys come back as a default that no valid entry has, such as an
// empty string or -1, so an absent entry fails its check. List entries are taken apart by
// NextField, which removes one field from the front of the string at each call, so the order of
// the calls is the order of the fields. Numbered entries run from 1 to the section's count, and
// their IDs are gathered in a set before links and defaults are looked up in it. The last test
// reads the shipped templates through TGalaxyConfig instead.
const TIniFile Shipped(DEFINE_LST);

std::string Entry(const std::string& Section, const std::string& Key) {
    return Shipped.ReadString(Section, Key, "");
}

TEST(DefaultDefinitions, IsCrLfTextWithTheColoursAndRetries) {
    // Line ends are checked on the raw bytes, not through the parsed definitions.
    const std::string Bytes = ReadFileBytes(DEFINE_LST);
    ASSERT_FALSE(Bytes.empty());
    for (size_t I = 0; I < Bytes.size(); ++I) {
        // The test for I > 0 makes a line feed at the very start count as bare and keeps the look
        // back inside the string.
        if (Bytes[I] == '\n') {
            ASSERT_TRUE(I > 0 && Bytes[I - 1] == '\r') << "bare LF at byte " << I;
        }
    }
    // Black is 0, so the default has to be another value, or a missing colour would pass as black.
    EXPECT_EQ(Shipped.ReadInteger("Colors", "Background", -1), 0);
    EXPECT_EQ(Shipped.ReadInteger("Colors", "Selected", -1), 0xFFFFFF);
    EXPECT_EQ(Shipped.ReadInteger("Colors", "Distance", -1), 0x808080);
    EXPECT_EQ(Shipped.ReadInteger("Colors", "HW", -1), 0xFFFF00);
    EXPECT_EQ(Shipped.ReadInteger("Colors", "DW", -1), 0xFF0000);
    EXPECT_EQ(Shipped.ReadInteger("Colors", "Uninhabited", -1), 0x008000);
    EXPECT_EQ(Shipped.ReadInteger("GenerateParams", "Retries", -1), 100000);
}

TEST(DefaultDefinitions, ExchangeFormats) {
    struct Format {
        std::string Key, Method, Mask;
    };
    const Format Formats[] = {{"Load1", "1", "*.mgn"},
                              {"Load2", "2", "*.mkg"},
                              {"Save1", "1", "*.mgn"},
                              {"Save2", "2", "*.mkg"},
                              {"Save3", "3", "*.rep"}};
    EXPECT_EQ(Shipped.ReadInteger("Exchange", "LoadCount", 0), 2);
    EXPECT_EQ(Shipped.ReadInteger("Exchange", "SaveCount", 0), 3);
    for (const Format& F : Formats) {
        // Each entry must have exactly three fields: the method, the mask and some text. After the
        // third call nothing may be left over.
        std::string Rest = Entry("Exchange", F.Key);
        EXPECT_EQ(NextField(Rest), F.Method) << F.Key;
        EXPECT_EQ(NextField(Rest), F.Mask) << F.Key;
        EXPECT_FALSE(NextField(Rest).empty()) << F.Key;
        EXPECT_EQ(Rest, "") << F.Key;
    }
}

TEST(DefaultDefinitions, GameOptionsAreUniqueAndLinksExist) {
    const int Count = Shipped.ReadInteger("Gameparams", "Count", 0);
    ASSERT_GE(Count, 6);
    std::set<std::string> Ids;
    std::vector<std::string> Links;
    for (int N = 1; N <= Count; ++N) {
        std::string Rest = Entry("GameParams", "Mode" + std::to_string(N));
        const std::string Id = NextField(Rest);
        // An ID is one character long because Default and Necessary below are read as strings with
        // one ID per character.
        EXPECT_EQ(Id.size(), 1u) << N;
        EXPECT_TRUE(Ids.insert(Id).second) << "duplicate " << Id;
        // The two fields after the ID are links to other options; either may be empty, but both
        // are taken so that the next field is the option's text.
        for (int Link = 0; Link < 2; ++Link)
            if (std::string L = NextField(Rest); !L.empty())
                Links.push_back(L);
        EXPECT_FALSE(NextField(Rest).empty()) << N;
    }
    // Makes sure links were really found, as the loop below would pass with an empty list.
    EXPECT_GE(Links.size(), 2u);
    // Links are checked only after all IDs are known, since an option may link to one with a
    // higher number.
    for (const std::string& L : Links)
        EXPECT_TRUE(Ids.count(L)) << "link to missing option " << L;
    for (const char* Key : {"Default", "Necessary"})
        for (char Id : Entry("GameParams", Key))
            EXPECT_TRUE(Ids.count(std::string(1, Id))) << Key << " names " << Id;
    EXPECT_EQ(Entry("GameParams", "Coding"), "ALT,KOI8,WIN");
    EXPECT_EQ(Entry("GameParams", "Packing"), "ZIP,NONE,UUE");
}

TEST(DefaultDefinitions, ProductionItemsAndDefaults) {
    const int Count = Shipped.ReadInteger("Production", "Count", 0);
    ASSERT_GE(Count, 6);
    std::set<std::string> Ids;
    for (int N = 1; N <= Count; ++N) {
        std::string Rest = Entry("Production", "Prod" + std::to_string(N));
        const std::string Id = NextField(Rest);
        EXPECT_EQ(Id.find(' '), std::string::npos) << Id;
        // The second member of the insert result is false when the ID was already in the set.
        EXPECT_TRUE(Ids.insert(Id).second) << "duplicate " << Id;
        EXPECT_FALSE(NextField(Rest).empty()) << Id;
    }
    EXPECT_EQ(Entry("Production", "DefaultHW"), "Drive");
    EXPECT_EQ(Entry("Production", "DefaultDW"), "Drive");
    EXPECT_EQ(Entry("Production", "DefaultOther"), "Capital");
    // The names expected above must also be items of the list just read.
    EXPECT_TRUE(Ids.count("Drive") && Ids.count("Capital"));
}

// The shipped templates write type names with blanks in double quotes: unquoted, the list
// reader would drop the blanks ("Home world" would read as "Homeworld").
TEST(DefaultTemplates, TypeNamesKeepTheirBlanks) {
    TGalaxyConfig Config(TEMPLATES_CFG);
    TStringList Templates;
    Config.GetTemplateNames(Templates);
    ASSERT_GT(Templates.Count(), 0);
    for (int T = 0; T < Templates.Count(); ++T) {
        // GetTypeNames takes no template name and answers for the selected one, so the selection
        // has to come first.
        Config.SelectTemplate(Templates.Get(T));
        TStringList Names;
        Config.GetTypeNames(Names);
        // Stops the test before the two lookups below could reach past the end of a short list.
        ASSERT_GE(Names.Count(), 2) << Templates.Get(T);
        EXPECT_EQ(Names.Get(0), "Home world") << Templates.Get(T);
        EXPECT_EQ(Names.Get(1), "Daughter world") << Templates.Get(T);
    }
}

} // namespace
