#!/usr/bin/env bash
# Starts the game on a level under a virtual display, saves a frame, and
# checks that the board area is a real picture: many distinct colours and
# several clearly different candy hues, not a blank or single-colour frame.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start level_screenshot "$@"
game="$build/tapfall"
need_built "$game"
need_tools Xvfb

if ! with_display timeout 120 "$game" --data-dir "$work/data" --seed 7 --level 1 \
    --screenshot "$work/level.png" --frames 90 >"$work/out.txt" 2>&1; then
  echo "level_screenshot: FAIL: tapfall --level 1 did not finish cleanly:"
  sed 's/^/    /' "$work/out.txt"
  exit 1
fi

# The 9 x 9 board sits in the middle band of the portrait frame.
read -r width height colours hues < <(png_stats "$work/level.png" 0.03 0.25 0.97 0.78) || {
  echo "level_screenshot: FAIL: could not read the screenshot"
  exit 1
}
echo "level_screenshot: ${width}x${height}, board area: $colours colours, $hues candy hues"
if [ "$colours" -lt 500 ]; then
  echo "level_screenshot: FAIL: the board area looks blank ($colours colours)"
  exit 1
fi
if [ "$hues" -lt 4 ]; then
  echo "level_screenshot: FAIL: the board shows only $hues distinct hues; level 1 has four candy colours"
  exit 1
fi
