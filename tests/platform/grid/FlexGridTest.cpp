#include "testing/TestSupport.h"
// The grid control as its owner and its user see it: cells, selection, clipboard text,
// geometry in twips, scrolling by whole rows and columns, mouse and keys.
#include "platform/grid/FlexGrid.h"

#include "platform/core/VbError.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace velm;

namespace {

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        grid = new FlexGrid(window.get());
        grid->setGeometry(20, 30, 400, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Pixel point in the table's viewport at the centre of a cell.
    QPoint centre(int row, int col) const
    {
        const QRect r = grid->cellRect(row, col);
        return grid->table()->viewport()->mapFrom(grid, r.center());
    }
    QWidget* vp() const { return grid->table()->viewport(); }

    static int errorOf(const std::function<void()>& f) { return test::errorOf(f); }

    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
};

TEST_F(FlexGridTest, CellsRowsAndItems)
{
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->Cols(), 2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    grid->setCols(3);
    grid->setFixedCols(0);
    grid->setRows(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("%1/%2").arg(r).arg(c));
    EXPECT_EQ(grid->TextMatrix(2, 1), "2/1");

    grid->AddItem("a\tb\tc\td", 2);  // inserted before row 2; a fourth text is dropped
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(2, 0), "a");
    EXPECT_EQ(grid->TextMatrix(2, 2), "c");
    EXPECT_EQ(grid->TextMatrix(3, 1), "2/1");
    grid->AddItem("");
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->TextMatrix(5, 0), "");

    grid->RemoveItem(2);
    EXPECT_EQ(grid->TextMatrix(2, 1), "2/1");
    EXPECT_EQ(grid->Rows(), 5);

    EXPECT_EQ(errorOf([&] { grid->TextMatrix(5, 0); }), 381);
    EXPECT_EQ(errorOf([&] { grid->setTextMatrix(0, 3, "x"); }), 381);
    EXPECT_EQ(errorOf([&] { grid->setRows(0); }), 30009);  // below the fixed row
    grid->setRows(2);
    EXPECT_EQ(errorOf([&] { grid->RemoveItem(1); }), 30015);  // the last scrollable row stays
    EXPECT_EQ(errorOf([&] { grid->Index(); }), 343);
    grid->setIndex(0);
    EXPECT_EQ(grid->Index(), 0);
}

TEST_F(FlexGridTest, ClipCopiesAndFillsTheSelection)
{
    grid->setCols(5);
    grid->setRows(6);
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c < 5; ++c)
            grid->setTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    grid->setRow(2);
    grid->setCol(3);
    grid->setRowSel(1);  // the selection may run up and left from the current cell
    grid->setColSel(1);
    EXPECT_EQ(grid->Clip(), "11\t12\t13\n21\t22\t23");

    grid->setRow(4);
    grid->setCol(2);
    grid->setRowSel(5);
    grid->setColSel(4);
    grid->setClip("a\tb\tc\nd\te\tf\tg\nh\n");  // g and the third line lie beyond the selection
    EXPECT_EQ(grid->Clip(), "a\tb\tc\nd\te\tf");
    EXPECT_EQ(grid->TextMatrix(3, 2), "32");
    EXPECT_EQ(grid->TextMatrix(5, 1), "51");

    grid->setRow(1);
    grid->setCol(1);
    EXPECT_EQ(grid->RowSel(), 1);  // setting Row and Col makes the current cell the selection
    grid->setClip("x\ty\r\nz");
    EXPECT_EQ(grid->TextMatrix(1, 1), "x");
    EXPECT_EQ(grid->TextMatrix(1, 2), "12");
}

TEST_F(FlexGridTest, WidthsInTwipsAndCellGeometry)
{
    grid->setCols(4);
    grid->setRows(5);
    grid->setColWidth(1, 850);
    grid->setColWidth(2, 1418);
    EXPECT_DOUBLE_EQ(grid->ColWidth(1), 850);
    EXPECT_EQ(grid->table()->columnWidth(1), 57);  // 850 / 15, the nearest pixel
    EXPECT_EQ(grid->table()->columnWidth(2), 95);
    grid->setRowHeight(0, 600);
    EXPECT_DOUBLE_EQ(grid->RowHeight(0), 600);

    grid->setRow(2);
    grid->setCol(2);
    const QRect visual = grid->table()->visualRect(grid->table()->model()->index(2, 2));
    const QRect inGrid(grid->table()->viewport()->mapTo(grid, visual.topLeft()), visual.size());
    EXPECT_DOUBLE_EQ(grid->CellLeft(), inGrid.x() * 15.0);
    EXPECT_DOUBLE_EQ(grid->CellTop(), inGrid.y() * 15.0);
    EXPECT_DOUBLE_EQ(grid->CellWidth(), inGrid.width() * 15.0);
    EXPECT_EQ(inGrid.width(), 95 - 1);  // inside the grid line
    EXPECT_DOUBLE_EQ(grid->CellHeight(), inGrid.height() * 15.0);
    EXPECT_DOUBLE_EQ(grid->Left(), 300);
    EXPECT_DOUBLE_EQ(grid->Top(), 450);
}

TEST_F(FlexGridTest, MouseSelectsAndReports)
{
    grid->setCols(4);
    grid->setRows(5);
    QSignalSpy clicks(grid, &FlexGrid::clicked);
    QSignalSpy doubles(grid, &FlexGrid::doubleClicked);
    QSignalSpy enter(grid, &FlexGrid::enterCell);
    QSignalSpy downs(grid, &FlexGrid::mouseDown);

    QTest::mouseClick(vp(), Qt::LeftButton, {}, centre(3, 2));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(enter.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).toInt(), 1);
    const QPoint inGrid = grid->table()->viewport()->mapTo(grid, centre(3, 2));
    EXPECT_FLOAT_EQ(downs.at(0).at(2).toFloat(), inGrid.x() * 15.0f);

    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ShiftModifier, centre(4, 3));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 4);
    EXPECT_EQ(grid->ColSel(), 3);

    // Dragging from one cell to another selects the rectangle between them.
    QTest::mousePress(vp(), Qt::LeftButton, {}, centre(1, 1));
    QMouseEvent move(QEvent::MouseMove, centre(2, 3), vp()->mapToGlobal(centre(2, 3)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp(), &move);
    QTest::mouseRelease(vp(), Qt::LeftButton, {}, centre(2, 3));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->RowSel(), 2);
    EXPECT_EQ(grid->ColSel(), 3);

    // A fixed cell is not selected by a click.
    QTest::mouseClick(vp(), Qt::LeftButton, {}, centre(0, 2));
    EXPECT_EQ(grid->Row(), 1);

    clicks.clear();
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, centre(2, 2));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(FlexGridTest, KeysMoveTheCellAndReportCharacters)
{
    grid->setCols(4);
    grid->setRows(5);
    grid->setFocus();
    QSignalSpy downs(grid, &FlexGrid::keyDown);
    QSignalSpy chars(grid, &FlexGrid::keyPress);

    QTest::keyClick(grid->table(), Qt::Key_Down);
    QTest::keyClick(grid->table(), Qt::Key_Right);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    QTest::keyClick(grid->table(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 3);
    QTest::keyClick(grid->table(), Qt::Key_Up);
    QTest::keyClick(grid->table(), Qt::Key_Up);
    QTest::keyClick(grid->table(), Qt::Key_Up);  // stops at the first scrollable row
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(downs.count(), 7);  // Shift itself is a key too
    EXPECT_EQ(downs.at(0).at(0).toInt(), 40);
    EXPECT_TRUE(chars.isEmpty());  // arrows type nothing

    QTest::keyClick(grid->table(), Qt::Key_7);
    QTest::keyClick(grid->table(), Qt::Key_Return);
    QTest::keyClick(grid->table(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(grid->table(), Qt::Key_Space);
    ASSERT_EQ(chars.count(), 4);
    EXPECT_EQ(chars.at(0).at(0).toInt(), '7');
    EXPECT_EQ(chars.at(1).at(0).toInt(), 13);
    EXPECT_EQ(chars.at(2).at(0).toInt(), 3);
    EXPECT_EQ(chars.at(3).at(0).toInt(), 32);
    EXPECT_EQ(downs.last().at(0).toInt(), 32);
    EXPECT_EQ(downs.at(downs.count() - 2).at(0).toInt(), 67);
    EXPECT_EQ(downs.at(downs.count() - 2).at(1).toInt(), 2);
}

TEST_F(FlexGridTest, ScrollsByWholeRowsAndKeepsFixedCellsInView)
{
    grid->setCols(12);
    grid->setRows(60);
    for (int r = 0; r < 60; ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    QSignalSpy scrolls(grid, &FlexGrid::scrolled);
    const QRect header = grid->cellRect(0, 3);
    EXPECT_TRUE(grid->RowIsVisible(1));
    EXPECT_FALSE(grid->RowIsVisible(59));

    grid->setTopRow(10);
    EXPECT_EQ(grid->TopRow(), 10);
    EXPECT_EQ(scrolls.count(), 1);
    EXPECT_FALSE(grid->RowIsVisible(9));
    EXPECT_TRUE(grid->RowIsVisible(0));
    EXPECT_TRUE(grid->RowIsVisible(10));
    EXPECT_EQ(grid->cellRect(0, 3), header);  // the header row stays where it was
    EXPECT_EQ(grid->cellRect(10, 3).top(), header.bottom() + 2);  // below the grid line

    grid->setLeftCol(3);
    EXPECT_FALSE(grid->ColIsVisible(2));
    EXPECT_TRUE(grid->ColIsVisible(0));
    EXPECT_TRUE(grid->ColIsVisible(3));
    EXPECT_FALSE(grid->ColIsVisible(11));
    EXPECT_EQ(grid->cellRect(12, 0).width(), grid->table()->columnWidth(0) - 1);

    grid->setTopRow(59);  // no further than the last row at the bottom
    EXPECT_LT(grid->TopRow(), 59);
    EXPECT_TRUE(grid->RowIsVisible(59));

    // Moving the current cell below the last row in view scrolls it into view.
    grid->setTopRow(1);
    grid->setLeftCol(1);
    grid->setFocus();
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(grid->table(), Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 31);
    EXPECT_TRUE(grid->RowIsVisible(31));
    EXPECT_GT(grid->TopRow(), 1);

    // Rows added and removed keep the scrolled position and the texts in order.
    const int top = grid->TopRow();
    grid->AddItem("new", 2);
    EXPECT_EQ(grid->TopRow(), top);
    EXPECT_EQ(grid->TextMatrix(3, 0), "2");
    grid->RemoveItem(2);
    EXPECT_EQ(grid->TextMatrix(2, 0), "2");

    QWheelEvent wheel(QPointF(50, 50), vp()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp(), &wheel);
    EXPECT_EQ(grid->TopRow(), top - 3);
}

TEST_F(FlexGridTest, EnabledAndColours)
{
    EXPECT_TRUE(grid->Enabled());
    EXPECT_EQ(grid->BackColor(), FlexGrid::SystemWindow);
    grid->setBackColor(grid->BackColorFixed());
    grid->setEnabled(false);
    EXPECT_FALSE(grid->Enabled());
    EXPECT_EQ(grid->BackColor(), FlexGrid::SystemButtonFace);
    window->setEnabled(false);
    window->setEnabled(true);
    EXPECT_FALSE(grid->Enabled());  // the grid's own flag, not its window's
    EXPECT_EQ(FlexGrid::toQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(FlexGrid::toQColor(0xFF0000), QColor(0, 0, 255));

    grid->setToolTipText("Spalte");
    EXPECT_EQ(grid->ToolTipText(), "Spalte");
    grid->setMousePointer(2);
    EXPECT_EQ(grid->MousePointer(), 2);
    EXPECT_EQ(grid->table()->viewport()->cursor().shape(), Qt::CrossCursor);
}

}  // namespace

// Paint regions of the cell area as the grid asks for them.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Cells written in a quiet scope are painted at its end, and only those that look different.
TEST_F(FlexGridTest, QuietCellsPaintOnlyWhatChanged)
{
    grid->setCols(3);
    grid->setRows(4);
    grid->setTextMatrix(1, 1, QStringLiteral("1,000"));
    grid->setTextMatrix(2, 1, QStringLiteral("2,000"));
    QTest::qWait(50);  // every paint the set-up asked for done
    auto cellOnViewport = [&](int r, int c) {
        const QRect g = grid->cellRect(r, c);
        return QRect(vp()->mapFrom(grid, g.topLeft()), g.size()).adjusted(2, 2, -2, -2);
    };

    PaintRegions paints(vp());
    {
        const FlexGrid::QuietCells quiet(*grid);
        grid->setTextMatrix(1, 1, QStringLiteral("1"));      // written, then formatted back
        grid->setTextMatrix(1, 1, QStringLiteral("1,000"));
        grid->setTextMatrix(2, 1, QStringLiteral("2"));      // changed
        grid->setTextMatrix(3, 2, QStringLiteral("neu"));    // a cell that held nothing
        QCoreApplication::processEvents();
        EXPECT_TRUE(paints.painted.isEmpty());
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(paints.painted.intersects(cellOnViewport(1, 1)));
    EXPECT_TRUE(paints.painted.contains(cellOnViewport(2, 1)));
    EXPECT_TRUE(paints.painted.contains(cellOnViewport(3, 2)));
    EXPECT_EQ(grid->TextMatrix(2, 1), "2");

    // Painted in between (a window moved over it): what it showed then is painted over.
    QTest::qWait(20);
    paints.painted = QRegion();
    {
        const FlexGrid::QuietCells quiet(*grid);
        grid->setTextMatrix(1, 1, QStringLiteral("1"));
        vp()->repaint();
        grid->setTextMatrix(1, 1, QStringLiteral("1,000"));
        paints.painted = QRegion();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.contains(cellOnViewport(1, 1)));

    // Rows added in the scope: every cell is painted again.
    paints.painted = QRegion();
    {
        const FlexGrid::QuietCells quiet(*grid);
        grid->setTextMatrix(1, 1, QStringLiteral("1,000"));
        grid->setRows(5);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.contains(cellOnViewport(1, 1)));
}
