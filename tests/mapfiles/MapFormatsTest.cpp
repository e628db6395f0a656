// The extension a typed file name gets from the format chosen in a file dialog.
#include <gtest/gtest.h>

#include <string>

#include "core/mapfiles/MapFormats.h"

namespace {

struct TMaskCase {
    const char* Mask;
    const char* Extension;
};
void PrintTo(const TMaskCase& Case, std::ostream* Out) {
    *Out << "mask \"" << Case.Mask << "\"";
}

class MaskExtensionTest : public ::testing::TestWithParam<TMaskCase> {};

TEST_P(MaskExtensionTest, TakesThePlainExtensionOfTheFirstPattern) {
    EXPECT_EQ(MaskExtension(GetParam().Mask), GetParam().Extension);
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskExtensionTest,
                         ::testing::Values(TMaskCase{"*.mgn", "mgn"}, TMaskCase{" *.rep ", "rep"},
                                           TMaskCase{"*.mkg;*.txt", "mkg"},
                                           TMaskCase{"*.map.defs", "map.defs"},
                                           TMaskCase{"*.*", ""}, TMaskCase{"*", ""},
                                           TMaskCase{"*.m?g", ""}, TMaskCase{"map*", ""},
                                           TMaskCase{"", ""}));

struct TNameCase {
    const char* Typed;
    const char* Mask;
    const char* Default;
    const char* Result;
};
void PrintTo(const TNameCase& Case, std::ostream* Out) {
    *Out << "\"" << Case.Typed << "\" with " << Case.Mask;
}

class FileNameForFormatTest : public ::testing::TestWithParam<TNameCase> {};

TEST_P(FileNameForFormatTest, AddsTheChosenExtensionOnlyToNamesWithoutOne) {
    const TNameCase& C = GetParam();
    EXPECT_EQ(FileNameForFormat(C.Typed, C.Mask, C.Default), C.Result);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNameForFormatTest,
    ::testing::Values(
        // The shipped types: native map, exchange set, turn-zero report.
        TNameCase{"Maps/game", "*.mgn", "mgn", "Maps/game.mgn"},
        TNameCase{"Maps/game", "*.mkg", "mgn", "Maps/game.mkg"},
        TNameCase{"Maps/t0", "*.rep", "mgn", "Maps/t0.rep"},
        // A name with an extension stays as typed, whatever the type.
        TNameCase{"Maps/game.mgn", "*.mkg", "mgn", "Maps/game.mgn"},
        TNameCase{"Maps/t0.txt", "*.rep", "mgn", "Maps/t0.txt"},
        // Only the last part of the path counts.
        TNameCase{"/home/gm/v1.2/game", "*.mkg", "mgn", "/home/gm/v1.2/game.mkg"},
        TNameCase{"C:\\Maps.old\\game", "*.rep", "mgn", "C:\\Maps.old\\game.rep"},
        // A type without extension of its own: the dialog's default extension, if any.
        TNameCase{"Maps/game", "*.*", "mgn", "Maps/game.mgn"},
        TNameCase{"Maps/game", "*.*", "", "Maps/game"}, TNameCase{"", "*.mgn", "mgn", ""}));

} // namespace
