#!/usr/bin/env bash
# Nodes per second of `zolvane bench` side by side with Debian's stockfish
# (its classical evaluation on one thread), in rounds that run each program
# once in turn pinned to one core. Prints each round and the median of the
# rounds' ratios (zolvane nps / stockfish nps).
#
#   scripts/contro_stockfish.sh [-n ROUNDS] [-c CPU] [ZOLVANE_BINARY]
#
# Defaults: 20 rounds, core 0, build/zolvane.
set -euo pipefail
. "$(dirname "$0")/comune.sh"

numero=20
cpu=0
leggi_opzioni "$@"
giri=$numero
zolvane=${resto[0]:-build/zolvane}
stockfish=/usr/games/stockfish
[ -x "$stockfish" ] || { echo "needs Debian's stockfish (apt-get install stockfish)" >&2; exit 2; }

rapporti=()
for ((i = 1; i <= giri; i++)); do
    z=$(taskset -c "$cpu" "$zolvane" bench | awk '/ nodes .* nps$/ { print $3 }')
    s=$(taskset -c "$cpu" "$stockfish" bench 16 1 13 default depth classical 2>&1 >/dev/null |
        awk '/Nodes\/second/ { print $NF }')
    r=$(awk -v z="$z" -v s="$s" 'BEGIN { printf "%.3f", z / s }')
    rapporti+=("$r")
    echo "round $i: zolvane $z nps, stockfish $s nps, ratio $r"
done
printf '%s\n' "${rapporti[@]}" | mediana "median ratio over %d rounds: %.2f"
