#!/bin/sh
# The parallel search's matches, 200 games each at 10+0.1 from the match
# runner's openings, both sides this engine with Hash 128:
#   t4-t1   4 threads against 1, two games at once on cores 0-6
#   t8-t1   8 threads against 1, one game at a time on cores 7-14
#   t8-t4   8 threads against 4, one game at a time on cores 7-14
#   t8-1    8 threads against 1 at 1+0.01 with no time margin (the clock),
#           on cores 0-6
#   t4-1    4 threads against 1 at 1+0.01 with no time margin, cores 0-6
#   x4-t1   one thread thinking four times as fast (scripts/tempo_moltiplicato.py)
#           against one thread: what four times the speed is worth, the
#           most four threads could gain; six games at once on cores 0-6
#   x8-t1   the same, eight times as fast, seven games at once on cores 0-6
# Usage:
#   scripts/threads_matches.sh MATCH_RUNNER ENGINE OUT_DIR [NAME ...]
# e.g. scripts/threads_matches.sh ../shared/tools/match/match.mjs build/zolvane /tmp/runs t4-t1 t8-t1
# Each match writes OUT_DIR/NAME.pgn, .log, .json and .txt; the summary
# lines go to standard output.
set -e
runner=$1 engine=$2 out=$3
[ -n "$out" ] || { echo "usage: $0 MATCH_RUNNER ENGINE OUT_DIR [NAME ...]" >&2; exit 2; }
shift 3
[ $# -gt 0 ] || set -- t4-t1 t8-t1 t8-t4 t8-1 t4-1 x4-t1 x8-t1
mkdir -p "$out"
here=$(dirname "$0")
match() {
    name=$1 cores=$2 conc=$3 tc=$4 margin=$5 e1=$6 t1=$7 e2=$8 t2=$9
    taskset -c "$cores" node "$runner" --engine1 "$e1" --engine2 "$e2" --name1 "${name%-*}" --name2 "${name#*-}" \
        --option1 Threads="$t1" --option2 Threads="$t2" --option1 Hash=128 --option2 Hash=128 --tc "$tc" \
        --timemargin "$margin" --games 200 --concurrency "$conc" --pgn "$out/$name.pgn" --json "$out/$name.json" \
        >"$out/$name.txt" 2>&1
    echo "== $name (--tc $tc, $(date -u +%FT%TZ))"
    grep -E "^Games:|^Elo difference \(pentanomial|^Time losses|^Illegal|^Crashes|^Average" "$out/$name.txt"
}
for m in "$@"; do
    case $m in
    t4-t1) match t4-t1 0-6 2 10+0.1 100 "$engine" 4 "$engine" 1 ;;
    t8-t1) match t8-t1 7-14 1 10+0.1 100 "$engine" 8 "$engine" 1 ;;
    t8-t4) match t8-t4 7-14 1 10+0.1 100 "$engine" 8 "$engine" 4 ;;
    t8-1) match t8-1 0-6 1 1+0.01 0 "$engine" 8 "$engine" 1 ;;
    t4-1) match t4-1 0-6 1 1+0.01 0 "$engine" 4 "$engine" 1 ;;
    x4-t1) match x4-t1 0-6 6 10+0.1 100000000 "python3 $here/tempo_moltiplicato.py 4 $engine" 1 "$engine" 1 ;;
    x8-t1) match x8-t1 0-6 7 10+0.1 100000000 "python3 $here/tempo_moltiplicato.py 8 $engine" 1 "$engine" 1 ;;
    *) echo "unknown match $m" >&2; exit 2 ;;
    esac
done
