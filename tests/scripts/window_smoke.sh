#!/usr/bin/env bash
# Opens the game window under a virtual X display, saves a frame and checks
# that it shows a picture; then checks that the game refuses cleanly, in one
# line, when there is no display at all, and that a wrong argument is a usage
# error.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start window_smoke "$@"
game="$build/tapfall"
need_built "$game" "configure with -DTAPFALL_SDL=ON"
need_tools Xvfb "is not installed (scripts/setup.sh installs it)"

# --- a frame under a virtual display ------------------------------------------
check_frame() {  # name, expected "W H", extra arguments...
  local name=$1 size=$2
  shift 2
  local shot="$work/$name.png"
  # 90 frames: past the intro's first second, on the home screen.
  with_display 1280x1024x24 timeout 120 \
    "$game" --data-dir "$work/data" --seed 7 --screenshot "$shot" --frames 90 "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  if [ $rc -ne 0 ]; then
    fail "$name: tapfall exited with $rc"
    sed 's/^/    /' "$work/$name.err"
    return
  fi
  if [ ! -s "$shot" ]; then
    fail "$name: no screenshot was written to $shot"
    return
  fi
  local stats
  if ! stats=$(png_stats "$shot" 2>&1); then
    fail "$name: the screenshot is not a readable PNG: $stats"
    return
  fi
  read -r w h colours _ <<<"$stats"
  [ "$w $h" = "$size" ] || fail "$name: the frame is ${w}x$h, expected ${size/ /x}"
  # The first scene has pictures, text and a panel: far more than a few colours.
  [ "$colours" -ge 64 ] || fail "$name: the frame has only $colours colours: nothing was drawn"
  # In the developer log, which holds every line the game writes.
  grep -q "screenshot saved to $shot" "$work/data/tapfall.log" || fail "$name: no log line about the saved screenshot"
  echo "window_smoke: $name: ${w}x$h frame with $colours colours"
}

check_frame default "540 960"
check_frame small "300 500" --window 300x500

# --- no display ------------------------------------------------------------------
start=$(date +%s)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" --data-dir "$work/data" \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err"
rc=$?
took=$(($(date +%s) - start))
lines=$(wc -l <"$work/nodisplay.err")
if [ $rc -eq 0 ] || [ $rc -eq 124 ]; then
  fail "without a display tapfall exited with $rc (expected a failure, not success or a hang)"
fi
[ "$took" -le 5 ] || fail "without a display tapfall took ${took}s to give up"
[ "$lines" -eq 1 ] || fail "without a display tapfall printed $lines lines to stderr, expected one"
grep -q "^tapfall: no display available (.*); set DISPLAY or run under a desktop session$" "$work/nodisplay.err" ||
  fail "without a display the message was: $(head -c 300 "$work/nodisplay.err")"
[ ! -s "$work/nodisplay.out" ] || fail "without a display tapfall printed to stdout"

# --- usage errors ------------------------------------------------------------------
for args in "--window 12" "--frames 0" "--level-file $work/none.json" "--no-such-option"; do
  # shellcheck disable=SC2086
  env -u DISPLAY timeout 20 "$game" $args >/dev/null 2>"$work/usage.err"
  rc=$?
  [ $rc -eq 2 ] || fail "'tapfall $args' exited with $rc, expected the usage error code 2"
  [ -s "$work/usage.err" ] || fail "'tapfall $args' explained nothing"
done
env -u DISPLAY timeout 20 "$game" --help >"$work/help.out" 2>&1 || fail "--help failed"
for option in --data-dir --level --level-file --seed --fullscreen --window --screenshot --frames; do
  grep -q -- "$option" "$work/help.out" || fail "--help does not list $option"
done

finish
