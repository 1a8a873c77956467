// The header captions with markup, measured on a recording of what is drawn.
#include "GridFixture.h"

#include "testing/RecordingSurface.h"

using namespace velm;
using namespace velm::test;

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;

class Captions : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        rec = std::make_unique<RecordingSurface>(1000, 300);
        flx->setCaptionSurface(rec.get());
    }
    // Width and height of text on the recording: 0.2 mm per character and point, 0.4 mm per point.
    static double width(const QString& s, double points) { return s.size() * 0.2 * points * kTwipsPerMm; }
    static double height(double points) { return 0.4 * points * kTwipsPerMm; }
    // The texts drawn since the surface was last cleared.
    std::vector<RecordingSurface::Op> drawnTexts() const
    {
        std::vector<RecordingSurface::Op> out;
        for (const auto& op : rec->ops()) {
            if (op.kind == RecordingSurface::Kind::Clear)
                out.clear();
            else if (op.kind == RecordingSurface::Kind::Text)
                out.push_back(op);
        }
        return out;
    }

    std::unique_ptr<RecordingSurface> rec;
};

TEST_F(Captions, MarkupPiecesFontsAndShifts)
{
    layout(integerArray({0, 0, 0, 0, 0, 0}), 1);  // 20 mm columns of 1134 twips
    flx->setELST1(stringArray({"m{t,1}c", "{g,1}r{h,1}s", "{c,177}x", "{t,5}ab", "{q,2}uvw", ""}));
    const double own = rec->fontSize();  // the surface's own font, used by no caption piece
    flx->BESCHRIFTEN();
    const auto ops = drawnTexts();
    ASSERT_EQ(ops.size(), 9u);

    // "m{t,1}c": m in the grid font, c small and lowered, right behind it; centred on the
    // column by the widths they are drawn with.
    const double x0 = 56.7 + 1134 / 2.0 - (width("m", 11) + width("c", 9)) / 2;
    EXPECT_EQ(ops[0].text, "m");
    EXPECT_NEAR(ops[0].x1, x0, 1e-3);  // positions pass through single precision
    EXPECT_NEAR(ops[0].y1, 0, 1e-3);  // positions pass through single precision
    EXPECT_EQ(ops[0].font.name, "Arial");
    EXPECT_EQ(ops[0].font.size, 11);
    EXPECT_EQ(ops[1].text, "c");
    EXPECT_NEAR(ops[1].x1, x0 + width("m", 11), 1e-3);  // positions pass through single precision
    EXPECT_NEAR(ops[1].y1, 0.35 * height(9), 1e-3);  // positions pass through single precision
    EXPECT_EQ(ops[1].font.size, 9);  // 11 / 1.175, rounded

    // "{g,1}r{h,1}s": a Greek r (Symbol face), then s small and raised.
    EXPECT_EQ(ops[2].text, "r");
    EXPECT_EQ(ops[2].font.name, "Symbol");
    EXPECT_EQ(ops[2].font.size, 11);
    EXPECT_EQ(ops[3].text, "s");
    EXPECT_NEAR(ops[3].y1, -0.25 * height(9), 1e-3);  // positions pass through single precision

    // "{c,177}x": the character of ANSI code 177 in the grid font, measured with the rest.
    EXPECT_EQ(ops[4].text, QString(QChar(0xB1)));
    EXPECT_EQ(ops[4].font.size, 11);
    EXPECT_NEAR(ops[4].x1, 56.7 + 2 * 1134 + 1134 / 2.0 - width("+x", 11) / 2, 1e-3);  // positions pass through single precision
    EXPECT_EQ(ops[5].text, "x");

    // "{t,5}ab": the count runs past the end: the two characters there.
    EXPECT_EQ(ops[6].text, "ab");
    EXPECT_EQ(ops[6].font.size, 9);

    // An unknown code keeps the font of the piece before (the surface's own for the first).
    EXPECT_EQ(ops[7].text, "uv");
    EXPECT_EQ(ops[7].font.size, own);
    EXPECT_NEAR(ops[7].y1, 0, 1e-3);  // positions pass through single precision
    EXPECT_EQ(ops[8].text, "w");
    EXPECT_EQ(ops[8].font.size, 11);
    EXPECT_EQ(rec->fontSize(), own);  // the surface's font as it was
}

TEST_F(Captions, TwoLinesScrollingAndTheSurfaceWidth)
{
    layout(integerArray({0, 0, 0, 0, 0, 0}), 1);
    flx->setELST2(stringArray({"[g]", "[cm{h,1}3]", "", "", "", ""}));
    flx->SCHRIFTEINSTELLUNGEN();
    flx->setELST1(stringArray({"A", "B", "C", "D", "E", "F"}));
    flx->BESCHRIFTEN();
    const double header = grid->RowHeight(0);
    EXPECT_DOUBLE_EQ(pic->heightTwips(), header);
    EXPECT_DOUBLE_EQ(rec->widthTwips(), 6 * 1134);
    QStringList drawn;
    for (const auto& op : drawnTexts())
        drawn << op.text;
    EXPECT_EQ(drawn, QStringList({"A", "[g]", "B", "[cm", "3", "]", "C", "D", "E", "F"}));
    EXPECT_NEAR(drawnTexts()[1].y1, header / 2, 1e-3);  // positions pass through single precision

    // Wider than the grid: the grid's width less 1 mm while every row is in view ...
    flx->setELSB(integerArray({100, 100, 100, 100, 100, 100}));
    flx->setELST1(stringArray({"A", "B", "C", "D", "E", "F"}));
    flx->BESCHRIFTEN();
    EXPECT_NEAR(rec->widthTwips(), grid->Width() - 56.7, 1e-3);  // positions pass through single precision
    QStringList wide;
    for (const auto& op : drawnTexts())
        wide << op.text;
    EXPECT_EQ(wide, QStringList({"A", "[g]", "B", "[cm", "3", "]"}));  // up to the column that passes the grid's edge
    // ... and less 5.5 mm when rows are scrolled out of view.
    grid->setRows(60);
    flx->BESCHRIFTEN();
    EXPECT_NEAR(rec->widthTwips(), grid->Width() - 311.85, 1e-3);  // positions pass through single precision

    // Scrolled right: the first caption is that of the first column in view.
    grid->setLeftCol(2);  // the scroll redraws the captions
    ASSERT_FALSE(drawnTexts().empty());
    EXPECT_EQ(drawnTexts()[0].text, "C");
    EXPECT_NEAR(drawnTexts()[0].x1, 56.7 + 5670 / 2.0 - width("C", 11) / 2, 1e-3);  // positions pass through single precision
}

TEST_F(Captions, NothingWithoutSurfaceOrCaptionsAndMalformedGroups)
{
    layout(integerArray({0, 0, 0}), 1);
    // No comma: the caption ends there. A count that is no number: the box; OK goes on with
    // the count before (0 here), Cancel ends the caption.
    flx->setELST1(stringArray({"ab{t1}", "{t,x}y", "a{t,2}bc{t,x}de{t,z}q"}));
    boxes()
        .answer(MsgResult::Ok, "VB-Fehler: 13", "MSFlexGrid / Text")
        .answer(MsgResult::Ok, "VB-Fehler: 13", "MSFlexGrid / Text")
        .answer(MsgResult::Cancel, "VB-Fehler: 13", "MSFlexGrid / Text");
    flx->BESCHRIFTEN();
    QStringList drawn;
    for (const auto& op : drawnTexts())
        drawn << op.text;
    EXPECT_EQ(drawn, QStringList({"ab", "y", "a", "bc", "de"}));
    EXPECT_EQ(drawnTexts().back().font.size, 9);  // the count 2 of the "t" group before

    rec->clearOps();
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 13", "MSFlexGrid / LST1");  // row 0 cannot take it
    flx->setELST1(Variant());
    flx->BESCHRIFTEN();
    EXPECT_TRUE(rec->ops().empty());

    // Drawn on the picture box itself (no recording): it is sized over the header row.
    flx->setCaptionSurface(nullptr);
    flx->setELST1(stringArray({"V{t,1}c", "m{t,1}2", "T"}));
    flx->BESCHRIFTEN();
    EXPECT_EQ(pic->width(), qRound(3 * 1134 / 15.0));
    EXPECT_FALSE(pic->picture().isNull());
}

TEST_F(Captions, AScrollWithCaptionsShorterThanTheGridShowsTheError)
{
    layout(integerArray({0, 0, 0, 0, 0, 0}), 1);
    flx->setELSB(integerArray({100, 100, 100, 100, 100, 100}));
    flx->setELST2(stringArray({"[g]"}));  // one second line for six columns
    // The scroll commits and redraws; the missing line is reported instead of ending the program.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 9", "MSFlexGrid / Beschriften");
    QTest::keyClick(grid->table(), Qt::Key_End);
    EXPECT_GT(grid->LeftCol(), 0);
    EXPECT_EQ(boxes().boxes().size(), 1u);
}

}  // namespace
