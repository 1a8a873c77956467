#!/usr/bin/env bash
# Installs what is missing, builds VELM, lays out a demo installation in demo/ (when there is
# none yet) and starts VELM on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
scripts/make-demo.sh build "$PWD/demo"
exec "$PWD/demo/VELM/VELM"
