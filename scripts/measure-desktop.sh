#!/usr/bin/env bash
# Measures the desktop game the way its targets are quoted, under one virtual
# display (Xvfb, 540x960, no GPU):
#   - exec -> first painted frame of the home screen, with an empty picture
#     cache (cold) and with the cache the previous run left (warm), and the
#     CPU time the game had used by then;
#   - CPU per frame while playing level 1, software renderer (and, for
#     comparison, the accelerated renderer, which here is a software OpenGL);
#   - VmRSS at 1 s on the home screen and at 3 s playing level 1.
# Usage: scripts/measure-desktop.sh [BUILD_DIR] [RUNS]   (default build/rel, 7)
# Build first: cmake --build BUILD_DIR --target tapfall tapfall-measure
# Each figure prints every run, then the best and the median. Other work on the
# machine makes the figures noisy: compare medians of several runs.
set -euo pipefail
build=${1:-build/rel}
runs=${2:-7}
game="$build/tapfall"
measure="$build/tapfall-measure"
for f in "$game" "$measure"; do
  [ -x "$f" ] || { echo "measure-desktop: $f is not built (cmake --build $build --target tapfall tapfall-measure)" >&2; exit 1; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 540x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display XDG_CACHE_HOME="$work/cache"
args=(--data-dir "$work/data" --seed 7)

"$game" "${args[@]}" --frames 2 >/dev/null 2>&1 || true  # makes the progress file once
echo "== exec -> first painted frame, home screen, cold picture cache"
"$measure" first-frame --runs "$runs" --empty-cache "$XDG_CACHE_HOME" -- "$game" "${args[@]}" | tail -2
echo "== exec -> first painted frame, home screen, warm picture cache"
"$game" "${args[@]}" --frames 2 >/dev/null 2>&1 || true
"$measure" first-frame --runs "$runs" -- "$game" "${args[@]}" | tail -2
echo "== CPU per frame, level 1, software renderer (frames 60 to 360)"
"$measure" cpu --runs "$runs" -- "$game" "${args[@]}" --level 1 --renderer software | tail -1
echo "== CPU per frame, level 1, accelerated renderer on this display's OpenGL"
"$measure" cpu --runs 3 -- "$game" "${args[@]}" --level 1 --renderer accelerated | tail -1
echo "== VmRSS at 1 s, home screen"
"$measure" rss --runs "$runs" --at 1 -- "$game" "${args[@]}" | tail -1
echo "== VmRSS at 3 s, playing level 1"
"$measure" rss --runs "$runs" --at 3 -- "$game" "${args[@]}" --level 1 | tail -1
