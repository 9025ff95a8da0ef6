#!/usr/bin/env bash
# The outside services' options of the game: --reminders lists what a run has
# scheduled (without a display), --ads none / --offline / --remote-settings
# start the game, a wrong value or a missing settings file is refused with a
# message naming it, and analytics events land in analytics.jsonl, not on the
# terminal.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start services_options "$@"
game="$build/tapfall"
need_built "$game" "configure with -DTAPFALL_SDL=ON"
need_tools Xvfb

run_game() {  # name, data folder, arguments...
  local name=$1 data=$2
  shift 2
  with_display timeout 120 "$game" --data-dir "$data" "$@" >"$work/$name.out" 2>"$work/$name.err"
}

# --- nothing scheduled before the first run; the list needs no display -------
env -u DISPLAY "$game" --data-dir "$work/data" --reminders >"$work/list0.out" 2>"$work/list0.err" ||
  fail "--reminders failed: $(cat "$work/list0.err")"
grep -q "No reminders are scheduled." "$work/list0.out" || fail "a fresh install lists reminders: $(cat "$work/list0.out")"

# --- a run with every stand-in switch ---------------------------------------
printf '{"number_day_notify": 2, "ads": "none"}\n' >"$work/settings.json"
# Enough frames for the intro to hand over to the main scene.
run_game run "$work/data" --frames 240 --ads none --offline --remote-settings "$work/settings.json" ||
  fail "the game did not run with --ads none --offline --remote-settings: $(tail -3 "$work/run.err")"
"$game" --data-dir "$work/data" --reminders >"$work/list1.out" 2>&1 || fail "--reminders failed after a run"
lines=$(grep -c ' (in ' "$work/list1.out")
[ "$lines" -ge 2 ] || fail "expected the run's reminders, got: $(cat "$work/list1.out")"
grep -q "Your candies miss you" "$work/list1.out" || fail "the reminder texts are missing: $(cat "$work/list1.out")"

[ -s "$work/data/analytics.jsonl" ] || fail "no analytics.jsonl in the data folder"
grep -q '"event":"app_open"' "$work/data/analytics.jsonl" || fail "the app-open event is not in analytics.jsonl"
grep -q "app_open" "$work/run.err" && fail "an analytics event went to the terminal"

# --- refused arguments -------------------------------------------------------
"$game" --ads some >"$work/bad.out" 2>&1
[ $? -eq 2 ] || fail "--ads some was not refused as a usage error"
grep -q -- "--ads" "$work/bad.out" || fail "the refusal does not name --ads: $(cat "$work/bad.out")"
"$game" --remote-settings "$work/missing.json" >"$work/bad2.out" 2>&1
[ $? -eq 2 ] || fail "a missing settings file was not refused"
grep -q "missing.json" "$work/bad2.out" || fail "the refusal does not name the file: $(cat "$work/bad2.out")"

finish "reminders listed, stand-in switches accepted, analytics in its file"
