#!/usr/bin/env bash
# Plays taps with the scenario runner: every turn prints one JSON line; the
# same seed and taps print the same lines; taps stop once the level has
# ended; the autoplay on a shipped level either ends the level or keeps
# playing, and no turn is left stuck (a stuck turn exits 3); bad cells are
# refused with exit 2.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start sim_taps "$@"
sim="$build/tapfall-sim"
program=$sim
fixtures="$source/tests/fixtures/turn"
levels="$source/assets/maps"
need_built "$sim"
need_tools python3 "is needed to read the JSON lines"

# --- taps, one line per turn --------------------------------------------------
run pair --level-file "$fixtures/pair.json" --tap 0,0 --tap 2,2 --seed 5
[ "$(status pair)" = 0 ] || fail "pair: exit $(status pair): $(cat "$work/pair.err")"
[ "$(wc -l <"$work/pair.out")" = 3 ] || fail "pair: expected 3 lines (start and two turns)"
[ "$(lines "$work/pair.out" '[l["tap"] for l in L]')" = "[None, [0, 0], [2, 2]]" ] ||
  fail "pair: taps reported as $(lines "$work/pair.out" '[l["tap"] for l in L]')"
[ "$(lines "$work/pair.out" '[(l["moves"], l["score"]) for l in L]')" = "[(20, 0), (19, 320), (19, 320)]" ] ||
  fail "pair: moves and score $(lines "$work/pair.out" '[(l["moves"], l["score"]) for l in L]')"
[ "$(lines "$work/pair.out" '"NoMatch" in L[2]["sounds"] and "NoMatch" not in L[1]["sounds"]')" = True ] ||
  fail "pair: the lone candy should be refused with its sound, in its own turn"

# --- the same seed and taps print the same lines ------------------------------
for i in 1 2; do
  run same$i --level-file "$levels/1.json" --seed 11 --tap 0,0 --tap 4,4 --tap 8,8 --autoplay 6
done
[ "$(status same1)" = 0 ] || fail "repeat: exit $(status same1): $(cat "$work/same1.err")"
cmp -s "$work/same1.out" "$work/same2.out" || fail "the same seed and taps printed different lines"
[ "$(wc -l <"$work/same1.out")" -ge 2 ] || fail "repeat: no turn was printed"

# --- the warning and the end of the level ---------------------------------------
# reds.json: the red pair is the only goal; its tap wins and the rest is not played.
run win --level-file "$fixtures/reds.json" --tap 0,0 --tap 1,1 --tap 1,1
[ "$(status win)" = 0 ] || fail "win: exit $(status win)"
[ "$(wc -l <"$work/win.out")" = 2 ] || fail "win: taps after the end were played"
[ "$(lines "$work/win.out" 'L[-1]["outcome"], L[-1]["moves"], L[-1]["score"]')" = "('won', 0, 200320)" ] ||
  fail "win: last line $(lines "$work/win.out" 'L[-1]["outcome"], L[-1]["moves"], L[-1]["score"]')"

# --- autoplay on a shipped level ------------------------------------------------
run auto --level-file "$levels/1.json" --seed 3 --autoplay 30
[ "$(status auto)" = 0 ] || fail "autoplay: exit $(status auto) (3 means a turn got stuck): $(cat "$work/auto.err")"
n=$(wc -l <"$work/auto.out")
last=$(lines "$work/auto.out" 'L[-1]["outcome"]')
if [ "$last" = playing ]; then
  [ "$n" = 31 ] || fail "autoplay: still playing after $((n - 1)) of 30 taps"
else
  [ "$last" = won ] || [ "$last" = lost ] || fail "autoplay: unknown outcome $last"
  [ "$(lines "$work/auto.out" 'all(l["outcome"] == "playing" for l in L[:-1])')" = True ] ||
    fail "autoplay: lines after the level ended"
fi
[ "$(lines "$work/auto.out" 'all(L[i]["moves"] >= L[i+1]["moves"] for i in range(len(L)-1))')" = True ] ||
  fail "autoplay: the move counter went up"

# --- bad taps ---------------------------------------------------------------------
for tap in "9,0" "0,-1" "a,b" "3" "1,2,3"; do
  run badtap --level-file "$fixtures/pair.json" --tap "$tap"
  [ "$(status badtap)" = 2 ] || fail "tap '$tap': exit $(status badtap), expected 2"
  [ -s "$work/badtap.out" ] && fail "tap '$tap': nothing should be printed on stdout"
  grep -q "$tap" "$work/badtap.err" || fail "tap '$tap': the message does not name the cell: $(cat "$work/badtap.err")"
done
run badauto --level-file "$fixtures/pair.json" --autoplay -1
[ "$(status badauto)" = 2 ] || fail "--autoplay -1: exit $(status badauto), expected 2"

finish ok
