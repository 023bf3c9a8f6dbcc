#!/usr/bin/env bash
# Sets up Number Lotora on a Debian 12 machine: installs whatever system
# packages are missing, configures and builds, then either starts the program
# (no argument) or runs every test (--test).
set -euo pipefail

mode=run
case "${1:-}" in
  ""|--run) mode=run ;;
  --test) mode=test ;;
  *) echo "usage: $0 [--run|--test]" >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
src=$PWD
build="${LOTORA_BUILD_DIR:-$src/build}"

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libqt6opengl6-dev libxcb1-dev libxcb-shm0-dev
  libjpeg62-turbo-dev libgtest-dev libbenchmark-dev
  fonts-liberation2
  pulseaudio pulseaudio-utils xvfb
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ "$mode" = test ]; then
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
else
  cd "$build"
  exec ./lotora
fi
