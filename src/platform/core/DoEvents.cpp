#include "platform/core/DoEvents.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace velm {

void doEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velm
