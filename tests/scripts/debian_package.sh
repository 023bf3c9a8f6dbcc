#!/usr/bin/env bash
# The Debian package, made as the README says (cpack -G DEB from the build
# folder, into a private folder here) and checked as a distribution would:
# section, description, maintainer scripts, manual pages, changelog and
# copyright file, hardening, stripped sections, and lintian with no error
# and no warning (nor a hardening tag of any level). Without dpkg-dev the
# package cannot be made, without lintian it is not checked: the test then
# says so and counts as skipped.
set -euo pipefail
build=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }

for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" > /dev/null || skip "$tool is not installed (dpkg-dev, binutils): no package made"
done
for f in lotora lotora-sim lotora-sound.so; do
  [ -f "$build/$f" ] || fail "$build/$f is not built"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.txt" 2>&1 ||
  { cat "$tmp/cpack.txt"; fail "cpack"; }
deb=$(ls "$tmp"/out/lotora_*_*.deb) || fail "no package made"
dpkg-deb -I "$deb" control > "$tmp/control"
field() { sed -n "s/^$1: //p" "$tmp/control"; }

[ "$(field Section)" = utils ] || fail "section is $(field Section), not utils"
version=$(field Version)
long=$(awk '/^ / && length($0) > 80' "$tmp/control")
[ -z "$long" ] || fail "description lines over 80 characters: $long"
grep -q '^Depends: .*libqt6widgets6' "$tmp/control" || fail "no dependency on Qt: $(field Depends)"
! grep -q '^Homepage:' "$tmp/control" || fail "a homepage the program does not have: $(field Homepage)"
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'post|pre' || true)
[ -z "$scripts" ] || fail "maintainer scripts: $scripts"

dpkg-deb -x "$deb" "$tmp/root"
r=$tmp/root/usr
for f in bin/lotora bin/lotora-sim lib/lotora/lotora-sound.so share/man/man1/lotora.1.gz \
         share/man/man1/lotora-sim.1.gz share/doc/lotora/changelog.gz share/doc/lotora/copyright \
         share/lotora/Lang.ini share/metainfo/org.example.lotora.metainfo.xml; do
  [ -f "$r/$f" ] || fail "not in the package: /usr/$f"
done
first=$(gzip -dc "$r/share/doc/lotora/changelog.gz" | head -1)
[[ "$first" == "lotora ($version) "* ]] || fail "the changelog's last entry is not $version: $first"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$r/share/doc/lotora/copyright" || fail "the copyright file is not machine-readable"
for m in lotora lotora-sim; do
  grep -q '^\.TH ' <<< "$(gzip -dc "$r/share/man/man1/$m.1.gz")" || fail "$m.1 is not a manual page"
done
for elf in "$r/bin/lotora" "$r/bin/lotora-sim" "$r/lib/lotora/lotora-sound.so"; do
  sections=$(readelf -SW "$elf")
  ! grep -qE '\] \.comment ' <<< "$sections" || fail "$elf keeps its .comment section"
  ! grep -qE '\] \.symtab ' <<< "$sections" || fail "$elf is not stripped"
  dynamic=$(readelf -dW "$elf")
  grep -qE 'BIND_NOW|FLAGS.*NOW' <<< "$dynamic" || fail "$elf is not linked with -z now"
  grep -q GNU_RELRO <<< "$(readelf -lW "$elf")" || fail "$elf is not linked with -z relro"
done
grep -q '__[a-z_]*printf_chk' <<< "$(readelf -sW --dyn-syms "$r/bin/lotora")" ||
  fail "lotora calls no fortified function"

command -v lintian > /dev/null || skip "lintian is not installed: the package was made but not checked"
lintian --display-info "$deb" > "$tmp/lintian.txt" 2>&1 || true
bad=$(grep -E '^(E|W): |hardening-' "$tmp/lintian.txt" || true)
[ -z "$bad" ] || { cat "$tmp/lintian.txt"; fail "lintian: $bad"; }
grep -E '^[EWIXP]: ' "$tmp/lintian.txt" | sed 's/ \[.*//' | sort | uniq -c || true
echo ok
