/*
 * Translates Qt's key, modifier and button values into the numbers the controls' events report.
 * vbKeyCode() names the key itself, while vbKeyAscii() gives the character it types, so the two
 * can differ for one event. All functions are stateless, and 0 stands for nothing to report.
 */
#include "platform/grid/VbKeys.h"

#include <QKeyEvent>

namespace velm {

int vbKeyCode(const QKeyEvent& e)
{
    const int k = e.key();
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return k;  // the same numbers
    // Both ranges run without gaps, so F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16)
        return vbkey::F1 + (k - Qt::Key_F1);
    const bool keypad = e.modifiers() & Qt::KeypadModifier;
    switch (k) {
    case Qt::Key_Backspace: return vbkey::Back;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbkey::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbkey::Return;
    case Qt::Key_Shift: return vbkey::Shift;
    case Qt::Key_Control: return vbkey::Control;
    case Qt::Key_Alt: return vbkey::Menu;
    case Qt::Key_Pause: return vbkey::Pause;
    case Qt::Key_CapsLock: return vbkey::Capital;
    case Qt::Key_Escape: return vbkey::Escape;
    case Qt::Key_Space: return vbkey::Space;
    case Qt::Key_PageUp: return vbkey::PageUp;
    case Qt::Key_PageDown: return vbkey::PageDown;
    case Qt::Key_End: return vbkey::End;
    case Qt::Key_Home: return vbkey::Home;
    case Qt::Key_Left: return vbkey::Left;
    case Qt::Key_Up: return vbkey::Up;
    case Qt::Key_Right: return vbkey::Right;
    case Qt::Key_Down: return vbkey::Down;
    case Qt::Key_Print: return vbkey::Print;
    case Qt::Key_Insert: return vbkey::Insert;
    case Qt::Key_Delete: return vbkey::Delete;
    case Qt::Key_Plus: return keypad ? vbkey::Add : vbkey::Plus;
    case Qt::Key_Minus: return keypad ? vbkey::Subtract : vbkey::Minus;
    case Qt::Key_Asterisk: return vbkey::Multiply;
    case Qt::Key_Slash: return keypad ? vbkey::Divide : vbkey::Slash;
    // The keypad's decimal key gives a comma or a period depending on the keyboard layout; both
    // become Decimal.
    case Qt::Key_Comma: return keypad ? vbkey::Decimal : vbkey::Comma;
    case Qt::Key_Period: return keypad ? vbkey::Decimal : vbkey::Period;
    default: return 0;
    }
}

int vbKeyAscii(const QKeyEvent& e)
{
    const int k = e.key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return vbchar::Return;
    if (k == Qt::Key_Escape)
        return vbchar::Escape;
    if (k == Qt::Key_Backspace)
        return vbchar::Back;
    if (k == Qt::Key_Tab)
        return vbchar::Tab;
    // Ctrl+C gives 1 + (67 - 65) = 3. Ctrl with Alt is left out because AltGr can arrive as that
    // pair, and its character is then taken from the text below.
    if ((e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & Qt::AltModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return vbchar::ctrl('A') + (k - Qt::Key_A);  // Ctrl+A .. Ctrl+Z type the codes 1 to 26
    const QString t = e.text();
    // Keys without text, such as the arrows, and characters needing two UTF-16 units end here.
    if (t.size() != 1)
        return 0;
    const ushort u = t.at(0).unicode();
    // The euro sign (8364) gives 0, while ä (228) is kept.
    return u >= 1 && u <= 255 ? u : 0;
}

// The states add up: Shift with Ctrl gives 3. Other modifiers, such as the keypad flag, are
// dropped.
int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? vbshift::Shift : 0) | (m & Qt::ControlModifier ? vbshift::Ctrl : 0) |
           (m & Qt::AltModifier ? vbshift::Alt : 0);
}

int vbButton(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? vbbutton::Left : 0) | (b & Qt::RightButton ? vbbutton::Right : 0) |
           (b & Qt::MiddleButton ? vbbutton::Middle : 0);
}

}  // namespace velm
