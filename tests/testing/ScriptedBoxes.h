#pragma once
// Every test gets a fresh scripted prompter. A box the test did not queue an answer for fails
// the test at once (and gets its way out, Cancel or the empty text); answers left over fail
// it at its end.

#include "testing/ScriptedPrompter.h"

#include <memory>

namespace velm::test {

// This test's prompter: queue answers with boxes().answer(...) / boxes().type(...).
ScriptedPrompter& boxes();
// The same prompter, to hand to a Session (setPrompter) or another owner.
std::shared_ptr<ScriptedPrompter> sharedBoxes();

// Registers the start and end hooks; the test main calls it once.
void installScriptedBoxes();

}  // namespace velm::test
