// File/Save's copy back of a 50 MB working copy with everything a save checks (the temporary
// files of ended saves, the project database's stamp before and while it is replaced, the
// stamps in the marker), beside cp followed by sync of the same file, as processes, in the
// same run. The save case also takes the baseline in turn with each save and reports the ratio.
#include "BigProject.h"
#include "platform/core/FileOps.h"
#include "shell/WorkingCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// The 50 MB project, its working copy made by WorkingCopy::make (with its marker) and open,
// built once for both cases.
struct SaveBackProject : BigProject {
    QString baseline = project + QStringLiteral(".cp");
    velm::WorkingCopy copy{workingCopy};

    SaveBackProject()
    {
        copy.make(project);
        copy.open();
    }
    ~SaveBackProject() { QFile::remove(baseline); }
};

SaveBackProject& saveBackProject()
{
    static SaveBackProject p;
    return p;
}

void run(const QString& program, const QStringList& arguments)
{
    if (QProcess::execute(program, arguments) != 0)
        throw std::runtime_error("a baseline command failed");
}

// cp of the working copy beside the project database, then sync of that file.
void cpSync(const SaveBackProject& p)
{
    run(QStringLiteral("/bin/cp"), {p.workingCopy, p.baseline});
    run(QStringLiteral("/bin/sync"), {p.baseline});
}

void BM_SaveBack_WorkingCopy50MB(benchmark::State& state)
{
    SaveBackProject& p = saveBackProject();
    // The checks ask nothing here: the project database is this copy's own.
    const velm::WorkingCopy::ReplaceQuestion ask = [] { return false; };
    double saves = 0, baselines = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!p.copy.mayReplaceProject(p.project, ask) || !p.copy.saveBack(p.project, ask))
            state.SkipWithError("the save did not replace the project database");
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        saves += seconds;
        t.restart();
        cpSync(p);
        baselines += double(t.nsecsElapsed()) / 1e9;
    }
    state.counters["MB"] = double(QFile(p.project).size()) / 1e6;
    if (baselines > 0)
        state.counters["ratio"] = saves / baselines;
}
BENCHMARK(BM_SaveBack_WorkingCopy50MB)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SaveBack_Bare_CpSync50MB(benchmark::State& state)
{
    SaveBackProject& p = saveBackProject();
    for (auto _ : state)
        cpSync(p);
    state.counters["MB"] = double(QFile(p.baseline).size()) / 1e6;
}
BENCHMARK(BM_SaveBack_Bare_CpSync50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
