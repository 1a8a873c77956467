/*
 * Checks which body rows clsTABELLE shows when a scroll bar pages them, and the statistics it
 * computes over the columns. A head pass and a body pass run in that order; the body pass works
 * out how many rows fit below the head, picks the first one from the bar's value and reports the
 * range through EEZ and ELZ. A printer pass takes its rows from the same bar, so it depends on the
 * screen pass before it. The body pass also evaluates the columns flagged in ELMW, and a later
 * pass with block 2 writes the results into the array it is given and draws them.
 */
#include "PagesFixture.h"

#include "platform/core/LocaleInfo.h"
#include "platform/draw/PictureBox.h"

#include <QRegularExpression>
#include <QScrollBar>

#include <cmath>

using namespace velm;
using namespace velm::test;

namespace {

constexpr float kRow = 4;

Variant widths(int n, float w) { return Variant::array(VariantArray(std::size_t(n), Variant::single(w))); }
Variant strings(int n, const QString& s) { return Variant::array(VariantArray(std::size_t(n), Variant::string(s))); }

// Column 0 numbers its rows: "r0", "r1", ...
CellArray rows(int n)
{
    // Column 1 stays Empty. The prefix "r" lets the tests pick the row labels out of the drawn
    // texts, which include empty ones.
    CellArray x(2, n);
    for (int r = 0; r < n; ++r)
        x.at(0, r) = Variant::string(QStringLiteral("r%1").arg(r));
    return x;
}

}  // namespace

class TablePaging : public PagesFixture {
protected:
    // A 240 x 60 mm picture box: with a two-row head of 4 mm rows (11 mm), rows 0 to 9 have
    // their lines at 19 to 55 mm, inside 60 - ERU; row 10's at 59 mm is not.
    void SetUp() override
    {
        PagesFixture::SetUp();
        // Has to follow the base SetUp, which provides the surface that is replaced here.
        surface = pictureBox(240, 60);
    }
    std::unique_ptr<clsTABELLE> table(Surface* out)
    {
        auto t = std::make_unique<clsTABELLE>(session);
        t->setEOBJEKT(out);
        t->setELSB(widths(2, 20));
        t->setEZH(kRow);
        t->setELA(integerArray({1, 1}));
        t->setELFORMAT(strings(2, ""));
        return t;
    }
    void draw(clsTABELLE& t, CellArray& body)
    {
        // The blank head takes up 11 mm and adds no text starting with "r", so it shifts the body
        // without disturbing the row checks.
        CellArray head(2, 2);
        t.TABELLE(head, 0);
        t.TABELLE(body, 1);
    }
    // Body height for k rows, 3 + 4k: H(10) is 43 and H(5) is 23.
    static float H(int k) { return 2 * 1.5f + kRow + float(k - 1) * kRow; }
};

TEST_F(TablePaging, ScrollValueChoosesTheRowsShown)
{
    struct Case {
        int rows, value;
        std::int32_t first, last;
        int fitting;
    };
    // v / 10000 to three decimals, times the rows that do not fit, halves to even.
    const std::vector<Case> cases = {
        {30, 300, 1, 10, 10},     // 0.03 x 20 = 0.6
        {30, 5000, 10, 19, 10},   // 0.5 x 20
        {30, 10000, 20, 29, 10},
        {25, 1667, 3, 12, 10},    // 0.167 x 15 = 2.505
        {15, 5000, 2, 11, 10},    // 0.5 x 5 = 2.5, to the even 2
        {5, 2000, 0, 4, 5},       // all fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows, value %2").arg(c.rows).arg(c.value).toStdString());
        surface->clearOps();
        QScrollBar bar(Qt::Vertical);
        // The bar already has the range 0 to 10000 here, and the pass only reads it. The next test
        // starts from 0 to 99 and finds range, steps and place assigned by the pass.
        bar.setRange(0, 10000);
        bar.setValue(c.value);
        bar.setGeometry(1, 2, 3, 4);
        auto t = table(surface.get());
        t->setEYBALKEN(&bar);
        CellArray body = rows(c.rows);
        draw(*t, body);
        EXPECT_EQ(t->EEZ(), c.first);
        EXPECT_EQ(t->ELZ(), c.last);
        EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), H(c.fitting));
        QStringList shown;
        for (std::int32_t j = c.first; j <= c.last; ++j)
            shown << QStringLiteral("r%1").arg(j);
        QStringList drawn = surface->texts().filter(QRegularExpression("^r"));
        // Comparing the lists checks the order of the rows as well, and that none outside the
        // range is drawn.
        EXPECT_EQ(drawn, shown);
        EXPECT_EQ(bar.geometry(), QRect(1, 2, 3, 4));  // the bar is left as it is
        EXPECT_EQ(bar.value(), c.value);
    }
}

TEST_F(TablePaging, FirstPassPlacesTheBarOrHidesIt)
{
    for (int n : {30, 5}) {
        SCOPED_TRACE(n);
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 99);
        auto t = table(surface.get());
        t->setEYBALKEN(&bar);
        CellArray body = rows(n);
        draw(*t, body);
        EXPECT_EQ(t->EEZ(), 0);
        if (n == 5) {  // fits: 23 + 11 + 5 < 60
            EXPECT_TRUE(bar.isHidden());
            EXPECT_EQ(t->ELZ(), 4);
            EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), H(5));
            continue;
        }
        EXPECT_FALSE(bar.isHidden());
        EXPECT_EQ(t->ELZ(), 9);
        EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), H(10));
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), 10000);
        EXPECT_EQ(bar.pageStep(), 2000);
        EXPECT_EQ(bar.singleStep(), 300);
        // Top under the head's outer frame, 1.5 mm right of the table, 5 mm wide, down to
        // ERU + 0.5 above the lower edge.
        const double top = 2.5 + 11 + 0.5, left = 2.5 + 40 + 1.5, bottom = 60 - 2.5 - 0.5;
        // Both edges are rounded to pixels and the size is their difference, so the expected
        // rectangle meets the rounded edges. Rounding the 5 mm width by itself could be a pixel
        // off.
        auto px = [&](double v, bool x) { return int(std::lround(x ? surface->toPixelX(v) : surface->toPixelY(v))); };
        EXPECT_EQ(bar.geometry(), QRect(QPoint(px(left, true), px(top, false)),
                                        QSize(px(left + 5, true) - px(left, true), px(bottom, false) - px(top, false))));
    }
}

TEST_F(TablePaging, PrinterShowsTheRowsTheScreenShows)
{
    // On screen: a 240 x 130 mm picture box holds 28 of the 40 rows.
    PictureBox picture;
    // A millimetre is about 56.7 twips. Row r has its line at 19 + 4r, and 60 is replaced by 130
    // here, so the limit is 127.5: row 27 at 127 fits and row 28 at 131 does not.
    picture.setGeometryTwips(0, 0, 240 * 56.7, 130 * 56.7);
    picture.setScale(0, 0, 240, 130);
    QScrollBar bar(Qt::Vertical, &picture);
    CellArray body = rows(40);

    // A bar that no screen pass has paged yet prints every row.
    bar.setRange(0, 10000);
    // The bar is shown and has its full range, so neither a hidden bar nor a different range
    // explains why every row is printed here.
    bar.show();
    {
        auto paper = printer();
        auto t = table(paper.get());
        t->setEYBALKEN(&bar);
        draw(*t, body);
        EXPECT_EQ(t->EEZ(), 0);
        EXPECT_EQ(t->ELZ(), 39);
    }

    struct Case {
        int value;
        bool hidden;
        std::int32_t first, last;
    };
    // 12 of the 40 rows do not fit on screen, so value 5000 starts at 0.5 x 12 = 6 and 10000 at
    // 12. In the last case the bar is hidden, and the paper gets all 40 rows whatever the value.
    for (const Case& c : {Case{0, false, 0, 27}, Case{5000, false, 6, 33}, Case{10000, false, 12, 39},
                          Case{5000, true, 0, 39}}) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        auto screen = table(&picture);
        screen->setEYBALKEN(&bar);
        draw(*screen, body);
        // isHidden tells the bar's own state; isVisible would stay false as long as the picture
        // box around it is not shown.
        ASSERT_FALSE(bar.isHidden());
        // Hidden only between the two passes, so the screen pass still pages with the bar and just
        // the printer pass meets it hidden.
        bar.setHidden(c.hidden);
        // For the hidden bar, first and last describe the paper alone; the screen still shows its
        // 28 rows.
        if (!c.hidden) {
            EXPECT_EQ(screen->EEZ(), c.first);
            EXPECT_EQ(screen->ELZ(), c.last);
        }

        auto paper = printer();
        auto t = table(paper.get());
        t->setEXDL(14);
        t->setEYDO(35);
        t->setEYBALKEN(&bar);
        draw(*t, body);
        EXPECT_EQ(t->EEZ(), c.first);
        EXPECT_EQ(t->ELZ(), c.last);
        EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), H(c.last - c.first + 1));
        // The body starts under the head at the page offsets.
        const auto texts = paper->ops(Kind::Text);
        const auto row = std::find_if(texts.begin(), texts.end(), [](const Op& op) { return op.text.startsWith('r'); });
        ASSERT_NE(row, texts.end());
        EXPECT_EQ(row->text, QStringLiteral("r%1").arg(c.first));
        // The middle of the first row's text is expected at 35 + 2.5 + 11 + 1.5 + 4 - 1 = 53,
        // whichever row comes first.
        EXPECT_NEAR(row->y1 + paper->textHeight("X") / 2, 35 + 2.5 + 11 + 1.5 + kRow - 1, 1e-3);
        EXPECT_EQ(bar.value(), c.value);
        bar.show();
    }
}

TEST_F(TablePaging, NotEvenOneRowFits)
{
    // The first row's line would be at 19 mm, below the surface's whole height of 18.
    auto low = pictureBox(240, 18);
    QScrollBar bar(Qt::Vertical);
    auto t = table(low.get());
    t->setEYBALKEN(&bar);
    CellArray body = rows(3);
    draw(*t, body);
    EXPECT_EQ(t->EEZ(), 0);
    // ELZ is one less than EEZ, so ELZ - EEZ + 1 still gives the number of rows, 0.
    EXPECT_EQ(t->ELZ(), -1);
    EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), 2 * 1.5f);  // an empty body
    EXPECT_TRUE(low->texts().filter(QRegularExpression("^r")).isEmpty());
}

class TableStatistics : public PagesFixture {
protected:
    // Flags every column for evaluation through ELMW; tests that want a column left out replace
    // the flags before the body pass.
    std::unique_ptr<clsTABELLE> table(int columns)
    {
        auto t = std::make_unique<clsTABELLE>(session);
        t->setEOBJEKT(surface.get());
        t->setELSB(widths(columns, 17));
        t->setELMW(Variant::array(VariantArray(std::size_t(columns), Variant::integer(1))));
        t->setEZH(kRow);
        t->setELA(Variant::array(VariantArray(std::size_t(columns), Variant::integer(1))));
        t->setELFORMAT(strings(columns, "0.000"));
        return t;
    }
};

TEST_F(TableStatistics, ColumnsOverAllRowsWithDashesForTexts)
{
    LocaleInfo::setCurrent(LocaleInfo("de", ','));
    // One "", "abc" or Null turns the whole column's results into dashes. Empty takes part as 0:
    // (0 + 2 + 4 + 6) / 4 = 3, where skipping it would give 4. The text "2,5" is read as 2.5 with
    // the comma locale, so that column's mean is 8 / 4 = 2.
    const std::vector<std::vector<Variant>> columns = {
        {Variant::single(2.61f), Variant::single(2.63f), Variant::single(2.65f), Variant::single(2.67f)},
        {Variant::single(2.6f), Variant::string(""), Variant::single(2.6f), Variant::single(2.6f)},
        {Variant(), Variant::integer(2), Variant::integer(4), Variant::integer(6)},  // Empty counts as 0
        {Variant::string("2,5"), Variant::dbl(3.5), Variant::integer(1), Variant::integer(1)},
        {Variant::null(), Variant::integer(1), Variant::integer(1), Variant::integer(1)},
        {Variant::string("abc"), Variant::integer(1), Variant::integer(1), Variant::integer(1)},
    };
    auto t = table(int(columns.size()) + 1);  // the last column is not evaluated
    VariantArray flags(columns.size() + 1, Variant::integer(1));
    flags.back() = Variant::integer(0);
    t->setELMW(Variant::array(flags));
    CellArray body(int(columns.size()) + 1, 4);
    for (std::size_t c = 0; c < columns.size(); ++c)
        for (int r = 0; r < 4; ++r)
            body.at(int(c), r) = columns[c][std::size_t(r)];
    // Two of the four rows are scrolled out of view.
    auto low = pictureBox(240, 25);
    t->setEOBJEKT(low.get());
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 10000);
    bar.setValue(10000);
    t->setEYBALKEN(&bar);
    CellArray head(int(columns.size()) + 1, 1);
    t->TABELLE(head, 0);
    t->TABELLE(body, 1);
    ASSERT_EQ(t->ELZ() - t->EEZ() + 1, 2);

    const Variant dash = Variant::string("-");
    EXPECT_EQ(t->STATISTIK(0)[0], Variant::single(2.64f));
    // STATISTIK(0) holds the means, 1 the standard deviations with n - 1 as divisor, and 2 the
    // deviation divided by the mean. Column 0 has squared deviations summing to 0.002, so the root
    // of 0.002 / 3 is 0.02582, and 0.02582 / 2.64 is 0.00978.
    EXPECT_FLOAT_EQ(t->STATISTIK(1)[0].toSingle(), 0.02581996f);
    EXPECT_FLOAT_EQ(t->STATISTIK(2)[0].toSingle(), 0.009780287f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t->STATISTIK(k)[1], dash);
        EXPECT_EQ(t->STATISTIK(k)[4], dash);
        EXPECT_EQ(t->STATISTIK(k)[5], dash);
        // A column whose flag is 0 yields Empty, not the dash of a column that could not be
        // evaluated.
        EXPECT_TRUE(t->STATISTIK(k)[6].isEmpty());
    }
    EXPECT_EQ(t->STATISTIK(0)[2], Variant::single(3));
    EXPECT_EQ(t->STATISTIK(0)[3], Variant::single(2));
}

TEST_F(TableStatistics, BlockReceivesTheValuesAsFarAsItHasRows)
{
    auto t = table(2);
    t->setELMW(integerArray({0, 1}));
    CellArray head(2, 1), body(2, 2);
    head.at(0, 0) = Variant::string("Wert");
    body.at(1, 0) = Variant::single(2.6f);
    body.at(1, 1) = Variant::single(2.7f);
    t->TABELLE(head, 0);
    t->TABELLE(body, 1);
    // The statistics come from the body pass above and are used for both blocks, so head and body
    // need not be drawn again.
    for (int labels : {2, 3}) {
        SCOPED_TRACE(labels);
        surface->clearOps();
        CellArray block(2, labels);
        block.at(0, 0) = Variant::string("Mittelwert");
        block.at(0, 1) = Variant::string("Standardabweichung");
        // The pass writes into the block itself and then draws it, so the array shows the results
        // afterwards. Column 0 is not flagged and keeps its labels.
        t->TABELLE(block, 2);
        EXPECT_EQ(block.at(1, 0), Variant::single(2.65f));
        EXPECT_FLOAT_EQ(block.at(1, 1).toSingle(), 0.07071078f);
        if (labels == 3) {
            EXPECT_FLOAT_EQ(block.at(1, 2).toSingle(), 0.02668331f);
        }
        QStringList expected = {"Mittelwert", "2.650", "Standardabweichung", "0.071"};
        // The third row has no label in the block, so an empty text precedes its value.
        if (labels == 3)
            expected << "" << "0.027";
        EXPECT_EQ(surface->texts(), expected);
        // Joined to the body like the body to the head.
        const float top = 2.5f + t->KOPFHOEHE() + t->RUMPFHOEHE();
        EXPECT_FLOAT_EQ(t->STATISTIKHOEHE(), 2 * 1.5f + kRow + float(labels - 1) * kRow);
        const auto frames = surface->ops(Kind::Box);
        ASSERT_EQ(frames.size(), 2u);
        // The frames move down by 0.5 mm with each joined block: the body's inner frame starts 0.5
        // below the head's height, this one 1 mm below both heights together. The texts do not
        // take part in this shift.
        EXPECT_NEAR(frames[0].y1, top + 1, 1e-4);
        EXPECT_NEAR(frames[0].y2, top + 1 + t->STATISTIKHOEHE(), 1e-4);
        EXPECT_NEAR(frames[1].y1, top + 0.5, 1e-4);
        EXPECT_NEAR(frames[1].y2, top + 1.5 + t->STATISTIKHOEHE(), 1e-4);
        const auto mean = surface->ops(Kind::Text)[1];
        EXPECT_NEAR(mean.y1 + surface->textHeight("X") / 2, top + 1.5 + kRow - 1, 1e-4);
    }
}

TEST_F(TableStatistics, FortyThousandValues)
{
    auto t = table(1);
    // 40000 rows exceed a signed 16-bit counter, which ends at 32767. The mean is compared
    // exactly, so the sum also has to stay precise over that many additions.
    CellArray body(1, 40000);
    for (int r = 0; r < 40000; ++r)
        body.at(0, r) = Variant::single(r % 2 ? 2.7f : 2.6f);
    t->TABELLE(body, 1);
    EXPECT_EQ(t->ELZ(), 39999);
    EXPECT_EQ(t->STATISTIK(0)[0], Variant::single(2.65f));
    EXPECT_NEAR(t->STATISTIK(1)[0].toSingle(), 0.05, 1e-6);
}

TEST_F(TableStatistics, ColumnWithoutRowsHasNoValues)
{
    auto t = table(1);
    CellArray body(1, 0);
    t->TABELLE(body, 1);
    // Without rows there is nothing to evaluate, so the result is Empty rather than a dash, and
    // the body shrinks to its padding of 3 mm.
    EXPECT_TRUE(t->STATISTIK(0)[0].isEmpty());
    EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), 2 * 1.5f);
}
