// File/Save and Tools/Compact, chosen from the menus: the size question, the gain report,
// failures that keep the project database, the working copy and the unsaved flag as they were.
#include "shell/MainFixture.h"

#include "platform/core/MousePointer.h"

using namespace velm;
using namespace velm::test;

namespace {

// Drives saving and compacting through the real menus and checks what they leave behind: the
// records and sizes of both files, the unsaved flag, the mouse pointer and the session's
// connection. A test starts a session, brings the working copy to a chosen size, sets the expected
// boxes and, where wanted, a file fault, and then picks the menu item. Boxes and faults are set
// after the start, just ahead of the action they are meant for. Compacting replaces the session's
// connection, so the helpers fetch it anew at each use.
class SaveCompact : public MainTest {
protected:
    frmMAIN& startWith(const char* language = "de", QChar separator = QLatin1Char(','))
    {
        SessionOptions o;
        o.language = language;
        o.decimalSeparator = separator;
        o.projectSql = {"INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'ALT',1)"};
        return started(o);
    }

    // Do not keep the reference across a compaction: the connection behind it is closed then and
    // another takes its place. The session must have a connection, which the last test's sessions
    // do not.
    Connection& cnnX() { return *w->session().cnnX; }

    // Grows the working copy to about `bytes` with a table of zeros (an empty table name: none).
    void growTo(qint64 bytes, const QString& table)
    {
        const qint64 page = cnnX().scalar("PRAGMA page_size").toLong();
        cnnX().execute("CREATE TABLE [" + table + "] ([B] BLOB)");
        // Measured after CREATE TABLE, so the page of the new table is already counted. A file
        // that has reached the size gets the table but no row.
        const qint64 need = bytes - QFileInfo(fx->workingCopy).size();
        // A long blob lies on overflow pages, each of which gives 4 bytes to the link to the next
        // one. To add 1,000,000 bytes with pages of 4096, the blob gets 1,000,000 * 4092 / 4096 =
        // 999,023 bytes. The result has to fit 32 bits.
        if (need > 0)
            cnnX().execute("INSERT INTO [" + table + "] VALUES (zeroblob(?))",
                           {Variant::lng(static_cast<std::int32_t>(need * (page - 4) / page))});
    }
    // A working copy of `totalMB` of which `keptMB` stay after a compaction.
    void makeCompactable(double totalMB, double keptMB)
    {
        growTo(static_cast<qint64>(keptMB * 1e6), "BLEIBT");
        // The target is the size of the whole file, so this adds only the difference. For 12 MB
        // with 3 MB kept, BLEIBT fills the file to 3 MB and WEG adds 9 MB. Dropping WEG frees its
        // pages inside the file, which stays at 12 MB until it is compacted.
        growTo(static_cast<qint64>(totalMB * 1e6), "WEG");
        cnnX().execute("DROP TABLE [WEG]");
    }

    void save() { choose(*w, w->mnuDATEI, w->mnuSPEICHERN); }
    void compact() { choose(*w, w->mnuEXTRAS, w->mnuKOMPRIMIEREN); }
};

}  // namespace

TEST_F(SaveCompact, SaveCopiesTheWorkingCopyBackAndClearsTheFlag)
{
    startWith();
    cnnX().execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'NEU',0)");
    w->markChanged();
    save();
    EXPECT_TRUE(boxes().boxes().empty());
    EXPECT_EQ(kens(fx->projectDatabase), QStringList({"ALT", "NEU"}));
    EXPECT_EQ(w->unsavedChanges(), 0);
    EXPECT_EQ(MousePointer::current(), MousePointer::Arrow);
    // The session goes on on the same working copy.
    EXPECT_EQ(cnnX().scalar("SELECT COUNT(*) FROM [E1]").toLong(), 2);
}

// 10,040,000 bytes are more than ten million but round to 10.0 MB and raise no question;
// 10,160,000 round to 10.2 and do. Answering No still saves, with the file at its full size.
TEST_F(SaveCompact, SizeQuestionOnlyAboveTenMegabytes)
{
    struct Case {
        qint64 bytes;
        float rounded;
        bool asks;
    };
    for (const Case c : {Case{10'040'000, 10.0f, false}, Case{10'160'000, 10.2f, true}}) {
        SCOPED_TRACE(c.bytes);
        startWith();
        growTo(c.bytes, "GROSS");
        // growTo meets its target only to within a few pages, which the rounding to a tenth
        // absorbs. If the size were off, the rest of the case would test the wrong side of the
        // limit.
        ASSERT_EQ(WorkingCopy::sizeMB(fx->workingCopy), c.rounded);
        if (c.asks)
            boxes().answer(MsgResult::No, "", "&Speichern");
        save();
        if (c.asks) {
            ASSERT_EQ(boxes().boxes().size(), 1u);
            const PromptRecord& q = boxes().last();
            EXPECT_EQ(q.text, "Datenbank hat 10,2 MB erreicht! \nSoll die Datei komprimiert werden?");
            EXPECT_EQ(q.buttons, MsgButtons::YesNo);
            EXPECT_EQ(q.icon, MsgIcon::Question);
            ASSERT_TRUE(q.help.has_value());
            EXPECT_EQ(q.help->file, fx->programFolder + "/VELM.html");
            EXPECT_EQ(q.help->topic, 34);
        } else {
            EXPECT_TRUE(boxes().boxes().empty());
        }
        // Saved uncompacted.
        EXPECT_EQ(WorkingCopy::sizeMB(fx->projectDatabase), c.rounded);
        EXPECT_EQ(w->unsavedChanges(), 0);
    }
}

// One save raises two boxes, the size question under the title of Save and then the gain under
// that of Compact, so the answers are given in that order. The gain is 1 - 1 / 10.2, or 90.2 %.
TEST_F(SaveCompact, YesCompactsFirstAndSavesTheCompactedFile)
{
    startWith();
    makeCompactable(10.16, 1.0);
    w->markChanged();
    boxes().answer(MsgResult::Yes, "Datenbank hat 10,2 MB erreicht!", "&Speichern")
        .answer(MsgResult::Ok, "Datenbank wurde um 90,2 % auf 1 MB komprimiert !", "&Komprimieren");
    save();
    EXPECT_EQ(WorkingCopy::sizeMB(fx->projectDatabase), 1.0f);
    EXPECT_EQ(kens(fx->projectDatabase), QStringList{"ALT"});
    EXPECT_EQ(w->unsavedChanges(), 0);
    // The compaction inside the save does not leave its own pointer behind; the save ends last and
    // sets Arrow, where a compaction chosen by itself ends with Default.
    EXPECT_EQ(MousePointer::current(), MousePointer::Arrow);
}

TEST_F(SaveCompact, CompactReportsTheGainAndPutsANewConnectionOnTheFile)
{
    struct Case {
        const char* language;
        QChar separator;
        double keptMB;
        QString title;
        QString text;
    };
    // The gains come from 12 MB each time: 1 - 3 / 12 is 75 % and 1 - 3.3 / 12 is 72.5 %. Whole
    // numbers appear without a decimal place, the others with the separator of the session.
    const std::vector<Case> cases = {
        {"de", ',', 3.0, "&Komprimieren", "Datenbank wurde um 75 % auf 3 MB komprimiert !"},
        {"de", ',', 3.3, "&Komprimieren", "Datenbank wurde um 72,5 % auf 3,3 MB komprimiert !"},
        {"en", '.', 3.3, "Compact Database", "Database was compact about 72.5 % to 3.3 MB!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        startWith(c.language, c.separator);
        makeCompactable(12.0, c.keptMB);
        ASSERT_EQ(WorkingCopy::sizeMB(fx->workingCopy), 12.0f);
        // Holding the old connection keeps the object alive after the session lets go of it. It
        // can then still be asked whether it is open, and the new one cannot turn up at the same
        // address.
        const std::shared_ptr<Connection> old = w->session().cnnX;

        boxes().answer(MsgResult::Ok, c.text, c.title);
        compact();
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(boxes().last().title, c.title);
        EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Information);
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);

        // A new connection on the same file; the old one is closed.
        ASSERT_TRUE(w->session().cnnX);
        EXPECT_NE(w->session().cnnX, old);
        EXPECT_FALSE(old->isOpen());
        EXPECT_TRUE(cnnX().isOpen());
        EXPECT_EQ(QFileInfo(cnnX().path()).canonicalFilePath(), QFileInfo(fx->workingCopy).canonicalFilePath());
        EXPECT_EQ(cnnX().scalar("SELECT [KEN] FROM [E1]").toString(), "ALT");
        EXPECT_TRUE(cnnX().hasTable("BLEIBT"));
        EXPECT_FALSE(FileOps::fileExists(WorkingCopy::compactTempPath(fx->workingCopy)));
    }
}

// Whatever stops the copy back, the project database stays the same byte for byte and the changes
// still count as unsaved, so that a second save can deliver them.
TEST_F(SaveCompact, FailedCopyBackKeepsTheFlagAndTheProjectFile)
{
    struct Case {
        const char* name;
        std::function<void(SessionFixture&)> fault;
        int error;
        MsgResult answer;
        // The answer decides the pointer that is left: Arrow after OK, Default after Cancel.
        int pointer;
    };
    const std::vector<Case> cases = {
        {"copy fails, OK", [](SessionFixture&) { FileOps::failNext(FileOp::Copy, 1, 70); }, 70, MsgResult::Ok,
         MousePointer::Arrow},
        {"copy fails, Cancel", [](SessionFixture&) { FileOps::failNext(FileOp::Copy, 1, 75); }, 75,
         MsgResult::Cancel, MousePointer::Default},
        {"read-only project database",
         [](SessionFixture& f) { QFile::setPermissions(f.projectDatabase, QFile::ReadOwner | QFile::ReadGroup); }, 70,
         MsgResult::Ok, MousePointer::Arrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWith();
        cnnX().execute("INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'NEU',0)");
        w->markChanged();
        const QByteArray before = fileHash(fx->projectDatabase);
        // Set only now, so that it strikes the save and not the file work of the start.
        c.fault(*fx);
        boxes().answer(c.answer, QStringLiteral("VB-Error: %1\n").arg(c.error), "&Speichern");
        save();
        EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(fileHash(fx->projectDatabase), before);
        EXPECT_EQ(w->unsavedChanges(), -1);
        EXPECT_EQ(MousePointer::current(), c.pointer);
        // Gives back the write permission that the read-only case took away; without it the second
        // save would fail as well.
        QFile::setPermissions(fx->projectDatabase, QFile::ReadOwner | QFile::WriteOwner);

        // Saved at the next try.
        save();
        EXPECT_EQ(kens(fx->projectDatabase), QStringList({"ALT", "NEU"}));
        EXPECT_EQ(w->unsavedChanges(), 0);
    }
}

// A compaction can fail while the compact file is written or while it takes the place of the
// working copy. In both cases the working copy keeps its bytes, free pages included, and the
// session can go on working.
TEST_F(SaveCompact, FailedCompactionLeavesTheWorkingCopyAsItWas)
{
    struct Case {
        const char* name;
        FileOp op;  // compactInto copies, replaceWith moves
        MsgResult answer;
    };
    for (const Case c : {Case{"compaction fails, OK", FileOp::Copy, MsgResult::Ok},
                         Case{"compaction fails, Cancel", FileOp::Copy, MsgResult::Cancel},
                         Case{"replacement fails, OK", FileOp::Move, MsgResult::Ok}}) {
        SCOPED_TRACE(c.name);
        startWith();
        // 0.5 MB of 2 MB stay, so the compaction that succeeds at the end reports 1 - 0.5 / 2 = 75
        // %.
        makeCompactable(2.0, 0.5);
        const QByteArray before = fileHash(fx->workingCopy);
        const std::shared_ptr<Connection> old = w->session().cnnX;
        FileOps::failNext(c.op, 1, 75);
        boxes().answer(c.answer, "VB-Error: 75\n", "&Komprimieren");
        compact();  // no gain is reported for a compaction that did not happen
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(fileHash(fx->workingCopy), before);
        ASSERT_TRUE(w->session().cnnX);
        // The session gets a new connection even though the file is unchanged, so a connection
        // fetched before a failed compaction is out of date too.
        EXPECT_NE(w->session().cnnX, old);
        EXPECT_TRUE(cnnX().isOpen());
        EXPECT_EQ(cnnX().scalar("SELECT [KEN] FROM [E1]").toString(), "ALT");
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);

        // The next compaction works, whatever the failed one left behind.
        boxes().answer(MsgResult::Ok, "Datenbank wurde um 75 % auf 0,5 MB komprimiert !", "&Komprimieren");
        compact();
        EXPECT_EQ(WorkingCopy::sizeMB(fx->workingCopy), 0.5f);
    }
}

// Compacting is only an extra here: its failure is reported, and then the uncompacted file is
// saved. That is why the project database ends at the full 10.2 MB and the flag is cleared.
TEST_F(SaveCompact, CompactionStartedBySaveReportsItsFailureThenSaveGoesOn)
{
    startWith();
    growTo(10'160'000, "GROSS");
    w->markChanged();
    FileOps::failNext(FileOp::Copy, 1, 75);  // the compaction's copy; the save's own copy works
    boxes()
        .answer(MsgResult::Yes, "Soll die Datei komprimiert werden?", "&Speichern")
        .answer(MsgResult::Ok, "VB-Error: 75\n", "&Komprimieren");
    save();
    EXPECT_EQ(WorkingCopy::sizeMB(fx->projectDatabase), 10.2f);
    EXPECT_EQ(w->unsavedChanges(), 0);
}

TEST_F(SaveCompact, EnglishSaveQuestion)
{
    startWith("en", '.');
    growTo(10'160'000, "GROSS");
    boxes().answer(MsgResult::No, "Database reaches 10.2 MB! \nDo you want to compact the file?", "&Save");
    save();
}

// With no connection of its own, the session must not touch the file at the working copy's path,
// which may hold somebody's unsaved changes. Compact and Save both end in an error box, and both
// databases and the list of files stay as they were.
TEST_F(SaveCompact, WithoutAWorkingCopyOfItsOwnNothingIsCompactedOrSaved)
{
    // Start-up leaves a copy it did not make or keep where it is; the session has none of its own.
    struct Case {
        const char* name;
        // Runs between installation and start. The list is built before the first install(), so
        // the functions read the fixture's paths when called, not when they are created.
        std::function<void()> leave;
    };
    const std::vector<Case> cases = {
        {"another project's copy that could not be put aside",
         [this] {
             const QString other = fx->projectsFolder + "/ANDERES/VELM.mdb";
             QDir().mkpath(fx->projectsFolder + "/ANDERES");
             QFile::copy(fx->projectDatabase, other);
             run(other, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (5,'FREMD',1)");
             leaveWorkingCopy(other);
             // Comes after the other project's copy has been laid down, so that the failing move
             // is the one with which the start would put that copy aside.
             FileOps::failNext(FileOp::Move, 1, 75);
             boxes().answer(MsgResult::Ok, "VB-Error: 75\n", "VELM");
         }},
        {"Cancel before this project's leftover copy was dealt with",
         [this] {
             leaveWorkingCopy(fx->projectDatabase);
             run(fx->workingCopy, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (9,'UNGESICHERT',1)");
             QFile::remove(fx->databaseFolder + "/PELSAN.mdb");
             boxes().answer(MsgResult::Cancel, "PELSAN.mdb", "VELM");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install();
        c.leave();
        ASSERT_TRUE(window().MDIForm_Load());
        ASSERT_FALSE(w->session().cnnX);
        const QByteArray project = fileHash(fx->projectDatabase);
        const QByteArray leftover = fileHash(fx->workingCopy);
        // Hidden files are listed too, so that a temporary file left by either command would show
        // up in the comparison.
        const QStringList files = QDir(QFileInfo(fx->workingCopy).path()).entryList(QDir::Files | QDir::Hidden);
        w->markChanged();

        boxes().answer(MsgResult::Ok, "VB-Error: 91\n", "&Komprimieren");
        compact();
        EXPECT_FALSE(w->session().cnnX);  // not reopened on the copy that is not the session's
        boxes().answer(MsgResult::Ok, "VB-Error: 91\n", "&Speichern");
        save();

        // One box from the start, one from Compact and one from Save.
        EXPECT_EQ(boxes().boxes().size(), 3u);
        EXPECT_EQ(fileHash(fx->projectDatabase), project);
        EXPECT_EQ(fileHash(fx->workingCopy), leftover);
        EXPECT_EQ(QDir(QFileInfo(fx->workingCopy).path()).entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_FALSE(w->session().cnnX);
        EXPECT_EQ(w->unsavedChanges(), -1);
    }
}
