#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a normal build,
# then one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
took() { echo "test.sh: $1 in $((SECONDS - $2)) s"; }
t=$SECONDS
bash scripts/install-deps.sh
took "install-deps" "$t"

# Headless for CTest's listing of the cases too, not only for the runs.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

t=$SECONDS
bash scripts/build.sh build
took "build" "$t"
t=$SECONDS
(cd build && ctest --output-on-failure -j"$(nproc)")
took "tests" "$t"

t=$SECONDS
bash scripts/build.sh build-asan -DREZONIX_SANITIZE=ON -DREZONIX_BUILD_BENCHMARKS=OFF
took "ASan+UBSan build" "$t"
t=$SECONDS
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
   ctest --output-on-failure -j"$(nproc)")
took "ASan+UBSan tests" "$t"
took "all" "$start"
