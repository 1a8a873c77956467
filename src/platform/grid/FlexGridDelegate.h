#pragma once
// Paints the cells of a FlexGrid: fixed and scrollable colours, alignments, the selection.

#include <QStyledItemDelegate>

namespace velm {

class FlexGrid;

class FlexGridDelegate : public QStyledItemDelegate {
public:
    FlexGridDelegate(const FlexGrid* grid, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const FlexGrid* grid_;
};

}  // namespace velm
