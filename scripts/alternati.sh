#!/usr/bin/env bash
# Whole-process wall times of two commands, run in turn (A, B, A, B, ...),
# so that a change of the machine's load falls on both alike. Prints each
# pair's times and, at the end, the median of the pairs' ratios time(A) /
# time(B): below 1 means A is faster.
#
#   scripts/alternati.sh [-n PAIRS] [-c CPU] 'COMMAND_A' 'COMMAND_B'
#
# -n: number of pairs (default 20); -c: pin both commands to that core with
# taskset. The commands run through bash, their output is discarded.
# Example: build/zolvane bench of two builds,
#   scripts/alternati.sh -n 20 -c 3 'new/zolvane bench' 'old/zolvane bench'
set -euo pipefail
. "$(dirname "$0")/comune.sh"

numero=20
cpu=
leggi_opzioni "$@"
set -- "${resto[@]}"
coppie=$numero
if [ $# -ne 2 ]; then
    echo "usage: $0 [-n PAIRS] [-c CPU] 'COMMAND_A' 'COMMAND_B'" >&2
    exit 2
fi

pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")

# Wall time of one run in nanoseconds.
tempo() {
    local t0 t1
    t0=$(date +%s%N)
    "${pin[@]}" bash -c "$1" >/dev/null 2>&1
    t1=$(date +%s%N)
    echo $((t1 - t0))
}

rapporti=()
for ((i = 1; i <= coppie; i++)); do
    a=$(tempo "$1")
    b=$(tempo "$2")
    r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')
    rapporti+=("$r")
    awk -v i="$i" -v a="$a" -v b="$b" -v r="$r" \
        'BEGIN { printf "pair %d: A %.3f s, B %.3f s, A/B %s\n", i, a / 1e9, b / 1e9, r }'
done
printf '%s\n' "${rapporti[@]}" | mediana "median time ratio A/B over %d pairs: %.3f"
