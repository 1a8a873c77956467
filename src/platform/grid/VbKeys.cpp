#include "platform/grid/VbKeys.h"

#include <QKeyEvent>

namespace velm {

int vbKeyCode(const QKeyEvent& e)
{
    const int k = e.key();
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return k;  // the same numbers
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: return e.modifiers() & Qt::KeypadModifier ? 107 : 187;
    case Qt::Key_Minus: return e.modifiers() & Qt::KeypadModifier ? 109 : 189;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Slash: return e.modifiers() & Qt::KeypadModifier ? 111 : 191;
    case Qt::Key_Comma: return e.modifiers() & Qt::KeypadModifier ? 110 : 188;
    case Qt::Key_Period: return e.modifiers() & Qt::KeypadModifier ? 110 : 190;
    default: return 0;
    }
}

int vbKeyAscii(const QKeyEvent& e)
{
    const int k = e.key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return 13;
    if (k == Qt::Key_Escape)
        return 27;
    if (k == Qt::Key_Backspace)
        return 8;
    if (k == Qt::Key_Tab)
        return 9;
    if ((e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return k - Qt::Key_A + 1;  // Ctrl+A .. Ctrl+Z type the codes 1 to 26
    const QString t = e.text();
    if (t.size() != 1)
        return 0;
    const ushort u = t.at(0).unicode();
    return u >= 1 && u <= 255 ? u : 0;
}

int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int vbButton(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

}  // namespace velm
