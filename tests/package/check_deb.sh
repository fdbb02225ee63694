#!/usr/bin/env bash
# check_deb.sh BUILD VERSION: packs the .deb from the build tree BUILD and checks
# it: its files, lintian, the desktop and AppStream validators, the manual
# pages; then installs it into the real /usr, runs the installed programs and
# purges it again. Needs root; exits 77 (skipped) without it, or when a
# rezonix package is installed already (that one is left alone).
set -euo pipefail
build=$1
version=$2

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli apt-get man flock; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    apt-get purge -y -q -o DPkg::Lock::Timeout=300 rezonix >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- The package as built -------------------------------------------------------------------
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/rezonix_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

expected="./usr/bin/rezonix
./usr/bin/rezonix-plot
./usr/lib/x86_64-linux-gnu/rezonix/rezonix-plot-chart.so
./usr/share/applications/rezonix.desktop
./usr/share/bash-completion/completions/rezonix-plot
./usr/share/doc/rezonix/changelog.gz
./usr/share/doc/rezonix/copyright
./usr/share/icons/hicolor/16x16/apps/rezonix.png
./usr/share/icons/hicolor/32x32/apps/rezonix.png
./usr/share/icons/hicolor/48x48/apps/rezonix.png
./usr/share/icons/hicolor/scalable/apps/rezonix.svg
./usr/share/man/man1/rezonix-plot.1.gz
./usr/share/man/man1/rezonix.1.gz
./usr/share/metainfo/org.rezonix.rezonix.metainfo.xml"
# Regular files only: the folders follow from them.
files=$(dpkg-deb --contents "$deb" | awk '/^-/ {print $6}' | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds other files:
$(diff <(echo "$expected") <(echo "$files") || true)"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
[ "$(field Section)" = electronics ] || fail "section $(field Section)"
for dep in 'libc6 (>=' 'libqt6widgets6 (>=' 'libqt6printsupport6 (>=' 'libqt6svg6 (>=' fonts-liberation2 \
           qt6-qpa-plugins libcups2; do
  [[ "$(field Depends)" == *"$dep"* ]] || fail "Depends lacks $dep: $(field Depends)"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"

# Clean: errors and warnings fail, and none is overridden.
lintian --fail-on error,warning --display-level '>=warning' "$deb" || fail "lintian reports errors or warnings"

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/rezonix.desktop" || fail "desktop file"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.rezonix.rezonix.metainfo.xml" \
  || fail "AppStream metainfo"
for page in rezonix rezonix-plot; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
             man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

# --- Installed for real ----------------------------------------------------------------------
# One install at a time on this machine, whichever build tree runs the test.
exec 9>/var/lock/rezonix-package-test.lock
flock -w 600 9 || fail "another package test holds the lock"
# Any rezonix dpkg knows of (installed, half-installed, its configuration left
# behind) is the machine's own: never installed over, never purged.
state=$(dpkg-query -W -f='${db:Status-Status}' rezonix 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
  skip "a rezonix package is on this machine already ($state): not installing over it"
fi

installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 \
  "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
installed_files=$(dpkg-query -L rezonix)

cd "$work"
[ "$(/usr/bin/rezonix-plot --version)" = "rezonix-plot $version" ] || fail "--version: $(/usr/bin/rezonix-plot --version)"
summary=$(/usr/bin/rezonix-plot --summary)
[ "$(head -n1 <<<"$summary")" = "ratio 5" ] && grep -qx 'units 2' <<<"$summary" || fail "--summary: $summary"
# The chart needs the font and the offscreen platform plugin from the dependencies.
/usr/bin/rezonix-plot -o "$work/chart.png" || fail "rezonix-plot -o chart.png"
[ -s "$work/chart.png" ] || fail "no chart.png"
QT_QPA_PLATFORM=offscreen /usr/bin/rezonix -Register || fail "rezonix -Register"
[ "$(man -w rezonix-plot)" = /usr/share/man/man1/rezonix-plot.1.gz ] || fail "man -w rezonix-plot: $(man -w rezonix-plot)"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 rezonix >"$work/purge.log" 2>&1 \
  || { cat "$work/purge.log"; fail "apt-get purge"; }
installed=0
if dpkg-query -W -f='${Status}' rezonix 2>/dev/null | grep -q 'installed'; then
  fail "still known to dpkg: $(dpkg-query -W -f='${Status}' rezonix)"
fi
left=$(while read -r path; do
         # Shared folders (/usr, /usr/share/man/man1, ...) stay; anything of ours must go.
         if [ -f "$path" ] || [ -L "$path" ] || { [ -d "$path" ] && [[ "$path" == */rezonix ]]; }; then
           echo "$path"
         fi
       done <<<"$installed_files")
[ -z "$left" ] || fail "left behind after purge: $left"
echo "package $(basename "$deb") checked"
