#!/usr/bin/env bash
# The soak mode of the scenario runner: random taps and boosters over random
# boards of every piece kind. It plays exactly the turns asked for, none of
# them stuck, boosters among them, and the same seed prints the same line.
# Arguments: the build folder and the source folder.
set -uo pipefail

build=${1:?usage: sim_soak.sh BUILD_DIR SOURCE_DIR}
sim="$build/tapfall-sim"
if [ ! -x "$sim" ]; then
  echo "sim_soak: skipped: $sim was not built"
  exit 0
fi
if ! command -v python3 >/dev/null 2>&1; then
  echo "sim_soak: skipped: python3 is needed to read the JSON line"
  exit 0
fi

failures=0
fail() {
  echo "sim_soak: FAIL: $*"
  failures=$((failures + 1))
}

for seed in 1 2 3; do
  line=$("$sim" --soak 150 --seed "$seed")
  rc=$?
  [ "$rc" = 0 ] || fail "seed $seed: exit $rc: $line"
  again=$("$sim" --soak 150 --seed "$seed")
  [ "$line" = "$again" ] || fail "seed $seed: two runs printed '$line' and '$again'"
  got=$(python3 -c 'import json,sys; L=json.loads(sys.argv[1]); print(L["turns"], L["stuck"], L["boosts"] > 0, L["levels"] >= 1)' "$line")
  [ "$got" = "150 0 True True" ] || fail "seed $seed: expected 150 turns, none stuck, some boosters: $line"
done

if [ $failures -ne 0 ]; then
  echo "sim_soak: $failures check(s) failed"
  exit 1
fi
