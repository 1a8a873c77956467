// The transfer of records between projects used as a person uses it: folders chosen in the
// tree by double-click or Enter, records picked in the lists, the arrow buttons, the boxes
// answered from the script. Every copy is compared row by row with its source.
#include "exchange/frmEXPIMP.h"

#include "exchange/ExchangeFixture.h"
#include "exchange/FolderTree.h"
#include "platform/core/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/grid/ListBoxControl.h"
#include "testing/WhenModal.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>

#include <sqlite3.h>

namespace velm {
namespace {

using test::boxes;
using test::recordRows;
using test::rowsOf;

const QStringList kTables{"E1", "E2", "A1", "A2", "G0"};

// The dialog on a session, shown as the main window shows it.
struct Dialog {
    explicit Dialog(Session& s)
    {
        w = std::make_unique<frmEXPIMP>(s);
        test::showActive(*w);
    }
    std::unique_ptr<frmEXPIMP> w;

    // Double-clicks a folder of the tree, as a user chooses it.
    void choose(const QString& folder) const
    {
        QTreeWidgetItem* item = w->dirEXP->itemOf(folder);
        ASSERT_NE(item, nullptr) << folder.toStdString();
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        w->dirEXP->scrollToItem(item);
        // A double-click as the window system delivers it: press and release, then the second press.
        const QPoint at = w->dirEXP->visualItemRect(item).center();
        QTest::mouseClick(w->dirEXP->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->dirEXP->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    static QStringList entries(const ListBoxControl* list) { return test::entriesOf(list); }
    // Ctrl+clicks the entries of the given identifiers ("KEN (KOM)", or the placeholder).
    static void pick(ListBoxControl* list, const QStringList& kens)
    {
        for (const QString& ken : kens)
            test::clickEntry(
                list, [&](const QString& text) { return text == ken || text.startsWith(ken + QLatin1Char(' ')); },
                Qt::ControlModifier);
    }
    void exportRecords(const QStringList& kens) const
    {
        pick(w->lstIMP, kens);
        QTest::mouseClick(w->cmdEXP, Qt::LeftButton);
    }
    void importRecords(const QStringList& kens) const
    {
        pick(w->lstEXP, kens);
        QTest::mouseClick(w->cmdIMP, Qt::LeftButton);
    }
};

// A session whose project holds the given rows, and the folder of a project beside it.
struct Projects {
    explicit Projects(const QStringList& current = {}, const QString& language = "de")
        : f([&] {
              test::SessionOptions o;
              o.language = language;
              o.projectSql = current;
              return o;
          }())
    {
        otherFolder = f.projectsFolder + QStringLiteral("/ANDERS");
    }
    Session& session() { return f.session(); }
    Connection& current() { return *f.session().cnnX; }
    // Creates the other project with the given rows.
    QString makeOther(const QStringList& sql = {}) { return test::makeProject(otherFolder, sql); }

    test::SessionFixture f;
    QString otherFolder;
};

// Every table of a record in `a` under `idA` holds exactly what `b` holds under `idB`.
void expectSameRecord(Connection& a, int idA, Connection& b, int idB)
{
    for (const QString& t : kTables) {
        SCOPED_TRACE(t.toStdString());
        QStringList source = recordRows(a, t, idA);
        if (t == "E1")  // a copied record arrives inactive
            for (QString& r : source)
                r = r.section('|', 0, -2) + "|False";
        EXPECT_EQ(recordRows(b, t, idB), source);
    }
}

TEST(Transfer, TextsLayoutAndFontsInBothLanguages)
{
    struct Case {
        const char* language;
        const char* current;
        const char* other;
        const char* close;
    };
    for (const Case& c : {Case{"de", "Aktuelles Projekt: TEST01", "Externes Projekt", "Schließen"},
                          Case{"en", "Selected Projekt: TEST01", "External Project", "Quit"}}) {
        SCOPED_TRACE(c.language);
        Projects p({}, QString::fromLatin1(c.language));
        Dialog d(p.session());
        frmEXPIMP& w = *d.w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Export/Import"));
        EXPECT_EQ(w.fraIMP->title(), QString::fromUtf8(c.current));
        EXPECT_EQ(w.fraEXP->title(), QString::fromUtf8(c.other));
        EXPECT_EQ(w.cmdSCHLIESSEN->text(), QString::fromUtf8(c.close));
        EXPECT_EQ(w.cmdEXP->text(), QString(QChar(0x25C0)));
        EXPECT_EQ(w.cmdIMP->text(), QString(QChar(0x25B6)));
        EXPECT_EQ(w.cmdEXP->toolTip(), QStringLiteral("Export"));
        EXPECT_EQ(w.cmdIMP->toolTip(), QStringLiteral("Import"));
        EXPECT_TRUE(w.cmdSCHLIESSEN->isDefault());
        EXPECT_TRUE(w.isModal());

        // Twips of the layout, in whole pixels of 15 twips.
        EXPECT_EQ(w.size(), QSize(Twips::toPixels(8535), Twips::toPixels(5205)));
        test::expectTwips(w.fraEXP, 120, 150, 3540, 4935);
        test::expectTwips(w.dirEXP, 270, 480, 3015, 2010);
        test::expectTwips(w.lstEXP, 270, 2670, 3015, 1860);
        test::expectTwips(w.fraIMP, 3900, 150, 4500, 4365);
        test::expectTwips(w.lstIMP, 240, 450, 4035, 3660);
        test::expectTwips(w.cmdEXP, 3960, 4680, 675, 400);
        test::expectTwips(w.cmdIMP, 4710, 4680, 675, 400);
        test::expectTwips(w.cmdSCHLIESSEN, 6810, 4650, 1600, 400);
        EXPECT_EQ(w.font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 11.25);
        EXPECT_TRUE(w.fraEXP->font().bold());
        EXPECT_FALSE(w.lstIMP->font().bold());
        EXPECT_DOUBLE_EQ(w.lstIMP->font().pointSizeF(), 9);
        EXPECT_DOUBLE_EQ(w.dirEXP->font().pointSizeF(), 9);
        EXPECT_DOUBLE_EQ(w.cmdEXP->font().pointSizeF(), 14.25);
        EXPECT_EQ(w.lstIMP->MultiSelect(), ListBoxControl::MultiSelectMode::Extended);
        EXPECT_EQ(w.lstEXP->MultiSelect(), ListBoxControl::MultiSelectMode::Extended);

        // The tree opens at the folder of the projects; no project there, so nothing is open
        // and the arrows do nothing.
        EXPECT_EQ(w.dirEXP->folder(), p.f.projectsFolder);
        EXPECT_FALSE(w.BOEXT());
        EXPECT_FALSE(w.cmdEXP->isEnabled());
        EXPECT_FALSE(w.cmdIMP->isEnabled());
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    }
}

// Records with an ID above 0 by identifier, "KEN (KOM)"; a user record named "M" is listed; an
// empty project gives "<leer>" carrying 0.
TEST(Transfer, ListsTheRecordsOfBothProjects)
{
    Projects p({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', 'Mehrfachauswertung', 1)",
                "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'Birne', 'zweite Probe', 0)",
                "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (2, 'apfel', NULL, 0)",
                "INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (3, 'M', 'ein Datensatz namens M', 0)"});
    p.makeOther();
    Dialog d(p.session());
    EXPECT_EQ(Dialog::entries(d.w->lstIMP), (QStringList{"apfel ()", "Birne (zweite Probe)", "M (ein Datensatz namens M)"}));
    EXPECT_EQ(d.w->lstIMP->ItemData(0), 2);
    EXPECT_EQ(d.w->lstIMP->ItemData(2), 3);

    d.choose(p.otherFolder);
    EXPECT_TRUE(d.w->BOEXT());
    EXPECT_EQ(d.w->fraEXP->title(), QStringLiteral("Projekt ANDERS"));
    EXPECT_EQ(Dialog::entries(d.w->lstEXP), QStringList{"<leer>"});
    EXPECT_EQ(d.w->lstEXP->ItemData(0), 0);
    EXPECT_TRUE(d.w->cmdEXP->isEnabled());
    EXPECT_TRUE(d.w->cmdIMP->isEnabled());
}

// Export of two records into a project whose largest ID is 17: they arrive as 18 and 19 with
// all their rows; rows an earlier deletion left under 18 are gone; the sources are unchanged.
TEST(Transfer, ExportRenumbersEveryRowOfTheRecords)
{
    QStringList current = test::recordSql(4, "'A-1'", "'Ton, steif'", 3);
    current << test::recordSql(9, "'B-2'", "NULL", 2, false, false);
    current << test::recordSql(5, "'C-3'", "NULL", 1);
    Projects p(current);
    const QStringList before = rowsOf(p.current(), "SELECT * FROM E2 ORDER BY rowid");
    QStringList other = test::recordSql(17, "'X'", "'vorhanden'", 2);
    other << "INSERT INTO E2 (ID, VNR, CKENN) VALUES (18, 0, 'Rest')"
          << "INSERT INTO G0 (ID, IDOBJEKT) VALUES (18, 12)" << "INSERT INTO A1 (ID, BONEU) VALUES (18, 1)";
    Connection ext(Connection::connectionText(p.makeOther(other)));

    Dialog d(p.session());
    d.choose(p.otherFolder);
    d.exportRecords({"A-1", "B-2"});

    expectSameRecord(p.current(), 4, ext, 18);
    expectSameRecord(p.current(), 9, ext, 19);
    EXPECT_EQ(rowsOf(ext, "SELECT ID, KEN, AKT FROM E1 ORDER BY ID"), (QStringList{"17|X|True", "18|A-1|False", "19|B-2|False"}));
    EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM E2 WHERE ID = 18"), QStringList{"3"});
    EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM A2 WHERE ID = 19"), QStringList{"0"}) << "B-2 has no results";
    EXPECT_EQ(rowsOf(p.current(), "SELECT * FROM E2 ORDER BY rowid"), before);
    EXPECT_EQ(Dialog::entries(d.w->lstEXP), (QStringList{"A-1 (Ton, steif)", "B-2 ()", "X (vorhanden)"}));
    EXPECT_EQ(MousePointer::current(), MousePointer::Default);
    EXPECT_TRUE(boxes().boxes().empty());
}

// Import into a project that holds only the multiple evaluation: the first record gets ID 1,
// the list of the current project shows the new records at once, and the close writes "OK".
TEST(Transfer, ImportIntoTheCurrentProject)
{
    Projects p({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', NULL, 1)"});
    QStringList other = test::recordSql(3, "'Probe 7'", "'aus ANDERS'", 2);
    other << test::recordSql(8, "'Probe 8'", "NULL", 0, false, false);
    Connection ext(Connection::connectionText(p.makeOther(other)));
    p.session().Tag = QString();

    Dialog d(p.session());
    d.choose(p.otherFolder);
    d.importRecords({"Probe 7", "Probe 8"});
    expectSameRecord(ext, 3, p.current(), 1);
    expectSameRecord(ext, 8, p.current(), 2);
    EXPECT_EQ(Dialog::entries(d.w->lstIMP), (QStringList{"Probe 7 (aus ANDERS)", "Probe 8 ()"}));
    EXPECT_EQ(p.session().Tag, QString()) << "written when the dialog closes";

    QTest::mouseClick(d.w->cmdSCHLIESSEN, Qt::LeftButton);
    EXPECT_FALSE(d.w->isVisible());
    EXPECT_EQ(p.session().Tag, QStringLiteral("OK"));
    EXPECT_EQ(d.w->cnnEXT(), nullptr) << "the other project is closed";
}

// A record whose identifier the other project has (in any case of letters): OK skips it and
// goes on, Cancel ends the transfer.
TEST(Transfer, TheDuplicateQuestion)
{
    struct Case {
        const char* name;
        std::vector<MsgResult> answers;
        QStringList arrived;
    };
    const Case cases[] = {
        {"OK on both", {MsgResult::Ok, MsgResult::Ok}, {"b", "C", "D"}},
        {"Cancel on the first", {MsgResult::Cancel}, {"b", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList current = test::recordSql(2, "'B'", "NULL", 1);
        current << test::recordSql(3, "'C'", "NULL", 1) << test::recordSql(4, "'D'", "NULL", 1);
        Projects p(current);
        QStringList other = test::recordSql(1, "'b'", "NULL", 0);
        other << test::recordSql(2, "'C'", "NULL", 0);
        Connection ext(Connection::connectionText(p.makeOther(other)));
        Dialog d(p.session());
        d.choose(p.otherFolder);
        const char* texts[] = {"Datensatz B ist bereits vorhanden!", "Datensatz C ist bereits vorhanden!"};
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            boxes().answer(c.answers[i], texts[i], "VELM");
        d.exportRecords({"B", "C", "D"});
        EXPECT_EQ(rowsOf(ext, "SELECT KEN FROM E1 ORDER BY KEN"), c.arrived);
        ASSERT_TRUE(boxes().finish());
        EXPECT_EQ(boxes().boxes().front().buttons, MsgButtons::OkCancel);
        EXPECT_EQ(boxes().boxes().front().icon, MsgIcon::Exclamation);
        boxes().reset();
    }
}

// With OK on the duplicate as the last selected entry, the others are copied all the same.
TEST(Transfer, ADuplicateAsTheLastSelectedEntry)
{
    QStringList current = test::recordSql(1, "'A'", "NULL", 1);
    current << test::recordSql(2, "'Z'", "NULL", 1);
    Projects p(current);
    Connection ext(Connection::connectionText(p.makeOther(test::recordSql(6, "'Z'", "NULL", 0))));
    Dialog d(p.session());
    d.choose(p.otherFolder);
    boxes().answer(MsgResult::Ok, "Datensatz Z ist bereits vorhanden!");
    d.exportRecords({"A", "Z"});
    EXPECT_EQ(rowsOf(ext, "SELECT ID, KEN FROM E1 ORDER BY ID"), (QStringList{"6|Z", "7|A"}));
    expectSameRecord(p.current(), 1, ext, 7);
}

// "<leer>" carries record 0, the multiple evaluation, which is never copied.
TEST(Transfer, ThePlaceholderCopiesNothing)
{
    Projects p({"INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (0, 'M', NULL, 1)",
                "INSERT INTO E2 (ID, VNR, CKENN) VALUES (0, 0, 'K')"});
    Connection ext(Connection::connectionText(p.makeOther()));
    Dialog d(p.session());
    d.choose(p.otherFolder);
    d.exportRecords({"<leer>"});
    d.importRecords({"<leer>"});
    EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM E1"), QStringList{"0"});
    EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM E2"), QStringList{"0"});
    EXPECT_EQ(rowsOf(p.current(), "SELECT COUNT(*) FROM E1"), QStringList{"1"});
}

// Folders that give no other project: each is told, nothing is opened, and a project opened
// before stays open under its name (an export still goes to it).
TEST(Transfer, FoldersThatGiveNoProject)
{
    Projects p(test::recordSql(1, "'A'", "NULL", 1));
    Connection ext(Connection::connectionText(p.makeOther()));
    const QString empty = p.f.projectsFolder + "/LEER";
    QDir().mkpath(empty);
    const QString current = p.f.projectsFolder + "/TEST01";
    const QString linked = p.f.root + "/Verweis";
    ASSERT_TRUE(QFile::link(current, linked));
    const QString userFolder = QFileInfo(p.f.workingCopy).absolutePath();

    struct Case {
        QString folder;
        QString message;
    };
    const Case cases[] = {
        {empty, "Im Ordner " + QDir::toNativeSeparators(empty) + " gibt es keine Projektdatenbank VELM.mdb!"},
        {current, "Das aktuelle Projekt TEST01 kann nicht zugleich das andere Projekt sein!"},
        {linked, "Das aktuelle Projekt TEST01 kann nicht zugleich das andere Projekt sein!"},
        {userFolder, "Die eigene Arbeitskopie kann nicht als anderes Projekt geöffnet werden!"},
    };
    Dialog d(p.session());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        boxes().answer(MsgResult::Ok, c.message, "Export/Import");
        d.choose(c.folder);
        EXPECT_FALSE(d.w->BOEXT());
        EXPECT_FALSE(d.w->cmdEXP->isEnabled());
        EXPECT_EQ(d.w->fraEXP->title(), QStringLiteral("Externes Projekt"));
        ASSERT_TRUE(boxes().finish());
    }

    d.choose(p.otherFolder);
    ASSERT_TRUE(d.w->BOEXT());
    boxes().answer(MsgResult::Ok, "gibt es keine Projektdatenbank");
    d.choose(empty);
    EXPECT_EQ(d.w->lstEXP->ListCount(), 0);
    EXPECT_EQ(d.w->fraEXP->title(), QStringLiteral("Projekt ANDERS"));
    d.exportRecords({"A"});
    EXPECT_EQ(rowsOf(ext, "SELECT ID, KEN FROM E1"), QStringList{"1|A"});
    EXPECT_EQ(Dialog::entries(d.w->lstEXP), QStringList{"A ()"});
}

// A folder named with ";" and a link to another project are opened as they are named; a name
// that would read as a second file name in the connection text is refused.
TEST(Transfer, FolderNamesWithSemicolonsAndLinks)
{
    Projects p(test::recordSql(1, "'A'", "NULL", 1));
    struct Case {
        const char* name;
        bool link;
        bool opens;
    };
    for (const Case& c : {Case{"Lager; Teil 2", false, true}, Case{"Verknüpfung", true, true},
                          Case{"B;Data Source=x", false, false}}) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QString real = p.f.root + "/real-" + QString::number(qHash(name));
        const QString folder = p.f.projectsFolder + "/" + name;
        if (c.link) {
            test::makeProject(real);
            ASSERT_TRUE(QFile::link(real, folder));
        } else {
            test::makeProject(folder);
        }
        Dialog d(p.session());
        if (!c.opens)
            boxes().answer(MsgResult::Ok, "Das Projekt " + name + " kann nicht geöffnet werden:", "Export/Import");
        d.choose(folder);
        ASSERT_TRUE(boxes().finish());
        ASSERT_EQ(d.w->BOEXT(), c.opens);
        if (!c.opens)
            continue;
        EXPECT_EQ(d.w->fraEXP->title(), "Projekt " + name);
        EXPECT_EQ(d.w->cnnEXT()->path(), folder + "/VELM.mdb");
        d.exportRecords({"A"});
        Connection ext(c.link ? real + "/VELM.mdb" : folder + "/VELM.mdb");
        expectSameRecord(p.current(), 1, ext, 1);
    }
}

// Files that are no project database: the message names the project and the reason; nothing is
// opened and the dialog goes on with the next folder.
TEST(Transfer, DatabasesThatCannotBeOpened)
{
    Projects p(test::recordSql(1, "'A'", "NULL", 1));
    p.makeOther();
    struct Case {
        const char* name;
        QByteArray content;  // empty: an SQLite file without the project's tables
        const char* reason;
    };
    const Case cases[] = {
        {"MUELL", QByteArray("Das ist keine Datenbank, nur Text.\n").repeated(200), "keine gültige Datenbank"},
        {"LEERDATEI", QByteArray(""), "leer"},
        {"FREMD", QByteArray(), "E1"},
    };
    Dialog d(p.session());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = p.f.projectsFolder + "/" + c.name;
        QDir().mkpath(folder);
        if (QByteArray(c.name) == "FREMD") {
            test::createDatabase(folder + "/VELM.mdb", "presets");
        } else {
            QFile file(folder + "/VELM.mdb");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        boxes().answer(MsgResult::Ok, QString("Das Projekt ") + c.name + " kann nicht geöffnet werden:", "Export/Import");
        d.choose(folder);
        ASSERT_TRUE(boxes().finish());
        EXPECT_TRUE(boxes().last().text.contains(QString::fromUtf8(c.reason))) << boxes().last().text.toStdString();
        EXPECT_FALSE(d.w->BOEXT());
        EXPECT_EQ(d.w->lstEXP->ListCount(), 0);
        boxes().reset();
    }
    d.choose(p.otherFolder);
    EXPECT_TRUE(d.w->BOEXT());
    EXPECT_EQ(Dialog::entries(d.w->lstEXP), QStringList{"<leer>"});
}

// A read-only project gives records but takes none.
TEST(Transfer, AReadOnlyProjectGivesButTakesNothing)
{
    Projects p(test::recordSql(1, "'A'", "NULL", 1));
    const QString path = p.makeOther(test::recordSql(2, "'Fremd'", "'nur lesen'", 2));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray bytes = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Dialog d(p.session());
    d.choose(p.otherFolder);
    boxes().answer(MsgResult::Ok, "Das Projekt ANDERS ist schreibgeschützt, es können keine Datensätze dorthin übertragen werden!",
                   "Export/Import");
    d.exportRecords({"A"});
    ASSERT_TRUE(boxes().finish());

    d.importRecords({"Fremd"});
    Connection ext(Connection::connectionText(path));
    expectSameRecord(ext, 2, p.current(), 2);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), bytes) << "the read-only project is unchanged";
}

// An older project lacks columns: a record with rows in those tables is refused by name, one
// without is copied; OK goes on, Cancel ends.
TEST(Transfer, AProjectOfAnOlderSchema)
{
    QStringList current = test::recordSql(1, "'A-Rahmen'", "NULL", 1);
    current << test::recordSql(2, "'B-ohne'", "NULL", 1, true, false) << test::recordSql(3, "'C-Rahmen'", "NULL", 1)
            << test::recordSql(4, "'D-ohne'", "NULL", 1, true, false);
    Projects p(current);
    const QString path = p.makeOther();
    {
        Connection c(Connection::connectionText(path));
        c.execute("ALTER TABLE G0 DROP COLUMN MSP");
        c.execute("ALTER TABLE G0 DROP COLUMN MYMX");
    }
    Connection ext(Connection::connectionText(path));
    Dialog d(p.session());
    d.choose(p.otherFolder);
    boxes()
        .answer(MsgResult::Ok, "Datensatz A-Rahmen kann nicht übertragen werden, der empfangenden Datenbank fehlen G0: MYMX, MSP!",
                "Export/Import")
        .answer(MsgResult::Cancel, "Datensatz C-Rahmen kann nicht übertragen werden");
    d.exportRecords({"A-Rahmen", "B-ohne", "C-Rahmen", "D-ohne"});
    ASSERT_TRUE(boxes().finish());
    EXPECT_EQ(rowsOf(ext, "SELECT ID, KEN FROM E1"), QStringList{"1|B-ohne"});
    expectSameRecord(p.current(), 2, ext, 1);
    EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM E2"), QStringList{"1"}) << "nothing of the refused records";
}

// A write that fails in the middle of a record: the error box; nothing of that record remains,
// OK goes on with the next record, Cancel ends.
TEST(Transfer, AFailedWriteLeavesNothingOfTheRecord)
{
    for (const MsgResult answer : {MsgResult::Ok, MsgResult::Cancel}) {
        SCOPED_TRACE(answer == MsgResult::Ok ? "OK" : "Cancel");
        QStringList current = test::recordSql(1, "'A'", "NULL", 3);
        current << test::recordSql(2, "'B'", "NULL", 2);
        Projects p(current);
        const QString path = p.makeOther();
        Connection ext(Connection::connectionText(path));
        ext.execute("CREATE TRIGGER kaputt BEFORE INSERT ON A2 WHEN NEW.RHS > 2.615 AND NEW.MS > 40 "
                    "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END");
        Dialog d(p.session());
        d.choose(p.otherFolder);
        int pointerInBox = -1;
        boxes().setAnswerHook([&](const PromptRecord&) { pointerInBox = MousePointer::current(); });
        boxes().answer(answer, "VB-Error: ", "Export/Import");
        d.exportRecords({"A", "B"});
        ASSERT_TRUE(boxes().finish());
        EXPECT_EQ(pointerInBox, MousePointer::Default) << "the box shows the default pointer";
        EXPECT_EQ(boxes().last().icon, MsgIcon::None);
        EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
        EXPECT_TRUE(boxes().last().text.contains("Platte voll"));
        if (answer == MsgResult::Ok) {
            EXPECT_EQ(rowsOf(ext, "SELECT ID, KEN FROM E1"), QStringList{"1|B"});
            expectSameRecord(p.current(), 2, ext, 1);
        } else {
            EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM E1"), QStringList{"0"});
        }
        for (const QString t : {"E2", "A1", "A2", "G0"})
            EXPECT_EQ(rowsOf(ext, "SELECT COUNT(*) FROM " + t + " WHERE ID <> 1"), QStringList{"0"}) << t.toStdString();
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
        boxes().setAnswerHook({});
        boxes().reset();
    }
}

// Another program writing into the other project: the transfer waits for it; when it gives up,
// the box tells, nothing is written, and once the writer is done the transfer goes through.
TEST(Transfer, AProjectLockedByAnotherWriter)
{
    Projects p(test::recordSql(1, "'A'", "NULL", 2));
    const QString path = p.makeOther();
    Connection writer(Connection::connectionText(path));
    writer.execute("BEGIN IMMEDIATE");
    writer.execute("INSERT INTO E1 (ID, KEN, AKT) VALUES (40, 'in Arbeit', 0)");
    Dialog d(p.session());
    d.choose(p.otherFolder);
    ASSERT_TRUE(d.w->BOEXT());
    sqlite3_busy_timeout(d.w->cnnEXT()->handle(), 200);  // the wait, shortened
    boxes().answer(MsgResult::Ok, "von einem anderen Programm benutzt", "Export/Import");
    d.exportRecords({"A"});
    ASSERT_TRUE(boxes().finish());
    writer.execute("ROLLBACK");
    EXPECT_EQ(rowsOf(writer, "SELECT COUNT(*) FROM E1"), QStringList{"0"});

    QTest::mouseClick(d.w->cmdEXP, Qt::LeftButton);  // A is still selected
    expectSameRecord(p.current(), 1, writer, 1);
}

// The close button, Enter, Esc and the close box all unload the dialog: "OK" in Tag only when
// another project was opened.
TEST(Transfer, ClosingWritesOkOnlyAfterAProjectWasOpened)
{
    struct Case {
        const char* how;
        bool open;
        const char* tag;
    };
    for (const Case& c : {Case{"button", false, "vorher"}, Case{"button", true, "OK"}, Case{"Esc", true, "OK"},
                          Case{"close box", true, "OK"}, Case{"close box", false, "vorher"}}) {
        SCOPED_TRACE(std::string(c.how) + (c.open ? " after opening" : ""));
        Projects p;
        p.makeOther();
        p.session().Tag = "vorher";
        Dialog d(p.session());
        if (c.open)
            d.choose(p.otherFolder);
        const QString how = QString::fromLatin1(c.how);
        if (how == "button")
            QTest::mouseClick(d.w->cmdSCHLIESSEN, Qt::LeftButton);
        else if (how == "Esc")
            QTest::keyClick(d.w->lstIMP, Qt::Key_Escape);
        else
            d.w->close();
        EXPECT_FALSE(d.w->isVisible());
        EXPECT_EQ(p.session().Tag, QString::fromLatin1(c.tag));
        EXPECT_EQ(d.w->cnnEXT(), nullptr);
    }
}

// Shown modally: Enter in the tree chooses the marked folder (it does not close the dialog);
// Enter in a list presses the close button.
TEST(Transfer, ShownModallyAndDrivenByKeys)
{
    Projects p;
    p.makeOther(test::recordSql(1, "'A'", "NULL", 1));
    frmEXPIMP w(p.session());
    QStringList seen;
    test::whenModalShows([&](QWidget* modal) {
        ASSERT_EQ(modal, &w);
        w.dirEXP->setFocus();
        QTest::keyClick(w.dirEXP, Qt::Key_Right);  // opens the projects folder
        QTest::keyClick(w.dirEXP, Qt::Key_Down);   // to ANDERS, its first folder
        EXPECT_FALSE(w.BOEXT()) << "marking a folder chooses nothing";
        QTest::keyClick(w.dirEXP, Qt::Key_Return);
        seen = Dialog::entries(w.lstEXP);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.lstEXP, Qt::Key_Return);
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(seen, QStringList{"A ()"});
    EXPECT_EQ(p.session().Tag, QStringLiteral("OK"));
}

}  // namespace
}  // namespace velm
