#include "platform/core/Pauser.h"

#include <QThread>

namespace velm {

namespace {
bool g_instant = false;
std::vector<int>& recorded()
{
    static std::vector<int> r;
    return r;
}
}  // namespace

void Pauser::pause(int milliseconds)
{
    if (g_instant) {
        recorded().push_back(milliseconds);
        return;
    }
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void Pauser::setInstant(bool instant) { g_instant = instant; }
bool Pauser::instant() { return g_instant; }
const std::vector<int>& Pauser::pauses() { return recorded(); }
void Pauser::clearPauses() { recorded().clear(); }

}  // namespace velm
