#!/usr/bin/env bash
# An installed copy: `cmake --install` into a temporary prefix, which is then
# made read-only. The installed program, started offscreen and ended as the
# Quit button does (LOTORA_TEST_QUIT_MS), reads its data from
# <prefix>/share/lotora and writes its settings to $XDG_CONFIG_HOME/lotora/
# (and no language file of its own while the user changed nothing), moves
# an earlier version's history from there to $XDG_DATA_HOME/lotora/, and
# writes nothing into the prefix. A portable copy in a writable folder keeps
# its settings beside itself; one in a read-only folder reads the settings
# beside it and writes to the user's folder. The desktop entry and the
# metainfo pass their validators where installed.
set -euo pipefail
build=$1 src=$2
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null || fail "cmake --install"
share=$prefix/share
for f in bin/lotora share/lotora/Lang.ini share/lotora/help.ini share/lotora/gray.jpg \
         share/lotora/flash.bmp share/lotora/black.bmp share/lotora/lottColours.ini \
         share/lotora/ready.wav share/lotora/index.htm share/lotora/main_de.htm \
         share/lotora/options_fr.htm share/applications/org.example.lotora.desktop \
         share/metainfo/org.example.lotora.metainfo.xml share/icons/hicolor/scalable/apps/lotora.svg; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The PNG icons have the size of their folder (width and height in IHDR).
for s in 48 128 256; do
  png=$share/icons/hicolor/${s}x${s}/apps/lotora.png
  [ -f "$png" ] || fail "not installed: $png"
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4, $7 * 256 + $8 }')
  [ "$w $h" = "$s $s" ] || fail "icon $s is $w x $h"
done

# Run the installed program read-only; as root, under an unprivileged user,
# for whom read-only is real.
chmod -R a-w "$prefix"
user=$tmp/user
mkdir -p "$user"
as_user=()
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
  chmod 755 "$tmp"
  chown 65534:65534 "$user"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
touch "$tmp/stamp"
sleep 1
run() { # folder-of-program config-home
  env -i PATH=/usr/bin:/bin HOME="$user" XDG_CONFIG_HOME="$2" XDG_DATA_HOME="$user/data" XDG_RUNTIME_DIR="$user" \
    QT_QPA_PLATFORM=offscreen LOTORA_TEST_QUIT_MS=1500 \
    "${as_user[@]}" timeout 60 "$1/lotora" > "$tmp/out.txt" 2>&1
}
# An earlier version kept the history beside the settings.
cfg=$user/config/lotora
mkdir -p "$cfg"
printf 'Date,Time,Profile,Numbers,Sorted\r\n2026-12-01,10:00:00,uk,"1, 2, 3, 4, 5, 6","1, 2, 3, 4, 5, 6"\r\n' > "$cfg/lotorahistory.csv"
cp "$cfg/lotorahistory.csv" "$tmp/history.csv"
[ ${#as_user[@]} = 0 ] || chown -R 65534:65534 "$user"
run "$prefix/bin" "$user/config" || { cat "$tmp/out.txt"; fail "installed program exited with $?"; }
[ -f "$cfg/lotoraprefs.ini" ] || { ls -la "$user" "$cfg" || true; cat "$tmp/out.txt"; fail "no settings in $cfg"; }
grep -q '^\[config\]' "$cfg/lotoraprefs.ini" || fail "settings file without [config]: $(cat "$cfg/lotoraprefs.ini")"
[ ! -e "$cfg/Lang.ini" ] || fail "a language file of the user's own, with nothing changed: $(cat "$cfg/Lang.ini")"
cmp -s "$user/data/lotora/lotorahistory.csv" "$tmp/history.csv" || fail "the history was not moved to the data folder"
[ ! -e "$cfg/lotorahistory.csv" ] || fail "the history is still in the configuration folder"
written=$(find "$prefix" -newer "$tmp/stamp")
[ -z "$written" ] || fail "written into the prefix: $written"

# A portable copy: program and data in one writable folder.
portable=$tmp/portable
mkdir -p "$portable"
cp "$prefix/bin/lotora" "$share"/lotora/* "$portable/"
chmod -R u+w "$portable"
[ ${#as_user[@]} = 0 ] || chown -R 65534:65534 "$portable"
run "$portable" "$user/config2" || { cat "$tmp/out.txt"; fail "portable program exited with $?"; }
[ -f "$portable/lotoraprefs.ini" ] || fail "portable: no settings beside the program"
[ ! -e "$user/config2" ] || fail "portable: wrote to the configuration folder"

# The same copy made read-only, with its settings beside it: they are read
# (the pick count set there is the one the Quit button saves) and written to
# the user's folder.
sed -i 's/^Select these many=.*/Select these many=7/' "$portable/lotoraprefs.ini"
grep -q '^Select these many=7' "$portable/lotoraprefs.ini" || fail "no pick count in $(cat "$portable/lotoraprefs.ini")"
cp "$portable/lotoraprefs.ini" "$tmp/beside.ini"
chmod -R a-w "$portable"
run "$portable" "$user/config3" || { cat "$tmp/out.txt"; fail "read-only portable program exited with $?"; }
grep -q '^Select these many=7' "$user/config3/lotora/lotoraprefs.ini" ||
  fail "read-only portable: the settings beside it were not read: $(cat "$user/config3/lotora/lotoraprefs.ini")"
cmp -s "$portable/lotoraprefs.ini" "$tmp/beside.ini" || fail "read-only portable: its settings file changed"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$share/applications/org.example.lotora.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: desktop entry not checked"
fi
if command -v appstreamcli > /dev/null; then
  # Without --no-net: the metainfo names no address that would need checking.
  appstreamcli validate "$share/metainfo/org.example.lotora.metainfo.xml" || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metainfo not checked"
fi
echo ok
