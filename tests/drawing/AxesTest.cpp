#include "DrawingFixture.h"

#include <cmath>

using namespace velm;
using namespace velm::test;

// A stored frame of 200 x 100 mm plot area at 15..215 x 10..110 on the 240 x 130 mm box,
// x 0..50 (0.25 per mm), y 0..100 (1 per mm).
class Axes : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        openProject("INSERT INTO E1 (ID, KEN, AKT) VALUES (5, 'P1', 1);");
        frameRow(1, 0, 50, 0, 100);
    }
    void frameRow(int OY, float xmin, float xmax, float ymin, float ymax)
    {
        session.cnnX->execute("DELETE FROM G0");
        session.cnnX->execute(QStringLiteral("INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, "
                                             "YMAX, MX, MY, MYMX) VALUES (5, 11, 1, %1, 15, 25, 10, 20, %2, %3, %4, %5, 0, "
                                             "0, 0)")
                                  .arg(OY)
                                  .arg(xmin)
                                  .arg(xmax)
                                  .arg(ymin)
                                  .arg(ymax));
    }
    // Linear presets: one range class of the whole span with NT, NG, NZ intervals.
    static void linear(clsGRAFIK& g, bool x, float span, int NT, int NG, int NZ)
    {
        if (x) {
            g.setELXMIN(singleArray({0, span}));
            g.setELXDIFF(singleArray({span}));
            g.setELXIT(integerArray({std::int16_t(NT)}));
            g.setELXGIT(integerArray({std::int16_t(NG)}));
            g.setELXZL(integerArray({std::int16_t(NZ)}));
        } else {
            g.setELYMIN(singleArray({0, span}));
            g.setELYDIFF(singleArray({span}));
            g.setELYIT(integerArray({std::int16_t(NT)}));
            g.setELYGIT(integerArray({std::int16_t(NG)}));
            g.setELYZL(integerArray({std::int16_t(NZ)}));
        }
    }
    // The lines of a given length, as (position along x, start y) for vertical ones.
    std::vector<Op> linesOfLength(double length) const
    {
        std::vector<Op> out;
        for (const Op& op : ops(Kind::Line))
            if (std::abs(std::hypot(op.x2 - op.x1, op.y2 - op.y1) - length) < 1e-3)
                out.push_back(op);
        return out;
    }
    double centreX(const Op& t) const
    {
        auto f = std::make_shared<Font>(t.font);
        return t.x1 + width(f, t.text) / 2;
    }
    std::vector<Op> texts() const { return ops(Kind::Text); }
};

TEST_F(Axes, LinearXAxisAtTheFrameOrAtADistance)
{
    struct Case {
        const char* what;
        std::int16_t EAXEX;
        int NG, NZ;
        std::vector<double> grid;    // x of the grid lines
        double axisY, tickEnd;       // page y of the axis line and the end of the tick marks
        std::vector<QString> labels;
        double labelTop;             // top of the label cells
        double captionY;             // the caption's anchor (its top edge below, its lower edge above)
    };
    const double h = height(grafik()->SCHRIFTEN(1), "0");  // text height of the default font
    const std::vector<QString> all{"0", "10", "20", "30", "40", "50"};
    const Case cases[] = {
        {"bottom, every tick", 1, 5, 5, {15, 55, 95, 135, 175, 215}, 110, 111.5, all, 112, 116},
        {"5 / 2 intervals: grid at ticks 0, 2, 4", 1, 2, 5, {15, 95, 175}, 110, 111.5, all, 112, 116},
        {"no labels: the caption 2 mm off", 1, 5, 0, {15, 55, 95, 135, 175, 215}, 110, 111.5, {}, 0, 112},
        {"5 mm below the frame", 5, 5, 5, {15, 55, 95, 135, 175, 215}, 115, 116.5, all, 117, 121},
        {"top edge, labels above", -1, 5, 5, {15, 55, 95, 135, 175, 215}, 10, 8.5, all, 8 - h, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        auto g = grafik();
        linear(*g, true, 50, 5, c.NG, c.NZ);
        g->setEAXEX(c.EAXEX);
        g->setEAXEY(0);
        g->setETEXTX("Zeit t [min]");
        g->SKALEN(0);

        const auto axis = linesOfLength(200);
        ASSERT_EQ(axis.size(), 1u) << trace().toStdString();
        EXPECT_FLOAT_EQ(axis[0].y1, c.axisY);
        EXPECT_FLOAT_EQ(axis[0].x1, 15);
        EXPECT_FLOAT_EQ(axis[0].x2, 215);

        const auto ticks = linesOfLength(1.5);
        ASSERT_EQ(ticks.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(ticks[i].x1, 15 + 40 * i, 1e-3);
            EXPECT_NEAR(ticks[i].y1, c.axisY, 1e-3);
            EXPECT_NEAR(ticks[i].y2, c.tickEnd, 1e-3);
        }
        const auto grid = linesOfLength(100);
        ASSERT_EQ(grid.size(), c.grid.size());
        for (std::size_t i = 0; i < grid.size(); ++i) {
            EXPECT_NEAR(grid[i].x1, c.grid[i], 1e-3);
            EXPECT_NEAR(std::min(grid[i].y1, grid[i].y2), 10, 1e-3);
        }

        const auto t = texts();
        ASSERT_EQ(t.size(), c.labels.size() + 1);
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(t[i].text, c.labels[i]);
            EXPECT_NEAR(centreX(t[i]), 15 + 40 * double(i), 1e-3);
            EXPECT_NEAR(t[i].y1, c.labelTop, 1e-3);
        }
        const Op& caption = t.back();
        EXPECT_EQ(caption.text, "Zeit t [min]");
        EXPECT_NEAR(centreX(caption), 115, 1e-3);
        EXPECT_NEAR(caption.y1, c.EAXEX > 0 ? c.captionY : c.captionY - h, 1e-3);
    }
}

TEST_F(Axes, LogarithmicXAxisLabelsItsGridLines)
{
    frameRow(1, 1, 1000, 0, 100);
    struct Case {
        const char* what;
        int NZ;
        QString format;
        std::vector<QString> labels;
    };
    const Case cases[] = {
        {"labels at every decade", 1, "####0", {"1", "10", "100", "1000", "1000"}},
        {"optional decimals only: no separator at the end", 1, "###.##", {"1", "10", "100", "1000", "1000"}},
        {"label setting other than the grid: no labels", 2, "####0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        auto g = grafik();
        g->setESKTX(1);
        g->setELXMIN(singleArray({1, 1000}));
        g->setELXDIFF(singleArray({1000}));
        g->setELXIT(integerArray({1}));
        g->setELXGIT(integerArray({1}));
        g->setELXZL(integerArray({std::int16_t(c.NZ)}));
        g->setESKZX(c.format);
        g->setETEXTX("Korngröße d [mm]");
        g->setEAXEY(0);
        g->SKALEN(0);
        ASSERT_EQ(g->xAxis().NT, 4);

        // Decades 0..3 over 200 mm: a grid line and a tick at 15, 81.7, 148.3, 215 (and the
        // maximum again).
        const auto grid = linesOfLength(100);
        ASSERT_EQ(grid.size(), 5u) << trace().toStdString();
        const double at[] = {15, 15 + 200 / 3.0, 15 + 400 / 3.0, 215, 215};
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(grid[i].x1, at[i], 1e-3);
        EXPECT_EQ(linesOfLength(1.5).size(), 5u);

        const auto t = texts();
        ASSERT_EQ(t.size(), c.labels.size() + 1);  // and the caption
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(t[i].text, c.labels[i]);
            EXPECT_NEAR(centreX(t[i]), at[i], 1e-3);
        }
    }
}

TEST_F(Axes, YAxisReadsUpwardBesideTheFrame)
{
    struct Case {
        const char* what;
        std::int16_t EAXEY;
        double axisX, tickEnd;
        bool labelsLeft;
    };
    const Case cases[] = {
        {"left edge", 1, 15, 13.5, true},
        {"3 mm left of the frame", 3, 12, 10.5, true},
        {"right edge", -1, 215, 216.5, false},
        {"3 mm right of the frame, as the x rule reads", -3, 218, 219.5, false},
    };
    const double k = 907 / 240.0;  // pixels per mm
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface->clearOps();
        auto g = grafik();
        linear(*g, false, 100, 4, 2, 4);
        g->setEAXEX(0);
        g->setEAXEY(c.EAXEY);
        g->setETEXTY("Tiefe z [m]");
        g->SKALEN(0);

        const auto axis = linesOfLength(100);
        // The axis line, and grid lines at ticks 0, 2, 4 (4 / 2 intervals) across the area.
        ASSERT_EQ(axis.size(), 1u) << trace().toStdString();
        EXPECT_FLOAT_EQ(axis[0].x1, c.axisX);
        const auto grid = linesOfLength(200);
        ASSERT_EQ(grid.size(), 3u);
        EXPECT_NEAR(grid[0].y1, 110, 1e-3);
        EXPECT_NEAR(grid[1].y1, 60, 1e-3);
        EXPECT_NEAR(grid[2].y1, 10, 1e-3);
        const auto ticks = linesOfLength(1.5);
        ASSERT_EQ(ticks.size(), 5u);
        EXPECT_NEAR(ticks[0].x2, c.tickEnd, 1e-3);

        // Labels turned by 90 degrees, centred on their ticks, on the outer side 2 mm off.
        const auto t = ops(Kind::TextOut);
        ASSERT_EQ(t.size(), 6u);
        const QString labels[] = {"0", "25", "50", "75", "100", "Tiefe z [m]"};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(t[i].text, labels[i]);
            EXPECT_EQ(t[i].logicalFont.escapement, 900);
        }
        const double h = height(g->SCHRIFTEN(1), "25"), w25 = width(g->SCHRIFTEN(1), "25");
        // The cell's corner lies at the lower end of the upward text, on its left.
        EXPECT_NEAR(t[1].py / k, 85 + w25 / 2, 0.3);
        const double labelLeft = c.labelsLeft ? c.axisX - 2 - h : c.axisX + 2;
        EXPECT_NEAR(t[1].px / k, labelLeft, 0.3);
        const double captionLeft = c.labelsLeft ? c.axisX - 6 - h : c.axisX + 6;
        EXPECT_NEAR(t[5].px / k, captionLeft, 0.3);
    }
}

TEST_F(Axes, NoAxisCodesDrawNothingAndBadAxesNeverLoop)
{
    auto g = grafik();
    linear(*g, true, 50, 5, 5, 5);
    g->setEAXEX(0);
    g->setEAXEY(0);
    g->SKALEN(0);
    EXPECT_TRUE(surface->ops().empty()) << trace().toStdString();
    EXPECT_FLOAT_EQ(g->frame().MX, 0.25f);  // the frame is loaded all the same

    // More grid and label intervals than ticks: every tick gets one, and the run ends.
    surface->clearOps();
    g = grafik();
    linear(*g, true, 50, 1, 5, 5);
    g->setEAXEY(0);
    g->setETEXTX("x");
    g->SKALEN(0);
    EXPECT_EQ(linesOfLength(100).size(), 2u);
    EXPECT_EQ(texts().size(), 3u);

    // A logarithmic axis over 0 is told and not drawn; the other axis still is.
    frameRow(1, 0, 100, 0, 100);
    surface->clearOps();
    g = grafik();
    g->setESKTX(1);
    linear(*g, false, 100, 4, 4, 4);
    boxes().answer(MsgResult::Ok, "logarithmische Achse", "Skalen");
    g->SKALEN(0);
    EXPECT_EQ(linesOfLength(1.5).size(), 5u);  // the y ticks only
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(ops(Kind::TextOut).size(), 6u);  // its labels and its (empty) caption
}
