# Sourced by the end-to-end scripts that run Rezonix under Xvfb and openbox.
# The caller defines fail, the folder $work and the array pids, whose
# processes its exit trap ends.

# free_display: the first X display nobody uses.
free_display() {
  for n in $(seq 70 150); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo ":$n"; return 0; fi
  done
  return 1
}

# start_x_session GEOMETRY [Xvfb options...]: Xvfb on a free display, then
# openbox on it; DISPLAY names it.
start_x_session() {
  local geometry=$1; shift
  local display
  display=$(free_display) || fail "no free display"
  Xvfb "$display" -screen 0 "$geometry" -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # Qt asks what the window manager supports when it connects: let openbox be up first.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
  sleep 0.5
}
