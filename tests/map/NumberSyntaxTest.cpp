#include "core/rules/NumberSyntax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "core/rules/Common.h"
#include "core/rules/Errors.h"

namespace {

std::optional<double> FieldRule(const std::string& Text) {
    try {
        return TextToReal(Text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

std::optional<double> FileRule(const std::string& Text) {
    double Value = -1;
    if (!ParseDotReal(Text, Value))
        return std::nullopt;
    return Value;
}

std::string Shown(const std::string& Text) {
    return Text.size() <= 30 ? Text
                             : Text.substr(0, 12) + "... (" + std::to_string(Text.size()) + ")";
}

const std::string Zeros(400, '0');

struct TRangeCase {
    std::string Text;
    std::optional<double> Value; // nullopt: no number
};

// Text fields and map files read the same texts as the same values: ordinary numbers,
// denormals, values too small to hold (0, with their sign) and values too large (refused).
TEST(RealRules, FieldAndFileDecideEveryValueAlike) {
    const TRangeCase Cases[] = {
        {"1.5", 1.5},
        {"-0", -0.0},
        {"0", 0.0},
        {"+3", 3},
        {".5", 0.5},
        {"5.", 5},
        {"-2E3", -2000},
        {"1e-2", 0.01},
        {"1e-320", 1e-320},                                 // denormal
        {"4.9e-324", 4.9e-324},                             // the smallest denormal
        {"2e-324", 0.0},                                    // rounds below it
        {"-2e-324", -0.0},                                  // keeps its sign
        {"1e-400", 0.0},                                    //
        {"0." + Zeros + "1", 0.0},                          // 1e-401 written out
        {"1e-99999999999999999999", 0.0},                   // exponent beyond any int
        {"0e99999999999999999999", 0.0},                    // zero times anything
        {"1.7976931348623157e308", 1.7976931348623157e308}, // the largest double
        {"1.7976931348623158e308", 1.7976931348623157e308}, // rounds down to it
        {"1.7976931348623159e308", std::nullopt},           // rounds up: too large
        {"1.8e308", std::nullopt},                          //
        {"-1.8e308", std::nullopt},                         //
        {"1" + Zeros + "e-5", std::nullopt},                // 1e395 written out
        {"1e99999999999999999999", std::nullopt},           //
        {"0.001" + Zeros + "E312", std::nullopt},           // 1e309
        {"1" + Zeros + "e-395", 1e5},                       // long, but in range
        {"0." + std::string(300, '0') + "5", 5e-301},       //
        {Zeros + "1e-400", 0.0},                            // leading zeros: still small
        {"1e", std::nullopt},                               //
        {".", std::nullopt},                                //
        {"1.2.3", std::nullopt},                            //
        {"--1", std::nullopt},                              //
        {"inf", std::nullopt},                              //
        {"nan", std::nullopt},                              //
        {"0x10", std::nullopt},                             //
    };
    for (const TRangeCase& C : Cases) {
        for (const auto& [Rule, Read] :
             {std::pair{"field", FieldRule(C.Text)}, std::pair{"file", FileRule(C.Text)}}) {
            ASSERT_EQ(Read.has_value(), C.Value.has_value()) << Rule << " rule, " << Shown(C.Text);
            if (C.Value) {
                EXPECT_EQ(*Read, *C.Value) << Rule << " rule, " << Shown(C.Text);
                EXPECT_EQ(std::signbit(*Read), std::signbit(*C.Value))
                    << Rule << " rule, " << Shown(C.Text);
            }
        }
    }
}

// The rules differ only in the separators they take and in blanks around the number.
// Short decimals (the numbers of a map file) and long ones read as the correctly rounded
// double, exactly as the standard library's conversion reads them: leading zeros, 15 and 16
// significant digits, many decimals, a comma in a field, a sign.
TEST(RealRules, ShortAndLongDecimalsReadAsTheStandardConversion) {
    std::mt19937_64 Random(17122026);
    std::uniform_int_distribution<int> Length(1, 24), Digit(0, 9), Coin(0, 3);
    for (int I = 0; I < 300000; ++I) {
        std::string Digits;
        for (int K = 0, N = Length(Random); K < N; ++K)
            Digits += static_cast<char>('0' + Digit(Random));
        std::uniform_int_distribution<size_t> Point(0, Digits.size());
        std::string Text = Digits;
        if (Coin(Random) != 0)
            Text.insert(Point(Random), ".");
        if (Text == ".")
            continue;
        double Expected = 0;
        const auto Result = std::from_chars(Text.data(), Text.data() + Text.size(), Expected);
        ASSERT_EQ(Result.ptr, Text.data() + Text.size()) << Text;
        const bool Negative = Coin(Random) == 0;
        if (Negative)
            Expected = -Expected;
        const std::string Signed = (Negative ? "-" : "") + Text;
        double File = 1, Field = 1;
        ASSERT_TRUE(ParseDotReal(Signed, File)) << Signed;
        std::string WithComma = Signed;
        std::replace(WithComma.begin(), WithComma.end(), '.', ',');
        ASSERT_TRUE(ScanReal(" " + WithComma + " ", FieldReal, Field)) << WithComma;
        ASSERT_EQ(std::memcmp(&File, &Expected, sizeof File), 0) << Signed;
        ASSERT_EQ(std::memcmp(&Field, &Expected, sizeof Field), 0) << WithComma;
    }
}

TEST(RealRules, OnlyTheFieldRuleTakesACommaAndBlanks) {
    const std::string Texts[] = {"2,5", " 7", "7 ", " -1,5e1 ", "0," + Zeros + "1E+300"};
    for (const std::string& Text : Texts) {
        EXPECT_TRUE(FieldRule(Text).has_value()) << Shown(Text);
        EXPECT_FALSE(FileRule(Text).has_value()) << Shown(Text);
    }
    EXPECT_EQ(FieldRule(" -1,5e1 "), -15);
    EXPECT_EQ(FieldRule("0," + Zeros + "1E+300"), 1e-101);
    for (const std::string Text : {"1,5,3", "1 5", "\t7", "1.5,3"}) {
        EXPECT_FALSE(FieldRule(Text).has_value()) << Text;
        EXPECT_FALSE(FileRule(Text).has_value()) << Text;
    }
}

std::optional<int64_t> FieldInteger(const std::string& Text) {
    int32_t Value = 0;
    return ScanFieldInteger(Text, Value) ? std::optional<int64_t>(Value) : std::nullopt;
}

std::optional<int64_t> FileInteger(const std::string& Text) {
    int32_t Value = 0;
    return ParseInt32(Text, Value) ? std::optional<int64_t>(Value) : std::nullopt;
}

std::optional<int64_t> SettingsInteger(const std::string& Text) {
    int32_t Value = 0;
    return ScanSettingsInteger(Text, Value) ? std::optional<int64_t>(Value) : std::nullopt;
}

// The three integer rules side by side: where they differ, they differ on purpose.
TEST(IntegerRules, DifferOnlyWhereTheirFilesDo) {
    const std::optional<int64_t> No;
    const struct {
        std::string Text;
        std::optional<int64_t> Field, File, Settings;
    } Cases[] = {
        {"12", 12, 12, 12},
        {"-7", -7, -7, -7},
        {"+7", 7, 7, 7},
        {"007", 7, 7, 7},
        {"2147483647", 2147483647, 2147483647, 2147483647},
        {"-2147483648", -2147483648LL, -2147483648LL, -2147483648LL},
        {"2147483648", No, No, No},
        {"-2147483649", No, No, No},
        {"99999999999999999999999", No, No, No},
        {"  12", 12, No, 12},      // blanks before: fields and settings
        {"12 ", No, No, 12},       // blanks after: settings only
        {"\t12", No, No, 12},      // a tab: settings only
        {"$1F", 31, No, 31},       // hexadecimal: not in map files
        {"0x1f", 31, No, 31},      //
        {"x1F", 31, No, No},       // "x" alone: fields only
        {"-$10", -16, No, No},     // a signed hexadecimal number: fields only
        {"$FFFFFFFF", No, No, -1}, // the 32-bit pattern: settings only
        {"$7FFFFFFF", 2147483647, No, 2147483647},
        {"$100000000", No, No, No},
        {"", No, No, No},
        {"+", No, No, No},
        {"- 1", No, No, No},
        {"1.5", No, No, No},
        {"12a", No, No, No},
        {"0x", No, No, No},
        {"$", No, No, No},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(FieldInteger(C.Text), C.Field) << "field rule, '" << C.Text << "'";
        EXPECT_EQ(FileInteger(C.Text), C.File) << "file rule, '" << C.Text << "'";
        EXPECT_EQ(SettingsInteger(C.Text), C.Settings) << "settings rule, '" << C.Text << "'";
    }
}

// The map files' rule takes any range within 64 bits.
TEST(IntegerRules, FileRuleKeepsToItsRange) {
    int64_t Value = 5;
    EXPECT_TRUE(ParseInteger("9223372036854775807", INT64_MIN, INT64_MAX, Value));
    EXPECT_EQ(Value, INT64_MAX);
    EXPECT_FALSE(ParseInteger("9223372036854775808", INT64_MIN, INT64_MAX, Value));
    EXPECT_FALSE(ParseInteger("18446744073709551616", INT64_MIN, INT64_MAX, Value));
    EXPECT_TRUE(ParseInteger("100000", 0, 100000, Value));
    EXPECT_EQ(Value, 100000);
    EXPECT_FALSE(ParseInteger("100001", 0, 100000, Value));
    EXPECT_FALSE(ParseInteger("-1", 0, 100000, Value));
    EXPECT_EQ(Value, 100000); // unchanged by a refusal
}

} // namespace
