#!/usr/bin/env bash
# Builds one fuzz target with clang-14's libFuzzer (plus AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it on a copy of its seed corpus.
#   fuzz/run_fuzzer.sh <target> [seconds] [extra libFuzzer options...]
# e.g. fuzz/run_fuzzer.sh storage_ini_fuzz 600 -jobs=2
# New inputs go to build-fuzz/corpus/<target>; crashes to build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: $0 <target> [seconds] [libFuzzer options...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
# tmpfs keeps the per-input file writes and syncs cheap
export TMPDIR=${TMPDIR:-/dev/shm}
out=build-fuzz
mkdir -p "$out/corpus/$target"
cp -n fuzz/corpus/"$target"/* "$out/corpus/$target/" 2>/dev/null || true
core_sources=$(find core -name "*.cpp" | sort)
clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. "fuzz/$target.cpp" $core_sources -o "$out/$target"
cd "$out"
exec "./$target" -max_total_time="$seconds" -max_len=8192 "$@" "corpus/$target"
