// Lock files within one process (each LockFile opens the file for itself, so two of them meet
// as two processes would); between processes the shell's tests of several sessions.
#include "testing/TestSupport.h"
#include "platform/core/LockFile.h"
#include "platform/core/ProcessInfo.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace velm;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

}  // namespace

TEST(LockFile, HeldUntilReleasedAndStaleWithoutAHolder)
{
    const QString path = test::tempDir() + QStringLiteral("/VELM.mdb.lock");
    EXPECT_EQ(LockFile::inspect(path), LockFile::State::Free);

    LockFile a;
    ASSERT_EQ(a.take(path, LockFile::Holder::current(QStringLiteral("ANNA"))), LockFile::State::Free);
    LockFile::Holder seen;
    EXPECT_EQ(LockFile::inspect(path, &seen), LockFile::State::Held);
    EXPECT_EQ(seen.user, QStringLiteral("ANNA"));
    EXPECT_EQ(seen.host, ProcessInfo::hostName());
    EXPECT_EQ(seen.process, ProcessInfo::currentId());

    LockFile b;
    seen = {};
    EXPECT_EQ(b.take(path, LockFile::Holder::current(QStringLiteral("BERT")), &seen), LockFile::State::Held);
    EXPECT_EQ(seen.user, QStringLiteral("ANNA"));
    EXPECT_FALSE(b.held());

    a.release();
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(b.take(path, LockFile::Holder::current(QStringLiteral("BERT"))), LockFile::State::Free);
    b.release();

    // A file left behind, garbage and all, holds nothing and is taken over.
    writeFile(path, QByteArray("\x00\xff\nuser\n=x\n", 12));
    EXPECT_EQ(LockFile::inspect(path, &seen), LockFile::State::Free);
    EXPECT_TRUE(seen.user.isEmpty());
    ASSERT_EQ(a.take(path, LockFile::Holder::current(QStringLiteral("ANNA"))), LockFile::State::Free);
    EXPECT_TRUE(contentOf(path).startsWith("user=ANNA\n"));

    // A release never removes a file that is no longer the one it held.
    QFile::remove(path);
    writeFile(path, "user=CARL\n");
    a.release();
    EXPECT_EQ(contentOf(path), QByteArray("user=CARL\n"));
}

TEST(LockFile, TakenWhileAnotherStartLooksAtItAndRemovesStaleLocks)
{
    // Another session's start goes through the lock files of the project folder, removing the
    // stale ones, while this session takes and gives up its own: the take never fails, and the
    // file it holds is never removed under it.
    const QString path = test::tempDir() + QStringLiteral("/VELM.mdb.ANNA@lab1@42.lock");
    std::atomic<bool> stop{false};
    std::thread sweeper([&] {
        while (!stop)
            if (LockFile::inspect(path) == LockFile::State::Free)
                LockFile::removeIfStale(path);
    });
    int refused = 0, lost = 0;
    for (int i = 0; i < 3000; ++i) {
        LockFile mine;
        if (mine.take(path, LockFile::Holder::current(QStringLiteral("ANNA"))) != LockFile::State::Free) {
            ++refused;
            continue;
        }
        if (LockFile::inspect(path) != LockFile::State::Held)
            ++lost;
    }
    stop = true;
    sweeper.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(lost, 0);
}
