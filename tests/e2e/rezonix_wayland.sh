#!/usr/bin/env bash
# On Wayland the first picture waits for the maximised window, not for the
# grace period: start Rezonix on a headless weston, whose desktop shell has a
# panel, and read how the first picture came about.
# Usage: rezonix_wayland.sh REZONIX
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rezonix=$1

skip_without weston
begin_run
on_failure() {
  cat "$work/weston.log" "$work/rezonix.log" >&2 2>/dev/null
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
line=$(first_picture "$work/rezonix.log")
case "$line" in
  *"first picture maximised "*) echo "$line" ;;
  *) fail "the first picture did not come from the maximised window: $line" ;;
esac
echo "rezonix on wayland: ok"
