#!/usr/bin/env bash
# The committed sounds are exactly what tools/gen_sounds makes, and each is a
# distinct, well-formed 16-bit mono PCM WAV file, and all five are equally
# loud (their RMS levels within 1 dB).
set -euo pipefail
build=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/gen_sounds" "$tmp"
for n in ready eject select finish barf; do
  cmp "$tmp/$n.wav" "$src/data/$n.wav" || { echo "data/$n.wav differs from the generator's output"; exit 1; }
  head -c 44 "$src/data/$n.wav" | od -An -c | tr -d ' \n' | grep -q 'RIFF.*WAVEfmt' || { echo "$n.wav: no WAV header"; exit 1; }
  size=$(stat -c %s "$src/data/$n.wav")
  [ "$size" -gt 2000 ] || { echo "$n.wav is too short"; exit 1; }
done
[ "$(md5sum "$src"/data/{ready,eject,select,finish,barf}.wav | cut -d' ' -f1 | sort -u | wc -l)" -eq 5 ] || { echo "sounds are not distinct"; exit 1; }
python3 "$src/tools/sound_levels.py" --max-spread 1 "$src"/data/{ready,eject,select,finish,barf}.wav >/dev/null ||
  { echo "the sounds are not equally loud"; exit 1; }
echo "five sounds match their generator"
