#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12; quick when all is there.
# Usage: scripts/setup.sh [--fuzz]   (--fuzz: also clang and libFuzzer, for -DCORVANDEL_FUZZ=ON)
set -euo pipefail
packages=(build-essential cmake ninja-build ccache lld pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev libacl1-dev acl fonts-liberation fontconfig
  xvfb xdotool openbox x11-utils poppler-utils dbus-daemon argon2
  desktop-file-utils appstream shared-mime-info libglib2.0-bin procps libfuse3-dev fuse3)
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
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
