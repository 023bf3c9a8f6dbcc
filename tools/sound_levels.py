#!/usr/bin/env python3
"""Loudness of the program's sounds: the RMS and the peak of every 16-bit
PCM WAV file given, as a fraction of full scale, and the RMS in dB below full
scale. With --max-spread DB it fails (exit 1) when the loudest and the
quietest sound differ by more than DB decibels.

    tools/sound_levels.py [--max-spread DB] data/*.wav
"""
import array
import math
import sys
import wave


def levels(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{path}: not 16-bit mono")
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    if not samples:
        raise ValueError(f"{path}: no samples")
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768
    peak = max(abs(s) for s in samples) / 32768
    return rms, peak


def main(argv):
    spread = None
    if len(argv) > 1 and argv[0] == "--max-spread":
        spread = float(argv[1])
        argv = argv[2:]
    if not argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    found = []
    for path in argv:
        rms, peak = levels(path)
        found.append(rms)
        print(f"{path}  rms {rms:.3f} ({20 * math.log10(rms):.1f} dBFS)  peak {peak:.3f}")
    widest = 20 * math.log10(max(found) / min(found))
    print(f"spread {widest:.1f} dB")
    if spread is not None and widest > spread:
        print(f"the sounds differ by more than {spread} dB", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
