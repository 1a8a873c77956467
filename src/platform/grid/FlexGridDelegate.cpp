/*
 * Lets the grid restyle each cell whenever the table asks for its paint options.
 */
#include "platform/grid/FlexGridDelegate.h"

#include "platform/grid/FlexGrid.h"

namespace velm {

FlexGridDelegate::FlexGridDelegate(const FlexGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

void FlexGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills in text and defaults first, so styleCell has the last word.
    QStyledItemDelegate::initStyleOption(option, index);
    grid_->styleCell(*option, index.row(), index.column());
}

}  // namespace velm
