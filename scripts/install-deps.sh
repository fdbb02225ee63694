#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Rezonix needs.
# apt-get update runs only when something is missing, so a ready machine starts at once.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev libpng-dev libx11-dev
  nlohmann-json3-dev
  libgtest-dev googletest libbenchmark-dev
  fonts-liberation2 fontconfig locales
  xvfb openbox xdotool x11-utils weston qt6-wayland sway i3-wm jq libxcb1-dev libsm-dev libice-dev
  cups cups-client cups-bsd libcups2-dev printer-driver-cups-pdf poppler-utils
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream man-db
)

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
