// A project database that another program holds while File/Save runs: the save waits with the
// windows painted, then says the file is in use and keeps the changes; a close that arrives
// meanwhile (close box, Alt+Q, the desktop session's end, SIGTERM) waits for the save to end,
// as a close box does for a page being built. The other program is a real second process
// holding a write lock.
#include "shell/MainFixture.h"
#include "WorkingCopyFixture.h"

#include "platform/core/SignalBridge.h"
#include "pages/mdiSEITE1.h"
#include "platform/db/BusyWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>

using namespace velm;
using namespace velm::test;

namespace {

const char* const HoldVar = "VELM_HOLD_DATABASE";
const char* const ReadyVar = "VELM_HOLD_READY";
const char* const ReleaseVar = "VELM_HOLD_RELEASE";

// The other program: a writer in the middle of its write on a database file.
class Writer {
public:
    Writer(const QString& database, const QString& folder)
        : ready_(folder + QStringLiteral("/writer.ready")), release_(folder + QStringLiteral("/writer.release"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(HoldVar), database);
        env.insert(QString::fromLatin1(ReadyVar), ready_);
        env.insert(QString::fromLatin1(ReleaseVar), release_);
        child_.setProcessEnvironment(env);
        child_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child_.setStandardOutputFile(QProcess::nullDevice());
        child_.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=OtherProgram.DISABLED_HoldWriteLock")});
        child_.waitForStarted(5000);
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(ready_) && t.elapsed() < 15000 && child_.state() != QProcess::NotRunning)
            QThread::msleep(5);
    }
    ~Writer() { release(); }
    bool holding() const { return QFileInfo::exists(ready_) && child_.state() == QProcess::Running; }
    // The writer gives its write up and ends.
    void release()
    {
        if (child_.state() == QProcess::NotRunning)
            return;
        QFile f(release_);
        f.open(QIODevice::WriteOnly);
        f.close();
        if (!child_.waitForFinished(10000))
            child_.kill();
        child_.waitForFinished(2000);
    }

private:
    QString ready_;
    QString release_;
    QProcess child_;
};

class ProjectInUse : public MainTest {
protected:
    void TearDown() override
    {
        BusyWait::setLimitMs(30000);
        MainTest::TearDown();
    }

    frmMAIN& startWith(const char* language)
    {
        SessionOptions o;
        o.language = language;
        o.projectSql = {"INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'ALT',1)"};
        frmMAIN& main = started(o);
        main.session().cnnX->execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'NEU',0)");
        main.markChanged();
        BusyWait::setLimitMs(600);  // the wait, shortened
        return main;
    }

    static QString integrity(const QString& database)
    {
        Connection c(Connection::connectionText(database));
        return c.scalar("PRAGMA integrity_check").toString();
    }
};

}  // namespace

// The child: holds a write lock on the database until told to give it up.
TEST(OtherProgram, DISABLED_HoldWriteLock)
{
    const QString database = qEnvironmentVariable(HoldVar);
    if (database.isEmpty())
        GTEST_SKIP() << "run by the ProjectInUse tests";
    Connection c(Connection::connectionText(database));
    c.execute("BEGIN IMMEDIATE");
    c.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (99,'FREMD',0)");
    {
        QFile ready(qEnvironmentVariable(ReadyVar));
        ready.open(QIODevice::WriteOnly);
    }
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(qEnvironmentVariable(ReleaseVar)) && t.elapsed() < 30000)
        QThread::msleep(5);
    c.execute("ROLLBACK");
}

TEST_F(ProjectInUse, SaveWaitsWithTheWindowsPaintedAndSaysTheFileIsInUse)
{
    struct Case {
        const char* language;
        const char* title;
        const char* inUse;
    };
    const Case cases[] = {
        {"de", "&Speichern", "wird von einem anderen Programm benutzt.\nIhre Änderungen bleiben in der Arbeitskopie. "
                              "Schließen Sie das andere Programm und speichern Sie erneut."},
        {"en", "&Save", "is in use by another program.\nYour changes stay in the working copy. "
                        "Close the other program and save again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        startWith(c.language);
        const QByteArray before = fileHash(fx->projectDatabase);
        Writer writer(fx->projectDatabase, fx->root);
        ASSERT_TRUE(writer.holding());

        // Timers and repaints run while the save waits.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            w->update();
        });
        tick.start(20);
        boxes().answer(MsgResult::Ok, QDir::toNativeSeparators(fx->projectDatabase) + " " + c.inUse, c.title);
        QElapsedTimer took;
        took.start();
        choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
        tick.stop();
        ASSERT_TRUE(boxes().finish());
        EXPECT_GE(took.elapsed(), 600);
        EXPECT_GE(ticks, 10);
        EXPECT_FALSE(boxes().last().text.contains("Zugriff verweigert"));
        EXPECT_FALSE(boxes().last().text.contains("Permission denied"));

        // Nothing replaced, nothing lost: the changes wait in the working copy.
        EXPECT_EQ(w->unsavedChanges(), -1);
        EXPECT_EQ(kens(fx->workingCopy), QStringList({"ALT", "NEU"}));
        writer.release();
        EXPECT_EQ(fileHash(fx->projectDatabase), before);
        EXPECT_EQ(integrity(fx->projectDatabase), "ok");
        for (const QString& name : test::namesIn(QFileInfo(fx->projectDatabase).path()))
            EXPECT_FALSE(name.contains(".tmp")) << name.toStdString();  // the save's temporary file is gone

        // Once the other program is done, the save goes through.
        choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
        EXPECT_EQ(w->unsavedChanges(), 0);
        EXPECT_EQ(kens(fx->projectDatabase), QStringList({"ALT", "NEU"}));
        EXPECT_EQ(integrity(fx->projectDatabase), "ok");
    }
}

TEST_F(ProjectInUse, CloseArrivingDuringTheSaveWaitsUntilItHasEnded)
{
    enum class Close { Box, AltQ, DesktopEnd, Sigterm, BoxThenSigterm };
    struct Case {
        const char* name;
        Close close;
        bool asks;  // the closing question comes once the save has ended
    };
    const Case cases[] = {
        {"close box", Close::Box, true},
        {"Alt+Q", Close::AltQ, true},
        {"end of the desktop session", Close::DesktopEnd, false},
        {"SIGTERM", Close::Sigterm, false},
        // The end from outside is not lost behind the close box that came first.
        {"close box, then SIGTERM", Close::BoxThenSigterm, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith("de");
        const QByteArray before = fileHash(fx->projectDatabase);
        Writer writer(fx->projectDatabase, fx->root);
        ASSERT_TRUE(writer.holding());
        SignalBridge bridge([this](int reason) { w->closeFromOutside(reason); });

        bool endedDuringSave = false;
        QTimer::singleShot(100, w.get(), [&] {
            switch (c.close) {
            case Close::Box: closeBox(*w); break;
            // The entry window's and the result pages' Alt+Q: Quit, from the event loop.
            case Close::AltQ:
                QMetaObject::invokeMethod(w.get(), [this] { w->session().mnuBEENDEN_Click(); }, Qt::QueuedConnection);
                break;
            case Close::DesktopEnd: w->closeFromOutside(2); break;
            case Close::Sigterm: ::raise(SIGTERM); break;
            case Close::BoxThenSigterm:
                closeBox(*w);
                ::raise(SIGTERM);
                break;
            }
            QTimer::singleShot(200, w.get(), [&] { endedDuringSave = w->ended() || !w->session().cnnX; });
        });
        boxes().answer(MsgResult::Ok, "wird von einem anderen Programm benutzt", "&Speichern");
        if (c.asks)
            boxes().answer(MsgResult::No, "Sollen die Änderungen in Projekt TEST01 gespeichert werden?", "&Beenden");
        choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
        EXPECT_FALSE(endedDuringSave);
        ASSERT_FALSE(w->ended());  // the save ran to its end first
        ASSERT_EQ(boxes().boxes().size(), 1u);

        ASSERT_TRUE(QTest::qWaitFor([&] { return w->ended(); }, 5000));
        ASSERT_TRUE(boxes().finish());
        writer.release();
        EXPECT_EQ(fileHash(fx->projectDatabase), before);
        EXPECT_EQ(integrity(fx->projectDatabase), "ok");
        // No to the question drops the changes with the copy; an end without a question keeps it.
        EXPECT_EQ(FileOps::fileExists(fx->workingCopy), !c.asks);
        if (!c.asks)
            EXPECT_EQ(kens(fx->workingCopy), QStringList({"ALT", "NEU"}));
    }
}

TEST_F(ProjectInUse, CloseBoxDuringAPageBuildWaitsForThePage)
{
    SessionOptions o;
    o.projectSql = {"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (4, 'K1', 'Kies', 1)",
                    "INSERT INTO E2 (ID, VNR, MC, VC, M2, M1, T1, T2) VALUES (4, 0, 31.2, 49.962, 56.0, 96.36, 20.0, 20.0)",
                    "INSERT INTO E2 (ID, VNR, MC, VC, M2, M1, T1, T2) VALUES (4, 1, 31.5, 49.962, 56.4, 96.70, 20.0, 20.0)"};
    started(o);
    const auto builtPages = [this] {
        int n = 0;
        for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
            if (qobject_cast<mdiSEITE1*>(sub->widget()))
                ++n;
        return n;
    };
    // The close box is pressed at the first moment the calculation and the page let events run.
    bool closedDuringBuild = false;
    QTimer::singleShot(0, w.get(), [&] {
        closeBox(*w);
        closedDuringBuild = builtPages() == 0 && !w->ended();
    });
    int pagesWhenAsked = -1;
    boxes().answer(MsgResult::No, "Sollen die Änderungen in Projekt TEST01 gespeichert werden?", "&Beenden");
    boxes().setAnswerHook([&](const PromptRecord&) { pagesWhenAsked = builtPages(); });
    QMenuBar* bar = w->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w->mnuAUSWERTEN->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->mnuAUSWERTEN->isVisible(); }, 2000));
    QTest::mouseClick(w->mnuAUSWERTEN, Qt::LeftButton, {}, w->mnuAUSWERTEN->actionGeometry(w->mnuNEUBERECHNEN).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->ended(); }, 10000));
    boxes().setAnswerHook({});
    ASSERT_TRUE(boxes().finish());
    EXPECT_TRUE(closedDuringBuild);
    EXPECT_EQ(pagesWhenAsked, 1);  // the page was whole before the session was asked to end
}
