/*
 * Turns a schema name into its .sql file under VELM_SCHEMA_DIR and builds a database from that
 * text plus optional fixture rows, both handed to DatabaseBuilder in one call.
 */
#include "testing/FixtureDb.h"

#include "platform/db/DatabaseBuilder.h"
#include "platform/core/VbError.h"

#include <QFile>

namespace velm::test {

QString schemaFile(const QString& schema)
{
    const QString f = QStringLiteral(VELM_SCHEMA_DIR "/") + schema + QStringLiteral(".sql");
    if (!QFile::exists(f))
        throw VbError(vberr::FileNotFound, QStringLiteral("Kein Schema \"%1\" (%2)").arg(schema, f));
    return f;
}

QString createDatabase(const QString& path, const QString& schema, const QString& rowsSql)
{
    QFile file(schemaFile(schema));
    if (!file.open(QIODevice::ReadOnly))
        throw VbError(vberr::FileNotFound, file.fileName());
    QStringList texts{QString::fromUtf8(file.readAll())};
    // The rows come second because they fill the tables that the schema text creates.
    if (!rowsSql.isEmpty())
        texts.append(rowsSql);
    DatabaseBuilder::createFromText(path, texts);
    return path;
}

}  // namespace velm::test
