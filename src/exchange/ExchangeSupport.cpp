/*
 * Supplies the exchange dialogs with small helpers that keep no state of their own, for the
 * working copy, list texts, new IDs and the pointer in message boxes.
 */
#include "exchange/ExchangeSupport.h"

#include "platform/core/MousePointer.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"
#include "platform/db/Connection.h"
#include "session/Session.h"

#include <algorithm>
#include <limits>

namespace velm {

Connection& workingCopyOf(const Session& session)
{
    if (!session.cnnX)
        throw VbError(vberr::ObjectNotSet);
    return *session.cnnX;
}

QString listText(const Variant& value) { return value.isNull() || value.isEmpty() ? QString() : value.toString(); }

std::int32_t idAfter(const Variant& largest)
{
    constexpr qint64 first = 1;
    // The sum is made in 64 bits, so 2147483647 gives 2147483648 and is refused below instead of
    // wrapping round. A largest ID of -5 gives -4, which is raised to 1.
    const qint64 next = largest.isNull() ? first : std::max<qint64>(qint64(largest.toLong()) + 1, first);
    if (next > std::numeric_limits<std::int32_t>::max())
        throw VbError(vberr::Overflow);
    return std::int32_t(next);
}

MsgResult askWithDefaultPointer(const Session& session, const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title)
{
    const int pointer = MousePointer::current();
    MousePointer::set(MousePointer::Default);
    const MsgResult r = session.prompter().message(text, buttons, icon, title);
    MousePointer::set(pointer);
    return r;
}

void defaultPointerInBoxes(ErrorScope& scope)
{
    // The scope holds this function itself, so the reference it captures stays valid as long as
    // the function can be called.
    scope.withText([&scope](const VbError& e) {
        MousePointer::set(MousePointer::Default);
        return scope.defaultText(e);
    });
}

}  // namespace velm
