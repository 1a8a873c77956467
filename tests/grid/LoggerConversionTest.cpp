// The conversion of imported logger texts, one table of cases per step.
#include "grid/LoggerConversion.h"

#include "platform/core/LocaleInfo.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

using namespace velm;

namespace {

// Checks the steps that turn a logger's text into a cell text, each called directly and without a
// grid: cutting affixes, adding a leading zero, rearranging dates and times, changing the decimal
// mark and applying a factor. Most steps depend on their arguments alone. The factor step also
// reads the session's decimal separator from LocaleInfo, so a test sets it before calling that
// step.
class LoggerConversion : public ::testing::Test {
protected:
    // The current locale is shared by the whole process; without this reset a separator chosen
    // here would carry over into later tests.
    void TearDown() override { LocaleInfo::setCurrent(LocaleInfo()); }
    static void separator(char sep) { LocaleInfo::setCurrent(LocaleInfo(QStringLiteral("de"), QLatin1Char(sep))); }
};

TEST_F(LoggerConversion, PrefixSuffixAndLeadingPoint)
{
    struct Case {
        const char* text;
        const char* prefix;
        const char* suffix;
        const char* result;
    };
    const Case cases[] = {
        {"T=12.5", "T=", "", "12.5"},
        {"T=", "T=", "", "T="},          // not longer than the prefix: stays
        {"X=12.5", "T=", "", "12.5"},    // cut by count, not compared
        {"21.3°C", "", "°C", "21.3"},
        {"°C", "", "°C", "°C"},
        {"T=21,3°C", "T=", "°C", "21,3"},
        {"", "T=", "°C", ""},
    };
    // The texts are decoded as UTF-8 because the affixes are cut by number of characters: the
    // degree sign is two bytes but must count as one.
    for (const Case& c : cases)
        EXPECT_EQ(cutAffixes(QString::fromUtf8(c.text), QString::fromUtf8(c.prefix), QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.result))
            << c.text;

    // The zero goes in front of a leading mark and behind a minus sign, and the mark itself stays
    // a point or a comma as it was.
    const std::pair<const char*, const char*> points[] = {
        {"-.5", "-0.5"}, {",25", "0.25"}, {"-,5", "-0.5"}, {".5", "0.5"}, {"5.5", "5.5"}, {"-5", "-5"}, {"", ""}};
    for (const auto& [text, result] : points)
        EXPECT_EQ(withLeadingZero(QString::fromLatin1(text)), QString::fromLatin1(result)) << text;
}

TEST_F(LoggerConversion, DateAndTimeLayouts)
{
    struct Case {
        const char* layout;
        const char* text;
        const char* result;  // nullptr: the layout lacks a token
    };
    // Only the places of the tokens count, not the characters between them. JJJJ supplies its last
    // two digits. For "5.11." the places of TT hold "5.", those of MM "1." and those of the year
    // nothing, which gives "5..1..".
    const Case dates[] = {
        {"TT.MM.JJJJ", "05.11.2003", "05.11.03"},
        {"JJJJ-MM-TT", "2003-11-05", "05.11.03"},
        {"TT/MM/JJ", "05/11/03", "05.11.03"},
        {"MM-TT-JJJJ", "11-05-2003", "05.11.03"},
        {"TT.MM.JJJJ", "5.11.", "5..1.."},  // a short text: what stands at the places
        {"TT.MM", "05.11.2003", nullptr},
        {"tt.mm.jjjj", "05.11.2003", nullptr},
    };
    for (const Case& c : dates) {
        const auto at = dateTokens(QString::fromLatin1(c.layout));
        // ASSERT ends the test on a mismatch; the check below then skips layouts that rightly have
        // no places.
        ASSERT_EQ(at.has_value(), c.result != nullptr) << c.layout;
        if (at)
            EXPECT_EQ(rearranged(QString::fromLatin1(c.text), *at, QLatin1Char('.')), QString::fromLatin1(c.result));
    }
    // Tokens are case-sensitive: times need small letters, dates capitals, so mm and MM cannot be
    // confused.
    const Case times[] = {
        {"hh.mm.ss", "12.30.45", "12:30:45"},
        {"hh:mm:ss", "08:00:05", "08:00:05"},
        {"hhmmss", "123045", "12:30:45"},
        {"ss-mm-hh", "45-30-12", "12:30:45"},
        {"hh:mm", "12:30", nullptr},
        {"HH:MM:SS", "12:30:45", nullptr},
    };
    for (const Case& c : times) {
        const auto at = timeTokens(QString::fromLatin1(c.layout));
        ASSERT_EQ(at.has_value(), c.result != nullptr) << c.layout;
        if (at)
            EXPECT_EQ(rearranged(QString::fromLatin1(c.text), *at, QLatin1Char(':')), QString::fromLatin1(c.result));
    }
}

TEST_F(LoggerConversion, DecimalMarkAndFactorInTheSessionsSeparator)
{
    struct Case {
        char separator;
        const char* text;
        const char* result;
    };
    // The mark is changed only if the whole text is a number with a single point or comma. "1.5e3"
    // qualifies; "1.2.3", "1,234.5" and "1.5x" stay as they are.
    const Case marks[] = {
        {',', "1.5", "1,5"},   {'.', "1,5", "1.5"},       {',', "1,5", "1,5"},     {',', "-0.25", "-0,25"},
        {',', "12", "12"},     {',', "1.5e3", "1,5e3"},   {',', "1.2.3", "1.2.3"}, {',', "1,234.5", "1,234.5"},
        {',', "abc", "abc"},   {',', "12:30:45", "12:30:45"}, {',', ".", "."},     {',', "1.5x", "1.5x"},
    };
    for (const Case& c : marks)
        EXPECT_EQ(withDecimalSeparator(QString::fromLatin1(c.text), QLatin1Char(c.separator)), QString::fromLatin1(c.result))
            << c.text;

    struct Factor {
        char separator;
        const char* text;
        float factor;
        const char* result;
    };
    // Results have at most three decimals, without trailing zeros: 1.23456 x 2 = 2.46912 gives
    // 2.469, and 0.00125 x 2 = 0.0025 gives 0.002.
    const Factor factors[] = {
        {'.', "1.23456", 2, "2.469"},  {',', "1,23456", 2, "2,469"}, {',', "1013,2", 2, "2026,4"},
        {'.', "0.00125", 2, "0.002"},  // halves to the even digit
        {'.', "-0.5", 0.5f, "-0.25"},  {'.', "3", 0, "0"},
    };
    for (const Factor& f : factors) {
        separator(f.separator);
        EXPECT_EQ(timesFactor(QString::fromLatin1(f.text), f.factor), QString::fromLatin1(f.result)) << f.text;
    }
    separator(',');
    EXPECT_THROW(timesFactor(QStringLiteral("1.5"), 2), VbError);  // the other separator is no number here
    EXPECT_THROW(timesFactor(QStringLiteral("12:30:45"), 2), VbError);
    // 3e38 still fits a float, but ten times as much exceeds its range of about 3.4e38.
    EXPECT_THROW(timesFactor(QStringLiteral("3e38"), 10), VbError);
}

}  // namespace
