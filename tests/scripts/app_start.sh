#!/usr/bin/env bash
# The real program's start: without a display it says so in one line and ends
# with status 1; a second copy on the same settings file hands over to the
# first and ends, leaving the first running and its settings file alone.
set -euo pipefail
build=$1
tmp=$(mktemp -d "$build/app-start-XXXXXX")
first=""
cleanup() {
  if [ -n "$first" ] && kill -0 "$first" 2>/dev/null; then kill "$first"; wait "$first" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A private copy of the program: its settings file lies beside it.
ln "$build/lotora" "$tmp/lotora" 2>/dev/null || cp "$build/lotora" "$tmp/lotora"
mkdir -m 700 "$tmp/sockets"
export TMPDIR="$tmp/sockets" XDG_RUNTIME_DIR="$tmp/sockets"

# No display at all.
rc=0
timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tmp/lotora" >"$tmp/out" 2>"$tmp/err" || rc=$?
[ "$rc" = 1 ] || fail "no display: status $rc"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "no display: not one line: $(cat "$tmp/err")"
grep -q "no display" "$tmp/err" || fail "no display: $(cat "$tmp/err")"

# A display that is named but not there (a number no X server on this
# machine holds): still one line, no abort.
absent=93
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done
rc=0
timeout 30 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$absent" "$tmp/lotora" >"$tmp/out" 2>"$tmp/err" || rc=$?
[ "$rc" = 1 ] || fail "unreachable display: status $rc"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "unreachable display: not one line: $(cat "$tmp/err")"
grep -q "cannot be reached" "$tmp/err" || fail "unreachable display: $(cat "$tmp/err")"

# One copy per settings file.
printf '[config]\r\nprofile=club\r\n\r\n[clubPreferences]\r\nfrom=30\r\n\r\n[Profiles]\r\nclub=1\r\n\r\n' \
  >"$tmp/lotoraprefs.ini"
cp "$tmp/lotoraprefs.ini" "$tmp/before.ini"
export QT_QPA_PLATFORM=offscreen
"$tmp/lotora" >"$tmp/first.out" 2>&1 &
first=$!
for _ in $(seq 100); do
  ls "$tmp/sockets" | grep -qv '\.lock$' && break
  sleep 0.1
done
ls "$tmp/sockets" | grep -qv '\.lock$' || fail "the first copy never listened"
start=$(date +%s)
rc=0
timeout 30 "$tmp/lotora" >"$tmp/out" 2>"$tmp/err" || rc=$?
[ "$rc" = 0 ] || fail "second copy: status $rc: $(cat "$tmp/err")"
grep -q "already running" "$tmp/err" || fail "second copy: $(cat "$tmp/err")"
[ $(($(date +%s) - start)) -lt 10 ] || fail "second copy took too long"
kill -0 "$first" || fail "the first copy ended"
cmp -s "$tmp/lotoraprefs.ini" "$tmp/before.ini" || fail "the settings file changed"
echo "ok"
