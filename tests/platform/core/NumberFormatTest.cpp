/*
 * Formats doubles, singles and number texts through digit patterns and compares the exact output.
 * The decimal separator is session state shared by all conversions, so a test that expects a comma
 * holds a SeparatorScope for its whole body. The test without one relies on the point being in
 * force.
 */
#include "platform/core/NumberFormat.h"
#include "platform/core/Variant.h"

#include <gtest/gtest.h>

using namespace velm;

namespace {

// The destructor sets the point, not the separator found on entry, so scopes cannot be nested with
// different separators.
struct SeparatorScope {
    explicit SeparatorScope(QChar c) { setSessionDecimalSeparator(c); }
    ~SeparatorScope() { setSessionDecimalSeparator(QLatin1Char('.')); }
};

}  // namespace

TEST(NumberFormat, PatternsOfTheGridAndTheChartLabels)
{
    const SeparatorScope comma(QLatin1Char(','));
    struct Case { double v; const char* pattern; const char* out; };
    // Halves are judged on the decimal digits: 2.675 gives 2,68 although the double lies just
    // below the half. They go away from zero, so -12.35 gives -12,4, and a result of zero loses
    // its sign.
    const Case cases[] = {
        {12.3456, "#0.0", "12,3"},   {12.3456, "#0.000", "12,346"}, {12.3456, "#0", "12"},
        {0.04, "#0.0", "0,0"},       {-0.04, "#0.0", "0,0"},        {-12.35, "#0.0", "-12,4"},
        {7, "#0.000", "7,000"},      {0.5, "#0", "1"},              {2.5, "#0", "3"},
        {2.675, "#0.00", "2,68"},    {1.0005, "#0.000", "1,001"},   {9.9996, "#0.000", "10,000"},
        {99.95, "#0.0", "100,0"},    {0, "####0", "0"},             {50, "####0", "50"},
        {123456789, "####0", "123456789"}, {0.5, "####0", "1"},     {1e20, "#0", "100000000000000000000"},
        {0.001, "#0.000", "0,001"},  {0.0004, "#0.000", "0,000"},   {5, "#.##", "5,"},
        {0.25, "#.##", ",25"},       {5, "000", "005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.v, c.pattern), c.out) << c.v << " " << c.pattern;
}

TEST(NumberFormat, HalvesAsWrittenAndTheEvenOption)
{
    // A Single is taken with seven digits, so 2.675f is the half it was typed as.
    EXPECT_EQ(formatNumber(2.675f, "#0.00", true), "2.68");
    // To even, 2.5 goes down and 3.5 up; 0.1251 is past the half and goes up regardless.
    EXPECT_EQ(formatNumber(2.5, "#0", false, HalfRounding::ToEven), "2");
    EXPECT_EQ(formatNumber(3.5, "#0", false, HalfRounding::ToEven), "4");
    EXPECT_EQ(formatNumber(0.125, "#0.00", false, HalfRounding::ToEven), "0.12");
    EXPECT_EQ(formatNumber(0.1251, "#0.00", false, HalfRounding::ToEven), "0.13");
    EXPECT_EQ(formatNumber(-2.5, "#0"), "-3");
}

TEST(NumberFormat, TextsThatAreNoNumberStay)
{
    const SeparatorScope comma(QLatin1Char(','));
    EXPECT_EQ(formatNumberText("12,3456", "#0.0"), "12,3");
    EXPECT_EQ(formatNumberText(" 3 ", "#0.000"), "3,000");
    EXPECT_EQ(formatNumberText("", "#0.0"), "");
    EXPECT_EQ(formatNumberText("abc", "#0.0"), "abc");
    EXPECT_EQ(formatNumberText("12.5", "#0.0"), "12.5");  // not a number in a German session
    // An empty pattern leaves the text as it is.
    EXPECT_EQ(formatNumberText("12,3456", ""), "12,3456");
    // A pattern other than digit placeholders gives the plain number.
    EXPECT_EQ(formatNumber(12.5, "Standard"), "12,5");
}
