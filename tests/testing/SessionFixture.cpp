/*
 * Builds an installation on disk in the test's temporary folder, with its program, database and
 * project folders and their databases, and a Session that points to it. The locale comes first,
 * then folders, databases and fixture rows, then the session's fields, and last the user's working
 * copy with the two connections. With openSession off it stops before that last step. The session
 * shares the prompter of the running test, so a fixture has to be created after the start hooks
 * have run.
 */
#include "testing/SessionFixture.h"

#include "testing/ScriptedBoxes.h"
#include "testing/TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseBuilder.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/Settings.h"
#include "platform/core/UserInfo.h"

#include <QDir>

namespace velm::test {

// Only puts the path together, without the check for a missing file that the free function of the
// same name in velm::test makes.
QString SessionFixture::schemaFile(const QString& name)
{
    return QStringLiteral(VELM_SCHEMA_DIR "/") + name + QStringLiteral(".sql");
}

SessionFixture::SessionFixture(SessionOptions o)
{
    // Replaces the start-up locale that the hook of installFreshPlatform() sets before each test.
    LocaleInfo::setCurrent(LocaleInfo(o.language, o.decimalSeparator));

    root = tempDir() + QStringLiteral("/inst");
    programFolder = root + QStringLiteral("/VELM");
    databaseFolder = root + QStringLiteral("/DATEN");
    projectsFolder = root + QStringLiteral("/PROJEKTE");
    const QString projectFolder = projectsFolder + QLatin1Char('/') + o.project;
    // mkpath() also creates missing parents, so the root and the projects folder need no entry of
    // their own.
    for (const QString& f : {programFolder, databaseFolder, projectFolder})
        QDir().mkpath(f);

    // Read once, because the ADMIN row and the path of the working copy below must carry the same
    // name.
    const QString user = UserInfo::userName();
    DatabaseBuilder::create(programFolder + QStringLiteral("/VELM.mdb"), {schemaFile("project")});
    projectDatabase = projectFolder + QStringLiteral("/VELM.mdb");
    DatabaseBuilder::create(projectDatabase, {schemaFile("project")});
    {
        // The rows go in before the file is copied further down, so the working copy holds them
        // too; the block ends this connection before that copy is made.
        Connection c(Connection::connectionText(projectDatabase));
        for (const QString& sql : o.projectSql)
            c.execute(sql);
    }
    DatabaseBuilder::create(databaseFolder + QStringLiteral("/ZADRIK.mdb"), {schemaFile("admin")});
    {
        Connection c(Connection::connectionText(databaseFolder + QStringLiteral("/ZADRIK.mdb")));
        // User, projects folder, project and editor must agree with what the session is given
        // below, so change both places together.
        c.execute(QStringLiteral("INSERT INTO [ADMIN] ([BENUTZER], [PROJEKTSPFAD], [PROJEKT], [BEARBEITER], [PROG]) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {Variant::string(user), Variant::string(projectsFolder), Variant::string(o.project),
                   Variant::string(QStringLiteral("Test-Bearbeiter")), Variant::string(QStringLiteral("TERRAV"))});
    }
    DatabaseBuilder::create(databaseFolder + QStringLiteral("/PELSAN.mdb"), {schemaFile("presets")});
    DatabaseBuilder::create(databaseFolder + QStringLiteral("/TALWIX.mdb"), {schemaFile("infosys")});

    session_ = std::make_unique<Session>();
    Session& s = *session_;
    s.setPrompter(sharedBoxes());
    s.programFolder = programFolder;
    s.setDATENBANKPFAD(databaseFolder);
    s.PROJEKT = o.project;
    s.PROJEKTSPFAD = projectsFolder;
    s.BEARBEITER = QStringLiteral("Test-Bearbeiter");
    s.SPRACHE = LocaleInfo::spracheFor(o.language);
    s.DEZIMALPUNKT = QString(o.decimalSeparator);

    if (!o.openSession) {
        // Just the path is worked out here; this branch makes neither the user's folder nor the
        // copy, and leaves cnnX and cnnX_V unset by the fixture.
        workingCopy = root + QStringLiteral("/BENUTZER/") + user + QStringLiteral("/VELM.mdb");
        Connection presets(Connection::connectionText(databaseFolder + QStringLiteral("/PELSAN.mdb")));
        for (const QString& sql : o.presetsSql)
            presets.execute(sql);
        return;
    }
    // Comes before the copy, because the working copy lies in the user's folder.
    s.makeUserFolder();
    workingCopy = s.XMDBPFAD();
    FileOps::copyFile(projectDatabase, workingCopy);
    // Opened on the copy, so what a test changes through cnnX leaves projectDatabase as it was
    // filled.
    s.cnnX = std::make_shared<Connection>(Connection::connectionText(workingCopy));
    s.cnnX_V = std::make_shared<Connection>(Connection::connectionText(databaseFolder + QStringLiteral("/PELSAN.mdb")));
    // Run through the session's own connection, which stays open for the test; the branch above
    // uses a short-lived one for the same statements.
    for (const QString& sql : o.presetsSql)
        s.cnnX_V->execute(sql);
}

SessionFixture::~SessionFixture() = default;

}  // namespace velm::test
