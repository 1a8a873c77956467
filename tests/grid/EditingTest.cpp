// The grid used as a person uses it: click a cell and type, Enter commits and moves on, a
// double click edits the cell's text, a list column offers its entries, the value check by
// column type and bounds, copy and paste of a block, Enter in the lower-right cell.
#include "GridFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace velm;
using namespace velm::test;

namespace {

class Editing : public GridFixture {};

TEST_F(Editing, TypingIntoATextColumnCommitsFormattedAndMovesOn)
{
    layout(integerArray({1, 0, 0, 0}), 2);
    flx->setELFORMAT(Variant::array({Variant::missing(), Variant::string("#0.000"), Variant(), Variant::missing()}));

    click(1, 1);
    type("12,5");
    EXPECT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "12,5");
    enter();
    EXPECT_EQ(cell(1, 1), "12,500");
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 2);  // on to the next cell
    type("abc");
    enter();
    EXPECT_EQ(cell(1, 2), "abc");  // no bounds: any text; an Empty format leaves it
    type("x ");
    enter();
    EXPECT_EQ(cell(1, 3), "x ");  // no format: written as typed
    EXPECT_EQ(grid->Row(), 2);  // the end of the row goes on to the next row
    EXPECT_EQ(grid->Col(), 1);

    // A typed character replaces the cell's text.
    click(1, 1);
    type("7");
    EXPECT_EQ(txt->text(), "7");
    EXPECT_EQ(txt->cursorPosition(), 1);
    enter();
    EXPECT_EQ(cell(1, 1), "7,000");

    // A double click opens the cell's text, all selected, over the cell, right-justified
    // for a number; typing replaces it; a click elsewhere commits into the edited cell.
    doubleClick(1, 1);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->geometry(), QRect(grid->mapTo(window.get(), grid->cellRect(1, 1).topLeft()), grid->cellRect(1, 1).size()));
    EXPECT_EQ(txt->selectedText(), "7,000");
    EXPECT_TRUE(txt->alignment() & Qt::AlignRight);
    EXPECT_EQ(flx->EZNR(), 1);
    EXPECT_EQ(flx->ESNR(), 1);
    type("3");
    click(2, 3);
    EXPECT_EQ(cell(1, 1), "3,000");
    EXPECT_EQ(cell(2, 3), "");
    EXPECT_FALSE(txt->isVisible());

    doubleClick(1, 2);
    EXPECT_TRUE(txt->alignment() & Qt::AlignLeft);  // a word
    txt->clear();
    enter();  // an empty text: no check, the cell becomes empty
    EXPECT_EQ(cell(1, 2), "");

    // Space and Backspace open nothing.
    click(2, 2);
    QTest::keyClick(grid->table(), Qt::Key_Space);
    QTest::keyClick(grid->table(), Qt::Key_Backspace);
    EXPECT_FALSE(txt->isVisible());
}

TEST_F(Editing, ListColumnOffersItsEntries)
{
    layout(integerArray({1, 7, 0}), 2);
    flx->setELCBO(1, stringArray({"", "K1", "K2"}));
    grid->setTextMatrix(1, 1, "12");

    click(1, 1);
    type("3");  // the list editor appends the typed character to the cell's text
    ASSERT_TRUE(cbo->isVisible());
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(cbo->Text(), "123");
    EXPECT_EQ(cbo->ListCount(), 3);
    EXPECT_EQ(cbo->List(2), "K2");
    EXPECT_EQ(cbo->x(), grid->mapTo(window.get(), grid->cellRect(1, 1).topLeft()).x());
    enter();
    EXPECT_EQ(cell(1, 1), "123");
    EXPECT_FALSE(cbo->isVisible());
    EXPECT_EQ(cbo->Text(), "");

    doubleClick(1, 1);
    ASSERT_TRUE(cbo->isVisible());
    EXPECT_EQ(cbo->lineEdit()->selectedText(), "123");
    QTest::keyClick(cbo->lineEdit(), Qt::Key_Down);  // picks the entries one by one
    QTest::keyClick(cbo->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(cbo->Text(), "K1");
    enter();
    EXPECT_EQ(cell(1, 1), "K1");
    EXPECT_EQ(cbo->ListCount(), 3);
}

TEST_F(Editing, ValueCheckByColumnTypeAndBounds)
{
    // Index, value with bounds and format, value without bounds, date, time.
    layout(integerArray({1, 0, 0, 4, 5}), 2);
    flx->setELST1(stringArray({"Nr", "m{t,1}c", "x", "Datum", "Zeit"}));
    flx->setELFORMAT(Variant::array({Variant::missing(), Variant::string("#0.000"), Variant::missing(), Variant::missing(),
                                     Variant::missing()}));
    struct Case {
        int col;
        int min, max;
        const char* typed;
        const char* box;    // nullptr: accepted
        const char* title;  // of the box
        const char* written;
    };
    const QString bounds010 = "Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 10";
    const Case cases[] = {
        {1, 0, 10, "15 ", "Zahlenwert außerhalb der vorgegeben Schranken:\nMinimum: 0, Maximum: 10", "Spalte m{t,1}c", nullptr},
        {1, 0, 20, "15 ", nullptr, nullptr, "15,000"},
        {1, 0, 10, "-0,5", "Minimum: 0, Maximum: 10", nullptr, nullptr},
        {1, 0, 10, "abc", "Eingegeber Wert ist kein gültiges Zahlenformat!", "Spalte m{t,1}c", nullptr},
        {1, 0, 10, "2.5", "kein gültiges Zahlenformat", nullptr, nullptr},  // the decimal comma is German
        {1, 0, 10, "2,5", nullptr, nullptr, "2,500"},
        {1, 0, 0, "Wort", nullptr, nullptr, "Wort"},  // bounds equal: no check, the format leaves a word
        {2, 0, 10, "Wort", "kein gültiges Zahlenformat", "Spalte x", nullptr},
        {0, 1, 10, "2,5", "Eingegeber Wert ist keine ganze Zahl!", "Indexspalte Nr", nullptr},
        {0, 1, 2, "2,5", "Minimum: 1, Maximum: 2", nullptr, nullptr},  // the bounds come first
        {0, 1, 10, "4", nullptr, nullptr, "4"},
        {3, 0, 0, "Wort", "Eingegeber Wert ist kein gültiges Datums- oder Zeitformat!", "Datumsspalte Datum", nullptr},
        {3, 5, 6, "08:30", nullptr, nullptr, "08:30"},  // a time counts as a date or time; no bounds
        {3, 0, 0, "1.3.2003", nullptr, nullptr, "1.3.2003"},
        {4, 0, 0, "25:00", "kein gültiges Datums- oder Zeitformat", "Uhrzeitspalte Zeit", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.typed) + " in column " + std::to_string(k.col));
        VariantArray min(5), max(5);
        min[k.col] = Variant::integer(static_cast<std::int16_t>(k.min));
        max[k.col] = Variant::integer(static_cast<std::int16_t>(k.max));
        flx->setELMIN(Variant::array(min));
        flx->setELMAX(Variant::array(max));
        grid->setRow(1);
        grid->setCol(k.col);  // index cells are fixed: reached from code, typed into like the others
        grid->setFocus();
        grid->setTextMatrix(1, k.col, "alt");
        if (k.box)
            boxes().answer(MsgResult::Ok, k.box, QString("MSFlexGrid / ") + (k.title ? k.title : ""));
        type(k.typed);
        enter();
        if (k.box) {
            EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
            EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
            EXPECT_TRUE(txt->isVisible());  // the edit stays open with the text as typed
            EXPECT_EQ(txt->text(), k.typed);
            EXPECT_EQ(cell(1, k.col), "alt");
            txt->clear();
            enter();
            EXPECT_FALSE(txt->isVisible());
        } else {
            EXPECT_FALSE(txt->isVisible());
            EXPECT_EQ(cell(1, k.col), k.written);
        }
    }
    EXPECT_EQ(boxes().boxes()[0].text, bounds010);
}

TEST_F(Editing, CopyAndPasteABlock)
{
    layout(integerArray({1, 0, 0, 0, 0}), 5);
    const char* block[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(1 + r, 1 + c, block[r][c]);

    // Drag over two rows and three columns, Ctrl+C.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, centre(1, 1));
    QMouseEvent move(QEvent::MouseMove, centre(2, 3), viewport()->mapToGlobal(centre(2, 3)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centre(2, 3));
    QTest::keyClick(grid->table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb\tc\nd\te\tf");
    EXPECT_FALSE(txt->isVisible());

    // Select another 2 x 3 block, Ctrl+V: filled cell for cell, unchecked and unformatted.
    click(3, 2);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(4, 4));
    QTest::keyClick(grid->table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column(2), QStringList({"b", "e", "a", "d", ""}));
    EXPECT_EQ(column(3), QStringList({"c", "f", "b", "e", ""}));
    EXPECT_EQ(column(4), QStringList({"", "", "c", "f", ""}));
    EXPECT_EQ(column(1), QStringList({"a", "d", "", "", ""}));

    // Text from elsewhere: what lies beyond the selection is dropped.
    QGuiApplication::clipboard()->setText("1\t2\t3\t4\r\n5\t6\t7\t8\r\n9\r\n");
    QTest::keyClick(grid->table(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(column(4), QStringList({"", "", "3", "7", ""}));
    EXPECT_EQ(cell(5, 2), "");
}

TEST_F(Editing, EnterInTheLowerRightCellAppendsARow)
{
    layout(integerArray({1, 0, 0}), 2);
    flx->AKTUALISIEREN();
    grid->setLeftCol(2);

    click(2, 2);
    type("5");
    enter();  // commits; the lower-right cell stays current
    EXPECT_EQ(cell(2, 2), "5");
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->Row(), 2);
    enter();  // Enter on the grid appends
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->LeftCol(), 1);
    EXPECT_EQ(column(0), QStringList({"0", "1", "2"}));
    EXPECT_FALSE(txt->isVisible());

    click(2, 2);  // not the lower-right cell: nothing
    enter();
    EXPECT_EQ(grid->Rows(), 4);

    flx->setEBOH(false);
    click(3, 2);
    enter();
    EXPECT_EQ(grid->Rows(), 4);
}

TEST_F(Editing, FillPointerAndANumberBeyondSinglePrecision)
{
    layout(integerArray({1, 0, 0}), 5);
    for (int r = 1; r <= 5; ++r)
        grid->setTextMatrix(r, 1, QString::number(r));
    grid->setRow(3);
    grid->setCol(1);
    grid->setRowSel(5);
    const double right = grid->CellLeft() + grid->CellWidth();
    flx->BEARBEITEN(-2, static_cast<float>(right - 0.05 * grid->CellWidth()));
    EXPECT_EQ(grid->MousePointer(), 2);  // near the right edge of the current cell
    flx->BEARBEITEN(-2, static_cast<float>(right - 0.5 * grid->CellWidth()));
    EXPECT_EQ(grid->MousePointer(), 0);
    flx->EINFUEGEN(-2);  // no fill without the fill pointer
    EXPECT_EQ(cell(4, 1), "4");
    flx->BEARBEITEN(-2, static_cast<float>(right - 0.05 * grid->CellWidth()));
    flx->EINFUEGEN(-2);
    EXPECT_EQ(column(1), QStringList({"1", "2", "3", "3", "3"}));
    EXPECT_EQ(grid->MousePointer(), 0);

    // A number too large for single precision: the run-time error box, the edit stays open.
    flx->setELMIN(integerArray({0, 0, 0}));
    flx->setELMAX(integerArray({0, 10, 0}));
    click(1, 1);
    boxes().answer(MsgResult::Ok, "VB-Fehler: 6\n", "MSFlexGrid / Einfügen");
    type("1e40");
    enter();
    EXPECT_TRUE(txt->isVisible());
    EXPECT_EQ(cell(1, 1), "1");
}

}  // namespace
