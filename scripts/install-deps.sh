#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running VELM need, only those
# that are missing. Works as root or through sudo.
set -euo pipefail

# poppler-utils: the tests read printed pages back from their PDF files (pdftotext, pdftoppm);
# unzip: they read the text documents (ODF files are zip archives) back.
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libsqlite3-dev fonts-liberation2
          libgtest-dev libgmock-dev libbenchmark-dev poppler-utils unzip)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages: ${missing[*]} - run this script as root or install sudo." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
