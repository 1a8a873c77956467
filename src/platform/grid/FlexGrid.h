#pragma once
// The grid control: a matrix of text cells whose first FixedRows rows and FixedCols columns
// are fixed (header) cells, drawn in the fixed colour, never selected and never scrolled away.
// Cells are read and written by row and column (row 0 is the header row when FixedRows is 1);
// the current cell is (Row, Col) and the selection the rectangle from it to (RowSel, ColSel).
// The grid scrolls by whole rows and columns (TopRow, LeftCol). Sizes and positions are in
// twips (1440 to the inch, 15 to the pixel at 96 dpi). Cells are not edited in place: the
// owner floats an editor over the current cell (CellLeft, CellTop, CellWidth, CellHeight).
// Built on a QTableWidget that holds the texts.

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <unordered_map>
#include <vector>

class QScrollBar;
class QTableWidget;
class QStyleOptionViewItem;

namespace velm {

class FlexGridTable;

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    // Colours are numbers as the original toolkit writes them: 0x00BBGGRR, or a system
    // colour 0x800000nn (5 window background, 8 window text, 0xF button face, ...).
    static constexpr std::int32_t SystemWindow = static_cast<std::int32_t>(0x80000005u);
    static constexpr std::int32_t SystemButtonFace = static_cast<std::int32_t>(0x8000000Fu);
    static constexpr std::int32_t SystemWindowText = static_cast<std::int32_t>(0x80000008u);
    static QColor toQColor(std::int32_t colour);

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Cells. Every row and column index out of range raises run-time error 381.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const;  // the current cell
    void setText(const QString& text);

    int Rows() const { return rows_; }
    void setRows(int rows);  // at least FixedRows, else error 30009
    int Cols() const { return cols_; }
    void setCols(int cols);  // at least FixedCols, else error 30010
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);  // at most Rows
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);  // at most Cols

    // Current cell and selection. Setting Row or Col makes the selection the current cell and
    // scrolls it into view; RowSel and ColSel then extend the selection.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int ColSel() const { return colSel_; }
    void setColSel(int col);
    // First scrollable row and column in view.
    int TopRow() const { return topRow_; }
    void setTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void setLeftCol(int col);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    // Geometry of the current cell inside its grid lines, in twips from the top-left corner
    // of the grid control. Reading one scrolls a current cell that is out of view into view.
    double CellLeft();
    double CellTop();
    double CellWidth();
    double CellHeight();
    // Column width and row height in twips. A width keeps the twips it was given; the
    // column shows the nearest whole number of pixels.
    double ColWidth(int col) const;
    void setColWidth(int col, double twips);
    double RowHeight(int row) const;
    void setRowHeight(int row, double twips);

    // Alignment codes 0 to 8 (left/centre/right × top/centre/bottom, in that nesting:
    // 1 left centre, 4 centre centre, 7 right centre) and 9 general (numbers right, texts left).
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);

    // Inserts a row whose cells are the tab-separated texts of `item`, before `index`
    // (at the end when index is -1).
    void AddItem(const QString& item, int index = -1);
    // Removes a row; the last scrollable row cannot be removed (error 30015).
    void RemoveItem(int index);

    // The selection as text: cells separated by tabs, rows by line breaks. Setting it writes
    // the text into the selected cells from the top-left one; what lies beyond is dropped.
    QString Clip() const;
    void setClip(const QString& text);

    // 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, ...
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

    std::int32_t BackColor() const { return backColor_; }
    void setBackColor(std::int32_t colour);
    std::int32_t BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(std::int32_t colour);
    std::int32_t BackColorBkg() const { return backColorBkg_; }
    void setBackColorBkg(std::int32_t colour);
    std::int32_t ForeColor() const { return foreColor_; }
    void setForeColor(std::int32_t colour);
    std::int32_t ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(std::int32_t colour);

    // The grid's own Enabled flag (set with QWidget::setEnabled).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

    // The grid's number within its window's control array; error 343 when it is none.
    int Index() const;
    void setIndex(int index) { index_ = index; }
    bool isInControlArray() const { return index_ >= 0; }

    QString ToolTipText() const { return toolTip_; }
    void setToolTipText(const QString& text);

    // The control's place in its container, in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

    // The table that holds the cells (for the owner's own styling and for measurements).
    QTableWidget* table() const;
    // Pixel rectangle of a cell in the grid control's coordinates (empty when scrolled away).
    QRect cellRect(int row, int col) const;

    // While a scope is open, the cells written are repainted at its end, and only those whose
    // text then differs from what they showed before: a text written and then formatted again,
    // as a record is read, costs no paint of the cells that look the same.
    class QuietCells {
    public:
        explicit QuietCells(FlexGrid& grid);
        ~QuietCells();
        QuietCells(const QuietCells&) = delete;
        QuietCells& operator=(const QuietCells&) = delete;

    private:
        FlexGrid& grid_;
        bool owner_ = false;
    };

    // Used by the cell painter.
    void styleCell(QStyleOptionViewItem& option, int row, int col) const;

signals:
    void clicked();
    void doubleClicked();
    // Key code, shift state.
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    // The typed character, 1 to 255 (13 Enter, 8 Backspace, 27 Esc, Ctrl+letter 1 to 26).
    void keyPress(int keyAscii);
    // Button, shift state, position in twips from the grid's top-left corner.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    // TopRow or LeftCol changed.
    void scrolled();
    // The current cell changes: leaveCell before, enterCell and rowColChanged after.
    void leaveCell();
    void enterCell();
    void rowColChanged();
    void selChanged();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class FlexGridTable;

    // Input from the table.
    void tableMousePress(QMouseEvent* e);
    void tableMouseMove(QMouseEvent* e);
    void tableMouseRelease(QMouseEvent* e);
    void tableMouseDoubleClick(QMouseEvent* e);
    void tableKeyPress(QKeyEvent* e);
    void tableKeyRelease(QKeyEvent* e);
    void tableWheel(QWheelEvent* e);

    void checkRow(int row) const;
    void checkCol(int col) const;
    void moveCurrent(int row, int col, bool extend, bool scrollIntoView);
    void setSelection(int row, int col, int rowSel, int colSel);
    void ensureVisible(int row, int col);
    void showCurrentCell();
    bool cellAt(const QPoint& gridPos, int& row, int& col) const;
    QPointF toTwips(const QPoint& gridPos) const;

    // Scrolling hides the scrollable rows above TopRow and the columns left of LeftCol.
    void hideScrolledRows(bool hide);
    void hideScrolledCols(bool hide);
    void applyScroll(int topRow, int leftCol, bool notify);
    int maxTopRow() const;
    int maxLeftCol() const;
    int viewportHeight() const;
    int viewportWidth() const;
    void updateScrollBars();
    void updateRowHeights();
    void syncPalette();
    void repaintCells();
    void endQuiet();

    FlexGridTable* table_;
    QScrollBar* vbar_;
    QScrollBar* hbar_;

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int colSel_ = 0;
    int topRow_ = 0;
    int leftCol_ = 0;
    std::vector<double> colTwips_;
    std::vector<int> colAlignment_;
    std::vector<int> fixedAlignment_;
    std::int32_t backColor_ = SystemWindow;
    std::int32_t backColorFixed_ = SystemButtonFace;
    std::int32_t backColorBkg_ = 0x808080;
    std::int32_t foreColor_ = SystemWindowText;
    std::int32_t foreColorFixed_ = SystemWindowText;
    int mousePointer_ = 0;
    int index_ = -1;
    QString toolTip_;
    bool dragging_ = false;
    bool afterDoubleClick_ = false;
    bool updatingBars_ = false;
    // An open QuietCells scope: the text each written cell showed before it, and whether the
    // scope must repaint every cell (rows or columns changed) or every written one (painted in
    // between).
    bool quiet_ = false;
    bool quietAll_ = false;
    bool quietPainted_ = false;
    std::unordered_map<std::uint64_t, QString> shownText_;
};

}  // namespace velm
