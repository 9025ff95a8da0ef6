#!/usr/bin/env bash
# Runs the level converter on outside-format fixtures: a sound document becomes
# N.json in --out and plays in the scenario runner; a broken one is refused in
# one line naming the file, the member and the problem, nothing is written for
# it, the other files still convert and the run ends with status 1; --from DIR
# --level N finds level_N or level_N.json; wrong arguments exit 2.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start convert_levels "$@"
convert="$build/tapfall-convert"
sim="$build/tapfall-sim"
fixtures="$source/tests/fixtures/convert"
need_built "$convert"

# --- one sound, one broken (wrong row length) and one not JSON, in one run ---
"$convert" --out "$work/out" "$fixtures/level_13.json" "$fixtures/level_12.json" "$fixtures/level_14" \
  >"$work/run.out" 2>"$work/run.err"
status=$?
[ "$status" = 1 ] || fail "mixed run: exit $status, expected 1"
[ -f "$work/out/12.json" ] || fail "mixed run: 12.json was not written"
[ -e "$work/out/13.json" ] && fail "mixed run: 13.json was written for a broken document"
[ -e "$work/out/14.json" ] && fail "mixed run: 14.json was written for a broken document"
[ "$(wc -l <"$work/run.err")" = 2 ] || fail "mixed run: expected two error lines, got: $(cat "$work/run.err")"
grep -q 'level_13.json: member "candy\[6\]" has 7 entries' "$work/run.err" ||
  fail "mixed run: the short row is not named: $(cat "$work/run.err")"
grep -q 'level_14: not JSON' "$work/run.err" || fail "mixed run: the broken text is not named: $(cat "$work/run.err")"
grep -q '12.json' "$work/run.out" || fail "mixed run: the converted file is not listed: $(cat "$work/run.out")"
ls "$work/out" | grep -q tmp && fail "mixed run: a temporary file was left behind"

# --- the same level converts the same way again ------------------------------
"$convert" --out "$work/again" --from "$fixtures" --level 12 >/dev/null 2>"$work/again.err" ||
  fail "--from: exit $?, stderr: $(cat "$work/again.err")"
cmp -s "$work/out/12.json" "$work/again/12.json" || fail "--from: converting twice gave different documents"

# --- a level without its file, a file with a wrong name, wrong arguments ------
"$convert" --out "$work/none" --from "$fixtures" --level 99 >/dev/null 2>"$work/none.err"
[ $? = 1 ] || fail "--level 99: expected exit 1"
grep -q 'level_99' "$work/none.err" || fail "--level 99: the missing file is not named: $(cat "$work/none.err")"
cp "$fixtures/level_12.json" "$work/twelve.json"
"$convert" --out "$work/none" "$work/twelve.json" >/dev/null 2>"$work/name.err"
[ $? = 1 ] || fail "badly named file: expected exit 1"
grep -q 'level_N' "$work/name.err" || fail "badly named file: no hint at the naming: $(cat "$work/name.err")"
"$convert" >/dev/null 2>&1
[ $? = 2 ] || fail "no arguments: expected exit 2"

# --- the converted level plays -----------------------------------------------
if [ -x "$sim" ] && [ -f "$work/out/12.json" ]; then
  "$sim" --level-file "$work/out/12.json" --level-number 12 --seed 3 --autoplay 5 >"$work/sim.out" 2>"$work/sim.err"
  s=$?
  [ "$s" = 0 ] || fail "the converted level does not play: exit $s, stderr: $(cat "$work/sim.err")"
  [ "$(wc -l <"$work/sim.out")" -ge 2 ] || fail "the converted level: no taps were played: $(cat "$work/sim.out")"
  grep -q '"moves":25' "$work/sim.out" || fail "the converted level: not 25 moves: $(head -c 200 "$work/sim.out")"
fi

finish ok
