/*
 * Both commits run the same step; commit() also checks failed() before and after it, because
 * step() can return true after a failure answered with OK.
 */
#include "platform/db/ScopedWork.h"

#include "platform/core/VbError.h"

namespace velm {

ScopedWork::ScopedWork(ErrorScope& scope, const std::function<Connection&()>& connection) : scope_(scope)
{
    scope_.step([&] { tx_.emplace(connection()); });
}

bool ScopedWork::commit()
{
    if (!tx_ || scope_.failed())
        return false;
    return scope_.step([&] { tx_->commit(); }) && !scope_.failed();
}

bool ScopedWork::commitUnlessCancelled()
{
    return tx_ && scope_.step([&] { tx_->commit(); });
}

}  // namespace velm
