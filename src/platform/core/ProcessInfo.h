#pragma once
// This process and others on this machine: the process id, the machine's name, and whether a
// process is still running.

#include <QString>

namespace velm {

class ProcessInfo {
public:
    static qint64 currentId();
    // The machine's name as the system gives it; "localhost" when it cannot be read.
    static QString hostName();
    // True while a process with this id runs on this machine (also one of another user);
    // false for ids that cannot be a process (0 or less).
    static bool isAlive(qint64 id);
};

}  // namespace velm
