#pragma once
// Key codes, key characters, shift states and mouse buttons as the controls' events report
// them: key codes as the original toolkit numbers them (13 Enter, 37 to 40 arrows, 65 A ...),
// the typed character as a code from 1 to 255, Shift 1 + Ctrl 2 + Alt 4, buttons 1 left,
// 2 right, 4 middle.

#include <Qt>

class QKeyEvent;

namespace velm {

// Key codes (key down and key up). The letters are their capitals' character codes.
namespace vbkey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;  // Alt
constexpr int Pause = 19;
constexpr int Capital = 20;  // Caps Lock
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Print = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int A = 'A', B = 'B', C = 'C', D = 'D', E = 'E', F = 'F', G = 'G', H = 'H', I = 'I', J = 'J', K = 'K',
              L = 'L', M = 'M', N = 'N', O = 'O', P = 'P', Q = 'Q', R = 'R', S = 'S', T = 'T', U = 'U', V = 'V',
              W = 'W', X = 'X', Y = 'Y', Z = 'Z';
// The numeric keypad.
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
// F1 to F16 in a row.
constexpr int F1 = 112;
// The main keyboard's signs.
constexpr int Plus = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
}  // namespace vbkey

// Characters a key types (key press) that are no printable text.
namespace vbchar {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
// Ctrl with a letter types 1 for A to 26 for Z.
constexpr int ctrl(char letter) { return letter - 'A' + 1; }
}  // namespace vbchar

// Shift state bits.
namespace vbshift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace vbshift

// Mouse button bits.
namespace vbbutton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
}  // namespace vbbutton

int vbKeyCode(const QKeyEvent& e);
// 0 when the key types no character of code 1 to 255.
int vbKeyAscii(const QKeyEvent& e);
int vbShift(Qt::KeyboardModifiers m);
int vbButton(Qt::MouseButtons b);

}  // namespace velm
