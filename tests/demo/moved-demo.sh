#!/usr/bin/env bash
# The README's run path on a demo installation that was moved: make-demo.sh lays the demo out,
# the demo folder moves, make-demo.sh runs again, and VELM starts on it (its start-up gets past
# the launcher hand-off and the project folder, to the working copy). Settings and HOME are the
# test's own.  moved-demo.sh <source folder> <build folder>
set -euo pipefail
src="$1"
build="$2"
tmp="$(mktemp -d)"
velm=""
cleanup() {
  if [ -n "$velm" ] && kill -0 "$velm" 2>/dev/null; then
    kill -TERM "$velm" 2>/dev/null || true
    sleep 0.5
    kill -KILL "$velm" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
user="$(id -un)"
user="${user^^}"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the demo's VELM and waits until its start-up has made the working copy.
starts() {
  local demo="$1" copy="$1/BENUTZER/$user/VELM.mdb"
  rm -f "$copy"
  "$demo/VELM/VELM" >/dev/null 2>&1 &
  velm=$!
  for _ in $(seq 1 300); do
    [ -f "$copy" ] && break
    kill -0 "$velm" 2>/dev/null || break
    sleep 0.1
  done
  [ -f "$copy" ] || fail "VELM in $demo did not get to its working copy"
  kill -TERM "$velm"
  wait "$velm" || true
  velm=""
}

"$src/scripts/make-demo.sh" "$build" "$tmp/demo" >/dev/null
starts "$tmp/demo"

mv "$tmp/demo" "$tmp/moved"
"$src/scripts/make-demo.sh" "$build" "$tmp/moved" >/dev/null
grep -qx "Datenbankpfad=$tmp/moved/DATEN" "$XDG_CONFIG_HOME/TERRAV.conf" || fail "settings still name the old family folder"
starts "$tmp/moved"

# A family folder that exists is left as the settings name it.
mkdir -p "$tmp/other"
"$src/scripts/make-demo.sh" "$build" "$tmp/other/demo" >/dev/null
grep -qx "Datenbankpfad=$tmp/moved/DATEN" "$XDG_CONFIG_HOME/TERRAV.conf" || fail "settings of an existing family folder changed"
echo "ok"
