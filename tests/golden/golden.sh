#!/usr/bin/env bash
# The golden lines: what tapfall-sim and tapfall-levelstats print for the
# shipped levels, recorded once and compared byte for byte afterwards. A change
# to the engine, the board or the pieces that is meant to keep the game as it
# plays (a faster frame loop, a tidier rule) must leave these lines exactly as
# they are; a change that is meant to alter play re-records them and says so
# in its commit.
#
#   tests/golden/golden.sh record BUILD_DIR         re-records every file below
#   tests/golden/golden.sh check BUILD_DIR [PART]   compares against them
#
# BUILD_DIR is a build folder holding tapfall-sim and tapfall-levelstats;
# record from a Release build (cmake --build build/rel, then
# tests/golden/golden.sh record build/rel). PART is one of
#   all        (the default) every recorded play: a few hundred, about a
#              minute in Release; the check to run by hand before and after
#              a change;
#   level L    seed 1 of level document L (such as 5 or base), in full;
#   reduced    the plays with the moves reduction;
#   stats      the short tapfall-levelstats run.
# CTest runs each of the small parts as its own test (golden_lines_*), so that
# they stay short in the sanitizer build and run side by side.
#
# What is recorded, under tests/golden/:
#   sim/<level>.txt      every line tapfall-sim prints for seed 1 of each
#                        recorded level document (see "levels" below),
#                        autoplayed to its end
#                        (readable with diff when something moves);
#   sim-seeds.txt        "<level> <number> <seed> [arguments] <sha256>" of the
#                        whole output, for seeds 1-30 of each level document
#                        and two plays with the moves reduction;
#   levelstats.txt       tapfall-levelstats --each-play over three seeds of
#                        two levels;
#   levelstats-long.txt  tapfall-levelstats --seeds 100 over three levels.
set -uo pipefail

usage() {
    echo "usage: golden.sh record BUILD_DIR | golden.sh check BUILD_DIR [all | level L | reduced | stats]" >&2
    exit 2
}
mode=${1:-}
[ $# -ge 2 ] || usage
[ "$mode" = record ] || [ "$mode" = check ] || usage
part=${3:-all}
part_level=${4:-}
case $part in
    all | reduced | stats) ;;
    level) [ -n "$part_level" ] || usage ;;
    *) usage ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$2" 2>/dev/null && pwd) || { echo "golden: no build folder '$2'" >&2; exit 2; }
source_dir=$(cd "$here/../.." && pwd)
maps="$source_dir/assets/maps"
sim="$build/tapfall-sim"
stats="$build/tapfall-levelstats"
for tool in "$sim" "$stats"; do
    if [ ! -x "$tool" ]; then
        echo "golden: $tool was not built" >&2
        exit 2
    fi
done

# The level documents recorded: the hand-made first levels and base, and a
# sample of the generated campaign (its introductions of specials, portals
# and the last piece kind, and a level from late in each third).
levels=()
for f in "$maps"/*.json; do
    name=$(basename "$f" .json)
    case $name in base | [1-9] | 1[01] | 45) levels+=("$name") ;; esac
done
for name in 12 38 51 104 500 1000 1600; do
    [ -f "$maps/$name.json" ] && levels+=("$name")
done
if [ "$part" = level ] && [ ! -f "$maps/$part_level.json" ]; then
    echo "golden: no level document assets/maps/$part_level.json" >&2
    exit 2
fi

# The level number a document is played as: its file name, or 1 for "base".
number_of() { case $1 in *[!0-9]*) echo 1 ;; *) echo "$1" ;; esac; }

# One autoplayed play to its end on stdout: level document, level number,
# seed, extra arguments.
play() {
    local level=$1 number=$2 seed=$3
    shift 3
    "$sim" --level-file "$maps/$level.json" --level-number "$number" --seed "$seed" --autoplay 1000 "$@"
}

# The plays with the moves reduction, which applies above level 50.
reduced_plays() {
    echo "5 60 7 --moves-reduction 20"
    echo "9 400 11 --moves-reduction 35"
}
# Every hashed play: "<level> <number> <seed> [arguments]", in a fixed order.
spread_plays() {
    for level in "${levels[@]}"; do
        for seed in $(seq 1 30); do echo "$level $(number_of "$level") $seed"; done
    done
    reduced_plays
}
# "<play> <sha256 of its output>" for each play read from stdin.
hash_plays() {
    local args sum
    while read -r args; do
        # shellcheck disable=SC2086
        sum=$(play $args | sha256sum | cut -d' ' -f1)
        echo "$args $sum"
    done
}

stats_short() { (cd "$maps" && "$stats" --seeds 3 --each-play 1.json 5.json); }
stats_long() { (cd "$maps" && "$stats" --seeds 100 1.json 5.json 8.json); }

if [ "$mode" = record ]; then
    mkdir -p "$here/sim"
    rm -f "$here"/sim/*.txt
    for level in "${levels[@]}"; do
        play "$level" "$(number_of "$level")" 1 >"$here/sim/$level.txt" ||
            { echo "golden: level $level seed 1 did not play through" >&2; exit 1; }
    done
    spread_plays | hash_plays >"$here/sim-seeds.txt"
    stats_short >"$here/levelstats.txt" || { echo "golden: tapfall-levelstats failed" >&2; exit 1; }
    stats_long >"$here/levelstats-long.txt" || { echo "golden: tapfall-levelstats failed" >&2; exit 1; }
    echo "golden: recorded with $build"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "golden: DIFFERS: $*"
    failures=$((failures + 1))
}

# Where two outputs part, cut short: enough to see where to look.
first_difference() {
    local line
    line=$(cmp "$1" "$2" 2>/dev/null | sed -n 's/.* line \([0-9]*\).*/\1/p')
    [ -n "$line" ] || line=$(($(wc -l <"$1") + 1))
    echo "line $line"
    echo "  recorded: $(sed -n "${line}p" "$1" | cut -c1-200)"
    echo "       now: $(sed -n "${line}p" "$2" | cut -c1-200)"
}

check_full() {
    local level=$1 status
    play "$level" "$(number_of "$level")" 1 >"$work/$level.txt" 2>"$work/$level.err"
    status=$?
    if [ $status != 0 ]; then
        fail "level $level seed 1: tapfall-sim exited with $status: $(head -c 400 "$work/$level.err")"
    elif ! cmp -s "$here/sim/$level.txt" "$work/$level.txt"; then
        fail "level $level seed 1 (tests/golden/sim/$level.txt), $(first_difference "$here/sim/$level.txt" "$work/$level.txt")"
    fi
}

# The hashed plays listed by the function named in $1.
check_hashes() {
    local line key
    "$1" | hash_plays >"$work/hashes.txt"
    while read -r line; do
        key=${line% *}
        grep -q -F -x -- "$line" "$here/sim-seeds.txt" && continue
        if grep -q -F -- "$key " "$here/sim-seeds.txt"; then
            fail "play '$key' (level, number, seed, arguments): the output is not the recorded one;" \
                "compare: $sim --level-file assets/maps/<level>.json --level-number N --seed S --autoplay 1000"
        else
            fail "play '$key': not recorded in tests/golden/sim-seeds.txt"
        fi
    done <"$work/hashes.txt"
}

check_stats() {
    local name=$1
    shift
    "$@" >"$work/$name" 2>&1
    cmp -s "$here/$name" "$work/$name" ||
        fail "tapfall-levelstats (tests/golden/$name), $(first_difference "$here/$name" "$work/$name")"
}

case $part in
    level) check_full "$part_level" ;;
    reduced) check_hashes reduced_plays ;;
    stats) check_stats levelstats.txt stats_short ;;
    all)
        for level in "${levels[@]}"; do check_full "$level"; done
        check_hashes spread_plays
        check_stats levelstats.txt stats_short
        check_stats levelstats-long.txt stats_long
        ;;
esac

if [ $failures -gt 0 ]; then
    echo "golden: $failures output(s) differ from the recorded lines"
    exit 1
fi
echo "golden: as recorded ($part${part_level:+ $part_level})"
