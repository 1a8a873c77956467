// Binding, the row set and the variable transfers of the data-access object.

#include "DatenFixture.h"

#include "platform/core/FileOps.h"
#include "platform/db/Transaction.h"
#include "platform/core/VbError.h"

#include <QFile>
#include <QTimer>

namespace velm::test {
namespace {

// Each test sets the table, id, key and index fields of a clsDATEN object, calls one of its
// transfer members, then checks the stored rows, the caller's variable or the message box. Rows
// are compared as text, with columns joined by "|", Null shown as <Null> and decimals with a
// comma. Expected boxes are answered in advance, so the answer must be queued before the call that
// raises the box. The write tests rely on one rule: the fields select a row set, and a write makes
// that set exactly as long as the list of values.
const QString kDatenfehler = QStringLiteral("Datenfehler");

// ---- Binding -----------------------------------------------------------------------------

TEST_F(DatenTest, NewObjectTakesTheLowestActiveIdAndDefaults)
{
    clsDATEN d(session());
    EXPECT_EQ(d.ESPIDW(), 2);  // records 3 and 2 are active; ID order decides
    EXPECT_EQ(d.ETABELLE(), "E1");
    EXPECT_EQ(d.ESPID(), "ID");
    EXPECT_EQ(d.ESPK1(), "");
    EXPECT_EQ(d.connection(), session().cnnX);

    d.setESPK1(QStringLiteral("KEN"));
    d.setESPK1W(QStringLiteral("wert1"));
    d.setESPK2W(QStringLiteral("wert2"));
    d.setESPK3W(QStringLiteral("wert3"));
    d.setESPIDW(-7);
    EXPECT_EQ(d.ESPK1(), "KEN");
    EXPECT_EQ(d.ESPK1W(), "wert1");
    EXPECT_EQ(d.ESPK2W(), "wert2");
    EXPECT_EQ(d.ESPK3W(), "wert3");
    EXPECT_EQ(d.ESPIDW(), -7);

    // The id is looked up when an object is created, so a fresh object is needed to see the
    // change. With no active record left it gets 0.
    db().execute(QStringLiteral("UPDATE E1 SET AKT=0"));
    EXPECT_EQ(clsDATEN(session()).ESPIDW(), 0);
}

TEST_F(DatenTest, CreationOnADatabaseWithoutE1ShowsTheErrorBox)
{
    // Creation reads E1, so a missing table already fails in the constructor. The failure ends in
    // a box and id 0; no exception reaches the caller.
    db().execute(QStringLiteral("DROP TABLE E1"));
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Error: "), kDatenfehler);
    clsDATEN d(session());
    EXPECT_EQ(d.ESPIDW(), 0);
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
}

TEST_F(DatenTest, PresetsSwitchAndFamilyDatabase)
{
    clsDATEN d(session());
    d.setEBOV(true);
    EXPECT_EQ(d.connection(), session().cnnX_V);
    d.setEBOV(false);
    EXPECT_EQ(d.connection(), session().cnnX);

    // A missing file: False, the connection stays, the name reads back.
    bool boinf = true;
    // The flag starts as true so that the false checked below must have been written by the call.
    d.setEINFMDB(QStringLiteral("NICHTDA"), &boinf);
    EXPECT_FALSE(boinf);
    EXPECT_EQ(d.EINFMDB(), "NICHTDA");
    EXPECT_EQ(d.connection(), session().cnnX);

    // A name that leads out of the family folder is no family database.
    FileOps::copyFile(fx->databaseFolder + "/TALWIX.mdb", fx->root + "/TALWIX.mdb");
    // The call before left the flag false, so it is set again. The copied file gives the name
    // something to lead to, so a missing file need not be the reason for the refusal.
    boinf = true;
    d.setEINFMDB(QStringLiteral("../TALWIX"), &boinf);
    EXPECT_FALSE(boinf);
    EXPECT_EQ(d.connection(), session().cnnX);

    d.setEINFMDB(QStringLiteral("TALWIX"), &boinf);
    ASSERT_TRUE(boinf);
    EXPECT_EQ(d.EINFMDB(), "TALWIX");
    // A weak pointer watches the connection without keeping it alive. A shared one held here would
    // make the expiry check after the switch fail.
    std::weak_ptr<Connection> own = d.connection();
    EXPECT_EQ(own.lock()->path(), fx->databaseFolder + "/TALWIX.mdb");
    d.setETABELLE(QStringLiteral("E0"));
    d.setESPIDW(9);
    ASSERT_TRUE(d.DVTT(QStringLiteral("PROJ"), QStringLiteral("P9")));

    d.setEBOV(false);  // back on the working copy; the own connection is released
    EXPECT_EQ(d.connection(), session().cnnX);
    EXPECT_TRUE(own.expired());
    // A separate connection reads the file after the object has let go of its own, which shows
    // that the write went into the family database and not into the project's.
    Connection talwix(Connection::connectionText(fx->databaseFolder + "/TALWIX.mdb"));
    EXPECT_EQ(talwix.scalar(QStringLiteral("SELECT PROJ FROM E0 WHERE ID=9")).toString(), "P9");
}

TEST_F(DatenTest, FamilyDatabaseThatCannotBeOpenedLeavesTheObjectUnusable)
{
    // The file exists, so the lookup finds it and the failure comes only on opening.
    QFile f(fx->databaseFolder + "/KAPUTT.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no database at all, just text that is long enough to be read");
    f.close();
    clsDATEN d(session());
    bool boinf = true;
    boxes().answer(MsgResult::Ok, QStringLiteral("VB-Error: "), QStringLiteral("Datenzugriff - Datenbank KAPUTT"));
    d.setEINFMDB(QStringLiteral("KAPUTT"), &boinf);
    EXPECT_FALSE(boinf);
    // The object does not fall back to the project connection. A later write therefore fails with
    // its own box instead of landing in the wrong database.
    EXPECT_NE(d.connection(), session().cnnX);
    boxes().answer(MsgResult::Ok, QStringLiteral("Wert 1 kann nicht in die Spalte KEN"), kDatenfehler);
    EXPECT_FALSE(d.DVTT(QStringLiteral("KEN"), QStringLiteral("1")));
}

#ifdef VELM_DEVELOPMENT
TEST_F(DatenTest, DevelopmentModeKeepsPresetsOnTheProjectAndLooksBesideIt)
{
    session().developmentMode = true;
    clsDATEN d(session());
    d.setEBOV(true);
    EXPECT_EQ(d.connection(), session().cnnX);
    // The same file name now exists in two folders, so the path check below shows that the copy
    // beside the project wins.
    const QString beside = fx->projectsFolder + "/TEST01/TALWIX.mdb";
    FileOps::copyFile(fx->databaseFolder + "/TALWIX.mdb", beside);
    bool boinf = false;
    d.setEINFMDB(QStringLiteral("TALWIX"), &boinf);
    EXPECT_TRUE(boinf);
    EXPECT_EQ(d.connection()->path(), beside);
}
#else
TEST_F(DatenTest, NormalBuildIgnoresTheDevelopmentFlag)
{
    // The flag can be set at run time in this build too, but the presets switch still selects the
    // second connection.
    session().developmentMode = true;
    clsDATEN d(session());
    d.setEBOV(true);
    EXPECT_EQ(d.connection(), session().cnnX_V);
}
#endif

// ---- Writing: the row set is replaced --------------------------------------------------------

TEST_F(DatenTest, ArrayWriteReplacesTheRowSetInIndexOrder)
{
    db().execute(QStringLiteral("DROP INDEX [E2_ID_VNR]"));  // rows of one test number below
    auto d = e2();
    // Three values over five rows: the first three in VNR order are overwritten, two go.
    ASSERT_TRUE(d->DVTSF(QStringLiteral("MC"), {1.5f, 2.5f, 3.5f}, QStringLiteral("VNR")));
    // VNR and CKENN keep their old contents; only MC is overwritten. The rows with VNR 3 and 4 are
    // the two that go.
    EXPECT_EQ(tests(), QStringList({"0|K|1,5", "1|K|2,5", "2|K|3,5"}));
    EXPECT_EQ(tests(3), QStringList({"0|K|30"}));  // other records untouched

    // Three values over one row: overwritten, two appended with the id, the index value and
    // the text key.
    d->setESPIDW(3);
    d->setESPK1(QStringLiteral("CKENN"));
    d->setESPK1W(QStringLiteral("K"));
    // The index value 0 now filters as well. Record 3 has one such row, so 7 overwrites its 30,
    // while 8 and 9 become new rows with the same ID and VNR, which is why the index had to be
    // dropped.
    ASSERT_TRUE(d->DVTSF(QStringLiteral("MC"), {7, 8, 9}, QStringLiteral("VNR"), Variant::integer(0)));
    EXPECT_EQ(rows("SELECT ID, VNR, CKENN, MC FROM E2 WHERE ID=3 ORDER BY rowid"),
              QStringList({"3|0|K|7", "3|0|K|8", "3|0|K|9"}));

    // An empty list deletes the whole row set.
    ASSERT_TRUE(d->DVTSF(QStringLiteral("MC"), {}, QStringLiteral("VNR")));
    EXPECT_TRUE(tests(3).isEmpty());
    EXPECT_EQ(tests().size(), 3);
    // A one-value list into the now empty row set adds one row.
    ASSERT_TRUE(d->DVTSF(QStringLiteral("MC"), {5}));
    // VNR is Null because this call names no index column. CKENN is K because the text key set
    // further up still applies to the new row.
    EXPECT_EQ(tests(3), QStringList({"<Null>|K|5"}));
}

TEST_F(DatenTest, ScalarWriteLeavesOneRowAndEmptyTextBecomesNull)
{
    auto d = e2();
    // Without an index name the set is all five rows of record 2 in stored order. One value keeps
    // the first of them, which has VNR 4, and deletes the other four.
    ASSERT_TRUE(d->DVTT(QStringLiteral("CKENN"), QString()));
    EXPECT_EQ(tests(), QStringList({"4|<Null>|14"}));  // the first row stored of record 2

    // One row is left from the write before, so "a" overwrites it and the other two values are
    // appended. The empty text in the middle is stored as Null and still takes up a row.
    ASSERT_TRUE(d->DVTTF(QStringLiteral("CKENN"), {"a", "", "c"}, QStringLiteral("VNR")));
    EXPECT_EQ(rows("SELECT CKENN FROM E2 WHERE ID=2 ORDER BY rowid"), QStringList({"a", "<Null>", "c"}));

    ASSERT_TRUE(d->DVTV(QStringLiteral("CKENN"), Variant::string(QString())));
    EXPECT_EQ(rows("SELECT CKENN FROM E2 WHERE ID=2"), QStringList({"<Null>"}));

    // Into an empty row set a new row with the id, the given index value and the keys.
    d->setESPIDW(7);
    d->setESPK1(QStringLiteral("CKENN"));
    d->setESPK1W(QStringLiteral("K7"));
    d->setESPK2(QStringLiteral("M3"));  // a key without value filters on "" but is not written
    ASSERT_TRUE(d->DVTS(QStringLiteral("MC"), 2.5f, QStringLiteral("VNR"), Variant::integer(4)));
    EXPECT_EQ(rows("SELECT ID, VNR, CKENN, MC, M3 FROM E2 WHERE ID=7"), QStringList({"7|4|K7|2,5|<Null>"}));
}

TEST_F(DatenTest, IndexNameWithoutValueOrdersButDoesNotFilterOrWrite)
{
    auto d = e2();
    std::vector<float> mc(5, 0);
    ASSERT_TRUE(d->DTVSF(QStringLiteral("MC"), mc, QStringLiteral("VNR")));
    EXPECT_EQ(mc, std::vector<float>({10, 11, 12, 13, 14}));

    d->setESPIDW(9);
    // Record 9 has no rows, so one is added. VNR stays Null because the index column was given
    // without a value.
    ASSERT_TRUE(d->DVTS(QStringLiteral("MC"), 1, QStringLiteral("VNR")));
    EXPECT_EQ(rows("SELECT ID, VNR, MC FROM E2 WHERE ID=9"), QStringList({"9|<Null>|1"}));

    // With the id filter off the row set spans the table and written rows get no id.
    d->setESPID(QString());
    std::vector<Variant> all;
    ASSERT_TRUE(d->DTVCOL(QStringLiteral("MC"), all, QStringLiteral("MC")));
    // Five rows of record 2, one of record 3 and the one just added for record 9.
    EXPECT_EQ(all.size(), 7u);
}

TEST_F(DatenTest, FailingWriteInTheMiddleLeavesTheTableAsItWas)
{
    const QStringList before = allE2();
    auto d = e2();
    boxes().answer(MsgResult::Ok,
                   QStringLiteral("Werte können nicht in Spalte MC der Tabelle E2 gespeichert werden!"), kDatenfehler);
    // The third of four values cannot be converted. The whole list counts as one unit, so neither
    // overwritten values nor deleted rows may remain.
    EXPECT_FALSE(d->DVTTF(QStringLiteral("MC"), {"1", "2", "kein Wert", "4"}, QStringLiteral("VNR")));
    EXPECT_EQ(allE2(), before);
    EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);

    // Inside a caller's transaction: the failed member undoes only its own work.
    {
        // The update of E1 shows whether the failing write inside rolls back too much: if it ended
        // the caller's transaction, the new KOM would be lost.
        Transaction outer(db());
        db().execute(QStringLiteral("UPDATE E1 SET KOM='neu' WHERE ID=1"));
        boxes().answer(MsgResult::Ok, QStringLiteral("Wert 40000 kann nicht in die Spalte VNR"), kDatenfehler);
        EXPECT_FALSE(d->DVTL(QStringLiteral("VNR"), 40000));
        // With index value 1 the row set is a single row, so this scalar write leaves the other
        // four rows of record 2 alone.
        ASSERT_TRUE(d->DVTS(QStringLiteral("M3"), 3, QStringLiteral("VNR"), Variant::integer(1)));
        outer.commit();
    }
    EXPECT_EQ(rows("SELECT KOM FROM E1 WHERE ID=1"), QStringList({"neu"}));
    EXPECT_EQ(rows("SELECT VNR, M3 FROM E2 WHERE ID=2 AND M3 IS NOT NULL"), QStringList({"1|3"}));
    // The failed DVTL had no index value, so its row set was the whole record and success would
    // have left one row. Five rows show that nothing of it remained.
    EXPECT_EQ(tests().size(), 5);
}

TEST_F(DatenTest, WriteFailureBoxesNameValueColumnAndTable)
{
    auto d = e2();
    // The call is stored as a function so that it runs only after its box has been answered in the
    // loop.
    struct Case {
        std::function<bool()> call;
        QString text;
    };
    const std::vector<Case> cases = {
        {[&] { return d->DVTS(QStringLiteral("XX"), 2.5f); },
         "Wert 2,5 kann nicht in die Spalte XX der Tabelle E2 gespeichert werden!"},
        {[&] { return d->DVTT(QStringLiteral("XX"), QString()); },
         "Wert  kann nicht in die Spalte XX der Tabelle E2 gespeichert werden!"},
        {[&] { return d->DVTSF(QStringLiteral("XX"), {1}); },
         "Werte können nicht in Spalte XX der Tabelle E2 gespeichert werden!"},
        {[&] {
             // The 9 tells a failed read from a read without rows: the first leaves the variable
             // alone, the second sets it to 0.
             float f = 9;
             const bool r = d->DTVS(QStringLiteral("XX"), f);
             EXPECT_EQ(f, 9);  // unchanged
             return r;
         },
         "Wert  kann nicht aus der Spalte XX der Tabelle E2 eingelesen werden!"},
    };
    for (const Case& c : cases) {
        boxes().answer(MsgResult::Ok);
        EXPECT_FALSE(c.call());
        EXPECT_EQ(boxes().last().text, c.text);
        EXPECT_EQ(boxes().last().title, kDatenfehler);
        EXPECT_EQ(boxes().last().buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes().last().icon, MsgIcon::Exclamation);
    }
}

TEST_F(DatenTest, WritesLetTimersRun)
{
    auto d = e2();
    int ticks = 0;
    // The test never runs the event loop itself, so a tick can only come from the write. For
    // callers this means that timer code may run before a write returns.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    ASSERT_TRUE(d->DVTSF(QStringLiteral("MC"), {1, 2, 3}, QStringLiteral("VNR")));
    EXPECT_GE(ticks, 1);  // a short write pumps at its end
}

// ---- Reading ---------------------------------------------------------------------------------

TEST_F(DatenTest, ScalarReadersGiveDefaultsOnNoRowAndOnNull)
{
    auto d = e2();
    db().execute(QStringLiteral("INSERT INTO E2 (ID, VNR) VALUES (5, 0)"));  // every value Null
    for (int id : {5, 6}) {                                                    // Null row, no row
        d->setESPIDW(id);
        // The variables start with values other than the defaults, so a reader that merely left
        // them untouched would be noticed.
        float s = 9;
        double x = 9;
        std::int16_t i = 9;
        std::int32_t l = 9;
        bool b = true;
        QString t = "x";
        QDateTime a = QDateTime::currentDateTime();
        Variant v = Variant::integer(1);
        EXPECT_TRUE(d->DTVS(QStringLiteral("MC"), s));
        EXPECT_TRUE(d->DTVD(QStringLiteral("MC"), x));
        EXPECT_TRUE(d->DTVI(QStringLiteral("MC"), i));
        EXPECT_TRUE(d->DTVL(QStringLiteral("MC"), l));
        EXPECT_TRUE(d->DTVB(QStringLiteral("MC"), b));
        EXPECT_TRUE(d->DTVT(QStringLiteral("CKENN"), t));
        EXPECT_TRUE(d->DTVA(QStringLiteral("MC"), a));
        EXPECT_TRUE(d->DTVV(QStringLiteral("MC"), v));
        EXPECT_EQ(s, 0);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(l, 0);
        EXPECT_FALSE(b);
        EXPECT_EQ(t, "");
        // This is day zero of the date type, the date that matches the number 0.
        EXPECT_EQ(a, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        // A stored Null reaches the caller as Empty, just like a missing row, so the two cannot be
        // told apart here.
        EXPECT_TRUE(v.isEmpty()) << v.debugText().toStdString();
    }
}

TEST_F(DatenTest, ScalarReadersConvertHalvesToEvenAndInTheSessionForm)
{
    auto d = e2();
    const std::vector<std::pair<float, std::int16_t>> cases = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4f, 2}};
    for (const auto& [value, expected] : cases) {
        // Each write cuts the record down to one row, so the read without an index name is bound
        // to meet the value just written.
        ASSERT_TRUE(d->DVTS(QStringLiteral("MC"), value));
        std::int16_t i = 0;
        ASSERT_TRUE(d->DTVI(QStringLiteral("MC"), i));
        EXPECT_EQ(i, expected) << value;
    }
    ASSERT_TRUE(d->DVTS(QStringLiteral("MC"), 2.5f));
    QString t;
    ASSERT_TRUE(d->DTVT(QStringLiteral("MC"), t));
    EXPECT_EQ(t, "2,5");

    // Beyond the 16-bit range: the error goes to the caller and the variable keeps its value.
    ASSERT_TRUE(d->DVTS(QStringLiteral("MC"), 40000));
    std::int16_t i = 7;
    // The conversion error is thrown, unlike a failing column access, which shows a box and
    // returns false. Callers of the narrow readers have to expect both.
    try {
        d->DTVI(QStringLiteral("MC"), i);
        FAIL() << "no overflow";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), vberr::Overflow);
    }
    EXPECT_EQ(i, 7);
}

TEST_F(DatenTest, ScalarReaderTakesTheFirstRowInIndexOrder)
{
    auto d = e2();
    float s = 0;
    // In stored order the first row would be VNR 4 with 14. Ordering by VNR gives 10, and the
    // value 3 narrows the set to the row with 13.
    ASSERT_TRUE(d->DTVS(QStringLiteral("MC"), s, QStringLiteral("VNR")));
    EXPECT_EQ(s, 10);
    ASSERT_TRUE(d->DTVS(QStringLiteral("MC"), s, QStringLiteral("VNR"), Variant::integer(3)));
    EXPECT_EQ(s, 13);
}

TEST_F(DatenTest, ArrayReadersFillByRowAndReportRowsBeyondTheArray)
{
    auto d = e2();
    db().execute(QStringLiteral("UPDATE E2 SET MC=NULL WHERE ID=2 AND VNR=1"));
    db().execute(QStringLiteral("DELETE FROM E2 WHERE ID=2 AND VNR>2"));
    std::vector<float> five(5, 9);
    ASSERT_TRUE(d->DTVSF(QStringLiteral("MC"), five, QStringLiteral("VNR")));
    // The position counts rows, including Null ones: the Null of the second row leaves its 9
    // standing and 12 still goes to the third element. The last two elements have no row and also
    // keep their 9. The scalar readers differ, as they turn Null into the default.
    EXPECT_EQ(five, std::vector<float>({10, 9, 12, 9, 9}));

    // Five rows into two elements: a box for each of the three rows beyond; the result is
    // False even when every box is answered OK.
    db().execute(QStringLiteral("INSERT INTO E2 (ID, VNR, MC) VALUES (2, 3, 13), (2, 4, 14)"));
    const QString text = QStringLiteral(
        "Werte der Spalte MC der Tabelle E2 können nicht aus der Spalte MC eingelesen werden!\nVB-Error: 9\n");
    // One answer is queued for each expected box, for the third, fourth and fifth row.
    for (int k = 0; k < 3; ++k)
        boxes().answer(MsgResult::Ok, text, kDatenfehler);
    std::vector<float> two(2, 0);
    EXPECT_FALSE(d->DTVSF(QStringLiteral("MC"), two, QStringLiteral("VNR")));
    EXPECT_EQ(two, std::vector<float>({10, 0}));
    EXPECT_EQ(boxes().last().buttons, MsgButtons::OkCancel);

    // Cancel ends at the first box.
    boxes().answer(MsgResult::Cancel, text);
    std::vector<Variant> one(1);
    EXPECT_FALSE(d->DTVVF(QStringLiteral("MC"), one, QStringLiteral("VNR")));
    EXPECT_EQ(one[0], Variant::single(10));
}

TEST_F(DatenTest, CollectionReaderReplacesOnlyWhenThereAreRows)
{
    auto d = e2();
    db().execute(QStringLiteral("UPDATE E2 SET CKENN=NULL WHERE ID=2 AND VNR=1"));
    std::vector<Variant> x{Variant::string("alt")};
    ASSERT_TRUE(d->DTVCOL(QStringLiteral("CKENN"), x, QStringLiteral("VNR")));
    // Five rows give four entries because the Null row is skipped, and the old entry is gone.
    // Positions in the result therefore need not match row numbers.
    EXPECT_EQ(x.size(), 4u);
    d->setESPIDW(99);
    x = {Variant::string("alt")};
    ASSERT_TRUE(d->DTVCOL(QStringLiteral("CKENN"), x));
    // Without rows the call still returns true and the old contents stay, so a caller who must
    // recognise an empty result has to clear the list first.
    EXPECT_EQ(x, std::vector<Variant>({Variant::string("alt")}));
    // The return value is the only sign of this failure, as no box appears.
    EXPECT_FALSE(d->DTVCOL(QStringLiteral("XX"), x));  // reports nothing
}

}  // namespace
}  // namespace velm::test
