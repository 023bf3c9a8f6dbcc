#!/usr/bin/env bash
# The real program's one-copy guard: its socket lies in the user's private
# runtime folder; a first copy that is stopped, or another process of this
# user's holding the socket without answering, is named by its process id and
# the new start ends with status 1 within seconds instead of hanging or
# reporting a hand-over that never happened; folders another user can reach
# or has made are passed over, so that user can neither occupy nor delay the
# guard. On a display the start also shows that in a box (Xvfb, closed with
# Return from xdotool or by LOTORA_TEST_QUIT_MS).
set -euo pipefail
build=$1
tmp=$(mktemp -d "$build/app-one-copy-XXXXXX")
source "$(dirname "$0")/lib/started.bash"
trap end_started EXIT

ln "$build/lotora" "$tmp/lotora" 2>/dev/null || cp "$build/lotora" "$tmp/lotora"
mkdir -m 700 "$tmp/run"
mkdir "$tmp/temp" "$tmp/home"
export XDG_RUNTIME_DIR="$tmp/run" TMPDIR="$tmp/temp" HOME="$tmp/home" QT_QPA_PLATFORM=offscreen
printf '[config]\r\nprofile=club\r\n\r\n[clubPreferences]\r\nfrom=30\r\n\r\n[Profiles]\r\nclub=1\r\n\r\n' \
  >"$tmp/lotoraprefs.ini"
cp "$tmp/lotoraprefs.ini" "$tmp/before.ini"

# Waits until a socket lies in folder $1 and prints its path.
socket_in() {
  for _ in $(seq 100); do
    s=$(find "$1" -maxdepth 1 -type s 2>/dev/null | head -n 1)
    [ -n "$s" ] && { echo "$s"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the program once more; sets rc, the seconds it took and its stderr.
start_again() {
  local t0 t1
  t0=$(date +%s%N)
  rc=0
  timeout 30 "$tmp/lotora" >"$tmp/out" 2>"$tmp/err" || rc=$?
  t1=$(date +%s%N)
  took=$(((t1 - t0) / 1000000000))
}

# The first copy is stopped below: it runs in a session of its own, so that no
# process ending in this script's group (or the test runner's) can leave that
# group orphaned with a stopped member, which the kernel answers with a hangup.
# (setsid execs in place here, a background job being no group leader: $! is the
# program's id, as the check below makes sure.)
is_program() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = lotora ]; }

# The first copy listens in the private runtime folder, reachable by its user only.
setsid "$tmp/lotora" >"$tmp/first.out" 2>&1 &
first=$!
pids+=("$first")
sock=$(socket_in "$tmp/run") || fail "the first copy never listened in the runtime folder"
is_program "$first" || fail "process $first is not the program"
[ "$(stat -c %a "$sock")" = 600 ] || fail "socket mode $(stat -c %a "$sock")"
[ -z "$(ls -A "$tmp/temp")" ] || fail "something was made in the temporary folder: $(ls -A "$tmp/temp")"

# A stopped first copy: named, status 1, within seconds; nothing else runs.
kill -STOP "$first"
start_again
[ "$rc" = 1 ] || fail "stopped first copy: status $rc: $(cat "$tmp/err")"
grep -q "(process $first) is already running" "$tmp/err" || fail "stopped first copy: $(cat "$tmp/err")"
grep -q "is not responding" "$tmp/err" || fail "stopped first copy: $(cat "$tmp/err")"
[ "$took" -lt 10 ] || fail "stopped first copy: the start took $took s"
# Once it goes on, a new start hands over to it again.
kill -CONT "$first"
start_again
[ "$rc" = 0 ] || fail "continued first copy: status $rc: $(cat "$tmp/err")"
grep -q "already running" "$tmp/err" || fail "continued first copy: $(cat "$tmp/err")"
kill -0 "$first" || fail "the first copy ended"
cmp -s "$tmp/lotoraprefs.ini" "$tmp/before.ini" || fail "the settings file changed"
kill "$first"
wait "$first" 2>/dev/null || true

# The socket's path held by another process of this user's that never
# answers: named by its process id, status 1, within seconds.
rm -f "$sock"
perl -MIO::Socket::UNIX -e '
  my $s = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $ARGV[0], Listen => 8) or die "listen: $!";
  open(my $f, ">", $ARGV[1]) or die; close $f; sleep 300' "$sock" "$tmp/ready" &
holder=$!
pids+=("$holder")
for _ in $(seq 100); do [ -e "$tmp/ready" ] && break; sleep 0.1; done
[ -e "$tmp/ready" ] || fail "the holder never listened"
start_again
[ "$rc" = 1 ] || fail "held socket: status $rc: $(cat "$tmp/err")"
grep -q "(process $holder) is already running" "$tmp/err" || fail "held socket: $(cat "$tmp/err")"
grep -q "is not responding" "$tmp/err" || fail "held socket: $(cat "$tmp/err")"
[ "$took" -lt 10 ] || fail "held socket: the start took $took s"
kill "$holder"
wait "$holder" 2>/dev/null || true

# On a display someone sees, the stopped first copy is also told of in a box
# (after the line on stderr), whose OK is the keyboard's default: the start
# waits for it and then ends with status 1. With LOTORA_TEST_QUIT_MS the box
# closes itself, so a test never waits for a person.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  # (Not in $(...): Xvfb's id must reach this shell's pids.)
  start_xvfb "$tmp/display" >/dev/null || fail "Xvfb did not start"
  # env runs the program in its own process: $! is the program's id.
  on_x=(env -u QT_QPA_PLATFORM DISPLAY=":$(head -1 "$tmp/display")")
  setsid "${on_x[@]}" "$tmp/lotora" >"$tmp/first.out" 2>&1 &
  first=$!
  pids+=("$first")
  socket_in "$tmp/run" >/dev/null || fail "the first copy on the display never listened"
  is_program "$first" || fail "process $first is not the program"
  # Its window is up (it answers a start) before it is stopped.
  for _ in $(seq 100); do "${on_x[@]}" xdotool search --onlyvisible --pid "$first" >/dev/null 2>&1 && break; sleep 0.1; done
  kill -STOP "$first"
  rc=0
  "${on_x[@]}" timeout 30 "$tmp/lotora" >"$tmp/out" 2>"$tmp/err" &
  second=$!
  box=""
  for _ in $(seq 100); do
    box=$("${on_x[@]}" xdotool search --onlyvisible --name "^Number Lotora$" 2>/dev/null |
      while read -r w; do [ "$("${on_x[@]}" xdotool getwindowpid "$w" 2>/dev/null)" != "$first" ] && echo "$w"; done | head -n 1) || true
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no box on the display: $(cat "$tmp/err")"
  grep -q "(process $first) is already running" "$tmp/err" || fail "box: the stderr line did not come first: $(cat "$tmp/err")"
  sleep 0.5
  kill -0 "$second" 2>/dev/null || fail "the start did not wait for the box"
  "${on_x[@]}" timeout 5 xdotool windowfocus --sync "$box" key Return || true
  for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
  wait "$second" || rc=$?
  [ "$rc" = 1 ] || fail "box closed with Return: status $rc: $(cat "$tmp/err")"
  # The test setting closes it without a key.
  t0=$(date +%s%N)
  rc=0
  "${on_x[@]}" LOTORA_TEST_QUIT_MS=300 timeout 30 "$tmp/lotora" >"$tmp/out" 2>"$tmp/err" || rc=$?
  took=$((($(date +%s%N) - t0) / 1000000000))
  [ "$rc" = 1 ] || fail "box closed by the test setting: status $rc: $(cat "$tmp/err")"
  grep -q "is not responding" "$tmp/err" || fail "box closed by the test setting: $(cat "$tmp/err")"
  [ "$took" -lt 10 ] || fail "box closed by the test setting: the start took $took s"
  kill -CONT "$first"
  kill "$first"
  wait "$first" 2>/dev/null || true
else
  echo "the box on a display not tried: no Xvfb or xdotool"
fi

# Another user: only root can act as one here.
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
  echo "ok (another user's folders not tried: not root)"
  exit 0
fi
# A shared runtime folder (open to all, as a wrong XDG_RUNTIME_DIR might be)
# where "nobody" listens at the socket's very path, and "lotora-<uid>" in the
# temporary folder made by "nobody" first, with a lock file in it.
chmod 711 "$tmp"
mkdir -m 1777 "$tmp/shared"
chmod 1777 "$tmp/temp"
taken="$tmp/temp/lotora-$(id -u)"
setpriv --reuid=65534 --regid=65534 --clear-groups perl -MIO::Socket::UNIX -e '
  mkdir($ARGV[2], 0700) or die "mkdir: $!";
  open(my $l, ">", "$ARGV[2]/lock") or die; close $l;
  my $s = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $ARGV[0], Listen => 8) or die "listen: $!";
  chmod 0777, $ARGV[0];
  open(my $f, ">", $ARGV[1]) or die; close $f; sleep 300' \
  "$tmp/shared/$(basename "$sock")" "$tmp/shared/ready" "$taken" &
other=$!
pids+=("$other")
for _ in $(seq 100); do [ -e "$tmp/shared/ready" ] && break; sleep 0.1; done
[ -e "$tmp/shared/ready" ] || fail "the other user's listener never started"
export XDG_RUNTIME_DIR="$tmp/shared"
t0=$(date +%s%N)
"$tmp/lotora" >"$tmp/first.out" 2>&1 &
first=$!
pids+=("$first")
mine=$(socket_in "$tmp/home/.cache/lotora-$(id -u)") || fail "no socket in the user's own folder: $(cat "$tmp/first.out")"
took=$((($(date +%s%N) - t0) / 1000000000))
[ "$took" -lt 5 ] || fail "the other user delayed the start by $took s"
kill -0 "$first" || fail "the copy did not run: $(cat "$tmp/first.out")"
[ "$(stat -c %a "$(dirname "$mine")")" = 700 ] || fail "own folder mode $(stat -c %a "$(dirname "$mine")")"
[ "$(stat -c %U "$taken")" = nobody ] || fail "the other user's folder was changed"
start_again
[ "$rc" = 0 ] || fail "second copy beside another user's socket: status $rc: $(cat "$tmp/err")"
grep -q "already running" "$tmp/err" || fail "second copy: $(cat "$tmp/err")"
echo "ok"
