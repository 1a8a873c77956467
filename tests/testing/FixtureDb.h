#pragma once
// Fixture databases for tests, built from the schema files of resources/schema.

#include <QString>

namespace velm::test {

// The schema file of a database kind: "project" (VELM.mdb), "admin" (ZADRIK.mdb),
// "presets" (PELSAN.mdb) or "infosys" (TALWIX.mdb).
QString schemaFile(const QString& schema);

// Creates a new database at `path` from the schema of that kind, then runs `rowsSql`
// (statements that fill the fixture, may be empty). Returns the path. Fails the test
// (throws VbError) when the schema or the rows are refused.
QString createDatabase(const QString& path, const QString& schema, const QString& rowsSql = QString());

}  // namespace velm::test
