#!/usr/bin/env bash
# startup.sh [BUILD_DIR] [PAIRS]: how long Rezonix takes from exec to its first
# chart on the screen, against a minimal Qt Widgets program of ours showing a
# maximised window with a menu bar, a status bar and one line. Both run under
# Xvfb (1920 x 1080) and openbox, started in turn, PAIRS times (default 21, after
# one pair to warm the caches); prints both medians, their ratio and the spread
# of the pairs' own ratios.
# The screen is watched from outside: a white pixel at the client area's right
# edge and the black line at g = 1 (the yardstick draws its line there too).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
pairs=${2:-21}
rezonix="$build/app/rezonix"
minimal="$build/bench/bench-minimal-window"
watch="$build/bench/rezonix-first-paint"
for program in "$rezonix" "$minimal" "$watch"; do
  [ -x "$program" ] || { echo "startup.sh: no $program; build first (bash scripts/build.sh build)" >&2; exit 1; }
done
for tool in Xvfb openbox xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (bash scripts/install-deps.sh)" >&2; exit 1; }
done

# The screen's pixels the two programs have in common once maximised: column 416
# holds the line g = 1 of a 1920 x 1080 screen at 96 dpi, row 540 is inside the
# chart, column 1919 is the client area's right edge.
white_x=1919 black_x=416 row=540

source tests/e2e/lib.sh
begin_run
# A black root window, so that nothing but a window can show the white pixel.
start_x_session 1920x1080x24 -dpi 96 -br -noreset

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# Rezonix reads and writes parameters.ini where it runs: the defaults, every time.
mkdir "$work/run"
cd "$work/run"

once() {
  rm -f parameters.ini
  "$watch" "$white_x" "$row" "$black_x" "$row" -- "$@"
  sleep 0.3
}

once "$rezonix" >/dev/null
once "$minimal" "$black_x" >/dev/null
: >"$work/rezonix.ms"
: >"$work/minimal.ms"
# The program started second in a pair runs a few milliseconds slower (the
# first one's window is still being torn down), so the pairs take turns.
for pair in $(seq 1 "$pairs"); do
  if [ $((pair % 2)) -eq 1 ]; then
    once "$rezonix" >>"$work/rezonix.ms"
    once "$minimal" "$black_x" >>"$work/minimal.ms"
  else
    once "$minimal" "$black_x" >>"$work/minimal.ms"
    once "$rezonix" >>"$work/rezonix.ms"
  fi
done

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
r=$(median "$work/rezonix.ms")
m=$(median "$work/minimal.ms")
echo "exec to first chart on screen, median of $pairs pairs (Xvfb 1920 x 1080 + openbox):"
printf '  rezonix          %7.1f ms\n' "$r"
printf '  minimal program  %7.1f ms\n' "$m"
awk -v r="$r" -v m="$m" 'BEGIN { printf "  ratio            %7.2f\n", r / m }'
# Each pair's own ratio: how far one run of this script may move the one above.
paste "$work/rezonix.ms" "$work/minimal.ms" | awk '{ print $1 / $2 }' >"$work/ratios"
sort -g "$work/ratios" | awk '{ v[NR] = $1 } END {
  printf "  pair by pair     %7.2f to %.2f (middle half), %.2f to %.2f (all)\n", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)], v[1], v[NR] }'
