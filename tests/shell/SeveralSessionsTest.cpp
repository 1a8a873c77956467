// Several sessions on one installation: a second start of one user, two users on one project,
// the lock files they leave (stale, garbage, unreadable), a read-only project folder, and File/
// Save when the project database changed since the working copy met it. Where two sessions
// meet, each runs in a process of its own (SessionProcess.h).
#include "shell/MainFixture.h"
#include "shell/SessionProcess.h"

#include "testing/ScriptedPrompter.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/LockFile.h"
#include "platform/core/ProcessInfo.h"
#include "platform/core/VbError.h"
#include "platform/db/BusyWait.h"

#include <QAction>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace velm;
using namespace velm::test;

// The session runner: one session as its environment says (see SessionProcess.h).
TEST(SessionRunner, DISABLED_Session)
{
    // Without the variable this run was not started by SessionProcess, for instance when someone
    // runs all disabled tests by hand, so it skips.
    const QString root = qEnvironmentVariable("VELM_CHILD_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "run by the tests of several sessions";
    // The tests pass the name in small letters, "anna", and find it again as ANNA in folders and
    // boxes.
    UserInfo::setLoginNameOverride(qEnvironmentVariable("VELM_CHILD_USER"));
    const QString language = qEnvironmentVariable("VELM_CHILD_LANG");
    LocaleInfo::setCurrent(LocaleInfo(language, language == u"en" ? QLatin1Char('.') : QLatin1Char(',')));
    // Opened for appending; SessionProcess::start() removes a leftover of the same name first, so
    // the lines are those of this run alone.
    QFile out(qEnvironmentVariable("VELM_CHILD_OUT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Append));
    // Flushed line by line: the parent polls the file while this process still runs, and a killed
    // process would take buffered lines with it.
    auto say = [&](const QString& line) {
        out.write(line.toUtf8() + '\n');
        out.flush();
    };

    // The empty hook keeps the prompter's complaints out of this process; the parent judges the
    // session by the lines it wrote.
    auto prompter = std::make_shared<ScriptedPrompter>();
    prompter->setFailureHook([](const QString&) {});
    // Whatever is neither Yes nor Cancel counts as No, a misspelt answer included.
    for (const QString& a : qEnvironmentVariable("VELM_CHILD_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        prompter->answer(a == u"Yes" ? MsgResult::Yes : a == u"Cancel" ? MsgResult::Cancel : MsgResult::No);
    // The number of boxes already written. tellBoxes() goes on from there, so it can be called
    // after any step without writing a box twice.
    std::size_t told = 0;
    auto tellBoxes = [&] {
        for (; told < prompter->boxes().size(); ++told) {
            const PromptRecord& b = prompter->boxes()[told];
            // Line breaks are escaped so that one box stays one line; SessionProcess::boxes()
            // turns them back. The last field is the number of the MsgResult given.
            say(QStringLiteral("box\t") + b.title + QLatin1Char('\t') + QString(b.text).replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                + QLatin1Char('\t') + QString::number(int(b.result)));
        }
    };

    // Folders and prompter are set before the first step, because "start" already reads the
    // installation and may show boxes.
    frmMAIN w;
    w.session().programFolder = root + QStringLiteral("/VELM");
    w.session().setPrompter(prompter);
    w.session().setDATENBANKPFAD(root + QStringLiteral("/DATEN"));
    const QString ready = out.fileName() + QStringLiteral(".ready.");
    for (const QString& step : qEnvironmentVariable("VELM_CHILD_STEPS").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Everything after the first colon, so a path that has colons itself stays whole: "add:A1"
        // gives "A1", "save" gives an empty text.
        const QString arg = step.section(QLatin1Char(':'), 1);
        // A refused start ends the run, as the later steps need a loaded session. Boxes are
        // written before the "loaded" line: a parent that has seen that line can rely on the
        // start's boxes being there.
        if (step == u"start") {
            const bool loaded = w.MDIForm_Load();
            tellBoxes();
            say(QStringLiteral("loaded\t%1").arg(loaded ? 1 : 0));
            if (!loaded)
                break;
        } else if (step.startsWith(u"add:")) {
            // The record goes into the session's own connection and reaches the project database
            // only with a save. COALESCE gives the first record of an empty table the ID 1.
            w.session().cnnX->execute(QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[AKT]) "
                                                     "VALUES ((SELECT COALESCE(MAX([ID]),0)+1 FROM [E1]), ?, 0)"),
                                      {Variant::string(arg)});
            // The insert goes past the windows of the program, so the change has to be reported by
            // hand; the closing question and "saved" depend on it.
            w.markChanged();
        } else if (step == u"save") {
            w.mnuSPEICHERN->trigger();
            tellBoxes();
            // Judged by what is left unsaved: a No to the replace question keeps the changes open
            // and gives "saved 0".
            say(QStringLiteral("saved\t%1").arg(w.unsavedChanges() == 0 ? 1 : 0));
        } else if (step == u"saveloop") {
            // The file is touched before each save with n counted from 0: ".ready.0" appears
            // before the loop's first save, ".ready.3" when three are through and the fourth is
            // about to begin. A parent that waits for a number can so kill the process in the
            // middle of a save. No boxes are written inside the loop.
            QElapsedTimer t;
            t.start();
            for (int n = 0; t.elapsed() < 30000; ++n) {  // never outlives a lost parent for long
                touchFile(ready + QString::number(n));
                w.markChanged();
                w.mnuSPEICHERN->trigger();
            }
        } else if (step.startsWith(u"await:")) {
            // After 30 seconds the wait gives up and the next step runs all the same, so a failed
            // parent does not leave this process hanging.
            QElapsedTimer t;
            t.start();
            while (!QFileInfo::exists(arg) && t.elapsed() < 30000)
                QThread::msleep(5);
        } else if (step.startsWith(u"signal:")) {
            touchFile(arg);
        } else if (step == u"quit") {
            w.mnuBEENDEN->trigger();
            tellBoxes();
            // A quit that leaves the session open writes no "ended", which is how the parent tells
            // the two apart.
            if (w.ended())
                say(QStringLiteral("ended"));
        }
    }
    // Picks up boxes of steps that do not write them themselves, such as the save loop.
    tellBoxes();
}

namespace {

// An ADMIN row for another user of the installation, on the same project.
void addUser(const SessionFixture& fx, const QString& user)
{
    // Needs install() to have run, since it writes into that installation's ZADRIK.mdb. TEST01 is
    // the project that the boxes about other users name.
    Connection c(Connection::connectionText(fx.databaseFolder + QStringLiteral("/ZADRIK.mdb")));
    c.execute(QStringLiteral("INSERT INTO [ADMIN] ([BENUTZER],[PROJEKTSPFAD],[PROJEKT],[BEARBEITER],[PROG]) VALUES (?,?,?,?,?)"),
              {Variant::string(user), Variant::string(fx.projectsFolder), Variant::string(QStringLiteral("TEST01")),
               Variant::string(user), Variant::string(QStringLiteral("TERRAV"))});
}

// "ok" for a sound database, otherwise a text about the damage, which then shows in the failed
// comparison.
QString integrity(const QString& database)
{
    Connection c(Connection::connectionText(database));
    return c.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// Hidden and system entries are listed too, as QDir would otherwise leave out dot files and links
// that lead nowhere, such as those of makeUnreadable(). Sorted by name, so that a test can compare
// the whole list; a missing folder gives an empty one.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A file no one can open: a link to itself for the super-user, who may read anything.
void makeUnreadable(const QString& path)
{
    // Mode 0 does not stop the super-user, but a link that leads to itself cannot be resolved by
    // anyone. symlink() fails on an existing name, hence the removal first.
    if (::geteuid() == 0) {
        QFile::remove(path);
        // The target is the bare file name, which is resolved in the link's own folder and so
        // meets the link again.
        ASSERT_EQ(::symlink(QFile::encodeName(FileOps::fileName(path)).constData(), QFile::encodeName(path).constData()), 0);
    } else {
        touchFile(path);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    }
}

// A folder no one may write in, the super-user included (immutable); undone by the returned call.
std::function<void()> makeReadOnlyFolder(const QString& folder)
{
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // The super-user writes in spite of the mode 0555, so the immutable flag is needed as well. It
    // comes after chmod, because the mode of an immutable folder cannot be changed. Not every file
    // system knows the flag; the caller has to probe.
    if (::geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder});
    // The reverse order: first the flag, then the mode. Without this call the folder could not be
    // emptied afterwards.
    return [folder] {
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    };
}

// Sets a file's times far from now, as after a jump of the clock.
void setTimes(const QString& path, qint64 secondsFromNow)
{
    // Negative seconds lie in the past; access and modification time become the same.
    const time_t t = ::time(nullptr) + time_t(secondsFromNow);
    const utimbuf times{t, t};
    ::utime(QFile::encodeName(path).constData(), &times);
}

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess p;
    p.start(QStringLiteral("true"), QStringList());
    p.waitForStarted();
    // Read before waitForFinished(), as QProcess reports 0 once the process has ended. That wait
    // also collects the child, so no zombie is left that would still count as a process.
    const qint64 id = p.processId();
    p.waitForFinished();
    return id;
}

// Path helpers for the tests below. They read fx, so they hold only after install() or started().
class SeveralSessions : public MainTest {
protected:
    // The session lock lies beside the working copy, one for each user; project locks lie beside
    // the project database instead.
    QString lockOf(const QString& workingCopy) const { return workingCopy + QStringLiteral(".lock"); }
    QString projectFolder() const { return FileOps::parentFolder(fx->projectDatabase); }
    QString host() const { return ProcessInfo::hostName(); }
};

}  // namespace

// The first session is held at a known point by two files: it touches "up" when its record is in
// and goes on only when "go" exists. In between nothing but a second start could change the
// working copy, so equal hashes show that the refused one left it alone.
TEST_F(SeveralSessions, SecondStartOfOneUserIsRefusedBeforeItTouchesTheWorkingCopy)
{
    install();
    addUser(*fx, QStringLiteral("ANNA"));
    const QString up = fx->root + QStringLiteral("/up"), go = fx->root + QStringLiteral("/go");
    const QString copy = fx->root + QStringLiteral("/BENUTZER/ANNA/VELM.mdb");
    SessionProcess first;
    // A1 is never saved, so quitting asks about it; that is what the "No" is for.
    first.start(fx->root, "anna", "de", "start;add:A1;signal:" + up + ";await:" + go + ";quit", "No");
    ASSERT_TRUE(first.waitForLine("loaded\t1"));
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(up) && t.elapsed() < 20000)
        QThread::msleep(5);
    // Taken only after "up", when the insert is done; a hash taken at "loaded" could still change
    // through the first session's own work.
    const QByteArray copyBefore = fileHash(copy), markerBefore = fileHash(copy + ".projekt");
    // Two empty hashes would be equal and prove nothing.
    ASSERT_FALSE(copyBefore.isEmpty());

    struct Case {
        const char* language;
        const char* text;
    };
    // The texts end just before the computer's name, which is added for the comparison. The
    // language is that of the refused session, while the first one runs in German throughout.
    for (const Case c : {Case{"de", "VELM läuft für Benutzer ANNA bereits (Rechner "},
                         Case{"en", "VELM is already running for user ANNA (computer "}}) {
        SCOPED_TRACE(c.language);
        SessionProcess second;
        second.start(fx->root, "anna", c.language, "start");
        ASSERT_TRUE(second.finished());
        EXPECT_TRUE(second.lines().contains("loaded\t0"));
        const QStringList boxes = second.boxes();
        ASSERT_EQ(boxes.size(), 1) << boxes.join("|").toStdString();
        EXPECT_TRUE(boxes[0].startsWith("VELM\t" + QString::fromUtf8(c.text) + host())) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(copy)) << boxes[0].toStdString();
        EXPECT_EQ(fileHash(copy), copyBefore);
        EXPECT_EQ(fileHash(copy + ".projekt"), markerBefore);
    }

    touchFile(go);
    ASSERT_TRUE(first.finished());
    EXPECT_TRUE(first.lines().contains("ended"));
    // Working copy, marker and lock are all gone after a normal end, the refused starts having
    // left nothing behind either.
    EXPECT_EQ(namesIn(FileOps::parentFolder(copy)), QStringList());
    EXPECT_EQ(namesIn(projectFolder()), QStringList({"VELM.mdb"}));

    // After the first session's end the next start is a normal one.
    SessionProcess third;
    // Nothing was changed in this session, so neither start nor quit has anything to ask.
    third.start(fx->root, "anna", "de", "start;quit");
    ASSERT_TRUE(third.finished());
    EXPECT_TRUE(third.lines().contains("loaded\t1"));
    EXPECT_EQ(third.boxes(), QStringList());
}

TEST_F(SeveralSessions, TwoUsersOnOneProjectNeverDropAnotherUsersSaveWithoutAQuestion)
{
    // A save replaces the whole project database by the session's working copy. With "No,No" ANNA
    // declines to replace and then to save on closing: BERT-1 stays and ANNA-2 is lost. With "Yes"
    // her copy wins: ANNA-2 is in and BERT-1 is gone, but only after she agreed.
    struct Case {
        const char* answers;  // ANNA's: the question before her second save, then the closing question
        QStringList kens;     // the project database afterwards
    };
    for (const Case& c : {Case{"No,No", {"ANNA-1", "BERT-1"}}, Case{"Yes", {"ANNA-1", "ANNA-2"}}}) {
        SCOPED_TRACE(c.answers);
        install();
        addUser(*fx, QStringLiteral("ANNA"));
        addUser(*fx, QStringLiteral("BERT"));
        const QString up = fx->root + QStringLiteral("/up"), go = fx->root + QStringLiteral("/go");
        SessionProcess anna;
        // ANNA-1 is saved before "up", so BERT starts from a project that already has it. ANNA-2
        // is added only after his session has ended.
        anna.start(fx->root, "anna", "de",
                   "start;add:ANNA-1;save;signal:" + up + ";await:" + go + ";add:ANNA-2;save;quit", c.answers);
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(up) && t.elapsed() < 20000)
            QThread::msleep(5);
        ASSERT_TRUE(QFileInfo::exists(up));

        // BERT opens the project while ANNA has it open, is told so, and saves.
        SessionProcess bert;
        bert.start(fx->root, "bert", "en", "start;add:BERT-1;save;quit");
        ASSERT_TRUE(bert.finished());
        // Joining all "saved" lines also shows that there was just one.
        EXPECT_EQ(bert.lines().filter("saved\t").join(","), "saved\t1");
        EXPECT_EQ(bert.boxes(), QStringList({"VELM\tProject TEST01 is also open by:\nANNA (" + host()
                                             + ")\nAgree on who saves: a later save asks before it replaces the other's changes."}));
        // BERT's working copy was made after ANNA's first save, so his own save keeps her record.
        EXPECT_EQ(kens(fx->projectDatabase), QStringList({"ANNA-1", "BERT-1"}));

        // ANNA's next save would undo BERT's: she is asked first.
        touchFile(go);
        ASSERT_TRUE(anna.finished());
        const QStringList boxes = anna.boxes();
        ASSERT_GE(boxes.size(), 1);
        // The first box of ANNA's whole session: her start showed none, because BERT was not there
        // yet.
        EXPECT_TRUE(boxes[0].startsWith("&Speichern\tDie Projektdatenbank " + fx->projectDatabase + " wurde gespeichert, seit"))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains("rückgängig")) << boxes[0].toStdString();
        // After Yes nothing is unsaved and quitting is silent; after No the closing question
        // follows as the second box.
        EXPECT_EQ(boxes.size(), QString(c.answers) == "Yes" ? 1 : 2) << boxes.join("|").toStdString();
        EXPECT_TRUE(anna.lines().contains("ended"));

        EXPECT_EQ(integrity(fx->projectDatabase), "ok");
        EXPECT_EQ(kens(fx->projectDatabase), c.kens);
        EXPECT_EQ(namesIn(projectFolder()), QStringList({"VELM.mdb"}));
        for (const char* user : {"ANNA", "BERT"})
            EXPECT_EQ(namesIn(fx->root + "/BENUTZER/" + user), QStringList()) << user;
    }
}

// One start against each kind of lock file. What counts is whether a lock is held, not its text or
// its date: garbage that no one holds is taken over, garbage that is held still refuses the start
// or names the other user. A session lock that cannot be read refuses the start, a project lock
// that cannot be read is only told.
TEST_F(SeveralSessions, LockFilesLeftOrBrokenAreToldOrTakenOver)
{
    struct Case {
        const char* name;
        const char* language;
        // The LockFile belongs to the loop, so a lock taken in here is still held while the
        // session starts.
        std::function<void(const QString& sessionLock, const QString& project, LockFile&)> arrange;
        const char* box;  // the start-up box ("" none), in part
        bool loads;
    };
    const Case cases[] = {
        {"garbage session lock of a killed session", "de",
         [](const QString& sessionLock, const QString&, LockFile&) {
             // Garbage text and a date ten years ahead, but no holder: neither may keep the user
             // out.
             QFile f(sessionLock);
             f.open(QIODevice::WriteOnly);
             f.write("\x01\xff garbage\n");
             f.close();
             setTimes(f.fileName(), 10 * 365 * 86400);
         },
         "", true},
        {"session lock held by a running session, its text garbage", "de",
         [](const QString& sessionLock, const QString&, LockFile& held) {
             // Taken first and overwritten afterwards: the text is spoilt while the lock stays.
             // Holder and session are in this one process here, so the lock has to work between
             // two LockFile objects of the same process too.
             ASSERT_EQ(held.take(sessionLock, {}), LockFile::State::Free);
             QFile f(sessionLock);
             f.open(QIODevice::WriteOnly);
             f.write("\x01\xff");
         },
         "VELM läuft für Benutzer ", false},
        {"unreadable session lock", "en",
         [](const QString& sessionLock, const QString&, LockFile&) { makeUnreadable(sessionLock); },
         "The lock file ", false},
        {"stale project lock of another user, dated before a clock jump", "de",
         [](const QString&, const QString& project, LockFile&) {
             // The text says 2031, the file's date lies twenty years back, and a process 1 runs on
             // this computer as well. None of it matters: no one holds the lock, so it is removed
             // without a box.
             const QString path = project + ".BERT@lab9@1.lock";
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(LockFile::Holder{"BERT", "lab9", 1, "2031-01-01 10:00"}.text());
             f.close();
             setTimes(path, -20 * 365 * 86400);
         },
         "", true},
        {"project lock held by another session, its text garbage", "de",
         [](const QString&, const QString& project, LockFile& held) {
             // With the text unreadable, user and computer in the box can come only from the file
             // name: BERT and lab9 out of "BERT@lab9@77".
             const QString path = project + ".BERT@lab9@77.lock";
             ASSERT_EQ(held.take(path, {}), LockFile::State::Free);
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write("\x01\xff");
         },
         "Projekt TEST01 ist zur Zeit auch geöffnet von:\nBERT (lab9)\n", true},
        {"unreadable project lock", "en",
         [](const QString&, const QString& project, LockFile&) { makeUnreadable(project + ".X.lock"); },
         "Project TEST01 is also open by:\nunknown (lock file VELM.mdb.X.lock cannot be read)\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOptions o;
        o.language = c.language;
        install(o);
        // The lock is laid before the first start, when the working copy's folder need not exist
        // yet.
        QDir().mkpath(FileOps::parentFolder(fx->workingCopy));
        LockFile held;
        c.arrange(lockOf(fx->workingCopy), fx->projectDatabase, held);
        // Without a scripted answer any box at the start is unexpected.
        if (*c.box)
            boxes().answer(MsgResult::Ok, QString::fromUtf8(c.box), "VELM");
        EXPECT_EQ(window().MDIForm_Load(), c.loads);
        EXPECT_TRUE(boxes().finish());
        // A refused start leaves the working copy alone: none was made.
        EXPECT_EQ(FileOps::fileExists(fx->workingCopy), c.loads);
        if (c.loads) {
            LockFile::Holder holder;
            // Held by this very process: a leftover lock was really taken over and its garbage
            // replaced by a readable holder.
            EXPECT_EQ(LockFile::inspect(lockOf(fx->workingCopy), &holder), LockFile::State::Held);
            EXPECT_EQ(holder.process, ProcessInfo::currentId());
            // Only the locks of sessions that are gone were removed.
            for (const QString& name : namesIn(projectFolder()))
                EXPECT_TRUE(name == "VELM.mdb" || name.contains("@lab9@77") || name == "VELM.mdb.X.lock"
                            || name.startsWith("VELM.mdb." + UserInfo::userName() + "@"))
                    << name.toStdString();
            w->mnuBEENDEN->trigger();
            EXPECT_TRUE(w->ended());
            EXPECT_FALSE(QFileInfo(lockOf(fx->workingCopy)).exists());
        }
        // Clears what a refused start left in place. For a link this removes the link itself.
        QFile::remove(lockOf(fx->workingCopy));
    }
}

TEST_F(SeveralSessions, ReadOnlyProjectFolderIsToldAndTheSessionGoesOn)
{
    install();
    const auto undo = makeReadOnlyFolder(projectFolder());
    // The only sure way to know whether the folder is closed: chattr may be missing or have no
    // effect. The undo comes before the skip, which leaves the test at once.
    if (QFile(projectFolder() + "/probe").open(QIODevice::WriteOnly)) {
        undo();
        GTEST_SKIP() << "this file system lets everything be written";
    }
    boxes().answer(MsgResult::Ok, "Im Projektverzeichnis " + projectFolder() + " kann nicht geschrieben werden!\n", "VELM");
    // The session cannot leave its project lock here; the start tells so and loads all the same.
    EXPECT_TRUE(window().MDIForm_Load());
    EXPECT_TRUE(FileOps::fileExists(fx->workingCopy));
    EXPECT_EQ(namesIn(projectFolder()), QStringList({"VELM.mdb"}));
    // Only EXPECTs stand above, so a failed check still gets here and the folder is opened again
    // for the clean-up.
    undo();
}

// Each case starts a session, adds NEU to it, changes the project database behind its back and
// then saves. A question may come only when the save would lose something: not for an untouched
// file, nor for one that is gone.
TEST_F(SeveralSessions, SaveAsksBeforeItReplacesAProjectDatabaseThatChangedSince)
{
    struct Case {
        const char* name;
        const char* language;
        // What happens to the project database between the start and the save.
        std::function<void(const QString& project, const QString& backup)> meanwhile;
        std::optional<MsgResult> answer;  // the question and its answer; none: no question
        QStringList kens;                 // the project database after the save
    };
    // Changes the file in place. With No, FREMD stays and NEU is missing; with Yes it is the other
    // way round.
    const auto write = [](const QString& project, const QString&) {
        run(project, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (7,'FREMD',0)");
    };
    // QFile::copy() does not overwrite, hence the removal. The backup is older than ZWEI, so after
    // a No only ALT is left.
    const auto restore = [](const QString& project, const QString& backup) {
        QFile::remove(project);
        ASSERT_TRUE(QFile::copy(backup, project));
    };
    // The same file seen through the project folder mounted again: another device number.
    const auto remounted = [this](const QString&, const QString&) {
        // Raises the number before the colon in the last part of the marker's second line, so
        // "7:1234" becomes "8:1234", and leaves all else alone. The file then differs from the
        // marker in this number only, which must not lead to a question.
        QFile f(WorkingCopy(fx->workingCopy).markerPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        f.close();
        ASSERT_EQ(lines.size(), 2);
        const QStringList parts = lines[1].split(' ');
        ASSERT_EQ(parts.size(), 4);
        lines[1] = QStringList(parts.mid(0, 3)).join(' ') + ' '
            + QString::number(parts[3].section(':', 0, 0).toULongLong() + 1) + ':' + parts[3].section(':', 1);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join('\n') + '\n').toUtf8());
    };
    // The names are listed in alphabetical order, not by ID, as kens() returns them.
    const Case cases[] = {
        {"unchanged", "de", {}, std::nullopt, {"ALT", "NEU", "ZWEI"}},
        {"unchanged, its folder mounted again", "de", remounted, std::nullopt, {"ALT", "NEU", "ZWEI"}},
        {"written by another program, No", "de", write, MsgResult::No, {"ALT", "FREMD", "ZWEI"}},
        {"written by another program, Yes", "en", write, MsgResult::Yes, {"ALT", "NEU", "ZWEI"}},
        {"replaced by an older backup (its counter goes back), No", "de", restore, MsgResult::No, {"ALT"}},
        {"removed", "de", [](const QString& project, const QString&) { QFile::remove(project); }, std::nullopt,
         {"ALT", "NEU", "ZWEI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOptions o;
        o.language = c.language;
        o.projectSql = {"INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'ALT',1)"};
        install(o);
        const QString backup = fx->root + "/Sicherung.mdb";
        // Copied between the two inserts, which makes it the older state that "restore" brings
        // back.
        ASSERT_TRUE(QFile::copy(fx->projectDatabase, backup));
        run(fx->projectDatabase, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'ZWEI',0)");
        ASSERT_TRUE(window().MDIForm_Load());
        Connection& cnnX = *w->session().cnnX;
        cnnX.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (3,'NEU',0)");
        w->markChanged();
        if (c.meanwhile)
            c.meanwhile(fx->projectDatabase, backup);
        const bool english = QString(c.language) == "en";
        if (c.answer)
            boxes().answer(*c.answer,
                           (english ? "The project database " : "Die Projektdatenbank ") + fx->projectDatabase
                               + (english ? " was saved since" : " wurde gespeichert, seit"),
                           english ? "&Save" : "&Speichern");
        choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
        EXPECT_TRUE(boxes().finish());
        EXPECT_EQ(integrity(fx->projectDatabase), "ok");
        EXPECT_EQ(kens(fx->projectDatabase), c.kens);
        // An empty optional is unequal to No, so the cases without a question count as replaced
        // too. After a No the changes stay open, which shows as -1.
        const bool replaced = c.answer != MsgResult::No;
        EXPECT_EQ(w->unsavedChanges(), replaced ? 0 : -1);
        // After a save the project database is this session's: the next save asks nothing.
        if (replaced) {
            cnnX.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (4,'VIER',0)");
            choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
            EXPECT_TRUE(boxes().finish());
            EXPECT_TRUE(kens(fx->projectDatabase).contains("VIER"));
        }
        // Holds for both outcomes: a declined save clears up its temporary file as well.
        EXPECT_EQ(namesIn(projectFolder()).filter(".tmp"), QStringList());
    }
}

// A Yes covers only the state the question was about. FREMD brings up the first question, ZWEITE
// is written during it and brings up the second, DRITTE during that one the third, which is
// answered No. So nothing is replaced and all the others' records stay.
TEST_F(SeveralSessions, WhileTheReplaceQuestionWaitsOthersMayWriteAndAreAskedAboutAgain)
{
    SessionOptions o;
    o.projectSql = {"INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'ALT',1)"};
    started(o);
    w->session().cnnX->execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (3,'NEU',0)");
    w->markChanged();
    run(fx->projectDatabase, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (7,'FREMD',0)");
    // The hook writes from within the save, in the same thread. If the save held the database
    // meanwhile, the hook would wait for something that cannot end before it returns; the short
    // limit turns that into a quick failure.
    BusyWait::setLimitMs(300);  // another program gives up soon on a held file

    // Another session saves while each question is up; the last change is not agreed to.
    const char* const later[] = {"ZWEITE", "DRITTE"};
    QStringList written;
    boxes().setAnswerHook([&](const PromptRecord&) {
        // The box being answered is already recorded: at the first question the size is 1 and n is
        // 0, giving ZWEITE the ID 10, then DRITTE 11. At the third, n is 2 and nothing is written.
        const int n = int(boxes().boxes().size()) - 1;
        if (n >= 2)
            return;
        try {
            run(fx->projectDatabase, QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (%1,'%2',0)")
                                         .arg(10 + n)
                                         .arg(later[n]));
            written << later[n];
        } catch (const VbError& e) {
            // Caught here so that the error does not run through the session's save code.
            ADD_FAILURE() << "the project database was held while the question waited: " << e.description().toStdString();
        }
    });
    const QString question = "Die Projektdatenbank " + fx->projectDatabase + " wurde gespeichert, seit";
    boxes().answer(MsgResult::Yes, question, "&Speichern").answer(MsgResult::Yes, question, "&Speichern")
        .answer(MsgResult::No, question, "&Speichern");
    choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
    // The hook refers to local variables of this test, so it goes before they do.
    boxes().setAnswerHook({});
    BusyWait::setLimitMs(30000);
    EXPECT_TRUE(boxes().finish());
    EXPECT_EQ(written, QStringList({"ZWEITE", "DRITTE"}));
    EXPECT_EQ(w->unsavedChanges(), -1);
    EXPECT_EQ(integrity(fx->projectDatabase), "ok");
    // NEU is missing, as the last question was declined.
    EXPECT_EQ(kens(fx->projectDatabase), QStringList({"ALT", "DRITTE", "FREMD", "ZWEITE"}));
    EXPECT_EQ(namesIn(projectFolder()).filter(".tmp"), QStringList());
}

// A temporary file goes only if its name gives this computer and a process that no longer runs.
// The user in the name plays no part, nor does the file's date.
TEST_F(SeveralSessions, SaveRemovesTheTemporaryFilesOfSavesWhoseProcessIsGone)
{
    started();
    const QString lead = fx->projectDatabase + ".";
    const QString here = ProcessInfo::hostName();
    const qint64 gone = endedProcess();
    // The system may give the number out again; then the test would prove nothing.
    ASSERT_FALSE(ProcessInfo::isAlive(gone));
    // The parent process: surely running, on this computer, and not this session itself.
    const QString alive = QString::number(::getppid());
    struct File {
        QString name;
        bool stays;
        qint64 secondsFromNow;  // its times, as a jumping clock leaves them
    };
    // The journal goes along with its temporary file. The other computer's file stays because its
    // process number means nothing here, and the one without an owner because no one can tell
    // whose it is.
    const File files[] = {
        {"ANNA@" + here + "@" + QString::number(gone) + ".0a1b2c3d.tmp", false, 0},
        {"ANNA@" + here + "@" + QString::number(gone) + ".0a1b2c3d.tmp-journal", false, 5 * 365 * 86400},
        {"BERT@" + here + "@" + QString::number(gone) + ".99.tmp", false, -5 * 365 * 86400},
        {"BERT@" + here + "@" + alive + ".0a1b2c3e.tmp", true, -5 * 365 * 86400},
        {"BERT@anderer-rechner@" + QString::number(gone) + ".0a1b2c3f.tmp", true, 0},
        {"0a1b2c40.tmp", true, 0},
    };
    for (const File& f : files) {
        touchFile(lead + f.name);
        setTimes(lead + f.name, f.secondsFromNow);
    }
    w->markChanged();
    choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
    EXPECT_TRUE(boxes().finish());
    EXPECT_EQ(w->unsavedChanges(), 0);
    for (const File& f : files)
        EXPECT_EQ(QFileInfo::exists(lead + f.name), f.stays) << f.name.toStdString();
}

// A save by the same session must not be taken for a stranger's, even if the marker was not
// brought up to date after it.
TEST_F(SeveralSessions, SaveKilledRightAfterItsRenameIsStillKnownAsTheSessionsOwn)
{
    started();
    Connection& cnnX = *w->session().cnnX;
    cnnX.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'EINS',0)");
    w->markChanged();
    choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
    ASSERT_TRUE(boxes().finish());
    // The marker as a kill between the rename and the marker's last write leaves it: the stamp
    // before the save, and the new file's stamp as the pending one.
    const QString marker = WorkingCopy(fx->workingCopy).markerPath();
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.close();
    ASSERT_EQ(lines.size(), 2);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Three lines instead of two: the first as it was, a made-up old stamp that does not fit the
    // file, and the true stamp behind it as the pending one. The next save finds the file only by
    // the third line.
    f.write((lines[0] + "\n1 2 3 4:5\n" + lines[1] + "\n").toUtf8());
    f.close();

    cnnX.execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'ZWEI',0)");
    w->markChanged();
    choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
    // No answer was scripted: a question here would mean that the pending stamp was not looked at.
    EXPECT_TRUE(boxes().finish());
    EXPECT_EQ(kens(fx->projectDatabase), QStringList({"EINS", "ZWEI"}));
}
