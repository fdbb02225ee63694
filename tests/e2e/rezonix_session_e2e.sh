#!/usr/bin/env bash
# End to end, on how a run starts and ends:
# - without a display, the command line's paths that need no window run
#   headless and write their messages to standard error; a plain start says
#   why it cannot show the window; a display named but not there is none;
# - under Xvfb and openbox, SIGTERM, SIGHUP and SIGINT end the run as Exit does
#   (the parameters saved, status 0), also with the dialog open;
# - Qt's own options are ordinary arguments: "-reverse -style SOMEFILE" opens
#   SOMEFILE with the menu bar left to right;
# - as an unprivileged user: a writable file in a read-only folder is saved in
#   place, a read-only file is left alone, a FIFO under the name is no file.
# Usage: rezonix_session_e2e.sh REZONIX SCREENGRAB
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rezonix=$(realpath "$1")
screengrab=$(realpath "$2")

begin_run
chmod 755 "$work"  # the unprivileged runs work in here
stop_signal=KILL
on_failure() {
  [ -n "${DISPLAY:-}" ] && "$screengrab" "${TMPDIR:-/tmp}/rezonix-session-failure.png" 2>/dev/null
  [ -f "$work/rezonix.log" ] && tail -20 "$work/rezonix.log" >&2
}

bytes() { od -An -tx1 "$1" | xargs; }
defaults='03 30 2e 34 01 35'
changed='04 30 2e 32 35 01 35'

# ---- Without a display ----------------------------------------------------

mkdir "$work/headless"
cd "$work/headless"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# Runs rezonix with no display but one that DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM of the call itself may name.
headless() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${DISPLAY:+DISPLAY=$DISPLAY} \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${QT_QPA_PLATFORM:+QT_QPA_PLATFORM=$QT_QPA_PLATFORM} \
    timeout 30 "$rezonix" "$@" >out 2>err
}

# args | status | a line standard error must hold ("" : none from us)
while IFS='|' read -r args want line; do
  status=0
  # shellcheck disable=SC2086
  headless $args || status=$?
  [ "$status" -eq "$want" ] || fail "no display, '$args': status $status, expected $want ($(cat err))"
  if [ -n "$line" ]; then
    grep -qF -- "$line" err || fail "no display, '$args': standard error lacks '$line': $(cat err)"
  else
    ! grep -q '^rezonix:' err || fail "no display, '$args' wrote $(cat err)"
  fi
done <<'TABLE'
/Register|0|
/Unregister|0|rezonix: System registry entries have been removed and the INI file (if any) was deleted.
-p missing|1|missing
|1|rezonix: no display (DISPLAY or WAYLAND_DISPLAY) to show the window
TABLE
[ "$(head -1 err)" = 'rezonix: no display (DISPLAY or WAYLAND_DISPLAY) to show the window' ] ||
  fail "a plain start without a display wrote $(cat err)"

# A display named but not there counts as none, X11 and Wayland alike.
gone=179
while [ -e "/tmp/.X11-unix/X$gone" ]; do gone=$((gone + 1)); done
for named in "DISPLAY=:$gone" "WAYLAND_DISPLAY=rezonix-nowhere QT_QPA_PLATFORM=wayland"; do
  status=0
  # shellcheck disable=SC2086
  (export $named XDG_RUNTIME_DIR="$work" && headless) || status=$?
  [ "$status" -eq 1 ] || fail "$named: status $status, expected 1 ($(cat err))"
  [ "$(cat err)" = 'rezonix: no display (DISPLAY or WAYLAND_DISPLAY) to show the window' ] ||
    fail "$named: standard error holds $(cat err)"
done

# "-p" prints on the default queue, one page named after the document, also
# with a display that is not there.
stem="rzxheadless$$x$RANDOM"
: >"$stem"
DISPLAY=":$gone" headless -p "$stem" || fail "no display, -p: status $? ($(cat err))"
pdf=""
for _ in $(seq 1 600); do
  pdf=$(find "$HOME/PDF" -maxdepth 1 -name "$stem*.pdf" 2>/dev/null | head -1)
  [ -n "$pdf" ] && pdfinfo "$pdf" >/dev/null 2>&1 && break
  pdf=""
  sleep 0.1
done
[ -n "$pdf" ] || fail "no display, -p: nothing came out of the queue for $stem"
[ "$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')" = 1 ] || fail "no display, -p: not one page"
rm -f "$pdf"

# ---- Under Xvfb and openbox -----------------------------------------------

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipping the rest"; exit 77; }
require openbox xdotool xprop

start_x_session 1280x800x24 -noreset
export QT_QPA_PLATFORM=xcb

runas=()  # the user the next start runs as; empty: ourselves
app=""
window=""

# start DIR CAPTION [ARGS...]: starts rezonix in DIR (SIGINT as it should be,
# not ignored as a background job's), waits for its maximised, active window.
start() {
  local dir=$1 caption=$2
  shift 2
  (cd "$dir" && exec "${runas[@]}" env --default-signal=INT "$rezonix" "$@") >>"$work/rezonix.log" 2>&1 &
  app=$!
  pids+=("$app")
  wait_window "$caption"
  wait_maximised || true
  xdotool windowactivate --sync "$window"
  wait_started
}

# end_by SIGNAL: the run must end by itself with status 0.
end_by() {
  kill -s "$1" "$app"
  for _ in $(seq 1 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "SIG$1 did not end rezonix"
  local status=0
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "SIG$1 ended rezonix with status $status"
  sleep 1  # the next start's window may get the same X id
}

# The quality field of "Параметры" gets text; Enter confirms only if asked.
type_quality() {
  open_parameters
  xdotool key Tab Tab Tab ctrl+a
  xdotool type --delay 50 "$1"
  if [ "${2:-}" = confirm ]; then
    xdotool key Return
    sleep 0.5
  fi
}

# The menu bar starts at the window's left edge, and its right end is blank.
menu_left_to_right() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local left right
  left=$("$screengrab" --ink $((X + 4)) $((Y + 3)) 60 16)
  right=$("$screengrab" --ink $((X + WIDTH - 100)) $((Y + 3)) 90 16)
  [ "$left" -gt 0 ] && [ "$right" -eq 0 ]
}

# SIGTERM (logout, shutdown), SIGHUP (terminal closed), SIGINT (Ctrl+C).
for sig in TERM HUP INT; do
  mkdir "$work/$sig"
  start "$work/$sig" '^Vexel - Untitled$'
  [ "$sig" = TERM ] && { menu_left_to_right || fail "the menu bar of a plain start is not left to right"; }
  type_quality '0,25' confirm
  end_by "$sig"
  [ "$(bytes "$work/$sig/parameters.ini")" = "$changed" ] || fail "after SIG$sig the file holds $(bytes "$work/$sig/parameters.ini")"
done

# A signal while the dialog is open: the dialog is cancelled, the file written.
mkdir "$work/dialog"
start "$work/dialog" '^Vexel - Untitled$'
type_quality '0,75'
end_by TERM
[ "$(bytes "$work/dialog/parameters.ini")" = "$defaults" ] || fail "the open dialog's change was kept or nothing written"

# Qt's options are nobody's here: a switch like any other.
mkdir "$work/args"
printf 'not a chart' >"$work/args/SOMEFILE"
start "$work/args" '^Vexel - SOMEFILE$' -reverse -style SOMEFILE
menu_left_to_right || fail "-reverse mirrored the menu bar"
end_by TERM
[ "$(cat "$work/args/SOMEFILE")" = 'not a chart' ] || fail "opening SOMEFILE changed it"

# ---- As an unprivileged user ------------------------------------------------

if [ "$(id -u)" -ne 0 ]; then
  echo "rezonix session end to end: ok (not root: the unprivileged cases were not run)"
  exit 0
fi
mkdir -m 700 "$work/home"
chown 65534:65534 "$work/home"
runas=(setpriv --reuid=65534 --regid=65534 --clear-groups env "HOME=$work/home" "XDG_RUNTIME_DIR=$work/home")
extra="$defaults ff ff"  # the defaults and two bytes a save drops

# A writable file in a folder that is not: saved in place ("0,4" goes back as "0.4").
mkdir -m 755 "$work/rofolder"
printf '\x03\x30\x2c\x34\x01\x35' >"$work/rofolder/parameters.ini"
chown 65534:65534 "$work/rofolder/parameters.ini"
inode=$(stat -c %i "$work/rofolder/parameters.ini")
start "$work/rofolder" '^Vexel - Untitled$'
end_by TERM
[ "$(bytes "$work/rofolder/parameters.ini")" = "$defaults" ] || fail "the file in a read-only folder was not saved"
[ "$(stat -c %i "$work/rofolder/parameters.ini")" = "$inode" ] || fail "the file in a read-only folder was replaced"

# A read-only file in a writable folder: left alone, in silence.
mkdir -m 755 "$work/rofile"
printf '\x03\x30\x2e\x34\x01\x35\xff\xff' >"$work/rofile/parameters.ini"
chmod 444 "$work/rofile/parameters.ini"
chown -R 65534:65534 "$work/rofile"
start "$work/rofile" '^Vexel - Untitled$'
end_by TERM
[ "$(bytes "$work/rofile/parameters.ini")" = "$extra" ] || fail "the read-only file was changed"

# A FIFO under the name: no file, no waiting for a writer, and still a FIFO.
mkdir -m 755 "$work/fifo"
mkfifo "$work/fifo/parameters.ini"
chown -R 65534:65534 "$work/fifo"
start "$work/fifo" '^Vexel - Untitled$'
end_by TERM
[ -p "$work/fifo/parameters.ini" ] || fail "the FIFO is gone"
[ "$(ls -A "$work/fifo")" = parameters.ini ] || fail "something was left beside the FIFO: $(ls -A "$work/fifo")"

echo "rezonix session end to end: ok"
