#!/usr/bin/env bash
# On scaled screens the window shows its picture pixel for pixel: start
# Rezonix maximised under Xvfb and openbox at QT_SCALE_FACTOR 2 and 1.5, grab
# the screen, and compare the picture in the window with what rezonix-plot
# draws for a screen of the same resolution and the client area's size.
# Usage: rezonix_scaled.sh REZONIX REZONIX_PLOT SCREENGRAB PICTURECHECK
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rezonix=$1
plot=$2
screengrab=$3
picturecheck=$4

skip_without Xvfb
begin_run
on_failure() {
  [ -f "$work/rezonix.log" ] && cat "$work/rezonix.log" >&2
}
require openbox xdotool xprop xwininfo

# check FACTOR SCREEN DPI: the screen is SCREEN device pixels, 1920 x 1080
# logical ones at 96 dpi, so it reports 508 x 286 mm as rezonix-plot's does.
check() {
  local factor=$1 screen=$2 dpi=$3
  # No reset when the start's checks, its only clients, leave: openbox could find the server resetting.
  start_x_session "${screen}x24" -noreset

  (cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$factor QT_LOGGING_RULES="rezonix.start.debug=true" \
    exec "$rezonix" >"$work/rezonix.log" 2>&1) &
  pids+=($!)
  local line
  line=$(first_picture "$work/rezonix.log")
  # "rezonix.start: first picture maximised WxH at X,Y ratio R"
  read -r _ _ _ how size _ at _ <<<"$line"
  [ "$how" = maximised ] || fail "the first picture at scale $factor came $how"
  local window absx absy
  window=$(xdotool search --onlyvisible --name '^Vexel - Untitled$' | head -1)
  absx=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  absy=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  local x=$((absx + ${at%,*})) y=$((absy + ${at#*,}))

  "$plot" --dpi "$dpi" --size "$size" -o "$work/expected.png" || fail "rezonix-plot failed"
  # The window paints a moment after the picture is made.
  local ok=""
  for _ in $(seq 1 20); do
    sleep 0.2
    QT_QPA_PLATFORM=xcb "$screengrab" "$work/screen.png" || fail "no screenshot"
    if "$picturecheck" "$work/screen.png" "$x" "$y" "$work/expected.png" 2>"$work/check.log"; then
      ok=1
      break
    fi
  done
  [ -n "$ok" ] || fail "scale $factor: $(cat "$work/check.log")"
  echo "scale $factor: the ${size} picture is rezonix-plot --dpi $dpi, pixel for pixel"
  stop_all
}

check 2 3840x2160 192
check 1.5 2880x1620 144
echo "rezonix on scaled screens: ok"
