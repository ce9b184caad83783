#!/usr/bin/env python3
"""Reply times of one engine in a match runner's --uci-log: for every "go"
with a clock, the time from sending it to reading "bestmove" as the runner
saw it, against the clock the engine had, and that time less the engine's
own last "info time" (what the process, the pipes and the runner add).

    scripts/clock_log.py LOG [ENGINE]     (ENGINE: e1 or e2, default e1)
"""
import re
import sys


def lato(posizione):
    w = posizione.split()
    mosse = w.index("moves") + 1 if "moves" in w else len(w)
    n = len(w) - mosse if "moves" in w else 0
    bianco = True if w[1] == "startpos" else w[3] == "w"
    return bianco if n % 2 == 0 else not bianco


def main():
    log = sys.argv[1]
    quale = sys.argv[2] if len(sys.argv) > 2 else "e1"
    riga = re.compile(r"^(\d+\.\d) \[(g\d+)\.(e\d)\] ([<>]) (.*)$")
    stato = {}
    risposte = []  # (clock ms, reply ms, reply less engine's own time)
    for r in open(log, errors="replace"):
        m = riga.match(r)
        if not m or m.group(3) != quale:
            continue
        t, chi, verso, testo = float(m.group(1)), m.group(2), m.group(4), m.group(5)
        s = stato.setdefault(chi, {})
        if verso == ">":
            if testo.startswith("position "):
                s["bianco"] = lato(testo)
            elif testo.startswith("go ") and "wtime" in testo:
                w = testo.split()
                s["orologio"] = int(w[w.index("wtime" if s["bianco"] else "btime") + 1])
                s["via"], s["proprio"] = t, None
        elif "via" in s:
            if testo.startswith("info time "):
                s["proprio"] = int(testo.split()[2])
            elif testo.startswith("bestmove"):
                d = t - s["via"]
                risposte.append((s["orologio"], d, d - (s["proprio"] or 0)))
                del s["via"]
    if not risposte:
        print("no clocked replies")
        return

    def riassunto(nome, v):
        v = sorted(v)
        if not v:
            return
        q = lambda f: v[min(len(v) - 1, int(f * len(v)))]
        print(f"  {nome:44s} median {q(0.5):6.1f}  p99 {q(0.99):6.1f}  p99.9 {q(0.999):6.1f}  worst {v[-1]:6.1f} ms  ({len(v)})")

    print(f"{log}, engine {quale}: {len(risposte)} clocked replies")
    riassunto("reply less the engine's own time", [x[2] for x in risposte])
    for sotto in (1000, 200, 50):
        riassunto(f"reply, clock under {sotto} ms", [x[1] for x in risposte if x[0] < sotto])
    oltre = [x for x in risposte if x[1] > x[0]]
    minimo = min(x[0] - x[1] for x in risposte)
    print(f"  replies later than the clock: {len(oltre)}; least clock left after a reply: {minimo:.1f} ms")


main()
