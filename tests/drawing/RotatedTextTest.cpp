/*
 * Checks how text drawn at an angle gets its font, position and advance. A clsROTATOR takes a
 * device and an angle, and its Label call builds a font record from the device's font settings and
 * sends one text output at the current position. The first tests drive it directly on a recording
 * surface. The later ones go through TEXTGEDREHT and TEXT of the drawing object and read the
 * recorded operations back.
 */
#include "DrawingFixture.h"

#include "drawing/clsROTATOR.h"
#include "platform/draw/PictureBox.h"
#include "platform/core/VbError.h"

using namespace velm;
using namespace velm::test;

class RotatedText : public DrawingFixture {};

TEST_F(RotatedText, CellHeightFollowsSizeAndResolution)
{
    struct Case {
        double size, dpi;
        int height;
    };
    // 8.25 pt at 96 dpi: 792 \ 72 = 11, x 1.175 = 12.925; 10 pt: 13, 15.275; at 600 dpi: 83, 97.525.
    const Case cases[] = {{8.25, 96, 13}, {10, 96, 15}, {10, 600, 98}, {6.75, 96, 11}};
    for (const Case& c : cases) {
        RecordingSurface s(240 * 56.7, 130 * 56.7, c.dpi);
        s.setScaleMode(ScaleMode::Millimetres);
        auto f = newFont();
        f->size = c.size;
        s.setFontObject(f);
        clsROTATOR r;
        r.setDevice(&s);
        r.setAngle(90);
        r.Label("Wassergehalt");
        EXPECT_EQ(r.fontRecord().height, c.height) << c.size << " at " << c.dpi;
        EXPECT_EQ(r.fontRecord().escapement, 900);
        EXPECT_EQ(r.fontRecord().orientation, 900);
    }
}

TEST_F(RotatedText, PrintsAtTheCurrentPositionInPixelsWithTheDeviceFont)
{
    RecordingSurface s(240 * 56.7, 130 * 56.7);
    s.setScaleMode(ScaleMode::Millimetres);
    s.setFontName("Times New Roman");
    s.setFontItalic(true);
    s.setFontBold(true);
    s.setCurrentX(10);
    s.setCurrentY(20);
    clsROTATOR r;
    r.setDevice(&s);
    EXPECT_EQ(r.PixelX(10), 38);  // 3.78 pixels to the millimetre
    r.setAngle(-30);
    EXPECT_EQ(r.Angle(), -30);
    r.Label("");  // an empty text still goes out
    const auto out = s.ops(Kind::TextOut);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].px, 38);
    EXPECT_EQ(out[0].py, 76);
    // Escapement counts tenths of a degree and keeps the sign of the angle.
    EXPECT_EQ(out[0].logicalFont.escapement, -300);
    EXPECT_EQ(out[0].logicalFont.faceName, "Times New Roman");
    EXPECT_TRUE(out[0].logicalFont.italic);
    EXPECT_EQ(out[0].logicalFont.weight, 700);
    EXPECT_DOUBLE_EQ(s.currentX(), 10);  // the position does not move
    EXPECT_EQ(s.scaleMode(), ScaleMode::Millimetres);  // the scale is restored

    // Setting the 40-character name on the surface is accepted; the error comes only when Label
    // builds the font from it.
    s.setFontName(QString(40, QLatin1Char('A')));
    EXPECT_THROW(r.Label("x"), VbError);
    clsROTATOR none;
    EXPECT_THROW(none.Label("x"), VbError);
}

TEST_F(RotatedText, TextGedrehtSetsTheFontToWholePoints)
{
    auto g = grafik();
    // The second start size already equals the expected result, so the outcome must not depend on
    // the size set before.
    for (double start : {10.0, 6.75}) {
        surface->setFontSize(start);
        g->TEXTGEDREHT("Last", 45, 30, 40, 7, "Arial");
        // At 96 dpi 7 points are 9.33 pixels, and 9 whole pixels are 6.75 points.
        EXPECT_DOUBLE_EQ(surface->fontSize(), 6.75) << start;  // 7 points as the device takes them
        EXPECT_EQ(surface->fontName(), "Arial");
        EXPECT_TRUE(surface->fontTransparent());
        EXPECT_DOUBLE_EQ(surface->currentX(), 30);
        EXPECT_DOUBLE_EQ(surface->currentY(), 40);
    }
    EXPECT_EQ(ops(Kind::TextOut).back().logicalFont.escapement, 450);
    EXPECT_THROW(g->TEXTGEDREHT("x", 0, 0, 0, 300, "Arial"), VbError);
}

TEST_F(RotatedText, RunsOfATurnedTextFollowOneAnotherAsDrawn)
{
    auto g = grafik();
    g->TEXT(50, 60, "30 Grad {g,1}a", 0, 90, 0, 0);
    const auto r = ops(Kind::TextOut);
    ASSERT_EQ(r.size(), 2u) << trace().toStdString();
    // The turned run is drawn in a face larger than the one it is measured in; the next run
    // starts where the drawn one ends, upward.
    const double drawn = surface->textOutWidth("30 Grad ", r[0].logicalFont);
    EXPECT_GT(drawn, width(g->SCHRIFTEN(2), "30 Grad ") * 1.03);
    const double k = g->PIXELFAKTORY();
    // Page y grows downward, so a run further up has the smaller py; one pixel of rounding is
    // allowed.
    EXPECT_NEAR((r[0].py - r[1].py) / k, drawn, 1.0 / k);

    // On a painted surface the drawn width is the face's own.
    PictureBox pic;
    pic.setGeometryTwips(0, 0, 240 * 56.7, 130 * 56.7);
    pic.setScale(0, 0, 240, 130);
    LogicalFont lf = r[0].logicalFont;
    const QFont qf = windowFont("Arial", 1);
    QFont face(qf.family());
    face.setPixelSize(100);
    // The record's height is that of the whole cell, while setPixelSize takes the em size, so the
    // ratio is measured at 100 pixels and divided out.
    const double cellPerEm = QFontMetricsF(face).height() / 100.0;
    face.setPixelSize(int(std::lround(lf.height / cellPerEm)));
    // 240 mm at 3.78 pixels each are 907 pixels, which turns the advance into scale units.
    EXPECT_NEAR(pic.textOutWidth("30 Grad ", lf), QFontMetricsF(face).horizontalAdvance("30 Grad ") * 240 / 907.0, 0.05);
}
