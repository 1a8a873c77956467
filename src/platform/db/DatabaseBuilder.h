#pragma once
// Creates a new database file from SQL scripts (the schema files of resources/schema, and for
// tests and the demo some rows). The only place that creates database files: connections
// never do.

#include <QString>
#include <QStringList>

namespace velm {

class DatabaseBuilder {
public:
    // Runs the scripts in order on a new, empty database and puts it at `path` (a file there is
    // replaced only after the whole build succeeded). Throws VbError naming the script on failure.
    static void create(const QString& path, const QStringList& scriptFiles);
    // The same with SQL texts in place of files.
    static void createFromText(const QString& path, const QStringList& sqlTexts);
};

}  // namespace velm
