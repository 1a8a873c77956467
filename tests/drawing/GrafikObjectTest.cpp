/*
 * Checks the drawing object's own state: the record it picks from the project, what it derives
 * from its output surface, and its line and font settings. Assigning the surface comes first,
 * since that yields the frame size, the pixel factors, the axis presets and the default font. Line
 * and font settings then go through the object to the surface, where the tests read them back.
 * Changing the surface or the frame size derives the dependent values again.
 */
#include "DrawingFixture.h"

#include "platform/core/VbError.h"

using namespace velm;
using namespace velm::test;

namespace {

// Reads each element as a single, so integer interval counts and single bounds can be compared
// with the same kind of list.
QList<float> floats(const Variant& v)
{
    QList<float> out;
    for (const Variant& e : v.items())
        out << e.toSingle();
    return out;
}

}  // namespace

class GrafikObject : public DrawingFixture {};

TEST_F(GrafikObject, TakesTheFirstActiveRecordInIdOrderWithThirtyTwoBitIds)
{
    // 40000 does not fit into 16 bits. The result 0 has two sources: an active record whose ID is
    // 0, and a project with no active record.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"INSERT INTO E1 (ID, KEN, AKT) VALUES (40000, 'A', 1), (3, 'B', 1), (2, 'C', 0);", 3},
        {"INSERT INTO E1 (ID, KEN, AKT) VALUES (40000, 'A', 1), (2, 'C', 0);", 40000},
        {"INSERT INTO E1 (ID, KEN, AKT) VALUES (0, 'M', 1), (5, 'B', 1);", 0},
        {"INSERT INTO E1 (ID, KEN, AKT) VALUES (7, 'A', 0);", 0},
    };
    for (const auto& [rows, id] : cases) {
        openProject(QString::fromUtf8(rows));
        // A new object for each project, because the ID comes from the database that is open at
        // that time.
        clsGRAFIK g(session);
        EXPECT_EQ(g.EID(), id) << rows;
        EXPECT_EQ(g.EIDOBJEKT(), 11);
    }
    clsGRAFIK g(session);
    g.setEID(40000);  // kept in 32 bits
    EXPECT_EQ(g.EID(), 40000);
}

TEST_F(GrafikObject, OutputObjectGivesFrameSizePixelFactorsPresetsAndDefaultFont)
{
    auto g = grafik();
    EXPECT_FLOAT_EQ(g->ELX(), 240);
    EXPECT_FLOAT_EQ(g->ELY(), 130);
    // 240 mm are 240 x 56.7 = 13608 twips, and at 15 twips to the pixel that makes 907 whole
    // pixels.
    EXPECT_FLOAT_EQ(g->PIXELFAKTORX(), 907 / 240.0f);
    EXPECT_FLOAT_EQ(g->PIXELFAKTORY(), 491 / 130.0f);
    // The surface keeps its millimetre scale.
    EXPECT_EQ(surface->scaleMode(), ScaleMode::User);
    EXPECT_DOUBLE_EQ(surface->scaleWidth(), 240);
    EXPECT_EQ(floats(g->ELXMIN()), (QList<float>{0, 240}));
    EXPECT_EQ(floats(g->ELXDIFF()), (QList<float>{240}));
    EXPECT_EQ(floats(g->ELXIT()), (QList<float>{1}));
    EXPECT_EQ(floats(g->ELXGIT()), (QList<float>{0}));
    EXPECT_EQ(floats(g->ELXZL()), (QList<float>{0}));
    EXPECT_EQ(floats(g->ELYMIN()), (QList<float>{0, 130}));
    EXPECT_EQ(floats(g->ELYDIFF()), (QList<float>{130}));

    // Arial 8 as the device takes it; the small fonts are 7 points.
    EXPECT_EQ(surface->fontName(), "Arial");
    // At 96 dots per inch 8 points round to 11 pixels, which are 8.25 points.
    EXPECT_DOUBLE_EQ(surface->fontSize(), 8.25);
    EXPECT_EQ(surface->foreColor(), kBlack);
    EXPECT_EQ(g->SCHRIFTEN(2)->name, "Arial");
    EXPECT_EQ(g->SCHRIFTEN(3)->name, "Symbol");
    EXPECT_DOUBLE_EQ(g->SCHRIFTEN(3)->size, 8.25);
    EXPECT_DOUBLE_EQ(g->SCHRIFTEN(4)->size, 7);
    EXPECT_EQ(g->SCHRIFTEN(5)->name, "Symbol");
    EXPECT_DOUBLE_EQ(g->SCHRIFTEN(5)->size, 7);

    // A surface in twips keeps its twips.
    RecordingSurface twips(3000, 1500);
    g->setEOBJEKT(&twips);
    EXPECT_EQ(twips.scaleMode(), ScaleMode::Twips);
    // The frame size is converted to millimetres, but the pixel factor counts pixels per scale
    // unit, here per twip.
    EXPECT_FLOAT_EQ(g->ELX(), 3000 / 56.7f);
    EXPECT_FLOAT_EQ(g->PIXELFAKTORX(), 1 / 15.0f);

    EXPECT_THROW(g->setEOBJEKT(nullptr), VbError);
}

TEST_F(GrafikObject, GridIntervalsAlsoSetLabelIntervalsAndFrameSizeResetsPresets)
{
    auto g = grafik();
    const Variant two = Variant::array({Variant::integer(2), Variant::integer(5)});
    g->setELXGIT(two);
    // The coupling runs one way: setting the label intervals afterwards leaves the grid intervals
    // alone.
    EXPECT_EQ(g->ELXZL(), two);
    g->setELXZL(Variant::array({Variant::integer(1)}));
    EXPECT_EQ(g->ELXGIT(), two);
    g->setELX(100);
    EXPECT_EQ(floats(g->ELXMIN()), (QList<float>{0, 100}));
    EXPECT_EQ(floats(g->ELXGIT()), (QList<float>{0}));
    EXPECT_EQ(floats(g->ELYMIN()), (QList<float>{0, 130}));  // the y presets stay

    g->setEXYIT(1.5f);
    // Halves round to the even number, as in Visual Basic, so 1.5 and 2.5 both give 2. The 40000
    // below exceeds the 16-bit limit of 32767 and throws.
    EXPECT_FLOAT_EQ(g->EXYIT(), 2);
    g->setEXYIT(2.5f);
    EXPECT_FLOAT_EQ(g->EXYIT(), 2);
    EXPECT_THROW(g->setEXYIT(40000), VbError);
}

TEST_F(GrafikObject, LineSettingsConvertMillimetresToPixelsAndWriteBack)
{
    auto g = grafik();
    // A width of 0 asks for the thinnest line, one pixel. The result carries the width in pixels,
    // not in millimetres.
    auto r = g->LINIENEINSTELLUNGEN(0, 0, 0);
    EXPECT_FLOAT_EQ(r.LINIENBREITE, 1);
    EXPECT_EQ(r.FARBE, 0);
    EXPECT_EQ(surface->drawWidth(), 1);
    EXPECT_EQ(surface->drawStyle(), drawstyle::Solid);
    EXPECT_EQ(surface->drawMode(), kCopyPen);

    // 12 pixels to the millimetre: 0.5 mm are 6 pixels.
    RecordingSurface fine(240 * 56.7, 130 * 56.7, 12 * 25.4);
    fine.setScale(0, 0, 240, 130);
    g->setEOBJEKT(&fine);
    EXPECT_NEAR(g->PIXELFAKTORX(), 12, 0.01);
    r = g->LINIENEINSTELLUNGEN(2, 0.5f, rgb(255, 0, 0));
    EXPECT_NEAR(r.LINIENBREITE, 6, 0.01);
    EXPECT_EQ(fine.drawWidth(), 6);
    EXPECT_EQ(fine.drawStyle(), drawstyle::Dot);
    EXPECT_EQ(fine.foreColor(), rgb(255, 0, 0));

    // A width below half a pixel is refused by the device; the box lets the rest go on.
    g->setEOBJEKT(surface.get());
    // 0.1 mm is about 0.38 pixels and rounds to 0, which raises error 380, an invalid property
    // value. The colour is still set after it.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 380", "Linieneinstellungen");
    g->LINIENEINSTELLUNGEN(0, 0.1f, rgb(0, 0, 255));
    EXPECT_EQ(surface->foreColor(), rgb(0, 0, 255));
}

TEST_F(GrafikObject, FontSettingsDefaultAndBuildTheCache)
{
    auto g = grafik();
    g->SCHRIFTEINSTELLUNGEN("Times New Roman", 10, true, true, false, rgb(0, 0, 255));
    EXPECT_EQ(surface->fontName(), "Times New Roman");
    // 10 points become 13 pixels, hence 9.75.
    EXPECT_DOUBLE_EQ(surface->fontSize(), 9.75);
    EXPECT_TRUE(surface->fontBold());
    EXPECT_TRUE(surface->fontUnderline());
    EXPECT_EQ(surface->foreColor(), rgb(0, 0, 255));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(g->SCHRIFTEN(i)->bold) << i;
        EXPECT_TRUE(g->SCHRIFTEN(i)->underline) << i;
        EXPECT_EQ(g->SCHRIFTEN(i)->weight, 700) << i;
    }
    EXPECT_EQ(g->SCHRIFTEN(1)->name, "Times New Roman");
    EXPECT_EQ(g->SCHRIFTEN(3)->name, "Symbol");
    EXPECT_DOUBLE_EQ(g->SCHRIFTEN(4)->size, 8);  // 9.75 / 1.175 = 8.3
    // The cache holds new objects, not the surface's own.
    EXPECT_NE(g->SCHRIFTEN(2), surface->fontObject());

    // An empty name, a size of 0 and either colour fall back to Arial 8 in black, and the bold of
    // the previous call is cleared.
    for (VbColor c : {VbColor(-1), VbColor(0)}) {
        g->SCHRIFTEINSTELLUNGEN({}, 0, false, false, false, c);
        EXPECT_EQ(surface->foreColor(), kBlack);
        EXPECT_EQ(surface->fontName(), "Arial");
        EXPECT_DOUBLE_EQ(surface->fontSize(), 8.25);
        EXPECT_FALSE(surface->fontBold());
    }
}
