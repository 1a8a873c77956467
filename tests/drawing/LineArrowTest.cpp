/*
 * Checks the line and arrow drawing against the strokes that the recording surface collects. LINIE
 * cuts a line to the plot area given by the frame and its margins, or fills a box there when it
 * gets a colour, and PFEIL draws an arrow head whose strokes are cut the same way. The frame has
 * to be set before drawing. Strokes pile up on the surface until clearOps is called, so a test
 * that counts them clears first. The angle and minimum helpers are static and need neither frame
 * nor surface.
 */
#include "DrawingFixture.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>

using namespace velm;
using namespace velm::test;

class LineArrow : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        g = grafik();
        // The margin of 10 separates the plot area from the page, so a cut at the wrong one of the
        // two borders shows up.
        g->setFrame(pageFrame(10));  // plot area 10..230 x 10..120
    }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(LineArrow, LinesAreCutToTheClosedPlotArea)
{
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        bool drawn;
        float ex1, ey1, ex2, ey2;
    };
    // The edges belong to the area. The line across rises 60 over 240, a quarter per millimetre,
    // so it enters at 20 + 2.5 and leaves at 20 + 57.5. Touching the corner satisfies x + y = 20
    // and still gives a stroke of no length, while x + y = 15 misses the corner and draws nothing.
    const Case cases[] = {
        {"inside", 20, 20, 30, 40, true, 20, 20, 30, 40},
        {"inside, drawn as given from right to left", 30, 40, 20, 20, true, 20, 20, 30, 40},
        {"in from the left", 0, 50, 20, 50, true, 10, 50, 20, 50},
        {"on the top edge", 0, 10, 300, 10, true, 10, 10, 230, 10},
        {"on the left edge", 10, 0, 10, 300, true, 10, 10, 10, 120},
        {"across, outside to outside", 0, 20, 240, 80, true, 10, 22.5f, 230, 77.5f},
        {"out through the bottom", 100, 100, 140, 140, true, 100, 100, 120, 120},
        {"vertical from above to below", 50, 0, 50, 200, true, 50, 10, 50, 120},
        {"vertical from inside to below", 50, 50, 50, 200, true, 50, 50, 50, 120},
        {"through a corner into the area", 0, 0, 20, 20, true, 10, 10, 20, 20},
        {"through a corner and out the far side", 0, 0, 240, 240, true, 10, 10, 120, 120},
        {"touching a corner only", 0, 20, 20, 0, true, 10, 10, 10, 10},
        {"past a corner, ends on two sides", 0, 15, 15, 0, false, 0, 0, 0, 0},
        {"left of the area", 0, 0, 5, 100, false, 0, 0, 0, 0},
        {"below the area", 0, 125, 300, 130, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        surface->clearOps();
        g->LINIE(c.x1, c.y1, c.x2, c.y2);
        const auto lines = ops(Kind::Line);
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.what;
        if (!c.drawn)
            continue;
        // Either direction; compare as an unordered pair of ends.
        const bool same = std::abs(lines[0].x1 - c.ex1) < 1e-3 && std::abs(lines[0].y1 - c.ey1) < 1e-3;
        const double ax = same ? lines[0].x1 : lines[0].x2, ay = same ? lines[0].y1 : lines[0].y2;
        const double bx = same ? lines[0].x2 : lines[0].x1, by = same ? lines[0].y2 : lines[0].y1;
        EXPECT_NEAR(ax, c.ex1, 1e-3) << c.what;
        EXPECT_NEAR(ay, c.ey1, 1e-3) << c.what;
        EXPECT_NEAR(bx, c.ex2, 1e-3) << c.what;
        EXPECT_NEAR(by, c.ey2, 1e-3) << c.what;
    }

    // The box form fills the part inside.
    surface->clearOps();
    // The colour argument selects the box form, where the two points are opposite corners.
    g->LINIE(0, 0, 300, 300, rgb(255, 0, 0));
    const auto boxes = ops(Kind::FilledBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x1, 10, 1e-4);
    EXPECT_NEAR(boxes[0].y1, 10, 1e-4);
    EXPECT_NEAR(boxes[0].x2, 230, 1e-4);
    EXPECT_NEAR(boxes[0].y2, 120, 1e-4);
    EXPECT_EQ(boxes[0].color, rgb(255, 0, 0));
}

TEST_F(LineArrow, NothingIsEverDrawnOutsideThePlotArea)
{
    // The fixed seed repeats the same 500 lines on each run, so a failure can be reproduced.
    QRandomGenerator rng(4711);
    for (int i = 0; i < 500; ++i) {
        auto r = [&](double lo, double hi) { return float(lo + rng.generateDouble() * (hi - lo)); };
        // Ends may lie up to 50 mm beyond the page, which mixes lines inside, crossing and wholly
        // outside.
        g->LINIE(r(-50, 290), r(-50, 180), r(-50, 290), r(-50, 180));
    }
    // Horizontal, vertical and corner cases as well.
    g->LINIE(-5, 10, 400, 10);
    g->LINIE(230, -5, 230, 400);
    g->LINIE(-10, 240, 240, -10);
    // Without this check the loop below would also pass if nothing had been drawn.
    ASSERT_FALSE(ops(Kind::Line).empty());
    for (const Op& op : ops(Kind::Line)) {
        for (auto [x, y] : {std::pair{op.x1, op.y1}, std::pair{op.x2, op.y2}}) {
            EXPECT_GE(x, 10 - 1e-3);
            EXPECT_LE(x, 230 + 1e-3);
            EXPECT_GE(y, 10 - 1e-3);
            EXPECT_LE(y, 120 + 1e-3);
        }
    }
}

TEST_F(LineArrow, ArrowHeadsAreTrianglesAtTheTip)
{
    struct Case {
        float length, side;
    };
    // The sides are 2.5 mm long but at most half the arrow's length: 10 and 5 both give 2.5, 3
    // gives 1.5. Length 0 still draws three strokes, all shrunk to the tip.
    for (const Case c : {Case{10, 2.5f}, Case{5, 2.5f}, Case{3, 1.5f}, Case{0, 0}}) {
        surface->clearOps();
        g->PFEIL(100, 50, 100 + c.length, 50);
        const auto lines = ops(Kind::Line);
        // Two sides and the closing stroke; no shaft is drawn.
        ASSERT_EQ(lines.size(), 3u) << c.length;
        const double tipX = 100 + c.length;
        // Lines may run either way; find the tip end of the two sides.
        std::vector<std::pair<double, double>> sides;
        for (int i = 0; i < 2; ++i) {
            const bool tipFirst = std::hypot(lines[i].x1 - tipX, lines[i].y1 - 50) < 1e-4;
            const double tx = tipFirst ? lines[i].x1 : lines[i].x2, ty = tipFirst ? lines[i].y1 : lines[i].y2;
            const double sx = tipFirst ? lines[i].x2 : lines[i].x1, sy = tipFirst ? lines[i].y2 : lines[i].y1;
            EXPECT_NEAR(tx, tipX, 1e-4) << c.length;
            EXPECT_NEAR(ty, 50, 1e-4) << c.length;
            EXPECT_NEAR(std::hypot(sx - tx, sy - ty), c.side, 1e-4) << c.length;
            if (c.side > 0) {
                EXPECT_LT(sx, tx);  // back toward the tail
                // Each side leaves the tip 15 degrees off the shaft, so the head opens by 30. The
                // test is skipped for length 0, where no direction exists.
                EXPECT_NEAR(std::abs(std::atan2(sy - ty, tx - sx)) * 180 / std::numbers::pi, 15, 1e-3) << c.length;
            }
            sides.emplace_back(sx, sy);
        }
        // The closing side joins the two side points.
        const double d1 = std::hypot(lines[2].x1 - sides[0].first, lines[2].y1 - sides[0].second)
            + std::hypot(lines[2].x2 - sides[1].first, lines[2].y2 - sides[1].second);
        const double d2 = std::hypot(lines[2].x1 - sides[1].first, lines[2].y1 - sides[1].second)
            + std::hypot(lines[2].x2 - sides[0].first, lines[2].y2 - sides[0].second);
        EXPECT_LT(std::min(d1, d2), 1e-4) << c.length;
    }

    // A tip outside the frame: only what lies inside.
    surface->clearOps();
    // The tip lies 1 mm beyond the right edge at 230. The side points are about 2.4 mm behind it,
    // near 228.6, so parts of the head remain visible.
    g->PFEIL(220, 50, 231, 50);
    for (const Op& op : ops(Kind::Line)) {
        EXPECT_LE(op.x1, 230 + 1e-4);
        EXPECT_LE(op.x2, 230 + 1e-4);
    }
    EXPECT_FALSE(ops(Kind::Line).empty());
}

TEST_F(LineArrow, DirectionAnglesTurnFromXTowardY)
{
    const double pi = 3.1415927;
    struct Case {
        float x2, y2;
        double want;
    };
    // Angles that would be negative are raised by a full turn: (1, -1) gives 7/4 pi, not -1/4 pi.
    // Two equal points have no direction and give 0.
    const Case cases[] = {{1, -1, 7 * pi / 4}, {-1, 1, 3 * pi / 4}, {0, 0, 0},      {1, 1, pi / 4}, {0, 1, pi / 2},
                          {0, -1, 3 * pi / 2}, {-1, 0, pi},         {1, 0, 0},      {-1, -1, 5 * pi / 4}};
    for (const Case& c : cases) {
        const float a = clsGRAFIK::RICHTUNGSWINKEL(0, 0, c.x2, c.y2);
        EXPECT_NEAR(a, c.want, 1e-5) << c.x2 << "," << c.y2;
        EXPECT_GE(a, 0);
        // A full turn is excluded, so the direction along x has the single value 0.
        EXPECT_LT(a, 2 * pi);
    }
    EXPECT_FLOAT_EQ(clsGRAFIK::MINIMUM(2, 3), 2);
    EXPECT_FLOAT_EQ(clsGRAFIK::MINIMUM(3, 2), 2);
}
