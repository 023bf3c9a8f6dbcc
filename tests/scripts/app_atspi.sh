#!/usr/bin/env bash
# What a screen reader sees of the real program, through AT-SPI: the program
# runs on a private Xvfb in its own D-Bus session (the accessibility bus is
# started there on demand) and a small pyatspi walk reads its tree as Orca
# would. The six buttons of the main window are push buttons named by their
# captions with a Press action; the drum, the rack and the tickets are named
# and tell their state and numbers (after a quick pick through the Press
# action: the rack's and the receiving ticket's picked numbers); every slider
# of the options dialog (opened with Alt+O) is named and has a value within
# its range. Ends with 77 (skipped) when a tool it needs is missing.
set -euo pipefail
build=$1
py=/usr/bin/python3
for tool in Xvfb xdotool dbus-run-session timeout; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: no at-spi2-core"; exit 77; }
"$py" -c "import pyatspi" 2>/dev/null || { echo "skipped: no python3-pyatspi"; exit 77; }

tmp=$(mktemp -d "$build/app-atspi-XXXXXX")
source "$(dirname "$0")/lib/started.bash"
trap end_started EXIT

# A copy of the program with its data, whose settings stay in $tmp.
mkdir "$tmp/prog"
cp -r "$2/data/." "$tmp/prog/"
ln "$build/lotora" "$tmp/prog/lotora" 2>/dev/null || cp "$build/lotora" "$tmp/prog/lotora"
mkdir -m 700 "$tmp/run"
mkdir "$tmp/home"

start_xvfb "$tmp/display" >/dev/null || fail "Xvfb did not start"

cat >"$tmp/walk.py" <<'EOF'
import re
import subprocess
import sys
import time

import pyatspi

program_pid = int(sys.argv[1])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def application(timeout):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == program_pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def walk(node, found):
    try:
        role = node.getRoleName()
    except Exception:
        return
    found.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, found)


def nodes(app):
    found = []
    walk(app, found)
    return found


def actions(node):
    try:
        a = node.queryAction()
    except NotImplementedError:
        return {}
    return {a.getName(i): i for i in range(a.nActions)}


def by_name(app, role, name):
    return [n for n in nodes(app) if n.getRoleName() == role and n.name == name]


def wait_for(what, timeout):
    end = time.time() + timeout
    while time.time() < end:
        value = what()
        if value:
            return value
        time.sleep(0.2)
    return what()


app = application(15)
if app is None:
    print("FAIL: the program never showed up on the accessibility bus")
    sys.exit(1)

# The six buttons: push buttons named by their captions, each with Press.
buttons = {}
for caption in ["About...", "Quit", "Options", "Full screen", "Quick pick", "Go"]:
    found = by_name(app, "push button", caption)
    check(len(found) == 1, "button %r: %d found" % (caption, len(found)))
    if found:
        buttons[caption] = found[0]
        check("Press" in actions(found[0]), "button %r has no Press action: %s" % (caption, list(actions(found[0]))))

# The drum: named, its state told.
drums = [n for n in nodes(app) if n.getRoleName() == "animation"]
check(len(drums) == 1, "%d drums" % len(drums))
state = re.compile(r"^(idle|dropping|selecting), \d+ balls in the drum, \d+ picked, release angle \d+$")
for drum in drums:
    check(drum.name != "", "the drum has no name")
    check(state.match(drum.description), "the drum's state: %r" % drum.description)

# A quick pick through the Press action: the rack and the receiving ticket
# tell its six numbers, the drum that it is idle with six picked.
if "Quick pick" in buttons:
    b = buttons["Quick pick"]
    b.queryAction().doAction(actions(b)["Press"])
pick = re.compile(r"^\d+(, \d+){5}$")
rack = [n for n in nodes(app) if n.getRoleName() == "push button" and n.name == "picked numbers"]
check(len(rack) == 1, "%d racks" % len(rack))
for r in rack:
    check("Press" in actions(r), "the rack has no Press action")
    told = wait_for(lambda: pick.match(r.description), 10)
    check(told, "the rack's numbers after a quick pick: %r" % r.description)
tickets = {n.name: n for n in nodes(app) if n.getRoleName() == "image"}
for name in ["balls waiting to be dropped", "balls that have been dropped"]:
    check(name in tickets, "no ticket named %r: %s" % (name, sorted(tickets)))
received = tickets.get("balls that have been dropped")
if received is not None and rack:
    check(sorted(received.description.split(", ")) == sorted(rack[0].description.split(", ")),
          "the receiving ticket %r against the rack %r" % (received.description, rack[0].description))
for drum in drums:
    check(wait_for(lambda: re.match(r"^idle, \d+ balls in the drum, 6 picked, ", drum.description), 5),
          "the drum after a quick pick: %r" % drum.description)
print("after a quick pick: rack %r, receiving ticket %r, drum %r"
      % (rack[0].description if rack else None, received.description if received is not None else None,
         drums[0].description if drums else None))

# The options dialog, opened from the keyboard: every slider named, with a
# value in its range.
subprocess.run(sys.argv[2:] + ["key", "alt+o"], timeout=10, check=False)


def sliders():
    return [n for n in nodes(app) if n.getRoleName() == "slider"]


found = wait_for(lambda: len(sliders()) >= 5 and sliders(), 10) or []
check(len(found) >= 5, "the options dialog shows %d sliders" % len(found))
for s in found:
    check(s.name.strip() != "", "a slider without a name (its value %s)" % s.queryValue().currentValue)
    try:
        v = s.queryValue()
        check(v.minimumValue <= v.currentValue <= v.maximumValue and v.minimumValue < v.maximumValue,
              "slider %r: %s not within %s to %s" % (s.name, v.currentValue, v.minimumValue, v.maximumValue))
    except NotImplementedError:
        check(False, "slider %r has no value" % s.name)
print("sliders:", ", ".join("%s=%g" % (s.name, s.queryValue().currentValue) for s in found))

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
EOF

export DISPLAY=":$(head -1 "$tmp/display")" XDG_RUNTIME_DIR="$tmp/run" HOME="$tmp/home"
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# In one D-Bus session: the program, then the walk; the session (and the
# accessibility bus it started) ends with the walk.
rc=0
timeout 60 dbus-run-session -- bash -c '
  "$1/prog/lotora" >"$1/prog.out" 2>&1 &
  program=$!
  # The keys go to the main window once it is shown.
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | head -n 1) && [ -n "$w" ] && break
    sleep 0.1
  done
  rc=0
  "$2" "$1/walk.py" "$program" xdotool windowfocus --sync "$w" || rc=$?
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  exit "$rc"' _ "$tmp" "$py" 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2) || rc=$?
[ "$rc" = 0 ] || fail "status $rc; the program said: $(cat "$tmp/prog.out" 2>/dev/null)"
echo ok
