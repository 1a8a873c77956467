/*
 * Checks how the drawing object turns stored chart bounds into axis divisions, scales and page
 * coordinates. The usual path starts with a row in table G0 and runs through SKALEN, which reads
 * it, divides the axes, computes the scales and writes results back. KOORDTRANS and KOORDTRANSINV
 * then work with the frame this leaves behind. Other tests enter lower down and call ACHSENTEILUNG
 * or MASSSTAB on prepared values. The row outlives a run, so a test resets its columns where a
 * later run has to compute afresh, and expected message boxes are queued before the call that
 * raises them.
 */
#include "DrawingFixture.h"

#include "platform/db/Recordset.h"
#include "platform/core/VbError.h"

#include <QScrollBar>

#include <cmath>

using namespace velm;
using namespace velm::test;

namespace {

// The logarithm is taken in double and narrowed once, because some tick and grid vectors below are
// compared bit for bit.
float lg(float v) { return float(std::log10(double(v))); }

}  // namespace

class ChartFrame : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        // Replaces the empty project of the base setup. The active record 5 becomes the object's
        // EID, which is why the G0 helpers use ID 5 with object 11. A drawing object has to be
        // created after this call.
        openProject("INSERT INTO E1 (ID, KEN, AKT) VALUES (5, 'P1', 1);");
    }
    // Takes the thirteen values as SQL text in column order, from OX to MYMX. The row must not
    // exist yet, so a test that needs another one deletes the old row or updates it.
    void frameRow(const QString& values)
    {
        session.cnnX->execute("INSERT INTO G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX) "
                              "VALUES (5, 11, "
                              + values + ")");
    }
    // Reads the table again, so it shows what SKALEN stored, as opposed to what frame() holds in
    // memory.
    Variant g0(const QString& column)
    {
        return session.cnnX->scalar("SELECT [" + column + "] FROM G0 WHERE ID = 5 AND IDOBJEKT = 11");
    }
    int g0Rows() { return session.cnnX->scalar("SELECT COUNT(*) FROM G0").toLong(); }
};

TEST_F(ChartFrame, StoredFrameMapsWorldToPageAndBack)
{
    frameRow("1, -1, 0, 0, 0, 0, 0, 240, 0, 130, 1, 1, 1");
    auto g = grafik();
    g->setEXDL(15);
    g->setEYDO(30);
    g->SKALEN(0);
    const auto& f = g->frame();
    EXPECT_EQ(f.OX, 1);
    EXPECT_EQ(f.OY, -1);
    EXPECT_FLOAT_EQ(f.XMAX, 240);
    EXPECT_FLOAT_EQ(f.YMAX, 130);
    EXPECT_EQ(g->xAxis().NT, 1);
    EXPECT_EQ(g->xAxis().NG, 0);
    EXPECT_EQ(g->xAxis().NZ, 0);
    EXPECT_EQ(g->xAxis().ticks, (std::vector<float>{0, 240}));
    EXPECT_EQ(g->yAxis().ticks, (std::vector<float>{0, 130}));
    EXPECT_EQ(g0Rows(), 1);
    EXPECT_FLOAT_EQ(g0("MX").toSingle(), 1);

    float xp = 0, yp = 0;
    // At scale 1 with no margins only the offsets count: 10 + 15 = 25 and 20 + 30 = 50.
    g->KOORDTRANS(10, 20, xp, yp);
    EXPECT_FLOAT_EQ(xp, 25);
    EXPECT_FLOAT_EQ(yp, 50);
    float x = 0, y = 0;
    g->KOORDTRANSINV(xp, yp, x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
    // The flag 1 marks x as logarithmic, so the recovered 10 is taken as an exponent and gives
    // 1e10, while y with flag 0 stays 20. Floats near 1e10 lie 1024 apart, hence the wide
    // tolerance.
    g->KOORDTRANSINV(xp, yp, x, y, 1, 0);
    EXPECT_NEAR(x, 1e10, 1e4);
    EXPECT_FLOAT_EQ(y, 20);
}

TEST_F(ChartFrame, MissingRowReadsZeroAndWritesTheComputedScalesBack)
{
    auto g = grafik();
    g->SKALEN(0);
    const auto& f = g->frame();
    EXPECT_FLOAT_EQ(f.XMIN, 0);
    EXPECT_FLOAT_EQ(f.XMAX, 240);  // a zero range widened to the one range class
    EXPECT_FLOAT_EQ(f.YMAX, 130);
    EXPECT_FLOAT_EQ(f.MX, 1);
    EXPECT_FLOAT_EQ(f.MY, 1);
    ASSERT_EQ(g0Rows(), 1);  // added with both keys
    EXPECT_FLOAT_EQ(g0("MX").toSingle(), 1);
    EXPECT_FLOAT_EQ(g0("MY").toSingle(), 1);
    EXPECT_TRUE(g0("XMAX").isNull());  // bounds are not taken, so not written

    // OX and OY are 0: x grows to the left, y downward.
    float xp = 0, yp = 0;
    // With the origin at the right edge x is subtracted from the width: 240 - 0 = 240, and below
    // 240 - 40 = 200.
    g->KOORDTRANS(0, 0, xp, yp);
    EXPECT_FLOAT_EQ(xp, 240);
    EXPECT_FLOAT_EQ(yp, 0);
    g->KOORDTRANS(40, 30, xp, yp);
    EXPECT_FLOAT_EQ(xp, 200);
    EXPECT_FLOAT_EQ(yp, 30);
}

TEST_F(ChartFrame, LinearBoundsFromDataRoundToPresetsAndWidenToARangeClass)
{
    frameRow("1, 1, 10, 10, 10, 10, 5, 6, 0, 10, 0, 0, 0");
    std::vector<float> data;
    for (int v = 3; v <= 27; ++v)
        data.push_back(float(v));
    const std::vector<float> none{0};

    struct Case {
        std::int16_t NR;
        float max;
        bool scaled;
    };
    // The data run from 3 to 27, which the candidate bounds round out to 0 and 30. NR -1 goes on
    // to widen the range 30 to the next class, 50, and computes the scale; NR 2 stops at the
    // rounded bounds. Class 50 is the third entry, so it also picks the third interval counts, 5
    // ticks and 3 grid lines.
    for (const Case c : {Case{-1, 50, true}, Case{2, 30, false}}) {
        // The previous case wrote its bounds and scales into the row. The narrow 5 to 6 shows that
        // the data replace stored bounds.
        session.cnnX->execute("UPDATE G0 SET XMIN = 5, XMAX = 6, MX = 0, MY = 0");
        auto g = grafik();
        g->setELXMIN(singleArray({0, 10, 20, 30, 50, 100}));
        g->setELXDIFF(singleArray({10, 20, 50, 100}));
        g->setELXIT(integerArray({5, 4, 5, 5}));
        g->setELXGIT(integerArray({1, 2, 3, 4}));
        g->setEBOXMIN(true);
        g->setEBOXMAX(true);
        g->SKALEN(c.NR, data, none);
        EXPECT_FLOAT_EQ(g->frame().XMIN, 0) << c.NR;
        EXPECT_FLOAT_EQ(g->frame().XMAX, c.max) << c.NR;
        EXPECT_FLOAT_EQ(g0("XMIN").toSingle(), 0) << c.NR;
        EXPECT_FLOAT_EQ(g0("XMAX").toSingle(), c.max) << c.NR;
        // Bounds only: no scale is computed.
        EXPECT_EQ(g0("MX").toSingle() != 0, c.scaled) << c.NR;
        if (c.NR == -1) {
            EXPECT_EQ(g->xAxis().NT, 5);
            EXPECT_EQ(g->xAxis().ticks, (std::vector<float>{0, 10, 20, 30, 40, 50}));
            EXPECT_EQ(g->xAxis().NG, 3);
            EXPECT_EQ(g->xAxis().NZ, 3);
            // A scale is world units per millimetre: 240 less two margins of 10 leaves 220.
            EXPECT_FLOAT_EQ(g->frame().MX, 50 / 220.0f);
        }
    }
}

TEST_F(ChartFrame, LogarithmicAxisDividesIntoDecades)
{
    const Variant B = singleArray({0.1f, 0.5f, 1, 10, 100, 200, 1000});
    const Variant C = singleArray({1000});
    clsGRAFIK::AxisDivision d;

    // Stored bounds kept, decades 1, 10 and 100 inside.
    float MIN = 0.5f, MAX = 200;
    // Five ticks bound four intervals: 0.5, 1, 10, 100 and 200, each stored as its logarithm. MIN
    // and MAX themselves stay plain values.
    clsGRAFIK::ACHSENTEILUNG(0, false, false, 1, {0}, {B, C, integerArray({1}), integerArray({1}), integerArray({1})}, MIN, MAX, d);
    EXPECT_FLOAT_EQ(MIN, 0.5f);
    EXPECT_FLOAT_EQ(MAX, 200);
    EXPECT_EQ(d.NT, 4);
    ASSERT_EQ(d.ticks.size(), 5u);
    EXPECT_FLOAT_EQ(d.ticks[0], lg(0.5f));
    EXPECT_FLOAT_EQ(d.ticks[1], 0);
    EXPECT_FLOAT_EQ(d.ticks[2], 1);
    EXPECT_FLOAT_EQ(d.ticks[3], 2);
    EXPECT_FLOAT_EQ(d.ticks[4], lg(200));
    EXPECT_EQ(d.grid, d.ticks);  // as many grid as tick intervals

    // The values 1..9 of every decade, grid on the decades.
    MIN = 0.5f;
    MAX = 200;
    // Index 0 is 0.5 and index 1 is 0.6, so the decade 1 is reached at index 5. Each further
    // decade takes ten places, which puts 10 at 15 and 100 at 25, and the upper bound 200 closes
    // the list at 26.
    clsGRAFIK::ACHSENTEILUNG(0, false, false, 1, {0}, {B, C, integerArray({10}), integerArray({1}), integerArray({2})}, MIN, MAX, d);
    EXPECT_EQ(d.NT, 26);  // 10 (2 - 0) - 5 + 2 + 9
    ASSERT_EQ(d.ticks.size(), 27u);
    EXPECT_FLOAT_EQ(d.ticks[1], -1 + lg(6));
    EXPECT_FLOAT_EQ(d.ticks[5], 0);
    EXPECT_FLOAT_EQ(d.ticks[15], 1);
    EXPECT_FLOAT_EQ(d.ticks[25], 2);
    EXPECT_FLOAT_EQ(d.ticks[26], lg(200));
    EXPECT_EQ(d.grid, (std::vector<float>{lg(0.5f), 0, 1, 2, lg(200)}));
    EXPECT_EQ(d.gridCount, 4);
    EXPECT_EQ(d.NZ, 2);

    // Taken from data: rounded down and up to the candidate bounds.
    MIN = 0;
    MAX = 0;
    // 0.7 goes down to 0.5 and 150 up to 200. The range class 1000 does not widen a logarithmic
    // axis, and an interval count of 0 leaves the lower bound as the single tick.
    clsGRAFIK::ACHSENTEILUNG(-1, true, true, 1, {0.7f, 3, 150}, {B, C, integerArray({0}), integerArray({0}), integerArray({0})}, MIN, MAX, d);
    EXPECT_FLOAT_EQ(MIN, 0.5f);
    EXPECT_FLOAT_EQ(MAX, 200);
    EXPECT_EQ(d.NT, 0);
    EXPECT_EQ(d.ticks, (std::vector<float>{lg(0.5f)}));

    // With the default presets the minimum goes down to 0, whose logarithm counts as 0.
    MIN = 0;
    MAX = 240;
    clsGRAFIK::ACHSENTEILUNG(-1, true, false, 1, {5}, {singleArray({0, 240}), singleArray({240}), integerArray({1}), integerArray({0}), integerArray({0})},
                             MIN, MAX, d);
    EXPECT_FLOAT_EQ(MIN, 0);
    EXPECT_FLOAT_EQ(d.ticks.front(), 0);
    EXPECT_FLOAT_EQ(clsGRAFIK::LOGZEHN(0), 0);
    EXPECT_FLOAT_EQ(clsGRAFIK::LOGZEHN(-3), 0);
}

TEST_F(ChartFrame, LogarithmicFrameWorksInLogarithmsAfterTheFullRun)
{
    frameRow("1, 1, 0, 0, 0, 0, 0.5, 200, 0, 130, 0, 1, 0");
    auto g = grafik();
    g->setELXMIN(singleArray({0.1f, 0.5f, 1, 10, 100, 200, 1000}));
    g->setELXDIFF(singleArray({1000}));
    g->setESKTX(1);
    g->SKALEN(0);
    EXPECT_FLOAT_EQ(g->frame().XMIN, lg(0.5f));
    EXPECT_FLOAT_EQ(g->frame().XMAX, lg(200));
    EXPECT_EQ(g->xAxis().NT, 4);
    // The scale counts decades per millimetre, here about 2.602 / 240 = 0.0108.
    EXPECT_NEAR(g->frame().MX, (lg(200) - lg(0.5f)) / 240, 1e-7);
    EXPECT_FLOAT_EQ(g0("XMAX").toSingle(), 200);  // the table keeps the plain value
    float xp = 0, yp = 0;
    // On a logarithmic axis the forward transform expects the exponent, while the inverse with
    // flag 1 returns the plain value, so 1 goes in and 10 comes out.
    g->KOORDTRANS(1, 0, xp, yp);  // the decade 10
    float x = 0, y = 0;
    g->KOORDTRANSINV(xp, yp, x, y, 1);
    EXPECT_NEAR(x, 10, 1e-4);
}

TEST_F(ChartFrame, ScalesFollowTheFixedRatio)
{
    struct Case {
        float mx, my, mymx, wantX, wantY;
    };
    // MYMX is the ratio of MY to MX, and 0 leaves both scales free. At ratio 1 the larger scale
    // wins on both axes, so neither range outgrows the plot. At ratio 2, MX 0.5 raises MY from 0.2
    // to 1.0.
    const Case cases[] = {{0.5f, 0.2f, 1, 0.5f, 0.5f}, {0.2f, 0.5f, 1, 0.5f, 0.5f}, {0.5f, 0.2f, 0, 0.5f, 0.2f},
                          {0.5f, 0.2f, 2, 0.5f, 1.0f}};
    auto g = grafik();
    for (const Case& c : cases) {
        clsGRAFIK::Frame f = pageFrame();
        f.MX = c.mx;
        f.MY = c.my;
        f.MYMX = c.mymx;
        g->setFrame(f);
        g->MASSSTAB();
        EXPECT_FLOAT_EQ(g->frame().MX, c.wantX);
        EXPECT_FLOAT_EQ(g->frame().MY, c.wantY);
    }
    // Missing scales from the window and the plot size.
    clsGRAFIK::Frame f = pageFrame(20);
    // Zero stands for a missing scale: 100 / (240 - 40) and 45 / (130 - 40) both give 0.5.
    f.MX = f.MY = 0;
    f.XMAX = 100;
    f.YMAX = 45;
    g->setFrame(f);
    g->MASSSTAB();
    EXPECT_FLOAT_EQ(g->frame().MX, 0.5f);
    EXPECT_FLOAT_EQ(g->frame().MY, 0.5f);
}

TEST_F(ChartFrame, EqualScaleModeDerivesTheOtherRangeAndDividesItAgain)
{
    frameRow("1, 1, 20, 20, 10, 10, 0, 100, 0, 0, 0, 0, 0");
    auto g = grafik();
    // Without candidate bounds the stored x range 0 to 100 stands. The default presets would widen
    // it to their one class, 240, and change the scale that y is derived from.
    g->setELXMIN(Variant());
    g->setELYMIN(singleArray({0, 1000}));
    g->setELYDIFF(singleArray({10, 50, 100}));
    g->setELYIT(integerArray({5, 5, 10}));
    g->setELYGIT(integerArray({0, 0, 2}));
    g->setEXYIT(1);
    g->SKALEN(0);
    // 100 world units over 200 mm: 110 mm of height hold 55, widened to the class 100.
    EXPECT_FLOAT_EQ(g->frame().YMAX, 100);
    EXPECT_EQ(g->yAxis().NT, 10);
    EXPECT_EQ(g->yAxis().NG, 2);
    EXPECT_FLOAT_EQ(g->frame().MX, 0.5f);

    g->setEXYIT(2);
    // The first run stored its scales and a YMAX of 100, so the known axis is set anew and the
    // scales are cleared. The old XMAX may stay, because mode 2 derives it.
    session.cnnX->execute("UPDATE G0 SET YMAX = 44, MX = 0, MY = 0");
    g->setELYMIN(Variant());
    g->setELXMIN(singleArray({0, 1000}));
    g->setELXDIFF(singleArray({80, 160}));
    g->setELXIT(integerArray({8, 8}));
    g->setELXGIT(integerArray({0, 0}));
    g->SKALEN(0);
    EXPECT_FLOAT_EQ(g->frame().XMAX, 80);  // 44 over 110 mm: 200 mm hold 80
    EXPECT_EQ(g->xAxis().NT, 8);
}

TEST_F(ChartFrame, EqualScaleHitsAWholeRangeClassExactly)
{
    // A plot of 50 x 60 mm (or 60 x 50) with 50 world units on the known axis: the other
    // range is exactly 60, the class 60, not the next one.
    struct Case {
        std::int16_t mode;
        const char* row;
    };
    // Mode 1 leaves 240 - 190 = 50 mm of width and 130 - 70 = 60 mm of height; mode 2 swaps the
    // two. The scale is 1, so the derived range is 60. A rounding error just above 60 would select
    // class 100 and ten intervals instead of six.
    const Case cases[] = {{1, "1, 1, 95, 95, 35, 35, 0, 50, 0, 0, 0, 0, 0"},
                          {2, "1, 1, 90, 90, 40, 40, 0, 0, 0, 50, 0, 0, 0"}};
    for (const Case& c : cases) {
        session.cnnX->execute("DELETE FROM G0");
        frameRow(QString::fromUtf8(c.row));
        auto g = grafik();
        const Variant B = singleArray({0, 1000}), C = singleArray({30, 60, 100}), IT = integerArray({3, 6, 10});
        if (c.mode == 1) {
            g->setELXMIN(Variant());
            g->setELYMIN(B);
            g->setELYDIFF(C);
            g->setELYIT(IT);
            g->setELYGIT(integerArray({0, 0, 0}));
        } else {
            g->setELYMIN(Variant());
            g->setELXMIN(B);
            g->setELXDIFF(C);
            g->setELXIT(IT);
            g->setELXGIT(integerArray({0, 0, 0}));
        }
        g->setEXYIT(c.mode);
        g->SKALEN(0);
        const float derived = c.mode == 1 ? g->frame().YMAX : g->frame().XMAX;
        const auto& axis = c.mode == 1 ? g->yAxis() : g->xAxis();
        EXPECT_FLOAT_EQ(derived, 60) << c.mode;
        EXPECT_EQ(axis.NT, 6) << c.mode;
    }
}

TEST_F(ChartFrame, ScrollBarShowsTheHiddenPartAndShiftsTheFrame)
{
    // 1.01 x 240 - 2 x 21.2 = 200 mm visible of 300 mm needed.
    frameRow("1, 1, 21.2, 21.2, 0, 0, 0, 300, 0, 130, 1, 1, 0");
    QScrollBar bar(Qt::Horizontal);
    auto g = grafik();
    g->setELXMIN(Variant());
    g->setEXBALKEN(&bar);
    g->SKALEN(0);
    // A widget without a parent starts hidden, so this proves that SKALEN showed the bar.
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 10000);
    // The page step is the visible share of the bar's range: 10000 x 200 / 300, rounded.
    EXPECT_EQ(bar.pageStep(), 6667);
    EXPECT_EQ(bar.singleStep(), 133);
    // The bar lies 125 mm down, 235 mm long and 5 mm high. Its geometry is in pixels, so each
    // length is multiplied by the surface's pixels per millimetre.
    EXPECT_EQ(bar.geometry(), QRect(0, int(std::lround(125 * 491 / 130.0)), int(std::lround(235 * 907 / 240.0)),
                                    int(std::lround(5 * 491 / 130.0))));
    EXPECT_FLOAT_EQ(g->XVERSCHIEBUNG(), 0);

    bar.setValue(5000);
    g->SKALEN(0);
    // Half way along the bar the shift is half of the hidden 100 mm plus both margins: -71.2. A
    // world x of 0 then lands at 21.2 - 71.2 = -50, left of the page.
    EXPECT_NEAR(g->XVERSCHIEBUNG(), 0.5 * (200 - 300 - 42.4), 1e-3);
    float xp = 0, yp = 0;
    g->KOORDTRANS(0, 0, xp, yp);
    EXPECT_NEAR(xp, 21.2 + 0.5 * (200 - 300 - 42.4), 1e-3);

    // On the printer the frame width is the visible length and the bar is left alone.
    surface->setPrinter(true);
    g->setELX(300);
    // Setting ELX restores the default x presets, so they have to be emptied again.
    g->setELXMIN(Variant());
    g->SKALEN(0);
    EXPECT_NEAR(g->XVERSCHIEBUNG(), 0.5 * (300 - 300 - 42.4), 1e-3);
    EXPECT_EQ(bar.value(), 5000);
    surface->setPrinter(false);

    // Everything visible: the bar goes back to 0 and hides.
    session.cnnX->execute("UPDATE G0 SET XMAX = 150");
    g->SKALEN(0);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(bar.value(), 0);
    EXPECT_FLOAT_EQ(g->XVERSCHIEBUNG(), 0);
}

TEST_F(ChartFrame, DataThatIsNoSingleArrayIsRefused)
{
    auto g = grafik();
    const Variant doubles = Variant::array({Variant::dbl(1), Variant::dbl(2)});
    boxes().answer(MsgResult::Ok, "Datenfehler: Sie Müssen ein Single-Feld für X übergeben!", "Skalen");
    g->SKALEN(0, doubles);
    boxes().answer(MsgResult::Ok, "Datenfehler: Sie Müssen ein Single-Feld für Y übergeben!", "Skalen");
    g->SKALEN(0, Variant::missing(), Variant::string("1"));
    EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
    // A run that got past the check would have added the missing row, as an earlier test shows.
    EXPECT_EQ(g0Rows(), 0);  // nothing read or written

    // Single arrays are data.
    g->setEBOXMAX(true);
    g->SKALEN(2, Variant::array({Variant::single(3), Variant::single(170)}));
    // 170 is rounded up to the default candidate 240.
    EXPECT_FLOAT_EQ(g0("XMAX").toSingle(), 240);
}

TEST_F(ChartFrame, FailedReadEndsAfterOneBox)
{
    session.cnnX->execute("DROP TABLE G0");
    auto g = grafik();
    boxes().answer(MsgResult::Ok, "Spalte OX", "Datenfehler");
    // Reading stops at the first column, so the others raise no boxes of their own. The second box
    // is SKALEN's, with error number 0.
    boxes().answer(MsgResult::Ok, "VB-Fehler:0\n", "Skalen");
    g->SKALEN(0);
    EXPECT_EQ(boxes().boxes().size(), 2u);
}

TEST_F(ChartFrame, EqualBoundsEndInTheTransformBox)
{
    frameRow("1, 1, 0, 0, 0, 0, 5, 5, 0, 130, 0, 1, 0");
    auto g = grafik();
    // With the default presets the empty range at 5 would be widened and the scale would not
    // become 0.
    g->setELXMIN(Variant());
    // Error 6 is Visual Basic's overflow, which it also raises for 0 / 0: the minimum lies 0 from
    // itself and the scale is 0.
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 6", "Koordinatentransformation");
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 6", "Koordinatentransformation");
    g->SKALEN(0);
    EXPECT_FLOAT_EQ(g->frame().MX, 0);

    // A zero scale with a point off the minimum divides by zero.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 11", "Koordinatentransformation");
    // Here the dividend is 7 - 5 = 2, so the error is 11, division by zero.
    float xp = -1, yp = -1;
    g->KOORDTRANS(7, 10, xp, yp);
    EXPECT_FLOAT_EQ(xp, -1);  // left as it was
    // OY is 1, so y counts up from the bottom edge: 130 - 10 = 120.
    EXPECT_FLOAT_EQ(yp, 120);  // the next coordinate still goes
}
