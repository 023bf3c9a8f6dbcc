#!/usr/bin/env bash
# The sound code is a module loaded at the first sound: the program does not
# link Qt Multimedia and does not load it while it starts; the module
# exports its entry and is installed to <prefix>/lib/lotora/, where the
# installed program looks for it. A copy of the program without its module,
# or with a damaged one, starts and quits normally.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

module=$build/lotora-sound.so
[ -f "$module" ] || fail "no module beside the program"
readelf -d "$build/lotora" | grep -q 'NEEDED.*libQt6Multimedia' && fail "lotora links Qt Multimedia"
readelf -d "$module" | grep -q 'NEEDED.*libQt6Multimedia' || fail "the module does not link Qt Multimedia"
nm -D --defined-only "$module" | grep -qw lotora_sound_functions || fail "the module exports no entry"

# Started beside its module, the program has not loaded it (nor Qt
# Multimedia) once its window is up.
env XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen \
  LOTORA_TEST_QUIT_MS=4000 "$build/lotora" > "$tmp/start.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q 'libQt6Widgets' "/proc/$pid/maps" 2>/dev/null && break
  sleep 0.05
done
sleep 1.5
kill -0 "$pid" 2>/dev/null || { cat "$tmp/start.txt"; fail "the program ended early"; }
grep -E 'lotora-sound|libQt6Multimedia|libpulse' "/proc/$pid/maps" && fail "loaded at start"
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null || fail "cmake --install"
cmp -s "$module" "$prefix/lib/lotora/lotora-sound.so" || fail "module not installed to lib/lotora"

# Copies without a usable module: they start and end as the Quit button
# ends them (status 0).
for kind in missing damaged; do
  copy=$tmp/$kind
  mkdir -p "$copy"
  cp "$build/lotora" "$prefix"/share/lotora/* "$copy/"
  [ "$kind" = damaged ] && head -c 4096 /dev/urandom > "$copy/lotora-sound.so"
  env XDG_CONFIG_HOME="$tmp/config-$kind" XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen \
    LOTORA_TEST_QUIT_MS=1000 timeout 60 "$copy/lotora" > "$tmp/out.txt" 2>&1 ||
    { cat "$tmp/out.txt"; fail "$kind module: the program exited with $?"; }
  [ -f "$copy/lotoraprefs.ini" ] || fail "$kind module: no settings saved"
done
echo ok
