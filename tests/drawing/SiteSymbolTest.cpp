#include "DrawingFixture.h"

#include "platform/db/Recordset.h"

#include <cmath>
#include <limits>

using namespace velm;
using namespace velm::test;

// Plot area 10..230 x 10..120 mm, world y upward; scales set per test.
class SiteSymbol : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        openProject("INSERT INTO E1 (ID, KEN, AKT) VALUES (5, 'P1', 1);");
        g = grafik();
        frame(1, 1);
    }
    void frame(float MX, float MY)
    {
        clsGRAFIK::Frame f = pageFrame(10);
        f.OY = 1;
        f.XMAX = 220 * MX;
        f.YMAX = 110 * MY;
        f.MX = MX;
        f.MY = MY;
        g->setFrame(f);
    }
    std::vector<Op> lines() const { return ops(Kind::Line); }
    static double length(const Op& l) { return std::hypot(l.x2 - l.x1, l.y2 - l.y1); }
    Variant msp() { return session.cnnX->scalar("SELECT MSP FROM G0 WHERE ID = 5 AND IDOBJEKT = 11"); }
    std::unique_ptr<clsGRAFIK> g;
};

TEST_F(SiteSymbol, GroundHatchingRunsAlongTheSlopeAsTheScalesShowIt)
{
    struct Case {
        const char* what;
        float MX, MY, BE;
        std::int16_t KO;
        double slope;  // page dy / dx of one element's advance (y downward)
    };
    const Case cases[] = {
        {"level ground, equal scales", 1, 1, 0, 0, 0},
        {"45 degrees, equal scales", 1, 1, 45, 0, -1},
        {"45 degrees over twice as many x units per mm, size in mm", 2, 1, 45, 2, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(c.MX, c.MY);
        surface->clearOps();
        g->GELAENDESCHRAFFUR(20, 50, 2, 3, c.BE, c.KO);
        const auto l = lines();
        ASSERT_EQ(l.size(), 18u) << trace().toStdString();  // six strokes an element
        for (const Op& s : l)
            EXPECT_NEAR(length(s), 2, 1e-3);
        // The first stroke starts at the start point (its left end); the next element starts
        // 2 x 2 x sqrt(2) mm further along the slope.
        EXPECT_NEAR(l[0].x1, 10 + 20 / c.MX, 1e-3);
        EXPECT_NEAR(l[0].y1, 70, 1e-3);
        const double sx = l[6].x1 - l[0].x1, sy = l[6].y1 - l[0].y1;
        EXPECT_NEAR(std::hypot(sx, sy), 4 * std::sqrt(2.0), 1e-3);
        EXPECT_NEAR(sy / sx, c.slope, 1e-3);
    }

    surface->clearOps();
    g->GELAENDESCHRAFFUR(20, 50, 2, 0, 0);
    EXPECT_TRUE(surface->ops().empty());
}

TEST_F(SiteSymbol, LevelTriangleStandsOnItsPoint)
{
    frame(1, 0.5f);  // DH 5 world units are 10 mm
    struct Case {
        const char* what;
        std::int16_t GW, VOLL;
        std::size_t lines;
    };
    const Case cases[] = {
        {"open", 0, 0, 5},
        {"with groundwater", 1, 0, 9},
        {"right half filled", 0, 1, 5 + 34},
        {"filled", 1, 3, 9 + 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        float DH = 5;
        g->KOTENDREIECK(100, 25, DH, 0, c.GW, c.VOLL);
        EXPECT_FLOAT_EQ(DH, 10);
        const auto l = lines();
        ASSERT_EQ(l.size(), c.lines) << trace().toStdString();
        // The apex on the level line at (110, 70); the line 2h long; the top side h above it.
        EXPECT_NEAR(length(l[0]) + length(l[1]), 20, 1e-3);
        EXPECT_NEAR(std::min(l[0].x1, l[1].x1), 100, 1e-3);
        EXPECT_NEAR(l[3].y1, 60, 1e-3);
        EXPECT_NEAR(l[3].y2, 60, 1e-3);
        EXPECT_NEAR(length(l[3]), 20, 1e-3);
        if (c.GW == 1) {
            // Dashes 15 mm long at 2.5 mm and 5 mm long at 5 mm below the level, each in halves.
            EXPECT_NEAR(length(l[5]) + length(l[6]), 15, 1e-3);
            EXPECT_NEAR(l[5].y1, 72.5, 1e-3);
            EXPECT_NEAR(length(l[7]) + length(l[8]), 5, 1e-3);
            EXPECT_NEAR(l[7].y1, 75, 1e-3);
        }
        // Every fan line runs from the apex to the top side.
        for (std::size_t i = c.GW == 1 ? 9 : 5; i < l.size(); ++i)
            EXPECT_NEAR(std::min(l[i].y1, l[i].y2), 60, 1e-3);
    }
}

TEST_F(SiteSymbol, LoadAreasUseTheStoredScaleOrStoreTheirOwn)
{
    const std::array<float, 2> X{40, 140}, Y{50, 50};  // page (50, 70) to (150, 70)
    const std::array<std::array<float, 4>, 2> P{{{10, 0, 5, 0}, {20, 0, 5, 0}}};
    struct Case {
        const char* what;
        const char* stored;  // MSP in G0 before; none: no row
        double scale;        // load units per mm drawn
        double stays;        // MSP afterwards
    };
    const Case cases[] = {
        {"stored scale", "2", 2, 2},
        {"no scale: the largest combined load 15 mm long, stored", "0", 25 / 15.0, 25 / 15.0},
        {"no row", nullptr, 25 / 15.0, 25 / 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.cnnX->execute("DELETE FROM G0");
        if (c.stored)
            session.cnnX->execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, MSP) VALUES (5, 11, %1)").arg(c.stored));
        // A drawing pass with two calls, and a second pass on a new drawing object.
        for (int pass = 0; pass < 3; ++pass) {
            if (pass != 1) {
                g = grafik();
                frame(1, 1);
            }
            surface->clearOps();
            g->LASTFLAECHEN(X, Y, P, 4);
            EXPECT_NEAR(msp().toDouble(), c.stays, 1e-5);
            const auto l = lines();
            // The member, five arrows (a shaft and a head of three strokes) and a top line per area.
            ASSERT_EQ(l.size(), 1u + 2 * (5 * 4 + 1)) << trace().toStdString();
            EXPECT_EQ(l[0].color, rgb(255, 0, 0));
            EXPECT_EQ(l.back().color, rgb(125, 0, 0));
            // The first shaft at the first end: the first load over the scale, upward.
            EXPECT_NEAR(length(l[1]), 10 / c.scale, 1e-3);
            EXPECT_NEAR(std::min(l[1].y1, l[1].y2), 70 - 10 / c.scale, 1e-3);
            // The first area's top line, from end to end of its loads.
            const Op& top = l[1 + 5 * 4];
            EXPECT_NEAR(top.y1, 70 - 10 / c.scale, 1e-3);
            EXPECT_NEAR(top.y2, 70 - 20 / c.scale, 1e-3);
        }
    }

    // No load to scale by, or no intervals: the member only, and no scale of 0 stored.
    session.cnnX->execute("UPDATE G0 SET MSP = 0");
    g = grafik();
    frame(1, 1);
    const std::array<std::array<float, 4>, 2> none{};
    surface->clearOps();
    g->LASTFLAECHEN(X, Y, none, 4);
    EXPECT_EQ(lines().size(), 1u) << trace().toStdString();
    EXPECT_DOUBLE_EQ(msp().toDouble(), 0);
    surface->clearOps();
    g->LASTFLAECHEN(X, Y, P, 0);
    EXPECT_EQ(lines().size(), 1u) << trace().toStdString();
    EXPECT_NEAR(msp().toDouble(), 25 / 15.0, 1e-5);  // the scale is worked out all the same
}

TEST_F(SiteSymbol, SectionForceMarksTheMiddleOfTheMember)
{
    struct Case {
        const char* what;
        std::int16_t TYP, SY;
        std::size_t lines;
        double ax, ay, bx, by;  // the symbol's shaft
    };
    const Case cases[] = {
        {"no symbol", 1, 0, 1, 0, 0, 0, 0},
        {"across", 1, 1, 8, 100, 76, 100, 84},
        {"along, 1.25 mm to the left", 2, 1, 8, 96, 78.75, 104, 78.75},
        {"other type", 7, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        g->SCHNITTKRAFT(40, 40, 140, 40, 8, c.TYP, c.SY);  // page (50, 80) to (150, 80)
        const auto l = lines();
        ASSERT_EQ(l.size(), c.lines) << trace().toStdString();
        EXPECT_EQ(l[0].color, rgb(0, 125, 0));
        EXPECT_EQ(l[0].drawWidth, 1);  // 0.2 mm on the screen
        if (c.lines == 1)
            continue;
        const Op& shaft = l[1];
        EXPECT_NEAR(std::min(shaft.x1, shaft.x2), std::min(c.ax, c.bx), 1e-3);
        EXPECT_NEAR(std::min(shaft.y1, shaft.y2), std::min(c.ay, c.by), 1e-3);
        EXPECT_NEAR(length(shaft), 8, 1e-3);
    }
}

TEST_F(SiteSymbol, BadInputIsToldOnceOrDrawsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float DH = nan;
    g->KOTENDREIECK(100, 25, DH, 0, 1, 3);
    g->GELAENDESCHRAFFUR(nan, 50, 2, 3, 0);
    g->SCHNITTKRAFT(0, 0, nan, 0, 8, 1, 1);
    g->LASTFLAECHEN({0, nan}, {0, 0}, {}, 4);
    EXPECT_TRUE(surface->ops().empty());

    frame(1, 0);
    boxes().answer(MsgResult::Ok, "VB-Fehler: 11", "Geländeschraffur");
    g->GELAENDESCHRAFFUR(20, 50, 2, 3, 0);
    boxes().answer(MsgResult::Ok, "VB-Fehler: 11", "Kotendreieck");
    DH = 5;
    g->KOTENDREIECK(100, 25, DH, 0, 1, 3);
    EXPECT_FLOAT_EQ(DH, 5);
    EXPECT_TRUE(surface->ops().empty());
}
