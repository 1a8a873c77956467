/*
 * Shows a grid of text cells with fixed rows and columns on a QTableWidget child, with sizes given
 * in twips. Scrolling hides the rows from fixedRows_ up to topRow_ and the columns from fixedCols_
 * up to leftCol_; the scroll bars count rows and columns, not pixels. Code that changes the counts
 * therefore shows the hidden band, resets the scroll position, changes the table and then calls
 * applyScroll and updateScrollBars. The mouse and key handlers move the current cell or the
 * selection and emit the signals. styleCell derives a cell's look from the grid's fields, not from
 * the table items.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/core/VbError.h"
#include "platform/grid/FlexGridTable.h"
#include "platform/core/Variant.h"
#include "platform/grid/VbKeys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velm {

namespace {

// At 96 dots to the inch a pixel is 15 twips, so a new column is 960 / 15 = 64 pixels wide.
constexpr double DefaultColTwips = 960;

Qt::CursorShape cursorFor(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    // Unlisted numbers get the arrow. 0 does not reach this function, as setMousePointer handles
    // it first.
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

// Takes two kinds of colour. With the top bit set, the low byte picks a colour of the application
// palette; otherwise the bytes are red, green and blue from the lowest up, so 0xFF8000 is red 0,
// green 128, blue 255.
QColor FlexGrid::toQColor(std::int32_t colour)
{
    // Colours with the top bit set are negative as signed numbers; unsigned, the mask and shifts
    // work on plain bits.
    const auto u = static_cast<std::uint32_t>(colour);
    if (u & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (u & 0xFFu) {
        case 0x05: return p.color(QPalette::Base);
        case 0x08: return p.color(QPalette::Text);
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x0F: return p.color(QPalette::Button);
        case 0x10: return p.color(QPalette::Mid);
        case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x14: return p.color(QPalette::Light);
        case 0x15: return p.color(QPalette::Dark);
        case 0x18: return p.color(QPalette::ToolTipBase);
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(u & 0xFFu, (u >> 8) & 0xFFu, (u >> 16) & 0xFFu);
}

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent)
{
    table_ = new FlexGridTable(this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_, 0, 0);
    layout->addWidget(vbar_, 0, 1);
    layout->addWidget(hbar_, 1, 0);
    vbar_->hide();
    hbar_->hide();
    // Focus given to the grid goes on to the table, whose key events drive the current cell.
    setFocusProxy(table_);
    setFocusPolicy(Qt::StrongFocus);
    // setValue called from code emits valueChanged too. updatingBars_ marks those calls, so only
    // movements from outside the update code scroll the grid.
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!updatingBars_)
            setTopRow(v);
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!updatingBars_)
            setLeftCol(v);
    });
    updateRowHeights();
    syncPalette();
    // The original control starts with 2 rows and 2 columns, one of each fixed.
    setCols(2);
    setRows(2);
    // The counts have to be set before this, as more fixed rows than rows are refused. The call
    // also lifts a current row of 0 to 1, out of the fixed area.
    setFixedRows(1);
    setFixedCols(1);
}

FlexGrid::~FlexGrid() = default;

QTableWidget* FlexGrid::table() const { return table_; }

// ---------------------------------------------------------------- cells

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= rows_)
        throw VbError(vberr::InvalidPropertyIndex);
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= cols_)
        throw VbError(vberr::InvalidPropertyIndex);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = table_->item(row, col);
    // A cell without text may have no item at all, which reads as empty.
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    QTableWidgetItem* it = table_->item(row, col);
    // Inside a QuietCells section the text from before the first write is kept; try_emplace leaves
    // it alone on later writes, so endQuiet can compare the final text with it. The key holds the
    // row in the upper 32 bits and the column in the lower.
    if (quiet_ && !quietAll_)
        shownText_.try_emplace(std::uint64_t(row) << 32 | std::uint32_t(col), it ? it->text() : QString());
    if (it) {
        it->setText(text);
    } else if (!text.isEmpty()) {
        auto* item = new QTableWidgetItem(text);
        // Enabled only: the table can neither select nor edit the cell itself, as the grid keeps
        // its own selection.
        item->setFlags(Qt::ItemIsEnabled);
        table_->setItem(row, col, item);
    }
}

QString FlexGrid::Text() const { return TextMatrix(row_, col_); }
void FlexGrid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

void FlexGrid::setRows(int rows)
{
    if (rows < fixedRows_ || rows < 0)
        throw VbError(vberr::InvalidRowValue);
    if (rows == rows_)
        return;
    // A new row count can make recorded cell positions meaningless, so the section ends with a
    // full repaint.
    if (quiet_)
        quietAll_ = true;
    const int top = topRow_, left = leftCol_;
    // Must run while topRow_ still has its old value, because the hidden band is worked out from
    // it. Otherwise rows would stay hidden with nothing left to show them again.
    hideScrolledRows(false);
    topRow_ = fixedRows_;
    table_->setRowCount(rows);
    rows_ = rows;
    if (rows_ > 0) {
        // A current cell or selection end behind the new last row moves up to it, without any cell
        // signal.
        row_ = std::min(row_, rows_ - 1);
        rowSel_ = std::min(rowSel_, rows_ - 1);
    } else {
        row_ = rowSel_ = 0;
    }
    applyScroll(top, left, false);
    updateScrollBars();
    // Compared here rather than in applyScroll: topRow_ was reset in between, so applyScroll would
    // report a scroll even when the grid returns to the same row.
    if (top != topRow_)
        emit scrolled();
}

void FlexGrid::setCols(int cols)
{
    if (cols < fixedCols_ || cols < 0)
        throw VbError(vberr::InvalidColValue);
    if (cols == cols_)
        return;
    if (quiet_)
        quietAll_ = true;
    const int top = topRow_, left = leftCol_;
    hideScrolledCols(false);
    leftCol_ = fixedCols_;
    table_->setColumnCount(cols);
    const int old = cols_;
    cols_ = cols;
    // Columns that are cut off lose their width and alignment; when they come back they start with
    // the defaults.
    colTwips_.resize(cols, DefaultColTwips);
    // 9 lets styleCell align by content. The 1 for fixed cells below means left and vertically
    // centred.
    colAlignment_.resize(cols, 9);
    fixedAlignment_.resize(cols, 1);
    for (int c = old; c < cols; ++c)
        table_->setColumnWidth(c, static_cast<int>(std::lround(colTwips_[c] / twipsPerPixelX())));
    if (cols_ > 0) {
        col_ = std::min(col_, cols_ - 1);
        colSel_ = std::min(colSel_, cols_ - 1);
    } else {
        col_ = colSel_ = 0;
    }
    applyScroll(top, left, false);
    updateScrollBars();
    if (left != leftCol_)
        emit scrolled();
}

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > rows_)
        throw VbError(vberr::InvalidPropertyValue);
    // The old band is shown with the old limits before both change. The grid then starts
    // unscrolled, with topRow_ at the first row that is not fixed.
    hideScrolledRows(false);
    fixedRows_ = n;
    topRow_ = n;
    hideScrolledRows(true);
    // The current cell and the selection end are pushed out of the fixed area, unless every row is
    // fixed and there is nowhere to go.
    if (n < rows_) {
        if (row_ < n)
            row_ = n;
        if (rowSel_ < n)
            rowSel_ = n;
    }
    updateScrollBars();
    repaintCells();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > cols_)
        throw VbError(vberr::InvalidPropertyValue);
    hideScrolledCols(false);
    fixedCols_ = n;
    leftCol_ = n;
    hideScrolledCols(true);
    if (n < cols_) {
        if (col_ < n)
            col_ = n;
        if (colSel_ < n)
            colSel_ = n;
    }
    updateScrollBars();
    repaintCells();
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // -1 appends. An index equal to rows_ does the same; anything beyond is refused.
    if (index == -1)
        index = rows_;
    if (index < 0 || index > rows_)
        throw VbError(vberr::InvalidRowValue);
    const int top = topRow_, left = leftCol_;
    hideScrolledRows(false);
    topRow_ = fixedRows_;
    table_->insertRow(index);
    ++rows_;
    if (!item.isEmpty()) {
        const QStringList cells = item.split(QLatin1Char('\t'));
        // Surplus fields are dropped and missing ones leave their cells empty: "a", "b", "c" in a
        // grid of two columns fills in "a" and "b".
        for (int c = 0; c < cols_ && c < cells.size(); ++c)
            setTextMatrix(index, c, cells.at(c));
    }
    // row_ and rowSel_ keep their numbers, so after an insertion above them they stand on the row
    // that used to be one higher up.
    applyScroll(top, left, false);
    updateScrollBars();
    repaintCells();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    // At least one row that is not fixed has to remain; removing a fixed row is not subject to
    // this check.
    if (index >= fixedRows_ && rows_ - fixedRows_ <= 1)
        throw VbError(vberr::CannotRemoveLastRow);
    const int top = topRow_, left = leftCol_;
    hideScrolledRows(false);
    topRow_ = fixedRows_;
    table_->removeRow(index);
    --rows_;
    row_ = std::min(row_, rows_ - 1);
    rowSel_ = std::min(rowSel_, rows_ - 1);
    applyScroll(top, left, false);
    updateScrollBars();
    if (top != topRow_)
        emit scrolled();
    repaintCells();
}

QString FlexGrid::Clip() const
{
    if (rows_ == 0 || cols_ == 0)
        return QString();
    // The selection may run either way from the current cell: row_ 5 with rowSel_ 3 gives the rows
    // 3 to 5.
    const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    QString out;
    for (int r = r0; r <= r1; ++r) {
        if (r > r0)
            out += QLatin1Char('\n');
        for (int c = c0; c <= c1; ++c) {
            if (c > c0)
                out += QLatin1Char('\t');
            out += TextMatrix(r, c);
        }
    }
    return out;
}

void FlexGrid::setClip(const QString& text)
{
    if (rows_ == 0 || cols_ == 0)
        return;
    const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    QString t = text;
    // Pairs go first. If the single carriage returns were replaced before them, each pair would
    // become two line breaks and add an empty row.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();  // the line break that ends the last row
    // Text beyond the selection is ignored, and selected cells for which there is no text keep
    // what they have.
    for (int i = 0; i < lines.size() && r0 + i <= r1; ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && c0 + j <= c1; ++j)
            setTextMatrix(r0 + i, c0 + j, cells.at(j));
    }
}

// ---------------------------------------------------------------- current cell and selection

void FlexGrid::setRow(int row)
{
    checkRow(row);
    // Even when the row stays the same, this shrinks the selection to the current cell. A range is
    // therefore made by setting Row and Col first and RowSel and ColSel after them.
    moveCurrent(row, col_, false, true);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    moveCurrent(row_, col, false, true);
}

void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    setSelection(row_, col_, row, colSel_);
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    setSelection(row_, col_, rowSel_, col);
}

void FlexGrid::moveCurrent(int row, int col, bool extend, bool scrollIntoView)
{
    if (extend) {
        // The current cell stays as the anchor; only the far end of the selection moves.
        setSelection(row_, col_, row, col);
    } else if (row != row_ || col != col_) {
        // leaveCell is sent while row_ and col_ still name the old cell, the other signals once
        // they name the new one. A current cell that a leaveCell handler sets is overwritten by
        // the lines that follow.
        emit leaveCell();
        row_ = row;
        col_ = col;
        rowSel_ = row;
        colSel_ = col;
        repaintCells();
        emit enterCell();
        emit rowColChanged();
        emit selChanged();
    } else {
        // The cell stays the same, so there is no leaving or entering, but a wider selection
        // shrinks to it.
        setSelection(row, col, row, col);
    }
    if (scrollIntoView)
        ensureVisible(row, col);
}

void FlexGrid::setSelection(int row, int col, int rowSel, int colSel)
{
    // Only a real difference repaints and signals, so dragging within one cell stays silent.
    const bool changed = row != row_ || col != col_ || rowSel != rowSel_ || colSel != colSel_;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (changed) {
        repaintCells();
        emit selChanged();
    }
}

// ---------------------------------------------------------------- scrolling

int FlexGrid::viewportHeight() const
{
    // Worked out from the grid's own size, so it does not depend on the layout having placed the
    // table after a bar came or went. isHidden is used because isVisible is false as long as the
    // window is not shown.
    return std::max(0, height() - 2 * table_->frameWidth() - (hbar_->isHidden() ? 0 : hbar_->sizeHint().height()));
}

int FlexGrid::viewportWidth() const
{
    return std::max(0, width() - 2 * table_->frameWidth() - (vbar_->isHidden() ? 0 : vbar_->sizeHint().width()));
}

void FlexGrid::hideScrolledRows(bool hide)
{
    // The band depends on the present topRow_, so callers show it before they change that value
    // and hide it afterwards.
    for (int r = fixedRows_; r < topRow_ && r < rows_; ++r)
        table_->setRowHidden(r, hide);
}

void FlexGrid::hideScrolledCols(bool hide)
{
    for (int c = fixedCols_; c < leftCol_ && c < cols_; ++c)
        table_->setColumnHidden(c, hide);
}

// Finds the first row of the last page by adding up heights from the bottom. With 10 rows of 20
// pixels, 1 fixed, in 100 pixels, 80 remain: rows 9 to 6 fill them, row 5 no longer fits, and the
// result is 6. When everything fits it is fixedRows_, meaning no scrolling.
int FlexGrid::maxTopRow() const
{
    int avail = viewportHeight();
    for (int r = 0; r < fixedRows_; ++r)
        avail -= static_cast<int>(std::lround(RowHeight(r) / twipsPerPixelY()));
    int sum = 0;
    for (int r = rows_ - 1; r >= fixedRows_; --r) {
        sum += static_cast<int>(std::lround(RowHeight(r) / twipsPerPixelY()));
        // The min covers a last row taller than the free space: r + 1 would lie behind the end, so
        // the last row itself becomes the top.
        if (sum > avail)
            return std::min(r + 1, rows_ - 1);
    }
    return fixedRows_;
}

int FlexGrid::maxLeftCol() const
{
    int avail = viewportWidth();
    for (int c = 0; c < fixedCols_; ++c)
        avail -= static_cast<int>(std::lround(colTwips_[c] / twipsPerPixelX()));
    int sum = 0;
    for (int c = cols_ - 1; c >= fixedCols_; --c) {
        sum += static_cast<int>(std::lround(colTwips_[c] / twipsPerPixelX()));
        if (sum > avail)
            return std::min(c + 1, cols_ - 1);
    }
    return fixedCols_;
}

void FlexGrid::applyScroll(int topRow, int leftCol, bool notify)
{
    // std::clamp needs a lower bound that does not exceed the upper one, which the inner max
    // ensures. A request past the last page ends at that page.
    const int top = std::clamp(topRow, fixedRows_, std::max(fixedRows_, maxTopRow()));
    const int left = std::clamp(leftCol, fixedCols_, std::max(fixedCols_, maxLeftCol()));
    if (top == topRow_ && left == leftCol_)
        return;
    // Only the rows between the old and the new top change their state; the others are already
    // right.
    if (top > topRow_) {
        for (int r = topRow_; r < top; ++r)
            table_->setRowHidden(r, true);
    } else {
        for (int r = top; r < topRow_; ++r)
            table_->setRowHidden(r, false);
    }
    if (left > leftCol_) {
        for (int c = leftCol_; c < left; ++c)
            table_->setColumnHidden(c, true);
    } else {
        for (int c = left; c < leftCol_; ++c)
            table_->setColumnHidden(c, false);
    }
    topRow_ = top;
    leftCol_ = left;
    // The bars follow the grid here, and without the flag their signals would call setTopRow and
    // setLeftCol again.
    updatingBars_ = true;
    vbar_->setValue(topRow_);
    hbar_->setValue(leftCol_);
    updatingBars_ = false;
    if (notify)
        emit scrolled();
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // A row in the fixed area or past the last page is no error; applyScroll moves it into range.
    applyScroll(row, leftCol_, true);
}

void FlexGrid::setLeftCol(int col)
{
    checkCol(col);
    applyScroll(topRow_, col, true);
}

void FlexGrid::ensureVisible(int row, int col)
{
    int top = topRow_, left = leftCol_;
    // Fixed rows do not scroll, so a cell in one leaves the top row as it is.
    if (row >= fixedRows_) {
        if (row < topRow_) {
            top = row;
        } else {
            // Walks up from the wanted row until the space is used up; t + 1 is then the lowest
            // top that shows the row in full. With 1 fixed row, 20-pixel rows and 100 pixels, row
            // 9 gives t = 5 and a top of 6.
            int avail = viewportHeight();
            for (int r = 0; r < fixedRows_; ++r)
                avail -= static_cast<int>(std::lround(RowHeight(r) / twipsPerPixelY()));
            int sum = 0, t = row;
            while (t >= fixedRows_) {
                sum += static_cast<int>(std::lround(RowHeight(t) / twipsPerPixelY()));
                if (sum > avail)
                    break;
                --t;
            }
            // The max keeps the grid still when the row is already in full view; the min keeps a
            // row taller than the space from being scrolled past.
            top = std::max(topRow_, std::min(row, t + 1));
        }
    }
    if (col >= fixedCols_) {
        if (col < leftCol_) {
            left = col;
        } else {
            int avail = viewportWidth();
            for (int c = 0; c < fixedCols_; ++c)
                avail -= static_cast<int>(std::lround(colTwips_[c] / twipsPerPixelX()));
            int sum = 0, l = col;
            while (l >= fixedCols_) {
                sum += static_cast<int>(std::lround(colTwips_[l] / twipsPerPixelX()));
                if (sum > avail)
                    break;
                --l;
            }
            // The same rule sideways: no movement for a column in full view, and one that is too
            // wide becomes the left column.
            left = std::max(leftCol_, std::min(col, l + 1));
        }
    }
    applyScroll(top, left, true);
}

bool FlexGrid::RowIsVisible(int row) const
{
    checkRow(row);
    if (row >= fixedRows_ && row < topRow_)
        return false;
    // Only the upper edge is tested, so a row cut off at the bottom counts as visible.
    return table_->rowViewportPosition(row) < viewportHeight();
}

bool FlexGrid::ColIsVisible(int col) const
{
    checkCol(col);
    if (col >= fixedCols_ && col < leftCol_)
        return false;
    return table_->columnViewportPosition(col) < viewportWidth();
}

void FlexGrid::updateScrollBars()
{
    if (updatingBars_)
        return;
    updatingBars_ = true;
    // Each bar takes space from the other direction: a horizontal bar that appears lowers the
    // height and may make the vertical one necessary. The second pass settles this.
    for (int pass = 0; pass < 2; ++pass) {
        vbar_->setVisible(maxTopRow() > fixedRows_);
        hbar_->setVisible(maxLeftCol() > fixedCols_);
    }
    const int maxTop = std::max(fixedRows_, maxTopRow());
    const int maxLeft = std::max(fixedCols_, maxLeftCol());
    vbar_->setRange(fixedRows_, maxTop);
    // The page is the number of rows on the last page: 10 rows with a highest top of 6 give 4.
    // PageUp and PageDown in tableKeyPress use the same step.
    vbar_->setPageStep(std::max(1, (maxTop > fixedRows_ ? rows_ - maxTop : 1)));
    hbar_->setRange(fixedCols_, maxLeft);
    hbar_->setPageStep(std::max(1, (maxLeft > fixedCols_ ? cols_ - maxLeft : 1)));
    vbar_->setValue(topRow_);
    hbar_->setValue(leftCol_);
    updatingBars_ = false;
    // A grown window may show rows that were scrolled away.
    applyScroll(topRow_, leftCol_, true);
}

// ---------------------------------------------------------------- geometry

double FlexGrid::twipsPerPixelX() const { return 1440.0 / std::max(1, logicalDpiX()); }
// An inch has 1440 twips, so 96 dots to the inch give 15 twips per pixel. The max avoids a
// division by zero.
double FlexGrid::twipsPerPixelY() const { return 1440.0 / std::max(1, logicalDpiY()); }

QRect FlexGrid::cellRect(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    // A scrolled-away cell has no place on the screen and gives an empty rectangle.
    if ((row >= fixedRows_ && row < topRow_) || (col >= fixedCols_ && col < leftCol_))
        return QRect();
    // The cell inside its grid lines, as the table paints it.
    const QRect r = table_->visualRect(table_->model()->index(row, col));
    // The table counts from its viewport, callers from the grid's corner, so the corner is
    // converted.
    return QRect(table_->viewport()->mapTo(this, r.topLeft()), r.size());
}

void FlexGrid::showCurrentCell()
{
    // Reading a cell's position or size may thus scroll the grid and emit scrolled. Without it, a
    // scrolled-away current cell would measure 0. In a grid without cells nothing scrolls, and
    // cellRect raises the index error.
    if (rows_ > 0 && cols_ > 0 && (!RowIsVisible(row_) || !ColIsVisible(col_)))
        ensureVisible(row_, col_);
}

double FlexGrid::CellLeft()
{
    showCurrentCell();
    return cellRect(row_, col_).x() * twipsPerPixelX();
}

double FlexGrid::CellTop()
{
    showCurrentCell();
    return cellRect(row_, col_).y() * twipsPerPixelY();
}

double FlexGrid::CellWidth()
{
    showCurrentCell();
    return cellRect(row_, col_).width() * twipsPerPixelX();
}

double FlexGrid::CellHeight()
{
    showCurrentCell();
    return cellRect(row_, col_).height() * twipsPerPixelY();
}

double FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    return colTwips_[col];
}

void FlexGrid::setColWidth(int col, double twips)
{
    checkCol(col);
    if (twips < 0)
        throw VbError(vberr::InvalidPropertyValue);
    // The exact value is kept, so ColWidth returns what was set; rounding to pixels affects only
    // the table.
    colTwips_[col] = twips;
    table_->setColumnWidth(col, static_cast<int>(std::lround(twips / twipsPerPixelX())));
    updateScrollBars();
}

double FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    const QHeaderView* h = table_->verticalHeader();
    if (h->isSectionHidden(row)) {
        // A scrolled-away row keeps its height; the table reports 0 for it.
        table_->setRowHidden(row, false);
        const int px = h->sectionSize(row);
        table_->setRowHidden(row, true);
        return px * twipsPerPixelY();
    }
    return h->sectionSize(row) * twipsPerPixelY();
}

void FlexGrid::setRowHeight(int row, double twips)
{
    checkRow(row);
    if (twips < 0)
        throw VbError(vberr::InvalidPropertyValue);
    // A scrolled-away row is shown for a moment so that the table takes the new height, then
    // hidden again to keep the scrolled band intact.
    const bool hidden = table_->verticalHeader()->isSectionHidden(row);
    if (hidden)
        table_->setRowHidden(row, false);
    // Unlike column widths, heights are kept only in the table, in whole pixels: at 15 twips per
    // pixel, 400 becomes 27 pixels and reads back as 405.
    table_->setRowHeight(row, static_cast<int>(std::lround(twips / twipsPerPixelY())));
    if (hidden)
        table_->setRowHidden(row, true);
    updateScrollBars();
}

double FlexGrid::Left() const { return x() * twipsPerPixelX(); }
double FlexGrid::Top() const { return y() * twipsPerPixelY(); }
double FlexGrid::Width() const { return width() * twipsPerPixelX(); }
double FlexGrid::Height() const { return height() * twipsPerPixelY(); }

// ---------------------------------------------------------------- looks

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return colAlignment_[col];
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    // 0 to 8 are fixed positions, 9 aligns by content; styleCell takes them apart.
    if (alignment < 0 || alignment > 9)
        throw VbError(vberr::InvalidPropertyValue);
    if (colAlignment_[col] == alignment)
        return;
    colAlignment_[col] = alignment;
    repaintCells();
}

int FlexGrid::FixedAlignment(int col) const
{
    checkCol(col);
    return fixedAlignment_[col];
}

void FlexGrid::setFixedAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < 0 || alignment > 9)
        throw VbError(vberr::InvalidPropertyValue);
    if (fixedAlignment_[col] == alignment)
        return;
    fixedAlignment_[col] = alignment;
    repaintCells();
}

void FlexGrid::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    // 0 removes the cursor, so the viewport shows that of its parent again.
    if (pointer == 0)
        table_->viewport()->unsetCursor();
    else
        table_->viewport()->setCursor(cursorFor(pointer));
}

void FlexGrid::setBackColor(std::int32_t colour)
{
    // An unchanged colour returns early, which also spares a QuietCells section the full repaint
    // that repaintCells would cause.
    if (backColor_ == colour)
        return;
    backColor_ = colour;
    repaintCells();
}

void FlexGrid::setBackColorFixed(std::int32_t colour)
{
    if (backColorFixed_ == colour)
        return;
    backColorFixed_ = colour;
    repaintCells();
}

void FlexGrid::setBackColorBkg(std::int32_t colour)
{
    backColorBkg_ = colour;
    syncPalette();
}

void FlexGrid::setForeColor(std::int32_t colour)
{
    if (foreColor_ == colour)
        return;
    foreColor_ = colour;
    repaintCells();
}

void FlexGrid::setForeColorFixed(std::int32_t colour)
{
    if (foreColorFixed_ == colour)
        return;
    foreColorFixed_ = colour;
    repaintCells();
}

int FlexGrid::Index() const
{
    // A negative index_ marks a grid that is not part of a control array.
    if (index_ < 0)
        throw VbError(vberr::ObjectNotAnArray);
    return index_;
}

void FlexGrid::setToolTipText(const QString& text)
{
    toolTip_ = text;
    setToolTip(text);
}

void FlexGrid::syncPalette()
{
    QPalette p = table_->palette();
    // The base colour fills the table area that no cell covers. Cells get their background from
    // styleCell instead.
    p.setColor(QPalette::All, QPalette::Base, toQColor(backColorBkg_));
    table_->setPalette(p);
}

void FlexGrid::updateRowHeights()
{
    // The text height plus 4 pixels, so a font 16 pixels high gives rows of 20. Heights set before
    // with setRowHeight are overwritten.
    const int px = QFontMetrics(font()).height() + 4;
    QHeaderView* h = table_->verticalHeader();
    h->setDefaultSectionSize(px);
    for (int r = 0; r < rows_; ++r) {
        if (h->isSectionHidden(r)) {
            table_->setRowHidden(r, false);
            h->resizeSection(r, px);
            table_->setRowHidden(r, true);
        } else {
            h->resizeSection(r, px);
        }
    }
}

void FlexGrid::repaintCells()
{
    // A change that is not just the text of single cells makes the recorded list insufficient. The
    // flag stops further recording and has endQuiet repaint everything.
    if (quiet_)
        quietAll_ = true;
    table_->viewport()->update();
}

FlexGrid::QuietCells::QuietCells(FlexGrid& grid) : grid_(grid)
{
    // Sections may be nested: only the outermost one becomes the owner, and the inner ones neither
    // reset the flags nor end the quiet state.
    if (grid_.quiet_)
        return;
    owner_ = true;
    grid_.quiet_ = true;
    grid_.quietAll_ = false;
    grid_.quietPainted_ = false;
}

FlexGrid::QuietCells::~QuietCells()
{
    if (owner_)
        grid_.endQuiet();
}

void FlexGrid::endQuiet()
{
    quiet_ = false;
    if (quietAll_) {
        table_->viewport()->update();
    } else {
        // A cell that went from "5" to "7" and back to "5" needs no update. With quietPainted_ set
        // the comparison does not count, and each recorded cell is passed on.
        for (const auto& [key, before] : shownText_) {
            const int row = int(key >> 32);
            const int col = int(key & 0xFFFFFFFFu);
            const QTableWidgetItem* it = table_->item(row, col);
            if (quietPainted_ || (it ? it->text() : QString()) != before)
                table_->showCellChanged(row, col);
        }
    }
    shownText_.clear();
}

void FlexGrid::styleCell(QStyleOptionViewItem& o, int row, int col) const
{
    // The table's counts change shortly before rows_ and cols_ do, so a cell the grid does not
    // count yet is left as it is.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return;
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    int a = fixed ? fixedAlignment_[col] : colAlignment_[col];
    if (a == 9) {
        double d = 0;
        // Text that reads as a number goes to the right, other text to the left, both vertically
        // centred. o.text has to be filled in before this call.
        a = parseNumber(o.text, d) ? 7 : 1;
    }
    // The code is a 3 by 3 table: the quotient by 3 is the horizontal place, the remainder the
    // vertical one. 7 gives 2 and 1, which is right and centred.
    const Qt::Alignment h = a / 3 == 0 ? Qt::AlignLeft : a / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    const Qt::Alignment v = a % 3 == 0 ? Qt::AlignTop : a % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    o.displayAlignment = h | v;
    o.backgroundBrush = toQColor(fixed ? backColorFixed_ : backColor_);
    const QColor fore = toQColor(fixed ? foreColorFixed_ : foreColor_);
    // Set for both groups so that the text keeps its colour when the window loses focus. The
    // disabled group is left alone.
    o.palette.setColor(QPalette::Active, QPalette::Text, fore);
    o.palette.setColor(QPalette::Inactive, QPalette::Text, fore);
    const bool inSel = row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) && col >= std::min(col_, colSel_)
                       && col <= std::max(col_, colSel_);
    const bool current = row == row_ && col == col_;
    // The current cell is not highlighted even inside a selection, which sets it apart as the
    // anchor. The table's own selected state is overridden either way.
    if (!fixed && inSel && !current)
        o.state |= QStyle::State_Selected;
    else
        o.state &= ~QStyle::State_Selected;
    if (current && !fixed && table_->hasFocus())
        o.state |= QStyle::State_HasFocus;
    else
        o.state &= ~QStyle::State_HasFocus;
}

// ---------------------------------------------------------------- events

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    updateScrollBars();
}

void FlexGrid::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    updateScrollBars();
}

void FlexGrid::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Comes before the scroll bars, whose ranges are added up from the row heights.
        updateRowHeights();
        updateScrollBars();
    } else if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) {
        repaintCells();
    }
}

QPointF FlexGrid::toTwips(const QPoint& gridPos) const
{
    return QPointF(gridPos.x() * twipsPerPixelX(), gridPos.y() * twipsPerPixelY());
}

bool FlexGrid::cellAt(const QPoint& viewportPos, int& row, int& col) const
{
    // The table answers -1 beyond the last row or column. Both results are written even when the
    // function returns false.
    row = table_->rowAt(viewportPos.y());
    col = table_->columnAt(viewportPos.x());
    return row >= 0 && col >= 0;
}

void FlexGrid::tableMousePress(QMouseEvent* e)
{
    table_->setFocus(Qt::MouseFocusReason);
    const QPoint vp = e->position().toPoint();
    int r = 0, c = 0;
    // Only a left press on a cell that is not fixed moves the current cell and starts a drag; with
    // Shift it extends the selection. mouseDown follows for the other presses too, and its handler
    // already sees the new cell.
    if (e->button() == Qt::LeftButton && cellAt(vp, r, c) && r >= fixedRows_ && c >= fixedCols_) {
        moveCurrent(r, c, e->modifiers() & Qt::ShiftModifier, true);
        dragging_ = true;
    }
    afterDoubleClick_ = false;
    const QPointF t = toTwips(table_->viewport()->mapTo(this, vp));
    emit mouseDown(vbButton(e->button()), vbShift(e->modifiers()), float(t.x()), float(t.y()));
}

void FlexGrid::tableMouseMove(QMouseEvent* e)
{
    const QPoint vp = e->position().toPoint();
    int r = 0, c = 0;
    // Over fixed cells the selection ends at the first cell that is not fixed: row 0 with one
    // fixed row counts as row 1. Outside the cells it stays as it was.
    if (dragging_ && (e->buttons() & Qt::LeftButton) && cellAt(vp, r, c))
        setSelection(row_, col_, std::max(r, fixedRows_), std::max(c, fixedCols_));
    const QPointF t = toTwips(table_->viewport()->mapTo(this, vp));
    // A move has no button of its own, so the held buttons are reported.
    emit mouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), float(t.x()), float(t.y()));
}

void FlexGrid::tableMouseRelease(QMouseEvent* e)
{
    dragging_ = false;
    const QPointF t = toTwips(table_->viewport()->mapTo(this, e->position().toPoint()));
    emit mouseUp(vbButton(e->button()), vbShift(e->modifiers()), float(t.x()), float(t.y()));
    // The release that ends a double click is no further click; clicked was already sent for the
    // first one.
    if (e->button() == Qt::LeftButton && !afterDoubleClick_)
        emit clicked();
    afterDoubleClick_ = false;
}

void FlexGrid::tableMouseDoubleClick(QMouseEvent* e)
{
    // Qt sends a double click in place of the second press, so for the other buttons it is handled
    // as that press.
    if (e->button() != Qt::LeftButton) {
        tableMousePress(e);
        return;
    }
    const QPoint vp = e->position().toPoint();
    int r = 0, c = 0;
    // On a fixed cell the current cell stays, but doubleClicked is still emitted.
    if (cellAt(vp, r, c) && r >= fixedRows_ && c >= fixedCols_ && (r != row_ || c != col_))
        moveCurrent(r, c, false, true);
    afterDoubleClick_ = true;
    emit doubleClicked();
}

void FlexGrid::tableKeyPress(QKeyEvent* e)
{
    emit keyDown(vbKeyCode(*e), vbShift(e->modifiers()));
    // Checked after keyDown, whose handler may have changed the grid. Without a cell outside the
    // fixed area the clamps below would have a lower bound above the upper one.
    if (rows_ > fixedRows_ && cols_ > fixedCols_) {
        const bool extend = e->modifiers() & Qt::ShiftModifier;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        // With Shift the keys move the far end of the selection, otherwise the current cell.
        int r = extend ? rowSel_ : row_;
        int c = extend ? colSel_ : col_;
        const int page = std::max(1, vbar_->pageStep());
        bool nav = true;
        switch (e->key()) {
        case Qt::Key_Up: --r; break;
        case Qt::Key_Down: ++r; break;
        case Qt::Key_Left: --c; break;
        case Qt::Key_Right: ++c; break;
        case Qt::Key_PageUp: r -= page; break;
        case Qt::Key_PageDown: r += page; break;
        case Qt::Key_Home:
            c = fixedCols_;
            if (ctrl)
                r = fixedRows_;
            break;
        case Qt::Key_End:
            c = cols_ - 1;
            if (ctrl)
                r = rows_ - 1;
            break;
        default: nav = false;
        }
        if (nav) {
            // Steps past the edge stop there: in 10 rows, PageDown by 4 from row 8 gives 12 and
            // ends at row 9.
            r = std::clamp(r, fixedRows_, rows_ - 1);
            c = std::clamp(c, fixedCols_, cols_ - 1);
            moveCurrent(r, c, extend, true);
        }
    }
    const int ascii = vbKeyAscii(*e);
    // Keys that yield no character send keyDown only.
    if (ascii > 0)
        emit keyPress(ascii);
}

void FlexGrid::tableKeyRelease(QKeyEvent* e) { emit keyUp(vbKeyCode(*e), vbShift(e->modifiers())); }

void FlexGrid::tableWheel(QWheelEvent* e)
{
    const QPoint d = e->angleDelta();
    // The larger direction counts, in wheel notches of 120. A movement of less than one notch
    // gives 0 and is ignored.
    const int steps = (std::abs(d.y()) >= std::abs(d.x()) ? d.y() : d.x()) / 120;
    if (steps == 0)
        return;
    if ((e->modifiers() & Qt::ShiftModifier) || std::abs(d.x()) > std::abs(d.y()))
        applyScroll(topRow_, leftCol_ - steps, true);
    else
        applyScroll(topRow_ - 3 * steps, leftCol_, true);
    // An accepted event does not go on to a parent widget, which might scroll as well.
    e->accept();
}

}  // namespace velm
