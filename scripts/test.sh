#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs every test; then builds the
# development-mode option (VELM_DEVELOPMENT) in a second folder and runs the tests that
# depend on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"

rm -rf build-test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test --parallel "$jobs"
(cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

# The test executables whose sources ask for the option: tests/<folder>/... is test_<folder>.
mapfile -t dev_tests < <(grep -rl --include='*.cpp' --include='*.h' 'VELM_DEVELOPMENT' tests |
  grep -v '^tests/testing/' | xargs -n1 dirname | sort -u | sed 's|^tests/||; s|/|_|g; s|^|test_|')
rm -rf build-dev
cmake -S . -B build-dev -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_DEVELOPMENT=ON
cmake --build build-dev --parallel "$jobs" --target VELM "${dev_tests[@]}"
(cd build-dev && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" \
  -R "^($(IFS='|'; echo "${dev_tests[*]}"))\$")
