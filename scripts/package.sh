#!/usr/bin/env bash
# Installs what is missing, builds, and packs the Debian package rezonix_<version>_amd64.deb
# into this folder, from the same build tree as run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
deb=$(cd build && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
[ -f "$deb" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
mv "$deb" .
echo "$PWD/$(basename "$deb")"
