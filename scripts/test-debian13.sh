#!/usr/bin/env bash
# test-debian13.sh [ROOT]: makes a fresh Debian 13 (trixie) root with mmdebstrap,
# copies this source into it, and there installs, builds and runs the whole normal
# suite (print on its own CUPS, X11 and Wayland end to end, the package built,
# linted, installed and run), then packs the .deb with package.sh. The sanitizer
# build stays with test.sh on this machine.
#
# The root runs in namespaces of its own (mounts, network, processes): its CUPS,
# Xvfb and weston neither see nor disturb this machine's, and all of them end
# with it. Given ROOT, a root there is used again, or made there, and kept (for
# working on this script); without it a new one is made and removed. Each part
# says how long it took. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

[ "$(id -u)" -eq 0 ] || { echo "test-debian13: needs root (mmdebstrap, chroot, namespaces)" >&2; exit 1; }

if ! command -v mmdebstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >/dev/null 2>&1 ||
    { apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >/dev/null; }
fi

start=$SECONDS
took() { echo "test-debian13: $1 in $((SECONDS - $2)) s"; }

if [ $# -gt 0 ]; then
  root=$(realpath -m "$1")
  keep=1
  mkdir -p "$root"
else
  root=$(mktemp -d /var/tmp/rezonix-debian13.XXXXXX)
  keep=0
fi
# The mounts live in the namespace below and end with it, so the folder holds only the root's own files.
cleanup() {
  [ "$keep" -eq 1 ] && return
  local t=$SECONDS
  rm -rf --one-file-system "$root"
  took "root removed" "$t"
  took "all" "$start"
}
trap cleanup EXIT

# ---- The root, with every package the project needs, no recommends ----------
# A mirror's bad minute must not turn CI red: apt retries each download, and a
# failed root is made once more from scratch. A second failure names what apt
# could not get.
make_root() {
  # mmdebstrap wants an empty folder.
  find "$root" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system {} +
  nice mmdebstrap --quiet --variant=apt --aptopt='Acquire::Retries "3"' \
    --include="$packages" trixie "$root" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}
# The packages apt names in its errors: a failed fetch of pool/.../NAME_VERSION_ARCH.deb,
# a name it cannot find, or one without an installation candidate.
unavailable_packages() {
  {
    sed -n 's|.*Failed to fetch [^ ]*/\([^/_ ]*\)_[^/ ]*\.deb.*|\1|p' "$log"
    sed -n "s/.*Unable to locate package \([^ ]*\).*/\1/p" "$log"
    sed -n "s/.*Package '\{0,1\}\([^' ]*\)'\{0,1\} has no installation candidate.*/\1/p" "$log"
  } | sort -u | paste -sd' ' -
}
if [ ! -f "$root/etc/os-release" ]; then
  t=$SECONDS
  packages=$(bash scripts/install-deps.sh --list trixie | paste -sd, -)
  log=$(mktemp)
  if ! make_root; then
    echo "test-debian13: mmdebstrap failed; trying once more" >&2
    if ! make_root; then
      missing=$(unavailable_packages)
      if [ -n "$missing" ]; then
        echo "test-debian13: mmdebstrap failed twice; could not get: $missing" >&2
      else
        echo "test-debian13: mmdebstrap failed twice; its last words:" >&2
        tail -n 5 "$log" >&2
      fi
      rm -f "$log"
      exit 1
    fi
  fi
  rm -f "$log"
  took "root made with the packages" "$t"
fi
grep -q '^VERSION_CODENAME=trixie$' "$root/etc/os-release" || { echo "test-debian13: $root is no Debian 13 root" >&2; exit 1; }

# ---- This source, as the repository has it (no build trees) ----------------
rm -rf "$root/src"
mkdir -p "$root/src"
# Tracked and new files; one deleted but not yet committed is left out.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$src" ls-files -z --cached --others --exclude-standard |
    tar -C "$src" --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -C "$root/src" -xf -
else
  tar -C "$src" --exclude='./build*' -cf - . | tar -C "$root/src" -xf -
fi

# ---- Inside: install what is missing, build, test, pack --------------------
inside=$(cat <<'INSIDE'
set -euo pipefail
took() { echo "test-debian13: $1 in $((SECONDS - $2)) s"; }
cd /src
t=$SECONDS
bash scripts/install-deps.sh
took "install-deps (inside)" "$t"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
t=$SECONDS
nice bash scripts/build.sh build -DREZONIX_BUILD_BENCHMARKS=OFF
took "build" "$t"

t=$SECONDS
status=0
(cd build && ctest --output-on-failure -j2) || status=$?
took "tests" "$t"

t=$SECONDS
deb=$(nice bash scripts/package.sh | tail -n1)
echo "test-debian13: $(basename "$deb"): Depends: $(dpkg-deb --field "$deb" Depends)"
lintian --fail-on error,warning --display-level '>=warning' "$deb" || status=1
took "package.sh and lintian" "$t"
exit "$status"
INSIDE
)

t=$SECONDS
status=0
# A network of its own (loopback only), its own process tree, its own mounts.
unshare --mount --net --pid --fork --kill-child -- bash -c '
  set -e
  root=$1; inside=$2
  ip link set lo up 2>/dev/null || true
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  exec env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 TERM=dumb chroot "$root" /bin/bash -c "$inside"
' bash "$root" "$inside" || status=$?
took "inside the root" "$t"
[ "$keep" -eq 0 ] || took "all" "$start"
exit "$status"
