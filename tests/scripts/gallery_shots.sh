#!/usr/bin/env bash
# Runs the review gallery under a virtual X display with --screenshot DIR and
# checks that it wrote every page as a real picture (numbered files, the
# window's size, many colours), and that a folder it cannot use is refused in
# one line naming it.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start gallery_shots "$@"
game="$build/tapfall"
need_built "$game" "configure with -DTAPFALL_SDL=ON"
need_tools Xvfb "is not installed (scripts/setup.sh installs it)"

# "PATH WIDTH HEIGHT COLOURS" for each PNG given; a file it cannot read gives
# "PATH error the_problem".
page_stats() {
  local f out
  for f in "$@"; do
    if out=$(png_stats "$f" 2>&1); then
      read -r w h c _ <<<"$out"
      echo "$f $w $h $c"
    else
      echo "$f error ${out// /_}"
    fi
  done
}

# --- every page, saved -----------------------------------------------------------
shots="$work/shots"
with_display 1280x1024x24 timeout 300 \
  "$game" --gallery --data-dir "$work/data" --window 360x640 --frames 20 --screenshot "$shots" \
  >"$work/run.out" 2>"$work/run.err"
rc=$?
if [ $rc -ne 0 ]; then
  fail "tapfall --gallery --screenshot exited with $rc"
  sed 's/^/    /' "$work/run.err" | tail -20
else
  pages=$(sed -n 's/^tapfall: \([0-9]*\) gallery pages saved in .*/\1/p' "$work/run.out")
  files=$(find "$shots" -maxdepth 1 -name 'page-*.png' | sort)
  count=$(printf '%s\n' "$files" | grep -c . || true)
  [ -n "$pages" ] || fail "tapfall did not say how many pages it saved: $(head -c 300 "$work/run.out")"
  [ "$count" -ge 10 ] || fail "only $count page pictures were written to $shots"
  [ "$count" = "${pages:-?}" ] || fail "tapfall says it saved ${pages:-?} pages, $count files are there"
  # Numbered from 01 without gaps, each with a page name.
  i=1
  for f in $files; do
    printf -v want 'page-%02d-' "$i"
    base=$(basename "$f")
    [[ "$base" == "$want"?*.png ]] || fail "expected a file starting with $want, found $base"
    i=$((i + 1))
  done
  for name in board-1 colour-check anim-explode anim-popups particles editor; do
    ls "$shots"/page-*-"$name".png >/dev/null 2>&1 || fail "no page $name was saved"
  done
  # Counted in the developer log in the data folder, which holds every line
  # the game writes, whatever else shares its terminal.
  saved=$(grep -c "screenshot saved" "$work/data/tapfall.log" || true)
  [ "$saved" = "$count" ] || fail "the log names $saved saved screenshots for $count files"
  # shellcheck disable=SC2086
  while read -r path w h colours; do
    base=$(basename "$path")
    if [ "$w" = "error" ]; then
      fail "$base is not a readable PNG: ${h//_/ }"
      continue
    fi
    [ "$w $h" = "360 640" ] || fail "$base is ${w}x$h, expected the window's 360x640"
    # A page of pictures, labels and panels has hundreds of colours; a blank
    # or broken page a handful.
    [ "$colours" -ge 500 ] || fail "$base has only $colours colours: the page drew (almost) nothing"
  done < <(page_stats $files)
  echo "gallery_shots: $count pages saved and checked"
fi

# --- a folder that cannot be made ---------------------------------------------------
touch "$work/plain-file"
with_display 1280x1024x24 timeout 60 \
  "$game" --gallery --data-dir "$work/data" --screenshot "$work/plain-file/shots" \
  >"$work/bad.out" 2>"$work/bad.err"
rc=$?
[ $rc -eq 1 ] || fail "with an unusable screenshot folder tapfall exited with $rc, expected 1"
grep -q "^tapfall: cannot use $work/plain-file/shots as the screenshot folder" "$work/bad.err" ||
  fail "the unusable folder was not named: $(head -c 300 "$work/bad.err")"

finish
