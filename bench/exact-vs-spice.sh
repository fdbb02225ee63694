#!/usr/bin/env bash
# exact-vs-spice.sh [BUILD_DIR] [K Q G]: what one operating point costs in a circuit simulator beside the
# whole exact curve. ngspice runs the same normalised tank from rest (every state 0, an output capacitor
# of 20 switching periods' time constant against the load) for 200 periods, long enough for its output
# to settle to about a thousandth; beside it SweepExact for the same tank, all 2,901 points of the chart's
# grid and the polished peak (the median of 21 runs). Prints both CPU times, ngspice's settled output
# beside the exact gain, and the ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
k=${2:-5} q=${3:-0.4} g=${4:-0.7}
periods=200
netlist="$build/bench/bench-exact-netlist"
[ -x "$netlist" ] || { echo "exact-vs-spice.sh: no $netlist; build with -DREZONIX_BUILD_BENCHMARKS=ON" >&2; exit 1; }
command -v ngspice >/dev/null || { echo "exact-vs-spice.sh: no ngspice (scripts/install-deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The netlist starts on the orbit; from rest instead, with the output capacitor a real one.
"$netlist" "$k" "$q" "$g" "$periods" > "$work/orbit.cir"
gain=$(sed -n 's/^\* exact gain M = \([^,]*\),.*/\1/p' "$work/orbit.cir")
awk '
  NR == FNR { if (/^Vab /) { period = $NF; sub(/\)$/, "", period) } if (/^Rload /) load = $4; next }
  /^(Lr|Cr|Lm) / { sub(/IC=.*/, "IC=0") }
  /^Co / { $0 = "Co out 0 " 20 * period / load " IC=0" }
  /^\.ic / { next }
  { print }
' "$work/orbit.cir" "$work/orbit.cir" > "$work/rest.cir"

# CPU time, which a busy machine moves far less than the wall clock.
TIMEFORMAT='%U %S %R'
spice_times=$( { time ngspice -b "$work/rest.cir" > "$work/rest.out" 2>&1 || true; } 2>&1 )
spice_cpu_ms=$(awk -v t="$spice_times" 'BEGIN { split(t, a, " "); printf "%.1f", (a[1] + a[2]) * 1000 }')
spice_wall_ms=$(awk -v t="$spice_times" 'BEGIN { split(t, a, " "); printf "%.0f", a[3] * 1000 }')
settled=$(awk '/^vo_avg/ { print $3 }' "$work/rest.out")
[ -n "$settled" ] || { echo "exact-vs-spice.sh: ngspice did not finish:" >&2; tail -5 "$work/rest.out" >&2; exit 1; }

curve_cpu_ms=$("$netlist" --curve "$k" "$q")

printf 'tank k = %s, Q = %s at g = %s: exact gain %s\n' "$k" "$q" "$g" "$gain"
printf 'ngspice, %s periods from rest:  %8.1f ms CPU (%s ms wall), output %s (%.1e from the exact gain)\n' \
  "$periods" "$spice_cpu_ms" "$spice_wall_ms" "$settled" "$(awk -v s="$settled" -v m="$gain" 'BEGIN { d = s / m - 1; print d < 0 ? -d : d }')"
printf 'exact curve, 2,901 points:       %8.2f ms CPU (median of 21)\n' "$curve_cpu_ms"
printf 'one ngspice point / whole exact curve: %.0f\n' "$(awk -v a="$spice_cpu_ms" -v b="$curve_cpu_ms" 'BEGIN { print a / b }')"
