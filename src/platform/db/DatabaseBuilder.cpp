/*
 * Runs SQL texts one after another on a fresh SQLite file beside the target and renames that file
 * over the target once all of them have succeeded. Both public entry points end in one helper,
 * which takes the texts and a parallel list of names used only in error messages. A failed build
 * removes the temporary file and throws, leaving what was at the target.
 */
#include "platform/db/DatabaseBuilder.h"

#include "platform/db/JetCollation.h"
#include "platform/core/VbError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace velm {

namespace {

void build(const QString& path, const QStringList& texts, const QStringList& names)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString failure;
    if (rc != SQLITE_OK) {
        failure = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    } else {
        // Must come before the scripts: a statement that needs the JET collation, such as creating
        // an index with it, fails on a handle that does not know it.
        JetCollation::install(db);
        for (int i = 0; i < texts.size() && failure.isEmpty(); ++i) {
            char* err = nullptr;
            rc = sqlite3_exec(db, texts[i].toUtf8().constData(), nullptr, nullptr, &err);
            if (rc != SQLITE_OK)
                failure = names[i] + QStringLiteral(": ") + QString::fromUtf8(err ? err : sqlite3_errstr(rc));
            sqlite3_free(err);
        }
    }
    sqlite3_close_v2(db);
    // rename() replaces an existing target, which QFile::rename() would refuse; the temporary file
    // lies in the same directory.
    if (failure.isEmpty() && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        failure = QStringLiteral("Die Datei kann nicht angelegt werden.");
    if (!failure.isEmpty()) {
        QFile::remove(temp);
        throw VbError(vberr::DatabaseError, QStringLiteral("Datenbank \"%1\": %2").arg(target, failure));
    }
}

}  // namespace

void DatabaseBuilder::create(const QString& path, const QStringList& scriptFiles)
{
    QStringList texts;
    for (const QString& f : scriptFiles) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            throw VbError(vberr::FileNotFound, QStringLiteral("SQL-Datei \"%1\" kann nicht gelesen werden.").arg(f));
        // Every script is read before the build starts, so an unreadable one throws with no
        // database file created.
        texts.append(QString::fromUtf8(file.readAll()));
    }
    build(path, texts, scriptFiles);
}

void DatabaseBuilder::createFromText(const QString& path, const QStringList& sqlTexts)
{
    QStringList names;
    for (int i = 0; i < sqlTexts.size(); ++i)
        names.append(QStringLiteral("SQL %1").arg(i + 1));
    build(path, sqlTexts, names);
}

}  // namespace velm
