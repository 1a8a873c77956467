// Start-up after faults: a copy put aside under its project's name is told about and offered
// when that project is opened next; a damaged one is told about and never offered; a project
// database that is no database is reported under its own name.
#include "shell/MainFixture.h"

using namespace velm;
using namespace velm::test;

namespace {

// Plays program starts against an installation that was left in a faulty state. A test installs
// one project, spoils a working copy, its marker or the project database, names the message box it
// expects together with the answer to give, and then runs MDIForm_Load. Message texts, file hashes
// and the KEN values show which database the session took its records from. The installation has
// to come first, because the other helpers work on its paths, and a second session starts only
// after the first has ended and its window is gone.
class Recovery : public MainTest {
protected:
    SessionFixture& installIn(const char* language)
    {
        SessionOptions o;
        o.language = language;
        // The KEN values tell the sources apart: GESPEICHERT is in the project database from the
        // start, UNGESICHERT is written only to a working copy, and FREMD only to the other
        // project's database.
        o.projectSql = {"INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'GESPEICHERT',0)"};
        return install(o);
    }

    // Another project of the projects folder, with a record of its own.
    QString otherProject()
    {
        const QString other = fx->projectsFolder + "/ANDERES/VELM.mdb";
        // QFile::copy creates no folders, so the project's folder has to exist before the copy.
        // The copy brings GESPEICHERT along, which is why ANDERES later lists both FREMD and
        // GESPEICHERT.
        QDir().mkpath(QFileInfo(other).path());
        QFile::copy(fx->projectDatabase, other);
        run(other, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (5,'FREMD',1)");
        return other;
    }

    // The session ends, and the next one opens `project`.
    void nextSessionOn(const QString& project)
    {
        w->mnuBEENDEN_Click();
        ASSERT_TRUE(w->ended());
        w.reset();
        // The ADMIN record decides which project the next start opens, so it is changed between
        // the two sessions. The name goes into the SQL text as it is and must not contain a single
        // quote.
        run(adminDatabase(), "UPDATE [ADMIN] SET [PROJEKT]='" + project + "'");
    }

    // The files beside the working copy other than it and its marker.
    QStringList besideWorkingCopy() const
    {
        QStringList out;
        const QFileInfo own(fx->workingCopy);
        // The prefix test drops the working copy and whatever carries its full name plus a suffix,
        // as the marker does. Sorting by name lets the tests compare the result with a fixed list.
        for (const QString& name : QDir(own.path()).entryList(QDir::Files, QDir::Name))
            if (!name.startsWith(own.fileName()))
                out << name;
        return out;
    }
};

}  // namespace

// Follows one copy through two starts. It belongs to ANDERES but lies there when TEST01 starts, so
// that start moves it aside; the start of ANDERES then brings it back on Yes or drops it on No.
// The record UNGESICHERT exists only in that copy and shows which way it went: three KEN values
// after Yes, two after No.
TEST_F(Recovery, CopyPutAsideIsToldAndOfferedWhenItsProjectIsOpenedNext)
{
    struct Case {
        const char* language;
        MsgResult answer;
        const char* told;      // the message at the start of the other project
        const char* question;
    };
    const Case cases[] = {
        {"de", MsgResult::Yes,
         "Die Arbeitskopie von Projekt ANDERES wurde beiseitegelegt:\n%1\n"
         "Sie wird wieder angeboten, wenn Projekt ANDERES geöffnet wird.",
         "Programm wurde während der Ausführung unterbrochen!"},
        {"de", MsgResult::No,
         "Die Arbeitskopie von Projekt ANDERES wurde beiseitegelegt:\n%1\n"
         "Sie wird wieder angeboten, wenn Projekt ANDERES geöffnet wird.",
         "Programm wurde während der Ausführung unterbrochen!"},
        {"en", MsgResult::Yes,
         "The working copy of project ANDERES was put aside:\n%1\nIt is offered again when project ANDERES is opened.",
         "Program was interuped during the execution!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.answer == MsgResult::Yes ? " Yes" : " No"));
        installIn(c.language);
        const QString other = otherProject();
        leaveWorkingCopy(other);
        run(fx->workingCopy, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (6,'UNGESICHERT',0)");
        // Taken before the first start, so that the comparison after the second one covers
        // everything both starts did to the other project's database.
        const QByteArray otherSaved = fileHash(other);

        // This project's start puts the other copy aside and says where.
        boxes().answer(MsgResult::Ok, QString(c.told).section('\n', 0, 0), "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        // The marker has to move along with the copy, since its first line names the project
        // database the copy was made from.
        ASSERT_EQ(besideWorkingCopy(), QStringList({"VELM_ANDERES.mdb", "VELM_ANDERES.mdb.projekt"}));
        const QString aside = QFileInfo(fx->workingCopy).path() + "/VELM_ANDERES.mdb";
        // Only the first line of the message was given to the expected box; here the whole text is
        // compared, with the path filled in for %1.
        EXPECT_EQ(boxes().last().text, QString(c.told).arg(QDir::toNativeSeparators(aside)));
        EXPECT_EQ(boxes().last().icon, MsgIcon::Information);
        // The copy put aside leaves nothing behind in this session: TEST01 runs on a working copy
        // with its own saved record alone.
        EXPECT_EQ(kens(fx->workingCopy), QStringList{"GESPEICHERT"});

        // The other project's next start offers it with the interrupted-run question.
        nextSessionOn("ANDERES");
        boxes().answer(c.answer, c.question, "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        ASSERT_TRUE(boxes().finish());
        // Holds for both answers. After Yes the copy is the working copy again, after No it is
        // gone, so it cannot be offered a second time.
        EXPECT_TRUE(besideWorkingCopy().isEmpty());
        EXPECT_EQ(QFileInfo(WorkingCopy(fx->workingCopy).origin()).canonicalFilePath(),
                  QFileInfo(other).canonicalFilePath());
        EXPECT_EQ(fileHash(other), otherSaved);  // the project folder sees it only on Save
        if (c.answer == MsgResult::Yes) {
            EXPECT_EQ(kens(fx->workingCopy), QStringList({"FREMD", "GESPEICHERT", "UNGESICHERT"}));
            // -1 is the set flag and 0 the cleared one. A recovered copy counts as unsaved from
            // the start, because its project database does not have the changes yet.
            EXPECT_EQ(w->unsavedChanges(), -1);
            choose(*w, w->mnuDATEI, w->mnuSPEICHERN);
            EXPECT_EQ(kens(other), QStringList({"FREMD", "GESPEICHERT", "UNGESICHERT"}));
        } else {
            EXPECT_EQ(kens(fx->workingCopy), QStringList({"FREMD", "GESPEICHERT"}));
            EXPECT_EQ(w->unsavedChanges(), 0);
        }
        EXPECT_EQ(kens(fx->projectDatabase), QStringList{"GESPEICHERT"});
    }
}

// The lost database and the installed one both belong to a project called TEST01 and differ only
// in their folder. The copy must still not be taken for the installed project's own: the path in
// the marker counts, not the project name.
TEST_F(Recovery, CopyOfAProjectDatabaseThatIsGoneIsToldWithoutAPromiseToOfferIt)
{
    struct Case {
        const char* language;
        const char* told;
    };
    const Case cases[] = {
        {"de", "Die Arbeitskopie von Projekt TEST01 wurde beiseitegelegt:\n%1\nIhre Projektdatenbank %2 gibt es nicht "
               "mehr; die Arbeitskopie kann Änderungen enthalten, die nie gespeichert wurden."},
        {"en", "The working copy of project TEST01 was put aside:\n%1\nIts project database %2 no longer exists; the "
               "copy may hold changes that were never saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        installIn(c.language);
        // The copy of a run that did not end, made before the installation was moved: its marker
        // names where the project database was.
        const QString gone = fx->root + "/vorher/PROJEKTE/TEST01/VELM.mdb";
        leaveWorkingCopy(fx->projectDatabase);
        const QString marker = WorkingCopy(fx->workingCopy).markerPath();
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Splitting keeps empty parts, so joining with the same character gives the marker back
        // unchanged except for its first line, the path of the project database.
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        f.close();
        lines[0] = gone;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n').toUtf8());
        f.close();

        boxes().answer(MsgResult::Ok, QString(c.told).section('\n', 0, 0), "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        ASSERT_TRUE(boxes().finish());
        const QString aside = QFileInfo(fx->workingCopy).path() + "/VELM_TEST01.mdb";
        // Both paths are filled in by one arg call, so a percent sign and digit inside the first
        // path could not be mistaken for the second placeholder.
        EXPECT_EQ(boxes().last().text, QString(c.told).arg(QDir::toNativeSeparators(aside), QDir::toNativeSeparators(gone)));
        EXPECT_TRUE(QFileInfo::exists(aside));
    }
}

TEST_F(Recovery, DamagedCopyIsToldOnceAndNeverOffered)
{
    installIn("en");
    leaveWorkingCopy(fx->projectDatabase);
    {
        // The QFile lives only in this block; its end closes the file and writes out the buffer
        // before the hash below is taken. The marker is not touched, so the copy still counts as
        // one of TEST01.
        QFile f(fx->workingCopy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.resize(0);
        f.write(QByteArray(8192, '\x5a'));
    }
    const QByteArray damaged = fileHash(fx->workingCopy);
    const QString aside = QFileInfo(fx->workingCopy).path() + "/VELM_TEST01.mdb";
    boxes().answer(MsgResult::Ok, "The working copy of project TEST01 is damaged and was put aside:\n", "VELM");
    ASSERT_TRUE(window().MDIForm_Load());
    EXPECT_EQ(boxes().last().text, "The working copy of project TEST01 is damaged and was put aside:\n"
                                   + QDir::toNativeSeparators(aside)
                                   + "\nThe project is opened from the project database; changes since the last "
                                     "save are only in that file.");
    EXPECT_EQ(fileHash(aside), damaged);

    // The next start of the project asks nothing about it, and leaves it where it is.
    nextSessionOn("TEST01");
    ASSERT_TRUE(window().MDIForm_Load());
    // The one box is still that of the first start; the second start has added none.
    EXPECT_EQ(boxes().boxes().size(), 1u);
    EXPECT_EQ(fileHash(aside), damaged);
    EXPECT_EQ(kens(fx->workingCopy), QStringList{"GESPEICHERT"});
}

// The file at fault is the project's own database, so there is nothing to fall back on and the
// start can only report it. The text has to give the path, the reason in the program's language
// and, at its end, what to do.
TEST_F(Recovery, ProjectDatabaseThatIsNoDatabaseIsReportedUnderItsOwnName)
{
    struct Case {
        const char* language;
        const char* head;
        const char* reason;
        const char* hint;
    };
    const Case cases[] = {
        {"de", "Die Projektdatenbank %1 kann nicht geöffnet werden.", "(die Datei ist keine Datenbank)",
         "Stellen Sie die Projektdatenbank aus einer Sicherung wieder her und starten Sie neu."},
        {"en", "The project database %1 cannot be opened.", "(the file is not a database)",
         "Restore the project database from a backup, then start again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        installIn(c.language);
        {
            QFile f(fx->projectDatabase);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 21 bytes repeated 500 times make 10500 bytes of plain text. The file must not be
            // empty, because SQLite accepts a file of no length as an empty database.
            f.write(QByteArray("kein Datenbankinhalt\n").repeated(500));
        }
        boxes().answer(MsgResult::Cancel, "VB-Error: ", "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        const QString text = boxes().last().text;
        EXPECT_TRUE(text.contains(QString(c.head).arg(QDir::toNativeSeparators(fx->projectDatabase)))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.hint)) << text.toStdString();
        // The advice is to restore the project database, so naming the working copy would send the
        // user to the wrong file.
        EXPECT_FALSE(text.contains(QDir::toNativeSeparators(fx->workingCopy))) << text.toStdString();
        EXPECT_FALSE(text.contains("(file is not a database)")) << text.toStdString();  // the engine's own words
    }
}
