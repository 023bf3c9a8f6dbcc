#!/usr/bin/env bash
# The run command (`bash scripts/setup.sh` without an argument) builds only
# what the program needs: the targets it names must not depend on any test,
# benchmark, fuzz replay or tool, nor on the test libraries, and must take in
# the program, its sound module and its data.
set -euo pipefail
build=$1 src=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

line=$(grep -E '^run_targets=\(' "$src/scripts/setup.sh") || fail "setup.sh names no run_targets"
eval "$line"
[ ${#run_targets[@]} -gt 0 ] || fail "empty run_targets"
inputs=$(ninja -C "$build" -t inputs "${run_targets[@]}") || fail "ninja -t inputs ${run_targets[*]}"

bad=$(grep -E "^$src/(tests|bench|fuzz|tools)/|/(tests|bench|fuzz|tools)/[^/]*\.(cpp|c)$|CMakeFiles/[^/]*(_tests|_san|_replay|-bench)[^/]*\.dir/|libgtest|libbenchmark|Qt6Test|libQt6Test" <<< "$inputs" || true)
[ -z "$bad" ] || fail "the run targets (${run_targets[*]}) depend on: $(head -5 <<< "$bad")"

for want in "$src/app/main.cpp" "$src/sound/SoundModule.cpp" "lotora_data"; do
  grep -q -- "$want" <<< "$inputs" || fail "the run targets do not build $want"
done
echo "ok: ${run_targets[*]} ($(wc -l <<< "$inputs") inputs)"
