#include "platform/core/DoEvents.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdint>
#include <ctime>
#include <exception>

namespace velm {

namespace {

// Milliseconds of a monotonic clock. The coarse clock (a few ms of resolution, far finer than
// the slice) is read without a system call and costs next to nothing per row.
std::int64_t nowMs()
{
    timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
    clock_gettime(CLOCK_MONOTONIC, &t);
#endif
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::int64_t lastPumpMs = -1;  // none yet
int pumpDepth = 0;

}  // namespace

void doEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastPumpMs = nowMs();
}

EventPump::EventPump()
{
    if (pumpDepth++ == 0 && lastPumpMs < 0)
        lastPumpMs = nowMs();
}

EventPump::~EventPump()
{
    // Not while an error unwinds the work: its handler decides what runs next.
    if (--pumpDepth == 0 && std::uncaught_exceptions() == 0)
        doEvents();
}

void EventPump::tick()
{
    if (nowMs() - lastPumpMs < kSliceMs)
        return;
    doEvents();
}

}  // namespace velm
