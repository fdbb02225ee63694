#!/usr/bin/env bash
# check_completion.sh REZONIX_PLOT FILE: the bash completion FILE offers every
# option that `rezonix-plot --help` lists, and file names after an option that
# takes a file.
set -euo pipefail
plot=$1
file=$2

options() { grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | LC_ALL=C sort -u; }
help=$("$plot" --help | options)

complete_words() {  # the words offered for the command line "$@", the last word being completed
    bash --norc --noprofile -c '
        source "$1"; shift
        COMP_WORDS=(rezonix-plot "$@"); COMP_CWORD=$#
        _rezonix_plot
        printf "%s\n" "${COMPREPLY[@]}"' bash "$file" "$@"
}

offered=$(complete_words "" | LC_ALL=C sort -u)
missing=$(LC_ALL=C comm -23 <(echo "$help") <(echo "$offered"))
[ -z "$missing" ] || { echo "FAIL: $file does not offer: $missing" >&2; exit 1; }
extra=$(LC_ALL=C comm -13 <(echo "$help") <(echo "$offered"))
[ -z "$extra" ] || { echo "FAIL: $file offers what --help does not list: $extra" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/design-file.json"
[ "$(complete_words --json "$work/design-")" = "$work/design-file.json" ] ||
    { echo "FAIL: no file name after --json" >&2; exit 1; }
[ -z "$(complete_words --gain "")" ] || { echo "FAIL: words offered for a gain" >&2; exit 1; }
echo "all $(echo "$help" | wc -l) options of --help are offered by $(basename "$file")"
