# Sourced by the end-to-end scripts that run Rezonix under Xvfb and openbox.
# The caller defines fail, the folder $work and the array pids, whose
# processes its exit trap ends.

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

# wait_started WINDOW: the window carries its icon, the last thing a start does
# (after the first picture). Keys sent earlier may meet a program still busy.
wait_started() {
  for _ in $(seq 1 200); do
    xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q '=' && return 0
    sleep 0.1
  done
  fail "the window never got its icon"
}
