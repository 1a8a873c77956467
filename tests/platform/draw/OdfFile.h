#pragma once
// Reading an ODF file (a zip archive) back with unzip: its members and a member's bytes.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace velm::test {

inline QByteArray unzip(const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (exe.isEmpty()) {
        ADD_FAILURE() << "unzip is missing: scripts/install-deps.sh installs it";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The names of the archive's members, in archive order.
inline QStringList zipMembers(const QString& zip)
{
    return QString::fromUtf8(unzip({QStringLiteral("-Z1"), zip})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bytes of one member.
inline QByteArray zipMember(const QString& zip, const QString& member)
{
    return unzip({QStringLiteral("-p"), zip, member});
}

}  // namespace velm::test
