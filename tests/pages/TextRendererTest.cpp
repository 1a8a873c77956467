#include "PagesFixture.h"

using namespace velm;
using namespace velm::test;

// The cell renderer of the table (head captions: centred at column middle, 1.5 mm above the
// row line) and the text renderer of the header (the title: top-left at the margins).
class TextRenderer : public PagesFixture {
protected:
    // One caption in a one-column head 40 mm wide at x 2.5: centred on x = 22.5, its middle
    // at 2.5 + 1.5 + 4 - 1.5 = 6.5.
    std::vector<Op> caption(const QString& text, Surface* out = nullptr)
    {
        clsTABELLE t(session);
        t.setEOBJEKT(out ? out : surface.get());
        t.setELSB(Variant::array({Variant::single(40)}));
        t.setEZH(4);
        CellArray head(1, 1);
        head.at(0, 0) = Variant::string(text);
        auto& rec = *static_cast<RecordingSurface*>(out ? out : surface.get());
        rec.clearOps();
        t.TABELLE(head, 0);
        fonts = {t.SCHRIFTEN(2), t.SCHRIFTEN(3), t.SCHRIFTEN(4)};
        return rec.ops(Kind::Text);
    }
    // The header's title on a surface in millimetres, at (15, 15).
    std::vector<Op> title(const QString& text, RecordingSurface& out)
    {
        clsKOPFFUSS k(session);
        k.setAUSGABEOBJEKT(clsKOPFFUSS::FrameObject::of(out), &out);
        k.setUEBERSCHRIFT(text);
        out.clearOps();
        k.KOPFFUSSZEILE();
        std::vector<Op> runs;
        for (const Op& op : out.ops(Kind::Text)) {
            if (op.font.size != 15.75)  // the title's 16 points
                break;
            runs.push_back(op);
        }
        return runs;
    }
    std::vector<FontRef> fonts;  // normal, Greek, small
};

TEST_F(TextRenderer, CellRunsAreRaisedLoweredAndGreekAroundTheirAnchor)
{
    const auto t = caption("{g,1}r{t,1}s");
    ASSERT_EQ(t.size(), 3u) << trace().toStdString();
    const double w = surface->textWidth("rs"), h = surface->textHeight("rs");
    const double x0 = 22.5 - w / 2, y0 = 6.5 - h / 2;
    EXPECT_EQ(t[0].text, "r");
    EXPECT_EQ(t[0].font.name, "Symbol");
    EXPECT_NEAR(t[0].x1, x0, 1e-4);
    EXPECT_NEAR(t[0].y1, y0 - 0.1 * height(*surface, fonts[1], "g"), 1e-4);  // Greek, raised
    EXPECT_EQ(t[1].text, "");
    EXPECT_EQ(t[2].text, "s");
    EXPECT_DOUBLE_EQ(t[2].font.size, 7);
    EXPECT_NEAR(t[2].x1, x0 + width(*surface, fonts[1], "r"), 1e-4);
    EXPECT_NEAR(t[2].y1, y0 + 0.35 * height(*surface, fonts[2], "s"), 1e-4);  // lowered
    EXPECT_EQ(surface->fontName(), "Arial");  // the caller's font again
    EXPECT_DOUBLE_EQ(surface->fontSize(), 8.25);
}

TEST_F(TextRenderer, NoPointSymbolsAGroupSKeepsTheFontBefore)
{
    const auto t = caption("{t,1}2{s,1}3");
    ASSERT_EQ(t.size(), 3u) << trace().toStdString();
    EXPECT_EQ(t[2].text, "3");
    EXPECT_DOUBLE_EQ(t[2].font.size, 8.25);  // the font of the (empty) plain run before
    const double y0 = 6.5 - surface->textHeight("23") / 2;
    EXPECT_NEAR(t[2].y1, y0, 1e-4);  // no shift
    EXPECT_TRUE(surface->ops(Kind::Circle).empty());

    // Opening the text, it keeps the caller's font, here one the font cache does not hold.
    clsTABELLE table(session);
    table.setEOBJEKT(surface.get());
    table.setELSB(Variant::array({Variant::single(40)}));
    table.setEZH(4);
    surface->setFontSize(12);
    CellArray head(1, 1);
    head.at(0, 0) = Variant::string("{s,1}3");
    surface->clearOps();
    table.TABELLE(head, 0);
    const auto first = surface->ops(Kind::Text);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].text, "3");
    EXPECT_DOUBLE_EQ(first[0].font.size, 12);
}

TEST_F(TextRenderer, HeaderDoesNotRaiseGreekAndShiftsACharacterOnThePrinter)
{
    auto screen = RecordingSurface::millimetres(297, 210);
    screen->setScaleMode(ScaleMode::Millimetres);
    auto paper = RecordingSurface::millimetres(297, 210);
    paper->setScaleMode(ScaleMode::Millimetres);
    paper->setPrinter(true);

    const auto greek = title("{g,1}r", *screen);
    ASSERT_EQ(greek.size(), 1u);
    EXPECT_EQ(greek[0].font.name, "Symbol");
    EXPECT_NEAR(greek[0].y1, 15, 1e-4);

    const auto onScreen = title("20{c,176}C", *screen);
    const auto printed = title("20{c,176}C", *paper);
    ASSERT_EQ(onScreen.size(), 3u);
    ASSERT_EQ(printed.size(), 3u);
    const double shift = 0.35 * height(*paper, std::make_shared<Font>(printed[1].font), QString(QChar(0xB0)));
    EXPECT_EQ(printed[1].text, QString(QChar(0xB0)));
    EXPECT_NEAR(printed[0].x1, onScreen[0].x1, 1e-4);
    EXPECT_NEAR(printed[1].x1, onScreen[1].x1 + shift, 1e-4);
    EXPECT_NEAR(printed[2].x1, onScreen[2].x1 + shift, 1e-4);

    // The table's cells are not shifted on the printer.
    auto cells = RecordingSurface::millimetres(297, 210);
    cells->setScaleMode(ScaleMode::Millimetres);
    cells->setPrinter(true);
    const auto t = caption("20{c,176}C", cells.get());
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[2].x1, t[0].x1 + cells->textWidth(QStringLiteral("20") + QChar(0xB0)), 1e-4);
}

TEST_F(TextRenderer, BrokenGroupsShowTheRenderersBoxAndEnd)
{
    struct Case {
        const char* text;
        QString box;
        MsgResult answer;
        QStringList drawn;
    };
    const std::vector<Case> cases = {
        {"a{t1}b", "VB-Fehler: 0\n", MsgResult::Ok, {"a"}},              // no comma: ends
        {"a{t,-1}bc", "VB-Fehler: 5\n", MsgResult::Ok, {"a", "", "bc"}},  // OK goes on
        {"a{t,x}b", "VB-Fehler: 13\n", MsgResult::Cancel, {"a"}},         // Cancel leaves
        {"a{c,300}b", "VB-Fehler: 5\n", MsgResult::Ok, {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes().answer(c.answer, c.box, "Sub TEXT, Klassenmodul clsGRAFIK");
        QStringList drawn;
        for (const Op& op : caption(c.text))
            drawn << op.text;
        EXPECT_EQ(drawn, c.drawn);
    }
}
