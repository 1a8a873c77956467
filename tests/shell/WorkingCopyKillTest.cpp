// A save that is killed at any moment leaves the project database as it was or as saved.
// The test runs its own executable as a child that saves in a loop and kills it (SIGKILL)
// after a series of delays; after each kill the project database must open, be sound and
// hold exactly the old or the new content. The same with a whole session as the child, with
// its lock files and the stamps in its marker: the next start takes its place and is offered
// its working copy, and saves it without a question.
#include "WorkingCopyFixture.h"
#include "shell/MainFixture.h"
#include "shell/SessionProcess.h"

#include "platform/core/ProcessInfo.h"

#include "testing/TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "shell/WorkingCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <set>

using namespace velm;

namespace {

const char* const WorkingCopyVar = "VELM_KILLTEST_WORKING_COPY";
const char* const ProjectVar = "VELM_KILLTEST_PROJECT";
const char* const ReadyVar = "VELM_KILLTEST_READY";

void touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

}  // namespace

// The child: saves the working copy over the project database until it is killed.
TEST(WorkingCopyKill, DISABLED_SaveBackUntilKilled)
{
    const QString workingCopy = qEnvironmentVariable(WorkingCopyVar);
    const QString project = qEnvironmentVariable(ProjectVar);
    if (workingCopy.isEmpty() || project.isEmpty())
        GTEST_SKIP() << "run by WorkingCopyKill.SaveKilledAtAnyMomentLeavesOldOrNew";
    WorkingCopy copy(workingCopy);
    copy.open();
    const QString ready = qEnvironmentVariable(ReadyVar);
    QElapsedTimer t;
    t.start();
    for (int n = 0; t.elapsed() < 30000; ++n) {  // never outlives a lost parent for long
        if (n == 0)
            touch(ready + QStringLiteral(".0"));
        copy.saveBack(project);
        touch(ready + QStringLiteral(".%1").arg(n + 1));
    }
}

TEST(WorkingCopyKill, SaveKilledAtAnyMomentLeavesOldOrNew)
{
    const QString dir = test::tempDir();
    const QString project = dir + QStringLiteral("/PROJEKTE/TE0001.00/VELM.mdb");
    const QString old = test::makeProject(dir + QStringLiteral("/alt.mdb"), 50, 200, QStringLiteral("alt"));
    const QString workingCopy = test::makeProject(dir + QStringLiteral("/BENUTZER/VELM.mdb"), 30000, 1000, QStringLiteral("neu"));
    const QString oldContent = test::content(old);
    const QString newContent = test::content(workingCopy);

    // How long one save takes here, so that the delays cover it from start to end.
    QDir().mkpath(FileOps::parentFolder(project));
    FileOps::copyFile(old, project);
    QElapsedTimer timer;
    timer.start();
    {
        WorkingCopy copy(workingCopy);
        copy.open();
        copy.saveBack(project);
    }
    const qint64 saveMs = std::max<qint64>(timer.elapsed(), 5);

    std::vector<double> fractions;  // of one save, from the first save's start
    for (int i = 0; i <= 16; ++i)
        fractions.push_back(i / 16.0 * 1.1);
    fractions.push_back(-1);  // after the first save has ended

    const QString runtime = dir + QStringLiteral("/run");
    FileOps::createFolder(runtime, true);
    std::set<QString> seen;
    const QString ready = dir + QStringLiteral("/ready");
    for (const double fraction : fractions) {
        FileOps::copyFile(old, project);
        for (int n = 0; n < 3; ++n)
            QFile::remove(ready + QStringLiteral(".%1").arg(n));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(WorkingCopyVar), workingCopy);
        env.insert(QString::fromLatin1(ProjectVar), project);
        env.insert(QString::fromLatin1(ReadyVar), ready);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=WorkingCopyKill.DISABLED_SaveBackUntilKilled")});
        ASSERT_TRUE(child.waitForStarted(5000));
        const QString awaited = ready + (fraction < 0 ? QStringLiteral(".1") : QStringLiteral(".0"));
        QElapsedTimer wait;
        wait.start();
        while (!QFileInfo::exists(awaited) && wait.elapsed() < 15000 && child.state() == QProcess::Running)
            QThread::usleep(200);
        ASSERT_TRUE(QFileInfo::exists(awaited)) << "the child did not start saving";
        if (fraction > 0)
            QThread::usleep(static_cast<unsigned long>(fraction * double(saveMs) * 1000.0));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(5000));

        Connection c(project);
        ASSERT_EQ(test::integrity(c), QStringLiteral("ok")) << "killed at " << fraction;
        const QString now = test::content(c);
        EXPECT_TRUE(now == oldContent || now == newContent) << "killed at " << fraction;
        // Nothing else is left but the temporary files of broken saves.
        for (const QString& name : test::namesIn(FileOps::parentFolder(project)))
            EXPECT_TRUE(name == u"VELM.mdb" || (name.startsWith(u"VELM.mdb.") && (name.endsWith(u".tmp") || name.endsWith(u".tmp-journal"))))
                << name.toStdString();
        seen.insert(now == oldContent ? QStringLiteral("old") : QStringLiteral("new"));
        if (fraction < 0) {
            EXPECT_EQ(now, newContent);
        }
    }
    // The kills fell both before and after the new file took the name.
    EXPECT_EQ(seen.count(QStringLiteral("old")), 1u);
    EXPECT_EQ(seen.count(QStringLiteral("new")), 1u);
}

using namespace velm::test;

namespace {

class SessionKill : public MainTest {};

}  // namespace

TEST_F(SessionKill, SessionKilledWhileSavingLeavesOldOrNewAndItsWorkingCopyIsOfferedBack)
{
    SessionOptions o;
    o.projectSql = {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                   "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'P' || i, hex(randomblob(500)), 0 FROM n"),
                    QStringLiteral("INSERT INTO M1 (IDM, KOM) VALUES (1, 'alt')")};
    install(o);
    const QString dir = test::tempDir();
    const QString project = fx->projectDatabase;
    const QString folder = FileOps::parentFolder(project);
    const QString old = dir + QStringLiteral("/alt.mdb");
    FileOps::copyFile(project, old);
    const QString added = QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES ((SELECT COALESCE(MAX([ID]),0)+1 FROM [E1]), 'NEU', 0)");
    const QString oldContent = test::content(old);
    const QString expected = dir + QStringLiteral("/neu.mdb");
    FileOps::copyFile(old, expected);
    run(expected, added);
    const QString newContent = test::content(expected);
    const QString user = UserInfo::userName();
    const QString lead = QStringLiteral("VELM.mdb.") + user + QLatin1Char('@') + ProcessInfo::hostName() + QLatin1Char('@');

    // How long one save of a session takes here, so that the delays cover it from start to end.
    QElapsedTimer timer;
    {
        SessionProcess probe;
        probe.start(fx->root, UserInfo::loginName(), QStringLiteral("de"), QStringLiteral("start;add:NEU;save;save;save;quit"));
        ASSERT_TRUE(probe.waitForLine(QStringLiteral("saved\t1")));
        timer.start();
        ASSERT_TRUE(probe.finished());
    }
    const qint64 saveMs = std::max<qint64>(timer.elapsed() / 3, 5);

    std::vector<double> fractions;  // of one save, from the first save's start
    for (int i = 0; i <= 12; ++i)
        fractions.push_back(i / 12.0 * 1.2);
    fractions.push_back(-1);  // after the first save has ended
    std::set<QString> seen;
    for (const double fraction : fractions) {
        SCOPED_TRACE(fraction);
        FileOps::copyFile(old, project);
        SessionProcess child;
        child.start(fx->root, UserInfo::loginName(), QStringLiteral("de"), QStringLiteral("start;add:NEU;saveloop"));
        const QString awaited = child.out + (fraction < 0 ? QStringLiteral(".ready.1") : QStringLiteral(".ready.0"));
        QElapsedTimer wait;
        wait.start();
        while (!QFileInfo::exists(awaited) && wait.elapsed() < 15000 && child.process->state() == QProcess::Running)
            QThread::usleep(200);
        ASSERT_TRUE(QFileInfo::exists(awaited)) << "the child did not start saving";
        if (fraction > 0)
            QThread::usleep(static_cast<unsigned long>(fraction * double(saveMs) * 1000.0));
        child.kill();

        {
            Connection c(project);
            ASSERT_EQ(test::integrity(c), QStringLiteral("ok"));
            const QString now = test::content(c);
            EXPECT_TRUE(now == oldContent || now == newContent);
            seen.insert(now == oldContent ? QStringLiteral("old") : QStringLiteral("new"));
            if (fraction < 0) {
                EXPECT_EQ(now, newContent);
            }
        }
        // Left beside the project database: the killed session's lock and the temporary files of its saves.
        for (const QString& name : test::namesIn(folder))
            EXPECT_TRUE(name == u"VELM.mdb" || (name.startsWith(lead) && (name.endsWith(u".lock") || name.endsWith(u".tmp"))))
                << name.toStdString();

        // The next start takes the killed session's place and offers its working copy back.
        boxes().answer(MsgResult::Yes, QStringLiteral("Programm wurde während der Ausführung unterbrochen!"), QStringLiteral("VELM"));
        ASSERT_TRUE(window().MDIForm_Load());
        EXPECT_TRUE(boxes().finish());
        EXPECT_EQ(w->unsavedChanges(), -1);
        // Its own saves are known as its own: no question; the killed saves' files go.
        choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
        EXPECT_TRUE(boxes().finish());
        EXPECT_EQ(test::content(project), newContent);
        EXPECT_EQ(test::namesIn(folder).filter(QStringLiteral(".tmp")), QStringList());
        w->mnuBEENDEN->trigger();
        EXPECT_TRUE(w->ended());
        EXPECT_EQ(test::namesIn(folder), QStringList({QStringLiteral("VELM.mdb")}));
        w.reset();
    }
    EXPECT_EQ(seen.count(QStringLiteral("old")), 1u);
    EXPECT_EQ(seen.count(QStringLiteral("new")), 1u);
}
