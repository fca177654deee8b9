#!/usr/bin/env bash
# The layer check: it refuses a rules file that includes a widgets header or
# a window header of the project (written with quotes), a lower layer that
# includes a subsystem's header, accepts the same includes where the layers
# allow them, and passes on the sources.
set -u
top=$1
check="$top/scripts/check-layers"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/masters/ui" "$tmp/app" "$tmp/money" "$tmp/core" "$tmp/reportengine"
printf '#include <QString>\n#include <QPushButton>\n' >"$tmp/masters/bad.cpp"
printf '#include <QtPrintSupport/QPrinter>\n' >"$tmp/masters/bad2.h"
printf '#include <QLabel>\n' >"$tmp/masters/ui/window.cpp"
printf '#include <QMainWindow>\n' >"$tmp/app/main.cpp"
printf '#include <QSqlQuery>\n#include "core/formats.h"\n#include "reportengine/report.h"\n' >"$tmp/masters/fine.cpp"
printf '#include "masters/persons.h"\n#include "money/ui/frmcheques.h"\n' >"$tmp/money/bad3.cpp"
printf '#include "ui/dialogs.h"\n' >"$tmp/money/bad4.h"
printf '#include "money/dmcash.h"\n' >"$tmp/core/bad5.cpp"
printf '#include "reports/prnr1.h"\n' >"$tmp/reportengine/bad6.cpp"
printf '#include "masters/ui/frmpersons.h"\n#include "ui/dialogs.h"\n' >"$tmp/masters/ui/window2.cpp"

out=$(bash "$check" "$tmp")
status=$?
fail=0
[ "$status" -eq 1 ] || { echo "expected exit 1 on a widgets include, got $status"; fail=1; }
grep -q '^masters/bad.cpp: #include <QPushButton>' <<<"$out" || { echo "bad.cpp not reported"; fail=1; }
grep -q '^masters/bad2.h: #include <QtPrintSupport/QPrinter>' <<<"$out" || { echo "bad2.h not reported"; fail=1; }
for bad in 'money/bad3.cpp: #include "money/ui/frmcheques.h"' 'money/bad4.h: #include "ui/dialogs.h"' \
           'core/bad5.cpp: #include "money/dmcash.h"' 'reportengine/bad6.cpp: #include "reports/prnr1.h"'; do
  grep -qF "$bad" <<<"$out" || { echo "not reported: $bad"; fail=1; }
done
if grep -q -e 'window.cpp' -e 'window2.cpp' -e 'main.cpp' -e 'fine.cpp' -e 'masters/persons.h' <<<"$out"; then
  echo "a window, app or plain include was reported:"; echo "$out"; fail=1
fi
if ! bash "$check" "$top/src"; then
  echo "the sources have widgets headers in rules folders"; fail=1
fi
[ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$fail"
