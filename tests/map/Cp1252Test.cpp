/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions. One form throws
 * ECodePageError, one returns the error text in a TResult, and the lossy one puts a question mark
 * where nothing fits. They are fed characters the code page has, characters it lacks and bytes
 * that are not UTF-8.
 */
#include "core/rules/Cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string All;
    // An int counter can reach 256 and end the loop; an unsigned char would wrap from 255 to 0 and
    // run forever.
    for (int B = 0; B < 256; ++B)
        All.push_back(static_cast<char>(B));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(All)), All);
}

TEST(Cp1252, ConvertsBothWays) {
    struct Case {
        std::string Ansi;
        std::string Utf8;
    };
    const Case Cases[] = {
        {"Z\xF6rgons", "Z\xC3\xB6rgons"}, // o umlaut, Latin-1 range
        {"\x80 5", "\xE2\x82\xAC 5"},     // euro sign from the 0x80 block
        {"\x8A\x9E", "\xC5\xA0\xC5\xBE"}, // S and z with caron
        {"\x81", "\xC2\x81"},             // unassigned code kept as C1 control
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Cp1252ToUtf8(C.Ansi), C.Utf8) << C.Utf8;
        EXPECT_EQ(Utf8ToCp1252(C.Utf8), C.Ansi) << C.Utf8;
    }
}

TEST(Cp1252, RefusesACharacterTheCodePageLacksNamingItAndItsPlace) {
    try {
        Utf8ToCp1252("ab\xC5\x81x"); // L with stroke
        FAIL() << "no error";
    } catch (const ECodePageError& E) {
        // Positions count characters from 1: a, b, then the stroke L at 3. Its bytes C5 81 give 5
        // * 64 + 1 = 0x141.
        EXPECT_EQ(E.Position, 3u);
        EXPECT_EQ(E.CodePoint, 0x141u);
        EXPECT_STREQ(E.what(),
                     "The character '\xC5\x81' (U+0141) at position 3 has no Windows-1252 code");
    }
    const TResult<std::string> Rocket = TryUtf8ToCp1252("\xF0\x9F\x9A\x80"); // 4 bytes
    ASSERT_FALSE(Rocket.Ok());
    EXPECT_NE(Rocket.Error().find("U+1F680"), std::string::npos);
    const TResult<std::string> Plain = TryUtf8ToCp1252("caf\xC3\xA9");
    ASSERT_TRUE(Plain.Ok());
    EXPECT_EQ(Plain.Value(), "caf\xE9");
}

TEST(Cp1252, RefusesBytesThatAreNotUtf8) {
    // In order: a lone Latin-1 byte, an overlong slash, an encoded surrogate (U+D800) and a
    // three-byte sequence cut after two.
    const std::string Bad[] = {"a\xF6", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"};
    for (const std::string& Text : Bad) {
        const TResult<std::string> Converted = TryUtf8ToCp1252(Text);
        ASSERT_FALSE(Converted.Ok()) << Converted.Value();
        EXPECT_NE(Converted.Error().find("is not UTF-8"), std::string::npos) << Converted.Error();
    }
}

TEST(Cp1252, LossyFormReplacesWhatItCannotHold) {
    // The literal is split because a hex escape swallows every hex digit after it, so the d would
    // join B6. The two bytes of the stroke L become one question mark.
    EXPECT_EQ(Utf8ToCp1252Lossy("\xC5\x81\xC3\xB6"
                                "d\xFF"),
              "?\xF6"
              "d?");
}
