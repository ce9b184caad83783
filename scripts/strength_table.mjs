// The calibration table of docs/strength.md from the JSON summaries that
// scripts/strength_match.sh leaves (OUTDIR/LEVEL-vs-OPPONENT.json):
//   node scripts/strength_table.mjs OUTDIR/*.json
import { readFileSync } from "node:fs";
import { basename } from "node:path";

const riga = (f) => {
    const j = JSON.parse(readFileSync(f, "utf8"));
    const [livello, avversario] = basename(f, ".json").split("-vs-");
    const e = j.eloPentanomial ?? j.eloTrinomial;
    const n = (x) => (Number.isFinite(x) ? (x >= 0 ? "+" : "") + x.toFixed(0) : x > 0 ? "+inf" : "-inf");
    const contro = avversario === "stockfish" ? `stockfish ${livello}` : `Zolvane ${avversario}`;
    const incidenti = [j.timeLosses, j.illegalMoves, j.crashes, j.hangs].map((v) => v[0] + v[1]);
    return `| ${livello} | ${contro} | ${j.games} | ${j.wins}/${j.draws}/${j.losses} | ${(100 * j.score).toFixed(1)}% | ${n(e.elo)} | [${n(e.low)}, ${n(e.high)}] | ${incidenti.join("/")} |`;
};
console.log("| level | against | games | W/D/L | score | Elo | 95% interval | time/illegal/crash/hang |");
console.log("|---|---|---|---|---|---|---|---|");
for (const f of process.argv.slice(2)) console.log(riga(f));
