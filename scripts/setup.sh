#!/usr/bin/env bash
# Sets up Number Lotora on a Debian 12 machine: installs whatever system
# packages are missing, configures and builds, then either starts the program
# (no argument: builds only the program, its sound module and its data) or
# builds everything and runs every test (--test).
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

# What the build needs (the test libraries too: CMake looks for them).
packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libqt6opengl6-dev
  libjpeg62-turbo-dev libgtest-dev libbenchmark-dev
  fonts-liberation2
)
# What only the tests use: a private X server and sound server, the
# accessibility bus with its Python client (what a screen reader sees),
# libxcb's headers (the start timer tools/measure_main_window.sh builds),
# clang's libFuzzer, and the tools a distribution checks a package with (the
# tests that need one of those say so and are skipped when it is missing).
if [ "$mode" = test ]; then
  packages+=(
    pulseaudio pulseaudio-utils xvfb xdotool libxcb1-dev
    dbus-daemon at-spi2-core python3-pyatspi
    clang-14 libclang-rt-14-dev
    dpkg-dev lintian appstream desktop-file-utils
    poppler-utils
  )
fi
# The program, its sound module and its data (the program's target depends
# on both); tests/scripts/run_build_targets.sh checks that no test is among
# their inputs.
run_targets=(lotora)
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

if [ "$mode" = test ]; then
  cmake --build "$build" -j "$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
else
  cmake --build "$build" -j "$(nproc)" --target "${run_targets[@]}"
  cd "$build"
  exec ./lotora
fi
