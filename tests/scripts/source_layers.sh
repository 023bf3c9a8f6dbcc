#!/usr/bin/env bash
# The source folders keep their layers: a file includes only files of its own
# folder or of the folders below it in LAYERS (the window-free core at the
# bottom, the windows at the top), and no two paths differ only in case (a
# checkout on a case-insensitive file system would lose one of them).
# tests/, bench/, tools/, fuzz/ and sim/ stand outside the layers.
set -euo pipefail
src=$2
cd "$src"

# Bottom first. core/ at the end of the core's part stands for files directly
# in core/; any other folder under core/ may include the whole core.
LAYERS=(core/platform core/geometry core/storage core/text core/lang core/machine core/pick core
        platform images display controls lang desktop sound machine help options app)
OUTSIDE='^(tests|bench|tools|fuzz|sim)/'

rank() {
  local d=$1 i
  for i in "${!LAYERS[@]}"; do
    [ "${LAYERS[$i]}" = "$d" ] && { echo "$i"; return; }
  done
  case $d in core/*) echo core ;; *) echo none ;; esac
}
core_top=$(rank core)

fail=0
files=$(git ls-files '*.cpp' '*.h' '*.h.in' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
for f in $files; do
  f=${f#./}
  [[ "$f" =~ $OUTSIDE ]] && continue
  dir=$(dirname "$f")
  own=$(rank "$dir")
  if [ "$own" = none ]; then
    echo "FAIL: $f: folder $dir is in no layer (add it to LAYERS in $0)" >&2
    fail=1
    continue
  fi
  while read -r inc; do
    [ -n "$inc" ] || continue
    idir=$(dirname "$inc")
    [ "$idir" = "$dir" ] && continue
    to=$(rank "$idir")
    if [ "$own" = core ]; then
      # an unlisted core folder: anything of the core, nothing above it
      [ "$to" != none ] && [ "$to" != core ] && [ "$to" -le "$core_top" ] && continue
      [[ "$idir" == core/* ]] && continue
    elif [ "$to" != none ] && [ "$to" != core ] && [ "$to" -le "$own" ]; then
      continue
    elif [ "$to" = core ] && [ "$own" -gt "$core_top" ]; then
      continue
    fi
    echo "FAIL: $f includes $inc, which is not below $dir" >&2
    fail=1
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
done

dups=$(git ls-files 2>/dev/null | sort -f | uniq -di)
if [ -n "$dups" ]; then
  echo "FAIL: paths that differ only in case:" >&2
  git ls-files | sort -f | uniq -Di >&2
  fail=1
fi
exit $fail
