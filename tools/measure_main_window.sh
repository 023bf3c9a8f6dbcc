#!/usr/bin/env bash
# Measures the main window from outside the program, the way a person runs it:
#   - time from process start to the main window being mapped and viewable,
#     the median of 5 starts, beside that of a minimal Qt 6 main window
#     (tools/ref_main_window.cpp, built here) started and timed the same way
#     in the same run, and their ratio,
#   - CPU time per second of wall time while idle and during one whole pick
#     at the settings of the current profile (the defaults when none is saved),
#   - peak resident memory (VmHWM).
# Needs Xvfb, openbox (or none: --no-wm), xdotool and xwininfo.
#
# usage: tools/measure_main_window.sh [build-dir] [--no-wm]
# The program runs from a copy of the build folder's data files in a private
# folder, so the settings of the build folder are neither read nor changed.
set -euo pipefail

build="${1:-build}"
wm=1
[ "${2:-}" = "--no-wm" ] && wm=0
exe="$(cd "$build" && pwd)/lotora"
[ -x "$exe" ] || { echo "no lotora in $build" >&2; exit 2; }
cmake --build "$build" --target ref_main_window >/dev/null
ref="$(cd "$build" && pwd)/ref_main_window"
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private program folder: the executable and its data files.
cp "$exe" "$work/"
for f in "$(dirname "$exe")"/*.{ini,jpg,bmp,wav}; do [ -e "$f" ] && cp "$f" "$work/"; done
[ -d "$(dirname "$exe")/help" ] && cp -r "$(dirname "$exe")/help" "$work/"
rm -f "$work/lotoraprefs.ini"

display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
if [ "$wm" = 1 ] && command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

clk=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }

# 1. Start-up: start the program and poll for a viewable top-level window of
# that name; sets app, win and startup (seconds).
start_and_wait() {
  local exe="$1" name="$2"
  local t0 t1
  t0=$(now)
  QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>"$work/stderr" &
  app=$!
  pids+=("$app")
  win=""
  while :; do
    win=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1 || true)
    if [ -n "$win" ] && xwininfo -id "$win" 2>/dev/null | grep -q 'IsViewable'; then break; fi
    kill -0 "$app" 2>/dev/null || { echo "$exe exited:"; cat "$work/stderr"; exit 1; }
    sleep 0.002
  done
  t1=$(now)
  startup=$(echo "$t1 - $t0" | bc -l)
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Five starts of each, taken in turns, each window closed before the next.
lotora_times=()
ref_times=()
for _ in 1 2 3 4 5; do
  start_and_wait "$ref" "Reference Window"
  ref_times+=("$startup")
  kill "$app"; wait "$app" 2>/dev/null || true
  start_and_wait "$work/lotora" "Number Lotora"
  lotora_times+=("$startup")
  kill "$app"; wait "$app" 2>/dev/null || true
done
lot=$(printf '%s\n' "${lotora_times[@]}" | median)
rf=$(printf '%s\n' "${ref_times[@]}" | median)
echo "first window viewable after: $(printf '%.3f' "$lot") s (median of 5)"
echo "minimal Qt 6 main window: $(printf '%.3f' "$rf") s (median of 5);" \
     "ratio $(echo "$lot / $rf" | bc -l | xargs printf '%.2f')"

# The instance the rest is measured on.
start_and_wait "$work/lotora" "Number Lotora"

# 2. Idle: the window just sits there.
sleep 2
idle_secs=20
c0=$(cpu_ticks "$app"); w0=$(now)
sleep "$idle_secs"
c1=$(cpu_ticks "$app"); w1=$(now)
echo "idle CPU: $(echo "100 * ($c1 - $c0) / $clk / ($w1 - $w0)" | bc -l | xargs printf '%.2f') % of one core" \
     "over $(echo "$w1 - $w0" | bc -l | xargs printf '%.1f') s"

# 3. One whole pick: click Go, wait for the picked-numbers window.
read -r gx gy < <(echo "665 236")
xdotool mousemove --window "$win" "$gx" "$gy" click 1
c0=$(cpu_ticks "$app"); w0=$(now)
while ! xdotool search --onlyvisible --name '^Picked Numbers$' >/dev/null 2>&1; do
  kill -0 "$app" 2>/dev/null || { echo "lotora exited during the pick"; exit 1; }
  if [ "$(echo "$(now) - $w0 > 120" | bc -l)" = 1 ]; then echo "pick did not finish in 120 s"; exit 1; fi
  sleep 0.1
done
c1=$(cpu_ticks "$app"); w1=$(now)
echo "pick CPU: $(echo "100 * ($c1 - $c0) / $clk / ($w1 - $w0)" | bc -l | xargs printf '%.2f') % of one core" \
     "over a pick of $(echo "$w1 - $w0" | bc -l | xargs printf '%.1f') s"

# 4. Idle again after the pick (the rack full, the picked window open).
sleep 2
c0=$(cpu_ticks "$app"); w0=$(now)
sleep 10
c1=$(cpu_ticks "$app"); w1=$(now)
echo "idle CPU after the pick: $(echo "100 * ($c1 - $c0) / $clk / ($w1 - $w0)" | bc -l | xargs printf '%.2f') %"

echo "peak RSS: $(awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$app/status")"
