#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a normal build,
# then one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j"$(nproc)")

bash scripts/build.sh build-asan -DREZONIX_SANITIZE=ON -DREZONIX_BUILD_BENCHMARKS=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)")
