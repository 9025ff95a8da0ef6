#!/usr/bin/env bash
# Plays boosters with the scenario runner: --boost steps are played in the
# order given among the taps, each prints one JSON line naming its booster,
# a booster uses no move, the same arguments print the same lines, and bad
# booster arguments are refused with exit 2 and a message saying why.
# Arguments: the build folder and the source folder.
set -uo pipefail

build=${1:?usage: sim_boosts.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: sim_boosts.sh BUILD_DIR SOURCE_DIR}
sim="$build/tapfall-sim"
fixtures="$source/tests/fixtures/turn"

if [ ! -x "$sim" ]; then
  echo "sim_boosts: skipped: $sim was not built"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "sim_boosts: skipped: python3 is needed to read the JSON lines"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "sim_boosts: FAIL: $*"
  failures=$((failures + 1))
}
run() {
  local name=$1
  shift
  "$sim" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
status() { cat "$work/$1.status"; }
lines() {
  python3 -c 'import json,sys; L=[json.loads(l) for l in open(sys.argv[1])]; print(eval(sys.argv[2], {"L": L}))' "$1" "$2"
}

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

if [ "$failures" -gt 0 ]; then
  echo "sim_boosts: $failures failure(s)"
  exit 1
fi
echo "sim_boosts: ok"
