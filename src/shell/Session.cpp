/*
 * Passes progress values to the progress bar and drops them when none is set.
 */
#include "shell/Session.h"

#include <QProgressBar>

namespace velm {

Session::Session() = default;
Session::~Session() = default;

void Session::setProgress(int value) const
{
    if (pgbBERECHNEN)
        pgbBERECHNEN->setValue(value);
}

}  // namespace velm
