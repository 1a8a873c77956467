#pragma once
// Helpers shared by the tests.

#include <QString>

#include <functional>
#include <vector>

namespace velm::test {

// The current test's own temporary folder (also the working directory during the test).
QString tempDir();

// Called with the test's folder before every test, and after every test; support code
// registers here what each test needs fresh (settings file, scripted boxes, ...).
std::vector<std::function<void(const QString&)>>& startHooks();
std::vector<std::function<void()>>& endHooks();

// The number of the run-time error that f raises; 0 when it raises none.
int errorOf(const std::function<void()>& f);

// Installs the per-test folder and the fresh platform state; the test main calls it once.
void installTestSupport();

}  // namespace velm::test
