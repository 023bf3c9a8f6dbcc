#!/usr/bin/env bash
# lotora-sim: runs headless, reports counts that add up, a well-formed last
# line, repeats itself with a seed, and refuses bad arguments.
set -euo pipefail
build=$1
sim="$build/lotora-sim"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY

fail() { echo "FAIL: $*" >&2; exit 1; }

"$sim" --picks 300 --seed 5 > "$tmp/a.txt" || fail "run failed"
"$sim" --picks 300 --seed 5 > "$tmp/b.txt" || fail "second run failed"
last=$(tail -n 1 "$tmp/a.txt")
[[ "$last" =~ ^picks:\ 300\ \ picks/s:\ [0-9]+\ \ chi2:\ [0-9.]+\ \ df:\ 48\ \ p:\ [01]\.[0-9]{4}$ ]] \
  || fail "last line: $last"
# 49 numbers, counts adding up to 6 a pick.
sum=$(awk '$1 ~ /^[0-9]+$/ && NF == 2 { s += $2; n++ } END { print n, s }' "$tmp/a.txt")
[ "$sum" = "49 1800" ] || fail "counts: $sum"
# The same seed gives the same counts (the speed may differ).
diff <(grep -v '^picks:' "$tmp/a.txt") <(grep -v '^picks:' "$tmp/b.txt") || fail "seeded runs differ"
# chi2 agrees with the printed counts.
awk -v last="$last" '
  $1 ~ /^[0-9]+$/ && NF == 2 { c[$1] = $2; t += $2; k++ }
  END {
    e = t / k; s = 0
    for (n in c) s += (c[n] - e) ^ 2 / e
    s = s * (k - 1) / (k - t / 300)
    split(last, f, "  "); split(f[3], g, " ")
    if ((s - g[2]) ^ 2 > 1e-4) { print "chi2 " g[2] " vs " s; exit 1 }
  }' "$tmp/a.txt" || fail "chi2 does not match the counts"

# Several seeds: a line for each run as a single run prints it, then the
# counts pooled over the runs (the sums of the single runs' counts), the trend
# and the pooled last line.
"$sim" --picks 300 --seed 6 > "$tmp/s6.txt" || fail "seed 6 run failed"
"$sim" --picks 300 --seeds 5-6 > "$tmp/m.txt" || fail "--seeds run failed"
"$sim" --picks 300 --seed 6 --seed 5 > "$tmp/m2.txt" || fail "repeated --seed run failed"
grep -q '^seed 5: picks: 300  picks/s: [0-9]*  chi2: [0-9.]*  df: 48  p: [01]\.[0-9]\{4\}$' "$tmp/m.txt" \
  || fail "no line for seed 5"
[ "$(grep '^seed 5: ' "$tmp/m.txt" | sed 's/picks\/s: [0-9]*//')" = \
  "$(tail -n 1 "$tmp/a.txt" | sed 's/^/seed 5: /; s/picks\/s: [0-9]*//')" ] || fail "seed 5 line differs from its single run"
grep -q '^pooled over 2 seeds:$' "$tmp/m.txt" || fail "no pooled heading"
grep -q '^trend: z: -\?[0-9]*\.[0-9][0-9]  highest number against lowest: [-+][0-9]*\.[0-9][0-9] %$' "$tmp/m.txt" \
  || fail "trend line: $(grep '^trend' "$tmp/m.txt")"
tail -n 1 "$tmp/m.txt" | grep -q '^picks: 600  picks/s: [0-9]*  chi2: [0-9.]*  df: 48  p: ' || fail "pooled line"
pooled=$(awk '$1 ~ /^[0-9]+$/ && NF == 2 { print $1, $2 }' "$tmp/m.txt")
summed=$(awk '$1 ~ /^[0-9]+$/ && NF == 2 { c[$1] += $2 } END { for (n = 1; n <= 49; n++) print n, c[n] }' \
  "$tmp/a.txt" "$tmp/s6.txt")
[ "$pooled" = "$summed" ] || fail "pooled counts are not the sums of the runs"
diff <(grep -v 'picks/s' "$tmp/m.txt" | sort) <(grep -v 'picks/s' "$tmp/m2.txt" | sort) \
  || fail "--seed twice differs from --seeds"

# A settings file with its own profile: 10 balls, pick 3, starting at zero.
cat > "$tmp/prefs.ini" <<'INI'
[config]
profile=small

[Profiles]
small=1

[smallPreferences]
from=10
Select these many=3
start_at_zero=1
INI
cp "$tmp/prefs.ini" "$tmp/prefs.orig"
"$sim" --picks 50 --settings "$tmp/prefs.ini" --seed 1 > "$tmp/c.txt" || fail "settings run failed"
tail -n 1 "$tmp/c.txt" | grep -q '^picks: 50  .*  df: 10  p: ' || fail "settings: $(tail -n 1 "$tmp/c.txt")"
sum=$(awk '$1 ~ /^[0-9]+$/ && NF == 2 { s += $2; n++ } END { print n, s }' "$tmp/c.txt")
[ "$sum" = "11 150" ] || fail "settings counts: $sum"
cmp -s "$tmp/prefs.ini" "$tmp/prefs.orig" || fail "the settings file was changed"
# --profile picks another profile (one never saved: the defaults).
"$sim" --picks 5 --settings "$tmp/prefs.ini" --profile other --seed 1 | tail -n 1 | grep -q 'df: 48' \
  || fail "--profile"

# --jobs: the picks run on several threads and come out exactly as on one
# (but for the speed figure), with and without a sequence of stages.
src=${2:-$(dirname "$0")/../..}
for p in "" "$src/sim/profiles/ten-of-ninety.ini" "$src/sim/profiles/five-of-fifty-plus-two-of-twelve.ini"; do
  "$sim" --picks 200 --seed 9 ${p:+--settings "$p"} --jobs 1 > "$tmp/j1.txt" || fail "--jobs 1 failed"
  "$sim" --picks 200 --seed 9 ${p:+--settings "$p"} --jobs 3 > "$tmp/j3.txt" || fail "--jobs 3 failed"
  "$sim" --picks 200 --seed 9 ${p:+--settings "$p"} > "$tmp/j0.txt" || fail "default jobs failed"
  diff <(sed 's/picks\/s: [0-9]*//' "$tmp/j1.txt") <(sed 's/picks\/s: [0-9]*//' "$tmp/j3.txt") \
    || fail "--jobs 3 differs from --jobs 1 (${p:-defaults})"
  diff <(sed 's/picks\/s: [0-9]*//' "$tmp/j1.txt") <(sed 's/picks\/s: [0-9]*//' "$tmp/j0.txt") \
    || fail "--jobs 1 differs from the default (${p:-defaults})"
done
# Two stages: a chi-square line for each, from its own numbers; the stages'
# counts add up to what each rule picks.
grep -q '^stage 1 "five of fifty": 5 of 50 numbers (1-50)  chi2: [0-9.]*  df: 49  p: [01]\.[0-9]\{4\}  outside: 0$' "$tmp/j3.txt" \
  || fail "stage 1 line: $(grep '^stage 1' "$tmp/j3.txt")"
grep -q '^stage 2 "two of twelve": 2 of 12 numbers (1-12)  chi2: [0-9.]*  df: 11  p: [01]\.[0-9]\{4\}  outside: [0-9]*$' "$tmp/j3.txt" \
  || fail "stage 2 line: $(grep '^stage 2' "$tmp/j3.txt")"
sum=$(awk '$1 ~ /^[0-9]+$/ && NF == 2 { s += $2 } END { print s }' "$tmp/j3.txt")
[ "$sum" = 1400 ] || fail "two-stage counts: $sum"
# A hand-made sequence whose second stage's balls are a part of the first
# stage's: the first stage's balls left in the drum are never taken in the
# second, so neither stage has a ball from outside its numbers.
"$sim" --picks 300 --seed 3 --settings "$src/sim/profiles/five-of-sixty-nine-then-one-of-twenty-six.ini" \
  > "$tmp/own.txt" || fail "own-numbers run failed"
grep -q '^stage 1 "five of sixty-nine": 5 of 69 numbers (1-69)  chi2: [0-9.]*  df: 68  p: [01]\.[0-9]\{4\}  outside: 0$' \
  "$tmp/own.txt" || fail "own-numbers stage 1 line: $(grep '^stage 1' "$tmp/own.txt")"
grep -q '^stage 2 "one of twenty-six": 1 of 26 numbers (1-26)  chi2: [0-9.]*  df: 25  p: [01]\.[0-9]\{4\}  outside: 0$' \
  "$tmp/own.txt" || fail "own-numbers stage 2 line: $(grep '^stage 2' "$tmp/own.txt")"
# One stage only: no stage lines.
! grep -q '^stage ' "$tmp/a.txt" || fail "stage lines without a sequence"

# Verify lines: every pick's line (--lines) verifies with exit 0; changed
# numbers give 1 and name the ball; another version's line and a damaged one
# give 2.
"$sim" --picks 3 --seed 8 --settings "$src/sim/profiles/five-of-fifty-plus-two-of-twelve.ini" --lines \
  > "$tmp/lines.txt" || fail "--lines run failed"
[ "$(grep -c '^lotora-pick/1 ' "$tmp/lines.txt")" = 3 ] || fail "--lines: $(head -n 3 "$tmp/lines.txt")"
verify() {
  set +e
  "$sim" --verify "$1" > "$tmp/v.txt" 2>&1
  rc=$?
  set -e
  [ "$rc" = "$2" ] || fail "--verify gave $rc, not $2: $(cat "$tmp/v.txt") for $1"
}
while read -r line; do
  verify "$line" 0
  [ "$(cat "$tmp/v.txt")" = matches ] || fail "--verify said $(cat "$tmp/v.txt")"
done < <(grep '^lotora-pick/1 ' "$tmp/lines.txt")
line=$(grep -m1 '^lotora-pick/1 ' "$tmp/lines.txt")
first=$(sed 's/.* got=\([0-9]*\).*/\1/' <<<"$line")
other=$(( first == 1 ? 2 : 1 ))
verify "$(sed "s/ got=$first/ got=$other/" <<<"$line")" 1
grep -q "ball 1 is $first, not $other" "$tmp/v.txt" || fail "mismatch message: $(cat "$tmp/v.txt")"
verify "$(sed 's/ ver=[^ ]*/ ver=0.0.1/' <<<"$line")" 2
grep -q '^made by version 0.0.1; this is version ' "$tmp/v.txt" || fail "version message: $(cat "$tmp/v.txt")"
verify "${line% got=*}" 2
verify "nonsense" 2
grep -q '^not a verify line: ' "$tmp/v.txt" || fail "bad line message: $(cat "$tmp/v.txt")"

# Bad arguments: exit status 2 and a message.
for args in "" "--picks" "--picks 0" "--picks x" "--picks 5 --seed -1" "--picks 5 --bogus 1" \
  "--picks 5 --seeds 3-1" "--picks 5 --seeds 3" "--picks 5 --seeds x-4" "--picks 5 --seeds 1-20000" \
  "--picks 5 --seed 2 --seeds 1-3" "--picks 5 --seeds 1-2 --lines" "--verify" "--picks 5 --jobs 0" "--picks 5 --jobs 65" "--picks 5 --jobs x"; do
  set +e
  # shellcheck disable=SC2086
  "$sim" $args > /dev/null 2> "$tmp/err.txt"
  rc=$?
  set -e
  [ "$rc" = 2 ] || fail "args '$args' gave $rc"
  [ -s "$tmp/err.txt" ] || fail "args '$args' gave no message"
done
set +e
"$sim" --picks 5 --settings "$tmp/missing.ini" > /dev/null 2>&1
rc=$?
set -e
[ "$rc" = 1 ] || fail "missing settings file gave $rc"

# --help shows examples a user can run as they stand (fewer picks here; the
# one that needs the user's settings file is left out).
"$sim" --help > "$tmp/help.txt" || fail "--help failed"
grep -q '^examples:' "$tmp/help.txt" || fail "--help has no examples"
ran=0
while read -r line; do
  [[ "$line" == lotora-sim\ * && "$line" != *--settings* ]] || continue
  read -ra args <<< "$(sed -E 's/^lotora-sim //; s/--picks [0-9]+/--picks 20/' <<< "$line")"
  "$sim" "${args[@]}" > /dev/null || fail "help example: $line"
  ran=$((ran + 1))
done < <(sed -n '/^examples:/,$p' "$tmp/help.txt" | sed 's/^ *//')
[ "$ran" -ge 2 ] || fail "help examples run: $ran"
echo ok
