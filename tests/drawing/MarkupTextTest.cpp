#include "DrawingFixture.h"

#include <cmath>

using namespace velm;
using namespace velm::test;

class MarkupText : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        g = grafik();
        g->setFrame(pageFrame(10));  // plot area 10..230 x 10..120
        f0 = surface->fontObject();
    }
    std::vector<Op> texts() const { return ops(Kind::Text); }

    std::unique_ptr<clsGRAFIK> g;
    FontRef f0;
};

TEST_F(MarkupText, LoweredRaisedGreekAndCharacterRuns)
{
    g->TEXT(50, 20, "m{t,1}c");
    auto t = texts();
    ASSERT_EQ(t.size(), 2u) << trace().toStdString();
    EXPECT_EQ(t[0].text, "m");
    EXPECT_NEAR(t[0].x1, 50, 1e-4);
    EXPECT_NEAR(t[0].y1, 20, 1e-4);
    EXPECT_DOUBLE_EQ(t[0].font.size, 8.25);
    EXPECT_EQ(t[1].text, "c");
    EXPECT_DOUBLE_EQ(t[1].font.size, 7);
    EXPECT_NEAR(t[1].x1, 50 + width(g->SCHRIFTEN(2), "m"), 1e-4);
    EXPECT_NEAR(t[1].y1, 20 + 0.35 * height(g->SCHRIFTEN(4), "c"), 1e-4);
    EXPECT_EQ(surface->fontObject(), f0);  // the caller's font again

    surface->clearOps();
    g->TEXT(50, 20, "{g,1}r{t,1}s");
    t = texts();
    ASSERT_EQ(t.size(), 3u) << trace().toStdString();
    EXPECT_EQ(t[0].text, "r");
    EXPECT_EQ(t[0].font.name, "Symbol");
    EXPECT_DOUBLE_EQ(t[0].font.size, 8.25);
    EXPECT_NEAR(t[0].y1, 20 - 0.1 * height(g->SCHRIFTEN(3), "g"), 1e-4);
    EXPECT_EQ(t[1].text, "");  // the empty plain run between the groups
    EXPECT_EQ(t[2].text, "s");
    EXPECT_EQ(t[2].font.name, "Arial");
    EXPECT_NEAR(t[2].x1, 50 + width(g->SCHRIFTEN(3), "r"), 1e-4);
    EXPECT_NEAR(t[2].y1, 20 + 0.35 * height(g->SCHRIFTEN(4), "s"), 1e-4);

    surface->clearOps();
    g->TEXT(50, 20, "20{c,176}C");
    t = texts();
    ASSERT_EQ(t.size(), 3u) << trace().toStdString();
    EXPECT_EQ(t[1].text, QString(QChar(0xB0)));
    EXPECT_NEAR(t[1].x1, 50 + width(g->SCHRIFTEN(2), "20"), 1e-4);
    EXPECT_EQ(t[2].text, "C");
    EXPECT_NEAR(t[2].x1, 50 + width(g->SCHRIFTEN(2), QStringLiteral("20") + QChar(0xB0)), 1e-4);

    surface->clearOps();
    g->TEXT(50, 20, "{c,65}BC");
    EXPECT_EQ(surface->texts(), (QStringList{"A", "BC"}));

    surface->clearOps();
    g->TEXT(50, 20, "x{t,5}ab");  // fewer characters than counted
    t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].text, "ab");
    EXPECT_DOUBLE_EQ(t[1].font.size, 7);
}

TEST_F(MarkupText, AnchorsUseTheWidthWithoutGroupsInTheCallersFont)
{
    surface->setFontSize(16);  // the caller's font, only for measuring
    const double w = surface->textWidth("x2"), h = surface->textHeight("x2");
    struct Case {
        std::int16_t arx, ary;
        double x, y;
    };
    const Case cases[] = {{0, 0, 100, 50},         {1, 0, 100 - w / 2, 50},     {2, 0, 100 - w, 50},
                          {1, 1, 100 - w / 2, 50 - h / 2}, {2, 2, 100 - w, 50 - h}, {3, 2, 0, -h}};
    for (const Case& c : cases) {
        surface->clearOps();
        g->TEXT(100, 50, "x{t,1}2", 0, 0, c.arx, c.ary);
        const auto t = texts();
        ASSERT_EQ(t.size(), 2u);
        EXPECT_NEAR(t[0].x1, c.x, 1e-4) << c.arx << c.ary;
        EXPECT_NEAR(t[0].y1, c.y, 1e-4) << c.arx << c.ary;
        EXPECT_DOUBLE_EQ(t[0].font.size, 8.25);  // drawn in the normal font
    }
    EXPECT_DOUBLE_EQ(surface->fontSize(), 15.75);

    // Frame-relative millimetres add the frame position but not the margins.
    g->setEXDL(15);
    g->setEYDO(30);
    surface->clearOps();
    g->TEXT(5, 6, "a", 2);
    EXPECT_NEAR(texts()[0].x1, 20, 1e-4);
    EXPECT_NEAR(texts()[0].y1, 36, 1e-4);
}

TEST_F(MarkupText, NumbersWithAnExponentAreRewrittenOnce)
{
    QString t = "1.5E-03";
    g->TEXT(50, 20, t);
    EXPECT_EQ(t, "1.5*10{h,3}-03");
    auto runs = texts();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "1.5*10");
    EXPECT_EQ(runs[1].text, "-03");
    EXPECT_NEAR(runs[1].y1, 20 - 0.25 * height(g->SCHRIFTEN(4), "-03"), 1e-4);
    g->TEXT(50, 20, t);
    EXPECT_EQ(t, "1.5*10{h,3}-03");

    QString big = "1E+05";
    g->TEXT(50, 20, big);
    EXPECT_EQ(big, "1*10{h,3}+05");
    QString plain = "E-Modul";
    g->TEXT(50, 20, plain);
    EXPECT_EQ(plain, "E-Modul");
}

TEST_F(MarkupText, WorldTextIsSuppressedNearThePlotEdge)
{
    const double w = surface->textWidth("label");
    // Widened clip box 9..231; a centred label needs half its width inside it.
    struct Case {
        double pageX;
        std::int16_t al;
        bool drawn;
    };
    const Case cases[] = {{9 + w / 2 + 0.01, 0, true}, {9 + w / 2, 0, false},   {231 - w / 2 - 0.01, 0, true},
                          {231 - w / 2, 0, false},      {9.5, 90, true},         {9, 90, false},
                          {230.9, 90, true}};
    for (const Case& c : cases) {
        surface->clearOps();
        g->TEXT(float(c.pageX - 10), 50, "label", 1, c.al, 1, 0);  // world x = page x - left margin
        EXPECT_EQ(!surface->ops().empty(), c.drawn) << c.pageX << " at " << c.al;
    }
    // The anchor is in world units; this frame adds the margins and lets y grow downward.
    surface->clearOps();
    g->TEXT(100, 50, "label", 1, 0, 0, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_NEAR(texts()[0].x1, 110, 1e-4);
    EXPECT_NEAR(texts()[0].y1, 60, 1e-4);
}

TEST_F(MarkupText, PointSymbolsInText)
{
    g->TEXT(50, 20, "{s,1}3");
    auto circles = ops(Kind::Circle);
    ASSERT_EQ(circles.size(), 1u) << trace().toStdString();
    EXPECT_NEAR(circles[0].x1, 50.5, 1e-4);
    EXPECT_NEAR(circles[0].y1, 20 + 0.5 * height(f0, "s"), 1e-4);
    EXPECT_NEAR(circles[0].radius, 0.7, 1e-4);
    EXPECT_EQ(circles[0].fillStyle, fillstyle::Solid);
    EXPECT_EQ(circles[0].fillColor, kBlack);
    EXPECT_EQ(surface->fillStyle(), fillstyle::Transparent);
    EXPECT_EQ(surface->fillColor(), kWhite);
    EXPECT_TRUE(texts().empty());

    surface->clearOps();
    g->TEXT(50, 20, "{s,1}9X");  // no symbol 9, but the width of "9"
    auto t = texts();
    ASSERT_EQ(t.size(), 1u) << trace().toStdString();
    EXPECT_EQ(t[0].text, "X");
    EXPECT_NEAR(t[0].x1, 50 + width(f0, "9"), 1e-4);
    EXPECT_EQ(ops(Kind::Line).size(), 0u);

    surface->clearOps();
    g->TEXT(50, 20, "{s,0}");  // no characters: symbol 0, the cross
    EXPECT_EQ(ops(Kind::Line).size(), 4u);
}

TEST_F(MarkupText, MalformedGroupsEndWithOneBoxAndNeverLoop)
{
    // No comma: the run before stays, one box with number 0, the end.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 0\n", "Text");
    g->TEXT(50, 20, "a{t1}b");
    EXPECT_EQ(surface->texts(), (QStringList{"a"}));

    // A negative count styles nothing; the text goes on after the group.
    surface->clearOps();
    boxes().answer(MsgResult::Ok, "VB-Fehler: 5", "Text");
    g->TEXT(50, 20, "{t,-2}ab");
    EXPECT_EQ(surface->texts().join(""), "ab");

    // A count that is no number.
    surface->clearOps();
    boxes().answer(MsgResult::Ok, "VB-Fehler: 13", "Text");
    g->TEXT(50, 20, "{h,z}ab");
    EXPECT_EQ(surface->texts().join(""), "ab");

    // No closing brace: nothing after the group can be read.
    surface->clearOps();
    boxes().answer(MsgResult::Ok, "VB-Fehler: 5", "Text");
    g->TEXT(50, 20, "q{t,1");
    EXPECT_EQ(surface->texts().join(""), "q");

    // A character code outside the code page; Cancel leaves at once.
    surface->clearOps();
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 5", "Text");
    g->TEXT(50, 20, "{c,300}xy");
    EXPECT_TRUE(surface->texts().isEmpty());

    // An empty text is one empty run.
    surface->clearOps();
    g->TEXT(50, 20, "");
    EXPECT_EQ(surface->texts(), (QStringList{""}));
}

TEST_F(MarkupText, RunsAtAnAngleGoThroughTheRotator)
{
    g->TEXT(50, 60, "Dichte", 0, 90, 0, 0);
    const auto r = ops(Kind::TextOut);
    ASSERT_EQ(r.size(), 1u) << trace().toStdString();
    EXPECT_EQ(r[0].text, "Dichte");
    EXPECT_EQ(r[0].px, 189);  // 50 mm x 907 / 240
    EXPECT_EQ(r[0].py, 227);  // 60 mm x 491 / 130
    EXPECT_EQ(r[0].logicalFont.escapement, 900);
    EXPECT_EQ(r[0].logicalFont.height, 13);
    EXPECT_EQ(r[0].logicalFont.faceName, "Arial");
    EXPECT_TRUE(r[0].fontTransparent);

    // Centred on the anchor along the text, which runs upward; a lowered run moves right.
    surface->clearOps();
    g->TEXT(50, 60, "c{t,1}2", 0, 90, 1, 0);
    const auto two = ops(Kind::TextOut);
    ASSERT_EQ(two.size(), 2u);
    const double w = surface->textWidth("c2");
    EXPECT_NEAR(two[0].y1, 60 + w / 2, 0.3);
    EXPECT_GT(two[1].x1, two[0].x1);  // 0.35 of the small height to the right
    EXPECT_LT(two[1].y1, two[0].y1);  // the second run is above the first
}
