#pragma once
// What the transfer and export dialogs share: the working copy's connection, a stored value as
// list text, and boxes that show the default pointer over the work's hourglass.

#include "platform/core/Prompter.h"

#include <QString>

#include <cstdint>

namespace velm {

class Connection;
class ErrorScope;
class Session;
class Variant;

// The session's cnnX; run-time error 91 when it has none.
Connection& workingCopyOf(const Session& session);
// A stored value as the text of a list entry: Null and Empty give the empty text.
QString listText(const Variant& value);
// The ID of a new record after the largest one in use (Null: none): that plus 1, at least 1, so
// that the multiple evaluation's 0 and the ids below it are never given; error 6 past 32 bits.
std::int32_t idAfter(const Variant& largest);
// A box of the session with the default pointer; the pointer it found comes back afterwards.
MsgResult askWithDefaultPointer(const Session& session, const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title);
// The scope's error boxes show the default pointer; the work sets its own again after a box.
void defaultPointerInBoxes(ErrorScope& scope);

}  // namespace velm
