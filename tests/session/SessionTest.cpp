/*
 * Checks a Session in two ways: the per-user folder it derives from the program folder and the
 * login name, and the databases it holds once SessionFixture has opened them. The first test uses
 * a bare Session and overrides the login name through a static setter, so it has to take the
 * override back at its end. The second reads back through the session what the fixture's options
 * asked for.
 */
#include "testing/SessionFixture.h"
#include "testing/TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/core/UserInfo.h"
#include "session/Session.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace velm;

TEST(Session, UserFolderOfTheWorkingCopyIsMadeOnce)
{
    UserInfo::setLoginNameOverride(QStringLiteral("müller"));
    Session s;
    s.programFolder = test::tempDir() + QStringLiteral("/root/VELM");
    QDir().mkpath(s.programFolder);
    const QString first = s.XMDBPFAD();
    EXPECT_FALSE(FileOps::folderExists(test::tempDir() + QStringLiteral("/root/BENUTZER")));  // the path alone makes nothing
    s.makeUserFolder();
    // The folder lies beside the program folder, and the login name is upper-cased with its
    // umlaut: müller gives MÜLLER.
    EXPECT_EQ(first, test::tempDir() + QStringLiteral("/root/BENUTZER/MÜLLER/VELM.mdb"));
    EXPECT_TRUE(FileOps::folderExists(test::tempDir() + QStringLiteral("/root/BENUTZER/MÜLLER")));
    EXPECT_FALSE(FileOps::fileExists(first));
    const auto perms = QFileInfo(test::tempDir() + QStringLiteral("/root/BENUTZER/MÜLLER")).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    // Every user of the installation makes a folder of their own in the shared one.
    const auto shared = QFileInfo(test::tempDir() + QStringLiteral("/root/BENUTZER")).permissions();
    // On a folder the execute bit is the right to pass through it.
    EXPECT_TRUE(shared & QFileDevice::ExeOther);
    // The folder exists by now, so a repeated call must accept it.
    s.makeUserFolder();
    EXPECT_EQ(s.XMDBPFAD(), first);
    UserInfo::setLoginNameOverride(std::nullopt);
}

TEST(Session, FixtureLaysOutAnOpenInstallation)
{
    test::SessionOptions o;
    o.language = QStringLiteral("en");
    o.decimalSeparator = QLatin1Char('.');
    o.projectSql = {QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'A7', 1)")};
    test::SessionFixture f(o);
    Session& s = f.session();
    EXPECT_EQ(s.SPRACHE, 1);
    EXPECT_EQ(s.DATENBANKPFAD(), f.databaseFolder);
    // AKT went in as 1 and has to match True here.
    EXPECT_EQ(s.cnnX->scalar(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [AKT] = True")), Variant::string("A7"));
    EXPECT_TRUE(s.cnnX_V->hasTable(QStringLiteral("VELM_V1")));
    EXPECT_TRUE(FileOps::fileExists(f.programFolder + QStringLiteral("/VELM.mdb")));
}
