/*
 * Sets properties of a clsTABELLE and reads back what each setter changes elsewhere: fonts and
 * scale factors of the output object, the lists that follow the column widths, the row height.
 * Some values are filled by a setter and others only when TABELLE runs, so the tests set the
 * output object first, then the widths, then start a pass with a head array. Failures surface in
 * two ways, as a thrown error number or as a message box whose answer is scripted before the call.
 */
#include "PagesFixture.h"

#include "platform/draw/PictureBox.h"

#include <QScrollBar>

using namespace velm;
using namespace velm::test;

namespace {

// Gives n equal widths as singles. The length of this list is what the table takes as its number
// of columns, so n must not be negative.
Variant widths(int n, float w = 17) { return Variant::array(VariantArray(std::size_t(n), Variant::single(w))); }

}  // namespace

class TableSettings : public PagesFixture {};

TEST_F(TableSettings, NewObjectHoldsItsDefaults)
{
    // No output object is set here, so these values come from the new object alone.
    clsTABELLE t(session);
    EXPECT_FLOAT_EQ(t.ERO(), 2.5f);
    EXPECT_FLOAT_EQ(t.ERU(), 2.5f);
    EXPECT_FLOAT_EQ(t.ERL(), 2.5f);
    EXPECT_FLOAT_EQ(t.ERZ(), 1.5f);
    EXPECT_FLOAT_EQ(t.EZA(), 1);
    EXPECT_FLOAT_EQ(t.EZH(), 0);
    EXPECT_FLOAT_EQ(t.EXDL(), 0);
    EXPECT_FLOAT_EQ(t.EYDO(), 0);
    EXPECT_FLOAT_EQ(t.HOEHE(), 0);
    EXPECT_EQ(t.EEZ(), 0);
    EXPECT_EQ(t.ELZ(), 0);
    EXPECT_EQ(t.EOBJEKT(), nullptr);
    EXPECT_EQ(t.EYBALKEN(), nullptr);
    EXPECT_TRUE(t.ELSB().isEmpty());
}

TEST_F(TableSettings, OutputObjectGivesPixelFactorsAndTheDefaultFont)
{
    clsTABELLE t(session);
    surface->setFontName("Times New Roman");
    surface->setFontSize(14);
    t.setEOBJEKT(surface.get());
    // The factor is whole pixels over millimetres: 240 / 25.4 * 96 is 907.09, taken as 907, which
    // gives 3.7792. The unrounded 96 / 25.4 is 3.7795 and would miss the tolerance.
    EXPECT_NEAR(t.PIXELFAKTORX(), 907 / 240.0, 1e-4);  // 96 dpi: 907 x 491 pixels
    EXPECT_NEAR(t.PIXELFAKTORY(), 491 / 130.0, 1e-4);
    // Setting the output object replaces the Times New Roman 14 chosen above.
    EXPECT_EQ(surface->fontName(), "Arial");
    EXPECT_DOUBLE_EQ(surface->fontSize(), 8.25);
    EXPECT_EQ(t.SCHRIFTEN(3)->name, "Symbol");
    EXPECT_DOUBLE_EQ(t.SCHRIFTEN(4)->size, 7);
    EXPECT_DOUBLE_EQ(surface->scaleWidth(), 240);  // the scale is kept
}

TEST_F(TableSettings, WidthsReshapeTheBoundaryAndStatisticsLists)
{
    clsTABELLE t(session);
    t.setELSB(widths(11));
    // Eleven columns give eleven entries here but ten in ELGITLEER, which counts the boundaries
    // between columns.
    EXPECT_EQ(t.ELGIT().items().size(), 11u);
    EXPECT_EQ(t.ELMW().items().size(), 11u);
    EXPECT_EQ(t.ELGITLEER().items().size(), 10u);
    for (const Variant& v : t.ELGIT().items())
        EXPECT_TRUE(v.isEmpty());

    t.setELGIT(integerArray({2, 1, 1, 1, 1, 2, 1, 1, 1, 2}));
    EXPECT_EQ(t.ELGIT(), integerArray({2, 1, 1, 1, 1, 2, 1, 1, 1, 2}));
    // Setting even the same widths again discards the list given before, so ELGIT has to be set
    // after ELSB.
    t.setELSB(widths(11));
    EXPECT_EQ(t.ELGIT().items().size(), 11u);
    EXPECT_TRUE(t.ELGIT().items()[0].isEmpty());

    t.setELSB(widths(1));  // one column: no inner boundary
    EXPECT_EQ(t.ELGIT().items().size(), 1u);
    // The list is an array without elements, not an empty Variant, so its items can still be asked
    // for.
    EXPECT_TRUE(t.ELGITLEER().isArray());
    EXPECT_TRUE(t.ELGITLEER().items().empty());
}

TEST_F(TableSettings, WidthsThatAreNoListAreKeptAndReportedByTheNextPass)
{
    for (bool toPrinter : {false, true}) {
        SCOPED_TRACE(toPrinter ? "printer" : "picture box");
        auto out = toPrinter ? printer() : pictureBox(240, 130);
        clsTABELLE t(session);
        t.setEOBJEKT(out.get());
        // The setter throws but has already stored the value, which is why the later pass meets
        // it.
        EXPECT_EQ(errorOf([&] { t.setELSB(Variant::single(17)); }), vberr::TypeMismatch);
        EXPECT_EQ(t.ELSB(), Variant::single(17));
        const QString name = toPrinter ? "Drucker" : "picBILD11";
        boxes().answer(MsgResult::Ok, "Angabe der Spaltenbreiten in Objekt " + name + " fehlt !", "Tabelle");
        CellArray head(11, 2);
        t.TABELLE(head, 0);
        EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
        // The pass ends before it draws or measures, so the row height stays 0 as well.
        EXPECT_TRUE(out->ops().empty());
        EXPECT_FLOAT_EQ(t.EZH(), 0);  // nothing changed
        EXPECT_FLOAT_EQ(t.HOEHE(), 0);
    }
}

TEST_F(TableSettings, RowHeightIsMeasuredOnceAndKept)
{
    clsTABELLE t(session);
    t.setEOBJEKT(surface.get());
    t.setELSB(widths(2));
    CellArray head(2, 1);
    t.TABELLE(head, 0);
    const float measured = float(surface->textHeight("X"));
    EXPECT_FLOAT_EQ(t.EZH(), measured);
    // A 16 point font would measure taller. The second pass finds a row height already there and
    // does not measure again.
    t.SCHRIFTEINSTELLUNGEN("", 16);
    t.TABELLE(head, 0);
    EXPECT_FLOAT_EQ(t.EZH(), measured);
    // One head row plus 1.5 above and below it.
    EXPECT_FLOAT_EQ(t.KOPFHOEHE(), 2 * 1.5f + measured);
}

TEST_F(TableSettings, LineSettingsGiveThePenAndWriteBack)
{
    clsTABELLE t(session);
    t.setEOBJEKT(surface.get());
    surface->setForeColor(rgb(1, 2, 3));
    // A width of 0 still gives a pen of one pixel, and the colour set above gives way to black.
    const auto thin = t.LINIENEINSTELLUNGEN(0, 0, 0);
    EXPECT_FLOAT_EQ(thin.LINIENBREITE, 1);
    EXPECT_EQ(thin.FARBE, 0);
    EXPECT_EQ(surface->drawWidth(), 1);
    EXPECT_EQ(surface->drawStyle(), drawstyle::Solid);
    EXPECT_EQ(surface->drawMode(), kCopyPen);
    EXPECT_EQ(surface->foreColor(), kBlack);

    const auto wide = t.LINIENEINSTELLUNGEN(drawstyle::Solid, 0.5f, rgb(0, 0, 128));
    // The returned width stays a fraction, 0.5 * 3.779 = 1.89 pixels, while the surface takes
    // whole pixels and gets 2.
    EXPECT_NEAR(wide.LINIENBREITE, 0.5 * 907 / 240.0, 1e-4);
    EXPECT_EQ(surface->drawWidth(), 2);
    EXPECT_EQ(surface->foreColor(), rgb(0, 0, 128));
}

TEST_F(TableSettings, LineSettingsReportInTheirOwnBox)
{
    clsTABELLE t(session);  // no output object
    boxes().answer(MsgResult::Cancel, "VB-Fehler 91\n", "Linieneinstellungen");
    t.LINIENEINSTELLUNGEN(0, 0, 0);
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    // Both methods meet error 91, but each has its own title and its own spelling of the prefix.
    boxes().answer(MsgResult::Cancel, "VB-Fehler:91\n", "Schrifteinstellungen");
    t.SCHRIFTEINSTELLUNGEN();
}

TEST_F(TableSettings, OnlyAVerticalScrollBarPagesTheBody)
{
    clsTABELLE t(session);
    QScrollBar vertical(Qt::Vertical), horizontal(Qt::Horizontal);
    PictureBox picture;
    t.setEYBALKEN(&vertical);
    EXPECT_EQ(t.EYBALKEN(), &vertical);
    EXPECT_EQ(errorOf([&] { t.setEYBALKEN(&horizontal); }), vberr::TypeMismatch);
    EXPECT_EQ(errorOf([&] { t.setEYBALKEN(&picture); }), vberr::TypeMismatch);
    // A refused object leaves the earlier scroll bar in place; only nullptr removes it.
    EXPECT_EQ(t.EYBALKEN(), &vertical);
    t.setEYBALKEN(nullptr);
    EXPECT_EQ(t.EYBALKEN(), nullptr);
}
