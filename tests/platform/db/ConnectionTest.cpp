/*
 * Exercises a Connection over its whole life: building and parsing connection text, opening good
 * and bad files, running statements with parameters, looking up columns, copying the database,
 * locking and closing. Tests built on DbTest call openNew first, which creates test.mdb and opens
 * cnn on it; further connections on the same path play the competing user. Failures are read as
 * error numbers through errorOf, where 0 stands for success.
 */
#include "DbTestFixture.h"

#include "platform/db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace velm::test {
namespace {

// Gives an empty array when the file cannot be opened, so callers first check that it is a file.
QByteArray bytesOf(const QString& f)
{
    QFile file(f);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(ConnectionText, DataSourceIsThePath)
{
    const QString text = Connection::connectionText(QStringLiteral("/p/x y/VELM.mdb"));
    EXPECT_EQ(text, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/p/x y/VELM.mdb;Persist Security Info=False"));
    EXPECT_EQ(Connection::dataSource(text), QStringLiteral("/p/x y/VELM.mdb"));
    // A plain path without any "Data Source=" part comes back whole, so callers may pass either
    // form.
    EXPECT_EQ(Connection::dataSource(QStringLiteral("/a/b.mdb")), QStringLiteral("/a/b.mdb"));
}

TEST_F(DbTest, OpensAnExistingFileByItsConnectionText)
{
    openNew(QStringLiteral("project"), QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (1, 'A');"));
    EXPECT_TRUE(cnn.isOpen());
    EXPECT_EQ(cnn.path(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [ID]=?"), {Variant::lng(1)}), Variant::string(QStringLiteral("A")));
}

// A file that cannot be opened gives a clear error naming it, and nothing is created or changed.
TEST_F(DbTest, BadFilesAreRefusedAndLeftAsTheyWere)
{
    const QString dir = tempDir();
    {
        QFile f(dir + QStringLiteral("/corrupt.mdb"));
        f.open(QIODevice::WriteOnly);
        // The text goes in front of the filler, so the file begins like a Jet database and is 8192
        // + 15 bytes long, but holds nothing SQLite can read.
        f.write(QByteArray(8192, 'x').prepend("Standard Jet DB"));
    }
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes. SQLite itself takes an empty file for a new, empty database, so the refusal has to
    // come from Connection::open.
    QFile(dir + QStringLiteral("/empty.mdb")).open(QIODevice::WriteOnly);
    QDir(dir).mkdir(QStringLiteral("folder.mdb"));

    for (const char* name : {"missing.mdb", "sub/missing.mdb", "corrupt.mdb", "empty.mdb", "folder.mdb"}) {
        SCOPED_TRACE(name);
        const QString file = dir + QLatin1Char('/') + QLatin1String(name);
        const bool existed = QFileInfo::exists(file);
        // Only regular files have content to compare; the folder and the missing names are checked
        // by existence alone.
        const QByteArray before = existed && QFileInfo(file).isFile() ? bytesOf(file) : QByteArray();
        Connection c;
        try {
            c.open(Connection::connectionText(file));
            // Records the failure without leaving the loop, so the remaining names are still
            // tried.
            ADD_FAILURE() << "opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), vberr::DatabaseError);
            EXPECT_TRUE(e.description().contains(QFileInfo(file).absoluteFilePath())) << e.what();
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(QFileInfo::exists(file), existed);
        if (existed && QFileInfo(file).isFile()) {
            EXPECT_EQ(bytesOf(file), before);
        }
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    }
    // Trying "sub/missing.mdb" must not create the parent folder either.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/sub")));
}

TEST_F(DbTest, UnreadableFileIsRefused)
{
    openNew(QStringLiteral("project"));
    cnn.close();
    // An empty permission set takes reading and writing away from everybody, the owner included.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (QFileInfo(path).isReadable())
        GTEST_SKIP() << "the user reads every file (root)";
    Connection c;
    EXPECT_EQ(errorOf([&] { c.open(Connection::connectionText(path)); }), vberr::DatabaseError);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file another connection is writing is waited for, not refused at once.
TEST_F(DbTest, WaitsForABusyFile)
{
    openNew(QStringLiteral("project"));
    Connection other(Connection::connectionText(path));
    // The lock is taken through the raw SQLite handle and stays until the COMMIT in the thread, so
    // the insert on cnn cannot get through before then.
    sqlite3_exec(other.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other.handle(), "COMMIT", nullptr, nullptr, nullptr);
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID]) VALUES (1)")), 1);
    // The limit is below the 300 ms of the sleep because the timer starts after the thread does,
    // so part of the sleep may already be over.
    EXPECT_GE(t.elapsed(), 250);
    // The thread uses `other` by reference, so it has to end before that connection goes out of
    // scope; destroying a std::thread that is still joinable would also terminate the program.
    release.join();
}

TEST_F(DbTest, ErrorsCarryTheirKind)
{
    openNew(QStringLiteral("project"));
    // The cases run in order on one table and build on each other: the fourth stores the row with
    // ID 1 (0 means no error), and the fifth fails because that ID is taken.
    struct Case {
        const char* sql;
        int number;
    } cases[] = {
        {"SELEKT * FROM [E1]", vberr::DatabaseSyntax},
        {"SELECT * FROM [NOPE]", vberr::DatabaseNoItem},
        {"SELECT [NOPE] FROM [E1]", vberr::DatabaseNoItem},
        {"INSERT INTO [E1] ([ID], [KEN]) VALUES (1, 'a')", 0},
        {"INSERT INTO [E1] ([ID], [KEN]) VALUES (1, 'b')", vberr::DatabaseConstraint},
        {"INSERT INTO [E1] ([ID], [AKT]) VALUES (2, NULL)", vberr::DatabaseConstraint},
        // Only one statement per call: nothing after the first runs.
        {"DELETE FROM [E1]; DROP TABLE [E1]", vberr::DatabaseSyntax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(errorOf([&] { cnn.execute(QString::fromUtf8(c.sql)); }), c.number);
    }
    // One row is left, so the refused calls stored nothing, and the DELETE in front of the
    // semicolon did not take effect either.
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT COUNT(*) FROM [E1]")), Variant::lng(1));
    // A placeholder without a value is an error; it is not run as a comparison with NULL.
    EXPECT_EQ(errorOf([&] { cnn.execute(QStringLiteral("DELETE FROM [E1] WHERE [ID]=?")); }), vberr::DatabaseSyntax);
}

TEST_F(DbTest, ExecuteBindsParametersAndCountsRows)
{
    openNew(QStringLiteral("project"));
    // The KEN values contain a quote, a double quote, a semicolon and a comment mark. They come
    // back unchanged only if they are bound as values and not pasted into the SQL.
    const QString insert = QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[KOM],[AKT]) VALUES (?,?,?,?)");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(cnn.execute(insert, {Variant::lng(i), Variant::string(QStringLiteral("K'%1\"; --").arg(i)), Variant::null(),
                                       Variant::boolean(i != 2)}),
                  1);
    // AKT is true for i = 1 and i = 3, so the update reports 2 rows.
    EXPECT_EQ(cnn.execute(QStringLiteral("UPDATE [E1] SET [AKT]=? WHERE [AKT]=true"), {Variant::boolean(false)}), 2);
    EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT [KEN] FROM [E1] WHERE [ID]=3")), Variant::string(QStringLiteral("K'3\"; --")));
    // A SELECT changes nothing and therefore counts 0, although the table has three rows.
    EXPECT_EQ(cnn.execute(QStringLiteral("SELECT * FROM [E1]")), 0);
}

// More different statements than the statement cache holds: it starts afresh now and then,
// and every statement still runs.
TEST_F(DbTest, ManyDifferentStatements)
{
    openNew(QStringLiteral("project"));
    // Each round has its own SELECT text, and each fifth round adds three more for a table of its
    // own: 700 + 140 * 3 = 1120 different texts on one connection.
    for (int i = 0; i < 700; ++i) {
        EXPECT_EQ(cnn.scalar(QStringLiteral("SELECT %1").arg(i)), Variant::lng(i));
        if (i % 5 == 0) {
            const QString t = QStringLiteral("[T%1]").arg(i);
            cnn.execute(QStringLiteral("CREATE TABLE %1 ([A] TEXT COLLATE JET)").arg(t));
            cnn.execute(QStringLiteral("INSERT INTO %1 VALUES (?)").arg(t), {Variant::string(QStringLiteral("x"))});
            // The stored 'x' is found by 'X' only because the column was created with COLLATE JET.
            Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE [A]='X'").arg(t));
            ASSERT_TRUE(rs.updatable());
            ASSERT_EQ(rs.recordCount(), 1);
        }
    }
}

TEST(QuoteName, BracketsOrRefuses)
{
    EXPECT_EQ(Connection::quoteName(QStringLiteral("E1")), QStringLiteral("[E1]"));
    EXPECT_EQ(Connection::quoteName(QStringLiteral("VELM_V1")), QStringLiteral("[VELM_V1]"));
    // A name that cannot stand between brackets is refused, not repaired. "x] FROM [E1" shows why:
    // its bracket would end the name early and the rest would be read as SQL.
    for (const char* bad : {"", "a]b", "[E1", " E1", "E1\n", "x] FROM [E1"})
        EXPECT_EQ(errorOf([&] { Connection::quoteName(QString::fromUtf8(bad)); }), vberr::DatabaseSyntax) << bad;
}

TEST_F(DbTest, ColumnsOfATable)
{
    openNew(QStringLiteral("project"));
    // Lookup ignores case, but the result carries the name as the table spells it. An unknown
    // column or table gives nullptr here, whereas columns() throws for an unknown table.
    const ColumnInfo* mc = cnn.findColumn(QStringLiteral("e2"), QStringLiteral("mc"));
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->name, QStringLiteral("MC"));
    EXPECT_EQ(mc->kind, ColumnKind::Single);
    EXPECT_EQ(cnn.findColumn(QStringLiteral("E2"), QStringLiteral("NOPE")), nullptr);
    EXPECT_EQ(cnn.findColumn(QStringLiteral("NOPE"), QStringLiteral("ID")), nullptr);
    EXPECT_TRUE(cnn.hasTable(QStringLiteral("G0")));
    EXPECT_FALSE(cnn.hasTable(QStringLiteral("X")));
    EXPECT_EQ(errorOf([&] { cnn.columns(QStringLiteral("X")); }), vberr::DatabaseNoItem);
}

TEST_F(DbTest, BackupIsACompleteCopy)
{
    openNew(QStringLiteral("project"), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (7, 'Probe', 1);"));
    const QString copy = tempDir() + QStringLiteral("/copy.mdb");
    {
        // The transaction is never committed, so row 8 is rolled back at the end of the block.
        // Within it backupTo is refused and leaves no file behind.
        Transaction t(cnn);
        cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID],[KEN]) VALUES (8, 'offen')"));
        EXPECT_EQ(errorOf([&] { cnn.backupTo(copy); }), vberr::DatabaseError);
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    QFile(copy).open(QIODevice::WriteOnly);  // an older file there is replaced
    cnn.backupTo(copy);
    Connection c(Connection::connectionText(copy));
    // Only row 7 is in the copy; a value of "7,8" would mean that the open insert had survived.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat([ID]) FROM [E1]")).toString(), QStringLiteral("7"));
    // Finding 'Probe' by 'PROBE' shows that text comparison in the copy ignores case too.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT [ID] FROM [E1] WHERE [KEN]='PROBE'")), Variant::lng(7));
}

TEST_F(DbTest, FastCopyIsCompleteInEveryJournalMode)
{
    // With a write-ahead log the last rows are not in the file itself: a byte copy would lose them.
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        // Both modes use the same path, so the file of the previous round has to be closed and
        // removed first. In the first round cnn is not open yet, and close() accepts that.
        cnn.close();
        QFile::remove(tempDir() + QStringLiteral("/test.mdb"));
        openNew(QStringLiteral("project"), QStringLiteral("INSERT INTO E1 (ID, KEN, AKT) VALUES (7, 'Probe', 1);"));
        cnn.scalar(QStringLiteral("PRAGMA journal_mode=") + QLatin1String(mode));
        cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID],[KEN]) VALUES (8, 'zuletzt')"));
        const QString copy = tempDir() + QStringLiteral("/copy-") + QLatin1String(mode) + QStringLiteral(".mdb");
        // An empty file already lies at the target, so copyTo has to replace it.
        QFile(copy).open(QIODevice::WriteOnly);
        {
            Transaction t(cnn);
            EXPECT_EQ(errorOf([&] { cnn.copyTo(copy); }), vberr::DatabaseError);
        }
        cnn.copyTo(copy);
        Connection c(Connection::connectionText(copy));
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Row 8 was inserted after the change of mode, so in WAL mode it is the row that a copy of
        // the main file alone could miss.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat([ID]) FROM [E1]")).toString(), QStringLiteral("7,8"));
        // The read that kept writers off has ended.
        EXPECT_EQ(cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID]) VALUES (9)")), 1);
        c.close();
        // Leaving WAL mode writes the log back into the database file and removes it.
        if (QLatin1String(mode) == QLatin1String("WAL"))
            cnn.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

TEST_F(DbTest, HoldExclusiveKeepsEveryOtherConnectionOutUntilClose)
{
    openNew(QStringLiteral("project"));
    Connection holder;
    ASSERT_EQ(holder.holdExclusive(path), Connection::Hold::Held);
    // Without a wait the refusal comes at once; with the usual timeout the query would first wait
    // for the holder.
    sqlite3_busy_timeout(cnn.handle(), 0);
    // Even a read is refused, although cnn was open before the holder took the file.
    EXPECT_EQ(errorOf([&] { cnn.scalar(QStringLiteral("SELECT count(*) FROM [E1]")); }), vberr::DatabaseError);
    holder.close();
    EXPECT_EQ(cnn.execute(QStringLiteral("INSERT INTO [E1] ([ID]) VALUES (1)")), 1);

    const QString foreign = tempDir() + QStringLiteral("/foreign.mdb");
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    // A file that is no database is reported by the return value and not by an exception, and the
    // connection stays closed.
    EXPECT_EQ(holder.holdExclusive(foreign), Connection::Hold::NoDatabase);
    EXPECT_FALSE(holder.isOpen());
}

TEST_F(DbTest, ClosedConnectionRefusesWork)
{
    openNew(QStringLiteral("project"), QStringLiteral("INSERT INTO E1 (ID, KEN) VALUES (1, 'A');"));
    Recordset rs = cnn.openRecordset(QStringLiteral("SELECT * FROM [E1]"));
    cnn.close();
    EXPECT_EQ(rs.field(QStringLiteral("KEN")), Variant::string(QStringLiteral("A")));  // the snapshot stays readable
    // Setting a field changes only the pending edit, so it works without a connection; update() is
    // the first step that needs the database and fails.
    rs.setField(QStringLiteral("KEN"), Variant::string(QStringLiteral("B")));
    EXPECT_EQ(errorOf([&] { rs.update(); }), vberr::DatabaseError);
    EXPECT_EQ(errorOf([&] { cnn.execute(QStringLiteral("SELECT 1")); }), vberr::DatabaseError);
}

}  // namespace
}  // namespace velm::test
