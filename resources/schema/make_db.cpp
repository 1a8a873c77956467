// Builds a database file from SQL scripts: make_db <target.mdb> <script.sql>...
// Used by the build for the empty project template and by the demo installation.

#include "platform/db/DatabaseBuilder.h"
#include "platform/core/VbError.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_db <target.mdb> <script.sql>...\n");
        return 2;
    }
    try {
        velm::DatabaseBuilder::create(args[0], args.mid(1));
    } catch (const velm::VbError& e) {
        std::fprintf(stderr, "make_db: %s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
