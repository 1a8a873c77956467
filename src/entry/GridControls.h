#pragma once
// The grid of an entry window and the controls that serve it, named as both windows name
// them: the grid msgFLX, the single element of its control array, with its cell editor
// txtFLX, the list editor cboFLX where the window has a list column, and the picture picFLX
// that the grid's captions are drawn on.

#include <QRect>

class QObject;
class QPushButton;
class QWidget;

namespace velm {

class ComboBoxControl;
class FlexGrid;
class PictureBox;
class TextBoxControl;
class clsFLX;

struct GridControls {
    enum Editors { TextOnly, TextAndList };

    FlexGrid* grid = nullptr;
    TextBoxControl* text = nullptr;
    ComboBoxControl* list = nullptr;  // TextAndList only
    PictureBox* captions = nullptr;

    // Creates the controls in `parent`: the grid placed by `twips` (left, top, width,
    // height) with `cols` columns, one fixed row and one data row.
    static GridControls create(QWidget* parent, const QRect& twips, int cols, Editors editors);
};

// The buttons that insert and remove a row at the current one; each first takes in a cell
// still being edited.
void connectRowButtons(QObject* context, clsFLX& flx, QPushButton* insert, QPushButton* remove);

}  // namespace velm
