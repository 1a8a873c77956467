// Binding and column settings, index numbering in one to three levels, formats, the
// elapsed-time column, fonts and tooltips.
#include "GridFixture.h"

#include "platform/draw/Surface.h"

using namespace velm;
using namespace velm::test;

namespace {

// Drives a clsFLX bound to a grid through its setters and reads the result back with cell() and
// column(). Widths go first, because they fix the number of columns and make column settings anew;
// types, index ranges or formats follow, then the cell texts, and AKTUALISIEREN works out the
// derived cells. Where a call is meant to fail, the answers to its error boxes are queued
// beforehand with boxes().answer(). The cases of a table share one grid, so a case must set again
// whatever the one before it changed.
class Layout : public GridFixture {};

TEST_F(Layout, BindingGivesTheDefaultLayout)
{
    // No setter runs in this test, so the values checked are those that binding the grid leaves
    // behind.
    EXPECT_EQ(grid->Cols(), 6);
    EXPECT_EQ(grid->Rows(), grid->FixedRows() + 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    for (int c = 0; c < 6; ++c) {
        EXPECT_DOUBLE_EQ(grid->ColWidth(c), 850);  // 15 mm
        EXPECT_EQ(cell(0, c), QString("I%1").arg(c + 1));
        EXPECT_EQ(flx->ELSTTT().items()[c].toString(), QString("SpaltenNr.%1").arg(c + 1));
        // Data cells and the fixed row have separate alignments, so both are read for the same
        // column.
        EXPECT_EQ(grid->ColAlignment(c), 7);
        EXPECT_EQ(grid->FixedAlignment(c), 4);
    }
    EXPECT_TRUE(flx->EBOH());
    EXPECT_EQ(flx->EDET(), -1);
    EXPECT_EQ(grid->font().family(), resolveFontFamily("Arial"));
    EXPECT_EQ(grid->font().pointSizeF(), 11);
    EXPECT_EQ(flx->EFLXK()->EFLX(), nullptr);  // an empty companion
    EXPECT_FALSE(txt->isVisible());
    EXPECT_FALSE(cbo->isVisible());
    EXPECT_EQ(pic->pos(), grid->pos() + QPoint(2, 2));  // 28.35 twips inside the corner
}

TEST_F(Layout, WidthsTypesAlignmentsAndCells)
{
    // Set before the widths on purpose: the list has to be gone afterwards, which shows that new
    // widths discard it.
    flx->setELCBO(1, stringArray({"A"}));
    // The array length becomes the column count, here five instead of six. Widths are given in
    // millimetres, and the results fit 56.7 twips per mm with halves going to the even number: 15
    // mm is 850.5 and gives 850, 25 mm is 1417.5 and gives 1418.
    flx->setELSB(Variant::array({Variant::integer(10), Variant::dbl(25.5), Variant::integer(8), Variant::integer(25),
                                 Variant::integer(15)}));
    EXPECT_EQ(grid->Cols(), 5);
    EXPECT_DOUBLE_EQ(grid->ColWidth(0), 567);
    EXPECT_DOUBLE_EQ(grid->ColWidth(1), 1446);
    EXPECT_DOUBLE_EQ(grid->ColWidth(2), 454);
    EXPECT_DOUBLE_EQ(grid->ColWidth(3), 1418);
    EXPECT_DOUBLE_EQ(grid->ColWidth(4), 850);
    EXPECT_TRUE(flx->ELCBO(1).isEmpty());  // made anew by the widths

    struct TypesCase {
        std::initializer_list<int> types;
        int fixedCols;
    };
    // The fixed columns are counted by index levels present, starting at level 1, not by position.
    // {0, 1, 2, 0, 0} fixes two columns although level 2 stands in column 2, and {2, 3, 0, 0, 0}
    // fixes none because level 1 is absent.
    for (const TypesCase& k : {TypesCase{{1, 0, 0, 7, 0}, 1}, TypesCase{{0, 1, 2, 0, 0}, 2}, TypesCase{{2, 3, 0, 0, 0}, 0},
                               TypesCase{{1, 2, 3, 0, 0}, 3}}) {
        flx->setELSTYP(integerArray(k.types));
        EXPECT_EQ(grid->FixedCols(), k.fixedCols);
    }

    // Column 3 gets a value that none of the codes 0, 1 and 2 produces, so an unknown code that
    // changed it would show.
    grid->setColAlignment(3, 9);
    flx->setELA(integerArray({0, 1, 2, 5, 2}));
    EXPECT_EQ(grid->ColAlignment(0), 1);
    EXPECT_EQ(grid->ColAlignment(1), 4);
    EXPECT_EQ(grid->ColAlignment(2), 7);
    EXPECT_EQ(grid->ColAlignment(3), 9);  // unknown code: unchanged
    EXPECT_EQ(grid->FixedAlignment(3), 4);

    grid->setRows(4);
    VariantArray rows;
    for (int r = 0; r < 4; ++r) {
        VariantArray row;
        for (int c = 0; c < 5; ++c)
            row.push_back(Variant::string(QString("%1:%2").arg(r).arg(c)));
        rows.push_back(Variant::array(row));
    }
    // The whole matrix is handed over, but only its element at row 2, column 4 is written. That is
    // why cell (3, 4) stays empty although the matrix holds "3:4" for it.
    flx->setEMATRIX(2, 4, Variant::array(rows));
    EXPECT_EQ(cell(2, 4), "2:4");
    EXPECT_EQ(flx->EMATRIX(2, 4), "2:4");
    EXPECT_EQ(cell(3, 4), "");

    // A setting shorter than the grid fails in the member that reads it, one box per column.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 9", "MSFlexGrid / LST1").answer(MsgResult::Cancel, "", "MSFlexGrid / LST1");
    // Three texts for five columns: columns 0 to 2 are filled, then columns 3 and 4 each raise
    // error 9, subscript out of range. The two queued answers match these two boxes.
    flx->setELST1(stringArray({"a", "b", "c"}));
    EXPECT_EQ(cell(0, 2), "c");
    EXPECT_EQ(boxes().boxes().size(), 2u);
}

TEST_F(Layout, IndexLevels)
{
    // An empty Variant as min or max means that no start or end is given. The starts begin with
    // level 1, the ends with level 2, since level 1 has no end and goes on counting as long as
    // there are rows.
    struct Case {
        const char* name;
        Variant types, min, max;
        int rows;
        std::vector<QStringList> expected;  // per level column
    };
    const Case cases[] = {
        {"one level from 0", integerArray({1, 0, 0, 0}), Variant(), Variant(), 5, {{"0", "1", "2", "3", "4"}}},
        {"one level from 1", integerArray({1, 0, 0, 0}), Variant::integer(1), Variant(), 5, {{"1", "2", "3", "4", "5"}}},
        {"two levels", integerArray({1, 2, 0, 0}), integerArray({1, 0}), Variant::integer(2), 7,
         {{"1", "1", "1", "2", "2", "2", "3"}, {"0", "1", "2", "0", "1", "2", "0"}}},
        {"three levels", integerArray({1, 2, 3, 0}), integerArray({1, 1, 1}), integerArray({2, 2}), 5,
         {{"1", "1", "1", "1", "2"}, {"1", "1", "2", "2", "1"}, {"1", "2", "1", "2", "1"}}},
        {"level 2 without level 1", integerArray({2, 0, 0, 0}), Variant(), Variant(), 3, {{"", "", ""}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        grid->setRows(1);  // no texts of the case before
        flx->setELSB(integerArray({20, 20, 20, 20}));
        flx->setELSTYP(k.types);
        flx->setELINDEXMIN(k.min);
        flx->setELINDEXMAX(k.max);
        // The row count is set after the index ranges because setting a range changes it. With
        // level 2 running from 0 to 2, seven rows make two full blocks of three and the first row
        // of a third.
        grid->setRows(grid->FixedRows() + k.rows);
        flx->AKTUALISIEREN();
        for (std::size_t level = 0; level < k.expected.size(); ++level)
            EXPECT_EQ(column(static_cast<int>(level)), k.expected[level]);
    }

    // The row count that the index ranges give.
    flx->setELSB(integerArray({20, 20, 20, 20}));
    flx->setELSTYP(integerArray({1, 2, 3, 0}));
    struct Rows {
        Variant min, max;
        int dataRows;
    };
    // The data rows are those of one level 1 block, the product of the lower ranges. Ends {3, 2}
    // with starts of 1 give 3 x 2 = 6; without a start for level 3 it counts from 0, so 3 x 3 = 9.
    // A single end of 4 gives 4 rows, no end gives 1.
    for (const Rows& k : {Rows{integerArray({1, 1, 1}), integerArray({3, 2}), 6}, Rows{integerArray({1, 1}), integerArray({3, 2}), 9},
                          Rows{integerArray({1, 1}), Variant::integer(4), 4}, Rows{integerArray({1, 1}), Variant(), 1}}) {
        flx->setELINDEXMIN(k.min);
        flx->setELINDEXMAX(k.max);
        EXPECT_EQ(grid->Rows(), grid->FixedRows() + k.dataRows);
    }
    // A start value of another kind keeps the start values; the columns are numbered again.
    flx->setELINDEXMIN(integerArray({5, 1, 1}));
    // Ends equal to the starts leave a single data row, so column 0 holds just the start value 5.
    flx->setELINDEXMAX(integerArray({1, 1}));
    flx->setELINDEXMIN(Variant::lng(7));
    EXPECT_EQ(column(0), QStringList({"5"}));

    // A one-element end array fails at element 1; the row count then uses the old end of level 3.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 9", "MSFlexGrid / ELINDEXMAX");
    // Level 2 takes the new end 2 before the failure, while level 3 keeps its end 1: 2 x 1 = 2
    // data rows.
    flx->setELINDEXMAX(Variant::array({Variant::integer(2)}));
    EXPECT_EQ(grid->Rows(), grid->FixedRows() + 2);
    // An end below the start would leave no data row: refused, the rows stay.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 380", "MSFlexGrid / ELINDEXMAX");
    flx->setELINDEXMAX(Variant::integer(0));
    EXPECT_EQ(grid->Rows(), grid->FixedRows() + 2);
    // Beyond 32767 the numbering overflows.
    boxes().answer(MsgResult::Ok, "VB-Fehler: 6\n", "MSFlexGrid / LINDEXMIN");
    flx->setELINDEXMIN(integerArray({32767, 1, 1}));
}

TEST_F(Layout, FormatsOfTheCells)
{
    layout(integerArray({0, 0, 0}), 3);
    // The pattern is written with a point whatever the session's separator; the results carry the
    // comma. A missing element leaves its column without a format.
    flx->setELFORMAT(Variant::array({Variant::string("#0.0"), Variant::missing(), Variant::string("#0.000")}));
    // Column 0 covers a value that rounds to zero and loses its minus sign, column 2 a text that
    // is no number and stays, and a half that rounds up: 2,0005 becomes 2,001. Empty cells stay
    // empty.
    const char* cells[3][3] = {{"12,3456", "12,3456", "abc"}, {"", "1", "7"}, {"-0,04", "", "2,0005"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(r + 1, c, cells[r][c]);
    flx->AKTUALISIEREN();
    EXPECT_EQ(column(0), QStringList({"12,3", "", "0,0"}));
    EXPECT_EQ(column(1), QStringList({"12,3456", "1", ""}));  // no format: as typed
    EXPECT_EQ(column(2), QStringList({"abc", "7,000", "2,001"}));
}

TEST_F(Layout, ElapsedTime)
{
    struct Case {
        const char* name;
        std::initializer_list<int> types;
        int det;
        std::vector<QStringList> rows;  // the cells of each data row
        int elapsed;                    // column
        QStringList expected;
    };
    // Times give minutes, dates alone give days, and both together give minutes across midnight.
    // In the block case a row is measured from the last row of the block before: 08:30 and 09:00
    // count from 08:10, giving 20 and 50, while the first block counts from its own first row. An
    // empty time keeps the cell, but unreadable texts give 0.
    const Case cases[] = {
        {"times, row above", {0, 5, 6}, -1, {{"", "08:00:00", ""}, {"", "09:30:00", ""}}, 2, {"0", "90"}},
        {"dates", {0, 4, 6}, -1, {{"", "01.03.2003", ""}, {"", "04.03.2003", ""}}, 2, {"0", "3"}},
        {"across midnight",
         {0, 4, 5, 6},
         -1,
         {{"", "01.03.2003", "23:50:00", ""}, {"", "02.03.2003", "00:10:00", ""}},
         3,
         {"0", "20"}},
        {"from row 1", {0, 5, 6}, 0, {{"", "08:00", ""}, {"", "09:00", ""}, {"", "10:00", ""}}, 2, {"0", "60", "120"}},
        {"blocks of column 2",
         {0, 0, 0, 5, 6},
         2,
         {{"", "", "A", "08:00", ""}, {"", "", "A", "08:10", ""}, {"", "", "B", "08:30", ""}, {"", "", "B", "09:00", ""}},
         4,
         {"0", "10", "20", "50"}},
        {"no date or time keeps the cell", {0, 5, 6}, -1, {{"", "08:00", ""}, {"", "", "x"}}, 2, {"0", "x"}},
        {"dates not valid: the times", {0, 4, 5, 6}, -1, {{"", "a", "08:00", ""}, {"", "b", "08:45", ""}}, 3, {"0", "45"}},
        {"nothing valid", {0, 4, 5, 6}, -1, {{"", "a", "b", ""}, {"", "c", "d", ""}}, 3, {"0", "0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        layout(integerArray(k.types), static_cast<int>(k.rows.size()));
        // Set for every case, -1 included, so that no case depends on the reference chosen by the
        // one before. Row r of the table goes to grid row r + 1, below the header.
        flx->setEDET(static_cast<std::int16_t>(k.det));
        for (std::size_t r = 0; r < k.rows.size(); ++r)
            for (int c = 0; c < k.rows[r].size(); ++c)
                grid->setTextMatrix(static_cast<int>(r) + 1, c, k.rows[r][c]);
        flx->AKTUALISIEREN();
        EXPECT_EQ(column(k.elapsed), k.expected);
    }

    // A format of the elapsed-time column applies to the computed value.
    layout(integerArray({0, 5, 6}), 2);
    flx->setELFORMAT(Variant::array({Variant::missing(), Variant::missing(), Variant::string("#0.0")}));
    grid->setTextMatrix(1, 1, "08:00");
    grid->setTextMatrix(2, 1, "08:20");
    flx->AKTUALISIEREN();
    // The first row has nothing to be measured from and shows a plain 0, which the format does not
    // touch.
    EXPECT_EQ(column(2), QStringList({"0", "20,0"}));

    // Without a date and a time column every row fails with the box.
    layout(integerArray({0, 6}), 3);
    grid->setTextMatrix(2, 0, "x");
    boxes().answer(MsgResult::Ok, "VB-Fehler: 381", "MSFlexGrid / Aktulisieren").answer(MsgResult::Cancel);
    flx->AKTUALISIEREN();
    EXPECT_EQ(cell(1, 1), "0");
}

TEST_F(Layout, FontsAndHeaderHeight)
{
    // The text box starts with a clearly different font, so the comparison below can hold only if
    // the call copies the grid's font to it.
    txt->setFont(QFont("Liberation Mono", 20));
    // Size 0 and colour -1 are no real settings: the grid ends up with 11 points and colour 0.
    flx->SCHRIFTEINSTELLUNGEN("", 0, false, false, false, -1);
    EXPECT_EQ(grid->font().pointSizeF(), 11);
    EXPECT_EQ(grid->ForeColor(), 0);
    EXPECT_EQ(txt->font(), grid->font());
    EXPECT_EQ(cbo->font(), grid->font());
    const double oneLine = grid->RowHeight(0);

    flx->setELST2(stringArray({"[g]", "", "", "", "", ""}));
    // The colour number holds red in its lowest byte, so 255 must arrive in the text box as
    // QColor(255, 0, 0).
    flx->SCHRIFTEINSTELLUNGEN("Times New Roman", 14, true, false, true, 255);
    EXPECT_EQ(grid->font().family(), resolveFontFamily("Times New Roman"));
    EXPECT_TRUE(grid->font().bold());
    EXPECT_TRUE(grid->font().italic());
    EXPECT_EQ(grid->ForeColor(), 255);
    EXPECT_EQ(txt->palette().color(QPalette::Text), QColor(255, 0, 0));
    // CellHeight refers to the current cell, so a data row of one line is selected before the
    // header is compared with it.
    grid->setRow(1);
    EXPECT_DOUBLE_EQ(grid->RowHeight(0), 2 * grid->CellHeight());  // two caption lines
    EXPECT_GT(grid->RowHeight(0), oneLine);
}

TEST_F(Layout, ColumnTooltips)
{
    layout(integerArray({0, 0, 0, 0, 0, 0}), 1);  // 20 mm columns: 1134 twips
    flx->setELSTTT(stringArray({"a", "b", "c", "d", "e", "f"}));
    // Positions are in twips: 1144 lies 10 twips inside column 1. Six columns end at 6804, so the
    // second call points beyond the last one and must clear both tooltips.
    flx->TOOLTIP(1134 + 10, 0);
    EXPECT_EQ(grid->ToolTipText(), "b");
    EXPECT_EQ(pic->toolTip(), "b");
    flx->TOOLTIP(6 * 1134 + 10, 0);
    EXPECT_EQ(grid->ToolTipText(), "");
    EXPECT_EQ(pic->toolTip(), "");

    // The mouse over the grid, scrolled right by two columns: measured from the first in view.
    flx->setELSB(integerArray({100, 100, 100, 100, 100, 100}));
    flx->setELSTTT(stringArray({"a", "b", "c", "d", "e", "f"}));
    grid->setLeftCol(2);
    // Column 2 is now the first in view; a position measured from column 0 would give "a" instead
    // of "c".
    const QPoint p = centre(1, 2);
    QMouseEvent move(QEvent::MouseMove, p, viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the tooltip can be checked at once.
    QApplication::sendEvent(viewport(), &move);
    EXPECT_EQ(grid->ToolTipText(), "c");

    // Without a caption surface only the grid's tooltip is set.
    FlexGrid other(window.get());
    other.setGeometry(0, 0, 400, 200);
    // Declared after the grid it is bound to, so it is destroyed first and does not outlive that
    // grid.
    clsFLX plain(boxes());
    plain.setEFLX(&other);
    plain.TOOLTIP(10, 0);
    EXPECT_EQ(other.ToolTipText(), "SpaltenNr.1");
}

}  // namespace
