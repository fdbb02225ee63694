#!/usr/bin/env bash
# export.sh [BUILD_DIR] [RUNS]: how long rezonix-plot takes to write each kind of
# file, whole process from exec to exit, beside gnuplot drawing the same 2,901
# samples on a 1000 x 500 pngcairo picture in the same run; the design answers
# as JSON also beside the start of a plain C program (/bin/true). Prints each median
# and its ratio to gnuplot's, the same for the least any Qt GUI program drawing
# a label costs (bench/QtGuiFloor.cpp), the family chart's PNG against the one
# curve's (eight curves, two gains, --zvs, the two taken in turn), then the peak
# memory of the default PNG and of a picture at the largest size the exporter accepts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-30}
plot="$build/cli/rezonix-plot"
floor="$build/bench/bench-qt-gui-floor"
paired="$build/bench/bench-paired-runs"
for program in "$plot" "$floor" "$paired"; do
  [ -x "$program" ] || { echo "export.sh: no $program; build first (bash scripts/build.sh build)" >&2; exit 1; }
done

# The measuring tools are ours to fetch, not the tests'.
need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v gnuplot >/dev/null || need+=(gnuplot-nox)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# gnuplot gets the very samples the chart draws, read from a file as any user would give them.
"$plot" --csv sweep.csv
cat > chart.gp <<'EOF'
set terminal pngcairo size 1000,500
set output 'gnuplot.png'
set datafile separator ','
set logscale x
set xrange [0.1:3]
set yrange [0:*]
set grid
set xlabel 'F/Fr'
set key off
plot 'sweep.csv' skip 1 using 1:2 with lines linecolor rgb 'blue'
EOF

# The family chart: eight curves, two gain lines, the ZVS boundary.
family=(--quality 0.1 --quality 0.2 --quality 0.3 --quality 0.4 --quality 0.5 --quality 0.6 --quality 0.8
        --quality 1 --gain 1.2 --gain 0.9 --zvs)

# Nothing of the user's desktop: the exporter must not need one.
unset DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work
hyperfine --shell=none --warmup 3 --runs "$runs" --style none --export-csv times.csv \
  -n gnuplot "gnuplot chart.gp" \
  -n png "$plot -o chart.png" \
  -n family "$plot -o family.png ${family[*]}" \
  -n svg "$plot -o chart.svg" \
  -n pdf "$plot -o chart.pdf" \
  -n summary "$plot --summary" \
  -n csv "$plot --csv sweep-out.csv" \
  -n json "$plot --json - --fr 100k --gain 1.2 --gain 0.9" \
  -n "plain C" "/bin/true" \
  -n start "$plot --version" \
  -n "qt floor" "$floor" >/dev/null

echo "rezonix-plot, whole process, median of $runs runs (1000 x 500 picture):"
awk -F, 'NR > 1 { name[NR] = $1; median[NR] = $4 * 1000; if ($1 == "gnuplot") base = $4 * 1000 }
  END { for (i = 2; i <= NR; ++i)
          printf "  %-9s %7.1f ms   %.2f x gnuplot\n", name[i], median[i], median[i] / base }' times.csv
echo "  (qt floor: Qt GUI loaded and started, one label drawn, nothing written)"
# The family chart against the one curve, the two taken in turn: a ratio from
# runs one after the other moves with whatever else the machine does meanwhile.
read -r one_ms family_ms ratio < <("$paired" "$runs" "$plot" -o one.png -- "$plot" -o family.png "${family[@]}")
echo "  png family $ratio x png, goal 1.25 at most (eight curves, two gains, --zvs; in turn:" \
     "$family_ms against $one_ms ms)"
# The exact steady state beside the one curve: 2,901 periodic orbits solved.
read -r one_ms exact_ms ratio < <("$paired" "$runs" "$plot" -o one.png -- "$plot" -o exact.png --exact)
echo "  png exact  $ratio x png (one curve and its exact steady state; in turn: $exact_ms against $one_ms ms)"
# The design answers should cost no more than a program's start: against /bin/true.
# (To standard output: a file adds the writer's flush to disk, as --csv FILE shows.)
awk -F, 'NR > 1 { median[$1] = $4 * 1000 }
  END { printf "  json      %.2f x plain C (/bin/true, %.1f ms), %.2f x rezonix-plot --version\n",
              median["json"] / median["plain C"], median["plain C"], median["json"] / median["start"] }' times.csv

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
echo "peak memory (maximum resident set):"
echo "  png 1000x500     $(peak "$plot" -o peak.png) KiB"
echo "  png 20000x20000  $(peak "$plot" -o peak-cap.png --size 20000x20000) KiB"
echo "  svg 20000x20000  $(peak "$plot" -o peak-cap.svg --size 20000x20000) KiB"
echo "  pdf 20000x20000  $(peak "$plot" -o peak-cap.pdf --size 20000x20000) KiB"
