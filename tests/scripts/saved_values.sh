#!/usr/bin/env bash
# Values no sane run writes, put into the progress store by hand, and what the
# game driver makes of them on the next start: lives are clamped to 0..5 and
# credited in one step, a refill time in the future counts from now, a time
# that cannot be read is no time, levels are clamped to 1..1600, and the
# count-down always reads as minutes and seconds.
# Arguments: the build folder and the source folder.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
script_start saved_values "$@"
sim="$build/tapfall-sim"
program=$sim
need_built "$sim"
need_tools sqlite3 python3 "are needed to write the store and read the JSON lines"

# The driver's clock starts at noon on 1 March 2030: a refill a day before
# that gives every life back, one in 2150 lies ahead.
# name | SQL run on the fresh store | python check of the first line `d`
cases=(
  "lives at the smallest int, refilled long ago|insert or replace into prefs values('LifeRefill','int',-2147483648); insert or replace into prefs values('LastTimeAddLifeRefill','string','2030-02-28T12:00:00')|d['lives'] == 5 and d['lives_timer'] == 'FULL'"
  "lives at the largest int|insert or replace into prefs values('LifeRefill','int',2147483647)|d['lives'] == 5 and d['lives_timer'] == 'FULL'"
  "two lives, refill time in 2150|insert or replace into prefs values('LifeRefill','int',2); insert or replace into prefs values('LastTimeAddLifeRefill','string','2150-01-01T00:00:00')|d['lives'] == 2 and re.fullmatch(r'[0-5]?[0-9]:[0-5][0-9]', d['lives_timer'])"
  "two lives, refill time in 9999|insert or replace into prefs values('LifeRefill','int',2); insert or replace into prefs values('LastTimeAddLifeRefill','string','9999-12-31T23:59:59')|d['lives'] == 2 and re.fullmatch(r'[0-5]?[0-9]:[0-5][0-9]', d['lives_timer'])"
  "two lives, a refill time that is no time|insert or replace into prefs values('LifeRefill','int',2); insert or replace into prefs values('LastTimeAddLifeRefill','string','yesterday')|d['lives'] == 2 and re.fullmatch(r'[0-5]?[0-9]:[0-5][0-9]', d['lives_timer'])"
  "levels past the end|insert or replace into prefs values('key_current_level','int',2147483647); insert or replace into prefs values('KEY_MAX_LEVEL_UNLOCK','int',2147483647)|d['level'] == 1600 and d['unlocked'] == 1600"
  "levels below the start|insert or replace into prefs values('key_current_level','int',-2147483648); insert or replace into prefs values('KEY_MAX_LEVEL_UNLOCK','int',-5)|d['level'] == 1 and d['unlocked'] == 1"
)

n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  IFS='|' read -r name sql check <<<"$c"
  data="$work/data$n"
  # A first start writes the store with everything in it.
  run "fresh$n" --game --data-dir "$data" --do "clock 60"
  [ "$(status "fresh$n")" = 0 ] || {
    fail "$name: the first start ended with exit $(status "fresh$n"): $(head -c 300 "$work/fresh$n.err")"
    continue
  }
  sqlite3 "$data/progress.db" "$sql" || {
    fail "$name: could not write the store"
    continue
  }
  run "again$n" --game --data-dir "$data" --do "wait 0"
  [ "$(status "again$n")" = 0 ] || {
    fail "$name: the start on the changed store ended with exit $(status "again$n"): $(head -c 300 "$work/again$n.err")"
    continue
  }
  if ! python3 - "$work/again$n.out" "$check" <<'PY'; then
import json, re, sys
d = json.loads(open(sys.argv[1]).readline())
if not eval(sys.argv[2], {"re": re, "d": d}):
    print(f"  got lives {d['lives']}, timer {d['lives_timer']!r}, level {d['level']}, unlocked {d['unlocked']}")
    sys.exit(1)
PY
    fail "$name: the start did not read the store sanely (check: $check)"
  fi
  if compgen -G "$data/progress.db.corrupt-*" >/dev/null; then
    fail "$name: the store was moved aside, though it reads fine"
  fi
done
finish "${#cases[@]} stored values read sanely"
