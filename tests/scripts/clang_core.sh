#!/usr/bin/env bash
# The game core compiles with clang as well as with g++: the level fuzzer and
# the browser build are both made with clang, and a construct only g++
# accepts (a vector of a type declared later, say) breaks them without the
# g++ build noticing. Every core source is checked with clang 14's front end
# (no code is generated), several at a time.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start clang_core "$@"
need_tools clang++-14 "is needed to compile the core with clang (apt-get install clang-14)"

# The core as CMakeLists.txt gathers it: src/ without the SDL and browser
# layers, the entry points, the gallery and the editor's window.
mapfile -t sources < <(cd "$source" && find src -name '*.cpp' | grep -Ev '^src/(platform/(sdl|web)/|main[^/]*\.cpp$|gallery/|editor/gui/)' | sort)
if [ "${#sources[@]}" -lt 50 ]; then
  fail "found only ${#sources[@]} core sources under $source/src"
  finish "ok"
fi

cd "$source"
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} sh -c 'clang++-14 -std=c++20 -fsyntax-only -Wall -Wextra -Werror -Isrc "$1" 2>"$2/$(echo "$1" | tr / _).err" || echo "$1"' _ {} "$work" >"$work/failed"
while read -r file; do
  fail "$file does not compile with clang 14:"
  head -20 "$work/$(echo "$file" | tr / _).err" >&2
done <"$work/failed"
finish "${#sources[@]} core sources compile with clang 14"
