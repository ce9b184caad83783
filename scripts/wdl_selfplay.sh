#!/bin/sh
# The games, the fit and the check of the UCI_ShowWDL model (docs/wdl.md).
#
#   scripts/wdl_selfplay.sh MATCH_MJS OUT_DIR OPENINGS_FIT OPENINGS_CHECK
#
# MATCH_MJS is the match runner (match.mjs), OUT_DIR gets the games and the
# reports, OPENINGS_* are FEN/EPD opening files (the runner's openings.fen
# does). Plays FAST games (default 1600) at FAST_TC (2+0.02) and SLOW games
# (150) at SLOW_TC (10+0.1), engine against itself, CONCURRENCY (3) at once,
# each command prefixed by PIN (e.g. "taskset -c 6-8"); fits on the first
# FIT fast games (1300) and checks on the rest and on the slow games,
# writing the pictures into OUT_DIR. The last line printed is the table
# for src/frontend/wdl.h. Run from the repository after `make`.
set -eu
MATCH=$1 OUT=$2 BOOK_FIT=$3 BOOK_CHECK=$4
FAST=${FAST:-1600} FIT=${FIT:-1300} SLOW=${SLOW:-150}
FAST_TC=${FAST_TC:-2+0.02} SLOW_TC=${SLOW_TC:-10+0.1} CONCURRENCY=${CONCURRENCY:-3} PIN=${PIN:-}
E=$(pwd)/build/zolvane
T=$(pwd)/build/zolvane-tool
mkdir -p "$OUT"
cp "$E" "$OUT/zolvane"
# shellcheck disable=SC2086
$PIN node "$MATCH" --engine1 "$OUT/zolvane" --engine2 "$OUT/zolvane" --games "$FAST" --concurrency "$CONCURRENCY" \
  --tc "$FAST_TC" --openings "$BOOK_FIT" --openings-order random --seed 11 \
  --pgn "$OUT/fast.pgn" --json "$OUT/fast.json" --event "wdl $FAST_TC" > "$OUT/fast.out"
# shellcheck disable=SC2086
$PIN node "$MATCH" --engine1 "$OUT/zolvane" --engine2 "$OUT/zolvane" --games "$SLOW" --concurrency "$CONCURRENCY" \
  --tc "$SLOW_TC" --openings "$BOOK_CHECK" --openings-order random --seed 12 \
  --pgn "$OUT/slow.pgn" --json "$OUT/slow.json" --event "wdl $SLOW_TC" > "$OUT/slow.out"
"$T" wdlfit --rounds "1-$FIT" "$OUT/fast.pgn" > "$OUT/fit.txt"
M=$(sed -n 's/^model //p' "$OUT/fit.txt")
"$T" wdlcheck --model "$M" --rounds "$((FIT + 1))-$FAST" --svg "$OUT/wdl-held-fast.svg" \
  --title "Held-out games at $FAST_TC: rounds $((FIT + 1))-$FAST of the fit run" "$OUT/fast.pgn" > "$OUT/check-fast.txt"
"$T" wdlcheck --model "$M" --svg "$OUT/wdl-held-slow.svg" --title "Games at $SLOW_TC (none used for the fit)" \
  "$OUT/slow.pgn" > "$OUT/check-slow.txt"
tail -1 "$OUT/fit.txt"
