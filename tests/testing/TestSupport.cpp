// Every test gets its own temporary folder as working directory, and fresh platform state.
#include "testing/TestSupport.h"

#include "testing/FreshPlatform.h"
#include "testing/ScriptedBoxes.h"
#include "platform/core/VbError.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace velm::test {

namespace {
// Null outside a test, which is what makes tempDir() fall back to the system's temporary folder.
std::unique_ptr<QTemporaryDir> g_dir;
QString g_startDir;

class PerTestFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_dir = std::make_unique<QTemporaryDir>();
        // Comes before the start hooks, so a hook that uses relative paths already works in the
        // new folder.
        QDir::setCurrent(g_dir->path());
        for (const auto& hook : startHooks())
            hook(g_dir->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // The end hooks run while the test's folder still exists and is current.
        for (const auto& hook : endHooks())
            hook();
        // Step out first: Windows refuses to remove a directory that is some process's working
        // directory.
        QDir::setCurrent(g_startDir);
        g_dir.reset();
    }
};
}  // namespace

QString tempDir() { return g_dir ? g_dir->path() : QDir::tempPath(); }

std::vector<std::function<void(const QString&)>>& startHooks()
{
    // Built on first call, so hooks can be registered even during static initialisation.
    static std::vector<std::function<void(const QString&)>> h;
    return h;
}

std::vector<std::function<void()>>& endHooks()
{
    static std::vector<std::function<void()>> h;
    return h;
}

int errorOf(const std::function<void()>& f)
{
    // Exceptions other than VbError pass through to the caller.
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

void installTestSupport()
{
    g_startDir = QDir::currentPath();
    installFreshPlatform();
    installScriptedBoxes();
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestFolder);
}

}  // namespace velm::test
