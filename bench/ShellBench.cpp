// The shell's file work and start-up, each beside its bare baseline in the same run:
// - the working copy of a 50 MB project database made at start (WorkingCopy::make) and saved
//   back (WorkingCopy::saveBack through its open connection), beside copying the same file with
//   /bin/cp, run as a process;
// - the start of VELM to its shown main window on a demo installation, and its Quit, beside a
//   bare Qt program that shows a QMainWindow with a QMdiArea; both as whole processes, and
//   also taken in turn within the VELM case for their ratio.
#include "testing/FixtureDb.h"
#include "platform/db/Connection.h"
#include "platform/core/FileOps.h"
#include "platform/core/UserInfo.h"
#include "shell/WorkingCopy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

// A project database of about 50 MB (50,000 records with 1,000 bytes of comment each) and a
// working copy made from it, built once for all cases.
struct BigProject {
    QTemporaryDir dir;
    QString project;
    QString workingCopy;
    BigProject()
    {
        project = dir.path() + QStringLiteral("/PROJEKTE/TE0001.00/VELM.mdb");
        workingCopy = dir.path() + QStringLiteral("/BENUTZER/BENCH/VELM.mdb");
        QDir().mkpath(velm::FileOps::parentFolder(project));
        QDir().mkpath(velm::FileOps::parentFolder(workingCopy));
        velm::test::createDatabase(
            project, QStringLiteral("project"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                           "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'P' || i, hex(randomblob(500)), 0 FROM n;"));
    }
};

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

    // Runs a program to its end; false (with the reason) when it did not end well.
    bool run(const QString& executable, std::string& why) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(executable, {});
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
    double velm = 0;
    double bare = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!d.run(QStringLiteral(VELM_BARE_PROBE), why)) {
            state.SkipWithError(("bare Qt " + why).c_str());
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!d.run(d.program, why)) {
            state.SkipWithError(("VELM " + why).c_str());
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(seconds);
        velm += seconds;
        bare += std::chrono::duration<double>(t1 - t0).count();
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
        if (!d.run(QStringLiteral(VELM_BARE_PROBE), why)) {
            state.SkipWithError(("bare Qt " + why).c_str());
            break;
        }
    }
}
BENCHMARK(BM_Shell_Bare_QtMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
