// Builds a database file from SQL scripts: make_db <target.mdb> <script.sql>...
// Used by the build for the empty project template and by the demo installation.
//   make_db --projects-folder <ZADRIK.mdb> <user> <folder>
// points the user's ADMIN rows whose projects folder no longer exists at <folder> (a demo
// installation that was moved); rows naming an existing folder stay as they are.

#include "platform/db/Connection.h"
#include "platform/db/DatabaseBuilder.h"
#include "platform/db/Recordset.h"
#include "platform/core/VbError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

void repointProjectsFolder(const QString& admin, const QString& user, const QString& folder)
{
    velm::Connection c(velm::Connection::connectionText(admin));
    velm::Recordset rs = c.openRecordset(QStringLiteral("SELECT [PROJEKTSPFAD] FROM [ADMIN] WHERE [BENUTZER]=?"),
                                         {velm::Variant::string(user)});
    for (; !rs.eof(); rs.moveNext()) {
        const velm::Variant now = rs.field(0);
        if (!now.isNull() && QFileInfo(now.toString()).isDir())
            continue;
        rs.setField(QStringLiteral("PROJEKTSPFAD"), velm::Variant::string(folder));
        rs.update();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("--projects-folder")) {
        if (args.size() != 4) {
            std::fprintf(stderr, "usage: make_db --projects-folder <ZADRIK.mdb> <user> <folder>\n");
            return 2;
        }
        try {
            repointProjectsFolder(args[1], args[2], args[3]);
        } catch (const velm::VbError& e) {
            std::fprintf(stderr, "make_db: %s\n", e.description().toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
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
