#!/usr/bin/env bash
# A designer's session in the level editor, under a virtual display: the
# editor opens on level 7 (tapfall --editor 7), a row of iron boxes is painted
# with a drag, two corners become holes, one stroke is undone (Ctrl+Z), the
# level is saved into the data folder's levels/, play-tested on the real board
# and the back key brings the editor back. Checks the saved document, the log
# lines of the hand-over and that the game is still running at the end.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start editor_session "$@"
game="$build/tapfall"
need_built "$game"
need_tools Xvfb xdotool python3
export TAPFALL_GAME="$game" WORK="$work"

# The session itself runs inside the virtual display.
cat >"$work/session.sh" <<'SESSION'
set -u
"$TAPFALL_GAME" --data-dir "$WORK/data" --editor 7 >"$WORK/game.out" 2>&1 &
pid=$!
# logged TEXT [N] [SECONDS]: waits until the game's log holds TEXT N times
# (default once, up to a minute: the sanitizer build on a loaded machine is
# slow to start and to build a board); false when it never does.
logged() {
  local n=${2:-1} until=$((SECONDS + ${3:-60}))
  while [ $SECONDS -lt $until ]; do
    [ "$(grep -c "$1" "$WORK/data/tapfall.log" 2>/dev/null)" -ge "$n" ] && return 0
    kill -0 $pid 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
win=""
for _ in $(seq 300); do
  win=$(xdotool search --name Tapfall 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { echo "no window"; kill $pid; exit 1; }
logged "Level editor opened on level 7" || { echo "the editor did not open"; kill $pid; exit 1; }
sleep 0.5
at() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.08; }
# The grid: 9 cells of about 53 points from (8, 55); row 4 from the top is y = 4.
xdotool key --window "$win" i; sleep 0.2
at 34 296; xdotool mousedown 1; sleep 0.1
for x in 87 140 194 247 300 354 407 460; do at $x 296; done
xdotool mouseup 1; sleep 0.2
xdotool key --window "$win" h; sleep 0.2
at 34 80; xdotool click 1; sleep 0.2
at 460 80; xdotool click 1; sleep 0.2
at 460 508; xdotool click 1; sleep 0.2   # a third hole, undone next
xdotool key --window "$win" ctrl+z; sleep 0.3
xdotool key --window "$win" ctrl+s
# Saving may first list what the check found: save anyway.
logged "SAVE Map 7" 1 10 || { xdotool key --window "$win" Return; logged "SAVE Map 7"; }
xdotool key --window "$win" F5
logged "Play-test of level 7 started" && sleep 0.5
xdotool key --window "$win" Escape
logged "Level editor opened on level 7" 2 && sleep 0.5
kill -0 $pid 2>/dev/null && echo "alive" >"$WORK/alive"
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit 0
SESSION

if ! with_display 540x960x24 timeout 120 bash "$work/session.sh" >"$work/session.out" 2>&1; then
  echo "editor_session: FAIL: the session did not run:"
  sed 's/^/    /' "$work/session.out" "$work/game.out" 2>/dev/null
  exit 1
fi

saved="$work/data/levels/7.json"
[ -f "$work/alive" ] || fail "the game did not survive the session: $(tail -5 "$work/game.out")"
if [ -f "$saved" ]; then
  python3 - "$saved" <<'PY' || failures=$((failures + 1))
import json, sys
doc = json.load(open(sys.argv[1]))
cells = {(c["a"], c["b"]): c for c in doc["a"]}
problems = []
if len(doc["a"]) != 81:
    problems.append("%d cells saved, not 81" % len(doc["a"]))
boxes = [x for x in range(9) if cells[(x, 4)]["d"] == 7]
if boxes != list(range(9)):
    problems.append("iron boxes in row 4 at %s, expected every column" % boxes)
for xy in [(0, 8), (8, 8)]:
    if cells[xy]["j"] != 0 or cells[xy]["e"] != 3:
        problems.append("cell %s is not a hole of type NONE: %s" % (xy, cells[xy]))
if cells[(8, 0)]["j"] != 1:
    problems.append("the undone hole at (8, 0) was saved")
for p in problems:
    print("editor_session: FAIL: " + p)
sys.exit(1 if problems else 0)
PY
else
  fail "level 7 was not saved to $saved"
fi
log="$work/data/tapfall.log"
for line in "Level editor opened on level 7" "SAVE Map 7" "Play-test of level 7 started" "Play-test of level 7 ended"; do
  grep -q "$line" "$log" 2>/dev/null || fail "the log has no line \"$line\""
done
[ "$(grep -c 'Level editor opened on level 7' "$log" 2>/dev/null)" -ge 2 ] || fail "the editor did not open again after the play-test"

if [ "$failures" -gt 0 ]; then
  echo "editor_session: $failures failure(s); the game said:"
  sed 's/^/    /' "$work/game.out"
  exit 1
fi
echo "editor_session: ok"
