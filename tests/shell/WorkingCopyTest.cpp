/*
 * Exercises the life of a working copy: made from a project database, changed through its own
 * connection, saved back, compacted, set aside or removed. Most tests start from a Layout, whose
 * project database exists before any working copy does, and call make first so that the marker
 * file names the project. Errors are provoked by arming FileOps faults, by read-only files or by
 * missing paths. After an error the tests compare file bytes, folder listings and the marker with
 * the state before, since a failed step must leave no trace. Databases rewritten by a save or a
 * compaction are compared by content digest instead, because their bytes may differ.
 */
#include "WorkingCopyFixture.h"

#include "testing/TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/core/VbError.h"
#include "shell/WorkingCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace velm;
using velm::test::content;
using velm::test::errorOf;
using velm::test::fileBytes;
using velm::test::namesIn;

namespace {

// Paths are put together from separate calls, so they meet in one tree only as long as calls
// within a test give the same folder.
QString dir() { return test::tempDir(); }

// Sets the whole permission set, so the write bits of owner, group and others all go; a test that
// needs to write again has to restore them.
void makeReadOnly(const QString& path) { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser); }

// A project folder with its database, and the user's folder for the working copy.
struct Layout {
    // The folder name TE0001.00, not the file name, is what setAside later builds its file name
    // from.
    QString projectDb = dir() + QStringLiteral("/PROJEKTE/TE0001.00/VELM.mdb");
    QString workingCopy = dir() + QStringLiteral("/BENUTZER/MAYER/VELM.mdb");
    // Initialised from workingCopy, so it has to stay declared after it: members are initialised
    // in the order of declaration.
    WorkingCopy copy{workingCopy};
    // Twenty records do where only names and errors matter; tests that need size, deleted rows or
    // a half-written file ask for more.
    Layout(int records = 20)
    {
        // The mark 'alt' opens the content digest, so a later 'neu' shows at once which state a
        // file holds.
        test::makeProject(projectDb, records, 200, QStringLiteral("alt"));
        // Only the folder is created. Until a test calls make or puts a file there, no working
        // copy exists.
        QDir().mkpath(FileOps::parentFolder(workingCopy));
    }
};

}  // namespace

TEST(WorkingCopy, SizeInMegabytesRoundsHalvesToEven)
{
    struct Case { qint64 bytes; float mb; };
    const Case cases[] = {
        {10040000, 10.0f}, {10160000, 10.2f}, {10250000, 10.2f}, {10350000, 10.4f}, {10050000, 10.0f},
        {10150000, 10.2f}, {10049999, 10.0f}, {10050001, 10.1f}, {12000000, 12.0f}, {0, 0.0f}, {49999, 0.0f},
    };
    const QString f = dir() + QStringLiteral("/sized.mdb");
    for (const Case& c : cases) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Only the length counts, so resize sets it without writing megabytes of data.
        ASSERT_TRUE(file.resize(c.bytes));
        file.close();
        // Compared exactly, so the result must be the very float that the literal stands for, not
        // merely one close to it.
        EXPECT_EQ(WorkingCopy::sizeMB(f), c.mb) << c.bytes;
    }
    EXPECT_EQ(errorOf([&] { (void)WorkingCopy::sizeMB(dir() + QStringLiteral("/none.mdb")); }), vberr::FileNotFound);
}

TEST(WorkingCopy, MakeCopiesTheProjectAndNamesIt)
{
    Layout l;
    // Without a marker the origin is empty, not an error.
    EXPECT_EQ(l.copy.origin(), QString());
    // The marker names the project by its absolute, clean path, however it was given.
    QDir::setCurrent(dir() + QStringLiteral("/PROJEKTE"));
    l.copy.make(QStringLiteral("./TE0001.00/../TE0001.00/VELM.mdb"));
    EXPECT_EQ(fileBytes(l.workingCopy), fileBytes(l.projectDb));
    EXPECT_EQ(l.copy.origin(), l.projectDb);
    EXPECT_EQ(namesIn(FileOps::parentFolder(l.workingCopy)), QStringList({"VELM.mdb", "VELM.mdb.projekt"}));

    // Made again from another project: content and marker follow it.
    const QString other = test::makeProject(dir() + QStringLiteral("/PROJEKTE/TE0002.00/VELM.mdb"), 3, 50, "neu");
    l.copy.make(other);
    EXPECT_EQ(fileBytes(l.workingCopy), fileBytes(other));
    EXPECT_EQ(l.copy.origin(), other);

    // A failed copy leaves copy and marker as they were, the project database's stamp included.
    const QByteArray marker = fileBytes(l.copy.markerPath());
    // Makes sure the marker has a second line after the path; otherwise the byte comparison
    // further down would not cover the stamp.
    ASSERT_EQ(marker.count('\n'), 2);
    // The fault hits one copy only. The second make below fails by itself, because its source does
    // not exist.
    FileOps::failNext(FileOp::Copy);
    EXPECT_EQ(errorOf([&] { l.copy.make(l.projectDb); }), vberr::PermissionDenied);
    EXPECT_EQ(errorOf([&] { l.copy.make(dir() + QStringLiteral("/none/VELM.mdb")); }),
              vberr::FileNotFound);
    EXPECT_EQ(fileBytes(l.workingCopy), fileBytes(other));
    EXPECT_EQ(l.copy.origin(), other);
    EXPECT_EQ(fileBytes(l.copy.markerPath()), marker);
    EXPECT_EQ(namesIn(FileOps::parentFolder(l.workingCopy)), QStringList({"VELM.mdb", "VELM.mdb.projekt"}));
}

// A marker without its copy must be gone even when make fails. If it stayed, a copy put in place
// later could be taken for one of the wrong project and be saved over that database.
TEST(WorkingCopy, MarkerLeftWithoutItsCopyNeverNamesTheNextCopy)
{
    Layout l;
    const QString folder = FileOps::parentFolder(l.workingCopy);
    QFile marker(l.copy.markerPath());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write(dir().toUtf8() + "/PROJEKTE/ANDERES/VELM.mdb\n");
    marker.close();

    FileOps::failNext(FileOp::Copy);
    EXPECT_EQ(errorOf([&] { l.copy.make(l.projectDb); }), vberr::PermissionDenied);
    EXPECT_EQ(namesIn(folder), QStringList());

    // The single fault is used up, so this make succeeds and writes a marker of its own.
    l.copy.make(l.projectDb);
    EXPECT_EQ(l.copy.origin(), l.projectDb);
}

// The new name is VELM_ plus the project's folder name. Leading dots are dropped and characters
// unfit for a file name become underscores, so '.. Bau:Süd*?' gives '_Bau_Süd__'. If nothing
// remains, as with '...', or no marker exists, UNBEKANNT is used. A name already taken gets the
// first free number, starting at _2.
TEST(WorkingCopy, SetAsideKeepsTheForeignCopyUnderItsProjectsName)
{
    Layout l;
    const QString folder = FileOps::parentFolder(l.workingCopy);
    l.copy.make(l.projectDb);
    const QByteArray first = fileBytes(l.workingCopy);
    const QString aside = l.copy.setAside();
    EXPECT_EQ(aside, folder + QStringLiteral("/VELM_TE0001.00.mdb"));
    EXPECT_EQ(fileBytes(aside), first);
    // The marker moves along with the copy, so the file set aside still knows its project.
    EXPECT_EQ(WorkingCopy(aside).origin(), l.projectDb);
    EXPECT_FALSE(QFile::exists(l.workingCopy));
    EXPECT_EQ(l.copy.origin(), QString());

    // The next one of the same project never replaces it, nor a file that happens to have the name.
    QFile(folder + QStringLiteral("/VELM_TE0001.00_2.mdb")).open(QIODevice::WriteOnly);
    l.copy.make(l.projectDb);
    // The plain name is taken by the first copy and _2 by the empty file, which leaves _3.
    EXPECT_EQ(l.copy.setAside(), folder + QStringLiteral("/VELM_TE0001.00_3.mdb"));
    EXPECT_EQ(fileBytes(aside), first);
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/VELM_TE0001.00_2.mdb")), QByteArray());

    // A project name that is no plain file name, and a copy without marker.
    struct Case { QString project; QString aside; };
    const Case cases[] = {
        {QStringLiteral(".. Bau:Süd*?"), QStringLiteral("VELM__Bau_Süd__.mdb")},
        {QStringLiteral("..."), QStringLiteral("VELM_UNBEKANNT.mdb")},
    };
    for (const Case& c : cases) {
        const QString project = test::makeProject(dir() + QStringLiteral("/PROJEKTE/") + c.project + QStringLiteral("/VELM.mdb"), 1, 10, "x");
        l.copy.make(project);
        EXPECT_EQ(FileOps::fileName(l.copy.setAside()), c.aside) << c.project.toStdString();
    }
    QFile(l.workingCopy).open(QIODevice::WriteOnly);
    // The case '...' has already taken VELM_UNBEKANNT.mdb, hence the _2.
    EXPECT_EQ(FileOps::fileName(l.copy.setAside()), QStringLiteral("VELM_UNBEKANNT_2.mdb"));

    // A failed move leaves everything in its place.
    l.copy.make(l.projectDb);
    FileOps::failNext(FileOp::Move);
    const QStringList before = namesIn(folder);
    EXPECT_EQ(errorOf([&] { (void)l.copy.setAside(); }), vberr::PermissionDenied);
    EXPECT_EQ(namesIn(folder), before);
    EXPECT_EQ(l.copy.origin(), l.projectDb);
}

TEST(WorkingCopy, SaveBackReplacesTheProjectDatabaseWithTheWorkingCopy)
{
    Layout l(200);
    l.copy.make(l.projectDb);
    QFile::setPermissions(l.projectDb, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // This connection stays open across both saves; saveBack has to work while the session is
    // using the file.
    Connection& cnnX = *l.copy.open();
    cnnX.execute(QStringLiteral("UPDATE M1 SET KOM = 'neu' WHERE IDM = 1"));
    cnnX.execute(QStringLiteral("DELETE FROM E1 WHERE ID > 150"));
    l.copy.saveBack(l.projectDb);

    Connection saved(l.projectDb);
    EXPECT_EQ(test::integrity(saved), QStringLiteral("ok"));
    EXPECT_EQ(content(saved), content(cnnX));
    EXPECT_TRUE(content(saved).startsWith(QStringLiteral("neu:")));
    EXPECT_EQ(namesIn(FileOps::parentFolder(l.projectDb)), QStringList({"VELM.mdb"}));
    // The project keeps its permissions; the session goes on with the working copy.
    EXPECT_EQ(QFileInfo(l.projectDb).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::ReadGroup);
    cnnX.execute(QStringLiteral("UPDATE M1 SET KOM = 'später' WHERE IDM = 1"));
    EXPECT_TRUE(content(saved).startsWith(QStringLiteral("neu:")));

    // A working copy with a write-ahead log: the changes still in the log are saved too.
    cnnX.scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
    cnnX.execute(QStringLiteral("UPDATE M1 SET KOM = 'im Log' WHERE IDM = 1"));
    // Proves that the change is in the log. Otherwise a save that copied the main file alone could
    // pass unnoticed.
    ASSERT_TRUE(QFileInfo(l.workingCopy + QStringLiteral("-wal")).size() > 0);
    // The save puts a new file under the name. A connection left open would go on reading the
    // replaced one, so it is closed first and opened again afterwards.
    saved.close();
    l.copy.saveBack(l.projectDb);
    saved.open(l.projectDb);
    EXPECT_EQ(test::integrity(saved), QStringLiteral("ok"));
    EXPECT_EQ(content(saved), content(cnnX));
    EXPECT_TRUE(content(saved).startsWith(QStringLiteral("im Log:")));
}

TEST(WorkingCopy, FailedSaveLeavesTheProjectDatabaseAsItWas)
{
    Layout l;
    l.copy.make(l.projectDb);
    Connection& cnnX = *l.copy.open();
    cnnX.execute(QStringLiteral("UPDATE M1 SET KOM = 'neu' WHERE IDM = 1"));
    const QByteArray before = fileBytes(l.projectDb);
    const QString folder = FileOps::parentFolder(l.projectDb);

    struct Case { const char* what; std::function<void()> arrange; int error; };
    // The read-only case has to come last, since clearFaults does not give the write permission
    // back. It also needs a check in saveBack itself: on POSIX systems a rename over a read-only
    // file succeeds if the folder is writable. The 75 in the first case shows that the error of
    // the file operation is passed on unchanged.
    const Case cases[] = {
        {"copy fails", [&] { FileOps::failForPath(l.projectDb, FileOp::Copy, 75); }, 75},
        {"copy fails on the working copy", [&] { FileOps::failForPath(l.workingCopy, FileOp::Copy); }, 70},
        {"rename fails", [&] { FileOps::failNext(FileOp::Replace); }, 70},
        {"read-only project database", [&] { makeReadOnly(l.projectDb); }, 70},
    };
    for (const Case& c : cases) {
        FileOps::clearFaults();
        c.arrange();
        EXPECT_EQ(errorOf([&] { l.copy.saveBack(l.projectDb); }), c.error) << c.what;
        EXPECT_EQ(fileBytes(l.projectDb), before) << c.what;
        // Matters most for the failed rename, which comes when the new file is already written:
        // that temporary file must be removed again.
        EXPECT_EQ(namesIn(folder), QStringList({"VELM.mdb"})) << c.what;
    }
    FileOps::clearFaults();
    // A missing project folder is an error; saving must not create it.
    EXPECT_EQ(errorOf([&] { l.copy.saveBack(dir() + QStringLiteral("/gone/VELM.mdb")); }), vberr::PathNotFound);
    EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("/gone")));
}

// A journal left beside a database by a broken write belongs to that file alone: replacing the
// file must not let the engine apply it to the new one.
TEST(WorkingCopy, JournalOfABrokenWriteNeverReachesTheNewFile)
{
    // Enough rows for the update in crashImage to outgrow its small page cache, so that changed
    // pages reach the file before the transaction ends.
    Layout l(300);
    const QString other = test::makeProject(dir() + QStringLiteral("/PROJEKTE/TE0002.00/VELM.mdb"), 300, 200, "neu");
    const QString projectContent = content(l.projectDb);

    // The copy of an interrupted run is given up for a fresh one.
    test::crashImage(other, l.workingCopy);
    // The old journal has to go with the old copy. Left in place, it would be rolled back into the
    // fresh file on opening and write pages of the other project into it.
    l.copy.make(l.projectDb);
    {
        Connection c(l.workingCopy);
        EXPECT_EQ(test::integrity(c), QStringLiteral("ok"));
        EXPECT_EQ(content(c), projectContent);
    }

    // ... or set aside, where it is whole again.
    test::crashImage(other, l.workingCopy);
    // The marker still names the first project, while the crashed file holds the other one.
    QFile::remove(l.copy.markerPath());
    const QString aside = l.copy.setAside();
    EXPECT_FALSE(QFile::exists(l.workingCopy + QStringLiteral("-journal")));
    {
        Connection c(aside);
        EXPECT_EQ(test::integrity(c), QStringLiteral("ok"));
        // Equal content proves that the journal was applied before or after the move; without it
        // the half-written pages would remain.
        EXPECT_EQ(content(c), content(other));
    }

    // A project database left by a broken write of another program is saved over.
    l.copy.make(l.projectDb);
    test::crashImage(other, l.projectDb);
    l.copy.open();
    l.copy.saveBack(l.projectDb);
    EXPECT_FALSE(QFile::exists(l.projectDb + QStringLiteral("-journal")));
    Connection saved(l.projectDb);
    EXPECT_EQ(test::integrity(saved), QStringLiteral("ok"));
    // The working copy was made before the crash image replaced the project database, so the save
    // brings the first project's content back.
    EXPECT_EQ(content(saved), projectContent);
}

TEST(WorkingCopy, CompactTempPathStaysBesideTheWorkingCopy)
{
    struct Case { const char* path; const char* temp; };
    // Only the file name is changed: the folder 'alt.mdb.d' stays as it is. The extension is
    // recognised in either case, whatever follows it is dropped, and the result ends in '.mdb'
    // even if the name had no extension.
    const Case cases[] = {
        {"/u/BENUTZER/MAYER/VELM.mdb", "/u/BENUTZER/MAYER/VELMTEMP.mdb"},
        {"/u/BENUTZER/MAYER/velm.MDB", "/u/BENUTZER/MAYER/velmTEMP.mdb"},
        {"/u/alt.mdb.d/MAYER/VELM.mdb", "/u/alt.mdb.d/MAYER/VELMTEMP.mdb"},
        {"/u/MAYER/VELM.mdb.bak", "/u/MAYER/VELMTEMP.mdb"},
        {"/u/MAYER/VELM", "/u/MAYER/VELMTEMP.mdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingCopy::compactTempPath(c.path), c.temp) << c.path;
}

// Deleting rows leaves the file at its size, so the gain shows only after compaction: 100 of 2000
// rows remain, and the result must be under a fifth of the source. The search for 'p7' has to find
// the row stored as 'P7', which needs a collation that ignores case.
TEST(WorkingCopy, CompactionShrinksAndKeepsTheData)
{
    Layout l(2000);
    l.copy.make(l.projectDb);
    {
        Connection c(l.workingCopy);
        c.execute(QStringLiteral("DELETE FROM E1 WHERE ID > 100"));
    }
    const QString kept = content(l.workingCopy);
    const QByteArray source = fileBytes(l.workingCopy);
    const QString temp = WorkingCopy::compactTempPath(l.workingCopy);
    // A temporary file left by a broken compaction is no obstacle.
    QFile stale(temp);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left over");
    stale.close();
    // Being read-only, the leftover cannot simply be opened and overwritten; compactInto has to
    // clear it away first.
    makeReadOnly(temp);

    l.copy.compactInto(temp);
    // compactInto only reads the working copy; the exchange is left to replaceWith.
    EXPECT_EQ(fileBytes(l.workingCopy), source);
    EXPECT_LT(QFileInfo(temp).size() * 5, source.size());
    l.copy.replaceWith(temp);
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_LT(QFileInfo(l.workingCopy).size() * 5, source.size());
    Connection c(l.workingCopy);
    EXPECT_EQ(test::integrity(c), QStringLiteral("ok"));
    EXPECT_EQ(content(c), kept);
    // The text indexes are rebuilt with the program's collation.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM E1 WHERE KEN = 'p7'")), Variant::lng(1));
    // Replacing the content must not cost the copy its marker, or it could no longer be matched to
    // its project.
    EXPECT_EQ(l.copy.origin(), l.projectDb);
}

TEST(WorkingCopy, FailedCompactionLeavesTheWorkingCopyAsItWas)
{
    Layout l;
    l.copy.make(l.projectDb);
    const QString temp = WorkingCopy::compactTempPath(l.workingCopy);
    const QByteArray before = fileBytes(l.workingCopy);
    const QString folder = FileOps::parentFolder(l.workingCopy);

    // This fault stays armed for the path until clearFaults, unlike one set by failNext.
    FileOps::failForPath(temp, FileOp::Copy);
    EXPECT_EQ(errorOf([&] { l.copy.compactInto(temp); }), vberr::PermissionDenied);
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(errorOf([&] { l.copy.replaceWith(temp); }), vberr::FileNotFound);
    EXPECT_EQ(fileBytes(l.workingCopy), before);
    FileOps::clearFaults();

    // The engine refuses a damaged file: no temporary file is left.
    const QString damaged = dir() + QStringLiteral("/BENUTZER/MAYER/DAMAGED.mdb");
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(QByteArray(8192, 'x'));
    d.close();
    EXPECT_EQ(errorOf([&] { WorkingCopy(damaged).compactInto(WorkingCopy::compactTempPath(damaged)); }),
              vberr::DatabaseError);
    EXPECT_EQ(namesIn(folder), QStringList({"DAMAGED.mdb", "VELM.mdb", "VELM.mdb.projekt"}));

    // A read-only working copy is not replaced, nor is it replaced when the rename fails.
    l.copy.compactInto(temp);
    FileOps::failNext(FileOp::Move);
    EXPECT_EQ(errorOf([&] { l.copy.replaceWith(temp); }), vberr::PermissionDenied);
    // The rename alone would not stop at a read-only target on POSIX systems, so replaceWith has
    // to refuse by itself.
    makeReadOnly(l.workingCopy);
    EXPECT_EQ(errorOf([&] { l.copy.replaceWith(temp); }), vberr::PermissionDenied);
    EXPECT_EQ(fileBytes(l.workingCopy), before);
    // Source and target must differ: clearing away an old target would delete the working copy
    // itself.
    EXPECT_EQ(errorOf([&] { l.copy.compactInto(l.workingCopy); }), vberr::InvalidProcedureCall);
    EXPECT_EQ(fileBytes(l.workingCopy), before);
}

TEST(WorkingCopy, RemoveDeletesCopyAndMarkerButForcesNothing)
{
    Layout l;
    const QString folder = FileOps::parentFolder(l.workingCopy);
    l.copy.make(l.projectDb);
    FileOps::failForPath(l.workingCopy, FileOp::Delete);
    EXPECT_EQ(errorOf([&] { l.copy.remove(); }), vberr::PermissionDenied);
    FileOps::clearFaults();
    makeReadOnly(l.workingCopy);
    EXPECT_EQ(errorOf([&] { l.copy.remove(); }), vberr::PermissionDenied);
    // Both refusals leave the marker too. If it went first, a failed delete would leave a copy
    // that no longer knows its project.
    EXPECT_EQ(namesIn(folder), QStringList({"VELM.mdb", "VELM.mdb.projekt"}));
    EXPECT_EQ(l.copy.origin(), l.projectDb);

    QFile::setPermissions(l.workingCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    l.copy.remove();
    EXPECT_EQ(namesIn(folder), QStringList());
    // Removing a copy that is not there is reported, not passed over in silence.
    EXPECT_EQ(errorOf([&] { l.copy.remove(); }), vberr::FileNotFound);
}
