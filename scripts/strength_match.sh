#!/bin/sh
# One calibration match of a strength level at 10+0.1 (docs/strength.md).
#
#   scripts/strength_match.sh MATCH_RUNNER LEVEL GAMES OUTDIR [OPPONENT]
#
# MATCH_RUNNER is the match runner's match.mjs. The engine plays with
# UCI_LimitStrength and UCI_Elo LEVEL against OPPONENT: "stockfish" (the
# default) is Debian's /usr/games/stockfish with UCI_LimitStrength and the
# same UCI_Elo; a number M is this engine at UCI_Elo M (the steps of the
# scale below stockfish's lowest level). Both get Hash 16. The games go to
# OUTDIR/LEVEL-vs-OPPONENT.{pgn,json,log,out}; the last lines printed give
# the score and Elo with its 95% interval, for the engine at LEVEL.
#
# Environment: ENGINE (default build/zolvane), CONCURRENCY (default 4),
# TC (default 10+0.1). Pin the whole run with taskset to keep other work
# off its cores, e.g. taskset -c 0-5 scripts/strength_match.sh ...
set -eu
[ $# -ge 4 ] || { sed -n 3,17p "$0" >&2; exit 2; }
runner=$1 level=$2 games=$3 out=$4 opp=${5:-stockfish}
engine=${ENGINE:-build/zolvane}
case $engine in /*) ;; *) engine=$(pwd)/$engine ;; esac
mkdir -p "$out"
name=$level-vs-$opp
if [ "$opp" = stockfish ]; then
    [ -x /usr/games/stockfish ] || { echo "needs Debian's stockfish (apt-get install stockfish)" >&2; exit 2; }
    set -- --engine2 /usr/games/stockfish --option2 UCI_Elo="$level"
else
    set -- --engine2 "$engine" --name2 "Zolvane-$opp" --option2 UCI_Elo="$opp"
fi
node "$runner" --engine1 "$engine" --name1 "Zolvane-$level" \
    --option1 Hash=16 --option1 UCI_LimitStrength=true --option1 UCI_Elo="$level" \
    "$@" --option2 Hash=16 --option2 UCI_LimitStrength=true \
    --games "$games" --concurrency "${CONCURRENCY:-4}" --tc "${TC:-10+0.1}" \
    --pgn "$out/$name.pgn" --json "$out/$name.json" --log "$out/$name.log" > "$out/$name.out" 2>&1
tail -n 3 "$out/$name.out"
