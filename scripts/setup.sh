#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12; quick when all is there.
# Usage: scripts/setup.sh [--fuzz]   (--fuzz: also clang and libFuzzer, for -DCORVANDEL_FUZZ=ON)
set -euo pipefail
packages=(build-essential cmake ninja-build ccache lld pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev libacl1-dev acl fonts-liberation fontconfig
  xvfb xdotool openbox x11-utils poppler-utils dbus-daemon argon2
  desktop-file-utils appstream shared-mime-info libglib2.0-bin xdg-utils libfile-mimeinfo-perl procps
  libfuse3-dev fuse3)
for arg in "$@"; do
  case "$arg" in
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "usage: $0 [--fuzz]" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The system's own updater may hold the package manager's locks for minutes (just after a
# machine starts, say): each step waits for them, up to ten minutes, and says so.
wait_minutes=10
apt_get() {
  local log waited=0 rc
  log=$(mktemp)
  while true; do
    set +e
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$((wait_minutes * 60)) "$@" 2>&1 | tee "$log"
    rc=${PIPESTATUS[0]}
    set -e
    # apt-get update does not wait for the package lists' lock itself.
    if [ "$rc" -ne 0 ] && grep -q "Could not get lock" "$log" && [ "$waited" -lt $((wait_minutes * 60)) ]; then
      [ "$waited" -gt 0 ] || echo "Waiting for another program that is installing or updating packages (up to $wait_minutes minutes)..."
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    rm -f "$log"
    return "$rc"
  done
}
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi
