#!/usr/bin/env bash
# Lays out a demo installation:  scripts/make-demo.sh <build folder> <target folder>
#   <target>/VELM/          the program, the empty project template, the help VELM.html and the
#                           documents VELM.odt (ReadMe) and VELM_H.odt (Notes)
#   <target>/DATEN/         family databases: ADMIN row for the current user, presets, information system
#   <target>/PROJEKTE/DEMO01/VELM.mdb   a demo project with three records
#   <target>/PROJEKTE/DEMO02/VELM.mdb   a second project with two records, to transfer records
#                           to and from (one identifier is also in DEMO01)
# An existing installation keeps its databases; the program is always refreshed. The settings
# store gets the family folder when it names none yet, or one that no longer exists (a demo
# that was moved or made again elsewhere); so does the user's ADMIN row for its projects folder.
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
else
  "$mkdb" --projects-folder "$target/DATEN/ZADRIK.mdb" "$user" "$target/PROJEKTE"
fi
[ -f "$target/DATEN/PELSAN.mdb" ] || "$mkdb" "$target/DATEN/PELSAN.mdb" "$schema/presets.sql" "$demo/presets-data.sql"
[ -f "$target/DATEN/TALWIX.mdb" ] || "$mkdb" "$target/DATEN/TALWIX.mdb" "$schema/infosys.sql"
[ -f "$target/PROJEKTE/DEMO01/VELM.mdb" ] || "$mkdb" "$target/PROJEKTE/DEMO01/VELM.mdb" "$schema/project.sql" "$demo/project-data.sql"
if [ ! -f "$target/PROJEKTE/DEMO02/VELM.mdb" ]; then
  mkdir -p "$target/PROJEKTE/DEMO02"
  second="$(mktemp)"
  cat > "$second" <<'SQL'
INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (1, 'B7/3,0-3,3', 'Kies, sandig, grau', 1);
INSERT INTO E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) VALUES (1, 0, 'P2', 30.917, NULL, NULL, NULL, 99.874, 58.917, 148.104, 20.0);
INSERT INTO E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) VALUES (1, 1, 'P3', 32.205, NULL, NULL, NULL, 100.341, 59.705, 149.565, 21.0);
INSERT INTO E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) VALUES (1, 2, 'P4', 29.766, NULL, NULL, NULL, 100.027, 56.566, 146.336, 19.0);
INSERT INTO E1 (ID, KEN, KOM, AKT) VALUES (2, 'B2/2,0-2,4', 'Feinsand, schluffig, grau', 0);
INSERT INTO E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) VALUES (2, 0, 'P3', 32.205, NULL, NULL, NULL, 100.341, 59.996, 149.647, 21.2);
INSERT INTO E2 (ID, VNR, CKENN, MC, M3, T1, MW, VC, M2, M1, T2) VALUES (2, 1, 'P4', 29.766, NULL, NULL, NULL, 100.027, 57.671, 147.015, 20.4);
SQL
  "$mkdb" "$target/PROJEKTE/DEMO02/VELM.mdb" "$schema/project.sql" "$second"
  rm -f "$second"
fi

conf="${XDG_CONFIG_HOME:-$HOME/.config}/TERRAV.conf"
if ! grep -qs '^Datenbankpfad=' "$conf"; then
  mkdir -p "$(dirname "$conf")"
  printf '[Extras]\nDatenbankpfad=%s\n' "$target/DATEN" >> "$conf"
else
  named="$(sed -n 's/^Datenbankpfad=//p' "$conf" | head -n 1)"
  if [ ! -f "$named/ZADRIK.mdb" ]; then
    echo "The settings named the family folder $named, which no longer exists: now $target/DATEN"
    fixed="$(mktemp)"
    DATEN="$target/DATEN" awk '/^Datenbankpfad=/ && !done { print "Datenbankpfad=" ENVIRON["DATEN"]; done = 1; next } { print }' \
      "$conf" > "$fixed"
    cat "$fixed" > "$conf"
    rm -f "$fixed"
  fi
fi
echo "Demo installation in $target"
