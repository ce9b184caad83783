#!/bin/sh
# The clock's matches: 200 games each, flags at zero, against an earlier
# build. One thread: 2+0, 5+0, 40 moves in 4 s repeating, 1+0.01, four games
# at once on cores 9-13; four threads: 5+0 and 40/4, one game at a time on
# cores 9-14. Usage:
#   scripts/clock_matches.sh MATCH_RUNNER ENGINE OPPONENT OUT_DIR [1|4|all]
# e.g. scripts/clock_matches.sh ../match/match.mjs build/zolvane /tmp/main/build/zolvane /tmp/runs
# Each match writes OUT_DIR/NAME.pgn, .log, .json and .uci (every line with
# its time, for scripts/clock_log.py); the summary lines go to standard
# output. The engine plays as "new", the opponent as "old".
set -e
runner=$1 engine=$2 opponent=$3 out=$4 which=${5:-all}
[ -n "$out" ] || { echo "usage: $0 MATCH_RUNNER ENGINE OPPONENT OUT_DIR [1|4|all]" >&2; exit 2; }
mkdir -p "$out"
match() {
    name=$1 cores=$2 conc=$3 threads=$4 tc=$5
    taskset -c "$cores" node "$runner" --engine1 "$engine" --engine2 "$opponent" \
        --name1 new --name2 old --option1 Threads="$threads" --option2 Threads="$threads" --tc "$tc" \
        --timemargin 0 --games 200 --concurrency "$conc" --pgn "$out/$name.pgn" --json "$out/$name.json" \
        --uci-log "$out/$name.uci" >"$out/$name.txt" 2>&1
    echo "== $name (Threads $threads, --tc $tc, $(date -u +%FT%TZ))"
    grep -E "^Games:|^Time losses|^Illegal|^Crashes|^Average" "$out/$name.txt"
}
if [ "$which" = 1 ] || [ "$which" = all ]; then
    match t1-2 9-13 4 1 2
    match t1-5 9-13 4 1 5
    match t1-40x4 9-13 4 1 40/4
    match t1-1+0.01 9-13 4 1 1+0.01
fi
if [ "$which" = 4 ] || [ "$which" = all ]; then
    match t4-5 9-14 1 4 5
    match t4-40x4 9-14 1 4 40/4
fi
