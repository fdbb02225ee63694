#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Rezonix needs.
# apt-get update runs only when something is missing, so a ready machine starts at once.
# Debian 12 (bookworm) and 13 (trixie); their package names differ only in the clang runtime.
# With --list CODENAME it only names the packages for that release, one a line.
set -euo pipefail

if [ "${1:-}" = --list ]; then
  VERSION_CODENAME=${2:?install-deps: --list needs a release name}
  PRETTY_NAME=$VERSION_CODENAME
else
  . /etc/os-release
fi
case "${VERSION_CODENAME:-}" in
  bookworm) clang_rt=libclang-rt-14-dev ;;
  trixie) clang_rt=libclang-rt-19-dev ;;
  # A later release: the runtime of the clang its archive calls default.
  *) clang_rt=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9]*\)$/libclang-rt-\1-dev/p' | head -n1)
     [ -n "$clang_rt" ] || { echo "install-deps: no clang in ${PRETTY_NAME:-this system}'s package lists" >&2; exit 1; } ;;
esac

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev libpng-dev zlib1g-dev libx11-dev
  nlohmann-json3-dev libboost-dev ngspice
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation2 fontconfig locales
  xvfb openbox xdotool x11-utils weston qt6-wayland sway i3-wm jq libxcb1-dev libsm-dev libice-dev
  cups cups-client cups-bsd libcups2-dev printer-driver-cups-pdf poppler-utils
  clang "$clang_rt"
  dpkg-dev file lintian desktop-file-utils appstream man-db
)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A Russian locale, whose decimal separator is ',', shows that numbers never follow the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || true
fi
