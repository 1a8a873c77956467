#include "DrawingFixture.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

using namespace velm;
using namespace velm::test;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2 * kPi;

}  // namespace

// Plot area 10..230 x 10..120 mm. The upright frame has world y upward (0..110 over the area,
// 1 per mm); the page frame world y downward, as the page.
class Arc : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        g = grafik();
        upright();
    }
    void upright()
    {
        clsGRAFIK::Frame f = pageFrame(10);
        f.OY = 1;
        f.XMAX = 220;
        f.YMAX = 110;
        g->setFrame(f);
    }
    std::vector<Op> circles() const { return ops(Kind::Circle); }
    std::vector<Op> lines() const { return ops(Kind::Line); }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(Arc, WholeCirclesAndArcsInsideTheFrame)
{
    // Defaults, world units: the whole circle at once.
    g->KREIS(50, 50, 20);
    auto c = circles();
    ASSERT_EQ(c.size(), 1u) << trace().toStdString();
    EXPECT_FLOAT_EQ(c[0].x1, 60);
    EXPECT_FLOAT_EQ(c[0].y1, 70);
    EXPECT_FLOAT_EQ(c[0].radius, 20);
    EXPECT_FALSE(c[0].start.has_value());
    EXPECT_TRUE(lines().empty());

    // An end angle of 0 comes back as a whole turn.
    float al2 = 0;
    g->KREIS(50, 50, 20, 0, al2);
    EXPECT_FLOAT_EQ(al2, kTwoPi);

    // A quarter in world angles, on both orientations of the y axis: the arc lies where the
    // world puts it (upper right when y grows upward, lower right when it grows downward).
    struct Case {
        const char* what;
        int OY;
        double start, end;
    };
    for (const Case& k : {Case{"y upward", 1, 0, kPi / 2}, Case{"y downward", -1, 3 * kPi / 2, kTwoPi}}) {
        SCOPED_TRACE(k.what);
        clsGRAFIK::Frame f = g->frame();
        f.OY = std::int16_t(k.OY);
        g->setFrame(f);
        surface->clearOps();
        float end = kPi / 2;
        g->KREIS(100, 60, 30, 0, end, 0, Variant::missing(), 0);
        c = circles();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_NEAR(*c[0].start, k.start, 1e-5);
        EXPECT_NEAR(*c[0].end, k.end, 1e-5);
    }
}

TEST_F(Arc, CirclesAreCutAtTheFrame)
{
    struct Case {
        const char* what;
        float x, y, r;  // page mm
        std::vector<std::pair<double, double>> arcs;  // arc angles, counter-clockwise
        bool chords;
    };
    const Case cases[] = {
        // Crossings at 240 and 120 degrees (direction angle): the right-hand side is drawn,
        // counter-clockwise from 240 to 120 degrees of arc angle.
        {"bulging out through the left edge", 15, 60, 10, {{4 * std::numbers::pi / 3, 2 * std::numbers::pi / 3}}, false},
        // Crossings at 330 degrees on the top edge and 120 on the left: the arc round the inside.
        {"through the left and the top edge", 15, 15, 10, {{4 * std::numbers::pi / 3, std::numbers::pi / 6}}, false},
        {"wholly outside", 300, 60, 20, {}, false},
        {"enclosing the frame, centre inside", 120, 65, 500, {}, false},
        {"enclosing the frame, centre outside", -400, 65, 800, {}, false},
        {"through a corner", 20, 20, float(std::sqrt(200.0)), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        float end = 0;
        g->KREIS(c.x, c.y, c.r, 0, end, 0, Variant::missing(), 0);
        const auto drawn = circles();
        if (c.chords) {
            EXPECT_TRUE(drawn.empty());
            EXPECT_GT(lines().size(), 20u);
            for (const Op& l : lines())
                for (double v : {l.x1, l.x2, l.y1, l.y2})
                    EXPECT_GE(v, 10 - 1e-3);
            continue;
        }
        EXPECT_TRUE(lines().empty());
        ASSERT_EQ(drawn.size(), c.arcs.size()) << trace().toStdString();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(*drawn[i].start, c.arcs[i].first, 1e-4);
            EXPECT_NEAR(*drawn[i].end, c.arcs[i].second, 1e-4);
        }
    }
}

TEST_F(Arc, ChordsOfTenDegreesEndOnTheEndAngle)
{
    g->setFrame(pageFrame(10));  // OX 1, OY -1: direction angles are the given ones
    struct Case {
        const char* what;
        float al2;
        std::size_t chords;
        double lastStart;
    };
    const Case cases[] = {
        // Nine steps of 10 degrees in single precision stop a hair short of 90 degrees: a last
        // chord of next to nothing ends on the end point, not beyond it.
        {"a quarter", kPi / 2, 10, 90 * 0.017453292},
        {"one radian: five chords and one of 7.3 degrees", 1, 6, 50 * 0.017453292},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        float end = c.al2;
        g->KREIS(100, 60, 30, 0, end, 0, Variant::boolean(true), 0);
        const auto l = lines();
        ASSERT_EQ(l.size(), c.chords) << trace().toStdString();
        // LINIE draws from left to right: an end may be either point of a line.
        auto hasEnd = [](const Op& op, double x, double y) {
            return (std::abs(op.x1 - x) < 1e-3 && std::abs(op.y1 - y) < 1e-3)
                || (std::abs(op.x2 - x) < 1e-3 && std::abs(op.y2 - y) < 1e-3);
        };
        EXPECT_TRUE(hasEnd(l[0], 130, 60));
        const Op& last = l.back();
        EXPECT_TRUE(hasEnd(last, 100 + 30 * std::cos(c.al2), 60 + 30 * std::sin(c.al2)));
        EXPECT_TRUE(hasEnd(last, 100 + 30 * std::cos(c.lastStart), 60 + 30 * std::sin(c.lastStart)));
        EXPECT_TRUE(circles().empty());
    }
}

TEST_F(Arc, MarkersSitAtTheEndsOfTheArc)
{
    g->setFrame(pageFrame(10));
    surface->setForeColor(rgb(0, 0, 255));
    struct Case {
        std::int16_t code;
        std::size_t lines, dots;
    };
    // A 2 mm arc (0.1 rad of 20 mm): the heads are 1 mm long, half its length.
    for (const Case c : {Case{1, 3, 0}, Case{2, 3, 0}, Case{3, 6, 0}, Case{4, 3, 1}, Case{5, 3, 1}, Case{9, 0, 0}}) {
        SCOPED_TRACE(c.code);
        surface->clearOps();
        float end = 0.1f;
        g->KREIS(100, 60, 20, 0, end, c.code, Variant::boolean(true), 0);
        auto drawn = lines();
        drawn.erase(drawn.begin());  // the one chord
        ASSERT_EQ(drawn.size(), c.lines) << trace().toStdString();
        // Each head: tip to base corner, across the base, back to the tip.
        for (std::size_t i = 0; i + 2 < drawn.size(); i += 3) {
            const Op& base = drawn[i + 1];
            EXPECT_NEAR(std::hypot(base.x2 - base.x1, base.y2 - base.y1), 2 * 1 * std::tan(15 * 0.017453292), 1e-3);
        }
        const auto dots = circles();
        ASSERT_EQ(dots.size(), c.dots);
        for (const Op& d : dots) {
            EXPECT_FLOAT_EQ(d.radius, 0.5);
            EXPECT_EQ(d.fillStyle, fillstyle::Solid);
            EXPECT_EQ(d.fillColor, rgb(0, 0, 255));
            const bool atStart = std::abs(d.x1 - 120) < 1e-3;
            EXPECT_EQ(atStart, c.code == 4);
        }
        EXPECT_EQ(surface->fillStyle(), fillstyle::Transparent);
        EXPECT_EQ(surface->fillColor(), kWhite);
    }
    // The arrow at the end points back along the arc: its base lies toward the start.
    surface->clearOps();
    float end = 0.5f;
    g->KREIS(100, 60, 20, 0, end, 1, Variant::boolean(true), 0);
    const Op tipToBase = lines().at(lines().size() - 3);
    const double ex = 100 + 20 * std::cos(0.5), ey = 60 + 20 * std::sin(0.5);
    const double bx = std::abs(tipToBase.x1 - ex) < 1e-3 ? tipToBase.x2 : tipToBase.x1;
    EXPECT_GT(bx, ex);  // nearer to the start at (120, 60)
}

TEST_F(Arc, BadInputDrawsNothingAndNeverLoops)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float x, y, r, al1, al2;
        Variant way;
        std::int16_t KO;
    };
    const Case cases[] = {
        {"radius 0", 100, 60, 0, 0, 0, Variant::missing(), 0},
        {"negative radius", 100, 60, -5, 0, 0, Variant::missing(), 0},
        {"centre not a number", nan, 60, 5, 0, 0, Variant::missing(), 0},
        {"angle not a number", 100, 60, 5, nan, 1, Variant::boolean(true), 0},
        {"coordinate mode without a meaning", 100, 60, 5, 0, 0, Variant::missing(), 7},
        {"equal chord angles", 100, 60, 5, 1, 1, Variant::boolean(true), 0},
        {"chords over many turns", 100, 60, 5, 0, 1e30f, Variant::boolean(true), 0},
        {"markers only, none asked for", 100, 60, 5, 0, 1, Variant::string("ja"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        float end = c.al2;
        g->KREIS(c.x, c.y, c.r, c.al1, end, 0, c.way, c.KO);
        EXPECT_TRUE(surface->ops().empty()) << trace().toStdString();
    }

    // Negative angles, and angles many turns off, are whole turns away from good ones: inside
    // the frame and cut at its edge, the surface gets arc angles within one turn.
    for (const auto [x, al1, al2] : {std::tuple{100.0f, -kPi / 2, -kPi}, std::tuple{12.0f, -20.0f, -17.5f}}) {
        surface->clearOps();
        float end = al2;
        g->KREIS(x, 60, 20, al1, end, 0, Variant::missing(), 0);
        ASSERT_EQ(circles().size(), 1u) << trace().toStdString();
        for (double a : {*circles()[0].start, *circles()[0].end}) {
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 2 * std::numbers::pi);
        }
    }

    // A frame without a scale is told once.
    clsGRAFIK::Frame f = g->frame();
    f.MX = 0;
    g->setFrame(f);
    boxes().answer(MsgResult::Ok, "FehlerNr. 11", "Bogen");
    g->KREIS(50, 50, 20);
    EXPECT_EQ(circles().size(), 1u);  // no further one
}
