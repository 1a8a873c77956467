/*
 * Makes itself SQLite's busy handler for one scope, so that a locked file is tried again every 10
 * ms while events are processed.
 */
#include "platform/db/BusyWait.h"

#include "platform/core/DoEvents.h"

#include <QThread>

#include <sqlite3.h>

namespace velm {

namespace {

int g_limitMs = 30000;
constexpr int kPauseMs = 10;  // between two tries

}  // namespace

int BusyWait::limitMs() { return g_limitMs; }

void BusyWait::setLimitMs(int ms) { g_limitMs = ms < 0 ? 0 : ms; }

BusyWait::BusyWait(sqlite3* db) : db_(db) { sqlite3_busy_handler(db_, &BusyWait::onBusy, this); }

// Setting a timeout replaces the handler, so SQLite keeps no pointer to this object.
BusyWait::~BusyWait() { sqlite3_busy_timeout(db_, g_limitMs); }

int BusyWait::onBusy(void* self, int tries)
{
    auto* wait = static_cast<BusyWait*>(self);
    // SQLite counts from 0 for each new lock, so each one gets the full limit.
    if (tries == 0 || !wait->waited_.isValid())
        wait->waited_.start();
    if (wait->waited_.elapsed() >= g_limitMs)
        return 0;  // given up: the statement reports the file as busy
    doEvents();
    QThread::msleep(kPauseMs);
    return 1;
}

}  // namespace velm
