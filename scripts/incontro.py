#!/usr/bin/env python3
"""A match between two UCI engines, for the measurements in docs/measurements.md.

Each opening is played twice with colours swapped; the clocks are kept here
and an engine whose clock falls below -timemargin loses on time. The rules
are kept by a referee, Debian's stockfish (`go perft 1` for the legal moves,
`d` for the position key, the FEN and the checkers), so the script needs
nothing but python3 and that package. It prints one line a game and, at the
end, W/D/L of engine 1, the Elo difference with its 95% interval from the
game pairs (pentanomial), and the time losses, illegal moves and crashes.

    python3 scripts/incontro.py --engine1 build/zolvane --option1 Threads=8 \
        --engine2 build/zolvane --games 100 --concurrency 4 --tc 10+0.1
"""

import argparse
import math
import os
import queue
import random
import shlex
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MAX_PLIES = 600  # a game this long is scored a draw


class Processo:
    """A UCI process whose lines are read by a thread into a queue."""

    def __init__(self, comando):
        self.p = subprocess.Popen(comando, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.righe = queue.Queue()
        threading.Thread(target=self._leggi, daemon=True).start()

    def _leggi(self):
        for riga in self.p.stdout:
            self.righe.put(riga.rstrip("\n"))
        self.righe.put(None)  # end of output: the process ended

    def scrivi(self, riga):
        try:
            self.p.stdin.write(riga + "\n")
            self.p.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def attendi(self, prefisso, limite):
        """The first line starting with `prefisso` within `limite` seconds;
        raises TimeoutError, or EOFError when the process ended."""
        fine = time.monotonic() + limite
        while True:
            resto = fine - time.monotonic()
            if resto <= 0:
                raise TimeoutError
            try:
                riga = self.righe.get(timeout=resto)
            except queue.Empty:
                raise TimeoutError from None
            if riga is None:
                raise EOFError
            if riga.startswith(prefisso):
                return riga

    def chiudi(self):
        self.scrivi("quit")
        try:
            self.p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()


class Arbitro:
    """The rules of chess, asked of the referee engine."""

    def __init__(self, comando):
        self.e = Processo(comando)
        self.e.scrivi("uci")
        self.e.attendi("uciok", 30)

    def stato(self, fen, mosse):
        self.e.scrivi("position fen %s moves %s" % (fen, " ".join(mosse)) if mosse else "position fen " + fen)
        self.e.scrivi("go perft 1")
        legali = []
        while True:
            riga = self.e.attendi("", 30)
            if riga.startswith("Nodes searched"):
                break
            if ": " in riga:
                legali.append(riga.split(":")[0])
        self.e.scrivi("d")
        fen_ora = chiave = None
        while True:
            riga = self.e.attendi("", 30)
            if riga.startswith("Fen: "):
                fen_ora = riga[5:]
            elif riga.startswith("Key: "):
                chiave = riga[5:]
            elif riga.startswith("Checkers:"):
                return set(legali), fen_ora, chiave, riga[9:].strip() != ""


def materiale_insufficiente(fen):
    pezzi = [c for c in fen.split()[0] if c.isalpha() and c not in "Kk"]
    return not pezzi or (len(pezzi) == 1 and pezzi[0] in "NBnb")


def motore(comando, opzioni):
    e = Processo(comando)
    e.scrivi("uci")
    e.attendi("uciok", 30)
    for o in opzioni:
        nome, _, valore = o.partition("=")
        e.scrivi("setoption name %s value %s" % (nome, valore) if valore else "setoption name " + nome)
    e.scrivi("isready")
    e.attendi("readyok", 60)
    e.scrivi("ucinewgame")
    return e


def partita(arg, fen, bianco_e_uno):
    """One game; returns (points of engine 1, reason, incident of engine 1 or 2)."""
    uno = motore(arg.engine1, arg.option1)
    due = motore(arg.engine2, arg.option2)
    arbitro = Arbitro(shlex.split(arg.referee))
    base, inc = arg.tc
    orologio = [base, base]  # white, black, seconds
    mosse = []
    visti = {}
    bianco = fen.split()[1] == "w"
    try:
        while True:
            legali, fen_ora, chiave, scacco = arbitro.stato(fen, mosse)
            visti[chiave] = visti.get(chiave, 0) + 1
            lato = 0 if bianco else 1
            vince_bianco = 1.0 if bianco_e_uno else 0.0
            if not legali:
                if not scacco:
                    return 0.5, "stalemate", None
                return (1.0 - vince_bianco if bianco else vince_bianco), "mate", None
            if int(fen_ora.split()[4]) >= 100:
                return 0.5, "fifty-move rule", None
            if visti[chiave] >= 3:
                return 0.5, "threefold repetition", None
            if materiale_insufficiente(fen_ora):
                return 0.5, "insufficient material", None
            if len(mosse) >= MAX_PLIES:
                return 0.5, "game too long", None
            e = uno if (bianco == bianco_e_uno) else due
            chi = 1 if e is uno else 2
            perde = 0.0 if chi == 1 else 1.0
            e.scrivi("position fen %s moves %s" % (fen, " ".join(mosse)) if mosse else "position fen " + fen)
            e.scrivi("go wtime %d btime %d winc %d binc %d" % (max(orologio[0] * 1000, 1), max(orologio[1] * 1000, 1),
                                                             inc * 1000, inc * 1000))
            inizio = time.monotonic()
            try:
                riga = e.attendi("bestmove", orologio[lato] + arg.timemargin / 1000.0 + 0.001)
            except TimeoutError:
                return perde, "time loss (no answer)", ("time", chi)
            except EOFError:
                return perde, "crash", ("crash", chi)
            speso = time.monotonic() - inizio
            orologio[lato] -= speso
            if orologio[lato] < -arg.timemargin / 1000.0:
                return perde, "time loss", ("time", chi)
            orologio[lato] += inc
            parole = riga.split()
            mossa = parole[1] if len(parole) > 1 else ""
            if mossa not in legali:
                return perde, "illegal move " + mossa, ("illegal", chi)
            mosse.append(mossa)
            bianco = not bianco
    finally:
        for p in (uno, due, arbitro.e):
            p.chiudi()


def elo(s):
    if s <= 0:
        return -math.inf
    if s >= 1:
        return math.inf
    return -400 * math.log10(1 / s - 1)


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    a.add_argument("--engine1", required=True, type=shlex.split)
    a.add_argument("--engine2", required=True, type=shlex.split)
    a.add_argument("--option1", action="append", default=[], help="NAME=VALUE, repeatable")
    a.add_argument("--option2", action="append", default=[], help="NAME=VALUE, repeatable")
    a.add_argument("--games", type=int, default=2, help="games, an even number (each opening twice)")
    a.add_argument("--concurrency", type=int, default=1)
    a.add_argument("--tc", default="10+0.1", help="BASE+INC in seconds")
    a.add_argument("--timemargin", type=float, default=0, help="ms past the clock before a time loss")
    a.add_argument("--openings", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "data",
                                                      "noob_2moves.epd"),
                   help="FEN or EPD lines, taken in an order shuffled by --seed (default: data/noob_2moves.epd "
                   "beside this script); startpos for the start position only")
    a.add_argument("--seed", type=int, default=1)
    a.add_argument("--referee", default="/usr/games/stockfish", help="engine that knows the rules")
    arg = a.parse_args()
    b, _, i = arg.tc.partition("+")
    arg.tc = (float(b), float(i or 0))
    aperture = [START]
    if arg.openings != "startpos":
        with open(arg.openings) as f:
            righe = [r.split() for r in f if r.strip() and not r.startswith("#")]
        aperture = [" ".join(r[:4] + ["0", "1"]) for r in righe]
        random.Random(arg.seed).shuffle(aperture)
    partite = [(aperture[(k // 2) % len(aperture)], k % 2 == 0) for k in range(arg.games)]
    punti = [None] * arg.games
    incidenti = []
    stampa = threading.Lock()

    def gioca(k):
        fen, bianco_e_uno = partite[k]
        p, motivo, incidente = partita(arg, fen, bianco_e_uno)
        punti[k] = p
        with stampa:
            if incidente:
                incidenti.append(incidente)
            print("game %d/%d  engine 1 (%s): %s, %s" % (k + 1, arg.games, "white" if bianco_e_uno else "black",
                                                       {1.0: "win", 0.5: "draw", 0.0: "loss"}[p], motivo), flush=True)

    with ThreadPoolExecutor(arg.concurrency) as ex:
        list(ex.map(gioca, range(arg.games)))

    v, pa, s = punti.count(1.0), punti.count(0.5), punti.count(0.0)
    print("engine 1: W/D/L %d/%d/%d, score %.1f%%" % (v, pa, s, 100.0 * (v + pa / 2) / arg.games))
    coppie = [punti[k] + punti[k + 1] for k in range(0, arg.games - 1, 2)]
    if coppie:
        n = len(coppie)
        m = sum(coppie) / (2 * n)
        var = sum((c / 2 - m) ** 2 for c in coppie) / n
        se = math.sqrt(var / n)
        print("Elo %+.0f (pentanomial 95%%: %+.0f to %+.0f, %d pairs)" % (elo(m), elo(m - 1.96 * se),
                                                                        elo(m + 1.96 * se), n))
    for tipo in ("time", "illegal", "crash"):
        print("%s: engine 1 %d, engine 2 %d" % (tipo, incidenti.count((tipo, 1)), incidenti.count((tipo, 2))))


if __name__ == "__main__":
    main()
