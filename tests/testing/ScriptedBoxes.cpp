/*
 * Keeps one current ScriptedPrompter and replaces it at the start of each test, so that queued
 * answers and failures do not pass from one test to the next.
 */
#include "testing/ScriptedBoxes.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace velm::test {

namespace {
std::shared_ptr<ScriptedPrompter>& current()
{
    static std::shared_ptr<ScriptedPrompter> p = std::make_shared<ScriptedPrompter>();
    return p;
}
}  // namespace

ScriptedPrompter& boxes() { return *current(); }
std::shared_ptr<ScriptedPrompter> sharedBoxes() { return current(); }

void installScriptedBoxes()
{
    startHooks().push_back([](const QString&) {
        current() = std::make_shared<ScriptedPrompter>();
        current()->setFailureHook([](const QString& failure) { ADD_FAILURE() << failure.toStdString(); });
    });
    endHooks().push_back([] {
        current()->finish();
        // Must follow finish(), which reports left-over answers through this hook. A prompter
        // still held elsewhere then adds no failure to a later test.
        current()->setFailureHook({});
    });
}

}  // namespace velm::test
