// Water density and the linear interpolation behind it.
#include "platform/core/LININT.h"
#include "entry/WaterDensity.h"

#include "testing/ScriptedBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velm {
namespace {

using test::boxes;

struct Case {
    float t;
    double expected;  // g/cm³; 0 for the range message
    double tolerance;
};

TEST(WaterDensity, TableOfCases)
{
    const std::vector<Case> cases = {
        {0.0f, 0.999841, 5e-7},     // first entry, first interval
        {0.05f, 0.999844, 5e-7},
        {0.1f, 0.999847, 5e-7},     // a bound belongs to the interval below it
        {0.15f, 0.999850, 5e-7},    // between 0.1 and the corrected 0.2 entry
        {0.2f, 0.999853, 5e-7},     // corrected entries
        {1.0f, 0.999899, 5e-7},
        {1.05f, 0.999902, 5e-7},
        {1.4f, 0.999917, 5e-7},
        {7.3f, 0.999888, 5e-7},     // row 7, column .3
        {20.0f, 0.998203, 5e-7},    // end of interval 19.9 to 20.0
        {20.95f, 0.9980025, 1e-6},  // between 20.9 and the 21 °C whole-degree entry
        {21.0f, 0.997992, 5e-7},
        {21.5f, 0.997881, 5e-7},
        {25.0f, 0.997044, 5e-7},    // interval 24 to 25
        {34.99f, 0.994034, 5e-7},   // last valid temperature
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WASSERDICHTE(boxes(), c.t), c.expected, c.tolerance) << "at " << c.t << " °C";
    EXPECT_TRUE(boxes().boxes().empty());
}

TEST(WaterDensity, OutsideTheTableShowsTheRangeMessageAndGivesZero)
{
    for (float t : {35.0f, 34.995f, -0.01f, 40.0f, std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::infinity()}) {
        boxes().reset();
        boxes().answer(MsgResult::Ok, QStringLiteral("Datenfehler: Wertebereich überschritten!"),
                       QStringLiteral("Wasserdichte"));
        EXPECT_EQ(WASSERDICHTE(boxes(), t), 0.0f) << t;
        ASSERT_EQ(boxes().boxes().size(), 1u) << t;
        EXPECT_EQ(boxes().last().text, QStringLiteral("Datenfehler: Wertebereich überschritten!"));
        EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    }
}

// Tanaka et al. (2001), air-free water, in g/cm³.
double tanaka(double t)
{
    const double a = t - 3.983035;
    return 999.974950 * (1.0 - a * a * (t + 301.797) / (522528.9 * (t + 69.34881))) / 1000.0;
}

TEST(WaterDensity, FollowsTheReferenceFormulaAcrossTheTable)
{
    double worst = 0.0;
    float worstAt = 0.0f;
    for (int i = 0; i <= 3499; ++i) {
        const float t = static_cast<float>(i / 100.0);
        const double d = std::fabs(WASSERDICHTE(boxes(), t) - tanaka(t));
        if (d > worst) {
            worst = d;
            worstAt = t;
        }
    }
    EXPECT_LE(worst, 5e-6) << "worst at " << worstAt << " °C";
    EXPECT_TRUE(boxes().boxes().empty());
}

TEST(LinearInterpolation, LineThroughTwoPointsAndEqualAbscissae)
{
    EXPECT_EQ(LININT(boxes(), 0, 1, 2, 0, 1), 2.0f);  // extrapolation
    EXPECT_EQ(LININT(boxes(), 10, 20, 15, 1, 3), 2.0f);
    EXPECT_TRUE(boxes().boxes().empty());

    boxes().answer(MsgResult::Ok, QStringLiteral("Division durch Null!"), QStringLiteral("LININT"));
    EXPECT_EQ(LININT(boxes(), 2, 2, 5, 1, 3), 0.0f);
    ASSERT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes().last().icon, MsgIcon::None);
}

TEST(LinearInterpolation, RoundsToSingleOnceAtTheEnd)
{
    // Computed in double, the intermediate 1/3 is not rounded to single first.
    const float got = LININT(boxes(), 0.0f, 3.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(got, static_cast<float>(1.0 - 1.0 * 2.0 / 3.0));
}

}  // namespace
}  // namespace velm
