/*
 * Replaces the keypad's decimal key with the session's separator and tells the caller whether it
 * did; Shift is not tested, so the key counts with Shift held as well.
 */
#include "entry/DecimalKey.h"

#include "platform/core/Variant.h"
#include "platform/grid/KeyPreview.h"
#include "platform/grid/VbKeys.h"
#include "session/Session.h"

namespace velm {

bool typeDecimalSeparator(const Session& session, QWidget* target, int code, int shift)
{
    if (code != vbkey::Decimal || (shift & (vbshift::Ctrl | vbshift::Alt)))
        return false;
    KeyPreview::typeInstead(target, session.DEZIMALPUNKT.isEmpty() ? QString(sessionDecimalSeparator())
                                                                   : session.DEZIMALPUNKT);
    return true;
}

}  // namespace velm
