#pragma once
// Reading an ODF file (a zip archive) back with unzip: its members and a member's bytes.

#include "testing/ExternalTool.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velm::test {

inline QByteArray unzip(const QStringList& args)
{
    return runTool(QStringLiteral("unzip"), args, QStringLiteral("unzip"));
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
