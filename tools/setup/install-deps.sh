#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, only those that are missing.
# Safe to run again: with everything present it only checks and returns.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config git clang-format lld
  libbullet-dev
  libglfw3-dev libgles-dev libegl-dev
  libopenal-dev
  libstb-dev fonts-wqy-microhei
  liblua5.4-dev
  nlohmann-json3-dev
  libcurl4-openssl-dev libcpp-httplib-dev curl
  libsqlite3-dev sqlite3
  libsodium-dev
  libmimalloc-dev
  libbrotli-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  vorbis-tools
  clang libclang-rt-14-dev
  # The web build: emscripten (with the acorn parser it runs under Node), the source packages'
  # tools, brotli for the served files, fontTools to cut the CJK font, pngquant to cut the
  # page's pictures to palettes, and the browser it is checked in.
  emscripten node-acorn nodejs dpkg-dev brotli python3-fonttools pngquant chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
