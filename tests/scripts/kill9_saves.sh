#!/usr/bin/env bash
# Kills the game with SIGKILL while it plays and saves, and checks after every
# kill that the progress store survived: it opens (sqlite3 quick_check says
# ok, and the game starts on it and prints its first line), it was never moved
# aside as damaged (no progress.db.corrupt-* file), and the stored current
# level and unlocked level never went back.
#
# The moments of the kills come from a seeded random generator, so a failing
# run can be repeated:
#
#   ROUNDS=15    kills in one run (the default is the short run CTest makes)
#   ROUNDS=1000  the long run, to be started by hand
#   SEED=N       the seed of the kill moments and of the plays (default 1)
#
#   ROUNDS=1000 SEED=7 bash tests/scripts/kill9_saves.sh build/rel .
#
# Arguments: the build folder and the source folder.
set -uo pipefail

build=${1:?usage: kill9_saves.sh BUILD_DIR SOURCE_DIR}
sim="$build/tapfall-sim"
rounds=${ROUNDS:-15}
seed=${SEED:-1}

if [ ! -x "$sim" ]; then
  echo "kill9_saves: skipped: $sim was not built"
  exit 0
fi
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "kill9_saves: skipped: sqlite3 is needed to read the progress store"
  exit 0
fi
case $rounds in
'' | *[!0-9]*)
  echo "kill9_saves: ROUNDS must be a whole number, got '$rounds'"
  exit 2
  ;;
esac
case $seed in
'' | *[!0-9]*)
  echo "kill9_saves: SEED must be a whole number, got '$seed'"
  exit 2
  ;;
esac

work=$(mktemp -d)
driver=
cleanup() {
  [ -n "$driver" ] && kill -KILL "$driver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
data="$work/save"
store="$data/progress.db"
failures=0
fail() {
  echo "kill9_saves: FAIL: round $round: $*"
  failures=$((failures + 1))
}

RANDOM=$seed
# A stored number, or 0 while the key is not there.
pref() {
  local v
  v=$(sqlite3 "$store" "select value from prefs where key='$1'" 2>/dev/null)
  echo "${v:-0}"
}

# The actions of a round from level $1: play on, one level after another
# (won or lost; the wall clock moves on so the lives refill). The first levels
# teach with guided moves the bot does not follow, so the rounds start after
# them.
round_actions() {
  local level=$1
  [ "$level" -ge 12 ] || level=12
  actions=()
  for _ in $(seq 30); do
    actions+=(--do "level $level" --do "clock 1800" --do "press ButtonStart" --do "autoplay 60" --do "wait 1")
    [ "$level" -lt 1600 ] && level=$((level + 1))
  done
}

# How long a whole round takes with this build (a sanitizer build is several
# times slower than a Release one): the kills fall anywhere from before the
# store is opened to the round's last levels.
round_actions 12
start_ns=$(date +%s%N)
"$sim" --game --data-dir "$work/timing" --seed "$seed" "${actions[@]}" >/dev/null 2>"$work/timing.err" || {
  echo "kill9_saves: FAIL: a round played without a kill ended with exit $?: $(head -c 300 "$work/timing.err")"
  exit 1
}
window=$((($(date +%s%N) - start_ns) / 1000000))
[ "$window" -ge 50 ] || window=50

current=0
unlocked=0
killed=0
round=0
while [ "$round" -lt "$rounds" ]; do
  round=$((round + 1))
  round_actions "$current"
  "$sim" --game --data-dir "$data" --seed "$((seed * 1000 + round))" "${actions[@]}" >"$work/play.out" 2>"$work/play.err" &
  driver=$!
  delay=$(((RANDOM * 32768 + RANDOM) % window))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  if kill -KILL "$driver" 2>/dev/null; then killed=$((killed + 1)); fi
  wait "$driver" 2>/dev/null
  driver=

  if compgen -G "$store.corrupt-*" >/dev/null; then
    fail "the store was moved aside as damaged after a kill at ${delay} ms: $(ls "$data")"
    break
  fi
  if [ -f "$store" ]; then
    check=$(sqlite3 "$store" "PRAGMA quick_check" 2>&1)
    [ "$check" = ok ] || fail "quick_check after a kill at ${delay} ms: $check"
    now_current=$(pref key_current_level)
    now_unlocked=$(pref KEY_MAX_LEVEL_UNLOCK)
    [ "$now_current" -ge "$current" ] ||
      fail "the current level went back from $current to $now_current (kill at ${delay} ms)"
    [ "$now_unlocked" -ge "$unlocked" ] ||
      fail "the unlocked level went back from $unlocked to $now_unlocked (kill at ${delay} ms)"
    current=$now_current
    unlocked=$now_unlocked
  fi
  # The game starts on what the kill left.
  "$sim" --game --data-dir "$data" --do "wait 0" >"$work/open.out" 2>"$work/open.err"
  rc=$?
  [ "$rc" = 0 ] && [ "$(wc -l <"$work/open.out")" = 1 ] ||
    fail "the game did not start on the store after a kill at ${delay} ms (exit $rc): $(head -c 300 "$work/open.err")"
  [ "$failures" = 0 ] || break
done

echo "kill9_saves: $round rounds, $killed kills within ${window} ms, reached current level $current, unlocked $unlocked (SEED=$seed)"
if [ "$failures" -ne 0 ]; then
  echo "kill9_saves: $failures check(s) failed"
  exit 1
fi
