#pragma once
// How long a database file that another connection or program holds is waited for (30 s
// unless set otherwise), and a wait that keeps the windows painted meanwhile.

#include <QElapsedTimer>

struct sqlite3;

namespace velm {

class BusyWait {
public:
    // The wait of every connection opened from now on, in milliseconds.
    static int limitMs();
    static void setLimitMs(int ms);

    // While in scope, `db` waits for a busy file up to the limit with window events running
    // between tries (repaints and timers, no user input); afterwards it waits as before.
    explicit BusyWait(sqlite3* db);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    static int onBusy(void* self, int tries);

    sqlite3* db_;
    QElapsedTimer waited_;  // monotonic: a clock that jumps neither shortens nor stretches the wait
};

}  // namespace velm
