// The export to the information system used as a person uses it: entries clicked in the two
// lists, the export button, the questions answered from the script; the information system is
// a real TALWIX.mdb in the family folder, read back row by row after every export.
#include "exchange/frmEXPINF.h"

#include "exchange/ExchangeFixture.h"
#include "platform/core/MousePointer.h"
#include "platform/core/STATISTIKWERTE.h"
#include "platform/db/Connection.h"
#include "platform/grid/ListBoxControl.h"
#include "testing/WhenModal.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace velm {
namespace {

using test::boxes;
using test::rowsOf;

const QString kE0 = QStringLiteral("SELECT ID, PROJ, QART, QUELLE, BEARBEITER, DATUM FROM E0 ORDER BY ID");
const QString kE1 = QStringLiteral("SELECT ID, KEN, KOM FROM E1 ORDER BY ID");
const QString kE2 = QStringLiteral("SELECT ID, RHS FROM E2 ORDER BY ID, rowid");

// A record with tests 0, 1, 2, 4 and 6 whose densities the result page takes as 2.61, 2.63,
// 2.65 and 2.67: test 2 has no density (Null), and the result row of test 3 has no test row.
QStringList computedRecord(int id, const QString& ken, const QString& kom)
{
    QStringList sql{QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (%1, %2, %3, 0)").arg(id).arg(ken, kom)};
    for (int v : {0, 1, 2, 4, 6})
        sql << QStringLiteral("INSERT INTO E2 (ID, VNR, CKENN, MC) VALUES (%1, %2, 'K', 30.5)").arg(id).arg(v);
    const QList<QPair<int, QString>> results{{0, "2.61"}, {1, "2.63"}, {2, "NULL"}, {3, "2.99"}, {4, "2.65"}, {6, "2.67"}};
    for (const auto& [v, rhs] : results)
        sql << QStringLiteral("INSERT INTO A2 (ID, VNR, MS, RHS) VALUES (%1, %2, 40, %3)").arg(id).arg(v).arg(rhs);
    return sql;
}

// The session on a project, with the family's information system holding `infoSql`, and the
// start window's progress bar.
struct Export {
    explicit Export(const QStringList& project, const QStringList& infoSql = {}, const QString& language = "de")
        : f([&] {
              test::SessionOptions o;
              o.language = language;
              o.projectSql = project;
              return o;
          }())
    {
        info = f.databaseFolder + QStringLiteral("/TALWIX.mdb");
        Connection c(Connection::connectionText(info));
        for (const QString& sql : infoSql)
            c.execute(sql);
        bar.setRange(0, 100);
        bar.setValue(0);
        bar.hide();
        f.session().pgbBERECHNEN = &bar;
    }
    Session& session() { return f.session(); }
    void open()
    {
        w = std::make_unique<frmEXPINF>(f.session());
        test::showActive(*w);
    }
    QStringList rows(const QString& sql)
    {
        Connection c(Connection::connectionText(info));
        return rowsOf(c, sql);
    }
    static void click(ListBoxControl* list, const QString& text)
    {
        test::clickEntry(list, [&](const QString& entry) { return entry == text; });
    }
    static QStringList entries(const ListBoxControl* list) { return test::entriesOf(list); }
    void apply() { QTest::mouseClick(w->cmdUEBERNEHMEN, Qt::LeftButton); }
    // However it ended, the export leaves the default pointer and the bar at 0 and hidden.
    void expectRestored()
    {
        EXPECT_EQ(MousePointer::current(), MousePointer::Default);
        EXPECT_EQ(bar.value(), 0);
        EXPECT_TRUE(bar.isHidden());
    }

    test::SessionFixture f;
    QString info;
    QProgressBar bar;
    std::unique_ptr<frmEXPINF> w;
};

QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yy")); }

float meanOf(std::initializer_list<float> values) { return STATISTIKWERTE(std::vector<float>(values))->mean; }

TEST(InfoExport, TextsAndLayoutInBothLanguages)
{
    struct Case {
        const char* language;
        const char* files;
        const char* current;
        const char* inInfo;
        const char* projectFrame;
        const char* infoFrame;
        const char* apply;
        const char* close;
    };
    for (const Case& c : {Case{"de", "Datensätze", "des aktuellen Projektes", "im Informationssystem", "Aktuelles Projekt",
                               "Informations System", "Übernehmen", "Schließen"},
                          Case{"en", "Files", "from current project", "in the information system", "", "", "Apply",
                               "Quit"}}) {
        SCOPED_TRACE(c.language);
        Export e({}, {}, QString::fromLatin1(c.language));
        e.open();
        frmEXPINF& w = *e.w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Export Informationssystem"));
        EXPECT_EQ(w.lblAKTP1->text(), QString::fromUtf8(c.files));
        EXPECT_EQ(w.lblAKTI1->text(), QString::fromUtf8(c.files));
        EXPECT_EQ(w.lblAKTP2->text(), QString::fromUtf8(c.current));
        EXPECT_EQ(w.lblAKTI2->text(), QString::fromUtf8(c.current));
        EXPECT_EQ(w.lblAKTI3->text(), QString::fromUtf8(c.inInfo));
        EXPECT_EQ(w.fraPROJ->title(), QString::fromUtf8(c.projectFrame));
        EXPECT_EQ(w.fraINF->title(), QString::fromUtf8(c.infoFrame));
        EXPECT_EQ(w.cmdUEBERNEHMEN->text(), QString::fromUtf8(c.apply));
        EXPECT_EQ(w.cmdSCHLIESSEN->text(), QString::fromUtf8(c.close));
        EXPECT_TRUE(w.cmdSCHLIESSEN->isDefault());
        EXPECT_TRUE(w.isModal());

        EXPECT_EQ(w.size(), QSize(Twips::toPixels(5985), Twips::toPixels(5670)));
        test::expectTwips(w.fraPROJ, 210, 240, 2730, 4695);
        test::expectTwips(w.lblAKTP1, 270, 420, 1575, 255);
        test::expectTwips(w.lblAKTP2, 270, 720, 2295, 255);
        test::expectTwips(w.lstPROJ, 270, 1260, 2070, 3120);
        test::expectTwips(w.fraINF, 3060, 240, 2730, 4695);
        test::expectTwips(w.lblAKTI1, 240, 330, 1335, 255);
        test::expectTwips(w.lblAKTI2, 240, 600, 2415, 255);
        test::expectTwips(w.lblAKTI3, 240, 870, 2295, 255);
        test::expectTwips(w.lstINF, 240, 1290, 2070, 3120);
        test::expectTwips(w.cmdUEBERNEHMEN, 2490, 5100, 1575, 375);
        test::expectTwips(w.cmdSCHLIESSEN, 4170, 5100, 1600, 400);
        EXPECT_EQ(w.font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_DOUBLE_EQ(w.font().pointSizeF(), 11.25);
        EXPECT_TRUE(w.fraINF->font().bold());
        EXPECT_FALSE(w.lstINF->font().bold());
        EXPECT_FALSE(w.lblAKTI1->font().bold());
        EXPECT_EQ(w.lstPROJ->MultiSelect(), ListBoxControl::MultiSelectMode::None);
        EXPECT_EQ(w.lstINF->MultiSelect(), ListBoxControl::MultiSelectMode::None);
        EXPECT_TRUE(w.BOINF());
        e.expectRestored();
    }
}

// The project's records but record 0, by ID; the information system's records of this
// project (the name compared as the database compares texts), by ID, each by its identifier.
TEST(InfoExport, ListsTheProjectAndItsInformationSystemRecords)
{
    Export e({"INSERT INTO E1 (ID, KEN, AKT) VALUES (0, 'M', 1)", "INSERT INTO E1 (ID, KEN, AKT) VALUES (3, 'C-3', 0)",
              "INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'A-1', 1)", "INSERT INTO E1 (ID, KEN, AKT) VALUES (2, 'B-2', 0)"},
             {"INSERT INTO E0 (ID, PROJ) VALUES (5, 'TEST01')", "INSERT INTO E0 (ID, PROJ) VALUES (2, 'test01')",
              "INSERT INTO E0 (ID, PROJ) VALUES (7, 'ANDERES')", "INSERT INTO E0 (ID, PROJ) VALUES (9, 'TEST01')",
              "INSERT INTO E1 (ID, KEN) VALUES (5, 'Fünf')", "INSERT INTO E1 (ID, KEN) VALUES (2, 'Zwei')",
              "INSERT INTO E1 (ID, KEN) VALUES (7, 'Sieben')"});
    e.open();
    EXPECT_EQ(Export::entries(e.w->lstPROJ), (QStringList{"A-1", "B-2", "C-3"}));
    EXPECT_EQ(e.w->lstPROJ->ItemData(2), 3);
    EXPECT_EQ(Export::entries(e.w->lstINF), (QStringList{"Zwei", "Fünf", ""})) << "record 9 has no E1 row";
    EXPECT_EQ(e.w->lstINF->ItemData(0), 2);
    EXPECT_EQ(e.w->lstINF->ItemData(2), 9);
    e.expectRestored();
}

// A new information-system record: the identifier, the comment, the E0 fields of the export and
// the record's mean density, the same mean the result page shows. Exported twice, the record
// gives two information-system records.
TEST(InfoExport, ANewRecordTakesTheMeanOfTheTests)
{
    QStringList project = computedRecord(4, "'P-4'", "'Schluff, tonig'");
    project << computedRecord(6, "'P-6'", "NULL");
    Export e(project);
    e.open();
    ASSERT_EQ(Export::entries(e.w->lstINF), QStringList{});
    Export::click(e.w->lstPROJ, "P-4");
    boxes().answer(MsgResult::Yes, "Neuen Datensatz anlegen ?", "VELM");
    e.apply();
    ASSERT_TRUE(boxes().finish());
    EXPECT_EQ(boxes().last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes().last().icon, MsgIcon::None);

    const float mean = meanOf({2.61f, 2.63f, 2.65f, 2.67f});
    EXPECT_NEAR(mean, 2.64f, 1e-6);
    EXPECT_EQ(e.rows(kE0), QStringList{"1|TEST01|0|QJ|Test-Bearbeiter|" + today()});
    EXPECT_EQ(e.rows(kE1), QStringList{"1|P-4|Schluff, tonig"});
    EXPECT_EQ(e.rows(kE2), QStringList{"1|" + Variant::single(mean).toString()});
    EXPECT_EQ(Export::entries(e.w->lstINF), QStringList{"P-4"});
    EXPECT_EQ(e.w->lstINF->ItemData(0), 1);
    EXPECT_EQ(e.w->lstINF->SelCount(), 0) << "the new entry is not selected";
    e.expectRestored();

    // Once more, and another record without a comment.
    boxes().answer(MsgResult::Yes, "Neuen Datensatz anlegen ?").answer(MsgResult::Yes, "Neuen Datensatz anlegen ?");
    e.apply();
    Export::click(e.w->lstPROJ, "P-6");
    e.apply();
    EXPECT_EQ(e.rows(kE1), (QStringList{"1|P-4|Schluff, tonig", "2|P-4|Schluff, tonig", "3|P-6|"}));
    EXPECT_EQ(e.rows("SELECT COUNT(*) FROM E1 WHERE KOM IS NULL"), QStringList{"1"});
    EXPECT_EQ(Export::entries(e.w->lstINF), (QStringList{"P-4", "P-4", "P-6"}));
}

// The new ID is one above the largest of E0, E1 and E2, whichever holds it.
TEST(InfoExport, TheNewIdIsFreeInEveryTable)
{
    struct Case {
        QStringList infoSql;
        const char* id;
    };
    const Case cases[] = {
        {{"INSERT INTO E1 (ID, KEN) VALUES (3, 'x')", "INSERT INTO E0 (ID, PROJ) VALUES (7, 'ANDERES')",
          "INSERT INTO E2 (ID, RHS) VALUES (9, 2.5)"},
         "10"},
        {{"INSERT INTO E1 (ID, KEN) VALUES (12, 'x')", "INSERT INTO E0 (ID, PROJ) VALUES (7, 'ANDERES')"}, "13"},
        {{"INSERT INTO E0 (ID, PROJ) VALUES (-4, 'ALT')"}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Export e(computedRecord(1, "'P'", "NULL"), c.infoSql);
        e.open();
        Export::click(e.w->lstPROJ, "P");
        boxes().answer(MsgResult::Yes, "Neuen Datensatz anlegen ?");
        e.apply();
        EXPECT_EQ(e.rows("SELECT ID FROM E0 WHERE PROJ = 'TEST01'"), QStringList{c.id});
        EXPECT_EQ(e.rows("SELECT COUNT(*) FROM E2 WHERE ID = " + QString::fromLatin1(c.id)), QStringList{"1"});
    }
}

// Over a selected information-system record only its density changes; its date, operator and
// identifier stay. The question names both identifiers when they differ.
TEST(InfoExport, OverwritingReplacesTheDensityOnly)
{
    struct Case {
        const char* infoKen;
        const char* question;
        MsgResult answer;
    };
    const Case cases[] = {
        {"p-4", "Ausgewählten Datensatz überschreiben ?", MsgResult::Yes},
        {"Q-9", "Ausgewählten Datensatz Q-9 mit P-4 überschreiben ?", MsgResult::Yes},
        {"Q-9", "Ausgewählten Datensatz Q-9 mit P-4 überschreiben ?", MsgResult::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const QString ken = QString::fromLatin1(c.infoKen);
        Export e(computedRecord(4, "'P-4'", "'neu'"),
                 {"INSERT INTO E0 VALUES (4, 'TEST01', 0, 'QJ', 'Alt', '01.02.03')",
                  "INSERT INTO E1 VALUES (4, '" + ken + "', 'alt')", "INSERT INTO E2 VALUES (4, 1.5)",
                  "INSERT INTO E2 VALUES (4, 1.75)"});
        e.open();
        Export::click(e.w->lstPROJ, "P-4");
        Export::click(e.w->lstINF, ken);
        boxes().answer(c.answer, c.question, "VELM");
        e.apply();
        ASSERT_TRUE(boxes().finish());
        EXPECT_EQ(boxes().last().text, QString::fromUtf8(c.question));
        EXPECT_EQ(e.rows(kE0), QStringList{"4|TEST01|0|QJ|Alt|01.02.03"});
        EXPECT_EQ(e.rows(kE1), QStringList{"4|" + ken + "|alt"});
        if (c.answer == MsgResult::Yes)
            EXPECT_EQ(e.rows(kE2), QStringList{"4|" + Variant::single(meanOf({2.61f, 2.63f, 2.65f, 2.67f})).toString()});
        else
            EXPECT_EQ(e.rows(kE2), (QStringList{"4|1,5", "4|1,75"}));
        EXPECT_EQ(Export::entries(e.w->lstINF), QStringList{ken});
        e.expectRestored();
        boxes().reset();
    }
}

// A second click on the selected information-system entry deselects it: the next export makes
// a new record; a third click selects it again.
TEST(InfoExport, ASecondClickDeselects)
{
    Export e(computedRecord(1, "'P'", "NULL"),
             {"INSERT INTO E0 (ID, PROJ) VALUES (3, 'TEST01')", "INSERT INTO E1 (ID, KEN) VALUES (3, 'I-3')",
              "INSERT INTO E0 (ID, PROJ) VALUES (5, 'TEST01')", "INSERT INTO E1 (ID, KEN) VALUES (5, 'I-5')"});
    e.open();
    Export::click(e.w->lstPROJ, "P");
    Export::click(e.w->lstINF, "I-5");
    EXPECT_EQ(e.w->lstINF->SelCount(), 1);
    Export::click(e.w->lstINF, "I-5");
    EXPECT_EQ(e.w->lstINF->SelCount(), 0);
    boxes().answer(MsgResult::No, "Neuen Datensatz anlegen ?");
    e.apply();
    ASSERT_TRUE(boxes().finish());

    Export::click(e.w->lstINF, "I-5");
    EXPECT_EQ(e.w->lstINF->SelCount(), 1);
    // The keyboard moves the selection; a click on the entry it reached deselects it.
    e.w->lstINF->setFocus();
    QTest::keyClick(e.w->lstINF, Qt::Key_Up);
    EXPECT_EQ(e.w->lstINF->selectedPositions(), std::vector<int>{0});
    Export::click(e.w->lstINF, "I-3");
    EXPECT_EQ(e.w->lstINF->SelCount(), 0);
    Export::click(e.w->lstINF, "I-5");
    boxes().answer(MsgResult::No, "Ausgewählten Datensatz I-5 mit P überschreiben ?");
    e.apply();
    ASSERT_TRUE(boxes().finish());
    EXPECT_EQ(e.rows(kE2), QStringList{});
}

// A record without a computable density is refused before anything is asked or written.
TEST(InfoExport, ARecordWithoutADensityIsRefused)
{
    struct Case {
        const char* name;
        QStringList sql;
    };
    const Case cases[] = {
        {"no tests", {"INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P', 0)"}},
        {"not calculated",
         {"INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P', 0)", "INSERT INTO E2 (ID, VNR, MC) VALUES (1, 0, 30)"}},
        {"no density",
         {"INSERT INTO E1 (ID, KEN, AKT) VALUES (1, 'P', 0)", "INSERT INTO E2 (ID, VNR, MC) VALUES (1, 0, 30)",
          "INSERT INTO A2 (ID, VNR, MS, RHS) VALUES (1, 0, 40, NULL)", "INSERT INTO A2 (ID, VNR, MS, RHS) VALUES (1, 1, 40, 2.6)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(c.sql, {"INSERT INTO E0 (ID, PROJ) VALUES (3, 'TEST01')", "INSERT INTO E1 (ID, KEN) VALUES (3, 'P')"});
        e.open();
        Export::click(e.w->lstPROJ, "P");
        Export::click(e.w->lstINF, "P");
        boxes().answer(MsgResult::Ok, "Für den Datensatz P gibt es keine berechnete Korndichte!", "VELM");
        e.apply();
        ASSERT_TRUE(boxes().finish());
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(e.rows(kE2), QStringList{});
        EXPECT_EQ(e.rows(kE1), QStringList{"3|P|"});
        e.expectRestored();
        boxes().reset();
    }
}

// Without a selected project record the export says so, in German in both languages.
TEST(InfoExport, NoProjectRecordSelected)
{
    for (const char* language : {"de", "en"}) {
        SCOPED_TRACE(language);
        Export e(computedRecord(1, "'P'", "NULL"), {}, QString::fromLatin1(language));
        e.open();
        boxes().answer(MsgResult::Ok, "Auswahl eines Datensatzes des aktuellen Projektes fehlt !", "VELM");
        e.apply();
        ASSERT_TRUE(boxes().finish());
        EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes().last().icon, MsgIcon::None);
        EXPECT_EQ(e.rows(kE1), QStringList{});
        boxes().reset();
    }
}

// No information system: the message at load, both lists empty, and the export button only
// reports the missing selection.
TEST(InfoExport, NoInformationSystem)
{
    Export e(computedRecord(1, "'P'", "NULL"));
    QFile::remove(e.info);
    boxes().answer(MsgResult::Ok, "Informationssystem TALWIX ist nicht installiert!", "VELM");
    e.open();
    ASSERT_TRUE(boxes().finish());
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(e.w->BOINF());
    EXPECT_EQ(e.w->lstPROJ->ListCount(), 0);
    EXPECT_EQ(e.w->lstINF->ListCount(), 0);
    e.expectRestored();
    boxes().answer(MsgResult::Ok, "Auswahl eines Datensatzes des aktuellen Projektes fehlt !");
    e.apply();
    EXPECT_FALSE(QFile::exists(e.info)) << "never created";
}

// A read-only information system is told before anything is written.
TEST(InfoExport, AReadOnlyInformationSystem)
{
    Export e(computedRecord(1, "'P'", "NULL"));
    ASSERT_TRUE(QFile::setPermissions(e.info, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    e.open();
    Export::click(e.w->lstPROJ, "P");
    boxes().answer(MsgResult::Ok, "Informationssystem TALWIX ist schreibgeschützt!", "VELM");
    e.apply();
    ASSERT_TRUE(boxes().finish());
    EXPECT_EQ(e.rows(kE1), QStringList{});
    e.expectRestored();
}

// A write refused in the middle of the export: the data-access box, and nothing of the export
// stays, neither for a new record nor over an existing one.
TEST(InfoExport, AFailedWriteLeavesNothing)
{
    struct Case {
        const char* name;
        const char* trigger;
        const char* box;
        bool overwrite;
    };
    const Case cases[] = {
        {"new", "CREATE TRIGGER voll BEFORE INSERT ON E0 BEGIN SELECT RAISE(ABORT, 'voll'); END",
         "kann nicht in die Spalte QART der Tabelle E0 gespeichert werden!", false},
        {"overwrite", "CREATE TRIGGER voll BEFORE UPDATE ON E2 BEGIN SELECT RAISE(ABORT, 'voll'); END",
         "kann nicht in die Spalte RHS der Tabelle E2 gespeichert werden!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(computedRecord(1, "'P'", "NULL"), {"INSERT INTO E0 VALUES (3, 'TEST01', 0, 'QJ', 'Alt', '01.02.03')",
                                                    "INSERT INTO E1 VALUES (3, 'P', NULL)", "INSERT INTO E2 VALUES (3, 1.5)",
                                                    QString::fromLatin1(c.trigger)});
        e.open();
        Export::click(e.w->lstPROJ, "P");
        if (c.overwrite) {
            Export::click(e.w->lstINF, "P");
            boxes().answer(MsgResult::Yes, "Ausgewählten Datensatz überschreiben ?");
        } else {
            boxes().answer(MsgResult::Yes, "Neuen Datensatz anlegen ?");
        }
        boxes().answer(MsgResult::Ok, c.box, "Datenfehler");
        e.apply();
        ASSERT_TRUE(boxes().finish());
        EXPECT_EQ(e.rows(kE0), QStringList{"3|TEST01|0|QJ|Alt|01.02.03"});
        EXPECT_EQ(e.rows(kE1), QStringList{"3|P|"});
        EXPECT_EQ(e.rows(kE2), QStringList{"3|1,5"});
        EXPECT_EQ(Export::entries(e.w->lstINF), QStringList{"P"});
        e.expectRestored();
        boxes().reset();
    }
}

// Shown modally as the main window does; Enter presses the close button, which unloads the
// dialog and leaves Tag alone.
TEST(InfoExport, ShownModally)
{
    Export e(computedRecord(1, "'P'", "NULL"));
    e.session().Tag = "vorher";
    frmEXPINF w(e.session());
    test::whenModalShows([&](QWidget* modal) {
        ASSERT_EQ(modal, &w);
        Export::click(w.lstPROJ, "P");
        boxes().answer(MsgResult::Yes, "Neuen Datensatz anlegen ?");
        QTest::mouseClick(w.cmdUEBERNEHMEN, Qt::LeftButton);
        QTest::keyClick(w.lstPROJ, Qt::Key_Return);
    });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_EQ(e.rows(kE1), QStringList{"1|P|"});
    EXPECT_EQ(e.session().Tag, "vorher");
    e.expectRestored();
}

}  // namespace
}  // namespace velm
