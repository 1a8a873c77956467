// The transfer of 100 records of 10 tests each into another project and the export of 100
// records into the information system, each beside bare SQLite doing the same database work in
// the same run, on files on disk.
#include "testing/FixtureDb.h"
#include "exchange/frmEXPIMP.h"
#include "exchange/frmEXPINF.h"
#include "platform/core/Settings.h"
#include "platform/db/Connection.h"
#include "platform/grid/ListBoxControl.h"
#include "testing/ScriptedPrompter.h"
#include "session/Session.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr int kRecords = 100;
constexpr int kTests = 10;
// The tables cleared under a new ID before the bare copy. E1 is not among them: the new ID is one
// above its highest, so no E1 row can hold it.
const char* const kTables[] = {"E2", "A1", "A2", "G0"};

// 100 records of 10 tests, each with its results, its evaluation flag and two chart frames.
QString recordsSql()
{
    QString sql;
    // Builds one long script: 100 rows in E1 and A1, 1,000 in E2 and A2, and 200 in G0. Record 8,
    // for example, gets the identifier 'B-8/1'. Except for E1 the inserts name no columns, so
    // their values must follow the column order of the fixture's tables.
    for (int id = 1; id <= kRecords; ++id) {
        sql += QStringLiteral("INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (%1, 'B-%1/%2', 'Schluff, schwach tonig', 0);")
                   .arg(id)
                   .arg(id % 7);
        for (int v = 0; v < kTests; ++v) {
            sql += QStringLiteral("INSERT INTO E2 VALUES (%1, %2, 'K%2', 30.125, 80.5, 20.5, 49.75, 50.125, 60.5, 150.75, 21.25);")
                       .arg(id)
                       .arg(v);
            // The last value runs from 2.60 for test 0 to 2.69 for test 9, so the densities of
            // every record have the mean 2.645.
            sql += QStringLiteral("INSERT INTO A2 VALUES (%1, %2, 29.75, 49.5, 49.625, 11.25, %3);")
                       .arg(id)
                       .arg(v)
                       .arg(2.6 + v / 100.0);
        }
        sql += QStringLiteral("INSERT INTO A1 VALUES (%1, 0);").arg(id);
        for (int figure : {11, 12})
            sql += QStringLiteral("INSERT INTO G0 VALUES (%1, %2, 1, 1, 15, 10, 5, 20, 0, 10, 2.5, 2.8, 1, 0.5, 0.5, NULL);")
                       .arg(id)
                       .arg(figure);
    }
    return sql;
}

// A project CURRENT with the 100 records (its working copy, cnnX, elsewhere), an empty project
// ANDERS beside it, the family folder with an empty information system, and a session on them.
struct ExchangeDb {
    // First member, hence destroyed last, after the session has given up its connection to the
    // working copy inside this folder.
    QTemporaryDir dir;
    velm::Session session;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();
    QString other;
    QString info;

    ExchangeDb()
    {
        const QString root = dir.path();
        // The folders have to exist before the databases below are created in them.
        for (const char* f : {"/PROJEKTE/CURRENT", "/PROJEKTE/ANDERS", "/DATEN", "/VELM", "/BENUTZER/X"})
            QDir().mkpath(root + QLatin1String(f));
        // This stored project stays without records; the 100 records go only into the working copy
        // that cnnX opens.
        velm::test::createDatabase(root + QStringLiteral("/PROJEKTE/CURRENT/VELM.mdb"), QStringLiteral("project"));
        const QString copy = velm::test::createDatabase(root + QStringLiteral("/BENUTZER/X/VELM.mdb"),
                                                        QStringLiteral("project"), recordsSql());
        other = velm::test::createDatabase(root + QStringLiteral("/PROJEKTE/ANDERS/VELM.mdb"), QStringLiteral("project"));
        info = velm::test::createDatabase(root + QStringLiteral("/DATEN/TALWIX.mdb"), QStringLiteral("infosys"));
        // The override is static and outlives this object unless it is cleared, so the destructor
        // resets it; otherwise later code in the process would be pointed at a file in a removed
        // folder.
        velm::Settings::setFileOverride(root + QStringLiteral("/TERRAV.ini"));
        session.setDATENBANKPFAD(root + QStringLiteral("/DATEN"));
        session.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(copy));
        session.setPrompter(boxes);
        session.SPRACHE = 3;
        session.PROJEKTSPFAD = root + QStringLiteral("/PROJEKTE");
        session.PROJEKT = QStringLiteral("CURRENT");
        session.BEARBEITER = QStringLiteral("Labor");
        session.programFolder = root + QStringLiteral("/VELM");
    }
    ~ExchangeDb() { velm::Settings::setFileOverride(QString()); }

    // Deletes the rows and keeps the tables, so an open connection can go on using them. The names
    // are spliced into the SQL and must be plain table names.
    static void empty(velm::Connection& c, std::initializer_list<const char*> tables)
    {
        for (const char* t : tables)
            c.execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }
};

int countOf(velm::Connection& c, const char* sql) { return c.scalar(QString::fromLatin1(sql)).toLong(); }

sqlite3_stmt* prepare(sqlite3* db, const QByteArray& sql)
{
    // Stays null if the SQL does not compile. The caller owns the statement and has to finalize
    // it.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    return s;
}

// The dialog's export button with every record of the current project selected.
void BM_Exchange_Transfer_100x10(benchmark::State& state)
{
    ExchangeDb db;
    velm::frmEXPIMP w(db.session);
    // Takes the folder of the other project, not its database file. BOEXT is checked below, before
    // the loop, because without an open target there is nothing to time; an error reported there
    // keeps the loop from running.
    w.dirEXP_Change(QFileInfo(db.other).absolutePath());
    std::vector<int> all(std::size_t(w.lstIMP->ListCount()));
    // Fills in the positions 0 to count - 1, which selects the whole list. This happens once, and
    // every pass relies on the selection still standing.
    std::iota(all.begin(), all.end(), 0);
    w.lstIMP->selectPositions(all);
    if (!w.BOEXT() || all.size() != std::size_t(kRecords))
        state.SkipWithError("no other project");
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the time, so each pass copies into a project without records and the
        // count after the loop is that of the last pass alone: 100 x 10 = 1,000 rows.
        ExchangeDb::empty(*w.cnnEXT(), {"E1", "E2", "A1", "A2", "G0"});
        state.ResumeTiming();
        w.cmdEXP_Click();
    }
    if (countOf(*w.cnnEXT(), "SELECT COUNT(*) FROM E2") != kRecords * kTests || !db.boxes->boxes().empty())
        state.SkipWithError("records missing, or a box was shown");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Exchange_Transfer_100x10)->Unit(benchmark::kMillisecond);

// The same copy bare: the other project attached, per record in one transaction the duplicate
// check, the new ID, the rows left under it removed, and INSERT ... SELECT for every table.
void BM_Exchange_Bare_Transfer_100x10(benchmark::State& state)
{
    ExchangeDb db;
    sqlite3* h = db.session.cnnX->handle();
    // Attaching puts both projects on one connection, so a single INSERT ... SELECT can copy
    // between them. It has to come before the statements below are prepared, since they name ext
    // and would not compile without it.
    db.session.cnnX->execute(QStringLiteral("ATTACH DATABASE ? AS ext"), {velm::Variant::string(db.other)});
    const auto prep = [h](const QByteArray& sql) { return prepare(h, sql); };
    sqlite3_stmt* ids = prep("SELECT ID, KEN FROM main.E1 WHERE ID > 0 ORDER BY KEN, ID");
    sqlite3_stmt* duplicate = prep("SELECT 1 FROM ext.E1 WHERE KEN = ? LIMIT 1");
    sqlite3_stmt* next = prep("SELECT MAX(ID) FROM ext.E1");
    std::vector<sqlite3_stmt*> deletes;
    for (const char* t : kTables)
        deletes.push_back(prep(QStringLiteral("DELETE FROM ext.%1 WHERE ID = ?").arg(QLatin1String(t)).toUtf8()));
    // In each copy ?1 is the new ID and ?2 the source ID. E1 comes first and gets AKT 0 whatever
    // the source holds; ORDER BY rowid keeps the rows of a record in their stored order.
    std::vector<sqlite3_stmt*> copies{
        prep("INSERT INTO ext.E1 (ID, KEN, KOM, AKT) SELECT ?1, KEN, KOM, 0 FROM main.E1 WHERE ID = ?2"),
        prep("INSERT INTO ext.E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) "
                "SELECT ?1, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2 FROM main.E2 WHERE ID = ?2 ORDER BY rowid"),
        prep("INSERT INTO ext.A1 (ID, BONEU) SELECT ?1, BONEU FROM main.A1 WHERE ID = ?2"),
        prep("INSERT INTO ext.A2 (ID, VNR, MS, MW, VW, VS, RHS) SELECT ?1, VNR, MS, MW, VW, VS, RHS FROM main.A2 "
                "WHERE ID = ?2 ORDER BY rowid"),
        prep("INSERT INTO ext.G0 (ID, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX, MSP) "
                "SELECT ?1, IDOBJEKT, OX, OY, RL, RR, RO, RU, XMIN, XMAX, YMIN, YMAX, MX, MY, MYMX, MSP FROM main.G0 "
                "WHERE ID = ?2 ORDER BY rowid")};
    // Steps to the end and resets, so the same statement can be bound and run again for the next
    // record.
    const auto run = [](sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        sqlite3_reset(s);
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM ext.E1; DELETE FROM ext.E2; DELETE FROM ext.A1; DELETE FROM ext.A2; DELETE FROM ext.G0;",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // This SELECT stays open across the BEGIN and COMMIT of every record. Only ext is written
        // meanwhile, so the rows it walks through in main do not change under it.
        while (sqlite3_step(ids) == SQLITE_ROW) {
            const int id = sqlite3_column_int(ids, 0);
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            // Binds the identifier straight from the current row of ids, which must not be stepped
            // before this.
            sqlite3_bind_value(duplicate, 1, sqlite3_column_value(ids, 1));
            // An identifier already in the target skips the copy and leaves the transaction empty.
            // The identifiers here all differ and the target starts empty, so no record is
            // skipped.
            const bool taken = sqlite3_step(duplicate) == SQLITE_ROW;
            sqlite3_reset(duplicate);
            if (!taken) {
                sqlite3_step(next);
                // MAX over an empty table still returns one row, holding NULL, so the first record
                // gets ID 1 and the next one 2. The value is read before the reset, which would
                // invalidate it.
                const int newId = sqlite3_column_type(next, 0) == SQLITE_NULL ? 1 : sqlite3_column_int(next, 0) + 1;
                sqlite3_reset(next);
                // Rows left under the new ID without an E1 row would otherwise mix with the copied
                // ones.
                for (sqlite3_stmt* d : deletes) {
                    sqlite3_bind_int(d, 1, newId);
                    run(d);
                }
                for (sqlite3_stmt* c : copies) {
                    sqlite3_bind_int(c, 1, newId);
                    sqlite3_bind_int(c, 2, id);
                    run(c);
                }
            }
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_reset(ids);
    }
    if (countOf(*db.session.cnnX, "SELECT COUNT(*) FROM ext.E2") != kRecords * kTests)
        state.SkipWithError("records missing");
    for (sqlite3_stmt* s : deletes)
        sqlite3_finalize(s);
    for (sqlite3_stmt* s : copies)
        sqlite3_finalize(s);
    for (sqlite3_stmt* s : {ids, duplicate, next})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Exchange_Bare_Transfer_100x10)->Unit(benchmark::kMillisecond);

// The dialog's export button once for each of the 100 records, each a new information-system
// record (the question answered Yes). A new dialog on an emptied information system for every
// iteration, made outside the time.
void BM_Exchange_InfoExport_100(benchmark::State& state)
{
    ExchangeDb db;
    // A connection of the benchmark's own, used to empty the information system between passes and
    // to count its rows at the end.
    velm::Connection info(velm::Connection::connectionText(db.info));
    for (auto _ : state) {
        state.PauseTiming();
        ExchangeDb::empty(info, {"E0", "E1", "E2"});
        // Made after the emptying, so each dialog starts on an information system without records.
        // Held by pointer so that it can be destroyed while the timer is paused.
        auto w = std::make_unique<velm::frmEXPINF>(db.session);
        // Queues one Yes for each click of the pass, 100 in all.
        for (int i = 0; i < kRecords; ++i)
            db.boxes->answer(velm::MsgResult::Yes, QStringLiteral("Neuen Datensatz anlegen ?"));
        state.ResumeTiming();
        for (int i = 0; i < kRecords; ++i) {
            w->lstPROJ->setListIndex(i);
            w->cmdUEBERNEHMEN_Click();
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    // Three checks together: one E2 row for each record from the last pass, no queued answer left
    // over, and exactly one box per click over the whole run, so 3 iterations must have shown 300
    // boxes.
    if (countOf(info, "SELECT COUNT(*) FROM E2") != kRecords || db.boxes->pendingAnswers() != 0
        || int(db.boxes->boxes().size()) != kRecords * int(state.iterations()))
        state.SkipWithError("records missing, or an unexpected box");
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Exchange_InfoExport_100)->Unit(benchmark::kMillisecond);

// The same writes bare, with prepared statements: per record the identifier and comment, the
// densities of its tests and their mean, the next free ID, then in one transaction the E1, E0
// and E2 rows.
void BM_Exchange_Bare_InfoExport_100(benchmark::State& state)
{
    ExchangeDb db;
    sqlite3* p = db.session.cnnX->handle();
    velm::Connection infoConnection(velm::Connection::connectionText(db.info));
    sqlite3* h = infoConnection.handle();
    sqlite3_stmt* record = prepare(p, "SELECT KEN, KOM FROM E1 WHERE ID = ?");
    // The join leaves out tests without a result row, and VNR >= 0 leaves out negative test
    // numbers.
    sqlite3_stmt* densities = prepare(p, "SELECT A2.RHS FROM E2 JOIN A2 ON A2.ID = E2.ID AND A2.VNR = E2.VNR "
                                         "WHERE E2.ID = ? AND E2.VNR >= 0 ORDER BY E2.VNR");
    // Takes the highest ID over all three tables, so a new ID is free in each of them. MAX ignores
    // NULL: with 4 in E0, 5 in E1 and an empty E2 the result is 5 and the new ID 6; only when all
    // three are empty is it NULL.
    sqlite3_stmt* next = prepare(h, "SELECT MAX(m) FROM (SELECT MAX(ID) AS m FROM E0 UNION ALL SELECT MAX(ID) FROM E1 "
                                    "UNION ALL SELECT MAX(ID) FROM E2)");
    sqlite3_stmt* e1 = prepare(h, "INSERT INTO E1 (ID, KEN, KOM) VALUES (?, ?, ?)");
    sqlite3_stmt* e0 = prepare(h, "INSERT INTO E0 (ID, PROJ, QART, QUELLE, BEARBEITER, DATUM) VALUES (?, ?, 0, 'QJ', ?, ?)");
    sqlite3_stmt* e2 = prepare(h, "INSERT INTO E2 (ID, RHS) VALUES (?, ?)");
    // These byte arrays are bound as SQLITE_STATIC, which means SQLite does not copy them, so they
    // have to live unchanged through the whole loop.
    const QByteArray project = db.session.PROJEKT.toUtf8();
    const QByteArray operatorName = db.session.BEARBEITER.toUtf8();
    const QByteArray date = QDate::currentDate().toString(QStringLiteral("dd.MM.yy")).toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM E0; DELETE FROM E1; DELETE FROM E2;", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        for (int id = 1; id <= kRecords; ++id) {
            sqlite3_bind_int(record, 1, id);
            // The row stays current until the reset at the end of the pass, because its two
            // columns are bound directly into the E1 insert; an earlier reset would invalidate
            // them.
            sqlite3_step(record);
            sqlite3_bind_int(densities, 1, id);
            double sum = 0;
            int n = 0;
            while (sqlite3_step(densities) == SQLITE_ROW)
                if (sqlite3_column_type(densities, 0) != SQLITE_NULL) {
                    // Each density is narrowed to float before it is added, while the sum itself
                    // is kept in double. NULL densities count neither in the sum nor in n.
                    sum += float(sqlite3_column_double(densities, 0));
                    ++n;
                }
            sqlite3_reset(densities);
            sqlite3_step(next);
            const int newId = sqlite3_column_type(next, 0) == SQLITE_NULL ? 1 : sqlite3_column_int(next, 0) + 1;
            sqlite3_reset(next);
            // Opened only after the reads and the new ID, so the transaction covers just the three
            // inserts.
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_bind_int(e1, 1, newId);
            sqlite3_bind_value(e1, 2, sqlite3_column_value(record, 0));
            sqlite3_bind_value(e1, 3, sqlite3_column_value(record, 1));
            sqlite3_step(e1);
            sqlite3_reset(e1);
            sqlite3_bind_int(e0, 1, newId);
            sqlite3_bind_text(e0, 2, project.constData(), int(project.size()), SQLITE_STATIC);
            sqlite3_bind_text(e0, 3, operatorName.constData(), int(operatorName.size()), SQLITE_STATIC);
            sqlite3_bind_text(e0, 4, date.constData(), int(date.size()), SQLITE_STATIC);
            sqlite3_step(e0);
            sqlite3_reset(e0);
            sqlite3_bind_int(e2, 1, newId);
            // Stores the mean, again narrowed to float: ten densities from 2.60 to 2.69 add up to
            // 26.45 and give 2.645.
            sqlite3_bind_double(e2, 2, double(float(sum / n)));
            sqlite3_step(e2);
            sqlite3_reset(e2);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_reset(record);
        }
    }
    // Each record leaves a single E2 row holding its mean, so the last pass must leave 100 rows
    // and not the 1,000 of the tests.
    if (countOf(infoConnection, "SELECT COUNT(*) FROM E2") != kRecords)
        state.SkipWithError("records missing");
    for (sqlite3_stmt* s : {record, densities, next, e1, e0, e2})
        sqlite3_finalize(s);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Exchange_Bare_InfoExport_100)->Unit(benchmark::kMillisecond);

}  // namespace
