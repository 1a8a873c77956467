/*
 * Reports a key's character through keyPress before the line edit acts on it, and keeps Enter from
 * QLineEdit.
 */
#include "platform/grid/TextBoxControl.h"

#include "platform/grid/VbKeys.h"

#include <QKeyEvent>
#include <QPointer>

namespace velm {

TextBoxControl::TextBoxControl(QWidget* parent) : QLineEdit(parent) {}

void TextBoxControl::keyPressEvent(QKeyEvent* e)
{
    const int ascii = vbKeyAscii(*e);
    // A handler of keyPress may delete the box; this pointer then turns null.
    QPointer<TextBoxControl> self(this);
    if (ascii > 0)
        emit keyPress(ascii);
    if (!self)
        return;
    if (ascii == vbchar::Return) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

}  // namespace velm
