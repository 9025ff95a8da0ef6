#!/usr/bin/env bash
# Plays boosters with the scenario runner: --boost steps are played in the
# order given among the taps, each prints one JSON line naming its booster,
# a booster uses no move, the same arguments print the same lines, and bad
# booster arguments are refused with exit 2 and a message saying why.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start sim_boosts "$@"
sim="$build/tapfall-sim"
program=$sim
fixtures="$source/tests/fixtures/turn"
need_built "$sim"
need_tools python3 "is needed to read the JSON lines"

# --- taps and boosters in the order given -------------------------------------
run mixed --level-file "$fixtures/pair.json" --tap 0,0 --boost BOMB@2,2 --tap 1,1 --boost SWAP@0,0:1,0
[ "$(status mixed)" = 0 ] || fail "mixed: exit $(status mixed): $(cat "$work/mixed.err")"
[ "$(lines "$work/mixed.out" '[(l["tap"], l.get("boost")) for l in L]')" = \
  "[(None, None), ([0, 0], None), ([2, 2], 'BOMB'), ([1, 1], None), ([0, 0], 'SWAP')]" ] ||
  fail "mixed: steps reported as $(lines "$work/mixed.out" '[(l["tap"], l.get("boost")) for l in L]')"
[ "$(lines "$work/mixed.out" '[l["moves"] for l in L]')" = "[20, 19, 19, 18, 18]" ] ||
  fail "mixed: boosters should use no move: $(lines "$work/mixed.out" '[l["moves"] for l in L]')"
[ "$(lines "$work/mixed.out" '"Bomb" in L[2]["sounds"]')" = True ] || fail "mixed: the bomb's sound is missing"

# --- the bomb empties its corner of the fixture: the cells are refilled ------
run bomb --level-file "$fixtures/pair.json" --boost BOMB@0,0
[ "$(lines "$work/bomb.out" 'sum(1 for c in L[1]["cells"] if c["x"] < 2 and c["y"] < 2 and c["piece"] and c["piece"]["color"] == 4)')" -ge 1 ] ||
  fail "bomb: no purple refill in the cleared corner"

# --- the same arguments print the same lines ----------------------------------
for i in 1 2; do
  run same$i --level-file "$fixtures/pair.json" --seed 3 --boost RAINBOW@0,0 --boost V@1,1 --tap 2,2
done
cmp -s "$work/same1.out" "$work/same2.out" || fail "repeat: two runs printed different lines"

# --- bad boosters -------------------------------------------------------------
for bad in BOMB NUKE@1,1 SWAP@1,1 BOMB@1,1:2,2 SWAP@1,1:1,1 V@9,1; do
  run bad --level-file "$fixtures/pair.json" --boost "$bad"
  [ "$(status bad)" = 2 ] || fail "bad '$bad': exit $(status bad), expected 2"
  grep -q -- "--boost" "$work/bad.err" || fail "bad '$bad': the message does not name --boost: $(cat "$work/bad.err")"
done

finish ok
