#!/usr/bin/env python3
"""Runs a UCI engine as if it thought K times as fast: its own clock is kept
here, charging a move's thinking time divided by K, and every `go` it is
sent has that clock, the other side's, the increments and movetime
multiplied by K; everything else passes through unchanged. Played against the same engine at the
ordinary clock, with a match runner's time margin large enough that the
longer thinking is not flagged, this measures what K times the speed on one
thread is worth in games: the most that K threads could win.

    node match.mjs --engine1 "python3 scripts/tempo_moltiplicato.py 4 build/zolvane" \\
        --engine2 build/zolvane --tc 10+0.1 --timemargin 100000000 --games 200
"""

import subprocess
import sys
import threading
import time


class Orologio:
    """The engine's own clock as if it thought K times faster: the runner's
    clock for it is base + n * inc - spent; this one charges spent / K."""

    def __init__(self, k: float):
        self.k = k
        self.nuova_partita()

    def nuova_partita(self) -> None:
        self.base = None
        self.mosse = 0
        self.speso = 0.0
        self.inizio = None
        self.lato = "w"

    def posizione(self, riga: str) -> None:
        parole = riga.split()
        lato = "w"
        if "fen" in parole:
            i = parole.index("fen")
            if i + 2 < len(parole):
                lato = parole[i + 2]
        mosse = len(parole) - parole.index("moves") - 1 if "moves" in parole else 0
        self.lato = lato if mosse % 2 == 0 else ("b" if lato == "w" else "w")

    def go(self, riga: str) -> str:
        parole = riga.split()
        valori = {}
        for i in range(1, len(parole) - 1):
            if parole[i] in ("wtime", "btime", "winc", "binc", "movetime"):
                try:
                    valori[parole[i]] = int(parole[i + 1])
                except ValueError:
                    pass
        proprio = "wtime" if self.lato == "w" else "btime"
        incremento = valori.get("winc" if self.lato == "w" else "binc", 0)
        if proprio in valori:
            if self.base is None:
                self.base = valori[proprio]
            virtuale = self.base + self.mosse * incremento - self.speso / self.k
            valori[proprio] = max(1, int(virtuale))
        for i in range(1, len(parole) - 1):
            if parole[i] in valori:
                parole[i + 1] = str(max(1, int(valori[parole[i]] * self.k)))
        self.inizio = time.monotonic()
        return " ".join(parole) + "\n"

    def risposta(self) -> None:
        if self.inizio is not None:
            self.speso += (time.monotonic() - self.inizio) * 1000.0
            self.mosse += 1
            self.inizio = None


def main() -> int:
    if len(sys.argv) < 3:
        print("usage: tempo_moltiplicato.py K ENGINE [ARGS...]", file=sys.stderr)
        return 2
    orologio = Orologio(float(sys.argv[1]))
    motore = subprocess.Popen(sys.argv[2:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    blocco = threading.Lock()

    def uscita() -> None:
        for riga in motore.stdout:
            if riga.startswith("bestmove"):
                with blocco:
                    orologio.risposta()
            sys.stdout.write(riga)
            sys.stdout.flush()

    t = threading.Thread(target=uscita, daemon=True)
    t.start()
    for riga in sys.stdin:
        parola = riga.split()[0] if riga.split() else ""
        with blocco:
            if parola == "ucinewgame":
                orologio.nuova_partita()
            elif parola == "position":
                orologio.posizione(riga)
            elif parola == "go":
                riga = orologio.go(riga)
        motore.stdin.write(riga)
        motore.stdin.flush()
        if parola == "quit":
            break
    motore.stdin.close()
    codice = motore.wait()
    t.join(timeout=5)
    return codice


if __name__ == "__main__":
    sys.exit(main())
