#!/usr/bin/env bash
# Lays out a demo installation:  scripts/make-demo.sh <build folder> <target folder>
#   <target>/VELM/          the program, the empty project template, the help VELM.html and the
#                           documents VELM.odt (ReadMe) and VELM_H.odt (Notes)
#   <target>/DATEN/         family databases: ADMIN row for the current user, presets, information system
#   <target>/PROJEKTE/DEMO01/VELM.mdb   a demo project with three records
# An existing installation keeps its databases; the program is always refreshed. The settings
# store gets the family folder when it names none yet.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
target="$2"
mkdb="$build/resources/schema/velm_make_db"
schema="$src/resources/schema"
demo="$src/resources/demo"

mkdir -p "$target/VELM" "$target/DATEN" "$target/PROJEKTE/DEMO01"
cp -f "$build/VELM" "$target/VELM/VELM"
cp -f "$build/VELM.mdb" "$target/VELM/VELM.mdb"
for doc in VELM.html VELM.odt VELM_H.odt; do
  cp -f "$build/$doc" "$target/VELM/$doc"
done

user="$(id -un)"
user="${user^^}"
sql_text() { printf "%s" "$1" | sed "s/'/''/g"; }

if [ ! -f "$target/DATEN/ZADRIK.mdb" ]; then
  admin="$(mktemp)"
  printf "INSERT INTO ADMIN (BENUTZER, PROJEKTSPFAD, PROJEKT, BEARBEITER, PROG) VALUES ('%s', '%s', 'DEMO01', 'Demo-Laborant', 'TERRAV');\n" \
    "$(sql_text "$user")" "$(sql_text "$target/PROJEKTE")" > "$admin"
  "$mkdb" "$target/DATEN/ZADRIK.mdb" "$schema/admin.sql" "$admin"
  rm -f "$admin"
fi
[ -f "$target/DATEN/PELSAN.mdb" ] || "$mkdb" "$target/DATEN/PELSAN.mdb" "$schema/presets.sql" "$demo/presets-data.sql"
[ -f "$target/DATEN/TALWIX.mdb" ] || "$mkdb" "$target/DATEN/TALWIX.mdb" "$schema/infosys.sql"
[ -f "$target/PROJEKTE/DEMO01/VELM.mdb" ] || "$mkdb" "$target/PROJEKTE/DEMO01/VELM.mdb" "$schema/project.sql" "$demo/project-data.sql"

conf="${XDG_CONFIG_HOME:-$HOME/.config}/TERRAV.conf"
if ! grep -qs '^Datenbankpfad=' "$conf"; then
  mkdir -p "$(dirname "$conf")"
  printf '[Extras]\nDatenbankpfad=%s\n' "$target/DATEN" >> "$conf"
fi
echo "Demo installation in $target"
