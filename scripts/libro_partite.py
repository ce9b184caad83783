#!/usr/bin/env python3
"""Games from the start position with OwnBook on: one engine process plays
both sides through the book, game after game (ucinewgame between), until its
first answer that is not a book move; then the next game. Prints how many
plies each game took from the book, how varied the openings were, and the
time from each "go" to its book "bestmove" (measured here, across the pipe).

  scripts/libro_partite.py [--engine build/zolvane] [--book FILE] [--games N] [--best]

Without --book the engine's default BookFile (Debian's gnuchess-book) is used.
"""
import argparse
import collections
import statistics
import subprocess
import time


def main():
    a = argparse.ArgumentParser()
    a.add_argument("--engine", default="build/zolvane")
    a.add_argument("--book")
    a.add_argument("--games", type=int, default=100)
    a.add_argument("--best", action="store_true", help="BestBookMove true")
    o = a.parse_args()

    p = subprocess.Popen([o.engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(s):
        p.stdin.write(s + "\n")
        p.stdin.flush()

    def until(prefix):
        lines = []
        while True:
            r = p.stdout.readline()
            if not r:
                raise SystemExit("engine ended")
            r = r.rstrip("\n")
            lines.append(r)
            if r.startswith(prefix):
                return lines

    if o.book:
        send("setoption name BookFile value " + o.book)
    if o.best:
        send("setoption name BestBookMove value true")
    send("setoption name OwnBook value true")
    send("isready")
    for r in until("readyok"):
        if r.startswith("info string"):
            print(r)

    lines, times = [], []
    for _ in range(o.games):
        send("ucinewgame")
        moves = []
        while len(moves) < 200:
            send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
            t0 = time.perf_counter()
            send("go wtime 1000 btime 1000")
            out = until("bestmove")
            t = time.perf_counter() - t0
            if not out[0].startswith("info string book move "):
                break
            times.append(t)
            moves.append(out[-1].split()[1])
        lines.append(tuple(moves))
    send("quit")
    p.wait()

    plies = sorted(len(l) for l in lines)
    print(f"games {len(lines)}; book plies per game: min {plies[0]} median {statistics.median(plies):g} max {plies[-1]}")
    print(f"distinct book lines {len(set(lines))}; distinct first two moves of each side "
          f"{len(set(l[:4] for l in lines))}")
    first = collections.Counter(l[0] if l else "-" for l in lines)
    print("first moves: " + ", ".join(f"{m} {n}" for m, n in first.most_common()))
    if times:
        times.sort()
        print(f"book answers {len(times)}: go to bestmove median {times[len(times) // 2] * 1e6:.0f} us, "
              f"max {times[-1] * 1e3:.2f} ms")


if __name__ == "__main__":
    main()
