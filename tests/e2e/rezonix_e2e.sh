#!/usr/bin/env bash
# End to end, as a user would: start Rezonix in an empty folder under Xvfb and
# openbox, set the quality to 0,25 in "Параметры", leave through Файл > Выход,
# and check the file's bytes and that the next start shows the same texts.
# Then start it with a file to open, and with one that cannot be opened.
# Usage: rezonix_e2e.sh REZONIX SCREENGRAB
set -euo pipefail
source "$(dirname "$0")/XSession.sh"

rezonix=$1
screengrab=$2

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipping"
  exit 77
fi
for tool in openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  "$screengrab" "$work/failure.png" 2>/dev/null && cp "$work/failure.png" "${TMPDIR:-/tmp}/rezonix-e2e-failure.png" || true
  exit 1
}

start_x_session 1280x800x24 -noreset

export QT_QPA_PLATFORM=xcb
mkdir "$work/run"
cd "$work/run"

# xdotool waits at most this long for a window.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no window named $1"
}
wait_gone() {
  for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  fail "rezonix did not end"
}

start_rezonix() {
  "$rezonix" >>"$work/rezonix.log" 2>&1 &
  app=$!
  pids+=("$app")
  wait_window '^Vexel - Untitled$'
  local window
  window=$(xdotool search --onlyvisible --name '^Vexel - Untitled$' | head -1)
  for _ in $(seq 1 100); do
    xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ && break
    sleep 0.1
  done
  xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || fail "the main window is not maximised"
  xdotool windowactivate --sync "$window"
  wait_started "$window"
}

# xdotool maps a Cyrillic keysym onto a spare key just before pressing it; a
# press that arrives before Qt has read the new map is lost, so try again.
open_parameters() {
  local window
  window=$(xdotool search --onlyvisible --name '^Vexel - ' | head -1)
  for _ in 1 2 3 4 5; do
    # A busy machine may not have given the window the focus yet.
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key alt+Cyrillic_ef
    sleep 0.3
    xdotool key Right Return
    if timeout 3 xdotool search --sync --onlyvisible --name '^Параметры$' >/dev/null; then
      sleep 0.3
      return 0
    fi
    xdotool key Escape Escape
  done
  fail "no window named Параметры"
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
wait_started "$(xdotool search --onlyvisible --name '^Vexel - SOMEFILE$' | head -1)"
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
