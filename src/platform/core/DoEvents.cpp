#include "platform/core/DoEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <exception>

namespace velm {

namespace {

QElapsedTimer& sinceLastPump()
{
    static QElapsedTimer timer;
    return timer;
}

int& pumpDepth()
{
    static int depth = 0;
    return depth;
}

}  // namespace

void doEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceLastPump().start();
}

EventPump::EventPump()
{
    if (pumpDepth()++ == 0 && !sinceLastPump().isValid())
        sinceLastPump().start();
}

EventPump::~EventPump()
{
    // Not while an error unwinds the work: its handler decides what runs next.
    if (--pumpDepth() == 0 && std::uncaught_exceptions() == 0)
        doEvents();
}

void EventPump::tick()
{
    if (sinceLastPump().isValid() && sinceLastPump().elapsed() < kSliceMs)
        return;
    doEvents();
}

}  // namespace velm
