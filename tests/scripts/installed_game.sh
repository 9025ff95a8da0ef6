#!/usr/bin/env bash
# Installs the game into a temporary prefix and runs it from there: the game,
# its data, the menu entry and the icon land in the usual places, the game
# names its version, finds its pictures, levels and sounds beside its bin
# folder with no path into the source tree, and under a virtual display with
# no GPU the automatic renderer choice is SDL's software renderer.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start installed_game "$@"
source_dir=$(cd "$source" && pwd -P)
need_built "$build/tapfall"
need_tools Xvfb

prefix="$work/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1; then
  echo "installed_game: FAIL: cmake --install failed:"
  sed 's/^/    /' "$work/install.out"
  exit 1
fi
for f in bin/tapfall share/tapfall/maps.sqlar share/tapfall/art/candy_red.svg share/tapfall/art/bg/bg_meadow.svg \
         share/tapfall/anim/popup.json share/tapfall/sounds/BGMusic.wav share/applications/tapfall.desktop \
         share/icons/hicolor/scalable/apps/tapfall.svg; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
[ ! -e "$prefix/share/tapfall/art/source" ] || fail "the drawing scripts were installed with the pictures"
grep -q '^Exec=tapfall$' "$prefix/share/applications/tapfall.desktop" || fail "the menu entry does not start tapfall"
grep -q '^Icon=tapfall$' "$prefix/share/applications/tapfall.desktop" || fail "the menu entry has no icon"
# Nothing points back at the checked-in pictures or animations.
if grep -a -q -F "$source_dir/assets" "$prefix/bin/tapfall"; then
  fail "the installed game has a path into the source tree ($source_dir/assets) built in"
fi

# The sound library and the notification library (with the dozens of
# libraries they bring) are loaded while the game runs, not at its start.
if command -v readelf >/dev/null 2>&1; then
  needed=$(readelf -d "$prefix/bin/tapfall" | grep NEEDED)
  for lib in SDL2_mixer libnotify gio-2.0; do
    ! grep -q "$lib" <<<"$needed" || fail "the game loads $lib when it starts: $(grep "$lib" <<<"$needed")"
  done
fi

"$prefix/bin/tapfall" --version >"$work/version.out" 2>&1 || fail "--version failed"
grep -Eq '^tapfall [0-9]+\.[0-9]+\.[0-9]+$' "$work/version.out" || fail "--version printed: $(head -c 200 "$work/version.out")"

# Run from an unrelated folder with no hint where the data is.
shot="$work/home.png"
(cd "$work" && with_display 540x960x24 env -u TAPFALL_GAME_DATA XDG_CACHE_HOME="$work/cache" timeout 120 \
  "$prefix/bin/tapfall" --data-dir "$work/data" --seed 3 \
  --screenshot "$shot" --frames 30 >"$work/run.out" 2>"$work/run.err")
rc=$?
if [ $rc -ne 0 ]; then
  fail "the installed game exited with $rc"
  sed 's/^/    /' "$work/run.err"
else
  read -r w h colours _ < <(png_stats "$shot") || fail "no readable screenshot"
  [ "${colours:-0}" -ge 1500 ] || fail "the installed game's home screen has only ${colours:-0} colours"
  ! grep -q "missing picture\|cannot read picture\|cannot load sound" "$work/run.err" ||
    fail "the installed game misses some of its data: $(grep -m3 'missing\|cannot' "$work/run.err")"
  grep -q "window: software renderer .*(auto: " "$work/run.err" ||
    fail "on a virtual display the automatic choice was not the software renderer: $(grep -m1 'renderer' "$work/run.err")"
  ls "$work/cache/tapfall/pictures/"*.px >/dev/null 2>&1 || fail "no rasterized pictures were kept in the cache folder"
fi

# With a sound device (SDL's dummy driver here) the sound library is found
# and the device opens while the home screen runs.
(cd "$work" && with_display 540x960x24 env -u TAPFALL_GAME_DATA SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" \
  timeout 120 "$prefix/bin/tapfall" --data-dir "$work/data" --seed 3 --frames 240 \
  >"$work/sound.out" 2>"$work/sound.err")
grep -q "audio: sound device open" "$work/sound.err" ||
  fail "the sound device did not open with the dummy driver: $(grep -m2 'audio' "$work/sound.err")"

# The data folder gone: one clear line naming it, not a screen of placeholders.
mv "$prefix/share/tapfall" "$prefix/share/tapfall-away"
with_display env -u TAPFALL_GAME_DATA timeout 60 "$prefix/bin/tapfall" --data-dir "$work/data" --frames 2 \
  >"$work/nodata.out" 2>"$work/nodata.err"
rc=$?
[ $rc -ne 0 ] || fail "without its data the game exited with 0"
grep -q "game data folder .* has no pictures.*share/tapfall" "$work/nodata.err" || fail "without its data the message was: $(head -c 300 "$work/nodata.err")"

finish
