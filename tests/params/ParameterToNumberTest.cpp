/*
 * Pins how parameter text turns into a double, comparing results exactly, so a value one rounding
 * step off fails. A table covers how the leading number is read, a second test reads under a
 * comma-decimal locale, and the last covers the helpers that take a comma as the decimal point.
 * The locale test changes process-wide state and restores it at its end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "params/ParameterToNumber.h"

using namespace std::string_literals;

namespace {

struct NumberCase {
    std::string text;
    double expected;
};

TEST(ParameterToNumber, ReadsTheLeadingNumberAsCAtofDoes)
{
    // A d marks an exponent as e does, so 2d1 is 2 * 10 = 20, while 0x10, inf and nan, which C99's
    // atof accepts, give 0. The s suffix keeps the embedded NUL in the string, and reading stops
    // there.
    const NumberCase cases[] = {
        {"5", 5.0},           {" 5", 5.0},        {"5 ", 5.0},          {"5abc", 5.0},
        {"abc", 0.0},         {"", 0.0},          {".5", 0.5},          {"5.", 5.0},
        {".", 0.0},           {"+.e1", 0.0},      {"2d1", 20.0},        {"2D1", 20.0},
        {"2e1", 20.0},        {"2E+1", 20.0},     {"1e-1", 0.1},        {"5e", 5.0},
        {"5e+", 5.0},         {"5d-", 5.0},       {"1.2.3", 1.2},       {"1 000.5", 1.0},
        {"-0.4", -0.4},       {"+7", 7.0},        {"\t\n\v\f\r 3", 3.0}, {"0x10", 0.0},
        {"inf", 0.0},         {"nan", 0.0},       {"infinity", 0.0},    {"- 5", 0.0},
        {"1\0" "5"s, 1.0},    {"\0" "5"s, 0.0},   {"0.1", 0.1},         {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},      {"4.9406564584124654e-324", 4.9406564584124654e-324},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ParameterToNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ParameterToNumber, IgnoresTheUsersNumericLocale)
{
    // A locale whose decimal separator is ',' must not change what a text means.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // EXPECT lets the test go on after a mismatch, so the locale is still restored.
    EXPECT_EQ(ParameterToNumber("0.4"), 0.4);
    EXPECT_EQ(ParameterToNumber("0,4"), 0.0);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The one rule every reader of a parameter text follows: commas first, then atof.
TEST(ParameterToNumber, TextNumberTakesACommaForThePoint)
{
    EXPECT_EQ(ParameterTextNumber("0,4"), 0.4);
    EXPECT_EQ(ParameterTextNumber("5,5x"), 5.5);
    EXPECT_EQ(ParameterTextNumber("1,2,3"), 1.2);
    std::string text = "0,25 ж";
    EXPECT_EQ(NormalizeParameterText(text), 0.25);
    EXPECT_EQ(text, "0.25 ж") << "the window's text is normalised in place";
}

}  // namespace
