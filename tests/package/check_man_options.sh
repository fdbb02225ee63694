#!/usr/bin/env bash
# check_man_options.sh REZONIX_PLOT PAGE: every option that `rezonix-plot --help`
# lists is explained in the manual page PAGE too, so the page cannot fall behind.
set -euo pipefail
plot=$1
page=$2

options() { grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | LC_ALL=C sort -u; }
help=$("$plot" --help | options)
# The page as a reader sees it, with the hyphens plain again.
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | sed 's/\xe2\x80\x90/-/g' | col -b | options)

missing=$(LC_ALL=C comm -23 <(echo "$help") <(echo "$man_text"))
[ -z "$missing" ] || { echo "FAIL: $page does not explain: $missing" >&2; exit 1; }
echo "all $(echo "$help" | wc -l) options of --help are in $(basename "$page")"
