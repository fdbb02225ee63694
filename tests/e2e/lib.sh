# Sourced by the end-to-end scripts (and bench/startup.sh): a folder of the
# run's own, the processes it starts ended at exit, the failure report, and the
# X sessions Rezonix runs in.

# begin_run: $work, a new folder removed at exit, and the array pids, whose
# processes are ended then (see stop_all).
begin_run() {
  work=$(mktemp -d)
  pids=()
  trap end_run EXIT
}

# stop_all: ends every process in pids with $stop_signal (TERM unless the
# script says otherwise: Xvfb then takes its lock and sockets with it before the
# next script's server looks for a free display) and waits for them.
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill -s "${stop_signal:-TERM}" "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

end_run() {
  stop_all
  rm -rf "$work"
}

# fail MESSAGE: the test has failed. A script that defines on_failure has it
# say more (logs, a screenshot) first.
fail() {
  echo "FAILED: $*" >&2
  if declare -F on_failure >/dev/null; then on_failure || true; fi
  exit 1
}

# skip_without PROGRAM: the test cannot run here; CTest counts it as skipped.
skip_without() {
  command -v "$1" >/dev/null && return 0
  echo "$1 is not installed: skipping"
  exit 77
}

# require TOOL...: tools the test cannot do without once it runs.
require() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
}

# first_picture LOG: the start's own line on how its first picture came about
# (QT_LOGGING_RULES="rezonix.start.debug=true"), once it is there.
first_picture() {
  local line=""
  for _ in $(seq 1 200); do
    line=$(grep -m1 'first picture' "$1" || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || fail "no first picture in $1"
  echo "$line"
}

# start_x_server GEOMETRY [Xvfb options...]: Xvfb on a free display, with no
# window manager; DISPLAY names it.
start_x_server() {
  local geometry=$1; shift
  # Xvfb picks the display itself and names it once it takes connections: two
  # scripts choosing "the first free number" at once could both choose the same.
  local named="$work/xvfb-display"
  : >"$named"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp "$@" 3>"$named" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do grep -q . "$named" && break; sleep 0.1; done
  local number
  number=$(head -1 "$named")
  [ -n "$number" ] || fail "Xvfb did not start"
  export DISPLAY=":$number"
  for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"
}

# start_x_session GEOMETRY [Xvfb options...]: Xvfb on a free display, then
# openbox on it; DISPLAY names it.
start_x_session() {
  start_x_server "$@"
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # Qt asks what the window manager supports when it connects: let openbox be up first.
  wait_window_manager openbox
  sleep 0.5
}

# wait_window_manager NAME: until the window manager has named its check window.
wait_window_manager() {
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "$1 did not start"
}

# wait_window NAME: until a window whose name matches NAME shows; window is its id.
wait_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no window named $1"
  window=$(xdotool search --onlyvisible --name "$1" | head -1)
}

# wait_maximised: until the window manager has maximised window; false if it never does.
wait_maximised() {
  for _ in $(seq 1 100); do
    xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ && return 0
    sleep 0.1
  done
  return 1
}

# wait_started: window carries its icon, the last thing a start does (after
# the first picture). Keys sent earlier may meet a program still busy.
wait_started() {
  for _ in $(seq 1 200); do
    xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q '=' && return 0
    sleep 0.1
  done
  fail "the window never got its icon"
}

# open_parameters: "Параметры" from window's menu, open and given a moment.
# xdotool maps a Cyrillic keysym onto a spare key just before pressing it; a
# press that arrives before Qt has read the new map is lost, so try again.
open_parameters() {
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
