#!/usr/bin/env bash
# Starts the game on its home screen under a virtual X display and checks the
# frame it saves: a PNG of the window's size with plenty of colours (the
# background, the title, the buttons). Then checks the start-up around it: the
# progress file is made in the data folder, a damaged one is moved aside
# rather than lost, and a level file that cannot be read stops the game with a
# message naming it.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start home_screenshot "$@"
source_dir=$source
game="$build/tapfall"
need_built "$game" "configure with -DTAPFALL_SDL=ON"
need_tools Xvfb

run_game() {  # name, data folder, arguments...
  local name=$1 data=$2
  shift 2
  with_display timeout 120 "$game" --data-dir "$data" "$@" >"$work/$name.out" 2>"$work/$name.err"
}

# --- the home screen ----------------------------------------------------------
shot="$work/home.png"
run_game home "$work/data" --seed 11 --screenshot "$shot" --frames 90
rc=$?
if [ $rc -ne 0 ]; then
  fail "tapfall exited with $rc"
  sed 's/^/    /' "$work/home.err"
elif [ ! -s "$shot" ]; then
  fail "no screenshot was written to $shot"
elif ! stats=$(png_stats "$shot" 2>&1); then
  fail "the screenshot is not a readable PNG: $stats"
else
  read -r w h colours _ <<<"$stats"
  [ "$w $h" = "540 960" ] || fail "the frame is ${w}x$h, expected the default 540x960 window"
  # A picture background, a many-coloured title and candy buttons: far more
  # than a flat fill or a few panels would give.
  [ "$colours" -ge 1500 ] || fail "the home screen has only $colours colours"
  echo "home_screenshot: ${w}x$h home screen with $colours colours"
fi
grep -q '"event":"app_open"' "$work/data/analytics.jsonl" || fail "the app-open event was not written to analytics.jsonl"
grep -q "app_open" "$work/home.err" && fail "an analytics event went to the terminal"
[ -s "$work/data/progress.db" ] || fail "no progress file was made in the data folder"
[ -s "$work/data/tapfall.log" ] || fail "no log file was made in the data folder"

# --- a damaged progress file is kept aside, and the game still starts ----------
mkdir -p "$work/broken"
printf 'this is not a progress file\n' >"$work/broken/progress.db"
run_game broken "$work/broken" --frames 5
rc=$?
[ $rc -eq 0 ] || fail "with a damaged progress file tapfall exited with $rc"
aside=$(find "$work/broken" -name 'progress.db.corrupt-*' | head -1)
if [ -z "$aside" ]; then
  fail "the damaged progress file was not moved aside"
elif ! grep -q "this is not a progress file" "$aside"; then
  fail "the damaged progress file lost its content when it was moved aside"
fi

# --- a level file that cannot be read ------------------------------------------
bad="$source_dir/tests/fixtures/level/truncated.json"
if [ -f "$bad" ]; then
  run_game badlevel "$work/data" --level-file "$bad" --frames 5
  rc=$?
  [ $rc -ne 0 ] || fail "a broken level file did not stop the game"
  grep -q "truncated.json" "$work/badlevel.err" || fail "the message does not name the broken level file: $(head -c 300 "$work/badlevel.err")"
fi

finish
