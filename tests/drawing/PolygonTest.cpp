/*
 * Calls POLYGON with small data sets and reads the result back from the operations recorded on the
 * fixture's surface: strokes, symbols, numbers, labels and arrow heads. SetUp provides a frame in
 * which world and page differ only by the margins, and tests that need another scale set their
 * own. POLYGON can change the coordinates and the label it is given, and settings such as the
 * curve type stay in g until they are set again. Where an error box is expected, its answer is
 * queued before the call.
 */
#include "DrawingFixture.h"

#include <cmath>

using namespace velm;
using namespace velm::test;

class Polygon : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        g = grafik();
        g->setFrame(pageFrame(10));  // world = page mm minus the 10 mm margins, plot area 10..230 x 10..120
    }
    // Page x of world x in this frame.
    static float px(float x) { return x + 10; }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(Polygon, StatisticsFrameIsFourStrokes)
{
    // Without margins world and page coordinates are equal, so the corners below are the input
    // points: H + 11 = 61 and H + 21 = 71.
    g->setFrame(pageFrame(0));
    const float H = 50;
    std::vector<float> X{51, 137.5f, 137.5f, 51, 51};
    std::vector<float> Y{H + 11, H + 11, H + 21, H + 21, H + 11};
    g->POLYGON(X, Y);
    const auto& all = surface->ops();
    ASSERT_EQ(all.size(), 4u) << trace().toStdString();
    const float corners[5][2] = {{51, 61}, {137.5f, 61}, {137.5f, 71}, {51, 71}, {51, 61}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[std::size_t(i)].kind, Kind::Line);
        // Each stroke joins two neighbouring corners (in either direction).
        const Op& op = all[std::size_t(i)];
        // Stroke i has to be segment i but may run either way. If its start is not corner i, the
        // corners are compared in reverse, so a wrong stroke still fails.
        const bool fwd = std::abs(op.x1 - corners[i][0]) < 1e-4 && std::abs(op.y1 - corners[i][1]) < 1e-4;
        const float* a = fwd ? corners[i] : corners[i + 1];
        const float* b = fwd ? corners[i + 1] : corners[i];
        EXPECT_NEAR(op.x1, a[0], 1e-4) << i;
        EXPECT_NEAR(op.y1, a[1], 1e-4) << i;
        EXPECT_NEAR(op.x2, b[0], 1e-4) << i;
        EXPECT_NEAR(op.y2, b[1], 1e-4) << i;
    }
}

TEST_F(Polygon, SymbolSelections)
{
    struct Case {
        std::int16_t psit;
        int n;
        std::vector<int> points;
    };
    // The positive rows from 2 up fit a whole step of (n - 1) / (psit - 1), at least 1: 11 points
    // and 4 symbols give 10 / 3 = 3, so points 0, 3, 6 and 9, and the last point goes without. A
    // single symbol goes to the last point, a negative count marks each point, and 0 marks none.
    const Case cases[] = {{3, 6, {0, 2, 4}}, {3, 2, {0, 1}},    {4, 11, {0, 3, 6, 9}}, {-5, 4, {0, 1, 2, 3}},
                          {-1, 1, {0}},      {1, 3, {2}},       {2, 3, {0, 2}},        {0, 3, {}}};
    for (const Case& c : cases) {
        surface->clearOps();
        std::vector<float> X, Y;
        for (int i = 0; i < c.n; ++i) {
            X.push_back(float(10 * i + 5));
            Y.push_back(50);
        }
        g->POLYGON(X, Y, c.psit, 4);  // open circles
        const auto circles = ops(Kind::Circle);
        ASSERT_EQ(circles.size(), c.points.size()) << c.psit << " of " << c.n;
        for (std::size_t k = 0; k < circles.size(); ++k)
            EXPECT_NEAR(circles[k].x1, px(X[std::size_t(c.points[k])]), 1e-4) << c.psit;
    }
}

TEST_F(Polygon, OnePointDrawsNoStrokeButSymbolsNumbersAndLabels)
{
    std::vector<float> X{100}, Y{50};
    QString label = "A";
    // One point has no segment that could carry the arrow head asked for by the last argument. The
    // symbol, the number, which counts from 0, and the label do not depend on a segment.
    g->POLYGON(X, Y, -1, 0, 1, &label, 3, 1);
    EXPECT_TRUE(ops(Kind::Line).size() == 4u) << trace().toStdString();  // the cross only
    const auto t = surface->texts();
    ASSERT_EQ(t, (QStringList{"0", "A"}));
    const auto texts = ops(Kind::Text);
    // World (100, 50) is page (110, 60) with the 10 mm margins. The number stands 1 mm to the
    // right of the point and 1 mm above it.
    EXPECT_NEAR(texts[0].x1, px(100) + 1, 1e-4);
    EXPECT_NEAR(texts[0].y1, 60 - 1, 1e-4);
    EXPECT_NEAR(texts[1].x1, px(100) + 2, 1e-4);  // right of the point, middle height
    EXPECT_NEAR(texts[1].y1, 60 - surface->textHeight("A") / 2, 1e-4);

    // These label codes draw nothing for a single point, unlike code 3 above.
    for (std::int16_t code : {0, 5, 10, 15}) {
        surface->clearOps();
        g->POLYGON(X, Y, 0, 0, 0, &label, code, 3);
        EXPECT_TRUE(surface->ops().empty()) << code;
    }
}

TEST_F(Polygon, ColoursFromTheSymbolTable)
{
    surface->setForeColor(rgb(1, 2, 3));
    std::vector<float> X{10, 20}, Y{10, 20};
    // Symbol 3 is red in the colour table, and the last argument applies that colour to the stroke
    // as well. The circle count after the loop keeps it from passing on an empty list.
    g->POLYGON(X, Y, 2, 3, 0, nullptr, 0, 0, true);
    for (const Op& op : surface->ops())
        EXPECT_EQ(op.color, rgb(255, 0, 0));
    EXPECT_EQ(ops(Kind::Circle).size(), 2u);
    EXPECT_EQ(surface->foreColor(), rgb(1, 2, 3));  // restored

    surface->clearOps();
    // Number 7 has a colour but no symbol, so one black stroke is all that remains.
    g->POLYGON(X, Y, 2, 7, 0, nullptr, 0, 0, true);
    EXPECT_EQ(ops(Kind::Line).size(), 1u);
    EXPECT_EQ(ops(Kind::Line)[0].color, kBlack);
    surface->clearOps();
    // Number 9 has neither symbol nor colour, so the stroke keeps the surface's fore colour.
    g->POLYGON(X, Y, 2, 9, 0, nullptr, 0, 0, true);
    EXPECT_EQ(surface->ops().size(), 1u);
    EXPECT_EQ(ops(Kind::Line)[0].color, rgb(1, 2, 3));
}

TEST_F(Polygon, GapsWhereTheFlagIsNotOne)
{
    std::vector<float> X{10, 20, 30, 40}, Y{50, 50, 50, 50};
    // Flag i belongs to the segment from point i to point i + 1, so the 0 leaves out 20 to 30. The
    // number type does not matter: a single 1 draws like an integer 1.
    g->POLYGON(X, Y, 0, 0, 0, nullptr, 0, 0, false,
               Variant::array({Variant::integer(1), Variant::integer(0), Variant::single(1)}));
    auto lines = ops(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x1, px(10), 1e-4);
    EXPECT_NEAR(lines[1].x1, px(30), 1e-4);

    surface->clearOps();
    g->POLYGON(X, Y, 0, 0, 0, nullptr, 0, 0, false,
               Variant::array({Variant::boolean(true), Variant::integer(1), Variant::integer(1)}));
    EXPECT_EQ(ops(Kind::Line).size(), 2u);  // True is -1, not 1

    // Too short a flag list: the box, OK goes on with the next segment.
    surface->clearOps();
    // Four points make three segments, but there are only two flags. The third lookup fails after
    // two strokes are already drawn.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 9", "Polygon");
    g->POLYGON(X, Y, 0, 0, 0, nullptr, 0, 0, false, Variant::array({Variant::integer(1), Variant::integer(1)}));
    EXPECT_EQ(ops(Kind::Line).size(), 2u);
}

TEST_F(Polygon, LogarithmicAxesReplaceTheCallersValues)
{
    g->setESKTX(1);
    std::vector<float> X{10, 100, 0}, Y{1, 2, 3};
    // The logarithms are written back into X: 10 becomes 1, 100 becomes 2, and 0, which has no
    // logarithm, stays 0. Y is untouched because only the x axis is logarithmic. A caller who
    // draws the same curve twice needs a fresh copy.
    g->POLYGON(X, Y);
    EXPECT_FLOAT_EQ(X[0], 1);
    EXPECT_FLOAT_EQ(X[1], 2);
    EXPECT_FLOAT_EQ(X[2], 0);
    EXPECT_FLOAT_EQ(Y[1], 2);
    g->POLYGON(X, Y);  // a second call takes the logarithm again
    EXPECT_FLOAT_EQ(X[0], 0);
    EXPECT_NEAR(X[1], std::log10(2.0), 1e-6);
}

TEST_F(Polygon, StaircaseAndStepCurves)
{
    clsGRAFIK::Frame f = pageFrame(0);
    f.OY = 1;  // y upward: page y = 130 - 10 y
    // 0.1 world units per mm is 10 mm per unit, so P(2, 3) is page (20, 100).
    f.MX = f.MY = 0.1f;
    f.YMAX = 13;
    g->setFrame(f);
    auto P = [](float x, float y) { return std::pair<float, float>{10 * x, 130 - 10 * y}; };
    std::vector<float> X{1, 2, 3}, Y{1, 3, 2};
    g->setEPTYP(4);
    g->POLYGON(X, Y);
    // Each value holds from the previous x up to its own: 3 runs from x = 1 to x = 2. The curve
    // rises from the base point, here (0, 0), and drops back to the base height at the end, which
    // gives 2 * 3 + 1 = 7 strokes.
    const std::vector<std::pair<std::pair<float, float>, std::pair<float, float>>> want = {
        {P(0, 0), P(0, 1)}, {P(0, 1), P(1, 1)}, {P(1, 1), P(1, 3)}, {P(1, 3), P(2, 3)},
        {P(2, 3), P(2, 2)}, {P(2, 2), P(3, 2)}, {P(3, 2), P(3, 0)}};
    auto lines = ops(Kind::Line);
    ASSERT_EQ(lines.size(), want.size()) << trace().toStdString();
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto [a, b] = want[i];
        const bool fwd = std::abs(lines[i].x1 - a.first) < 1e-3 && std::abs(lines[i].y1 - a.second) < 1e-3;
        EXPECT_NEAR(fwd ? lines[i].x2 : lines[i].x1, b.first, 1e-3) << i;
        EXPECT_NEAR(fwd ? lines[i].y2 : lines[i].y1, b.second, 1e-3) << i;
        EXPECT_NEAR(fwd ? lines[i].x1 : lines[i].x2, a.first, 1e-3) << i;
        EXPECT_NEAR(fwd ? lines[i].y1 : lines[i].y2, a.second, 1e-3) << i;
    }

    // A base point of its own.
    surface->clearOps();
    // The first riser now goes from 0.5 to 1, which is page y 125 to 120.
    g->POLYGON(X, Y, 0, 0, 0, nullptr, 0, 0, false, Variant::missing(), std::pair<float, float>{0.5f, 0.5f});
    lines = ops(Kind::Line);
    EXPECT_NEAR(std::min(lines[0].y1, lines[0].y2), 120, 1e-3);
    EXPECT_NEAR(std::max(lines[0].y1, lines[0].y2), 125, 1e-3);

    // Steps at the midpoints: 2 + 3 + 3 strokes for three points.
    surface->clearOps();
    g->setEPTYP(1);
    g->POLYGON(X, Y);
    EXPECT_EQ(ops(Kind::Line).size(), 8u);
    surface->clearOps();
    g->setEPTYP(2);
    g->POLYGON(X, Y);
    EXPECT_EQ(ops(Kind::Line).size(), 8u);

    // One point is not enough for steps.
    std::vector<float> one{1}, oneY{1};
    // Curve type 2 is still set from the block above. The single point ends in the error box.
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 9", "Polygon");
    g->POLYGON(one, oneY);

    // Dots only strictly inside the plot area.
    surface->clearOps();
    g->setEPTYP(3);
    // At 10 mm per unit the points fall on page x 0, 50 and 240. The first and last lie exactly on
    // the edges, so only the middle one is drawn.
    std::vector<float> DX{0, 5, 24}, DY{5, 5, 5};
    g->POLYGON(DX, DY);
    ASSERT_EQ(ops(Kind::Point).size(), 1u);
    EXPECT_NEAR(ops(Kind::Point)[0].x1, 50, 1e-4);
}

TEST_F(Polygon, LabelsAlongSegmentsAndArrowHeads)
{
    // A vertical last segment: the label at 90 degrees.
    std::vector<float> X{50, 100, 100}, Y{50, 50, 20};
    QString label = "Kurve";
    // Label code 0 takes its angle from the last segment, which runs up the page from y 50 to 20.
    // Escapement counts tenths of a degree, and one arrow head is three strokes.
    g->POLYGON(X, Y, 0, 0, 0, &label, 0, 1);
    const auto rotated = ops(Kind::TextOut);
    ASSERT_EQ(rotated.size(), 1u) << trace().toStdString();
    EXPECT_EQ(rotated[0].logicalFont.escapement, 900);
    EXPECT_EQ(ops(Kind::Line).size(), 2u + 3u);  // two strokes and the head

    // A rising segment: its angle, rounded.
    surface->clearOps();
    std::vector<float> SX{50, 60}, SY{50, 40};  // y downward: 45 degrees up
    g->POLYGON(SX, SY, 0, 0, 0, &label, 5, 6);
    ASSERT_EQ(ops(Kind::TextOut).size(), 1u);
    EXPECT_EQ(ops(Kind::TextOut)[0].logicalFont.escapement, 450);
    EXPECT_EQ(ops(Kind::Line).size(), 1u + 6u);  // a head at both ends

    // An exponent in the label is rewritten in the caller's text.
    surface->clearOps();
    QString number = "2.5E+01";
    g->POLYGON(SX, SY, 0, 0, 0, &number, 1);
    EXPECT_EQ(number, "2.5*10{h,3}+01");
}

TEST_F(Polygon, ShortDataEndsInTheBoxAndCancelKeepsTheColour)
{
    surface->setForeColor(rgb(1, 2, 3));
    // The first segment already needs Y[1], so the error comes before any stroke. Cancel leaves
    // POLYGON before it restores the fore colour, and the red of symbol 3 stays on the surface.
    std::vector<float> X{10, 20, 30}, Y{10};
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 9", "Polygon");
    g->POLYGON(X, Y, 0, 3, 0, nullptr, 0, 0, true);
    EXPECT_EQ(surface->foreColor(), rgb(255, 0, 0));
    EXPECT_TRUE(ops(Kind::Line).empty());
}
