/*
 * Pins down how a Variant converts between numbers, texts, dates and truth values, and which error
 * a failed conversion raises. Text conversions follow the session's decimal separator, which is
 * shared state that a test must put back to the point. Failures are caught through errorOf, which
 * gives the error number, or 0 if the call went through.
 */
#include "testing/TestSupport.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velm;

using velm::test::errorOf;

TEST(Variant, IntegerConversionRoundsHalvesToEven)
{
    struct Case { double in; int out; int err; };
    // Rounding comes before the range check: 32767.5 goes to the even 32768 and overflows, while
    // -32768.5 goes to the even -32768 and still fits.
    const Case cases[] = {
        {2.5, 2, 0}, {3.5, 4, 0}, {-2.5, -2, 0}, {0.5, 0, 0}, {1.5, 2, 0}, {2.4999, 2, 0},
        {32767.4, 32767, 0}, {32767.5, 0, vberr::Overflow}, {-32768.5, -32768, 0}, {-32768.6, 0, vberr::Overflow},
    };
    for (const auto& c : cases) {
        int got = 0;
        const int err = errorOf([&] { got = Variant::dbl(c.in).toInteger(); });
        EXPECT_EQ(err, c.err) << c.in;
        // After an error nothing was assigned to got, so only successful conversions are compared.
        if (!c.err) {
            EXPECT_EQ(got, c.out) << c.in;
        }
    }
    EXPECT_EQ(Variant::dbl(2147483647.4).toLong(), 2147483647);
    // The half goes to the even 2147483648, one more than a Long can hold.
    EXPECT_EQ(errorOf([] { (void)Variant::dbl(2147483647.5).toLong(); }), vberr::Overflow);
}

TEST(Variant, EmptyNullAndMissing)
{
    // A default Variant is Empty and converts to the zero value of each type, whereas Null refuses
    // every conversion tried here and a missing argument is a type mismatch.
    const Variant e;
    EXPECT_EQ(e.toInteger(), 0);
    EXPECT_EQ(e.toDouble(), 0.0);
    EXPECT_EQ(e.toString(), QString());
    EXPECT_FALSE(e.toBoolean());
    EXPECT_EQ(e.toDate(), 0.0);
    for (const auto& f : std::vector<std::function<void()>>{
             [] { (void)Variant::null().toInteger(); }, [] { (void)Variant::null().toString(); },
             [] { (void)Variant::null().toBoolean(); }, [] { (void)Variant::null().toDate(); }})
        EXPECT_EQ(errorOf(f), vberr::InvalidUseOfNull);
    EXPECT_TRUE(Variant::missing().isMissing());
    EXPECT_EQ(errorOf([] { (void)Variant::missing().toDouble(); }), vberr::TypeMismatch);
    EXPECT_NE(Variant(), Variant::null());
}

TEST(Variant, TextsFollowTheSessionDecimalSeparator)
{
    setSessionDecimalSeparator(QLatin1Char(','));
    EXPECT_DOUBLE_EQ(Variant::string("12,345").toDouble(), 12.345);
    EXPECT_DOUBLE_EQ(Variant::string(" -1,5 ").toDouble(), -1.5);
    // The point is not skipped as a thousands separator; the whole text is refused.
    EXPECT_EQ(errorOf([] { (void)Variant::string("12.345").toDouble(); }), vberr::TypeMismatch);
    EXPECT_EQ(Variant::dbl(1.25).toString(), "1,25");
    EXPECT_EQ(Variant::single(2.541f).toString(), "2,541");
    // Put back here both for the checks below and for later tests in the same process.
    setSessionDecimalSeparator(QLatin1Char('.'));
    EXPECT_DOUBLE_EQ(Variant::string("1e3").toDouble(), 1000.0);
    EXPECT_EQ(Variant::dbl(1.25).toString(), "1.25");
    EXPECT_EQ(Variant::single(0.1f).toString(), "0.1");  // seven digits hide the float's tail
    EXPECT_EQ(Variant::dbl(100).toString(), "100");
    for (const char* bad : {"12abc", "", "abc", "1,5", "--1", "1e"})
        EXPECT_EQ(errorOf([&] { (void)Variant::string(bad).toDouble(); }), vberr::TypeMismatch) << bad;
    EXPECT_EQ(Variant::string("3,5").isNumberLike(), false);
    // The text is read as 3.5 and then rounded like any number, half to even.
    EXPECT_EQ(Variant::string("3.5").toInteger(), 4);
}

TEST(Variant, DatesCountFromTheEpoch)
{
    EXPECT_EQ(dateTimeFromDays(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(dateTimeFromDays(1.5), QDateTime(QDate(1899, 12, 31), QTime(12, 0)));
    // The whole part counts days back, but the fraction counts forward within the day: -1.25 is
    // one day before the epoch, at a quarter of the day, 06:00.
    EXPECT_EQ(dateTimeFromDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(daysFromDateTime(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    // A whole number shows the date alone, a fraction on day 0 the time alone.
    EXPECT_EQ(Variant::date(36526).toString(), "01.01.2000");
    EXPECT_EQ(Variant::date(0.5).toString(), "12:00:00");
    EXPECT_DOUBLE_EQ(Variant::string("01.01.2000").toDate(), 36526.0);
    EXPECT_DOUBLE_EQ(Variant().toDate(), 0.0);
}

TEST(Variant, NumbersBeyondTheCalendarOverflowAsDates)
{
    struct Case {
        Variant value;
        int error;  // 0: converts
    };
    // The last day may have a time, so 2958465.5 converts and 2958466 is the first value too
    // large. Texts that read as numbers meet the same limits.
    const Case cases[] = {
        {Variant::dbl(2958465.5), 0},          // 31.12.9999 12:00
        {Variant::lng(-657434), 0},            // 01.01.0100
        {Variant::dbl(2958466.0), vberr::Overflow},
        {Variant::dbl(-657435.0), vberr::Overflow},
        {Variant::dbl(1e300), vberr::Overflow},
        {Variant::dbl(std::nan("")), vberr::Overflow},
        {Variant::string("3000000"), vberr::Overflow},
        {Variant::string("-1e7"), vberr::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugText().toStdString());
        // Both ways to a date are tried, so that they cannot differ in what they accept.
        EXPECT_EQ(errorOf([&] { (void)c.value.toDate(); }), c.error);
        EXPECT_EQ(errorOf([&] { (void)c.value.toDateTime(); }), c.error);
    }
    EXPECT_EQ(dateTimeFromDays(Variant::dbl(2958465.5).toDate()), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
}

TEST(Variant, BooleansAndKinds)
{
    // True counts as -1 in numbers, while any number other than 0 should read as true, as 2 does
    // below.
    EXPECT_EQ(Variant::boolean(true).toInteger(), -1);
    EXPECT_TRUE(Variant::integer(2).toBoolean());
    EXPECT_FALSE(Variant::string("0").toBoolean());
    EXPECT_TRUE(Variant::string("True").toBoolean());
    // Equality includes the type: the same 1 as Integer and as Long is not equal.
    EXPECT_NE(Variant::integer(1), Variant::lng(1));
    EXPECT_EQ(Variant::single(2.5f).type(), VarType::Single);
    EXPECT_FLOAT_EQ(Variant::dbl(0.1).toSingle(), 0.1f);
    EXPECT_EQ(errorOf([] { (void)Variant::dbl(1e300).toSingle(); }), vberr::Overflow);
    Variant a = Variant::array({Variant::integer(1), Variant::string("x")});
    // A copy has its own items, so writing through b leaves a unchanged.
    Variant b = a;
    b.items()[0] = Variant::integer(2);
    EXPECT_EQ(a.items()[0], Variant::integer(1));
}

TEST(Rounding, DecimalsHalfToEven)
{
    // The half is judged on the decimal digits: the double 2.675 lies just below it but still
    // counts as a half and goes to the even 2.68, while 2.665 goes to 2.66.
    EXPECT_DOUBLE_EQ(roundHalfEven(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(roundHalfEven(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(roundHalfEven(0.125, 2), 0.12);
    // The third decimal is already the even 0, so the half is dropped.
    EXPECT_DOUBLE_EQ(roundHalfEven(1.0005, 3), 1.0);
    EXPECT_DOUBLE_EQ(roundHalfEven(-0.5), -0.0);
}
