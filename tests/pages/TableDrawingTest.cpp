/*
 * Checks where clsTABELLE puts its frames, boundary lines, cell texts and symbols, by drawing on a
 * recording surface and comparing the recorded operations with positions worked out in
 * millimetres. A test takes a table from the table() helper, adds the settings its case needs and
 * calls TABELLE with a CellArray and a block number, 0 for the head and 1 for the body. The table
 * keeps the heights of drawn blocks, so the order head, body, footnote matters. The surface goes
 * on collecting, so clearOps separates passes. Replies to message boxes are queued before the pass
 * that raises them.
 */
#include "PagesFixture.h"

#include "platform/core/LocaleInfo.h"

#include <cmath>
#include <optional>

using namespace velm;
using namespace velm::test;

namespace {

constexpr float kRow = 4;  // EZH of these tests: 4 mm rows, ERZ 1.5, ERO = ERL = 2.5

Variant widths(int n, float w) { return Variant::array(VariantArray(std::size_t(n), Variant::single(w))); }
Variant strings(std::initializer_list<QString> items)
{
    VariantArray a;
    for (const QString& s : items)
        a.push_back(Variant::string(s));
    return Variant::array(a);
}

// Vertical lines at x, as (top, bottom).
std::vector<std::pair<double, double>> verticalsAt(const RecordingSurface& s, double x)
{
    // The ends stay in drawing order and are not sorted, so the expected pairs also demand that a
    // line runs from top to bottom. The tolerance of 0.0001 mm keeps the two strokes of a double
    // line, 0.5 mm apart, distinct.
    std::vector<std::pair<double, double>> out;
    for (const Op& op : s.ops(Kind::Line))
        if (std::abs(op.x1 - x) < 1e-4 && std::abs(op.x2 - x) < 1e-4)
            out.emplace_back(op.y1, op.y2);
    return out;
}

// The first match wins, so a text looked up here should occur once among the recorded operations.
// An empty result lets a test assert that a cell was not drawn.
std::optional<Op> textOp(const RecordingSurface& s, const QString& text)
{
    for (const Op& op : s.ops(Kind::Text))
        if (op.text == text)
            return op;
    return std::nullopt;
}

}  // namespace

// Columns start at x = 2.5 and boundary k lies right of column k, so 10 mm columns put boundaries
// 0, 1 and 2 at 12.5, 22.5 and 32.5.
class TableDrawing : public PagesFixture {
protected:
    // Leaves ELA and ELFORMAT unset. A head pass manages without them, but a body pass reports
    // each as unreadable, so tests that draw a body set both first. A null out selects the
    // fixture's own surface.
    std::unique_ptr<clsTABELLE> table(int columns, float width, Surface* out = nullptr)
    {
        auto t = std::make_unique<clsTABELLE>(session);
        t->setEOBJEKT(out ? out : surface.get());
        t->setELSB(widths(columns, width));
        t->setEZH(kRow);
        t->LINIENEINSTELLUNGEN(0, 0, 0);
        return t;
    }
    // Cells named by column letter and row number: "A0", "B0", ...
    static CellArray named(int columns, int rows)
    {
        // Within one array each text is unique, which textOp relies on. Head and body arrays share
        // names such as "B1", so a test that looks up body cells clears the head's operations
        // first.
        CellArray x(columns, rows);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                x.at(c, r) = Variant::string(QString(QChar('A' + c)) + QString::number(r));
        return x;
    }
    // The top-left corner of a text anchored in its middle at (x, y).
    double textWidth(const QString& s) const { return surface->textWidth(s); }
    // Recorded text positions are upper left corners, so an expected y1 is the text's middle minus
    // this value. The height is measured once on "X" and used for any text.
    double halfHeight() const { return surface->textHeight("X") / 2; }
};

TEST_F(TableDrawing, HeadFramesSpansAndLeftOutBoundaries)
{
    struct Case {
        const char* name;
        Variant leftOut;                             // at boundary 2
        std::optional<std::pair<double, double>> segment;  // of boundary 2 in the head
        bool spansInRow1;
    };
    // Padding of 1.5 above and below plus 4 per row gives 3 + 8 = 11, so the head reaches from 2.5
    // to 13.5.
    const double T = 2.5, head = 2 * 1.5 + kRow + kRow;  // two head rows: 11 mm
    // The number at a boundary says how many head rows, counted from the top, go without its line.
    // With 1 the line starts at 2.5 + 1.5 + 4 + 1 = 9 and still ends at 13.5. A 5 acts like 2
    // because the head has two rows; -1 and Empty act like 0.
    const std::vector<Case> cases = {
        {"through the head", Variant::integer(0), std::pair{T, T + head}, false},
        {"left out in row 0", Variant::integer(1), std::pair{T + 1.5 + kRow + 1, T + head}, false},
        {"left out in every row", Variant::integer(2), std::nullopt, true},
        {"more rows than the head has", Variant::integer(5), std::nullopt, true},
        {"negative", Variant::integer(-1), std::pair{T, T + head}, false},
        {"empty", Variant(), std::pair{T, T + head}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface->clearOps();
        auto t = table(4, 10);
        t->setELGIT(integerArray({1, 2, 1}));
        t->setELGITLEER(Variant::array({Variant(), Variant(), c.leftOut}));
        CellArray x = named(4, 2);
        t->TABELLE(x, 0);
        EXPECT_FLOAT_EQ(t->KOPFHOEHE(), float(head));
        EXPECT_FLOAT_EQ(t->TABELLENBREITE(), 40);

        const auto boxes = surface->ops(Kind::Box);
        // The inner frame is recorded before the outer one, which lies 0.5 mm outside it on each
        // side; the indexes below depend on that order.
        ASSERT_EQ(boxes.size(), 2u) << trace().toStdString();
        EXPECT_NEAR(boxes[0].x1, 2.5, 1e-4);  // inner
        EXPECT_NEAR(boxes[0].y1, T, 1e-4);
        EXPECT_NEAR(boxes[0].x2, 42.5, 1e-4);
        EXPECT_NEAR(boxes[0].y2, T + head, 1e-4);
        EXPECT_NEAR(boxes[1].x1, 2.0, 1e-4);  // outer
        EXPECT_NEAR(boxes[1].y1, T - 0.5, 1e-4);
        EXPECT_NEAR(boxes[1].x2, 43.0, 1e-4);
        EXPECT_NEAR(boxes[1].y2, T + head + 0.5, 1e-4);

        // Boundary 0 single, boundary 1 double, boundary 2 as the case says.
        EXPECT_EQ(verticalsAt(*surface, 12.5).size(), 1u);
        EXPECT_EQ(verticalsAt(*surface, 22.5).size(), 1u);
        // The second stroke of the double boundary lies 0.5 mm to the right of the first.
        EXPECT_EQ(verticalsAt(*surface, 23.0).size(), 1u);
        const auto b2 = verticalsAt(*surface, 32.5);
        if (c.segment) {
            ASSERT_EQ(b2.size(), 1u);
            EXPECT_NEAR(b2[0].first, c.segment->first, 1e-4);
            EXPECT_NEAR(b2[0].second, c.segment->second, 1e-4);
        } else {
            EXPECT_TRUE(b2.empty());
        }

        // Row 0: C spans over D when boundary 2 is left out there.
        const bool spansInRow0 = c.segment != std::pair{T, T + head};
        const auto c0 = textOp(*surface, "C0");
        ASSERT_TRUE(c0);
        // An empty segment also compares unequal to the full one, so spansInRow0 holds for the
        // shortened line and for the missing one. Spanning, C0 is centred over 22.5 to 42.5, at
        // 32.5; alone it is centred over 22.5 to 32.5, at 27.5.
        const double centre0 = spansInRow0 ? 32.5 : 27.5;
        EXPECT_NEAR(c0->x1, centre0 - textWidth("C0") / 2, 1e-4);
        // Head texts have their middle 1.5 mm above the row line: row 0 has its line at 8 and its
        // text at 6.5.
        EXPECT_NEAR(c0->y1, T + 1.5 + kRow - 1.5 - halfHeight(), 1e-4);
        // A cell covered by its left neighbour is not drawn at all, not even underneath the
        // spanning text.
        EXPECT_EQ(textOp(*surface, "D0").has_value(), !spansInRow0);
        const auto c1 = textOp(*surface, "C1");
        ASSERT_TRUE(c1);
        EXPECT_NEAR(c1->x1, (c.spansInRow1 ? 32.5 : 27.5) - textWidth("C1") / 2, 1e-4);
        EXPECT_NEAR(c1->y1, T + 1.5 + 2 * kRow - 1.5 - halfHeight(), 1e-4);
        EXPECT_EQ(textOp(*surface, "D1").has_value(), !c.spansInRow1);
    }
}

TEST_F(TableDrawing, BodyJoinsTheHeadAndKeepsItsBoundariesWhereTheHeadLeavesThemOut)
{
    auto t = table(3, 10);
    t->setELGIT(integerArray({2, 3}));
    // A 2 removes both boundaries from both head rows; the body has to draw them over its full
    // height all the same.
    t->setELGITLEER(integerArray({2, 2}));
    t->setELA(integerArray({1, 1, 1}));
    t->setELFORMAT(strings({"", "", ""}));
    CellArray head = named(3, 2), body = named(3, 3);
    t->TABELLE(head, 0);
    // The head pass must run first so that the body starts below it, but its operations are
    // dropped to leave only the body's boxes and lines to count.
    surface->clearOps();
    t->TABELLE(body, 1);
    const double T = 2.5, K = 11, R = 2 * 1.5 + kRow + 2 * kRow;  // three rows: 15 mm
    EXPECT_FLOAT_EQ(t->RUMPFHOEHE(), float(R));
    EXPECT_FLOAT_EQ(t->HOEHE(), float(K + R));
    EXPECT_EQ(t->EEZ(), 0);
    EXPECT_EQ(t->ELZ(), 2);
    const auto boxes = surface->ops(Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    // The frames of the two blocks interlock. The head's outer frame ends at 13.5 + 0.5 = 14,
    // where the body's inner frame begins, and the body's outer frame begins at 13.5, where the
    // head's inner frame ends.
    EXPECT_NEAR(boxes[0].y1, T + K + 0.5, 1e-4);  // inner, on the outer head frame
    EXPECT_NEAR(boxes[0].y2, T + K + 0.5 + R, 1e-4);
    EXPECT_NEAR(boxes[1].x1, 2.0, 1e-4);  // outer, on the inner head frame
    EXPECT_NEAR(boxes[1].y1, T + K, 1e-4);
    EXPECT_NEAR(boxes[1].x2, 33.0, 1e-4);
    // 2.5 + 11 + 15 + 1 = 29.5, which is again 0.5 mm outside the inner frame's lower edge at 29.
    EXPECT_NEAR(boxes[1].y2, T + K + R + 1, 1e-4);
    // ELGIT 2 double, 3 single, over the whole body.
    for (double x : {12.5, 13.0, 22.5}) {
        const auto v = verticalsAt(*surface, x);
        ASSERT_EQ(v.size(), 1u) << x;
        EXPECT_NEAR(v[0].first, T + K + 0.5, 1e-4);
        EXPECT_NEAR(v[0].second, T + K + 0.5 + R, 1e-4);
    }
    // A double boundary 1 would have its second stroke here, as boundary 0 has at 13.0; ELGIT 3
    // draws just one.
    EXPECT_TRUE(verticalsAt(*surface, 23.0).empty());
    const auto b2 = textOp(*surface, "B2");
    ASSERT_TRUE(b2);
    EXPECT_NEAR(b2->x1, 17.5 - textWidth("B2") / 2, 1e-4);
    // Body texts sit 1 mm above their row line, not 1.5 as in the head: the line of row 2 is at 27
    // and the text's middle at 26.
    EXPECT_NEAR(b2->y1, T + K + 1.5 + kRow + 2 * kRow - 1 - halfHeight(), 1e-4);
}

TEST_F(TableDrawing, CellsByAlignmentAndFormat)
{
    struct Case {
        // 0 puts the text 1.5 mm inside the left edge, 1 centres it, 2 puts it 1.5 mm inside the
        // right edge, and 4 leaves the cell without a text operation.
        int align;
        QString format;
        Variant value;
        QString text;
        double left;  // of the text, in a 20 mm column from x = 2.5
    };
    const double x = 2.5, w = 20;
    auto width = [&](const QString& s) { return textWidth(s); };
    // 20.25 is exact in binary and becomes "20.3", so halves round up here; rounding to even would
    // give "20.2". A text that is no number passes through the format unchanged.
    const std::vector<Case> cases = {
        {0, "", Variant::string("Nr. 1"), "Nr. 1", x + 1.5},
        {1, "0.000", Variant::single(2.6512f), "2.651", x + w / 2 - width("2.651") / 2},
        {2, "0.0", Variant::dbl(20.25), "20.3", x + w - 1.5 - width("20.3")},
        {2, "0.0", Variant::integer(20), "20.0", x + w - 1.5 - width("20.0")},
        {1, "0.000", Variant(), "", x + w / 2},      // no row: an empty cell
        {1, "0.000", Variant::null(), "", x + w / 2},
        {1, "0.000", Variant::string("abc"), "abc", x + w / 2 - width("abc") / 2},
        {4, "0.000", Variant::single(1), QString(), 0},  // draws nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugText().toStdString() + " / " + c.format.toStdString());
        surface->clearOps();
        auto t = table(1, float(w));
        t->setELA(integerArray({c.align}));
        t->setELFORMAT(Variant::array({Variant::string(c.format)}));
        CellArray body(1, 1);
        body.at(0, 0) = c.value;
        t->TABELLE(body, 1);
        const auto texts = surface->ops(Kind::Text);
        // A null QString stands for no text operation, while "" expects one operation with an
        // empty text, as for Empty and Null cells. Testing isEmpty here would merge the two cases.
        if (c.text.isNull()) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << trace().toStdString();
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_NEAR(texts[0].x1, c.left, 1e-4);
        EXPECT_NEAR(texts[0].y1, 2.5 + 1.5 + kRow - 1 - halfHeight(), 1e-4);  // no head drawn
    }
}

TEST_F(TableDrawing, DecimalAlignmentPutsTheSeparatorByTheFormat)
{
    struct Case {
        QChar separator;
        QString format;
        Variant value;
        double pointEnd;  // x + w/2 - D in a 17 mm column from 2.5: where the separator ends
        int separatorAt;  // characters up to and with the separator
    };
    const double centre = 2.5 + 8.5;
    // D is (8.5 - 1.5) times (half the format's length minus the place of its point), divided by
    // that length. "0.000" gives 7 * (2.5 - 2) / 5 = 0.7, so the separator ends left of the centre
    // at 10.3; "0.0" gives -7/6, so it ends to the right at about 12.17.
    const std::vector<Case> cases = {
        {'.', "0.000", Variant::single(1.5f), centre - 0.7, 2},    // D = (8.5 - 1.5) * 0.5 / 5
        {'.', "0.000", Variant::dbl(123.456), centre - 0.7, 4},  // whatever the integer digits
        {',', "0.000", Variant::single(1.5f), centre - 0.7, 2},    // the locale's separator
        {'.', "0.0", Variant::single(2.5f), centre + 7.0 / 6, 2},  // D = 7 * (1.5 - 2) / 3
        {'.', "", Variant::single(2.5f), centre, 2},               // no format: no offset
        {'.', "0.000", Variant::string("abc"), centre - 0.7, 0},   // no separator: starts there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString() + " " + c.value.debugText().toStdString());
        // The locale has to be in place before the pass, because the formatted text takes its
        // separator from it.
        LocaleInfo::setCurrent(LocaleInfo("de", c.separator));
        surface->clearOps();
        auto t = table(1, 17);
        t->setELA(integerArray({3}));
        t->setELFORMAT(Variant::array({Variant::string(c.format)}));
        CellArray body(1, 1);
        body.at(0, 0) = c.value;
        t->TABELLE(body, 1);
        const auto texts = surface->ops(Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        // The left edge plus the width up to the separator gives the separator's end. For
        // "123.456" that part is "123.", so more integer digits move the text left while the
        // separator stays put. For "abc" the part is empty and the left edge itself is compared.
        EXPECT_NEAR(texts[0].x1 + textWidth(texts[0].text.left(c.separatorAt)), c.pointEnd, 1e-4)
            << texts[0].text.toStdString();
    }
}

TEST_F(TableDrawing, SymbolCells)
{
    struct Case {
        Variant value;
        VbColor colour;
        std::vector<Kind> kinds;
    };
    // Symbol 0 consists of four strokes; symbol 6 has the same number plus two more.
    const std::vector<Kind> cross(4, Kind::Line);
    std::vector<Kind> star = cross;
    star.push_back(Kind::Line);
    star.push_back(Kind::Line);
    // The cell value selects the symbol, and the text "3" counts like the number 3. 9, 2.5 and
    // Null select none, so their kinds are empty and their colour is not looked at.
    const std::vector<Case> cases = {
        {Variant::integer(0), rgb(0, 0, 255), cross},
        {Variant::integer(1), rgb(0, 255, 0), {Kind::FilledBox}},
        {Variant::integer(2), rgb(0, 255, 255), {Kind::Box}},
        {Variant::integer(3), rgb(255, 0, 0), {Kind::Circle}},
        {Variant::integer(4), rgb(255, 0, 255), {Kind::Circle}},
        {Variant::integer(5), rgb(0, 180, 0), {Kind::Line, Kind::Line, Kind::Line}},
        {Variant::integer(6), rgb(0, 0, 180), star},
        {Variant::integer(7), kBlack, {Kind::Point}},
        {Variant::string("3"), rgb(255, 0, 0), {Kind::Circle}},
        {Variant::integer(9), 0, {}},
        {Variant::single(2.5f), 0, {}},
        {Variant::null(), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.debugText().toStdString());
        auto t = table(2, 10);
        t->setELA(integerArray({1, 1}));
        t->setELFORMAT(strings({"", "SYMBOL"}));
        // No symbol uses this colour, so it marks the table's frames. The filter below needs that
        // to tell them from symbol 2, which is a Box as well.
        surface->setForeColor(rgb(10, 20, 30));
        surface->clearOps();
        CellArray body(2, 1);
        body.at(1, 0) = c.value;
        t->TABELLE(body, 1);
        // ELGIT stays unset in this test: boundary lines would pass the filter and be counted as
        // strokes of the symbol.
        std::vector<Op> drawn;
        for (const Op& op : surface->ops())
            if (op.kind != Kind::Text && !(op.kind == Kind::Box && op.color == rgb(10, 20, 30)))
                drawn.push_back(op);
        ASSERT_EQ(drawn.size(), c.kinds.size()) << trace().toStdString();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].kind, c.kinds[i]);
            EXPECT_EQ(drawn[i].color, c.colour);
        }
        // Centred in its cell, half a row above the row line.
        const double cx = 12.5 + 5, cy = 2.5 + 1.5 + kRow - kRow / 2;
        // For these two kinds x1 and y1 are the centre, here 12.5 + 5 = 17.5 and 8 - 2 = 6. The
        // other kinds record corners or end points and are not compared.
        if (!drawn.empty() && (drawn[0].kind == Kind::Point || drawn[0].kind == Kind::Circle)) {
            EXPECT_NEAR(drawn[0].x1, cx, 1e-4);
            EXPECT_NEAR(drawn[0].y1, cy, 1e-4);
        }
        if (c.value == Variant::integer(3)) {
            EXPECT_EQ(drawn[0].fillStyle, fillstyle::Solid);
            EXPECT_EQ(drawn[0].fillColor, rgb(255, 0, 0));
            // The solid red fill applies to the circle only; after the pass the surface is back at
            // a transparent black fill.
            EXPECT_EQ(surface->fillColor(), kBlack);
            EXPECT_EQ(surface->fillStyle(), fillstyle::Transparent);
        }
        EXPECT_EQ(surface->foreColor(), rgb(10, 20, 30));
    }
}

TEST_F(TableDrawing, ColumnsDrawnAreTheFewerOfWidthsAndArrayColumns)
{
    // The table has 11 widths. With 12 array columns the last one is dropped and the inner frame
    // ends at 2.5 + 187 = 189.5; with 10 the last width goes unused and it ends at 172.5.
    for (int columns : {12, 10}) {
        SCOPED_TRACE(columns);
        surface->clearOps();
        auto t = table(11, 17);
        CellArray head = named(columns, 1);
        t->TABELLE(head, 0);
        const int drawn = std::min(columns, 11);
        EXPECT_FLOAT_EQ(t->TABELLENBREITE(), 17.0f * float(drawn));
        // The head has a single row, so the number of texts equals the number of columns drawn.
        EXPECT_EQ(surface->ops(Kind::Text).size(), std::size_t(drawn));
        EXPECT_NEAR(surface->ops(Kind::Box)[0].x2, 2.5 + 17 * drawn, 1e-3);
    }
}

TEST_F(TableDrawing, TitleAboveAndFootnoteBelowTheBlocks)
{
    auto t = table(2, 10);
    t->setERO(4);
    t->setERZ(1);
    t->TITEL(Variant::string("Tabelle 1"));
    const auto title = textOp(*surface, "Tabelle 1");
    ASSERT_TRUE(title);
    EXPECT_NEAR(title->x1, 2.5, 1e-4);
    // y1 is the upper edge, so adding the text height gives the lower one, 2.5 mm above the
    // table's top at ERO = 4.
    EXPECT_NEAR(title->y1 + surface->textHeight("X"), 1.5, 1e-4);  // lower edge

    t->setELA(integerArray({0, 0}));
    t->setELFORMAT(strings({"", ""}));
    CellArray head = named(2, 1), body = named(2, 2);
    t->TABELLE(head, 0);
    t->TABELLE(body, 1);
    // The footnote's place depends on the heights of both blocks, so it can only be drawn after
    // their passes.
    t->FUSSNOTE(Variant::string("Fußnote"));
    const auto note = textOp(*surface, "Fußnote");
    ASSERT_TRUE(note);
    EXPECT_NEAR(note->x1, 2.5 + 1.5, 1e-4);
    EXPECT_NEAR(note->y1, 4 + t->KOPFHOEHE() + t->RUMPFHOEHE() + 1 + 1.5, 1e-4);
}

TEST_F(TableDrawing, UnreadableSettingsAreReportedOncePerPass)
{
    auto t = table(3, 10);  // ELA and ELFORMAT never set
    // 600 cells need the two missing settings, yet one message for each setting is expected, not
    // one per cell.
    CellArray body = named(3, 200);
    // One reply answers for ELA and one for ELFORMAT. Error 13 is Visual Basic's type mismatch,
    // raised here because an unset value is no array.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 13\n", "Tabelle");
    boxes().answer(MsgResult::Ok, "VB-Fehler: 13\n", "Tabelle");
    t->TABELLE(body, 1);
    EXPECT_EQ(boxes().boxes().size(), 2u);
    EXPECT_TRUE(surface->ops(Kind::Text).empty());
    EXPECT_EQ(surface->ops(Kind::Box).size(), 2u);  // the frames are drawn

    // Cancel leaves the pass before it draws.
    surface->clearOps();
    // One entry for three columns leads to error 9, subscript out of range, instead of 13.
    t->setELA(integerArray({1}));  // too short
    t->setELFORMAT(strings({"", "", ""}));
    boxes().answer(MsgResult::Cancel, "VB-Fehler: 9\n", "Tabelle");
    t->TABELLE(body, 1);
    EXPECT_TRUE(surface->ops().empty());
}

TEST_F(TableDrawing, ValuesThatCannotBeFormattedAreReportedAndTheRestIsDrawn)
{
    auto t = table(2, 10);
    t->setELA(integerArray({1, 1}));
    t->setELFORMAT(strings({"0.0", "0.0"}));
    CellArray body(2, 2);
    // An array cannot be turned into a text, so this cell raises the message and stays without a
    // text after Ok.
    body.at(0, 0) = Variant::array({Variant::integer(1)});
    body.at(1, 0) = Variant::single(1.25f);
    body.at(0, 1) = Variant::string("x");
    body.at(1, 1) = Variant::boolean(true);
    boxes().answer(MsgResult::Ok, "VB-Fehler: 13\n", "Tabelle");
    t->TABELLE(body, 1);
    // Texts come row by row, starting with column 1 of row 0. 1.25 rounds up to "1.3", "x" is kept
    // as it is, and True has the numeric value -1.
    EXPECT_EQ(surface->texts(), QStringList({"1.3", "x", "-1.0"}));
}
