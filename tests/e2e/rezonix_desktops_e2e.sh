#!/usr/bin/env bash
# End to end, on desktops that never maximise the window:
# - the first picture comes at the first exposure, at the window's size, on an
#   X server with no window manager (the window takes the screen itself), under
#   i3 (tiling X) and under sway (tiling Wayland, headless, as nobody); never
#   from the grace period;
# - an X window manager that lists the maximised states past the first 1,024
#   atoms it supports still gets the grace period to maximise the window;
# - an X session manager's checkpoint saves "parameters.ini" and the run goes
#   on; its logout saves and ends the run with status 0.
# Usage: rezonix_desktops_e2e.sh REZONIX SESSIONMANAGER LISTING_WM
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rezonix=$(realpath "$1")
sessionmanager=$(realpath "$2")
listing_wm=$(realpath "$3")

skip_without Xvfb
begin_run
chmod 755 "$work"  # sway's part runs as nobody in here
on_failure() {
  local log
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "== $log"; tail -20 "$log"; } >&2; done
}
require xdotool xprop

bytes() { od -An -tx1 "$1" | xargs; }

# check_picture WHAT LINE HOW WIDTH HEIGHT: the picture came about as HOW (not
# from the grace period), as wide as the window of WIDTH x HEIGHT, the menu bar
# above it and the status bar below.
check_picture() {
  local what=$1 line=$2 how=$3 width=$4 height=$5
  [[ "$line" =~ first\ picture\ ([a-z-]+)\ ([0-9]+)x([0-9]+)\ at\ ([0-9]+),([0-9]+) ]] ||
    fail "$what: cannot read '$line'"
  local came=${BASH_REMATCH[1]} w=${BASH_REMATCH[2]} h=${BASH_REMATCH[3]} x=${BASH_REMATCH[4]} y=${BASH_REMATCH[5]}
  [ "$came" = "$how" ] || fail "$what: the first picture came $came, not $how: $line"
  [ "$x" -eq 0 ] && [ "$w" -eq "$width" ] || fail "$what: picture $w wide at $x in a window $width wide"
  [ "$y" -gt 0 ] && [ $((y + h)) -lt "$height" ] && [ "$h" -gt $((height / 2)) ] ||
    fail "$what: picture $h high at $y in a window $height high"
  echo "$what: $line"
}

export QT_LOGGING_RULES="rezonix.start.debug=true"

# start_x DIR [PROGRAM...]: rezonix (by default) on the X server in DIR; app and
# window name it; waits for its first picture.
start_x() {
  local dir=$1
  shift
  mkdir -p "$dir"
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$@" "$rezonix" >rezonix.log 2>&1) &
  app=$!
  pids+=("$app")
  wait_window '^Vexel - Untitled$'
}

# end_x: closes the window and waits for the run's end.
end_x() {
  kill -TERM "$app"
  wait "$app" || fail "rezonix ended with status $?"
  sleep 0.5  # the next start's window may get the same X id
}

# window_size: WIDTH and HEIGHT of the window.
window_size() {
  local X Y SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# ---- An X server with no window manager ---------------------------------------

# No reset when a client leaves: the next one could find the server resetting.
start_x_server 1280x800x24 -noreset
start_x "$work/bare"
window_size
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 800 ] || fail "bare X: the window is $WIDTH x $HEIGHT, not the screen"
check_picture "bare X" "$(first_picture "$work/bare/rezonix.log")" unmanaged "$WIDTH" "$HEIGHT"
end_x

# ---- The session manager, on the same server -------------------------------------

mkdir "$work/session"
coproc SM { cd "$work/session" && exec "$sessionmanager" env QT_QPA_PLATFORM=xcb "$rezonix" 2>"$work/session.log"; }
pids+=("$SM_PID")
sm_in=${SM[1]}
sm_out=${SM[0]}
expect() {
  local line=""
  read -r -t 20 line <&"$sm_out" || true
  [ "$line" = "$1" ] || fail "the session manager said '$line', not '$1'"
}
expect registered
wait_window '^Vexel - Untitled$'
echo checkpoint >&"$sm_in"
expect saved
[ "$(bytes "$work/session/parameters.ini")" = '03 30 2e 34 01 35' ] || fail "the checkpoint saved nothing"
rm "$work/session/parameters.ini"
sleep 0.5
xdotool search --onlyvisible --name '^Vexel - Untitled$' >/dev/null || fail "the checkpoint ended the run"
echo logout >&"$sm_in"
expect saved
expect 'exit 0'
[ "$(bytes "$work/session/parameters.ini")" = '03 30 2e 34 01 35' ] || fail "the logout saved nothing"
echo "session manager: checkpoint and logout saved, exit 0"

# ---- A manager that lists more than one reply holds -------------------------------

# The maximised states come after 1,100 other atoms. A manager that supports
# them gets the grace period to maximise the window; this one never does.
"$listing_wm" 1100 >"$work/listing-wm.out" 2>"$work/listing-wm.log" &
listing=$!
pids+=("$listing")
for _ in $(seq 1 100); do grep -q ready "$work/listing-wm.out" && break; sleep 0.1; done
grep -q ready "$work/listing-wm.out" || fail "the listing window manager did not start"
start_x "$work/listing"
window_size
check_picture "a long _NET_SUPPORTED" "$(first_picture "$work/listing/rezonix.log")" grace-over "$WIDTH" "$HEIGHT"
end_x
kill -TERM "$listing"
wait "$listing" || fail "the listing window manager ended with status $?"

# ---- i3 -------------------------------------------------------------------------

if command -v i3 >/dev/null; then
  printf 'font pango:monospace 8\ndefault_border none\n' >"$work/i3.config"
  i3 -c "$work/i3.config" >"$work/i3.log" 2>&1 &
  pids+=($!)
  wait_window_manager i3
  start_x "$work/i3"
  window_size
  line=$(first_picture "$work/i3/rezonix.log")
  case "$line" in
    *"first picture maximised "*) how=maximised ;;
    *) how=tiled ;;
  esac
  check_picture "i3" "$line" "$how" "$WIDTH" "$HEIGHT"
  end_x
else
  echo "i3 is not installed: not tried"
fi

# ---- sway, headless, as nobody --------------------------------------------------

if ! command -v sway >/dev/null || ! command -v jq >/dev/null; then
  echo "sway or jq is not installed: sway not tried"
elif [ "$(id -u)" -ne 0 ]; then
  echo "not root: sway as nobody not tried"
else
  runtime=$work/sway-runtime
  mkdir -m 700 "$runtime" "$work/sway"
  chown 65534:65534 "$runtime" "$work/sway"
  # No Xwayland: choosing its display number, it would race the X servers of
  # the scripts running beside this one.
  printf 'output HEADLESS-1 resolution 1280x800\ndefault_border none\nxwayland disable\n' >"$work/sway.config"
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u DISPLAY "XDG_RUNTIME_DIR=$runtime" "HOME=$work/sway")
  "${nobody[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
  pids+=($!)
  socket=""
  for _ in $(seq 1 100); do
    socket=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v lock | head -1 || true)
    ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -1 || true)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    sleep 0.1
  done
  [ -n "$socket" ] && [ -n "$ipc" ] || fail "sway did not start"
  (cd "$work/sway" && exec "${nobody[@]}" "WAYLAND_DISPLAY=$socket" QT_QPA_PLATFORM=wayland \
     "QT_LOGGING_RULES=$QT_LOGGING_RULES" "$rezonix" >"$work/sway/rezonix.log" 2>&1) &
  app=$!
  pids+=("$app")
  line=$(first_picture "$work/sway/rezonix.log")
  rect=$("${nobody[@]}" SWAYSOCK="$ipc" swaymsg -t get_tree |
         jq -r --argjson pid "$app" '.. | objects | select(.pid? == $pid) | "\(.rect.width) \(.rect.height)"' | head -1)
  [ -n "$rect" ] || fail "sway: no window of rezonix in the tree"
  read -r width height <<<"$rect"
  [ "$width" -eq 1280 ] || fail "sway: the window is $width wide, not the output's 1280"
  check_picture "sway" "$line" tiled "$width" "$height"
fi

echo "rezonix on desktops that do not maximise: ok"
