#!/usr/bin/env bash
# The Win32 window under Wine and Xvfb. First its tests in their own process
# (tests/windows/form1_win32_test.cpp), which read each control back: the result's path in the
# report, the file lists after a run, 開く through the opener hook, a dropped drawing, the
# layout at 96 and 144 DPI, a window made larger and maximised. Then the program itself,
# driven from the keyboard as a person would: started with a drawing in a folder with a
# Japanese name on its command line, converts it to the default workbook with Alt+A; chooses
# the Shift_JIS CSV with Alt+F and the arrow keys (kept in the registry), types the names
# through the access keys, converts again and checks the CSV and the caption; then makes a run
# fail, closes the message box, and checks that the window is still there and converts again,
# also once made larger. Needs a build made by scripts/build-windows (build-windows/).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-windows
. "$root/tests/ui/windows_display.sh"

work=$(mktemp -d)
cleanup() {
  stop_display
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "form1_windows_test: $*" >&2
  exit 1
}

folder="$work/図面"
mkdir "$folder"
cp "$root/tests/data/two_tables.dxf" "$folder/plan.dxf"
# From where CTest starts the suites, which read their fixtures from there. Through a file: a
# Wine service the tests start would hold a pipe open.
if ! (cd "$root/tests" && "$root/scripts/wine-exec" "$build/tests/windows/window_win32_tests.exe" \
  </dev/null >"$work/window_tests.out" 2>&1); then
  cat "$work/window_tests.out" >&2
  fail "the window's tests failed"
fi
echo "ok: the window's tests in their own process: $(grep -c '^\[       OK \]' "$work/window_tests.out") passed"

# No output choice remembered from an earlier run: the window starts with the workbook.
"$root/scripts/wine-exec" reg delete 'HKCU\Software\dxf2csv' /f >/dev/null 2>&1 || true
# Started elsewhere, with the drawing on the command line as Explorer's "Open with" gives it.
cd "$work"
"$root/scripts/wine-exec" "$build/dxf2csv-gui.exe" "$(winepath -w "$folder/plan.dxf")" >/dev/null 2>&1 &

window=$(window_named "DXF内容表示" || true)
[ -n "$window" ] || fail "no window captioned DXF内容表示"
keys() { xdotool windowfocus --sync "$window" key --delay 50 "$@"; }
type_text() { xdotool windowfocus --sync "$window" type --delay 30 "$1"; }

keys alt+a
[ -n "$(window_named "ファイル操作" 30 || true)" ] || fail "the caption did not become ファイル操作"
for _ in $(seq 50); do [ -f "$folder/plan.dxf.xlsx" ] && break; sleep 0.2; done
[ "$(head -c 2 "$folder/plan.dxf.xlsx" 2>/dev/null)" = PK ] || fail "no workbook plan.dxf.xlsx beside the drawing"
echo "ok: the drawing on the command line was chosen and Alt+A wrote the workbook plan.dxf.xlsx"

# Alt+F and two steps down: the Shift_JIS CSV, remembered in the registry.
keys alt+f Down Down
for _ in $(seq 50); do
  stored=$("$root/scripts/wine-exec" reg query 'HKCU\Software\dxf2csv' /v OutputFormat 2>/dev/null | tr -d '\r' || true)
  case $stored in *csv-cp932*) break ;; esac
  sleep 0.2
done
case $stored in *csv-cp932*) ;; *) fail "the registry does not hold the choice csv-cp932: $stored" ;; esac
keys alt+a
for _ in $(seq 50); do [ -f "$folder/plan.dxf.csv" ] && break; sleep 0.2; done
cmp -s "$folder/plan.dxf.csv" "$root/tests/data/two_tables.csv" || fail "Alt+F, Down, Down and Alt+A did not write the Shift_JIS CSV plan.dxf.csv"
echo "ok: Alt+F and the arrow keys chose the Shift_JIS CSV, kept in the registry; Alt+A wrote plan.dxf.csv"

# Alt+N and Alt+S go to the two names (a label's access key moves to its text box).
keys alt+n && type_text "plan.dxf"
keys alt+s && type_text "plan.csv"
keys alt+a
[ -n "$(window_named "ファイル操作" 30 || true)" ] || fail "the caption did not become ファイル操作"
cmp -s "$folder/plan.csv" "$root/tests/data/two_tables.csv" || fail "the CSV differs from two_tables.csv"
echo "ok: Alt+N, Alt+S and Alt+A converted plan.dxf in 図面"

# A tolerance that is no number: the run fails with a message box; the CSV stays.
keys alt+r End shift+Home && type_text "abc"
keys alt+a
box=$(window_named "数値ではありません" 30 || true)
[ -n "$box" ] || fail "no message box titled 数値ではありません (not a number)"
xdotool windowfocus --sync "$box" key Return
sleep 1
[ "$(xdotool getwindowname "$window" 2>/dev/null)" = "ファイル操作" ] || fail "the window did not survive the failed run"
cmp -s "$folder/plan.csv" "$root/tests/data/two_tables.csv" || fail "the failed run changed the CSV"
echo "ok: a failed run showed 数値ではありません and left the window and the CSV as they were"

# The window is ready: another run writes the CSV again.
rm "$folder/plan.csv"
keys alt+r End shift+Home && type_text "100"
keys alt+a
for _ in $(seq 100); do [ -f "$folder/plan.csv" ] && break; sleep 0.2; done
cmp -s "$folder/plan.csv" "$root/tests/data/two_tables.csv" || fail "the window did not convert after the failure"
echo "ok: the window converted again after the failure"

# Made larger, the window still converts.
rm "$folder/plan.csv"
xdotool windowsize --sync "$window" 900 700
keys alt+a
for _ in $(seq 100); do [ -f "$folder/plan.csv" ] && break; sleep 0.2; done
cmp -s "$folder/plan.csv" "$root/tests/data/two_tables.csv" || fail "the window did not convert once made larger"
echo "ok: the window converted once made larger"

# Alt+X ends the program.
keys alt+x
for _ in $(seq 50); do xdotool getwindowname "$window" >/dev/null 2>&1 || break; sleep 0.2; done
xdotool getwindowname "$window" >/dev/null 2>&1 && fail "Alt+X did not end the program"
echo "ok: Alt+X ended the program"
