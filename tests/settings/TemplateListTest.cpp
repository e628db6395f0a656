// The template list of "orvandel-cli templates".
#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "TempFolder.h"
#include "core/rules/FileAccess.h"
#include "core/rules/GalaxyConfig.h"
#include "core/settings/TemplateList.h"

namespace {

// Harder corrects Plain: it keeps HW=1, raises DW from 2 to 3 and drops type 2, so its listing
// shows 1 + 3 = 4 planets per race and two types. Its Item1 key holds a REMOVE instruction and
// does not replace Plain's Item1. Broken names itself as its parent and serves as the error case.
const char* const Templates = "[Plain]\n"
                              "HW=1\n"
                              "DW=2\n"
                              "Item0=HW,1000,10,0,\"Home world\"\n"
                              "Item1=DW,500,10,0,\"Daughter world\"\n"
                              "Item2=AS,1,1,30\n"
                              "[Other]\n"
                              "Generator=Other.dll\n"
                              "HW=2\n"
                              "DW=1\n"
                              "Item0=H,1,1,0,Home\n"
                              "[Harder]\n"
                              "Mode=CORRECTION\n"
                              "Parent=Plain\n"
                              "DW=3\n"
                              "Item1=REMOVE,2\n"
                              "[Broken]\n"
                              "Mode=CORRECTION\n"
                              "Parent=Broken\n";

TEST(TemplateList, ListsEveryTemplateWithPluginRaceNeedsAndTypes) {
    TTempFolder Folder("templatelist");
    const std::string Path = Folder.Path("Orvandel.CFG");
    WriteFileBytes(Path, Templates);
    TGalaxyConfig Config(Path);
    // Other is the second template, so the checks at the end can tell a selection that was kept
    // from one that fell back to the first template.
    Config.SelectTemplate("Other");
    Config.SelectType(0);

    // The whole text is compared, so order and wording count. Templates come in file order,
    // "world" is singular only after 1, and a type without a name, such as AS, ends after its
    // code. For Broken one line with the reason takes the place of the planet lines.
    EXPECT_EQ(TemplateListText(Config), "Plain\n"
                                        "  plug-in: Internal.dll\n"
                                        "  planets per race: 3 (1 home world, 2 daughter worlds)\n"
                                        "  planet types:\n"
                                        "    0 HW Home world\n"
                                        "    1 DW Daughter world\n"
                                        "    2 AS\n"
                                        "Other\n"
                                        "  plug-in: Other.dll\n"
                                        "  planets per race: 3 (2 home worlds, 1 daughter world)\n"
                                        "  planet types:\n"
                                        "    0 H Home\n"
                                        "Harder\n"
                                        "  plug-in: Internal.dll\n"
                                        "  planets per race: 4 (1 home world, 3 daughter worlds)\n"
                                        "  planet types:\n"
                                        "    0 HW Home world\n"
                                        "    1 DW Daughter world\n"
                                        "Broken\n"
                                        "  plug-in: Internal.dll\n"
                                        "  cannot be read: Template 'Broken' is its own parent\n");
    // The listing leaves the selection as it found it.
    EXPECT_EQ(Config.TemplateName, "Other");
    // H is the code of Other's type 0, while Plain's type 0 has the code HW, so this shows that
    // the selected type was kept too.
    EXPECT_EQ(Config.TypeCode, "H");
}

// Asks for templates by name while another one is selected. The expected text is that template's
// block from the full listing without the line that holds its name.
TEST(TemplateList, SummaryOfOneTemplateForTheGenerationDialog) {
    TTempFolder Folder("templatelist");
    const std::string Path = Folder.Path("Orvandel.CFG");
    WriteFileBytes(Path, Templates);
    TGalaxyConfig Config(Path);
    Config.SelectTemplate("Other");
    EXPECT_EQ(TemplateSummaryText(Config, "Harder"),
              "  plug-in: Internal.dll\n"
              "  planets per race: 4 (1 home world, 3 daughter worlds)\n"
              "  planet types:\n"
              "    0 HW Home world\n"
              "    1 DW Daughter world\n");
    // An unreadable template gives its reason as text here too, so the caller needs no exception
    // handling for it.
    EXPECT_EQ(TemplateSummaryText(Config, "Broken"),
              "  plug-in: Internal.dll\n"
              "  cannot be read: Template 'Broken' is its own parent\n");
    EXPECT_EQ(Config.TemplateName, "Other");
}

TEST(TemplateList, AFileWithoutTemplatesSaysSo) {
    TTempFolder Folder("templatelist");
    // Nothing is written to this path, so the configuration must be buildable without a file.
    TGalaxyConfig Config(Folder.Path("absent.CFG"));
    // The message says Orvandel.CFG although the path ends in absent.CFG: the name is fixed text
    // and not taken from the path.
    EXPECT_EQ(TemplateListText(Config), "Orvandel.CFG holds no templates\n");
}

} // namespace

// A template whose plug-in is not in the DLLs folder can't be generated, and says so.
TEST(TemplateList, ATemplateWhosePluginIsMissingSaysSo) {
    TTempFolder Folder("templatelist");
    const std::filesystem::path Dir = Folder.Root();
    std::filesystem::create_directories(Dir / "DLLs");
    // The content is no real library, so the test passes only if the listing can judge the file
    // without loading it.
    WriteFileBytes((Dir / "DLLs" / "Internal.dll").string(), "plug-in");
    // Plain names no generator and falls back to Internal.dll, which exists here; Arms names
    // Spiral.dll, which does not.
    WriteFileBytes((Dir / "Orvandel.CFG").string(),
                   "[Plain]\r\nHW=1\r\nItem0=HW,1,1,1,Home\r\n"
                   "[Arms]\r\nGenerator=Spiral.dll\r\nHW=1\r\nItem0=HW,1,1,1,Home\r\n");
    TGalaxyConfig Config((Dir / "Orvandel.CFG").string());
    // Passing the plug-in folder brings in the check of the files; the calls above without it
    // expect bare names.
    const std::string Text = TemplateListText(Config, (Dir / "DLLs").string());
    // The line end is part of the searched text, so any remark after Internal.dll would fail this
    // check.
    EXPECT_NE(Text.find("  plug-in: Internal.dll\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("  plug-in: Spiral.dll (not in DLLs: cannot be generated)\n"),
              std::string::npos)
        << Text;
}

// A type range that is no number ("1e-3" is split at its minus sign) made the whole listing
// fail, so no template was listed. That template is unreadable; the others are listed.
TEST(TemplateList, ATypeRangeThatIsNoNumberMakesOnlyItsTemplateUnreadable) {
    TTempFolder Folder("templatelist");
    const std::string Path = Folder.Path("Orvandel.CFG");
    // Tiny stands between two readable templates, so the test sees that the listing carries on
    // after the error and still reaches Last.
    WriteFileBytes(Path, "[Good]\r\nHW=1\r\nDW=0\r\nItem0=HW,1,1,1,Home\r\n"
                         "[Tiny]\r\nItem0=HW,1,1,1,Home\r\nItem1=T,1e-3,1,1,Tiny\r\n"
                         "[Last]\r\nHW=0\r\nDW=1\r\nItem0=DW,2,2,1,Daughter\r\n");
    TGalaxyConfig Config(Path);
    // The reason takes two lines: the message with the text that failed to convert, then the file,
    // section and key where it stands. The counts also show that 0 takes the plural.
    EXPECT_EQ(TemplateListText(Config),
              "Good\n"
              "  plug-in: Internal.dll\n"
              "  planets per race: 1 (1 home world, 0 daughter worlds)\n"
              "  planet types:\n"
              "    0 HW Home\n"
              "Tiny\n"
              "  plug-in: Internal.dll\n"
              "  cannot be read: '1e' is not a valid floating "
              "point value\n"
              "    " +
                  Path +
                  ": [Tiny] Item1\n"
                  "Last\n"
                  "  plug-in: Internal.dll\n"
                  "  planets per race: 1 (0 home worlds, 1 daughter world)\n"
                  "  planet types:\n"
                  "    0 DW Daughter\n");
    // The test selects nothing itself: Good is the first template, and it must still be selected
    // after the error in Tiny.
    EXPECT_EQ(Config.TemplateName, "Good");
}

// A plug-in file the host would refuse to load is named with the reason.
TEST(TemplateList, ATemplateWhosePluginWouldBeRefusedSaysWhy) {
    TTempFolder Folder("templatelist");
    const std::filesystem::path Dir = Folder.Root();
    std::filesystem::create_directories(Dir / "DLLs");
    const std::string Plugin = (Dir / "DLLs" / "Open.dll").string();
    WriteFileBytes(Plugin, "plug-in");
    // The add option keeps the permissions the file already has; the default would replace them
    // with this single one.
    std::filesystem::permissions(Plugin, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    // The template spells the name open.DLL while the file on disk is Open.dll, so the lookup has
    // to ignore case, and the listing has to show the template's spelling.
    WriteFileBytes((Dir / "Orvandel.CFG").string(),
                   "[Arms]\r\nGenerator=open.DLL\r\nHW=1\r\nItem0=HW,1,1,1,Home\r\n");
    TGalaxyConfig Config((Dir / "Orvandel.CFG").string());
    const std::string Text = TemplateListText(Config, (Dir / "DLLs").string());
    EXPECT_NE(Text.find("  plug-in: open.DLL (not loaded: " +
                        UntrustedPluginReason(Plugin).value_or("") + ")\n"),
              std::string::npos)
        << Text;
    // If there were no reason, the search above would look for an empty one; this makes sure that
    // a reason was really given.
    EXPECT_TRUE(UntrustedPluginReason(Plugin).has_value());
}
