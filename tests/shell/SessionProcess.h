#pragma once
// A VELM session in a process of its own, on an installation the test laid out: this test
// executable run again with the filter of the session runner (SessionRunner in SeveralSessionsTest.cpp),
// told by its environment who it is and what to do. It writes what happened to a file, one
// line each: "loaded 1|0", "box <title> <text> <answer>" (tabs between, line breaks as \n),
// "saved 1|0", "ended"; and touches "<file>.ready.<n>" after its n-th save of a save loop.
//
// Steps (separated by ';'): start | add:<KEN> (a record, the project marked changed) | save |
// saveloop (saves until killed) | await:<file> (waits until it exists) | signal:<file> | quit.

#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace velm::test {

inline const char* const kChildFilter = "--gtest_filter=SessionRunner.DISABLED_Session";

struct SessionProcess {
    QString out;
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    // root: the installation; answers: "Yes,No,..." for the boxes in their order (OK boxes need none).
    void start(const QString& root, const QString& user, const QString& language, const QString& steps,
               const QString& answers = {})
    {
        static int n = 0;
        out = tempDir() + QStringLiteral("/session-%1.txt").arg(++n);
        QFile::remove(out);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELM_CHILD_ROOT"), root);
        env.insert(QStringLiteral("VELM_CHILD_USER"), user);
        env.insert(QStringLiteral("VELM_CHILD_LANG"), language);
        env.insert(QStringLiteral("VELM_CHILD_STEPS"), steps);
        env.insert(QStringLiteral("VELM_CHILD_ANSWERS"), answers);
        env.insert(QStringLiteral("VELM_CHILD_OUT"), out);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_also_run_disabled_tests"), QString::fromLatin1(kChildFilter)});
        ASSERT_TRUE(process->waitForStarted(5000));
    }

    QStringList lines() const
    {
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The boxes it showed, as "<title>\t<text>" with real line breaks.
    QStringList boxes() const
    {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(QLatin1String("box\t"))) {
                const QStringList parts = l.split(QLatin1Char('\t'));
                out << parts.value(1) + QLatin1Char('\t') + QString(parts.value(2)).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            }
        return out;
    }
    bool waitForLine(const QString& line, int ms = 20000) const
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (lines().contains(line))
                return true;
            if (process->state() != QProcess::Running)
                return lines().contains(line);
            QThread::msleep(5);
        }
        return false;
    }
    // Waits for the end; true when it ended by itself with exit code 0.
    bool finished(int ms = 30000)
    {
        if (!process->waitForFinished(ms))
            return false;
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    }
    void kill()
    {
        process->kill();
        process->waitForFinished(5000);
    }
    ~SessionProcess()
    {
        if (process->state() != QProcess::NotRunning)
            kill();
    }
};

inline void touchFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

}  // namespace velm::test
