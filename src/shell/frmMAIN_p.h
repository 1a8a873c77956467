#pragma once
// Helpers that the files of the main window share; not for use elsewhere.

#include "platform/core/VbError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <memory>

namespace velm::mainwindow {

// The connection, or 91 when it is not set.
inline Connection& required(const std::shared_ptr<Connection>& c)
{
    if (!c)
        throw VbError(vberr::ObjectNotSet);
    return *c;
}

// Two paths name the same file (the working copy's marker against the project database).
inline bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

// Marks a command as running for as long as it is in scope.
class BusyGuard {
public:
    explicit BusyGuard(int& counter) : counter_(counter) { ++counter_; }
    ~BusyGuard() { --counter_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    int& counter_;
};

}  // namespace velm::mainwindow
