# What the script tests share. A script sources it first and names itself:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
#   script_start sim_taps "$@"       # build, source, work (removed on exit)
#   need_built "$sim"                # skipped (exit 0) when it was not built
#   need_tools python3 "is needed to read the JSON lines"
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
  trap 'rm -rf "$work"' EXIT
  failures=0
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
