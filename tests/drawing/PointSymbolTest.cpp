/*
 * Draws each symbol number with PUNKTSYMBOL on the fixture's recording surface and compares the
 * recorded strokes with a table, then checks which numbers PUNKTFARBE maps to a colour. The
 * symbols go onto one surface in ascending order, and the fill that one of them leaves behind is
 * the starting state of the next. Only the recorded strokes are cleared in between.
 */
#include "DrawingFixture.h"

#include "drawing/PUNKTSYMBOL.h"

using namespace velm;
using namespace velm::test;

class PointSymbol : public DrawingFixture {};

TEST_F(PointSymbol, EachSymbolHasItsStrokes)
{
    const double x = 100, y = 50;
    struct Stroke {
        Kind kind;
        double x1, y1, x2, y2;
    };
    // The cross is four strokes from the centre outwards, not two diagonals. Start and end are
    // compared as listed, so the direction counts.
    const Stroke cross[] = {{Kind::Line, x, y, x - 0.75, y - 0.75},
                            {Kind::Line, x, y, x - 0.75, y + 0.75},
                            {Kind::Line, x, y, x + 0.75, y - 0.75},
                            {Kind::Line, x, y, x + 0.75, y + 0.75}};
    // The row index is the symbol number. Circles list only their centre, since the loop checks
    // their radius and skips x2 and y2. The triangle spans y - 0.67 to y + 0.33, which makes the
    // point its centroid.
    const std::vector<std::vector<Stroke>> want = {
        {cross[0], cross[1], cross[2], cross[3]},
        {{Kind::FilledBox, x - 0.5, y - 0.5, x + 0.5, y + 0.5}},
        {{Kind::Box, x - 0.5, y - 0.5, x + 0.5, y + 0.5}},
        {{Kind::Circle, x, y, 0, 0}},
        {{Kind::Circle, x, y, 0, 0}},
        {{Kind::Line, x - 0.7, y + 0.33, x + 0.7, y + 0.33},
         {Kind::Line, x + 0.7, y + 0.33, x, y - 0.67},
         {Kind::Line, x, y - 0.67, x - 0.7, y + 0.33}},
        {cross[0], cross[1], cross[2], cross[3], {Kind::Line, x - 0.75, y, x + 0.75, y},
         {Kind::Line, x, y - 0.75, x, y + 0.75}},
    };
    surface->setForeColor(rgb(255, 0, 0));
    for (int v = 0; v <= 6; ++v) {
        surface->clearOps();
        // Starting from a solid fill shows that symbol 2 sets the outline style itself and puts
        // the caller's fill back.
        if (v == 2)
            surface->setFillStyle(fillstyle::Solid);
        PUNKTSYMBOL(*surface, v, float(x), float(y));
        const auto& got = surface->ops();
        // A differing count has to stop the test here, because the loop below uses i for both
        // lists.
        ASSERT_EQ(got.size(), want[std::size_t(v)].size()) << v << "\n" << trace().toStdString();
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Stroke& s = want[std::size_t(v)][i];
            EXPECT_EQ(got[i].kind, s.kind) << v;
            EXPECT_EQ(got[i].color, rgb(255, 0, 0)) << v;
            EXPECT_NEAR(got[i].x1, s.x1, 1e-4) << v << " stroke " << i;
            EXPECT_NEAR(got[i].y1, s.y1, 1e-4) << v << " stroke " << i;
            if (s.kind == Kind::Circle) {
                EXPECT_NEAR(got[i].radius, 0.7, 1e-4);
                continue;
            }
            EXPECT_NEAR(got[i].x2, s.x2, 1e-4) << v << " stroke " << i;
            EXPECT_NEAR(got[i].y2, s.y2, 1e-4) << v << " stroke " << i;
        }
        // The open square is an outline whatever the fill.
        if (v == 2) {
            EXPECT_EQ(got[0].fillStyle, fillstyle::Transparent);
            EXPECT_EQ(surface->fillStyle(), fillstyle::Solid);
        }
        // The filled circle fills with the fore colour and leaves the fill transparent, white.
        if (v == 3) {
            EXPECT_EQ(got[0].fillStyle, fillstyle::Solid);
            EXPECT_EQ(got[0].fillColor, rgb(255, 0, 0));
            EXPECT_EQ(surface->fillStyle(), fillstyle::Transparent);
            EXPECT_EQ(surface->fillColor(), kWhite);
        }
        // So the open circle after it is open.
        if (v == 4) {
            EXPECT_EQ(got[0].fillStyle, fillstyle::Transparent);
        }
    }
    for (int v : {7, -1, 9}) {
        surface->clearOps();
        PUNKTSYMBOL(*surface, v, 10, 10);
        EXPECT_TRUE(surface->ops().empty()) << v;
    }
}

TEST_F(PointSymbol, ColourTable)
{
    const VbColor want[] = {rgb(0, 0, 255),   rgb(0, 215, 0), rgb(0, 255, 255), rgb(255, 0, 0),
                            rgb(255, 0, 255), rgb(0, 180, 0), rgb(0, 0, 180),   rgb(0, 0, 0)};
    // An empty optional equals no colour, so this also proves that 0 to 7 each have an entry, even
    // 7, for which PUNKTSYMBOL draws nothing.
    for (int n = 0; n <= 7; ++n)
        EXPECT_EQ(PUNKTFARBE(n), want[n]) << n;
    EXPECT_FALSE(PUNKTFARBE(8).has_value());
    EXPECT_FALSE(PUNKTFARBE(-1).has_value());
}
