#!/usr/bin/env bash
# Builds one fuzz target with clang-14's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it on a copy of its seed corpus.
#   fuzz/run_fuzzer.sh <target> [seconds] [extra libFuzzer options...]
# e.g. fuzz/run_fuzzer.sh storage_ini_fuzz 600 -jobs=2
#      fuzz/run_fuzzer.sh images_jpeg_fuzz 3600 -runs=1000000
# New inputs go to build-fuzz/corpus/<target>; crashes to build-fuzz/.
# A target on the Qt side names its own sources in a line
# "// fuzz-build: gui <source>..." and is built with Qt's flags.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: $0 <target> [seconds] [libFuzzer options...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
# tmpfs keeps the per-input file writes and syncs cheap
export TMPDIR=${TMPDIR:-/dev/shm}
out=build-fuzz
mkdir -p "$out/corpus/$target"
# The seeds of storage_ini_fuzz lie in fuzz/corpus/storage_ini.
seeds=fuzz/corpus/${target%_fuzz}
[ -d "$seeds" ] || { echo "no seed corpus $seeds" >&2; exit 2; }
cp -n "$seeds"/* "$out/corpus/$target/"
core_sources=$(find core -name "*.cpp" | sort)
extra=()
gui_line=$(grep -m1 '^// fuzz-build: gui' "fuzz/$target.cpp" || true)
if [ -n "$gui_line" ]; then
  read -r -a gui_sources <<<"${gui_line#// fuzz-build: gui}"
  # shellcheck disable=SC2207
  extra=("${gui_sources[@]}" -fPIC $(pkg-config --cflags --libs Qt6Gui Qt6Core libjpeg))
fi
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)
# The core is compiled once and kept in build-fuzz/obj; a source is compiled
# again when it or any header of the tree is newer than its object.
mkdir -p "$out/obj"
newest_header=$(ls -t $(git ls-files '*.h' 2>/dev/null || find . -name '*.h') | head -1)
objects=()
for src in $core_sources; do
  obj="$out/obj/${src//\//_}.o"
  if [ ! "$obj" -nt "$src" ] || [ "$newest_header" -nt "$obj" ]; then
    clang++-14 "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj"
  fi
  objects+=("$obj")
done
clang++-14 "${flags[@]}" "fuzz/$target.cpp" "${objects[@]}" "${extra[@]}" -o "$out/$target"
cd "$out"
exec "./$target" -max_total_time="$seconds" -max_len=8192 "$@" "corpus/$target"
