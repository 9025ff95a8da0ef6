# What the script tests share. A script sources it first and names itself:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
#   script_start sim_taps "$@"       # build, source, work (removed on exit)
#   need_built "$sim"                # skipped (exit 0) when it was not built
#   need_tools python3 "is needed to read the JSON lines"
#   with_display 540x960x24 "$game" --frames 2   # on a virtual X display
#   fail "pair: exit 3"              # one failed check, counted
#   finish "ok"                      # exit 1 with the count, else this line
#
# `run NAME ARGS...` runs $program (the script sets it) with ARGS and keeps
# its stdout, stderr and status in $work/NAME.out, .err and .status; `status
# NAME` reads the status back and `lines FILE EXPR` evaluates a python
# expression over the JSON lines of FILE (the list `L`).

# script_start NAME BUILD_DIR SOURCE_DIR: the script's name for its
# messages, its two folders and a temporary folder $work.
script_start() {
  script_name=$1
  shift
  build=${1:?usage: $script_name.sh BUILD_DIR SOURCE_DIR}
  source=${2:?usage: $script_name.sh BUILD_DIR SOURCE_DIR}
  work=$(mktemp -d)
  displays=()
  trap 'stop_displays; rm -rf "$work"' EXIT
  failures=0
}

# with_display [WxHxD] COMMAND...: runs COMMAND on a virtual X display of its
# own (default 1280x1024x24) and gives back its status; 1, saying why, when
# the display does not start. Xvfb picks a free display number itself and
# writes it once it takes clients (-displayfd): test scripts of several
# checkouts run side by side on one machine, and `xvfb-run -a`, which looks
# for a free number first and starts the server after, then loses races for
# the same number, gives up after ten and runs the command with no display.
with_display() {
  local screen=1280x1024x24
  if [[ ${1:-} =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
    screen=$1
    shift
  fi
  local ready="$work/display-ready.$BASHPID.$RANDOM" fd number="" xvfb rc deadline=$((SECONDS + 60))
  mkfifo "$ready" || return 1
  # Read and write, so opening it waits for nobody.
  exec {fd}<>"$ready"
  rm -f "$ready"
  Xvfb -displayfd "$fd" -screen 0 "$screen" -nolisten tcp -noreset >"$work/xvfb.$BASHPID.log" 2>&1 &
  xvfb=$!
  displays+=("$xvfb")
  # Up to a minute for a server on a loaded machine; at once when it fails.
  while [ -z "$number" ] && [ $SECONDS -lt $deadline ] && kill -0 "$xvfb" 2>/dev/null; do
    read -r -t 1 -u "$fd" number || true
  done
  exec {fd}<&-
  if [ -z "$number" ]; then
    echo "$script_name: the virtual display did not start: $(tail -3 "$work/xvfb.$BASHPID.log" 2>/dev/null)" >&2
    stop_display "$xvfb"
    return 1
  fi
  DISPLAY=":$number" "$@"
  rc=$?
  stop_display "$xvfb"
  return $rc
}

# png_stats FILE [LEFT TOP RIGHT BOTTOM]: "WIDTH HEIGHT COLOURS HUES" of an
# 8-bit PNG or of a crop of it (lib/pngstats.pl says more).
png_stats() {
  perl "$(dirname "${BASH_SOURCE[0]}")/pngstats.pl" "$@"
}

stop_display() {
  kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
  return 0
}
stop_displays() {
  local pid
  for pid in "${displays[@]}"; do stop_display "$pid"; done
}

# need_built PATH [HINT]: skips the script when PATH is no program.
need_built() {
  if [ ! -x "$1" ]; then
    echo "$script_name: skipped: $1 was not built${2:+ ($2)}"
    exit 0
  fi
}

# need_tools TOOL... [WHY]: skips the script when a tool is missing; a last
# argument with a space in it says why the tools are needed.
need_tools() {
  local why="is not installed" tool
  local tools=("$@")
  if [ $# -gt 0 ] && [[ ${!#} == *" "* ]]; then
    why=${!#}
    unset 'tools[${#tools[@]}-1]'
  fi
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$script_name: skipped: $tool $why"
      exit 0
    fi
  done
}

fail() {
  echo "$script_name: FAIL: $*"
  failures=$((failures + 1))
}

# finish [CLOSING]: the end of the script.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$script_name: $failures check(s) failed"
    exit 1
  fi
  echo "$script_name: ${1:-all checks passed}"
  exit 0
}

run() {
  local name=$1
  shift
  "$program" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
}
status() { cat "$work/$1.status"; }
lines() {
  python3 -c 'import json,sys; L=[json.loads(l) for l in open(sys.argv[1])]; print(eval(sys.argv[2], {"L": L}))' "$1" "$2"
}
