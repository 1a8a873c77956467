#pragma once
// Puts the platform services into their test state before every test: a settings file of the
// test's own in its folder, no injected file faults, instant recorded pauses, recorded process
// starts, the default mouse pointer, the system's login name and the locale before start-up
// (no language: German texts; "." as decimal separator). Tests set what they need on top.

namespace velm::test {

// Registers the start hook; the test main calls it once.
void installFreshPlatform();

}  // namespace velm::test
