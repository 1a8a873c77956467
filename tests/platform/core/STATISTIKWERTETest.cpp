/*
 * Checks the mean, the sample standard deviation and the coefficient of variation of a list of
 * singles against known results. An empty list yields no result at all, while a result too large
 * for a single raises an error.
 */
#include "platform/core/STATISTIKWERTE.h"

#include "platform/core/VbError.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

using namespace velm;

namespace {

// The coefficient is the deviation divided by the mean, as a fraction: 0.0707 / 2.65 = 0.0267. It
// is 0 where the mean is 0.
struct Case {
    const char* name;
    std::vector<float> values;
    float mean, standardDeviation, coefficientOfVariation;
};

}  // namespace

// Exact mean and sample standard deviation of the single-precision values, taken to single
// precision: no loss from running sums (2.6 and 2.7 give 0.0707108, not 0.070698; ten equal
// values give 0, not 0.00082).
TEST(STATISTIKWERTE, ExactValuesInSinglePrecision)
{
    // For one to four the squared distances from 2.5 add up to 5; divided by n - 1 = 3, the root
    // is 1.29099.
    const std::vector<Case> cases = {
        {"one value", {2.65f}, 2.65f, 0, 0},
        {"two values", {2.6f, 2.7f}, 2.65f, 0.07071078f, 0.02668331f},
        {"four values", {2.61f, 2.63f, 2.65f, 2.67f}, 2.64f, 0.02581996f, 0.009780287f},
        {"three equal", std::vector<float>(3, 2.65f), 2.65f, 0, 0},
        {"ten equal", std::vector<float>(10, 2.65f), 2.65f, 0, 0},
        {"one to four", {1, 2, 3, 4}, 2.5f, 1.2909944f, 0.5163978f},
        {"mean of zero", {-1, 1}, 0, 1.4142135f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = STATISTIKWERTE(c.values);
        ASSERT_TRUE(s.has_value());
        EXPECT_FLOAT_EQ(s->mean, c.mean);
        EXPECT_FLOAT_EQ(s->standardDeviation, c.standardDeviation);
        EXPECT_FLOAT_EQ(s->coefficientOfVariation, c.coefficientOfVariation);
    }
}

TEST(STATISTIKWERTE, EmptyListGivesNoValues) { EXPECT_FALSE(STATISTIKWERTE({}).has_value()); }

TEST(STATISTIKWERTE, CountBeyondSixteenBits)
{
    // Each value lies 0.05 from the mean. Dividing by 39999 instead of 40000 shifts the deviation
    // by about 6e-7, within the tolerance.
    std::vector<float> values;
    for (int i = 0; i < 40000; ++i)
        values.push_back(i % 2 ? 2.7f : 2.6f);
    const auto s = STATISTIKWERTE(values);
    ASSERT_TRUE(s.has_value());
    EXPECT_FLOAT_EQ(s->mean, 2.65f);
    EXPECT_NEAR(s->standardDeviation, 0.05, 1e-6);
}

TEST(STATISTIKWERTE, ResultBeyondSingleRangeIsAnOverflow)
{
    // The mean is 0, but the deviation is FLT_MAX times the root of 2, about 4.8e38.
    const std::vector<float> values = {FLT_MAX, -FLT_MAX};
    EXPECT_EQ(test::errorOf([&] { STATISTIKWERTE(values); }), vberr::Overflow);
}
