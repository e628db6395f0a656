/*
 * Checks the native map format in both directions: saving the document, loading a file in place of
 * the map, and appending a file to it. A test writes its text into the temporary folder, runs a
 * loader or writer on the fixture's document and compares the document, the warnings and the last
 * error. Where a load must be refused, a TStoreCopy taken beforehand shows whether anything
 * changed. Later tests call the reader directly and look at the image it fills before any of it
 * reaches a document.
 */
#include <cstdint>
#include <cstring>

#include "MapFilesTestSupport.h"
#include "StoreCopy.h"
#include "core/mapfiles/MapFileResult.h"
#include "core/mapfiles/MapTextWriter.h"
#include "core/mapfiles/NativeMapFile.h"
#include "core/settings/Settings.h"

namespace {

// The real fields of a record, read by name (the record is packed: no pointers to members).
std::vector<double> Reals(const TPlanetRecord& P) {
    // One vector lets a single EXPECT_EQ compare all nine reals, exactly and without a tolerance.
    return {P.X, P.Y, P.Size, P.Res, P.Pop, P.Ind, P.Col, P.Cap, P.Mat};
}

// The first line must match this text to the letter: another case or a trailing blank makes the
// file no native map, though a bare line feed may end it. The version line comes next, then the
// template, the game name, the features and the counts line, which holds galaxy size, planets,
// races, race lines and three productions.
const std::string Mark = "Orvandel Save File\r\n";
// A valid file of one race and two planets after its version line.
const std::string Body = "Standard\r\ngame\r\nKUC\r\n200 2 1 1 Drive Drive Capital Goods\r\n"
                         "\"Alpha\",\"pw\",\"a@x\",\"ALT\",\"ZIP\"\r\n"
                         "1 1 0 10 20 1000 10 1000 500 0 0 0 Home\r\n"
                         "2 0 2 30 40 500 5 0 0 0 0 0 \r\n";

using NativeMapFileTest = MapFilesTest;

TEST_F(NativeMapFileTest, SaveWritesTheSampleMapByteForByte) {
    BuildSmallMap(Doc);
    // The map has to count as modified first, or the check after the save would not show that
    // saving cleared the flag.
    ASSERT_TRUE(Doc.Modified());
    ASSERT_EQ(SaveNativeMap(Doc, *Settings, Path("small.mgn")).Result, TMapSaveResult::Written);
    EXPECT_EQ(ReadFileBytes(Path("small.mgn")), Fixture("small.mgn"));
    EXPECT_FALSE(Doc.Modified());
    // Saving also makes the written path the document's own file, and no temporary file may stay
    // behind in the folder.
    EXPECT_EQ(Doc.File().Path, Path("small.mgn"));
    EXPECT_TRUE(Doc.File().Native());
    EXPECT_TRUE(TemporaryFiles().empty());
}

// The text goes to the file in pieces: whatever their size, the file holds the text the
// writer makes in one piece, on a full map of varied numbers, names and races.
TEST_F(NativeMapFileTest, TheTextInPiecesIsTheWholeText) {
    TMapImage Image = FullMapImage();
    // Every seventh planet gets another name, so names differ in length and some are empty: planet
    // 7 becomes "P7", while 21 is divisible by 3 and loses its name.
    for (uint32_t I = 0; I < Image.Planets.size(); I += 7)
        SetPlanetName(Image.Planets[I], I % 3 ? "P" + std::to_string(I) : "");
    CommitImage(Doc, std::move(Image));
    const std::string TemplateName = Config().TemplateName;
    const TTextWriter Write = [&](TTextPieces& Out) { WriteNativeMapText(Doc, TemplateName, Out); };
    // Runs the writer with the given piece size and joins what arrives. The counter is only added
    // to, so the caller starts it at zero.
    auto TextIn = [&](size_t PieceBytes, size_t* Pieces) {
        std::string Text;
        TextDataWriter(Write, PieceBytes)([&](std::string_view Piece) {
            Text += Piece;
            ++*Pieces;
        });
        return Text;
    };
    size_t WholePieces = 0;
    // No text reaches this size, so nothing is handed over before the end and the single piece is
    // the reference for the others.
    const std::string Whole = TextIn(SIZE_MAX, &WholePieces);
    EXPECT_EQ(WholePieces, 1u);
    for (const size_t PieceBytes : {size_t{1}, size_t{4000}, TTextPieces::DefaultPieceBytes}) {
        SCOPED_TRACE(PieceBytes);
        size_t Pieces = 0;
        // The texts are compared inside EXPECT_TRUE so that a difference does not print a full map
        // twice.
        EXPECT_TRUE(TextIn(PieceBytes, &Pieces) == Whole);
        // A piece may run past the asked size by what was added last, so the bound grants 400
        // bytes more for each. With 4000 bytes asked, a text of 440,000 bytes must come in more
        // than 100 pieces; a writer that ignored the size would fail.
        EXPECT_GT(Pieces, Whole.size() / (PieceBytes + 400));
    }
    ASSERT_EQ(SaveNativeMap(Doc, *Settings, Path("full.mgn")).Result, TMapSaveResult::Written);
    EXPECT_TRUE(ReadFileBytes(Path("full.mgn")) == Whole);
}

TEST_F(NativeMapFileTest, SaveWithoutTemplateWritesAnEmptyTemplateLine) {
    SetTemplates("");
    TMapImage Empty;
    Empty.GalaxySize = 0.5;
    AdoptImage(Doc, std::move(Empty));
    ASSERT_EQ(SaveNativeMap(Doc, *Settings, Path("empty.mgn")).Result, TMapSaveResult::Written);
    // After the version come three empty lines for template, game name and features. The three
    // blanks at the end of the counts line separate three empty productions.
    EXPECT_EQ(ReadFileBytes(Path("empty.mgn")), Mark + "2\r\n\r\n\r\n\r\n0.5 0 0 0   \r\n");
}

TEST_F(NativeMapFileTest, RoundTripKeepsEveryField) {
    TMapImage Image = SmallMapImage();
    // These values strain the number format: fifteen digits, small and large exponents and a
    // negative real, each of which must read back as the same double. The name has exactly 40
    // characters, the longest a record keeps.
    SetPlanet(Image.Planets[0], -3, 1, 0, 0.333333333333333, 1E-5, 123456789012345, 0.0001, -2.5E-7,
              1E15, 7, 8, 9, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    SetPlanet(Image.Planets[1], 2147483647, 2, -1, 0, 99.99, 0, 0, 0, 0, 0, 0, 0,
              "  two  inner blanks  ");
    AdoptImage(Doc, std::move(Image));
    ASSERT_EQ(PlanetNameView(Doc.Planet(0)).size(), 40u);
    // Records and race lines are copied before the save, so the loaded map is measured against
    // what was put in.
    const std::vector<TPlanetRecord> saved(Doc.Planets(), Doc.Planets() + Doc.PlanetCount());
    const std::vector<std::string> races = Doc.RaceList().Lines;
    ASSERT_EQ(SaveNativeMap(Doc, *Settings, Path("trip.mgn")).Result, TMapSaveResult::Written);

    // Loading into a new document makes sure that no value can be left over from the one that was
    // saved.
    TMapDocument Loaded;
    ASSERT_EQ(LoadNativeMap(Loaded, *Settings, Path("trip.mgn"), false).Result,
              TMapLoadResult::Done);
    EXPECT_EQ(Loaded.GalaxySize(), 100);
    EXPECT_EQ(Loaded.GalaxyHalfSize(), 50);
    EXPECT_EQ(Loaded.PlanetCount(), 6u);
    EXPECT_EQ(Loaded.RaceCount(), 2u);
    EXPECT_EQ(Loaded.RaceList().Lines, races);
    EXPECT_EQ(Loaded.GameName(), "game");
    EXPECT_EQ(Loaded.Texts().GameFeatures, "KUC");
    EXPECT_EQ(Loaded.Texts().HomeProduction, "Drive");
    EXPECT_EQ(Loaded.Texts().DaughterProduction, "CAPITAL");
    EXPECT_EQ(Loaded.Texts().OtherProduction, "Nothing");
    EXPECT_EQ(Config().TemplateName, "Standard");
    EXPECT_TRUE(Loaded.Loaded());
    EXPECT_FALSE(Loaded.Modified());
    EXPECT_EQ(Loaded.File().Path, Path("trip.mgn"));
    EXPECT_EQ(Loaded.File().Method, 1);
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        const TPlanetRecord &a = saved[i], &b = Loaded.Planet(uint32_t(i));
        // The unary plus makes a plain value of the field, so EXPECT_EQ is not handed a reference
        // into the packed record.
        EXPECT_EQ(+a.Number, +b.Number);
        EXPECT_EQ(+a.Race, +b.Race);
        EXPECT_EQ(+a.PType, +b.PType);
        EXPECT_EQ(Reals(a), Reals(b));
        // The second planet's name has blanks around it, which the format does not keep, so it is
        // checked by itself below.
        if (i != 1) {
            EXPECT_EQ(PlanetNameView(a), PlanetNameView(b));
        }
    }
    // Blanks inside a name survive, those around it do not.
    EXPECT_EQ(PlanetNameView(Loaded.Planet(1)), "two  inner blanks");
}

struct TLoadCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* Name;
    std::string Text;
    TMapLoadResult Result;
    const char* Warning; // nullptr: none
};
void PrintTo(const TLoadCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class NativeLoadResults : public MapFilesTest, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(NativeLoadResults, GivesResultAndWarning) {
    const TLoadCase& c = GetParam();
    WriteFileBytes(Path("case.mgn"), c.Text);
    // Taken before the load, because a refused file is judged by comparing the whole store with
    // this copy.
    const TStoreCopy before(Doc);
    EXPECT_EQ(LoadNative(Path("case.mgn"), false), c.Result);
    if (c.Warning) {
        EXPECT_EQ(Warnings, std::vector<std::string>{c.Warning});
    } else {
        EXPECT_TRUE(Warnings.empty());
    }
    if (c.Result != TMapLoadResult::Done) {
        EXPECT_EQ(before.FirstDifference(Doc), ""); // a refused file changes nothing
    }
    // Each case starts with a document that holds no map, so Loaded can only be true when this
    // load succeeded.
    EXPECT_EQ(Doc.Loaded(), c.Result == TMapLoadResult::Done);
    EXPECT_LE(Doc.PlanetCount(), MaxPlanets);
}

// Holds the template, game name and features lines; each case adds its own counts line behind it.
const std::string Counts = "Standard\r\ngame\r\nKUC\r\n";

// The version is read as a number at the start of its line: "2.0 and more" and "02" are version 2,
// "3" is another version with a warning, and "two" or "2,0" is no number and fails without one.
// From there on damage gives BadContent. The count 4294967296 is 2 to the power of 32, which cut
// to 32 bits would be 0 and pass for an empty map.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeLoadResults,
    ::testing::Values(
        TLoadCase{"Valid", Mark + "2\r\n" + Body, TMapLoadResult::Done, nullptr},
        TLoadCase{"BareLineFeeds", "Orvandel Save File\n2\n" + Counts + "1 0 0 0\n",
                  TMapLoadResult::Done, nullptr},
        TLoadCase{"VersionTwoPointZero", Mark + "2.0 and more\r\n" + Body, TMapLoadResult::Done,
                  nullptr},
        TLoadCase{"VersionZeroTwo", Mark + "02\r\n" + Body, TMapLoadResult::Done, nullptr},
        TLoadCase{"EmptyFile", "", TMapLoadResult::NotNativeMap, "Doesn't Orvandel Map-file !"},
        TLoadCase{"MarkWithTrailingBlank", "Orvandel Save File \r\n2\r\n" + Body,
                  TMapLoadResult::NotNativeMap, "Doesn't Orvandel Map-file !"},
        TLoadCase{"MarkInOtherCase", "orvandel save file\r\n2\r\n" + Body,
                  TMapLoadResult::NotNativeMap, "Doesn't Orvandel Map-file !"},
        TLoadCase{"EndsAfterMark", Mark, TMapLoadResult::OtherVersion, "Bad file version !"},
        TLoadCase{"VersionThree", Mark + "3\r\n" + Body, TMapLoadResult::OtherVersion,
                  "Bad file version !"},
        TLoadCase{"VersionNoNumber", Mark + "two\r\n" + Body, TMapLoadResult::Failed, nullptr},
        TLoadCase{"VersionWithComma", Mark + "2,0\r\n" + Body, TMapLoadResult::Failed, nullptr},
        TLoadCase{"EndsAfterVersion", Mark + "2\r\n", TMapLoadResult::BadContent, nullptr},
        TLoadCase{"CommaInPlanetReal",
                  Mark + "2\r\n" + Counts + "1 1 0 1 0 0 0\r\n\"A\"\r\n" +
                      "1 1 0 1,5 2 3 4 5 6 7 8 9 N\r\n",
                  TMapLoadResult::BadContent, nullptr},
        // 1e395 written out: too large for any real, so no number (not read as 0).
        TLoadCase{"PlanetRealTooLarge",
                  Mark + "2\r\n" + Counts + "1 1 0 0\r\n1 0 2 1" + std::string(400, '0') +
                      "e-5 2 3 4 5 6 7 8 9 N\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"RaceLinesMissing", Mark + "2\r\n" + Counts + "1 0 0 2\r\n\"A\"\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"PlanetLinesMissing",
                  Mark + "2\r\n" + Counts + "1 2 0 0\r\n" + "1 0 0 1 2 3 4 5 6 7 8 9 N\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"PlanetLineCut", Mark + "2\r\n" + Counts + "1 1 0 0\r\n1 0 0 1 2 3 4 5 6",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"NegativePlanetCount", Mark + "2\r\n" + Counts + "1 -1 0 0\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"NegativeRaceCount", Mark + "2\r\n" + Counts + "1 0 -1 0\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"PlanetCountAboveTable", Mark + "2\r\n" + Counts + "1 100001 0 0\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"HugePlanetCount", Mark + "2\r\n" + Counts + "1 4294967296 0 0\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"FullTableButNoPlanets", Mark + "2\r\n" + Counts + "1 100000 0 0\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"BadGalaxySize", Mark + "2\r\n" + Counts + "big 0 0 0\r\n",
                  TMapLoadResult::BadContent, nullptr},
        TLoadCase{"CountMissing", Mark + "2\r\n" + Counts + "1 0\r\n", TMapLoadResult::BadContent,
                  nullptr},
        TLoadCase{"PlanetNumberNotInteger",
                  Mark + "2\r\n" + Counts + "1 1 0 0\r\n" + "1.5 0 0 1 2 3 4 5 6 7 8 9 N\r\n",
                  TMapLoadResult::BadContent, nullptr}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A load or append that fails in the body changes nothing: not the planet table (also past
// the map's records), the counts, sizes, race list, texts and flags, nor the template.
struct TFailedCase {
    const char* Name;
    std::string Body; // after the file mark and the version
};
void PrintTo(const TFailedCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class NativeFailedLoads : public MapFilesTest,
                          public ::testing::WithParamInterface<std::tuple<TFailedCase, bool>> {};

TEST_P(NativeFailedLoads, LeaveTheDocumentByteForByte) {
    // Combine pairs each body with false and true, so every damaged file is tried both as a load
    // and as an append.
    const auto& [c, append] = GetParam();
    // The damaged files name the template Other while Standard is selected, so a loader that
    // switched templates before it had read the whole body would be caught.
    SetTemplates("[Standard]\r\nItem0=HW,1000,10,1,Home\r\nItem1=U,10-100,0-5,3,Rock\r\n"
                 "[Other]\r\nItem0=X,1,1,1,Only\r\n");
    // A longer map first leaves a record past the small map's end in the table.
    TMapImage Longer;
    // The long map must be committed before the small one: its planet at index 200 then lies
    // beyond the six that count, where a loader using the table as scratch space would overwrite
    // it.
    Longer.Planets.resize(201);
    Longer.Planets[200].X = 7;
    CommitImage(Doc, std::move(Longer));
    TMapImage Small = SmallMapImage();
    Small.Planets[3].Selected = 255;
    AdoptImage(Doc, std::move(Small));
    // A type is selected as well, because selecting the template anew could reset it even if the
    // name stayed the same.
    Config().SelectType(1);
    const TStoreCopy before(Doc);
    WriteFileBytes(Path("part.mgn"), Mark + "2\r\n" + c.Body);
    EXPECT_EQ(LoadNative(Path("part.mgn"), append), TMapLoadResult::BadContent);
    EXPECT_EQ(before.FirstDifference(Doc), "");
    EXPECT_EQ(Config().TemplateName, "Standard");
    EXPECT_EQ(Config().TypeIndex, 1);
}

// Valid up to the planet lines, announcing two planets, one race and one race line. The cases
// built on it give the first planet whole and break in the second, so the failure comes as late as
// it can.
const std::string GoodStart =
    "Other\r\nnew\r\nXY\r\n250 2 1 1 A B C\r\n\"R\",\"p\",\"m\",\"c\",\"z\"\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeFailedLoads,
    ::testing::Combine(
        ::testing::Values(
            TFailedCase{"EndsAfterTemplate", "Other\r\n"},
            TFailedCase{"EndsAfterGameName", "Other\r\nnew"},
            TFailedCase{"BadPlanetCount", "Other\r\nnew\r\nXY\r\n250 x 1 1 A B C\r\n"},
            TFailedCase{"PlanetCountAboveTable", "Other\r\nnew\r\nXY\r\n250 100001 1 1 A B C\r\n"},
            TFailedCase{"BadRaceCount", "Other\r\nnew\r\nXY\r\n250 3 x 1 A B C\r\n"},
            TFailedCase{"BadRaceLineCount", "Other\r\nnew\r\nXY\r\n250 3 4 x A B C\r\n"},
            TFailedCase{"EndsInTheRaceLines", "Other\r\nnew\r\nXY\r\n250 2 1 3 A B C\r\n\"R\"\r\n"},
            TFailedCase{"BadPlanetNumber", GoodStart + "7 1 0 1 2 3 4 5 6 7 8 9 Seven\r\n" +
                                               "8 1 1 21 22 2,5 24 25 26 27 28 29 Eight\r\n"},
            // A map cut off in its planet lines, as a full disk or a broken copy leaves it.
            TFailedCase{"Truncated", GoodStart + "7 1 0 1 2 3 4 5 6 7 8 9 Seven\r\n8 1 1 21 2"}),
        ::testing::Bool()),
    [](const auto& Info) {
        // The suffix keeps the two runs of a body apart, as in TruncatedLoaded and
        // TruncatedAppended; test names must not repeat.
        return std::string(std::get<0>(Info.param).Name) +
               (std::get<1>(Info.param) ? "Appended" : "Loaded");
    });

TEST_F(NativeMapFileTest, MissingFileOrFolderGivesOne) {
    EXPECT_EQ(LoadNative(Path("absent.mgn"), false), TMapLoadResult::Failed);
    // On POSIX systems a folder can be opened like a file and only reading it fails, so this may
    // take another path to the same result than a missing file does.
    EXPECT_EQ(LoadNative(Dir.string(), false), TMapLoadResult::Failed);
    EXPECT_TRUE(Warnings.empty());
}

TEST_F(NativeMapFileTest, LoadReadsNumbersAcrossLinesAndCutsNames) {
    // Line ends separate numbers just as blanks do: number 5, race -0 and type +2 stand on two
    // lines and the reals on a third. The name is what follows the last real, without the blanks
    // around it and cut from 45 to 40 characters. In the counts line one blank ends each
    // production, so the second blank after B belongs to the last item.
    WriteFileBytes(Path("wrapped.mgn"), Mark + "2\r\n" + Counts + "1e1 1 0 0 A B  C D\r\n" +
                                            "\t5\r\n-0 +2\r\n1.5e1 .5 3. 4 5 6 7 8 9 \t" +
                                            std::string(45, 'x') + " \r\n");
    ASSERT_EQ(LoadNative(Path("wrapped.mgn"), false), TMapLoadResult::Done);
    EXPECT_EQ(Doc.GalaxySize(), 10);
    EXPECT_EQ(Doc.Texts().HomeProduction, "A");
    EXPECT_EQ(Doc.Texts().DaughterProduction, "B");
    EXPECT_EQ(Doc.Texts().OtherProduction, " C D"); // the last item takes the rest of the line
    const TPlanetRecord& P = Doc.Planet(0);
    EXPECT_EQ(+P.Number, 5);
    EXPECT_EQ(+P.Race, 0); // a race the map lacks would be refused
    EXPECT_EQ(+P.PType, 2);
    EXPECT_EQ(+P.X, 15);
    EXPECT_EQ(+P.Y, 0.5);
    EXPECT_EQ(+P.Size, 3);
    EXPECT_EQ(PlanetNameView(P), std::string(40, 'x'));
}

// A map of Count planets, numbered 1.., owned by race 1 when Owned, in a galaxy of Size.
std::string AppendFile(int Count, double Size, bool Owned) {
    // The size is written as a whole number, so a fraction would be lost. The text lines differ
    // from those of the sample map, which shows whether an append takes them over.
    std::string text = Mark + "2\r\nIgnored\r\nother game\r\nXYZ\r\n" + std::to_string(int(Size)) +
                       " " + std::to_string(Count) +
                       " 1 1 P1 P2 P3\r\n\"Gamma\",\"pw\",\"g@x\",\"ALT\",\"ZIP\"\r\n";
    for (int i = 1; i <= Count; ++i)
        text += std::to_string(i) + (Owned ? " 1 0" : " 0 2") + " 1 2 3 4 5 6 7 8 9 New\r\n";
    return text;
}

TEST_F(NativeMapFileTest, AppendAddsPlanetsAndRacesSelectingOnlyTheNewPlanets) {
    TMapImage Small = SmallMapImage();
    // Two planets are marked with different values; the append has to clear both marks and the
    // undo has to bring back each value.
    Small.Planets[0].Selected = 255;
    Small.Planets[3].Selected = 1;
    CommitImage(Doc, std::move(Small), {Path("small.mgn"), 1});
    WriteFileBytes(Path("add.mgn"), AppendFile(2, 150, true) + "3 0 2 1 2 3 4 5 6 7 8 9 Free\r\n");
    // The counts line says two planets; the third line is not read.
    ASSERT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::Done);
    // Six planets and two become eight, two races and one become three. The file's planet 1 is
    // thus numbered 7 and its race 1 becomes race 3, while the larger galaxy, 150 against 100,
    // sets the size and its half.
    EXPECT_EQ(Doc.PlanetCount(), 8u);
    EXPECT_EQ(Doc.RaceCount(), 3u);
    ASSERT_EQ(Doc.RaceList().Count(), 3);
    EXPECT_EQ(Doc.RaceList().GetRaceName(2), "Gamma");
    EXPECT_EQ(Doc.GalaxySize(), 150);
    EXPECT_EQ(Doc.GalaxyHalfSize(), 75);
    // Game name and productions stay those of the open map; the file's own are dropped.
    EXPECT_EQ(Doc.GameName(), "game");
    EXPECT_EQ(Doc.Texts().HomeProduction, "Drive");
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(+Doc.Planet(i).Selected, 0) << i;
    for (uint32_t i = 6; i < 8; ++i) {
        EXPECT_EQ(+Doc.Planet(i).Selected, 255) << i;
        EXPECT_EQ(+Doc.Planet(i).Number, int32_t(i + 1));
        EXPECT_EQ(+Doc.Planet(i).Race, 3);
    }
    EXPECT_TRUE(Doc.Modified());
    EXPECT_TRUE(Doc.Loaded());
    // The append is one step, and the map keeps its file.
    EXPECT_EQ(Doc.File().Path, Path("small.mgn"));
    ASSERT_TRUE(Doc.Undo());
    // Nothing is left to undo after one step, so planets, races, size and selection were changed
    // together, and the map is back in its unmodified state.
    EXPECT_FALSE(Doc.History().CanUndo());
    EXPECT_FALSE(Doc.Modified());
    EXPECT_EQ(Doc.PlanetCount(), 6u);
    EXPECT_EQ(Doc.RaceCount(), 2u);
    EXPECT_EQ(Doc.RaceList().Count(), 2);
    EXPECT_EQ(Doc.GalaxySize(), 100);
    EXPECT_EQ(+Doc.Planet(0).Selected, 255);
    EXPECT_EQ(+Doc.Planet(3).Selected, 1);
    EXPECT_EQ(Doc.CountSelected(), 2u);
}

TEST_F(NativeMapFileTest, AppendKeepsUnownedPlanetsUnownedAndTheLargerGalaxy) {
    BuildSmallMap(Doc);
    // The appended galaxy is smaller, 50 against 100, so the size must stay. Race 0 means unowned
    // and must not be moved up by the two races already there.
    WriteFileBytes(Path("add.mgn"), AppendFile(1, 50, false));
    ASSERT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::Done);
    EXPECT_EQ(+Doc.Planet(6).Race, 0);
    EXPECT_EQ(Doc.GalaxySize(), 100);
}

TEST_F(NativeMapFileTest, AppendRefusesWhenTheRaceListDoesNotMatch) {
    // The map has two race lines, so the count is once too low and once too high; either way
    // appended races could not be matched to their lines.
    for (const uint32_t races : {1u, 3u}) {
        // The loads add to these lists, so the second round would otherwise also find the warning
        // of the first.
        Warnings.clear();
        Details.clear();
        TMapImage Small = SmallMapImage();
        Small.RaceCount = races;
        AdoptImage(Doc, std::move(Small));
        // With size 500 and a planet of its own, the file would leave visible traces in the map if
        // an append stopped halfway.
        WriteFileBytes(Path("add.mgn"), AppendFile(1, 500, true));
        EXPECT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::BadContent);
        EXPECT_EQ(Warnings, std::vector<std::string>{"No enought races in loaded map !"});
        EXPECT_EQ(Details, std::vector<std::string>{MissingRacesDetail(2, races).value_or("")});
        EXPECT_EQ(Doc.PlanetCount(), 6u);
        EXPECT_EQ(Doc.RaceList().Count(), 2);
        EXPECT_EQ(Doc.GalaxySize(), 100);
    }
}

TEST_F(NativeMapFileTest, AppendStaysBelowAFullTable) {
    const int added = 3;
    WriteFileBytes(Path("add.mgn"), AppendFile(added, 10, true));
    TMapImage Nearly;
    // Three planets added to MaxPlanets - 3 would fill the table exactly, and that is already
    // refused. With one planet fewer the sum is MaxPlanets - 1, the most an append may reach.
    Nearly.Planets.resize(MaxPlanets - added);
    Nearly.Planets[0].Selected = 1;
    CommitImage(Doc, std::move(Nearly));
    EXPECT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::BadContent);
    EXPECT_EQ(Warnings, std::vector<std::string>{"Too many planets in common map !"});
    EXPECT_EQ(Doc.PlanetCount(), MaxPlanets - added);
    EXPECT_EQ(+Doc.Planet(0).Selected, 1);
    EXPECT_EQ(Doc.RaceList().Count(), 0);

    Warnings.clear();
    // The image has neither races nor race lines, so the two agree and only the number of planets
    // decides.
    TMapImage Fits;
    Fits.Planets.resize(MaxPlanets - added - 1);
    CommitImage(Doc, std::move(Fits));
    EXPECT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::Done);
    EXPECT_EQ(Doc.PlanetCount(), MaxPlanets - 1);
    EXPECT_TRUE(Warnings.empty());
    // The last planet has index MaxPlanets - 2, as indexes start at 0 and numbers at 1.
    EXPECT_EQ(+Doc.Planet(MaxPlanets - 2).Number, int32_t(MaxPlanets - 1));
}

TEST_F(NativeMapFileTest, AppendRefusesNegativeCountsAndDamagedFiles) {
    BuildSmallMap(Doc);
    // In turn: a negative planet count, a negative race count, a file that ends before its counts
    // line, and one that announces two planets but holds one.
    for (const std::string& text :
         {Mark + "2\r\na\r\nb\r\nc\r\n10 -1 0 0 P P P\r\n",
          Mark + "2\r\na\r\nb\r\nc\r\n10 1 -1 0 P P P\r\n1 0 0 1 2 3 4 5 6 7 8 9 N\r\n",
          Mark + "2\r\na\r\nb\r\nc\r\n",
          Mark + "2\r\na\r\nb\r\nc\r\n10 2 0 0 P P P\r\n1 0 0 1 2 3 4 5 6 7 8 9 N\r\n"}) {
        WriteFileBytes(Path("add.mgn"), text);
        EXPECT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::BadContent) << text;
        EXPECT_EQ(Doc.PlanetCount(), 6u);
        EXPECT_EQ(Doc.RaceCount(), 2u);
    }
    // Damage in the file itself is told through the error alone; the warnings belong to files that
    // are sound but do not fit the open map.
    EXPECT_TRUE(Warnings.empty());
}

// Planets of races the race list lacks and race counts above the 10,000 a generation makes
// (two appended maps of 6,000 races) are maps like any other: they load, and the map check
// names them. Only counts the exchange files cannot carry are refused.
TEST_F(NativeMapFileTest, LoadTakesRacesOutsideTheListAndCountsTheExchangeFilesCarry) {
    // An ordinary second planet follows in every case, so the outcome depends only on the race
    // count and the first planet's race.
    const std::string Planet2 = "2 0 2 30 40 500 5 0 0 0 0 0 \r\n";
    // The third number of Counts is the race count. 2147483647, the largest signed 32-bit number,
    // still loads and one more does not. The race of a planet may lie above the count or below
    // zero, down to the smallest 32-bit number.
    const struct {
        std::string Counts;
        std::string Race;
        const char* Reason; // null: loads
    } Cases[] = {
        {"200 2 2147483648 1", "1", "2147483648 races, more than the 2147483647 a map can hold"},
        {"200 2 4294967295 1", "1", "4294967295 races, more than the 2147483647 a map can hold"},
        {"200 2 2147483647 1", "1", nullptr},
        {"200 2 12000 1", "12000", nullptr},
        {"200 2 1 1", "-2147483648", nullptr},
        {"200 2 1 1", "2", nullptr},
        {"200 2 3 1", "9", nullptr},
        {"200 2 1 1", "-1", nullptr},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Counts + " race " + C.Race);
        // Without this the planets of the case before would still be there, and a refused load
        // could not be recognised by a count of 0.
        Doc.Clear();
        WriteFileBytes(Path("races.mgn"),
                       Mark + "2\r\nStandard\r\ngame\r\nKUC\r\n" + C.Counts +
                           " Drive Drive Capital\r\n\"Alpha\",\"pw\",\"a@x\",\"ALT\",\"ZIP\"\r\n"
                           "1 " +
                           C.Race + " 0 10 20 1000 10 1000 500 0 0 0 Home\r\n" + Planet2);
        const TMapLoadResult Result = LoadNative(Path("races.mgn"), false);
        if (C.Reason) {
            EXPECT_EQ(Result, TMapLoadResult::BadContent);
            EXPECT_EQ(LastError.Reason, C.Reason);
            EXPECT_EQ(Doc.PlanetCount(), 0u);
        } else {
            ASSERT_EQ(Result, TMapLoadResult::Done) << LastError.Reason;
            EXPECT_EQ(std::to_string(Doc.Planet(0).Race), C.Race);
            EXPECT_EQ(Doc.PlanetCount(), 2u);
        }
    }
    // Appending 6,000 races to 6,000 makes 12,000; the count may not pass what the exchange
    // files carry.
    TMapImage Many;
    Many.RaceCount = 6000;
    // There must be as many lines as races, or the append would be refused for a race list that
    // does not match.
    Many.RaceLines.assign(6000, "\"r\",\"p\",\"m\",\"c\",\"k\"");
    CommitImage(Doc, std::move(Many));
    // The file counts 6,000 races but brings no race lines, which is allowed. Its planet belongs
    // to race 6000 and moves up by the 6,000 present, to 12000.
    WriteFileBytes(Path("add.mgn"), Mark + "2\r\na\r\nb\r\nc\r\n10 1 6000 0 P P P\r\n"
                                           "1 6000 0 1 2 3 4 5 6 7 8 9 N\r\n");
    ASSERT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::Done) << LastError.Reason;
    EXPECT_EQ(Doc.RaceCount(), 12000u);
    EXPECT_EQ(Doc.Planet(0).Race, 12000);
    TMapImage Two;
    Two.RaceCount = 2;
    Two.RaceLines.assign(2, "\"r\",\"p\",\"m\",\"c\",\"k\"");
    CommitImage(Doc, std::move(Two));
    // The file's own count is within the limit; only the sum, 2 + 2147483646 = 2147483648, is one
    // too many. The check must therefore be made on the total.
    WriteFileBytes(Path("add.mgn"), Mark + "2\r\na\r\nb\r\nc\r\n10 1 2147483646 0 P P P\r\n"
                                           "1 0 0 1 2 3 4 5 6 7 8 9 N\r\n");
    EXPECT_EQ(LoadNative(Path("add.mgn"), true), TMapLoadResult::BadContent);
    EXPECT_EQ(LastError.Reason, "2147483648 races, more than the 2147483647 a map can hold");
    EXPECT_EQ(Doc.RaceCount(), 2u);
}

// The race lines are bounded by the file's size, not by a count: a file announcing more
// lines than a few megabytes' worth and one per 16 bytes is refused before any line is
// read.
TEST_F(NativeMapFileTest, RaceLinesAreBoundedByTheFilesSize) {
    // Writes a map without planets whose race count and number of race lines are both Lines, and
    // returns the file's length, which the refusal is expected to quote.
    const auto File = [&](size_t Lines, const std::string& Line) {
        std::string Text = Mark + "2\r\nStandard\r\ngame\r\nKUC\r\n1000 0 " +
                           std::to_string(Lines) + " " + std::to_string(Lines) + " A B C\r\n";
        for (size_t I = 0; I < Lines; ++I)
            Text += Line;
        WriteFileBytes(Path("lines.mgn"), Text);
        return Text.size();
    };
    // 12,000 races of the usual lines: more than the 10,000 a generation makes.
    File(12000, "\"Race\",\"pw\",\"\",\"\",\"\"\r\n");
    ASSERT_EQ(LoadNative(Path("lines.mgn"), false), TMapLoadResult::Done) << LastError.Reason;
    EXPECT_EQ(Doc.RaceList().Count(), 12000);
    // 300,000 empty lines in 300 kB: more than the 84,000 lines such a file may bring.
    const size_t Size = File(300000, "\n");
    // At one byte a line the file announces far more than one line per 16 bytes. The document
    // still holds the 12,000 lines of the first load, which the refusal must leave alone.
    EXPECT_EQ(LoadNative(Path("lines.mgn"), false), TMapLoadResult::BadContent);
    EXPECT_EQ(LastError.Reason,
              "300000 race lines, more than a file of " + std::to_string(Size) + " bytes may hold");
    EXPECT_EQ(Doc.RaceList().Count(), 12000);
}

} // namespace

namespace {

// The readers fill an image and touch nothing else: the document, the selected template and its
// type stay as they were, whether the read succeeds or fails.
TEST_F(NativeMapFileTest, TheReaderFillsAnImageAndLeavesTheDocumentAlone) {
    BuildSmallMap(Doc);
    // The file names Standard, so a reader that selected the template itself would be noticed by
    // the last check.
    Config().SelectTemplate("Other");
    const TStoreCopy before(Doc);
    WriteFileBytes(Path("whole.mgn"), Mark + "2\r\n" + Body);

    TMapImage whole;
    // Without a base the planets are read as a new map, with the numbers and races the file gives.
    ASSERT_EQ(ReadNativeMap(Path("whole.mgn"), nullptr, whole).Result, TMapLoadResult::Done);
    EXPECT_EQ(whole.TemplateName, "Standard");
    EXPECT_EQ(whole.GameName, "game");
    EXPECT_EQ(whole.RaceCount, 1u);
    EXPECT_EQ(whole.RaceLines.size(), 1u);
    ASSERT_EQ(whole.Planets.size(), 2u);
    EXPECT_EQ(PlanetNameView(whole.Planets[0]), "Home");

    // With a base of ten planets and four races the reader itself shifts numbers and races and
    // marks the planets as selected, so the image is ready to be joined to the map.
    const TAppendBase base{10, 4, 4};
    TMapImage added;
    ASSERT_EQ(ReadNativeMap(Path("whole.mgn"), &base, added).Result, TMapLoadResult::Done);
    ASSERT_EQ(added.Planets.size(), 2u);
    EXPECT_EQ(+added.Planets[0].Number, 11); // after the ten planets of the base
    EXPECT_EQ(+added.Planets[0].Race, 5);    // race 1 after its four races
    EXPECT_EQ(+added.Planets[1].Race, 0);    // unowned stays unowned
    EXPECT_EQ(+added.Planets[1].Selected, 255);

    WriteFileBytes(Path("bad.mgn"), Mark + "2\r\nStandard\r\ng\r\nK\r\n200 x 1 1 A B C\r\n");
    TMapImage bad;
    const TMapLoadOutcome Read = ReadNativeMap(Path("bad.mgn"), nullptr, bad);
    EXPECT_EQ(Read.Result, TMapLoadResult::BadContent);
    EXPECT_EQ(Read.Error.Line, 6u);

    // One comparison after the three reads covers a plain read, a read for appending and a failed
    // one.
    EXPECT_EQ(before.FirstDifference(Doc), "");
    EXPECT_EQ(Config().TemplateName, "Other");
}

// A count of 100,000 planets over a file of two: the reader holds the planets it read, not
// a whole table (fuzzing such files once spent its time filling 12 MB per input).
TEST_F(NativeMapFileTest, ADamagedPlanetCountHoldsOnlyThePlanetsRead) {
    std::string Text = Mark + "2\r\n" + Body;
    // The nine characters replaced are the start of the counts line; the two planet lines stay, so
    // reading stops at the third.
    Text.replace(Text.find("200 2 1 1"), 9, "200 100000 1 1");
    WriteFileBytes(Path("short.mgn"), Text);
    TMapImage Image;
    const TMapLoadOutcome Read = ReadNativeMap(Path("short.mgn"), nullptr, Image);
    EXPECT_EQ(Read.Result, TMapLoadResult::BadContent);
    EXPECT_EQ(Read.Error.Reason, "the file ends before planet 3");
    // The capacity is checked because memory reserved for the announced count would not show in
    // the size. The bound of 100 leaves room for the vector's own growth.
    EXPECT_LT(Image.Planets.capacity(), 100u);
}

// A map that names a template the template file cannot give is refused whole.
TEST_F(NativeMapFileTest, ATemplateThatCannotBeSelectedRefusesTheLoad) {
    SetTemplates("[Standard]\r\nHW=1\r\n[Broken]\r\nHW=abc\r\n");
    BuildSmallMap(Doc);
    const TStoreCopy before(Doc);
    // Body starts with the eight letters of Standard, which are cut off and replaced. The rest is
    // a valid map, so only the template can be the cause of the refusal.
    WriteFileBytes(Path("broken.mgn"), Mark + "2\r\n" + "Broken" + Body.substr(8));
    EXPECT_EQ(LoadNative(Path("broken.mgn"), false), TMapLoadResult::BadContent);
    EXPECT_EQ(before.FirstDifference(Doc), "");
    // The template selected before the load must still be selected, just as the document must be
    // unchanged.
    EXPECT_EQ(Config().TemplateName, "Standard");
    EXPECT_FALSE(LastError.Reason.empty());
}

} // namespace
