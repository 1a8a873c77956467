#!/bin/sh
# Builds the libFuzzer target of the logger import with clang and the address and
# undefined-behaviour sanitizers, then runs it (not part of CI).
#   tests/fuzz/run-import-fuzz.sh [seconds]     default 600
# The build folder is /tmp/build-import-fuzz unless VELM_FUZZ_BUILD names another.
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELM_FUZZ_BUILD:-/tmp/build-import-fuzz}
seconds=${1:-600}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --parallel 4 --target velm_grid

clang++ -std=c++20 -g -O1 -fPIC $sanitizers -fsanitize=fuzzer -I"$src/src" \
  "$src/tests/fuzz/ImportFuzz.cpp" \
  "$build/libvelm_grid.a" "$build/libvelm_data.a" "$build/libvelm_session.a" \
  "$build/libvelm_platform_grid.a" "$build/libvelm_platform_draw.a" "$build/libvelm_platform_db.a" \
  "$build/libvelm_platform_core.a" \
  $(pkg-config --cflags --libs Qt6PrintSupport Qt6Widgets Qt6Gui Qt6Core sqlite3) \
  -o "$build/import_fuzz"

# Seeds: the test files of the three layouts behind configuration bytes that suit them.
corpus="$build/corpus"
mkdir -p "$corpus"
data="$src/tests/grid/data"
seed() { name=$1; shift; { printf "$@"; cat "$data/$name"; } >"$corpus/seed-$name-$(printf "$@" | od -An -tx1 | tr -d ' \n')"; }
seed blocks-crlf.txt '\001\000\004\003\000\000\001\006\001\001\000\000\000\002\002\000\002\000\003\003\000\000\000\004\005\000\000\000\003\000\000\000\000\377'
seed blocks-crlf.txt '\000\000\004\001\001\000\000\004\001\001\000\000\000\002\002\000\002\000\003\003\000\000\000\004\005\000\000\000\377'
seed lines-lf.txt '\001\001\003\001\002\000\001\001\004\000\004\000\000\000\001\005\000\000\000\002\003\000\000\001\003\002\000\002\000\377'
seed cycles-crlf.txt '\001\002\002\000\001\000\000\000\003\000\001\000\000\000\001\003\000\000\000\002\002\000\002\000\377'

"$build/import_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 "$corpus"
