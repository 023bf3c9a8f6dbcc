# Sourced by the test scripts: the processes a script starts, ended when it
# exits, and a private X server.
#
# Each background process goes into `pids`; `trap end_started EXIT`
# continues a stopped one, kills it and reaps it, then removes the script's
# work folder `tmp`, if it has one.
pids=()
end_started() {
  for p in "${pids[@]}"; do
    kill -CONT "$p" 2>/dev/null || true
    kill -KILL "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  [ -z "${tmp:-}" ] || rm -rf "$tmp"
}
fail() { echo "FAIL: $*" >&2; exit 1; }
# A command that fails unchecked ends the script (set -e): say which.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR

# start_xvfb FILE: starts an Xvfb of its own (1024x768, no TCP) and prints its
# display (":N"); Xvfb picks a number no other server uses and writes it to
# FILE once it accepts connections. Fails when it does not start within 10 s.
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$1" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -s "$1" ] && break; sleep 0.05; done
  [ -s "$1" ] || return 1
  echo ":$(head -1 "$1")"
}
