#!/bin/sh
# Compares the fixed-depth lines of two engine builds over the bench
# positions: for each depth, how many of the positions print any line
# differently (times and speeds left out), and the bench node totals.
# Usage: scripts/bench_righe.sh OLD_BINARY NEW_BINARY [DEPTHS]
# (DEPTHS default "7 8 9 10 11 12").
set -eu
vecchio=$1
nuovo=$2
abissi=${3:-7 8 9 10 11 12}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One line per position: its search's lines joined, without time and nps.
righe() {
    "$1" bench "$2" | sed -E 's/ time [0-9]+//; s/ nps [0-9]+//' |
        awk '/^[0-9]+ nodes / { print "TOTALE " $1; next }
             { riga = riga "|" $0 } /^bestmove/ { print riga; riga = "" }'
}
for d in $abissi; do
    righe "$vecchio" "$d" >"$tmp/v"
    righe "$nuovo" "$d" >"$tmp/n"
    posizioni=$(grep -vc '^TOTALE' "$tmp/v" || true)
    diverse=$(paste -d '\n' "$tmp/v" "$tmp/n" | awk 'NR % 2 { a = $0; next } !/^TOTALE/ && $0 != a { n++ } END { print n + 0 }')
    printf 'depth %s: %s positions, %s print a different line; nodes %s / %s\n' "$d" "$posizioni" "$diverse" \
        "$(sed -n 's/^TOTALE //p' "$tmp/v")" "$(sed -n 's/^TOTALE //p' "$tmp/n")"
done
