/*
 * Supplies the session's user name, database folder and working copy path, reading the first two
 * afresh on each call instead of keeping them. Path and folders both build on usersFolder(), so
 * programFolder must be set before either is used.
 */
#include "session/Session.h"

#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/core/QtPrompter.h"
#include "platform/core/Settings.h"
#include "platform/core/UserInfo.h"

#include <QProgressBar>

namespace velm {

Session::Session() : prompter_(std::make_shared<QtPrompter>()) {}
Session::~Session() = default;

QString Session::BENUTZER() const { return UserInfo::userName(); }

QString Session::DATENBANKPFAD() const { return Settings::databaseFolder(); }

void Session::setDATENBANKPFAD(const QString& folder) { Settings::setDatabaseFolder(folder); }

namespace {

QString usersFolder(const QString& programFolder) { return FileOps::parentFolder(programFolder) + QStringLiteral("/BENUTZER"); }

}  // namespace

QString Session::XMDBPFAD() const
{
    // With programFolder "P/bin" and user "U1" this is "P/BENUTZER/U1/VELM.mdb".
    return usersFolder(programFolder) + QLatin1Char('/') + BENUTZER() + QLatin1Char('/') + programTitle()
        + QStringLiteral(".mdb");
}

void Session::makeUserFolder()
{
    // The shared folder comes first because the user's own lies inside it. Folders that exist are
    // left as they are.
    const QString a = usersFolder(programFolder);
    // The folder of all users' folders is shared; each user's own folder is private.
    if (!FileOps::folderExists(a))
        FileOps::createFolder(a);
    const QString b = a + QLatin1Char('/') + BENUTZER();
    if (!FileOps::folderExists(b))
        FileOps::createFolder(b, true);
}

void Session::setProgress(int value) const
{
    if (pgbBERECHNEN)
        pgbBERECHNEN->setValue(value);
}

}  // namespace velm
