#!/usr/bin/env bash
# Runs the scenario runner on fixture levels: a sound level prints one JSON
# line describing the board and exits 0; the same seed prints the same line;
# the moves reduction applies above level 50; a broken or missing level file
# and wrong arguments exit 2 with a message on stderr.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start sim_smoke "$@"
sim="$build/tapfall-sim"
program=$sim
fixtures="$source/tests/fixtures/board"
need_built "$sim"

# A JSON field of a one-line output, read with python when it is there.
have_python=0
command -v python3 >/dev/null 2>&1 && have_python=1
field() {
  python3 -c 'import json,sys; d=json.loads(open(sys.argv[1]).read()); print(eval(sys.argv[2], {}, {"d": d}))' "$1" "$2"
}

# --- a sound level ---------------------------------------------------------
run plain --level-file "$fixtures/plain.json"
[ "$(status plain)" = 0 ] || fail "plain level: exit $(status plain), stderr: $(cat "$work/plain.err")"
[ "$(wc -l <"$work/plain.out")" = 1 ] || fail "plain level: expected exactly one line on stdout"
[ -s "$work/plain.err" ] && fail "plain level: unexpected stderr: $(cat "$work/plain.err")"
grep -q '^{"tap":null,"moves":30,"score":0,"stars":0,"outcome":"playing","goals":\[' "$work/plain.out" ||
  fail "plain level: the line does not start as expected: $(cut -c1-120 "$work/plain.out")"

if [ $have_python = 1 ]; then
  [ "$(field "$work/plain.out" 'len(d["cells"])')" = 81 ] || fail "plain level: not 81 cells"
  [ "$(field "$work/plain.out" '[(c["x"], c["y"]) for c in d["cells"][:2]] + [(d["cells"][9]["x"], d["cells"][9]["y"])]')" = \
    "[(0, 0), (0, 1), (1, 0)]" ] || fail "plain level: cells are not x outer, y inner"
  [ "$(field "$work/plain.out" 'all(c["enabled"] for c in d["cells"])')" = True ] ||
    fail "plain level: every cell should be enabled"
  [ "$(field "$work/plain.out" 'd["goals"][0]["id"], d["goals"][0]["color"], d["goals"][0]["remaining"]')" = \
    "(1, 5, 10)" ] || fail "plain level: the goal should be 10 red candies"
  [ "$(field "$work/plain.out" 'sorted(d.keys())')" = \
    "['cells', 'goals', 'log', 'moves', 'outcome', 'score', 'sounds', 'stars', 'tap', 'warning']" ] ||
    fail "plain level: unexpected members: $(field "$work/plain.out" 'sorted(d.keys())')"

  # Holes and layers come through as they were read.
  run hole --level-file "$fixtures/hole.json"
  [ "$(field "$work/hole.out" '[c["enabled"] for c in d["cells"] if (c["x"], c["y"]) == (4, 4)][0], [c["piece"] for c in d["cells"] if (c["x"], c["y"]) == (4, 4)][0]')" = \
    "(False, None)" ] || fail "hole level: cell 4,4 should be a hole without a piece"
  run portal --level-file "$fixtures/portal.json"
  [ "$(field "$work/portal.out" '[(c["bottom"], c["upper"]) for c in d["cells"] if (c["x"], c["y"]) in [(0, 0), (1, 1), (1, 2), (2, 6), (5, 3)]]')" = \
    "[(1, 0), (0, 1), (0, 2), (2, 0), (3, 0)]" ] || fail "portal level: markings and layers are not reported"
fi

# --- determinism and the moves reduction ------------------------------------
run kinds1 --level-file "$fixtures/kinds.json" --seed 42
run kinds2 --level-file "$fixtures/kinds.json" --seed 42
cmp -s "$work/kinds1.out" "$work/kinds2.out" || fail "the same seed printed different boards"

run reduced --level-file "$fixtures/plain.json" --level-number 51 --moves-reduction 10
grep -q '"moves":27,' "$work/reduced.out" || fail "level 51 with 10 % should start with 27 moves"
run level50 --level-file "$fixtures/plain.json" --level-number 50 --moves-reduction 10
grep -q '"moves":30,' "$work/level50.out" || fail "level 50 should keep its 30 moves"

# --- bad level files --------------------------------------------------------
run broken --level-file "$fixtures/broken.json"
[ "$(status broken)" = 2 ] || fail "broken level: exit $(status broken), expected 2"
[ -s "$work/broken.out" ] && fail "broken level: nothing should be printed on stdout"
grep -q "broken.json" "$work/broken.err" || fail "broken level: the message does not name the file: $(cat "$work/broken.err")"

run missing --level-file "$work/no-such-level.json"
[ "$(status missing)" = 2 ] || fail "missing level: exit $(status missing), expected 2"
grep -q "no-such-level.json" "$work/missing.err" || fail "missing level: the message does not name the file"

# --- bad arguments ----------------------------------------------------------
for args in "" "--level-file" "--level-file $fixtures/plain.json --seed abc" \
  "--level-file $fixtures/plain.json --moves-reduction 200" "--level-file $fixtures/plain.json --level-number 0" \
  "--level-file $fixtures/plain.json --bogus"; do
  # shellcheck disable=SC2086
  run args $args
  [ "$(status args)" = 2 ] || fail "arguments '$args': exit $(status args), expected 2"
  grep -qi "usage" "$work/args.err" || fail "arguments '$args': no usage on stderr"
  [ -s "$work/args.out" ] && fail "arguments '$args': nothing should be printed on stdout"
done

run help --help
[ "$(status help)" = 0 ] || fail "--help should exit 0"

finish ok
