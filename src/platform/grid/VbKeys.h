#pragma once
// Key codes, key characters, shift states and mouse buttons as the controls' events report
// them: key codes as the original toolkit numbers them (13 Enter, 37 to 40 arrows, 65 A ...),
// the typed character as a code from 1 to 255, Shift 1 + Ctrl 2 + Alt 4, buttons 1 left,
// 2 right, 4 middle.

#include <Qt>

class QKeyEvent;

namespace velm {

int vbKeyCode(const QKeyEvent& e);
// 0 when the key types no character of code 1 to 255.
int vbKeyAscii(const QKeyEvent& e);
int vbShift(Qt::KeyboardModifiers m);
int vbButton(Qt::MouseButtons b);

}  // namespace velm
