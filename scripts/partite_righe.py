#!/usr/bin/env python3
"""Replays the engine's side of recorded games with two engine builds and
compares what they print.

Each line of the games file is "FEN;moves of the game;w|b" (the engine's
colour). Every game runs in a new process of each build: "ucinewgame", then
"position ..." and "go nodes N" for each of the engine's moves, as in the
match that recorded them. Reported per build: searches, lines with a mate
farther than 512 moves, searches whose decisive scores (a mate, or beyond
+-10000) are not all of the final line's side; between the builds: searches
whose best move differs, and lines that differ once time and nps are left out.

Usage: scripts/partite_righe.py OLD_BINARY NEW_BINARY
           [--games tests/data/partite/nodi100000.txt] [--nodes 100000] [--jobs 4]
"""
import argparse
import re
import subprocess
from concurrent.futures import ThreadPoolExecutor

PUNTEGGIO = re.compile(r" score (cp|mate) (-?\d+)")
TEMPO = re.compile(r" time \d+| nps \d+")


def scala(tipo, n):
    if tipo == "cp":
        return n
    return 30001 - 2 * n if n > 0 else -30000 - 2 * n


def sessione(binario, comandi):
    """The lines of each search of one engine process."""
    p = subprocess.Popen([binario], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    ricerche = []
    for c in comandi:
        p.stdin.write(c + "\n")
        p.stdin.flush()
        if not c.startswith("go"):
            continue
        righe = []
        for r in p.stdout:
            righe.append(r.rstrip("\n"))
            if r.startswith("bestmove"):
                break
        ricerche.append(righe)
    p.stdin.write("quit\n")
    p.stdin.close()
    p.wait()
    return ricerche


def comandi_partita(riga, nodi):
    fen, mosse, lato = riga.rstrip("\n").split(";")
    mosse = mosse.split()
    bianco_prima = fen.split()[1] == "w"
    comandi = ["uci", "ucinewgame"]
    for k in range(len(mosse) + 1):
        if (bianco_prima == (k % 2 == 0)) == (lato == "w"):
            comandi.append("position fen " + fen + (" moves " + " ".join(mosse[:k]) if k else ""))
            comandi.append("go nodes %d" % nodi)
    return comandi


def fuori_regola(ricerca):
    """(lines with a mate beyond 512 moves, 1 if a decisive score is of the other side)."""
    p = [(m.group(1), int(m.group(2))) for m in (PUNTEGGIO.search(r) for r in ricerca) if m]
    lontani = sum(1 for t, n in p if t == "mate" and abs(n) > 512)
    if not p:
        return lontani, 0
    finale = scala(*p[-1])
    segno = abs(finale) >= 10000 and any(abs(scala(*q)) >= 10000 and (scala(*q) > 0) != (finale > 0) for q in p)
    return lontani, int(segno)


def main():
    a = argparse.ArgumentParser()
    a.add_argument("vecchio")
    a.add_argument("nuovo")
    a.add_argument("--games", default="tests/data/partite/nodi100000.txt")
    a.add_argument("--nodes", type=int, default=100000)
    a.add_argument("--jobs", type=int, default=4)
    o = a.parse_args()
    partite = [r for r in open(o.games) if r.strip()]
    lavori = [(b, comandi_partita(r, o.nodes)) for r in partite for b in (o.vecchio, o.nuovo)]
    with ThreadPoolExecutor(o.jobs) as ex:
        esiti = list(ex.map(lambda l: sessione(*l), lavori))
    conto = {"ricerche": 0, "mosse diverse": 0, "righe diverse": 0, "partite con righe diverse": 0}
    regole = {o.vecchio: [0, 0], o.nuovo: [0, 0]}
    for g in range(len(partite)):
        v, n = esiti[2 * g], esiti[2 * g + 1]
        conto["ricerche"] += len(v)
        diverse = 0
        for rv, rn in zip(v, n):
            conto["mosse diverse"] += rv[-1].split()[:2] != rn[-1].split()[:2]
            diverse += sum(1 for x, y in zip(rv, rn) if TEMPO.sub("", x) != TEMPO.sub("", y))
            diverse += abs(len(rv) - len(rn))
        conto["righe diverse"] += diverse
        conto["partite con righe diverse"] += diverse > 0
        for b, ricerche in ((o.vecchio, v), (o.nuovo, n)):
            for r in ricerche:
                lontani, segno = fuori_regola(r)
                regole[b][0] += lontani
                regole[b][1] += segno
    print("%d games, %d searches of %d nodes" % (len(partite), conto["ricerche"], o.nodes))
    for b in (o.vecchio, o.nuovo):
        print("%s: %d lines with a mate beyond 512 moves, %d searches with decisive scores of both sides"
              % (b, regole[b][0], regole[b][1]))
    print("best moves that differ: %d; lines that differ: %d, in %d games"
          % (conto["mosse diverse"], conto["righe diverse"], conto["partite con righe diverse"]))


if __name__ == "__main__":
    main()
