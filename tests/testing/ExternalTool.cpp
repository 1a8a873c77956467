/*
 * Starts a command-line tool, waits for it and hands back its standard output; ADD_FAILURE and
 * EXPECT_EQ are non-fatal, so the calling test runs on with whatever came back.
 */
#include "testing/ExternalTool.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace velm::test {

namespace {
constexpr int kToolTimeoutMs = 60000;
}  // namespace

QByteArray runTool(const QString& tool, const QStringList& args, const QString& package)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        // The caller then gets an empty array, so code that parses the output has to cope with
        // one.
        ADD_FAILURE() << tool.toStdString() << " is missing: scripts/install-deps.sh installs "
                      << package.toStdString();
        return {};
    }
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(kToolTimeoutMs);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

}  // namespace velm::test
