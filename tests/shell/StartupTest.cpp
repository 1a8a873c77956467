// Start-up of the main window on a fixture installation: the launcher's hand-off, the
// refusals, the working copy (made, kept after an interrupted run, or another project's put
// aside), the session's language and the status panels.
#include "shell/MainFixture.h"

#include "platform/core/LocaleInfo.h"
#include "shell/mdiAUTOSTART.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

using namespace velm;
using namespace velm::test;

namespace {

// Adds nothing to MainTest; the separate name only groups these tests under Startup.
class Startup : public MainTest {};

}  // namespace

// Follows one complete start from the launcher's row to the visible window. The checks build on
// one another: the connections are tested for null with ASSERT before they are used, so a failed
// start stops the test instead of crashing it.
TEST_F(Startup, FullStartOpensTheSessionOnAFreshWorkingCopy)
{
    SessionOptions o;
    // The only record is active (AKT 1), so its KEN and KOM must turn up as text and tooltip of
    // status panel 6 further down.
    o.projectSql = {QStringLiteral("INSERT INTO [E1] ([ID],[KEN],[KOM],[AKT]) VALUES (1,'P-12','Ton, steif',1)")};
    frmMAIN& main = started(o);
    Session& s = main.session();

    // The fixture leaves "TERRAV" in PROG. Reading "VELM" here proves that start-up found the
    // user's row and wrote to it.
    EXPECT_EQ(prog(), "VELM");
    EXPECT_EQ(s.SPRACHE, 3);
    EXPECT_EQ(s.DEZIMALPUNKT, ",");
    EXPECT_EQ(s.PROJEKT, "TEST01");
    EXPECT_EQ(s.PROJEKTSPFAD, fx->projectsFolder);
    EXPECT_EQ(s.BEARBEITER, "Test-Bearbeiter");
    EXPECT_FALSE(s.developmentMode);
    ASSERT_TRUE(s.cnnX_V);
    EXPECT_TRUE(s.cnnX_V->isOpen());

    // The working copy: made from the project and named by its marker, open as cnnX.
    EXPECT_TRUE(FileOps::fileExists(fx->workingCopy));
    // Canonical paths let two spellings of one path compare equal. A file that doesn't exist gives
    // an empty canonical path, so the existence check has to come first.
    EXPECT_EQ(QFileInfo(WorkingCopy(fx->workingCopy).origin()).canonicalFilePath(),
              QFileInfo(fx->projectDatabase).canonicalFilePath());
    ASSERT_TRUE(s.cnnX);
    EXPECT_EQ(QFileInfo(s.cnnX->path()).canonicalFilePath(), QFileInfo(fx->workingCopy).canonicalFilePath());
    // Zero marks a copy that equals the project. A copy kept from an interrupted run gives -1
    // instead, see InterruptedRunIsOfferedBack.
    EXPECT_EQ(main.unsavedChanges(), 0);

    // The expected text comes from the same function the window can use, so this checks only that
    // the panel gets it. The shortening itself is tested in ProjectsFolderPanel; the tooltip holds
    // the full path.
    EXPECT_EQ(main.stbMAIN->text(1), frmMAIN::projectsFolderPanelText(fx->projectsFolder));
    EXPECT_EQ(main.stbMAIN->toolTipText(1), fx->projectsFolder);
    EXPECT_EQ(main.stbMAIN->text(2), "TEST01");
    EXPECT_EQ(main.stbMAIN->toolTipText(2), "Test-Bearbeiter");
    EXPECT_EQ(main.stbMAIN->text(4), "VELM");
    EXPECT_EQ(main.stbMAIN->toolTipText(4), "Velmorit");
    EXPECT_EQ(main.stbMAIN->text(6), "P-12");
    EXPECT_EQ(main.stbMAIN->toolTipText(6), "Ton, steif");

    // The window is up, maximised, with the start window maximised inside it.
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMaximized());
    mdiAUTOSTART* start = main.startWindow();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->objectName(), "mdiAUTOSTART");
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = main.mdiArea()->subWindowList().front();
    EXPECT_EQ(sub->widget(), start);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(sub->isMaximized());
    // Compares pointers: the session must refer to the start window's own bar, not to another one
    // like it.
    EXPECT_EQ(s.pgbBERECHNEN, start->pgbBERECHNEN);
    EXPECT_FALSE(start->pgbBERECHNEN->isVisible());
    // Laid out on the inner size of the maximised window.
    EXPECT_NEAR(start->fraKOPF->width(), 0.98 * main.mdiArea()->viewport()->width(), 2.0);

    // The start window stays for the whole session: closing it does nothing.
    sub->close();
    // The count, the visibility and the pointer are checked together, so that a start window
    // closed and replaced by a new one would also be noticed.
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(main.startWindow(), start);
}

// Each case takes a good installation, breaks one thing and expects MDIForm_Load to return false
// after exactly one box. The state left behind is checked as well, because a refused start must
// not leave a working copy or a half-open session.
TEST_F(Startup, RefusalsEndTheProgramAtOnce)
{
    struct Case {
        const char* name;
        const char* language;
        // Runs after the installation is in place and before the window loads, so start-up is the
        // first to meet the damage.
        std::function<void(SessionFixture&)> breakIt;
        QString text;
        QString progAfter;  // "TERRAV" as the fixture leaves it: not written
    };
    // Deletes every row and then adds one for a different user. A lookup that ignored BENUTZER
    // would find that row and start the program, so the refusal also proves that the row is chosen
    // by user.
    const auto noRow = [](SessionFixture& f) {
        run(f.databaseFolder + "/ZADRIK.mdb", "DELETE FROM [ADMIN]");
        // Another user's row stays as it is.
        run(f.databaseFolder + "/ZADRIK.mdb",
            "INSERT INTO [ADMIN] ([BENUTZER],[PROJEKTSPFAD],[PROJEKT],[BEARBEITER],[PROG]) "
            "VALUES ('JEMAND','x','y','z','TERRAV')");
    };
    const auto noFolder = [](SessionFixture& f) { QDir(f.projectsFolder + "/TEST01").removeRecursively(); };
    // A project name that leads out of the projects folder names no project folder.
    const auto outside = [](SessionFixture& f) {
        // The folder is created with a database in it, so this case is about where the project
        // name leads, not about a missing file.
        QDir().mkpath(f.root + "/ANDERSWO");
        QFile::copy(f.projectDatabase, f.root + "/ANDERSWO/VELM.mdb");
        run(f.databaseFolder + "/ZADRIK.mdb", "UPDATE [ADMIN] SET [PROJEKT]='../ANDERSWO'");
    };
    const auto noTemplate = [](SessionFixture& f) { QFile::remove(f.programFolder + "/VELM.mdb"); };
    // The last column shows how far start-up got. Without a row for the user there is nothing to
    // write and PROG reads as empty. The folder and the template are checked only after PROG was
    // set, so those refusals leave "VELM" behind.
    const std::vector<Case> cases = {
        {"no ADMIN row", "de", noRow, "Programm VELM kann nur über das Rahmenprogramm ausgeführt werden!", ""},
        {"no ADMIN row, English", "en", noRow, "Program VELM can used only via the frame program!", ""},
        {"no project folder", "de", noFolder, "Projektsverzeichnis TEST01 existiert nicht!", "VELM"},
        {"no project folder, English", "en", noFolder, "Project directory TEST01 dosn't exist!", "VELM"},
        {"project name leading elsewhere", "de", outside, "Projektsverzeichnis ../ANDERSWO existiert nicht!", "VELM"},
        {"no template", "de", noTemplate,
         "Die leere Datenbank VELM.mdb existiert nicht!\nTerravents muß neu installiert werden!", "VELM"},
        {"no template, English", "en", noTemplate,
         "The empty database VELM.mdb dosn't exist!\nTerravent has to be installed again!", "VELM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOptions o;
        o.language = c.language;
        c.breakIt(install(o));
        // The answer has to be scripted before the load, because the box opens inside
        // MDIForm_Load.
        boxes().answer(MsgResult::Ok, c.text, "VELM");
        EXPECT_FALSE(window().MDIForm_Load());
        ASSERT_EQ(boxes().boxes().size(), 1u);
        // Compares the whole text, so any change to the wording of a message must be made here
        // too.
        EXPECT_EQ(boxes().last().text, c.text);
        EXPECT_EQ(boxes().last().title, "VELM");
        EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(prog(), c.progAfter);
        // Nothing further: no window, no working copy, no connection to it.
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(FileOps::fileExists(fx->workingCopy));
        EXPECT_FALSE(w->session().cnnX);
        EXPECT_EQ(w->startWindow(), nullptr);
        // A refusal is reported by the return value alone; the ended state belongs to Quit, as the
        // Cancel test below shows.
        EXPECT_FALSE(w->ended());
        // Another user's row is never touched.
        Connection admin(Connection::connectionText(adminDatabase()));
        // Only the two cases without an ADMIN row add JEMAND. In the others the query finds
        // nothing and gives null, which is why the comparison is conditional.
        const Variant other = admin.scalar("SELECT [PROG] FROM [ADMIN] WHERE [BENUTZER]='JEMAND'");
        if (!other.isNull()) {
            EXPECT_EQ(other.toString(), "TERRAV");
        }
    }
}

// With no folder set, the family databases can't be opened. OK in an error box lets start-up go on
// to the next step, so the failures add up to three boxes before the missing launcher row ends it
// with a fourth.
TEST_F(Startup, NoFamilyFolderSettingShowsEachFailureAndEndsInTheRefusal)
{
    install();
    window().session().setDATENBANKPFAD(QString());
    boxes()
        .answer(MsgResult::Ok, "VB-Error: ", "VELM")
        .answer(MsgResult::Ok, "VB-Error: ", "VELM")
        .answer(MsgResult::Ok, "VB-Error: ", "VELM")
        .answer(MsgResult::Ok, "kann nur über das Rahmenprogramm", "VELM");
    EXPECT_FALSE(window().MDIForm_Load());
    const auto& b = boxes().boxes();
    // ASSERT, because the elements are read by index below.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_TRUE(b[0].text.contains("ZADRIK.mdb")) << b[0].text.toStdString();
    EXPECT_TRUE(b[1].text.contains("PELSAN.mdb")) << b[1].text.toStdString();
    // Stops before the fourth box: that one is the refusal, which offers no Cancel.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b[i].buttons, MsgButtons::OkCancel);
        EXPECT_EQ(b[i].icon, MsgIcon::Exclamation);
    }
    // The user's row is intact but was never reached, so PROG keeps the fixture's value.
    EXPECT_EQ(prog(), "TERRAV");
}

// Cancel differs from both OK and a refusal: start-up stops at the failed step, yet MDIForm_Load
// returns true and the window opens. Whatever comes after that step, such as the start window and
// the working copy, is absent.
TEST_F(Startup, CancelInAnErrorBoxOpensTheWindowAsFarAsStartUpGot)
{
    install();
    // A working copy of an interrupted run that start-up never gets to.
    leaveWorkingCopy(fx->projectDatabase);
    // This record exists only in the working copy, so finding it at the end proves that the file
    // was neither replaced nor deleted.
    run(fx->workingCopy, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (9,'UNGESICHERT',1)");
    // Only this database is removed; ZADRIK.mdb still opens, so the first box is about PELSAN.mdb.
    QFile::remove(fx->databaseFolder + "/PELSAN.mdb");
    boxes().answer(MsgResult::Cancel, "PELSAN.mdb", "VELM");
    EXPECT_TRUE(window().MDIForm_Load());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->startWindow(), nullptr);
    EXPECT_FALSE(w->session().cnnX);
    EXPECT_EQ(w->stbMAIN->text(1), "Projektspfad\\");
    EXPECT_EQ(prog(), "TERRAV");

    // Quit: the session ends, and the copy it never opened is left for the next start.
    w->mnuBEENDEN_Click();
    EXPECT_TRUE(w->ended());
    // Quit may remove only a copy that the session opened itself. Here cnnX was never set, so the
    // unsaved record must survive.
    EXPECT_EQ(kens(fx->workingCopy), QStringList{"UNGESICHERT"});
}

// Plays the same interrupted run twice, once for each answer. Yes keeps the working copy and
// counts it as changed; No replaces it with a fresh copy of the project.
TEST_F(Startup, InterruptedRunIsOfferedBack)
{
    for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        install();
        // Must be written before the working copy is made, so that both files contain it. The next
        // record goes into the copy alone, and the two KEN values then tell which file's data a
        // session shows.
        run(fx->projectDatabase, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'GESPEICHERT',0)");
        leaveWorkingCopy(fx->projectDatabase);
        run(fx->workingCopy, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'UNTERBROCHEN',1)");
        // Taken before the load, to show afterwards that neither answer writes to the project
        // database.
        const QByteArray project = fileHash(fx->projectDatabase);

        boxes().answer(answer, "unterbrochen", "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        const PromptRecord& q = boxes().boxes().at(0);
        EXPECT_EQ(q.text, "Programm wurde während der Ausführung unterbrochen!\n"
                          "Soll die bis zum Abbruch vorhandenen Daten gepeichert werden?");
        EXPECT_EQ(q.buttons, MsgButtons::YesNo);
        EXPECT_EQ(q.icon, MsgIcon::Question);

        Session& s = w->session();
        EXPECT_EQ(fileHash(fx->projectDatabase), project);  // the project folder sees it only on Save
        if (answer == MsgResult::Yes) {
            EXPECT_EQ(kens(fx->workingCopy), QStringList({"GESPEICHERT", "UNTERBROCHEN"}));
            EXPECT_EQ(s.cnnX->scalar("SELECT COUNT(*) FROM [E1]").toLong(), 2);
            EXPECT_EQ(w->unsavedChanges(), -1);  // so that Quit asks before it is lost
            EXPECT_EQ(w->stbMAIN->text(6), "UNTERBROCHEN");
        } else {
            EXPECT_EQ(kens(fx->workingCopy), QStringList{"GESPEICHERT"});
            EXPECT_EQ(w->unsavedChanges(), 0);
            // The saved record has AKT 0, so once the active one is dropped no record is active
            // and the panel shows a dash.
            EXPECT_EQ(w->stbMAIN->text(6), "-");
        }
    }
}

TEST_F(Startup, InterruptedRunInEnglish)
{
    SessionOptions o;
    o.language = "en";
    install(o);
    leaveWorkingCopy(fx->projectDatabase);
    boxes().answer(MsgResult::Yes,
                   "Program was interuped during the execution!\nDo you want to save the changes till the interuption?",
                   "VELM");
    EXPECT_TRUE(window().MDIForm_Load());
}

// An error while testing for the file must not count as "no copy", or the interrupted run would be
// overwritten without a question. After OK in the error box start-up therefore goes on as if the
// copy existed.
TEST_F(Startup, FailedTestOfTheWorkingCopyLeadsToTheQuestion)
{
    install();
    leaveWorkingCopy(fx->projectDatabase);
    run(fx->workingCopy, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (2,'UNTERBROCHEN',1)");
    // Makes the existence test for this one path fail with error 75; the file itself stays intact.
    FileOps::failForPath(fx->workingCopy, FileOp::Exists, 75);
    boxes().answer(MsgResult::Ok, "VB-Error: 75", "VELM").answer(MsgResult::Yes, "unterbrochen", "VELM");
    EXPECT_TRUE(window().MDIForm_Load());
    // The fault is set on FileOps and not on the window, so it has to be lifted explicitly.
    FileOps::clearFaults();
    EXPECT_EQ(kens(fx->workingCopy), QStringList{"UNTERBROCHEN"});
}

// Damage is planted at two depths: a file that is no database at all, and one that opens normally
// but whose records can't be read. The second case shows that opening the file is not enough of a
// test.
TEST_F(Startup, DamagedCopyOfAnInterruptedRunIsPutAsideNotOffered)
{
    struct Case {
        const char* name;
        std::function<void(QFile&)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](QFile& f) {
             // Empties the file first, so that nothing of the old content remains behind the 8192
             // filler bytes.
             f.resize(0);
             f.write(QByteArray(8192, '\x5a'));
         }},
        {"a page of records torn",
         [](QFile& f) {
             // The schema reads well; the records of E1 do not.
             qint64 root = 0;
             {
                 // The inner scope closes this connection before the raw bytes are overwritten.
                 Connection c(Connection::connectionText(f.fileName()));
                 root = c.scalar("SELECT [rootpage] FROM [sqlite_master] WHERE [name]='E1'").toLong();
             }
             // SQLite numbers pages from 1, so root page 3, for instance, starts at byte (3 - 1) *
             // 4096 = 8192.
             f.seek((root - 1) * 4096);
             f.write(QByteArray(4096, '\xff'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install();
        run(fx->projectDatabase, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (1,'GESPEICHERT',0)");
        leaveWorkingCopy(fx->projectDatabase);
        {
            Connection page(Connection::connectionText(fx->workingCopy));
            // The torn page's offset is worked out with 4096 bytes a page; with another page size
            // the damage would hit the wrong place.
            ASSERT_EQ(page.scalar("PRAGMA page_size").toLong(), 4096);
        }
        QFile f(fx->workingCopy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        c.damage(f);
        // Closing writes out buffered data, so the hash below sees the damaged file as start-up
        // will find it.
        f.close();
        const QByteArray damaged = fileHash(fx->workingCopy);

        // No question; a message tells where the damaged copy went.
        boxes().answer(MsgResult::Ok, "Die Arbeitskopie von Projekt TEST01 ist beschädigt und wurde beiseitegelegt:\n",
                       "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        ASSERT_EQ(boxes().boxes().size(), 1u);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);

        // A fresh copy of the project is open; the damaged one lies beside it, as it was.
        ASSERT_TRUE(w->session().cnnX);
        EXPECT_EQ(w->session().cnnX->scalar("SELECT [KEN] FROM [E1]").toString(), "GESPEICHERT");
        EXPECT_EQ(fileHash(fx->workingCopy), fileHash(fx->projectDatabase));
        EXPECT_EQ(QFileInfo(WorkingCopy(fx->workingCopy).origin()).canonicalFilePath(),
                  QFileInfo(fx->projectDatabase).canonicalFilePath());
        int aside = 0;
        // The test doesn't presume a name for the file put aside: it searches the folder by
        // content and then expects the message to give that file's full path.
        for (const QFileInfo& fi : QDir(QFileInfo(fx->workingCopy).path()).entryInfoList(QDir::Files))
            if (fileHash(fi.filePath()) == damaged) {
                ++aside;
                EXPECT_TRUE(boxes().last().text.contains(fi.absoluteFilePath())) << boxes().last().text.toStdString();
            }
        // Exactly one match: the damaged copy was moved away, neither lost nor left in place as
        // well.
        EXPECT_EQ(aside, 1);
        EXPECT_EQ(w->unsavedChanges(), 0);
    }
}

// Another project's unsaved work must not be offered as this project's, nor be lost. The marker
// decides: it names the other project in the message, and without it the copy counts as being of
// unknown origin.
TEST_F(Startup, LeftoverCopyOfAnotherProjectIsPutAsideNeverCopiedOver)
{
    struct Case {
        const char* name;
        bool withMarker;
    };
    for (const Case c : {Case{"other project", true}, Case{"no marker", false}}) {
        SCOPED_TRACE(c.name);
        install();
        const QString other = fx->projectsFolder + "/ANDERES/VELM.mdb";
        // QFile::copy doesn't create folders, so the target folder has to exist first.
        QDir().mkpath(fx->projectsFolder + "/ANDERES");
        QFile::copy(fx->projectDatabase, other);
        // Goes only into the other project, so the two databases differ and the leftover can be
        // told from this project's copy.
        run(other, "INSERT INTO [E1] ([ID],[KEN],[AKT]) VALUES (5,'FREMD',1)");
        if (c.withMarker) {
            leaveWorkingCopy(other);
        } else {
            QDir().mkpath(QFileInfo(fx->workingCopy).path());
            // A plain file copy leaves no marker, unlike leaveWorkingCopy.
            QFile::copy(other, fx->workingCopy);
        }
        const QByteArray leftover = fileHash(fx->workingCopy);

        // No question; a message tells where the other copy went.
        boxes().answer(MsgResult::Ok,
                       c.withMarker ? "Die Arbeitskopie von Projekt ANDERES wurde beiseitegelegt:\n"
                                    : "Eine Arbeitskopie unbekannten Projekts wurde beiseitegelegt:\n",
                       "VELM");
        ASSERT_TRUE(window().MDIForm_Load());
        ASSERT_EQ(boxes().boxes().size(), 1u);

        // This project's own copy is in place, the other one beside it, unchanged.
        EXPECT_TRUE(kens(fx->workingCopy).isEmpty());
        EXPECT_EQ(QFileInfo(WorkingCopy(fx->workingCopy).origin()).canonicalFilePath(),
                  QFileInfo(fx->projectDatabase).canonicalFilePath());
        bool found = false;
        // The working copy's own path is left out of the search, so a leftover still lying there
        // would not count as put aside.
        for (const QFileInfo& fi : QDir(QFileInfo(fx->workingCopy).path()).entryInfoList(QDir::Files))
            if (fi.absoluteFilePath() != QFileInfo(fx->workingCopy).absoluteFilePath() && fileHash(fi.filePath()) == leftover) {
                found = true;
                EXPECT_TRUE(boxes().last().text.contains(fi.absoluteFilePath())) << boxes().last().text.toStdString();
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(w->unsavedChanges(), 0);
    }
}

TEST_F(Startup, LanguageOfTheSession)
{
    struct Case {
        const char* language;
        QChar separator;
        int sprache;
        QString file;       // the caption of the File menu
        QString subtitle;   // the start window follows the session's language
        QString panel9;
        QString tip8;
    };
    // French stands for a language without texts of its own: it falls back to German, SPRACHE 3.
    // The decimal separator is handed over by the options and must reach the session unchanged.
    const std::vector<Case> cases = {
        {"de", ',', 3, "&Datei", "(Kapillarpyknometer)", "Abbrechen", "Eingabedaten speichern"},
        {"en", '.', 1, "&File", "(Capillary Pyknometer)", "Cancel", "Save input-data"},
        {"fr", ',', 3, "&Datei", "(Kapillarpyknometer)", "Abbrechen", "Eingabedaten speichern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SessionOptions o;
        o.language = c.language;
        o.decimalSeparator = c.separator;
        frmMAIN& main = started(o);
        EXPECT_EQ(main.session().SPRACHE, c.sprache);
        EXPECT_EQ(main.session().DEZIMALPUNKT, QString(c.separator));
        EXPECT_EQ(main.windowTitle(), "Terravent");
        EXPECT_EQ(main.mnuDATEI->title(), c.file);
        EXPECT_EQ(main.startWindow()->lblUNTERTITEL->text(), c.subtitle);
        EXPECT_EQ(main.stbMAIN->text(9), c.panel9);
        EXPECT_EQ(main.stbMAIN->toolTipText(8), c.tip8);
        // These stay German in every session.
        EXPECT_EQ(main.mnuEXPIMP->text(), "&Export-Import");
        EXPECT_EQ(main.mnuEXPINF->text(), "Export-&Inf.system");
        EXPECT_EQ(main.mnuREADME->text(), "&ReadMe");
        EXPECT_EQ(main.mnuHINWEISE->text(), "Hin&weise");
        EXPECT_EQ(main.mnuINFO->text(), "&Info");
        EXPECT_EQ(main.mnuFRAGEZEICHEN->title(), "&?");
        EXPECT_EQ(main.stbMAIN->text(8), "OK");
        EXPECT_EQ(main.stbMAIN->text(13), "Word");
        EXPECT_EQ(main.stbMAIN->text(14), "AutoCAD");
    }
}

// Needs no window, since the function is static. The twenty characters are those of the folder
// itself: the closing separator and the leading " ... " come on top.
TEST(ProjectsFolderPanel, ShortensToTwentyCharacters)
{
    struct Case {
        QString folder;
        QString text;
    };
    // A folder that is too long first loses one character, then whole leading folders. When no
    // further separator is left to cut at, the rest stays whole even above twenty, as with
    // Projekte_Bodenmechanik_Labor. The closing separator follows the path's own style, and an
    // empty folder gives "/".
    const std::vector<Case> cases = {
        {"D:\\Projekte", "D:\\Projekte\\"},
        {"C:\\Daten\\Labor\\Projekte", " ... \\Labor\\Projekte\\"},
        {"\\\\srv\\daten\\labor\\projekte", " ... \\labor\\projekte\\"},
        {"C:\\Projekte_Bodenmechanik_Labor", " ... :\\Projekte_Bodenmechanik_Labor\\"},
        {"C:\\Daten\\Projekte\\AB", "C:\\Daten\\Projekte\\AB\\"},            // 20: whole
        {"C:\\Daten\\Projekte\\ABC", " ... :\\Daten\\Projekte\\ABC\\"},      // 21: one character off
        {"C:\\Daten\\Projekte\\ABCD", " ... \\Projekte\\ABCD\\"},            // 22: then a folder off
        {"/home/labor/projekte/boden", " ... /projekte/boden/"},
        {"/srv/p", "/srv/p/"},
        {"/ProjekteBodenmechanikLaborOhneTrenner", " ... ProjekteBodenmechanikLaborOhneTrenner/"},
        {"", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmMAIN::projectsFolderPanelText(c.folder), c.text) << c.folder.toStdString();
}

// One active record shows its KEN with its comment as tooltip; several show the first KEN with
// ",..." and list all active ones in the tooltip. In the last case A7 comes before B1 although it
// was inserted second, so the list doesn't follow the order of insertion, and the inactive C3 is
// left out.
TEST_F(Startup, ActiveRecordsPanel)
{
    struct Case {
        const char* name;
        QStringList sql;
        QString text;
        QString tip;
    };
    const QString insert = "INSERT INTO [E1] ([ID],[KEN],[KOM],[AKT]) VALUES ";
    const std::vector<Case> cases = {
        {"none", {insert + "(1,'Z9','nicht aktiv',0)"}, "-", ""},
        {"one", {insert + "(1,'A7','Schluff',1)", insert + "(2,'Z9',NULL,0)"}, "A7", "Schluff"},
        {"one without comment", {insert + "(1,'A7',NULL,1)"}, "A7", ""},
        {"two", {insert + "(1,'B1','b',1)", insert + "(2,'A7','a',1)", insert + "(3,'C3','c',0)"}, "A7,...", "A7, B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOptions o;
        o.projectSql = c.sql;
        frmMAIN& main = started(o);
        EXPECT_EQ(main.stbMAIN->text(6), c.text);
        EXPECT_EQ(main.stbMAIN->toolTipText(6), c.tip);
    }
}

#ifdef VELM_DEVELOPMENT
// In this build start-up takes its project from the folders around the program: the program lies
// in SOURCE/VELM, the project TE0000.00 beside it, and SOURCE becomes the projects folder.
TEST_F(Startup, DevelopmentModeRunsWithoutTheLauncher)
{
    install();
    const QString program = fx->root + "/SOURCE/VELM";
    QDir().mkpath(program);
    QFile::copy(fx->programFolder + "/VELM.mdb", program + "/VELM.mdb");
    QDir().mkpath(fx->root + "/SOURCE/TE0000.00");
    QFile::copy(fx->projectDatabase, fx->root + "/SOURCE/TE0000.00/VELM.mdb");
    // Has to be set before the load, which derives the project's place from it.
    window().session().programFolder = program;
    w->session().setDATENBANKPFAD(QString());  // no family database is opened: no box, no refusal
    ASSERT_TRUE(w->MDIForm_Load());
    EXPECT_EQ(prog(), "TERRAV");
    Session& s = w->session();
    EXPECT_TRUE(s.developmentMode);
    EXPECT_EQ(s.PROJEKT, "TE0000.00");
    EXPECT_EQ(s.PROJEKTSPFAD, fx->root + "/SOURCE");
    EXPECT_EQ(s.BEARBEITER, s.BENUTZER());
    EXPECT_FALSE(s.cnnX_V);
    w->mnuBEENDEN_Click();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(prog(), "TERRAV");  // ADMIN is neither read nor written
    // The working copy lies under the projects folder in BENUTZER and the user's name. This
    // session opened it, so Quit must have removed it.
    EXPECT_FALSE(FileOps::fileExists(fx->root + "/SOURCE/BENUTZER/" + s.BENUTZER() + "/VELM.mdb"));
}
#else
// Uses the same SOURCE/VELM folder as the development test, to show that in a normal build this
// location doesn't switch the mode on.
TEST_F(Startup, NormalBuildAlwaysNeedsTheLauncher)
{
    install();
    const QString program = fx->root + "/SOURCE/VELM";
    QDir().mkpath(program);
    window().session().programFolder = program;
    // With the launcher's row gone, only development mode could get past this point, so the
    // refusal proves that it is off.
    run(adminDatabase(), "DELETE FROM [ADMIN]");
    boxes().answer(MsgResult::Ok, "Rahmenprogramm", "VELM");
    EXPECT_FALSE(w->MDIForm_Load());
    EXPECT_FALSE(w->session().developmentMode);
}
#endif
