#pragma once
// The keypad's decimal key in the entry windows: it types the session's decimal separator,
// whatever the keyboard gives, since a point would not save in a German session.

class QWidget;

namespace velm {

class Session;

// Types the session's separator (DEZIMALPUNKT, or the conversions' separator while that is
// not set) into `target` when `code` and `shift` are the keypad's decimal key without Ctrl
// or Alt; returns whether the key was that one.
bool typeDecimalSeparator(const Session& session, QWidget* target, int code, int shift);

}  // namespace velm
