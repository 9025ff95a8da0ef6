#!/usr/bin/env bash
# Times the goal bot's campaign sample (100 plays of every 100th level) with two
# builds of tapfall-levelstats, alternating A and B on one core so both see the
# same load, and prints each run and the best and median of each.
#
#   bench/levelstats_ab.sh OLD/tapfall-levelstats NEW/tapfall-levelstats [runs=5] [core=2]
#
# Run from the repository root (the maps are read from assets/maps/).
set -euo pipefail
a=${1:?usage: levelstats_ab.sh A B [runs] [core]}
b=${2:?usage: levelstats_ab.sh A B [runs] [core]}
runs=${3:-5}
core=${4:-2}
maps=()
for i in $(seq 100 100 1600); do maps+=("assets/maps/$i.json"); done
declare -a ta tb
once() {
    local start end
    start=$(date +%s.%N)
    taskset -c "$core" "$1" --seeds 100 --bot goal --moves 90 --jobs 1 --progress none "${maps[@]}" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
for ((r = 0; r < runs; r++)); do
    ta+=("$(once "$a")")
    tb+=("$(once "$b")")
    echo "run $((r + 1)): A ${ta[-1]} s  B ${tb[-1]} s"
done
summary() {
    printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "best %.2f s  median %.2f s  (%.2f ms a play)\n", v[1], v[int((NR + 1) / 2)], v[int((NR + 1) / 2)] / 1.6}'
}
echo "A: $(summary "${ta[@]}")"
echo "B: $(summary "${tb[@]}")"
