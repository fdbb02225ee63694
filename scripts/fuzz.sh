#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the parameter file reader's libFuzzer target with
# clang and runs it for SECONDS (default 60). Not part of test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus"

# Seeds: the file of the defaults, two empty texts, a wide string, each prefix form.
printf '\x03\x30\x2e\x34\x01\x35' >"$out/corpus/defaults"
printf '\x00\x00' >"$out/corpus/empty"
printf '\xff\xfe\xff\x01\x35\x00\x00' >"$out/corpus/wide"
printf '\xff\x01\x00\x37\xff\xff\xff\x01\x00\x00\x00\x38' >"$out/corpus/prefixes"
printf '\xff\xff\xff\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x39\x00' >"$out/corpus/prefix64"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
  fuzz/ParameterFileFuzzer.cpp params/ArchiveStringReader.cpp params/ArchiveStringWriter.cpp \
  platform/text/Utf16Text.cpp platform/text/CodesetConverter.cpp platform/text/AnsiCodePage.cpp \
  -o "$out/parameter-file-fuzzer"

"$out/parameter-file-fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=1024 \
  -malloc_limit_mb=64 "$out/corpus"
