#!/usr/bin/env bash
# Plays the loop around a level through the headless game driver
# (tapfall-sim --game), on the small levels of tests/fixtures/game (level 1
# easy with low star scores, level 2 lost in two moves, level 15 its copy for
# the boost offer):
# a fresh install wins level 1 with three stars, and back on the map the
# avatar walks to level 2, which it offers; the stars are kept with the new
# level after a restart (PLAY opens the map at level 2, level 1 pressed there
# is offered again) and the life given back; a loss offers the continue,
# which pays eight moves once; leaving through pause costs the life; with no
# life left the start button offers a free one; the back key follows the
# popups' rules; the same actions print the same lines; a wrong action is a
# usage error and a button that cannot be pressed stops the run. From level
# 15 the empty boost button offers a boost after half a minute, not before;
# with --ads none a loss offers no continue; offline the free life is only
# the no-internet notice.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start game_loop "$@"
sim="$build/tapfall-sim"
maps="$source/tests/fixtures/game"
need_built "$sim"
need_tools python3 "is needed to read the JSON lines"

# run NAME DATA-FOLDER ACTION... : the driver's lines in NAME.out, with the
# options in `options` (empty unless set for one run)
options=()
run() {
  local name=$1 data=$2
  shift 2
  local args=()
  for a in "$@"; do args+=(--do "$a"); done
  "$sim" --game --data-dir "$work/$data" --maps "$maps" --seed 3 ${options[@]+"${options[@]}"} "${args[@]}" \
    >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
# check NAME EXPRESSION WHAT: fails with WHAT unless the expression is True
check() {
  local got
  got=$(lines "$work/$1.out" "$2" 2>&1)
  [ "$got" = True ] || fail "$1: $3 (got: $(lines "$work/$1.out" "${4:-L[-1]}" 2>&1 | head -c 600))"
}

# --- a fresh install wins level 1 ------------------------------------------------
run win save press\ PlayScene.OpenMapScene "press ButtonStart" "wait 3" "autoplay 40" "press PopupResult.OnNext" restart \
  "press PlayScene.OpenMapScene" "level 1"
[ "$(status win)" = 0 ] || fail "win: exit $(status win): $(cat "$work/win.err")"
check win 'L[0]["popups"] == ["PopupMainMenu", "PopupLevelInfo"] and "ButtonStart" in L[0]["buttons"]' \
  "PLAY should offer level 1 over the home screen" 'L[0]'
# The goals reminder is a timed step: the start's line is written once it has gone.
check win 'L[1]["popups"] == ["PopupIngame"] and L[1]["buttons"] == ["ButtonPause"] and L[1]["scene"] == "board"' \
  "starting should open the level, its goals reminded and gone" 'L[1]'
check win 'L[1]["lives"] == 4 and L[1]["lives_timer"].startswith("14:5")' \
  "starting should spend a life and start its refill" 'L[1]'
check win '[e["name"] for e in L[1]["events"]] == ["play_level_1"]' "the start should be reported" 'L[1]["events"]'
check win 'L[3]["board"]["outcome"] == "won" and L[3]["popups"] == ["PopupIngame", "PopupResult"]' \
  "autoplay should win level 1 and show the result" 'L[3]["popups"]'
check win 'L[3]["stars"] == {"1": 3} and L[3]["level"] == 2 and L[3]["unlocked"] == 2 and L[3]["lives"] == 5' \
  "the win should store 3 stars, move on to level 2 and give the life back" 'L[3]'
check win '[e["name"] for e in L[3]["events"]] == ["level_completed"] and L[3]["events"][0]["params"]["level"] == "1" and L[3]["events"][0]["params"]["moves"] == "0"' \
  "the win should be reported once with the level and no moves left" 'L[3]["events"]'
check win '"Win" in L[3]["sounds"] and "PopupResult.OnNext" in L[3]["buttons"] and "PopupResult.OnContinue" not in L[3]["buttons"]' \
  "the win view should play its sound and lead on" 'L[3]'
check win 'L[4]["scene"] == "map" and L[4]["popups"] == ["PopupLevelInfo"] and L[4]["board"] is None' \
  "next should leave the board for the map and offer level 2" 'L[4]'
check win 'L[4]["map"]["avatar_level"] == 2 and L[4]["map"]["avatar_moving"] is False and L[4]["map"]["visible_levels"][0] <= 2 <= L[4]["map"]["visible_levels"][1]' \
  "on the map the avatar should have walked to level 2, in view" 'L[4]["map"]'
check win 'L[6]["scene"] == "map" and L[6]["popups"] == ["PopupLevelInfo"] and L[6]["map"]["avatar_level"] == 2' \
  "after a restart PLAY should open the map at level 2 and offer it" 'L[6]'
check win 'L[7]["popups"] == ["PopupLevelInfo"] and L[7]["level"] == 1 and L[7]["stars"] == {"1": 3}' \
  "level 1 pressed on the map should be offered again, its stars kept" 'L[7]'
check win 'L[5]["popups"] == ["PopupMainMenu"] and L[5]["stars"] == {"1": 3} and (L[5]["level"], L[5]["unlocked"], L[5]["lives"]) == (2, 2, 5)' \
  "stars, level and lives should survive a restart" 'L[5]'

# --- a loss, the continue, a second loss -----------------------------------------
run lose save "level 2" "press ButtonStart" "autoplay 5" "press PopupResult.OnContinue" "autoplay 30" \
  "back" "press PopupResult.OnContinue"
[ "$(status lose)" = 3 ] || fail "lose: the last press should stop the run with exit 3, got $(status lose)"
check lose 'L[2]["board"]["outcome"] == "lost" and "PopupResult.OnContinue" in L[2]["buttons"] and L[2]["lives"] == 4' \
  "the first loss should offer the continue and keep the life spent" 'L[2]'
check lose '[e["name"] for e in L[2]["events"]] == ["level_failed"] and "Lose" in L[2]["sounds"]' \
  "the first loss should be reported and sound" 'L[2]["events"]'
check lose 'L[3]["board"]["moves"] == 8 and L[3]["board"]["outcome"] == "playing" and L[3]["popups"] == ["PopupIngame"]' \
  "the paid continue should give 8 moves and play on" 'L[3]'
check lose '[e["name"] for e in L[3]["events"]] == ["continue_with_ads"]' "the continue should be reported" 'L[3]["events"]'
check lose 'L[4]["board"]["outcome"] == "lost" and "PopupResult.OnContinue" not in L[4]["buttons"] and "PopupResult.OnRetry" in L[4]["buttons"]' \
  "the second loss should offer no continue" 'L[4]'
check lose '[e["name"] for e in L[4]["events"]] == ["level_failed_with_continue"]' \
  "the second loss should be reported as after a continue" 'L[4]["events"]'
check lose 'L[5]["popups"] == L[4]["popups"]' "the back key should do nothing on the result" 'L[5]["popups"]'
check lose '"error" in L[6] and "PopupResult.OnRetry" in L[6]["buttons"]' \
  "pressing the disabled continue should say so with the buttons there are" 'L[6]'

# --- pause, the back key, and leaving for home -------------------------------------
run pause save "level 2" "press ButtonStart" "back" "back" "press ButtonPause" "press ButtonHome" \
  "back" "press ButtonPause" "press ButtonHomeRetry" "press ButtonHomeConfirm"
[ "$(status pause)" = 0 ] || fail "pause: exit $(status pause): $(cat "$work/pause.err")"
check pause 'L[2]["popups"] == ["PopupIngame", "PopupPause"] and L[3]["popups"] == ["PopupIngame"]' \
  "the back key should open the pause popup and close it again" '[l["popups"] for l in L[2:4]]'
check pause 'L[5]["popups"] == ["PopupIngame", "PopupLoseLife"] and L[6]["popups"] == ["PopupIngame"]' \
  "home should ask first, and the back key should cancel" '[l["popups"] for l in L[5:7]]'
check pause 'L[1]["lives"] == 3 and L[9]["scene"] == "map" and L[9]["board"] is None and L[9]["lives"] == 3 and L[9]["popups"] == ["PopupLevelInfo"]' \
  "retry should leave the board, keep the life spent and offer the level again" 'L[9]'

# --- no life left: the free life -------------------------------------------------
quit=("press ButtonStart" "press ButtonPause" "press ButtonHome" "press ButtonHomeConfirm" "press PlayScene.OpenMapScene")
run lives empty "level 2" "${quit[@]}" "${quit[@]}" "${quit[@]}" "${quit[@]}" "${quit[@]}" "press ButtonStart" \
  "press PopupHeart.OnClick" "clock 900" "press ButtonStart"
[ "$(status lives)" = 0 ] || fail "lives: exit $(status lives): $(cat "$work/lives.err")"
check lives 'L[-5]["lives"] == 0 and L[-5]["scene"] == "map" and L[-5]["popups"] == ["PopupLevelInfo"]' \
  "five abandoned starts should use every life" 'L[-5]'
check lives 'L[-4]["lives"] == 1 and L[-4]["popups"][-1] == "PopupHeart" and L[-4]["board"] is None' \
  "with no life the start button should give one with the heart popup, not start" 'L[-4]'
check lives 'L[-4]["events"] == [{"name": "add_life", "params": {"placement": "button_play"}}]' \
  "the free life should be reported from the play button" 'L[-4]["events"]'
check lives 'L[-3]["popups"] == ["PopupLevelInfo"] and "GainHeart" in L[-3]["sounds"]' \
  "collecting the heart should close its popup" 'L[-3]'
check lives 'L[-2]["lives"] == 2' "a quarter of an hour on the wall clock should bring a life" 'L[-2]'
check lives 'L[-1]["scene"] == "board" and L[-1]["lives"] == 1' "the level should start with a life" 'L[-1]'

# --- the boost button's offer, from level 15 on --------------------------------------
run boost offer "level 15" "press ButtonStart" "wait 31" "press Board.OnBoost"
[ "$(status boost)" = 0 ] || fail "boost: exit $(status boost): $(cat "$work/boost.err")"
check boost 'L[1]["scene"] == "board" and "Board.OnBoost" not in L[1]["buttons"] and L[1]["boosters"]["boost"][0] == "NONE"' \
  "an empty boost button should offer nothing as the level starts" 'L[1]'
check boost '"Board.OnBoost" in L[2]["buttons"] and L[2]["events"] == []' \
  "half a minute on the board should open the boost offer" 'L[2]'
check boost '"get_boost" in [e["name"] for e in L[3]["events"]] and L[3]["boosters"]["boost"][0] != "NONE" and L[3]["boosters"]["boost"][1] > 0' \
  "taking the offer should be reported and give a boost" 'L[3]'
run early offer2 "level 15" "press ButtonStart" "wait 25" "press Board.OnBoost"
[ "$(status early)" = 3 ] || fail "early: pressing the boost button before its offer should exit 3, got $(status early)"
check early '"Board.OnBoost" not in L[2]["buttons"] and "error" in L[3] and "ButtonPause" in L[3]["buttons"]' \
  "the boost offer should not open before its half minute" 'L[2:]'

# The pre-boost button arms the pre-boost held, and a second press puts it away.
run preboost preboost "level 15" "press PopupLevelInfo.OnAds" "press ButtonStart" "press Board.OnPreboost" \
  "press Board.OnPreboost"
[ "$(status preboost)" = 0 ] || fail "preboost: exit $(status preboost): $(cat "$work/preboost.err")"
check preboost 'L[2]["boosters"]["preboost"][0] != "NONE" and "Board.OnPreboost" in L[2]["buttons"] and L[2]["armed"] is None' \
  "a pre-boost taken before the start should make its button pressable" 'L[2]'
check preboost 'L[3]["armed"] == L[2]["boosters"]["preboost"][0] and L[4]["armed"] is None' \
  "pressing the pre-boost button should arm the pre-boost, and again cancel it" '[l["armed"] for l in L]'

# --- no advertisements: no continue ------------------------------------------------
options=(--ads none)
run noads noads "level 2" "press ButtonStart" "autoplay 5" "press PopupResult.OnContinue"
options=()
[ "$(status noads)" = 3 ] || fail "noads: pressing the continue should exit 3, got $(status noads)"
check noads 'L[2]["board"]["outcome"] == "lost" and "PopupResult.OnContinue" not in L[2]["buttons"] and "PopupResult.OnRetry" in L[2]["buttons"]' \
  "with no advertisement the loss should offer no continue" 'L[2]'
check noads '"error" in L[3] and L[3]["buttons"] == L[2]["buttons"]' \
  "the disabled continue should not be pressed" 'L[3]'

# --- offline: no free life ---------------------------------------------------------
options=(--offline)
run offline offline "level 2" "${quit[@]}" "${quit[@]}" "${quit[@]}" "${quit[@]}" "${quit[@]}" \
  "press PopupLevelInfo.OnClose" "press ButtonAddLife"
options=()
[ "$(status offline)" = 0 ] || fail "offline: exit $(status offline): $(cat "$work/offline.err")"
check offline 'L[-2]["lives"] == 0 and L[-2]["notices"] == [] and "ButtonAddLife" in L[-2]["buttons"]' \
  "with every life used the map should offer the free life" 'L[-2]'
check offline 'L[-1]["lives"] == 0 and L[-1]["notices"] == ["no_internet"] and "PopupHeart" not in L[-1]["popups"] and L[-1]["events"] == []' \
  "offline the free life should show the no-internet notice and pay nothing" 'L[-1]'

# --- the same actions print the same lines ---------------------------------------
run again1 same "press PlayScene.OpenMapScene" "press ButtonStart" "autoplay 6"
run again2 same2 "press PlayScene.OpenMapScene" "press ButtonStart" "autoplay 6"
cmp -s "$work/again1.out" "$work/again2.out" || fail "the same actions on fresh folders printed different lines"

# --- usage --------------------------------------------------------------------
run bad bad "press ButtonStart" "jump 3"
[ "$(status bad)" = 2 ] || fail "bad: an unknown action should exit 2, got $(status bad)"
[ "$(wc -l <"$work/bad.err")" = 1 ] && grep -q "jump 3" "$work/bad.err" ||
  fail "bad: expected one line naming the action, got: $(cat "$work/bad.err")"
[ -s "$work/bad.out" ] && fail "bad: nothing should be played before a usage error"

finish
