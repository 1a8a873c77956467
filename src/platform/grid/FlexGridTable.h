#pragma once
// The table inside a FlexGrid: holds the cell texts and hands mouse, key and wheel input to
// the grid, which keeps the current cell, the selection and the scrolling itself.

#include <QTableWidget>

namespace velm {

class FlexGrid;

class FlexGridTable : public QTableWidget {
public:
    explicit FlexGridTable(FlexGrid* grid);

    // The grid scrolls by hiding rows and columns; the table itself never scrolls.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Shows a cell whose text changed while the grid kept its cells quiet.
    void showCellChanged(int row, int col);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    FlexGrid* grid_;
};

}  // namespace velm
