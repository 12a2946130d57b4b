#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need, and only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  clang libclang-rt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libspdlog-dev libfmt-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-svg-dev qt6-image-formats-plugins
  qt6-websockets-dev qt6-httpserver-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base
  libssl-dev libzip-dev
  fonts-noto-cjk
  ca-certificates
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run 'sudo $0' (or as root) to install them." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
