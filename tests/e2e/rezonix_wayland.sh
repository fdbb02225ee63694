#!/usr/bin/env bash
# On Wayland the first picture waits for the maximised window, not for the
# grace period: start Rezonix on a headless weston, whose desktop shell has a
# panel, and read how the first picture came about.
# Usage: rezonix_wayland.sh REZONIX
set -euo pipefail

rezonix=$1

if ! command -v weston >/dev/null; then
  echo "weston is not installed: skipping"
  exit 77
fi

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
  cat "$work/weston.log" "$work/rezonix.log" >&2 2>/dev/null || true
  exit 1
}

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=rezonix-test --width=1280 --height=800 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/rezonix-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/rezonix-test" ] || fail "weston did not start"

mkdir "$work/run"
(cd "$work/run" && WAYLAND_DISPLAY=rezonix-test QT_QPA_PLATFORM=wayland \
  QT_LOGGING_RULES="rezonix.start.debug=true" exec "$rezonix" >"$work/rezonix.log" 2>&1) &
pids+=($!)
line=""
for _ in $(seq 1 100); do
  line=$(grep -m1 'first picture' "$work/rezonix.log" || true)
  [ -n "$line" ] && break
  sleep 0.1
done
[ -n "$line" ] || fail "no first picture"
case "$line" in
  *"first picture maximised "*) echo "$line" ;;
  *) fail "the first picture did not come from the maximised window: $line" ;;
esac
echo "rezonix on wayland: ok"
