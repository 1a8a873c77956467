#pragma once
// Runs a command-line tool that the tests read their output files back with.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velm::test {

// Runs `tool` (found on the PATH) with `args`; its standard output. The test fails when the
// tool is missing (`package` names what scripts/install-deps.sh installs for it) or exits
// with a code other than 0.
QByteArray runTool(const QString& tool, const QStringList& args, const QString& package);

}  // namespace velm::test
