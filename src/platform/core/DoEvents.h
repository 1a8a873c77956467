#pragma once
// Lets pending window events run during long work: repaints and timers, not user input, so
// that no command can start in the middle of a database write.

namespace velm {

void doEvents();

}  // namespace velm
