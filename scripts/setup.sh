#!/usr/bin/env bash
# Installs, only when missing, every Debian package the build, the tests and
# the game need. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential
  cmake
  pkg-config
  clang
  libclang-rt-dev
  clang-format
  git
  libsdl2-dev
  libgl-dev
  libegl-dev
  libgl1-mesa-dri
  zlib1g-dev
  libpng-dev
  libvorbis-dev
  libogg-dev
  libfreetype-dev
  libfontconfig-dev
  fonts-ipafont-gothic
  fonts-ipafont-mincho
  libavformat-dev
  libavcodec-dev
  libavutil-dev
  libswscale-dev
  libswresample-dev
  googletest
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
