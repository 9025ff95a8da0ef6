#!/usr/bin/env bash
# The numbers on the command lines of tapfall, tapfall-sim and
# tapfall-levelstats: decimal only (a leading 0 is still decimal), inside the
# option's range, and every bad one is a usage error: exit 2, one short line
# on stderr naming the option, nothing on stdout. The edge values of each
# range are accepted, and the help shows each option as it is typed.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start cli_numbers "$@"
sim="$build/tapfall-sim"
stats="$build/tapfall-levelstats"
game="$build/tapfall"
level="$source/tests/fixtures/turn/pair.json"
need_built "$sim"
need_built "$stats"

# run PROGRAM ARGS...: leaves the output in $work/out, $work/err and the exit status in $rc.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$@" >"$work/out" 2>"$work/err"
  rc=$?
}

# --- bad numbers: "PROGRAM|OPTION|VALUE" ---------------------------------------
# Each is given after the arguments that would otherwise run ($level for the
# tools), so only the number can be what is refused.
bad_table="
sim|--seed|-1
sim|--seed|18446744073709551616
sim|--seed|99999999999999999999999999999999
sim|--seed|0x10
sim|--seed|1e3
sim|--seed|abc
sim|--seed|+5
sim|--seed| 5
sim|--seed|
sim|--level-number|0
sim|--level-number|1601
sim|--level-number|0x10
sim|--level-number|99999999999
sim|--level-number|2.5
sim|--moves-reduction|101
sim|--moves-reduction|-1
sim|--autoplay|-1
sim|--autoplay|10000000000
sim|--tap|99999999999,1
sim|--tap|1,99999999999
sim|--tap|-1,0
sim|--tap|0x1,1
sim|--boost|BOMB@99999999999,1
stats|--seeds|0
stats|--seeds|100001
stats|--seeds|07x
stats|--first-seed|-1
stats|--first-seed|18446744073709551616
stats|--level-number|1601
stats|--max-turns|0
stats|--max-turns|99999999999
game|--level|0
game|--level|1601
game|--level|0x10
game|--seed|18446744073709551616
game|--seed|-5
game|--frames|0
game|--frames|abc
game|--editor|0x1
game|--editor|99999999999
"
while IFS='|' read -r program option value; do
  [ -n "$program" ] || continue
  case $program in
  sim) run "$sim" --level-file "$level" "$option" "$value" ;;
  stats) run "$stats" --seeds 1 --max-turns 2 "$level" "$option" "$value" ;;
  game)
    [ -x "$game" ] || continue
    run "$game" "$option" "$value"
    ;;
  esac
  what="$program $option '$value'"
  [ "$rc" = 2 ] || fail "$what: exit $rc, expected the usage error 2 ($(head -c 300 "$work/err"))"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: expected one line on stderr, got: $(head -c 400 "$work/err")"
  grep -q -- "$option" "$work/err" || fail "$what: the message does not name $option: $(head -c 300 "$work/err")"
  [ "$(wc -c <"$work/err")" -lt 240 ] || fail "$what: the message is too long to read: $(head -c 400 "$work/err")"
  [ -s "$work/out" ] && fail "$what: nothing should be printed on stdout"
done <<<"$bad_table"

# The numbers in the game driver's actions: refused in one line naming the action.
for action in "tap 99999999999,1" "tap 1,99999999999" "level 99999999999" "level 0x10" "autoplay 99999999999" \
  "wait 1e999" "clock -5"; do
  run "$sim" --game --data-dir "$work/save" --do "$action"
  [ "$rc" = 2 ] || fail "--do '$action': exit $rc, expected the usage error 2 ($(head -c 300 "$work/err"))"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "--do '$action': expected one line on stderr, got: $(head -c 400 "$work/err")"
  grep -qF -- "$action" "$work/err" || fail "--do '$action': the message does not name the action: $(cat "$work/err")"
done

# A refused range is said in words with its bounds.
run "$sim" --level-file "$level" --seed 18446744073709551616
grep -q "must be a whole number from 0 to 18446744073709551615" "$work/err" ||
  fail "the seed's range is not stated: $(cat "$work/err")"

# --- good edge values -----------------------------------------------------------
for args in "--seed 0" "--seed 18446744073709551615" "--level-number 1" "--level-number 1600" \
  "--level-number 0001" "--moves-reduction 0" "--moves-reduction 100" "--autoplay 0" "--tap 0,0 --tap 2,2"; do
  # shellcheck disable=SC2086
  run "$sim" --level-file "$level" $args
  [ "$rc" = 0 ] || fail "sim $args: exit $rc: $(head -c 300 "$work/err")"
done
for args in "--seeds 1 --max-turns 1" "--seeds 1 --first-seed 0" "--seeds 1 --first-seed 18446744073709551615" \
  "--seeds 1 --level-number 1600 --max-turns 100000" "--seeds 3 --max-turns 2 --first-seed 010"; do
  # shellcheck disable=SC2086
  run "$stats" $args "$level"
  [ "$rc" = 0 ] || fail "stats $args: exit $rc: $(head -c 300 "$work/err")"
done
if [ -x "$game" ]; then
  # Accepted arguments get past the command line to the display check (exit 1).
  for args in "--level 1" "--level 1600" "--level 010" "--seed 18446744073709551615" "--frames 1" "--editor 1600"; do
    # shellcheck disable=SC2086
    run "$game" $args
    [ "$rc" = 1 ] && grep -q "no display" "$work/err" || fail "tapfall $args: exit $rc: $(head -c 300 "$work/err")"
  done
fi

# --- a leading 0 is decimal -------------------------------------------------------
# Levels above 50 lose moves to the remote reduction: 060 is sixty (octal 060
# would be 48, which keeps all its moves).
moves() {
  run "$sim" --level-file "$level" --moves-reduction 50 --level-number "$1"
  python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["moves"])' "$work/out"
}
if command -v python3 >/dev/null 2>&1; then
  m060=$(moves 060)
  m60=$(moves 60)
  m48=$(moves 48)
  [ "$m060" = "$m60" ] || fail "--level-number 060 played with $m060 moves, level 60 with $m60"
  [ "$m48" != "$m60" ] || fail "levels 48 and 60 should start with different moves under a reduction ($m48)"
fi

# --- the help shows options as they are typed: one cell per --tap ---------------
run "$sim" --help
grep -q -- "--tap X,Y " "$work/out" || fail "the help does not show --tap X,Y"
grep -q -- "X,Y \.\.\.\|TYPE@X,Y \.\.\.\|ACTION \.\.\." "$work/out" &&
  fail "the help shows a repeated option as taking several values: $(grep -- '\.\.\.' "$work/out")"
run "$sim" --level-file "$level" --tap 0,0 2,2
[ "$rc" = 2 ] || fail "--tap takes one cell; a second one after it should be refused (exit $rc)"

finish
