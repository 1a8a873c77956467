// The shell's file work and start-up, each beside its bare baseline in the same run:
// - the working copy of a 50 MB project database made at start (WorkingCopy::make) and saved
//   back (WorkingCopy::saveBack through its open connection), beside copying the same file with
//   /bin/cp, run as a process;
// - the start of VELM to its shown main window on a demo installation, beside a bare Qt program
//   that shows a QMainWindow with a QMdiArea; both as whole processes, timed to the moment each
//   tells from its zero-delay timer that its window is shown, and also taken in turn within the
//   VELM case for their ratio;
// - panel 8 saving a record of 100 tests from the entry window, beside bare prepared
//   statements doing the same reads and writes in one transaction.
#include "testing/FixtureDb.h"
#include "testing/ScriptedPrompter.h"
#include "entry/mdiEINGABE.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/UserInfo.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/TextBoxControl.h"
#include "session/Session.h"
#include "shell/WorkingCopy.h"
#include "shell/frmMAIN.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QAction>

#include "BigProject.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

// The 50 MB project and its user folder, built once for all cases.
BigProject& big()
{
    static BigProject b;
    return b;
}

void cp(const QString& from, const QString& to)
{
    if (QProcess::execute(QStringLiteral("/bin/cp"), {from, to}) != 0)
        throw std::runtime_error("cp failed");
}

void reportSize(benchmark::State& state, const QString& path)
{
    state.counters["MB"] = double(QFile(path).size()) / 1e6;
}

void BM_Shell_WorkingCopy_Make50MB(benchmark::State& state)
{
    BigProject& b = big();
    for (auto _ : state) {
        state.PauseTiming();
        if (QFile::exists(b.workingCopy))
            velm::WorkingCopy(b.workingCopy).remove();
        state.ResumeTiming();
        velm::WorkingCopy(b.workingCopy).make(b.project);
    }
    reportSize(state, b.workingCopy);
}
BENCHMARK(BM_Shell_WorkingCopy_Make50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Shell_Bare_CpIn50MB(benchmark::State& state)
{
    BigProject& b = big();
    const QString target = b.workingCopy + QStringLiteral(".cp");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        cp(b.project, target);
    }
    reportSize(state, target);
    QFile::remove(target);
}
BENCHMARK(BM_Shell_Bare_CpIn50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Shell_WorkingCopy_SaveBack50MB(benchmark::State& state)
{
    BigProject& b = big();
    velm::WorkingCopy copy(b.workingCopy);
    if (!QFile::exists(b.workingCopy))
        copy.make(b.project);
    copy.open();
    for (auto _ : state)
        copy.saveBack(b.project);
    reportSize(state, b.project);
}
BENCHMARK(BM_Shell_WorkingCopy_SaveBack50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Shell_Bare_CpBack50MB(benchmark::State& state)
{
    BigProject& b = big();
    if (!QFile::exists(b.workingCopy))
        velm::WorkingCopy(b.workingCopy).make(b.project);
    for (auto _ : state)
        cp(b.workingCopy, b.project);
    reportSize(state, b.project);
}
BENCHMARK(BM_Shell_Bare_CpBack50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// For reference: cp, then the copy synced to the disk (coreutils sync FILE), as a save must.
void BM_Shell_Bare_CpBackSynced50MB(benchmark::State& state)
{
    BigProject& b = big();
    if (!QFile::exists(b.workingCopy))
        velm::WorkingCopy(b.workingCopy).make(b.project);
    for (auto _ : state) {
        cp(b.workingCopy, b.project);
        if (QProcess::execute(QStringLiteral("/bin/sync"), {b.project}) != 0)
            throw std::runtime_error("sync failed");
    }
    reportSize(state, b.project);
}
BENCHMARK(BM_Shell_Bare_CpBackSynced50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A demo installation as scripts/make-demo.sh lays it out, with the VELM probe as the program:
// <root>/VELM/VELM and the template, <root>/DATEN with the family databases and the user's
// ADMIN row, <root>/PROJEKTE/DEMO01 with the demo project, and the settings store naming the
// family folder in <root>/config (the child's XDG_CONFIG_HOME).
struct DemoInstallation {
    QTemporaryDir dir;
    QString root = dir.path();
    QString program = root + QStringLiteral("/VELM/VELM");
    QString admin = root + QStringLiteral("/DATEN/ZADRIK.mdb");
    QString workingCopy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    DemoInstallation()
    {
        for (const char* folder : {"/VELM", "/DATEN", "/PROJEKTE/DEMO01", "/config"})
            QDir().mkpath(root + QLatin1String(folder));
        velm::FileOps::createFolder(root + QStringLiteral("/run"), true);
        if (!QFile::copy(QStringLiteral(VELM_START_PROBE), program))
            throw std::runtime_error("the start-up probe cannot be copied");
        using velm::test::createDatabase;
        createDatabase(root + QStringLiteral("/VELM/VELM.mdb"), QStringLiteral("project"));
        const QString user = velm::UserInfo::userName();
        auto quoted = [](QString t) { return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
        createDatabase(admin, QStringLiteral("admin"),
                       QStringLiteral("INSERT INTO ADMIN (BENUTZER, PROJEKTSPFAD, PROJEKT, BEARBEITER, PROG) "
                                      "VALUES (%1, %2, 'DEMO01', 'Demo-Laborant', 'TERRAV');")
                           .arg(quoted(user), quoted(root + QStringLiteral("/PROJEKTE"))));
        createDatabase(root + QStringLiteral("/DATEN/PELSAN.mdb"), QStringLiteral("presets"), demoSql("presets-data.sql"));
        createDatabase(root + QStringLiteral("/DATEN/TALWIX.mdb"), QStringLiteral("infosys"));
        createDatabase(root + QStringLiteral("/PROJEKTE/DEMO01/VELM.mdb"), QStringLiteral("project"), demoSql("project-data.sql"));
        QFile conf(root + QStringLiteral("/config/TERRAV.conf"));
        if (!conf.open(QIODevice::WriteOnly))
            throw std::runtime_error("the settings store cannot be written");
        conf.write(QStringLiteral("[Extras]\nDatenbankpfad=%1/DATEN\n").arg(root).toUtf8());
        conf.close();
        workingCopy = root + QStringLiteral("/BENUTZER/") + user + QStringLiteral("/VELM.mdb");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
    }

    static QString demoSql(const char* name)
    {
        QFile f(QStringLiteral(VELM_DEMO_DIR "/") + QLatin1String(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("demo data missing");
        return QString::fromUtf8(f.readAll());
    }

    // Runs a program to its end; false (with the reason) when it did not end well. `shown` is
    // the time from its start to the line it writes once its window is shown.
    bool run(const QString& executable, double& shown, std::string& why) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto t0 = std::chrono::steady_clock::now();
        p.start(executable, {});
        while (!p.canReadLine() && p.waitForReadyRead(30000)) {
        }
        shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const bool told = p.canReadLine() && p.readLine().trimmed() == "shown";
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            why = "did not end within 30 s";
            return false;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            why = "ended with exit code " + std::to_string(p.exitCode());
            return false;
        }
        if (!told) {
            why = "did not tell that its window was shown";
            return false;
        }
        return true;
    }
};

DemoInstallation& demo()
{
    static DemoInstallation d;
    return d;
}

void BM_Shell_Start_VelmToMainWindow(benchmark::State& state)
{
    DemoInstallation& d = demo();
    std::string why;
    // The bare program also runs once before every VELM run (not counted in VELM's time): the
    // counter "ratio" compares runs taken in turn, so that a change in the machine's load
    // between this case and the bare one does not show as a change of the ratio.
    // The counter "ratio_menus" compares with the bare window that also shows the menus and
    // the status bar, run in turn as well.
    double velm = 0;
    double bare = 0;
    double bareMenus = 0;
    for (auto _ : state) {
        double bareShown = 0;
        double bareMenusShown = 0;
        double velmShown = 0;
        if (!d.run(QStringLiteral(VELM_BARE_PROBE), bareShown, why)) {
            state.SkipWithError(("bare Qt " + why).c_str());
            break;
        }
        if (!d.run(QStringLiteral(VELM_BARE_MENUS_PROBE), bareMenusShown, why)) {
            state.SkipWithError(("bare Qt with menus " + why).c_str());
            break;
        }
        if (!d.run(d.program, velmShown, why)) {
            state.SkipWithError(("VELM " + why).c_str());
            break;
        }
        state.SetIterationTime(velmShown);
        velm += velmShown;
        bare += bareShown;
        bareMenus += bareMenusShown;
        // Quit ran the whole shut-down: the working copy is gone, so every start copies anew.
        if (QFile::exists(d.workingCopy)) {
            state.SkipWithError("the working copy was not removed at the end");
            break;
        }
    }
    if (bare > 0) {
        state.counters["bare_ms"] = 1e3 * bare / double(state.iterations());
        state.counters["ratio"] = velm / bare;
    }
    if (bareMenus > 0) {
        state.counters["bare_menus_ms"] = 1e3 * bareMenus / double(state.iterations());
        state.counters["ratio_menus"] = velm / bareMenus;
    }
    velm::Connection admin(d.admin);
    if (admin.scalar(QStringLiteral("SELECT PROG FROM ADMIN")).toString() != u"TERRAV")
        state.SkipWithError("ADMIN.PROG was not handed back");
}
BENCHMARK(BM_Shell_Start_VelmToMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Shell_Bare_QtMainWindow(benchmark::State& state)
{
    DemoInstallation& d = demo();
    std::string why;
    for (auto _ : state) {
        double shown = 0;
        if (!d.run(QStringLiteral(VELM_BARE_PROBE), shown, why)) {
            state.SkipWithError(("bare Qt " + why).c_str());
            break;
        }
        state.SetIterationTime(shown);
    }
}
BENCHMARK(BM_Shell_Bare_QtMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Shell_Bare_QtMenuWindow(benchmark::State& state)
{
    DemoInstallation& d = demo();
    std::string why;
    for (auto _ : state) {
        double shown = 0;
        if (!d.run(QStringLiteral(VELM_BARE_MENUS_PROBE), shown, why)) {
            state.SkipWithError(("bare Qt with menus " + why).c_str());
            break;
        }
        state.SetIterationTime(shown);
    }
}
BENCHMARK(BM_Shell_Bare_QtMenuWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- Panel 8: saving the entry window's input ---------------------------------------------

constexpr int kRecords = 200;
constexpr int kActive = 20;
constexpr int kTests = 100;
constexpr int kNewId = kRecords + 1;

// A working copy with 200 records (the first 20 active), and a main window on it that is
// not shown; its boxes are scripted.
struct SaveBenchDb {
    QTemporaryDir dir;
    std::shared_ptr<velm::ScriptedPrompter> boxes = std::make_shared<velm::ScriptedPrompter>();
    std::unique_ptr<velm::frmMAIN> main;
    QString path;

    SaveBenchDb()
    {
        velm::LocaleInfo::setCurrent(velm::LocaleInfo(QStringLiteral("de"), QLatin1Char(',')));
        path = velm::test::createDatabase(
            dir.path() + QStringLiteral("/VELM.mdb"), QStringLiteral("project"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'B-' || i, 'Probe ' || i, 0 FROM n;")
                .arg(kRecords));
        const QString presets =
            velm::test::createDatabase(dir.path() + QStringLiteral("/PELSAN.mdb"), QStringLiteral("presets"));
        main = std::make_unique<velm::frmMAIN>();
        velm::Session& s = main->session();
        s.cnnX = std::make_shared<velm::Connection>(velm::Connection::connectionText(path));
        s.cnnX_V = std::make_shared<velm::Connection>(velm::Connection::connectionText(presets));
        s.setPrompter(boxes);
        s.SPRACHE = 3;
        s.DEZIMALPUNKT = QStringLiteral(",");
    }
    ~SaveBenchDb()
    {
        main.reset();
        velm::LocaleInfo::setCurrent(velm::LocaleInfo());
    }
    // The record is new again and other records are active, as before a save.
    void reset() const
    {
        velm::Connection& c = *main->session().cnnX;
        c.execute(QStringLiteral("DELETE FROM E1 WHERE ID > %1").arg(kRecords));
        c.execute(QStringLiteral("DELETE FROM E2"));
        c.execute(QStringLiteral("UPDATE E1 SET AKT = (ID <= %1)").arg(kActive));
    }
};

// The cells of test i as the grid holds them (German number format).
QStringList saveCells(int i)
{
    return {QString::number(i), QStringLiteral("B%1").arg(i % 20), QStringLiteral("20,125"), QStringLiteral("120,5"),
            QStringLiteral("20,0"), QStringLiteral("100,375"), QStringLiteral("100,555"), QStringLiteral("45,000"),
            QStringLiteral("135,%1").arg(i % 1000, 3, 10, QLatin1Char('0')), QStringLiteral("20,%1").arg(i % 10)};
}

void BM_Shell_Panel8_Save100(benchmark::State& state)
{
    SaveBenchDb db;
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        db.main->mnuNEU->trigger();  // File/New
        velm::mdiEINGABE* entry = db.main->entryWindow();
        if (!entry) {
            state.SkipWithError("no entry window");
            break;
        }
        entry->txtKEN->setText(QStringLiteral("B-NEU"));
        entry->txtKOM->setText(QStringLiteral("Bohrung 7, 3,5 m"));
        velm::FlexGrid& g = *entry->msgFLX[0];
        g.setRows(g.FixedRows() + kTests);
        for (int i = 0; i < kTests; ++i) {
            const QStringList cells = saveCells(i);
            for (int c = 0; c < 10; ++c)
                g.setTextMatrix(g.FixedRows() + i, c, cells[c]);
        }
        state.ResumeTiming();
        db.main->stbMAIN_PanelClick(8);
        if (db.main->entryWindow()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    if (!db.boxes->boxes().empty())
        state.SkipWithError("a box was shown");
    if (db.main->session().cnnX->scalar(QStringLiteral("SELECT COUNT(*) FROM E2 WHERE ID = %1").arg(kNewId)).toLong() != kTests)
        state.SkipWithError("tests missing");
    state.SetItemsProcessed(state.iterations() * kTests);
}
BENCHMARK(BM_Shell_Panel8_Save100)->Unit(benchmark::kMillisecond);

// The same reads and writes bare: the lookup, the new ID, the E1 row and the 100 E2 rows (the
// same cell texts, converted with QString::toDouble), the flag, the other records cleared,
// the active records for panel 6; one transaction.
void BM_Shell_Bare_Save100(benchmark::State& state)
{
    SaveBenchDb db;
    sqlite3* h = db.main->session().cnnX->handle();
    const auto prepare = [h](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt* lookup = prepare("SELECT [ID] FROM [E1] WHERE [KEN]=? AND [ID]<>0 ORDER BY [ID]");
    sqlite3_stmt* largest = prepare("SELECT MAX([ID]) FROM [E1]");
    sqlite3_stmt* e1 = prepare("INSERT INTO [E1] ([ID],[KEN],[KOM],[AKT]) VALUES (?,?,?,1)");
    sqlite3_stmt* e2 = prepare("INSERT INTO [E2] ([ID],[VNR],[CKENN],[MC],[M3],[T1],[MW],[VC],[M2],[M1],[T2]) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* flag = prepare("UPDATE [A1] SET [BONEU]=1 WHERE [ID]=?");
    sqlite3_stmt* others = prepare("UPDATE [E1] SET [AKT]=0 WHERE [AKT]=1 AND [ID]<>?");
    sqlite3_stmt* active = prepare("SELECT [KEN],[KOM] FROM [E1] WHERE [AKT]=1 ORDER BY [KEN]");
    std::vector<QStringList> cells;
    for (int i = 0; i < kTests; ++i)
        cells.push_back(saveCells(i));
    for (auto _ : state) {
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
        sqlite3_bind_text(lookup, 1, "B-NEU", -1, SQLITE_STATIC);
        while (sqlite3_step(lookup) == SQLITE_ROW) {
        }
        sqlite3_reset(lookup);
        sqlite3_step(largest);
        const int id = sqlite3_column_int(largest, 0) + 1;
        sqlite3_reset(largest);
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(e1, 1, id);
        sqlite3_bind_text(e1, 2, "B-NEU", -1, SQLITE_STATIC);
        sqlite3_bind_text(e1, 3, "Bohrung 7, 3,5 m", -1, SQLITE_STATIC);
        sqlite3_step(e1);
        sqlite3_reset(e1);
        for (int i = 0; i < kTests; ++i) {
            const QStringList& c = cells[static_cast<std::size_t>(i)];
            sqlite3_bind_int(e2, 1, id);
            sqlite3_bind_int(e2, 2, i);
            const QByteArray ken = c[1].toUtf8();
            sqlite3_bind_text(e2, 3, ken.constData(), int(ken.size()), SQLITE_TRANSIENT);
            for (int k = 2; k < 10; ++k)
                sqlite3_bind_double(e2, k + 2, double(float(QString(c[k]).replace(',', '.').toDouble())));
            if (sqlite3_step(e2) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(e2);
        }
        sqlite3_bind_int(flag, 1, id);
        sqlite3_step(flag);
        sqlite3_reset(flag);
        sqlite3_bind_int(others, 1, id);
        sqlite3_step(others);
        sqlite3_reset(others);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        QStringList kens;
        while (sqlite3_step(active) == SQLITE_ROW)
            kens << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(active, 0)));
        sqlite3_reset(active);
        benchmark::DoNotOptimize(kens);
    }
    for (sqlite3_stmt* st : {lookup, largest, e1, e2, flag, others, active})
        sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kTests);
}
BENCHMARK(BM_Shell_Bare_Save100)->Unit(benchmark::kMillisecond);

}  // namespace
