#!/usr/bin/env bash
# The install tree: both programs, the collation extension, the menu entry,
# the icon, the software-centre description and the help pages, with the
# desktop file and the description valid. Usage: test_install.sh BUILD-DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/usr" >/dev/null

fail=0
for f in usr/bin/varelo usr/bin/varelo-admin \
         usr/share/applications/varelo.desktop \
         usr/share/icons/hicolor/scalable/apps/varelo.svg \
         usr/share/metainfo/io.github.varelo.Varelo.metainfo.xml \
         usr/share/doc/varelo/help/1000.html; do
  if [ ! -e "$tmp/$f" ]; then echo "missing: $f"; fail=1; fi
done
ext=$(find "$tmp/usr/lib" -name vfold.so 2>/dev/null | head -1)
[ -n "$ext" ] || { echo "missing: the vfold.so extension"; fail=1; }

grep -q '^Name\[el\]=Varelo — Οικονομική Παρακολούθηση Εργων$' "$tmp/usr/share/applications/varelo.desktop" \
  || { echo "the Greek menu name is not the program's"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/usr/share/applications/varelo.desktop" || fail=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$tmp/usr/share/metainfo/io.github.varelo.Varelo.metainfo.xml" >"$tmp/as.txt" 2>&1 \
    || { cat "$tmp/as.txt"; fail=1; }
fi
# Both programs answer --version without a screen.
for p in varelo varelo-admin; do
  out=$(env -u DISPLAY QT_QPA_PLATFORM= "$tmp/usr/bin/$p" --version)
  [[ "$out" =~ ^$p\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "$p --version: $out"; fail=1; }
done
exit "$fail"
