#!/usr/bin/env bash
# The layer check: it refuses a rules file that includes a widgets header,
# accepts the same include in a window folder, and passes on the sources.
set -u
top=$1
check="$top/scripts/check-layers"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/masters/ui" "$tmp/app"
printf '#include <QString>\n#include <QPushButton>\n' >"$tmp/masters/bad.cpp"
printf '#include <QtPrintSupport/QPrinter>\n' >"$tmp/masters/bad2.h"
printf '#include <QLabel>\n' >"$tmp/masters/ui/window.cpp"
printf '#include <QMainWindow>\n' >"$tmp/app/main.cpp"
printf '#include <QSqlQuery>\n#include "ui/dialogs.h"\n' >"$tmp/masters/fine.cpp"

out=$(bash "$check" "$tmp")
status=$?
fail=0
[ "$status" -eq 1 ] || { echo "expected exit 1 on a widgets include, got $status"; fail=1; }
grep -q '^masters/bad.cpp: #include <QPushButton>' <<<"$out" || { echo "bad.cpp not reported"; fail=1; }
grep -q '^masters/bad2.h: #include <QtPrintSupport/QPrinter>' <<<"$out" || { echo "bad2.h not reported"; fail=1; }
if grep -q -e 'window.cpp' -e 'main.cpp' -e 'fine.cpp' <<<"$out"; then
  echo "a window, app or plain include was reported:"; echo "$out"; fail=1
fi
if ! bash "$check" "$top/src"; then
  echo "the sources have widgets headers in rules folders"; fail=1
fi
[ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$fail"
