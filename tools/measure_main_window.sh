#!/usr/bin/env bash
# Measures the main window from outside the program, the way a person runs it:
#   - time from process start to the main window being mapped and viewable,
#     the median of 5 starts, beside that of a minimal Qt 6 main window
#     (tools/ref_main_window.cpp, built here) started and timed the same way
#     in the same run, and their ratio,
#   - CPU time per second of wall time while idle (beside the minimal window
#     flashing a label, and woken every 400 ms to change nothing) and during
#     one whole pick at the settings of the current profile (the defaults
#     when none is saved),
#   - peak resident memory (VmHWM),
#   - CPU during whole picks against the floor: tools/floor_machine.cpp (built
#     here), a minimal Qt program painting the same frames with QPainter and
#     update(), run for as long as the pick took, at the designed size and at
#     full screen (1920x1080), taken in turns in the same run; the ratio of
#     the medians at each size.
# Needs Xvfb, openbox (or none: --no-wm), xdotool and xwininfo.
#
# Precision: the start is timed by tools/map_watch.c (built here with the C
# compiler and libxcb), which starts the program and is told by the X server
# the moment the window is mapped; without a C compiler the script polls with
# xdotool every 2 ms, as it always did (that polling itself takes CPU and adds
# tens of milliseconds under load). Idle CPU is counted in nanoseconds of run
# time of every thread (/proc/<pid>/task/*/schedstat), not in 10 ms ticks,
# which over 20 s could not tell 0.05 % from 0.1 %; the pick is still counted
# in ticks, which include threads that ended during it.
#
# usage: tools/measure_main_window.sh [build-dir] [--no-wm] [--poll] [--picks-only]
#        [--turns N] [--floor-build DIR]
#   --poll: time the start by polling even when the watcher can be built (the
#   figures of earlier runs were taken so).
#   --picks-only: only the picks against the floor.
#   --turns N: turns of the picks against the floor (default 3).
#   --floor-build DIR: take floor_machine from that build folder (to measure
#   an older program, whose build has none, against the same floor).
# The program runs from a copy of the build folder's data files in a private
# folder, so the settings of the build folder are neither read nor changed.
set -euo pipefail

build="${1:-build}"
wm=1
poll=0
picks_only=0
turns=3
floor_build=""
args=("${@:2}")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[$i]}" in
    --no-wm) wm=0 ;;
    --poll) poll=1 ;;
    --picks-only) picks_only=1 ;;
    --turns) i=$((i + 1)); turns="${args[$i]}" ;;
    --floor-build) i=$((i + 1)); floor_build="${args[$i]}" ;;
    *) echo "unknown option ${args[$i]}" >&2; exit 2 ;;
  esac
done
exe="$(cd "$build" && pwd)/lotora"
[ -x "$exe" ] || { echo "no lotora in $build" >&2; exit 2; }
# (a folder with ready-made executables and no CMake cache is taken as it is)
[ -f "$build/CMakeCache.txt" ] && cmake --build "$build" --target ref_main_window floor_machine >/dev/null
ref="$(cd "$build" && pwd)/ref_main_window"
floor="$(cd "${floor_build:-$build}" && pwd)/floor_machine"
[ -x "$floor" ] || { echo "no floor_machine in ${floor_build:-$build}" >&2; exit 2; }
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
watch=""
if [ "$poll" = 0 ] && command -v cc >/dev/null &&
   cc -O2 -o "$work/map_watch" "$(dirname "$0")/map_watch.c" -lxcb 2>/dev/null; then
  watch="$work/map_watch"
fi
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
# The sound module, loaded at the first sound (the pick plays sounds).
[ -e "$(dirname "$exe")/lotora-sound.so" ] && cp "$(dirname "$exe")/lotora-sound.so" "$work/"
[ -d "$(dirname "$exe")/help" ] && cp -r "$(dirname "$exe")/help" "$work/"
rm -f "$work/lotoraprefs.ini"

# A display number no other X server uses: Xvfb picks it and writes it out
# once it accepts connections (a number picked here could be another
# session's server).
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
display=":$(head -1 "$work/display")"
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
if [ "$wm" = 1 ] && command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

clk=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Nanoseconds run by the threads the process has now.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d", s}'; }
now() { date +%s.%N; }

# The program's window of that name, once it is viewable.
find_window() {
  local w
  w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
  if [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable'; then echo "$w"; fi
}

# 1. Start-up: start the program and wait for a viewable top-level window of
# that name; sets app, win, startup (seconds) and startcpu (seconds of CPU
# the program had used when it was seen).
start_and_wait() {
  local exe="$1" name="$2"
  local t0 t1
  win=""
  if [ -n "$watch" ]; then
    local out
    out=$(QT_QPA_PLATFORM=xcb "$watch" "$name" "$exe" 2>"$work/stderr") ||
      { echo "$exe: no window:"; cat "$work/stderr"; exit 1; }
    read -r startup app <<<"$out"
    pids+=("$app")
    startcpu=$(echo "$(cpu_ns "$app") / 1000000000" | bc -l)
    win=$(find_window "$name")
    return
  fi
  t0=$(now)
  QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>"$work/stderr" &
  app=$!
  pids+=("$app")
  while :; do
    win=$(find_window "$name")
    [ -n "$win" ] && break
    kill -0 "$app" 2>/dev/null || { echo "$exe exited:"; cat "$work/stderr"; exit 1; }
    sleep 0.002
  done
  t1=$(now)
  startup=$(echo "$t1 - $t0" | bc -l)
  startcpu=$(echo "$(cpu_ns "$app") / 1000000000" | bc -l)
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# The program's own process ends when killed; one started by the watcher is
# not a child of this shell.
stop_app() { kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true
             while kill -0 "$app" 2>/dev/null; do sleep 0.01; done; }

# The CPU (% of a core) of a program started with an option ("" for none),
# over secs seconds after it settled for 2, in nanoseconds of its threads'
# run time, into $ref_cpu (not in a subshell, so that the clean-up knows the
# program).
cpu_of() {
  QT_QPA_PLATFORM=xcb "$1" $2 >/dev/null 2>&1 &
  local refapp=$!
  pids+=("$refapp")
  sleep 2
  local c0 w0 c1 w1
  c0=$(cpu_ns "$refapp"); w0=$(now)
  sleep "$3"
  c1=$(cpu_ns "$refapp"); w1=$(now)
  kill "$refapp"; wait "$refapp" 2>/dev/null || true
  ref_cpu=$(echo "100 * ($c1 - $c0) / 1000000000 / ($w1 - $w0)" | bc -l | xargs printf '%.3f')
}
idle_secs=20

# Waits for the pick just started to end (the picked-numbers window shows);
# sets pick_secs and pick_pct, its CPU in ticks (which count threads that
# ended during it).
wait_for_pick() {
  local c0 w0 c1 w1
  c0=$(cpu_ticks "$app"); w0=$(now)
  while ! xdotool search --onlyvisible --name '^Picked Numbers$' >/dev/null 2>&1; do
    kill -0 "$app" 2>/dev/null || { echo "lotora exited during the pick"; exit 1; }
    if [ "$(echo "$(now) - $w0 > 120" | bc -l)" = 1 ]; then echo "pick did not finish in 120 s"; exit 1; fi
    sleep 0.1
  done
  c1=$(cpu_ticks "$app"); w1=$(now)
  pick_secs=$(echo "$w1 - $w0" | bc -l)
  pick_pct=$(echo "100 * ($c1 - $c0) / $clk / $pick_secs" | bc -l | xargs printf '%.2f')
}

if [ "$picks_only" = 0 ]; then
# Five starts of each, taken in turns, each window closed before the next.
lotora_times=()
ref_times=()
lotora_cpu=()
ref_cpu=()
for _ in 1 2 3 4 5; do
  start_and_wait "$ref" "Reference Window"
  ref_times+=("$startup"); ref_cpu+=("$startcpu")
  stop_app
  start_and_wait "$work/lotora" "Number Lotora"
  lotora_times+=("$startup"); lotora_cpu+=("$startcpu")
  stop_app
done
lot=$(printf '%s\n' "${lotora_times[@]}" | median)
rf=$(printf '%s\n' "${ref_times[@]}" | median)
lotc=$(printf '%s\n' "${lotora_cpu[@]}" | median)
rfc=$(printf '%s\n' "${ref_cpu[@]}" | median)
echo "first window viewable after: $(printf '%.3f' "$lot") s (median of 5)"
echo "minimal Qt 6 main window: $(printf '%.3f' "$rf") s (median of 5);" \
     "ratio $(echo "$lot / $rf" | bc -l | xargs printf '%.2f')"
echo "CPU used until viewable: $(printf '%.3f' "$lotc") s vs $(printf '%.3f' "$rfc") s;" \
     "ratio $(echo "$lotc / $rfc" | bc -l | xargs printf '%.2f')" \
     "(timed by $([ -n "$watch" ] && echo "the X server's map events" || echo "polling"))"

# Flashing its line of text every 400 ms: what a flashing caption costs Qt
# at the least, measured alongside the idle program.
cpu_of "$ref" --flash "$idle_secs"; flashing=$ref_cpu
# Woken every 400 ms to change nothing: the floor of any idle program that
# shows a change every 400 ms.
cpu_of "$ref" --wake "$idle_secs"; waking=$ref_cpu

# The instance the rest is measured on.
start_and_wait "$work/lotora" "Number Lotora"

# 2. Idle: the window just sits there.
sleep 2
c0=$(cpu_ns "$app"); w0=$(now)
sleep "$idle_secs"
c1=$(cpu_ns "$app"); w1=$(now)
echo "idle CPU: $(echo "100 * ($c1 - $c0) / 1000000000 / ($w1 - $w0)" | bc -l | xargs printf '%.3f') % of one core" \
     "over $(echo "$w1 - $w0" | bc -l | xargs printf '%.1f') s"
echo "idle CPU of the minimal Qt 6 window flashing its text every 400 ms: $flashing %"
echo "idle CPU of the minimal Qt 6 window woken every 400 ms, changing nothing: $waking %"

# 3. One whole pick: click Go, wait for the picked-numbers window.
read -r gx gy < <(echo "665 236")
xdotool mousemove --window "$win" "$gx" "$gy" click 1
wait_for_pick
echo "pick CPU: $pick_pct % of one core over a pick of $(printf '%.1f' "$pick_secs") s"

# 4. Idle again after the pick (the rack full, the picked window open).
sleep 2
c0=$(cpu_ns "$app"); w0=$(now)
sleep 10
c1=$(cpu_ns "$app"); w1=$(now)
echo "idle CPU after the pick: $(echo "100 * ($c1 - $c0) / 1000000000 / ($w1 - $w0)" | bc -l | xargs printf '%.3f') %"

echo "peak RSS: $(awk '/VmHWM/ {printf "%.1f MB", $2 / 1024}' "/proc/$app/status")"
stop_app
fi

# 5. Whole picks against the floor, at the designed size and at full screen,
# in turns: the program's pick (Alt+G, until the picked-numbers window shows;
# in ticks, which count threads that ended during it), then the floor program
# for as long as that pick took.
full_screen() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers F11
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Width: 1920' && return
    sleep 0.05
  done
  echo "window did not go full screen" >&2; exit 1
}
pick_cpu() { # size: design or full; sets pick_pct and pick_secs
  start_and_wait "$work/lotora" "Number Lotora"
  [ "$1" = full ] && full_screen "$win"
  sleep 2
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+g
  wait_for_pick
  stop_app
}
declare -A prog flr
for turn in $(seq "$turns"); do
  for size in design full; do
    pick_cpu "$size"
    cpu_of "$floor" "$([ "$size" = full ] && echo --full)" "$pick_secs"; floor_pct=$ref_cpu
    prog[$size]+="$pick_pct "
    flr[$size]+="$floor_pct "
    echo "turn $turn, $size: pick $pick_pct % over $(printf '%.1f' "$pick_secs") s; floor $floor_pct %"
  done
done
for size in design full; do
  p=$(printf '%s\n' ${prog[$size]} | median)
  f=$(printf '%s\n' ${flr[$size]} | median)
  label=$([ "$size" = design ] && echo "designed size" || echo "full screen 1920x1080")
  echo "pick CPU at $label: $p % (median of $turns) vs floor $f %; ratio $(echo "$p / $f" | bc -l | xargs printf '%.2f')"
done
