#!/usr/bin/env bash
# End to end, as a user would: start Rezonix in an empty folder under Xvfb and
# openbox, set the quality to 0,25 in "Параметры", leave through Файл > Выход,
# and check the file's bytes and that the next start shows the same texts.
# Then start it with a file to open, and with one that cannot be opened.
# Usage: rezonix_e2e.sh REZONIX SCREENGRAB
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rezonix=$1
screengrab=$2

skip_without Xvfb
begin_run
on_failure() {
  "$screengrab" "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${TMPDIR:-/tmp}/rezonix-e2e-failure.png"
}
require openbox xdotool

start_x_session 1280x800x24 -noreset

export QT_QPA_PLATFORM=xcb
mkdir "$work/run"
cd "$work/run"

wait_gone() {
  for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  fail "rezonix did not end"
}

start_rezonix() {
  "$rezonix" >>"$work/rezonix.log" 2>&1 &
  app=$!
  pids+=("$app")
  wait_window '^Vexel - Untitled$'
  wait_maximised || fail "the main window is not maximised"
  xdotool windowactivate --sync "$window"
  wait_started
}

exit_through_menu() {
  for _ in 1 2 3; do
    xdotool key alt+Cyrillic_ef
    sleep 0.3
    xdotool key Cyrillic_yeru
    for _ in $(seq 1 30); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null || break
    xdotool key Escape Escape
  done
  wait_gone "$app"
  # The next start's window may get the same X id; openbox must be done with this one.
  sleep 2
}

# First run: change the quality, confirm with Enter.
start_rezonix
open_parameters
xdotool key Tab Tab Tab ctrl+a
xdotool type --delay 50 '0,25'
xdotool key Return
sleep 0.5
"$screengrab" "$work/after-change.png" || fail "no screenshot"
exit_through_menu

expected='04 30 2e 32 35 01 35'
actual=$(od -An -tx1 parameters.ini | xargs)
[ "$actual" = "$expected" ] || fail "parameters.ini holds '$actual', expected '$expected'"

# Second run: the dialog opens with the saved texts, so confirming it at once
# (Enter: OK) must write the same bytes again.
start_rezonix
open_parameters
"$screengrab" "$work/second-run.png" || fail "no screenshot"
xdotool key Return
sleep 0.3
exit_through_menu

actual=$(od -An -tx1 parameters.ini | xargs)
[ "$actual" = "$expected" ] || fail "after a second run parameters.ini holds '$actual'"

# A file named on the command line is the document: its name in the caption,
# and not a byte of it read or changed.
printf 'not a chart' >SOMEFILE
"$rezonix" SOMEFILE >>"$work/rezonix.log" 2>&1 &
app=$!
pids+=("$app")
wait_window '^Vexel - SOMEFILE$'
wait_started
exit_through_menu
[ "$(cat SOMEFILE)" = 'not a chart' ] || fail "opening SOMEFILE changed it"

# A file that cannot be opened is reported in a box of its own, the main
# window never shows, and the run ends with a failure status.
"$rezonix" missing >>"$work/rezonix.log" 2>&1 &
app=$!
pids+=("$app")
wait_window '^Vexel$'
"$screengrab" "$work/missing-file.png" || fail "no screenshot"
if xdotool search --onlyvisible --name '^Vexel - ' >/dev/null 2>&1; then
  fail "the main window showed for a file that cannot be opened"
fi
# OK closes the box; the focus may take a moment to reach it, so try a few times.
for _ in $(seq 1 10); do
  kill -0 "$app" 2>/dev/null || break
  box=$(xdotool search --onlyvisible --name '^Vexel$' 2>/dev/null | head -1) || true
  [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
  sleep 0.5
done
wait_gone "$app"
status=0
wait "$app" || status=$?
[ "$status" -ne 0 ] || fail "a file that cannot be opened ended the run with status 0"

# Where a person wants to look at the screens afterwards.
if [ -n "${REZONIX_E2E_SHOTS:-}" ]; then
  mkdir -p "$REZONIX_E2E_SHOTS" && cp "$work"/*.png "$REZONIX_E2E_SHOTS"/
fi
echo "rezonix end to end: ok"
