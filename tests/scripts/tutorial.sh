#!/usr/bin/env bash
# The guided first moves of the shipped levels, played through the headless
# game driver (tapfall-sim --game): each tutorial level starts with its step,
# the board takes a tap only on the step's cells until it is done, the steps
# that follow another show up after it, the first level's goals explanation
# keeps input closed until its button is pressed, level 10 needs the
# pre-boost button before its bomb can go off, a replay shows the tutorial
# again, and levels without one (2, 12) open input at once.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start tutorial "$@"
sim="$build/tapfall-sim"
maps="$source/assets/maps"
need_built "$sim"
need_tools python3 "is needed to read the JSON lines"

# run NAME ACTION... : the driver's lines in NAME.out, on a fresh progress folder
run() {
  local name=$1
  shift
  local args=()
  for a in "$@"; do args+=(--do "$a"); done
  "$sim" --game --data-dir "$work/$name.data" --maps "$maps" --seed 5 "${args[@]}" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
check() {
  local got
  got=$(lines "$work/$1.out" "$2" 2>&1)
  [ "$got" = True ] || fail "$1: $3 (got: $(lines "$work/$1.out" "${4:-L[-1]}" 2>&1 | head -c 600))"
}
ok() { [ "$(cat "$work/$1.status")" = 0 ] || fail "$1: the driver stopped: $(tail -c 400 "$work/$1.out" "$work/$1.err")"; }
start=("press PlayScene.OpenMapScene" "press ButtonStart")

# --- level 1: the first tap, then the goals explanation -----------------------
run first "${start[@]}" "tap 0,0" "tap 8,8" "tap 4,4" "tap 1,1" "press PlayScene.OnHidePanelTut1" "autoplay 2"
ok first
check first 'L[1]["tutorial"]["shown"] == 0 and L[1]["tutorial"]["cells"] == [[3, 4], [4, 4], [5, 4]]' \
  "level 1 should open with its first step on the red three" 'L[1]["tutorial"]'
check first 'L[2]["board"]["moves"] == L[3]["board"]["moves"] == 20 and L[3]["tutorial"]["shown"] == 0' \
  "taps outside the step's cells should be ignored" 'L[3]'
check first 'L[4]["board"]["moves"] == 19 and L[4]["tutorial"]["shown"] == 10 and L[4]["tutorial"]["panel"] and L[4]["tutorial"]["step"] == 0' \
  "the step's tap should play and the goals explanation follow with its panel" 'L[4]'
check first '"PlayScene.OnHidePanelTut1" in L[4]["buttons"] and "PlayScene.OnHidePanelTut1" not in L[1]["buttons"]' \
  "only the goals explanation should offer its button" 'L[4]["buttons"]'
check first 'L[5]["board"]["moves"] == 19 and L[5]["tutorial"]["panel"]' \
  "a tap behind the goals explanation should be ignored" 'L[5]'
check first 'L[6]["tutorial"] is None and L[7]["board"]["moves"] == 17' \
  "the panel's button should end the tutorial and open normal input" 'L[6:]'

# --- level 3: a step that leads into a second one, and a replay ----------------
run boxes "level 3" "press ButtonStart" "tap 1,7" "tap 0,7" "tap 7,1" "autoplay 1" restart "level 3" "press ButtonStart"
ok boxes
check boxes 'L[1]["tutorial"]["shown"] == 1 and L[2]["tutorial"]["shown"] == 9 and L[2]["tutorial"]["cells"] == [[6, 1], [7, 1], [8, 1]]' \
  "the boxes step should lead into the second boxes step" 'L[1:3]'
check boxes 'L[3]["board"]["moves"] == L[2]["board"]["moves"] == 25' "the second step should take only its own cells" 'L[3]'
check boxes 'L[4]["tutorial"] is None and L[4]["board"]["moves"] == 24 and L[5]["board"]["moves"] == 23' \
  "the second step's tap should end the tutorial" 'L[4:6]'
check boxes 'L[-1]["tutorial"]["shown"] == 1 and L[-1]["board"]["moves"] == 26' "a replay should show the tutorial again" 'L[-1]'

# --- level 7: the striped candy made is the one to fire -----------------------
run stripe "level 7" "press ButtonStart" "tap 4,3"
ok stripe
check stripe 'L[1]["tutorial"]["cells"] == [[2, 3], [3, 3], [4, 3], [5, 3], [6, 3]] and L[2]["tutorial"]["shown"] == 11 and len(L[2]["tutorial"]["cells"]) == 1' \
  "the five should make a striped candy and the next step point at it alone" 'L[2]'
cell=$(lines "$work/stripe.out" '",".join(map(str, L[2]["tutorial"]["cells"][0]))')
other=$([ "$cell" = "0,0" ] && echo "8,8" || echo "0,0")
run stripe2 "level 7" "press ButtonStart" "tap 4,3" "tap $other" "tap $cell"
ok stripe2
check stripe2 'L[3]["board"]["moves"] == 21 and L[3]["tutorial"]["shown"] == 11' "another cell should not fire it" 'L[3]'
check stripe2 'L[4]["board"]["moves"] == 20 and L[4]["tutorial"] is None' "tapping the striped candy should fire it and end the step" 'L[4]'

# --- level 10: the pre-boost button first -------------------------------------
run preboost "level 10" "press PopupLevelInfo.OnAds" "press ButtonStart" "tap 4,4" "press Board.OnPreboost" "tap 0,0" "tap 4,4" "autoplay 1"
ok preboost
check preboost 'L[1]["boosters"]["preboost"] == ["BOMB", 1] and L[2]["tutorial"]["shown"] == 4 and L[2]["tutorial"]["cells"] == [] and "Board.OnPreboost" in L[2]["buttons"]' \
  "level 10 should give a bomb and point at the pre-boost button" 'L[1:3]'
check preboost 'L[3]["armed"] is None and L[3]["boosters"]["preboost"] == ["BOMB", 1]' "a board tap before the button should be ignored" 'L[3]'
check preboost 'L[4]["armed"] == "BOMB" and L[4]["tutorial"]["booster"] == 1 and L[4]["tutorial"]["cells"] == [[4, 4]] and "Board.OnPreboost" not in L[4]["buttons"]' \
  "the button should arm the bomb, point at its cell and take no second press" 'L[4]'
check preboost 'L[5]["armed"] == "BOMB"' "the bomb should not go off on another cell" 'L[5]'
check preboost 'L[6]["armed"] is None and L[6]["boosters"]["preboost"][0] == "NONE" and L[6]["tutorial"] is None and L[6]["board"]["moves"] == L[5]["board"]["moves"]' \
  "the bomb should go off on the step's cell, cost no move and end the tutorial" 'L[6]'
check preboost 'L[7]["board"]["moves"] == L[6]["board"]["moves"] - 1' "normal input should be open after the bomb" 'L[7]'

# --- level 45: two combinations in a row ---------------------------------------
run combine "level 45" "press ButtonStart" "tap 2,8" "tap 7,1" "autoplay 1"
ok combine
check combine 'L[1]["tutorial"]["cells"] == [[1, 8], [2, 8]] and L[2]["tutorial"]["shown"] == 8 and L[2]["tutorial"]["cells"] == [[6, 1], [7, 1]]' \
  "the striped pair should lead to the bomb pair" 'L[1:3]'
check combine 'L[3]["tutorial"] is None and L[4]["board"]["moves"] == L[3]["board"]["moves"] - 1' "the bombs should end the tutorial" 'L[3:5]'

# --- the single steps: the hand's cell ends them ---------------------------------
for level in 4 8 11; do
  run "single$level" "level $level" "press ButtonStart" "autoplay 2"
  ok "single$level"
  check "single$level" 'L[1]["tutorial"]["shown"] >= 0 and L[2]["tutorial"] is None and L[2]["board"]["moves"] == L[1]["board"]["moves"] - 2' \
    "level $level should open with its step and play on once it is done" 'L[1:3]'
done

# --- no tutorial ------------------------------------------------------------------
for level in 2 12; do
  run "none$level" "level $level" "press ButtonStart" "autoplay 1"
  ok "none$level"
  check "none$level" 'L[1]["tutorial"] is None and L[2]["board"]["moves"] == L[1]["board"]["moves"] - 1' \
    "level $level should have no tutorial and take taps at once" 'L[1:3]'
done

finish "ok"
