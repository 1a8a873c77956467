/*
 * Turns a table widget into the store and painter of its grid's cells. Mouse, key and wheel events
 * go straight to the grid without reaching the base class, so the table's own reactions to them do
 * not run. Text changes reach the screen through dataChanged, except while the grid's quiet_ flag
 * is set; showCellChanged then shows single cells past that check.
 */
#include "platform/grid/FlexGridTable.h"

#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridDelegate.h"

#include <QEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolTip>

namespace velm {

FlexGridTable::FlexGridTable(FlexGrid* grid) : QTableWidget(grid), grid_(grid)
{
    setItemDelegate(new FlexGridDelegate(grid, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Qt holds a section to at least the minimum size, so 1 lets columns and rows shrink to a
    // single pixel.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Whatever asks the table to scroll, its own offsets stay at 0.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // Setting 0 emits valueChanged again, and this test ends the round: 40 leads to
        // setValue(0), whose own call finds v at 0 and does nothing.
        if (v != 0)
            verticalScrollBar()->setValue(0);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v != 0)
            horizontalScrollBar()->setValue(0);
    });
}

void FlexGridTable::scrollTo(const QModelIndex&, ScrollHint) {}

void FlexGridTable::mousePressEvent(QMouseEvent* e) { grid_->tableMousePress(e); }
void FlexGridTable::mouseMoveEvent(QMouseEvent* e) { grid_->tableMouseMove(e); }
void FlexGridTable::mouseReleaseEvent(QMouseEvent* e) { grid_->tableMouseRelease(e); }
void FlexGridTable::mouseDoubleClickEvent(QMouseEvent* e) { grid_->tableMouseDoubleClick(e); }
void FlexGridTable::keyPressEvent(QKeyEvent* e) { grid_->tableKeyPress(e); }
void FlexGridTable::keyReleaseEvent(QKeyEvent* e) { grid_->tableKeyRelease(e); }
void FlexGridTable::wheelEvent(QWheelEvent* e) { grid_->tableWheel(e); }

bool FlexGridTable::viewportEvent(QEvent* e)
{
    // One tooltip for the whole grid, set by its owner.
    if (e->type() == QEvent::ToolTip) {
        if (grid_->ToolTipText().isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), grid_->ToolTipText(), viewport());
        }
        // Handled in both cases, so the base class does not go on to show a tooltip of the single
        // item.
        return true;
    }
    // A paint in mid-scope may already show new texts, so the remembered ones no longer tell what
    // is on screen.
    if (e->type() == QEvent::Paint && grid_->quiet_)
        grid_->quietPainted_ = true;
    return QTableWidget::viewportEvent(e);
}

void FlexGridTable::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (grid_->quiet_)
        return;  // shown when the quiet scope ends
    QTableWidget::dataChanged(topLeft, bottomRight, roles);
}

// Names the base version outright, since the override here would drop the change while quiet_ is
// set. A row or column out of range gives an invalid index and shows nothing.
void FlexGridTable::showCellChanged(int row, int col)
{
    const QModelIndex i = model()->index(row, col);
    if (i.isValid())
        QTableWidget::dataChanged(i, i, {});
}

}  // namespace velm
