/*
 * Builds the grid, its editors and its caption picture as children of one parent and returns plain
 * pointers to them, with the list pointer left null for TextOnly. The row buttons are wired
 * separately, because they act on a clsFLX that the window creates afterwards.
 */
#include "entry/GridControls.h"

#include "grid/clsFLX.h"
#include "platform/core/Twips.h"
#include "platform/draw/PictureBox.h"
#include "platform/grid/ComboBoxControl.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/TextBoxControl.h"

#include <QPushButton>

namespace velm {

GridControls GridControls::create(QWidget* parent, const QRect& twips, int cols, Editors editors)
{
    GridControls c;
    c.grid = new FlexGrid(parent);
    c.grid->setObjectName(QStringLiteral("msgFLX"));
    c.grid->setIndex(0);
    Twips::place(c.grid, twips.x(), twips.y(), twips.width(), twips.height());
    c.grid->setCols(cols);
    c.grid->setRows(2);
    c.grid->setFixedRows(1);
    c.grid->setFixedCols(0);
    c.text = new TextBoxControl(parent);
    c.text->setObjectName(QStringLiteral("txtFLX"));
    if (editors == TextAndList) {
        c.list = new ComboBoxControl(parent, 0);
        c.list->setObjectName(QStringLiteral("cboFLX"));
    }
    c.captions = new PictureBox(parent);
    c.captions->setObjectName(QStringLiteral("picFLX"));
    return c;
}

void connectRowButtons(QObject* context, clsFLX& flx, QPushButton* insert, QPushButton* remove)
{
    // The handlers hold a reference to flx, not a copy, so the object must outlive the connections
    // and must not be replaced once the buttons are wired.
    QObject::connect(insert, &QPushButton::clicked, context, [&flx] {
        flx.EINFUEGEN(0);
        flx.ZEILEEINFUEGEN();
    });
    QObject::connect(remove, &QPushButton::clicked, context, [&flx] {
        flx.EINFUEGEN(0);
        flx.ZEILEENTFERNEN();
    });
}

}  // namespace velm
