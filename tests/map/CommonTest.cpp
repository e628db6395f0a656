/*
 * Runs tables of texts and values through the helpers that split fields and words, read integers,
 * reals and ranges, and write reals back as text. The splitters consume their argument, so they
 * are checked both for what they return and for what they leave behind. The readers are checked
 * for value and, on bad input, for the exact message of the EConvertError. RealToText is then held
 * against TextToReal and against the standard library's own rounding, so an error in the reader
 * can also show up in the writer's tests. The tests share no state, and the random ones use fixed
 * seeds.
 */
#include "core/rules/Common.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "core/rules/Errors.h"
#include "core/rules/NumberSyntax.h"

namespace {

// Text is the input, Field the expected return value and Rest what must remain in the argument
// afterwards, with the separating comma gone.
struct FieldCase {
    std::string Text, Field, Rest;
};

TEST(NextField, SplitsOneFieldByTheQuoteAndBlankRules) {
    const FieldCase Cases[] = {
        {"", "", ""},
        {"\"a, b\",c", "a, b", "c"},
        {" x y ,z", "xy", "z"},
        {",5", "", "5"},
        {"\"a\"\"b\"", "a\"b", ""},
        {"a b,c", "ab", "c"},
        {"\"abc, d", "abc, d", ""},    // a quote never closed runs to the end
        {"\"ab\"cd,e", "abcd", "e"},   // text right after the closing quote stays in the field
        {"\"ab\" c d,e", "abcd", "e"}, // a blank closes the pending quote
        {"a\tb,c", "a\tb", "c"},       // a tab is no blank
        {"\"\",x", "", "x"},
        {"abc", "abc", ""},
        {"a,b,", "a", "b,"},
        {"\"a\"\"\",x", "a\"", "x"},
        {"\" a \" ,x", " a ", "x"},
        {"a\"b,c\",d", "ab,c", "d"}, // a quote inside a field opens quotes there
    };
    for (const FieldCase& C : Cases) {
        // NextField cuts the field off the string it is given, so it works on a copy and C.Text
        // stays whole for the failure message.
        std::string Text = C.Text;
        EXPECT_EQ(NextField(Text), C.Field) << "text: " << C.Text;
        EXPECT_EQ(Text, C.Rest) << "text: " << C.Text;
    }
}

TEST(NextField, WalksALineFieldByField) {
    // The blanks around the second field's quotes vanish, while the one inside "Orvandel maps"
    // stays. An empty field between two commas and a call on a used-up line both return "", so a
    // caller can't tell the end of the line by the result alone.
    std::string Line = "1,\"*.mgn\" , \"Orvandel maps\",,x";
    EXPECT_EQ(NextField(Line), "1");
    EXPECT_EQ(NextField(Line), "*.mgn");
    EXPECT_EQ(NextField(Line), "Orvandel maps");
    EXPECT_EQ(NextField(Line), "");
    EXPECT_EQ(NextField(Line), "x");
    EXPECT_EQ(Line, "");
    EXPECT_EQ(NextField(Line), "");
}

TEST(FirstWord, ConsumesOneBlankOnly) {
    // The first call takes "x" and one blank and leaves " y"; the second finds a blank at once,
    // returns an empty word and leaves "y".
    std::string Text = "x  y";
    EXPECT_EQ(FirstWord(Text), "x");
    EXPECT_EQ(FirstWord(Text), "");
    EXPECT_EQ(FirstWord(Text), "y");
    EXPECT_EQ(Text, "");
    EXPECT_EQ(FirstWord(Text), "");

    Text = " a";
    EXPECT_EQ(FirstWord(Text), "");
    EXPECT_EQ(Text, "a");
    // Only a blank ends a word; a tab stays part of it.
    Text = "a\tb c";
    EXPECT_EQ(FirstWord(Text), "a\tb");
    EXPECT_EQ(Text, "c");
}

TEST(TextToIntOrZero, ReadsDecimalAndHexadecimal) {
    // The sign comes before the hexadecimal prefix, as in "-$10". The smallest int is written as a
    // subtraction because 2147483648 alone does not fit an int.
    const std::pair<std::string, int> Cases[] = {
        {"", 0},
        {"12", 12},
        {"  12", 12},
        {"+7", 7},
        {"-7", -7},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"x1F", 31},
        {"X10", 16},
        {"-$10", -16},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"0", 0},
    };
    for (const auto& [Text, Value] : Cases)
        EXPECT_EQ(TextToIntOrZero(Text), Value) << "text: " << Text;
}

TEST(TextToIntOrZero, RejectsOtherTextAndOutOfRangeValues) {
    // Hexadecimal text does not wrap around: $FFFFFFFF is 4294967295, too large for an int, and is
    // refused rather than read as -1. Blanks may lead but not trail, and a lone blank is an error
    // although the empty text gives 0.
    const std::string Cases[] = {"2147483648", "-2147483649", "$FFFFFFFF", "99999999999999999999",
                                 "abc",        "12a",         "1.5",       " ",
                                 "$",          "0x",          "12 ",       "+",
                                 "- 1",        "0x1G",        "1,000"};
    for (const std::string& Text : Cases) {
        try {
            TextToIntOrZero(Text);
            // Records the failure without leaving the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted: '" << Text << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "'" + Text + "' is not a valid integer value");
        }
    }
}

TEST(TextToReal, AcceptsPointOrCommaSignExponentAndBlanks) {
    // The results are compared exactly, not within a tolerance. A value too small for a double,
    // such as 1e-400, becomes 0 and is no error.
    const std::pair<std::string, double> Cases[] = {
        {"1.5", 1.5},
        {"1,5", 1.5},
        {"  1.5  ", 1.5},
        {"-2E3", -2000},
        {".5", 0.5},
        {"5.", 5},
        {"+3", 3},
        {"1e-2", 0.01},
        {"2.5E+3", 2500},
        {"0", 0},
        {"-0.25", -0.25},
        {"1e-400", 0},
        {"123456789012345", 123456789012345.0},
    };
    for (const auto& [Text, Value] : Cases)
        EXPECT_EQ(TextToReal(Text), Value) << "text: " << Text;
}

// The syntax sets no limit on the number of digits.
TEST(TextToReal, ReadsNumbersOfAnyLength) {
    const std::string Zeros(600, '0');
    // Size is judged by the value, not by the digit count or the exponent alone: in the last case
    // the 1 stands at the 601st decimal place, and 1e-601 times 1e300 is 1e-301.
    const std::pair<std::string, double> Cases[] = {
        {"1." + Zeros, 1},
        {"-2," + Zeros + "5", -2},
        {Zeros + "7", 7},
        {"0." + std::string(300, '0') + "5", 5e-301},
        {" 3" + Zeros + "E-600 ", 3},
        {"0." + Zeros + "1", 0},
        {Zeros + "1e-400", 0}, // leading zeros do not make it large
        {"0," + Zeros + "1E+300", 1e-301},
    };
    for (const auto& [Text, Value] : Cases)
        EXPECT_EQ(TextToReal(Text), Value) << "text of " << Text.size() << " characters";
    EXPECT_THROW(TextToReal("1" + Zeros), EConvertError); // above the largest double
    // 0.001 times 1e312 is 1e309, above the largest double; the 600 trailing zeros change nothing.
    EXPECT_THROW(TextToReal("0.001" + Zeros + "E312"), EConvertError);
    EXPECT_THROW(TextToReal("1." + Zeros + ".0"), EConvertError);
}

TEST(TextToReal, RejectsEmptyAndMalformedText) {
    // Overflow (1e400) is an error, unlike underflow, and the hexadecimal form that
    // TextToIntOrZero takes is refused here.
    const std::string Cases[] = {"",    "1.2.3", "abc", "1e",  "e5",  "-",     ".",
                                 "   ", "1,5,3", "1 5", "1e+", "--1", "1e400", "0x10"};
    for (const std::string& Text : Cases) {
        try {
            TextToReal(Text);
            ADD_FAILURE() << "accepted: '" << Text << "'";
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "'" + Text + "' is not a valid floating point value");
        }
    }
}

TEST(TextToRealOrZero, BlankTextIsZeroOtherwiseAsTextToReal) {
    EXPECT_EQ(TextToRealOrZero(""), 0);
    EXPECT_EQ(TextToRealOrZero("   "), 0);
    EXPECT_EQ(TextToRealOrZero(" 2,25 "), 2.25);
    EXPECT_THROW(TextToRealOrZero("x"), EConvertError);
    EXPECT_THROW(TextToRealOrZero(" 1.2.3"), EConvertError);
}

TEST(RealToText, WritesTheGeneralFormat) {
    // Plain notation runs from 0.0001 up to below 1E15, with an exponent outside that span. The
    // sign of a negative zero is dropped.
    const std::pair<double, std::string> Cases[] = {
        {2, "2"},
        {0.5, "0.5"},
        {1234.5, "1234.5"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {-0.00000025, "-2.5E-7"},
        {0, "0"},
        {-0.0, "0"},
        {-2, "-2"},
        {1e14, "100000000000000"},
        {999999999999999.9, "1E15"}, // rounding to 15 digits carries into a new digit
        {0.1 + 0.2, "0.3"},
        {0.00015, "0.00015"},
        {1e100, "1E100"},
        {1.25e-300, "1.25E-300"},
        {100, "100"},
        {12345678.9, "12345678.9"},
        {0.000099999, "9.9999E-5"},
        {1.5e15, "1.5E15"},
    };
    for (const auto& [Value, Text] : Cases) {
        EXPECT_EQ(RealToText(Value), Text) << "value: " << Value;
        // The text already in Out shows that AppendReal adds to the end and keeps what was there.
        std::string Out = "x=";
        AppendReal(Out, Value);
        EXPECT_EQ(Out, "x=" + Text);
    }
}

// Any value written with at most 15 significant digits comes back unchanged.
TEST(RealToText, RoundTripsValuesOfFifteenSignificantDigits) {
    std::mt19937_64 Random(20261215);
    std::uniform_int_distribution<int> DigitCount(1, 15), Exponent(-40, 40), Digit(0, 9);
    for (int I = 0; I < 200000; ++I) {
        // Maps the digit to 1 to 9 so the number never starts with a zero and really has N
        // significant digits.
        std::string Decimal = std::to_string(Digit(Random) % 9 + 1);
        const int N = DigitCount(Random);
        for (int K = 1; K < N; ++K)
            Decimal += static_cast<char>('0' + Digit(Random));
        Decimal += "e" + std::to_string(Exponent(Random));
        double Value = 0;
        std::from_chars(Decimal.data(), Decimal.data() + Decimal.size(), Value);
        if (I % 2)
            Value = -Value;
        const std::string Text = RealToText(Value);
        // ASSERT ends the test at the first mismatch instead of reporting up to 200000 of them.
        ASSERT_EQ(TextToReal(Text), Value) << Decimal << " written as " << Text;
    }
}

// Every value is written as its correct rounding to 15 significant digits: the written text
// reads back as the value the standard library's exact rounding to 15 digits gives. Values a
// map file was read from (at most 15 digits) and values a plug-in computed (full precision)
// take different paths through the writer; both are checked, near powers of ten too.
TEST(RealToText, WritesTheCorrectRoundingToFifteenDigits) {
    std::mt19937_64 Random(20261217);
    std::uniform_int_distribution<int> DigitCount(1, 15), Exponent(-12, 16), Digit(0, 9);
    std::uniform_real_distribution<double> Anything(0, 1);
    // Scientific format with precision 14 gives one digit before the point and 14 after it, 15 in
    // all. Reading that back yields the double to compare with, so this test checks the value and
    // not the notation.
    const auto Reference = [](double Value) {
        char Buffer[40];
        const auto End =
            std::to_chars(Buffer, Buffer + sizeof Buffer, Value, std::chars_format::scientific, 14);
        double Rounded = 0;
        std::from_chars(Buffer, End.ptr, Rounded);
        return Rounded;
    };
    for (int I = 0; I < 300000; ++I) {
        double Value = 0;
        if (I % 3 == 0) {
            Value = Anything(Random) * std::pow(10.0, Exponent(Random)); // full precision
        } else if (I % 3 == 1) {
            std::string Decimal = std::to_string(Digit(Random) % 9 + 1);
            for (int K = 1, N = DigitCount(Random); K < N; ++K)
                Decimal += static_cast<char>('0' + Digit(Random));
            // The exponent is lowered by 15 because up to 15 digits stand before it; the values
            // run from 1e-27 to below 1e16.
            Decimal += "e" + std::to_string(Exponent(Random) - 15);
            std::from_chars(Decimal.data(), Decimal.data() + Decimal.size(), Value);
        } else {
            // Just below, at and above a power of ten.
            const double Power = std::pow(10.0, Exponent(Random));
            Value = std::nextafter(Power, I % 2 ? 0.0 : 1e300);
        }
        const std::string Text = RealToText(Value);
        double Written = 0;
        ASSERT_TRUE(ParseDotReal(Text, Written)) << Text;
        ASSERT_EQ(Written, Reference(Value)) << "value " << Value << " written as " << Text;
    }
}

// The largest doubles round up past the largest double at 15 digits; what is written must
// still read back, as the nearest value below.
TEST(RealToText, LargestDoublesStayReadable) {
    // Rounded normally, the first value would become 1.79769313486232E308, which is more than a
    // double holds and which TextToReal would refuse.
    for (double Value : {1.7976931348623157e308, -1.7976931348623157e308, 1.797693134862315e308}) {
        const std::string Text = RealToText(Value);
        EXPECT_EQ(Text, Value > 0 ? "1.79769313486231E308" : "-1.79769313486231E308");
        EXPECT_EQ(TextToReal(Text), Value > 0 ? 1.79769313486231e308 : -1.79769313486231e308);
    }
    EXPECT_EQ(RealToText(1.79769313486231e308), "1.79769313486231E308");
    EXPECT_EQ(RealToText(1.7e308), "1.7E308");
}

TEST(ParseRange, SplitsAtTheFirstMinusSign) {
    struct Case {
        std::string Text;
        double Low, High;
    };
    // A missing part counts as 0. So "5" gives a High of 0, not 5, and "-3" is an empty low part
    // with a high of 3, not a negative number.
    const Case Cases[] = {
        {"", 0, 0},        {"5", 5, 0}, {"-3", 0, 3},         {"1-", 1, 0},  {"2.5-7", 2.5, 7},
        {" 1 - 2 ", 1, 2}, {"-", 0, 0}, {".5-1,5", 0.5, 1.5}, {"   ", 0, 0},
    };
    for (const Case& C : Cases) {
        const TValueRange Range = ParseRange(C.Text);
        EXPECT_EQ(Range.Low, C.Low) << "text: " << C.Text;
        EXPECT_EQ(Range.High, C.High) << "text: " << C.Text;
    }
}

TEST(ParseRange, PassesOnTheErrorOfAPartThatIsNoNumber) {
    try {
        ParseRange("1-2-3");
        FAIL() << "1-2-3 accepted";
    } catch (const EConvertError& E) {
        // Only the first minus splits, so the second part is "2-3", and the message quotes that
        // part instead of the whole text.
        EXPECT_STREQ(E.what(), "'2-3' is not a valid floating point value");
    }
    EXPECT_THROW(ParseRange("a-1"), EConvertError);
    EXPECT_THROW(ParseRange("1-b"), EConvertError);
}

TEST(TextUtilities, CaseAndTrim) {
    EXPECT_TRUE(SameText("GameParams", "Gameparams"));
    EXPECT_FALSE(SameText("Background", "Backgroun"));
    // These two bytes differ by 0x20, just as ASCII upper and lower case do, so folding by that
    // bit alone would wrongly make them equal.
    EXPECT_FALSE(SameText("\xE4", "\xC4")); // only ASCII letters fold
    EXPECT_EQ(UpperCase("aBc1\xE4"), "ABC1\xE4");
    EXPECT_EQ(LowerCase("AbC1"), "abc1");
    EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
    EXPECT_EQ(FormatMessage("'%s' is not a valid integer value", "q"),
              "'q' is not a valid integer value");
    // The argument is text even where the pattern has %d.
    EXPECT_EQ(FormatMessage("List index out of bounds (%d)", "4"), "List index out of bounds (4)");
}

} // namespace
