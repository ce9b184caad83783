#!/bin/bash
# Whole-process times of `bench` for two engine binaries run in turn
# (A B A B ...): the median of the pairwise ratios A/B of their processor
# time (user + system), so that a drift of the machine's speed during the
# runs moves both members of a pair alike.
# usage: scripts/bench_alternato.sh BINARY_A BINARY_B [PAIRS, default 20]
set -eu
A=$1
B=$2
N=${3:-20}
TIMEFORMAT='%U %S'
tempo() { { time "$1" bench >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f\n", $1 + $2 }'; }
tempo "$A" >/dev/null  # one run each to warm the caches, not counted
tempo "$B" >/dev/null
rapporti=()
for ((i = 0; i < N; i++)); do
    a=$(tempo "$A")
    b=$(tempo "$B")
    rapporti+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
    echo "pair $((i + 1)): A ${a}s B ${b}s A/B ${rapporti[-1]}"
done
printf '%s\n' "${rapporti[@]}" | sort -n | awk '{ r[NR] = $1 } END {
    m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "median A/B processor time over %d pairs: %.4f (min %.4f, max %.4f)\n", NR, m, r[1], r[NR] }'
