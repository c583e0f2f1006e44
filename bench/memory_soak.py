#!/usr/bin/env python3
"""Resident memory over a long session of random play on every screen.

    python3 bench/memory_soak.py [--game build/shellbright] [--events 9000]
                                 [--seed 1] [--every 600] [--assets DIR]

Runs the headless monkey with every frame drawn, as the window draws them,
on a store where the makeup and the dress-up are already open (so that random
play reaches every screen), and samples the process's resident set while it
plays. Game time comes from the event log. Prints a table of game time
against resident memory, one row each `--every` game seconds, and the peak.
9000 events play about two hours of game time.
"""

import argparse
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time


def open_every_activity(game, data_dir):
    """A store as the first run leaves it, with the makeup and dress-up open."""
    subprocess.run([game, "--headless", "--script", "-", "--data-dir", data_dir], input="wait 0.1\n",
                   text=True, check=True, stdout=subprocess.DEVNULL)
    db = sqlite3.connect(os.path.join(data_dir, "store.sqlite3"))
    for key in ("isopenMakeupView", "isopenDressupView"):
        db.execute("INSERT OR REPLACE INTO entries VALUES (?, 1)", (key,))
    db.commit()
    db.close()


def resident_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def last_game_time(log_path):
    """The game time of the last whole line of the event log."""
    try:
        with open(log_path, "rb") as f:
            f.seek(0, os.SEEK_END)
            size = f.tell()
            f.seek(max(0, size - 8192))
            lines = f.read().split(b"\n")
    except OSError:
        return None
    for line in reversed(lines[:-1]):
        try:
            return float(json.loads(line)["t"])
        except (ValueError, KeyError):
            continue
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/shellbright")
    ap.add_argument("--events", type=int, default=9000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--assets", help="asset folder, for a game binary away from its build")
    ap.add_argument("--every", type=float, default=600.0, help="game seconds between rows")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="soak-") as work:
        data = os.path.join(work, "data")
        open_every_activity(args.game, data)
        log = os.path.join(work, "events.jsonl")
        cmd = [args.game, "--headless", "--monkey", str(args.events), "--seed", str(args.seed),
               "--data-dir", data, "--gallery-root", os.path.join(work, "gallery"),
               "--draw-every-frame", "--log", log]
        if args.assets:
            cmd += ["--assets", args.assets]
        started = time.monotonic()
        game = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True)
        samples = []  # (game seconds, resident KiB)
        while game.poll() is None:
            kib = resident_kib(game.pid)
            t = last_game_time(log)
            if kib is not None and t is not None:
                samples.append((t, kib))
            time.sleep(0.2)
        summary = game.stdout.read()
        wall = time.monotonic() - started

    print(summary.rstrip())
    print(f"wall {wall:.0f} s, {len(samples)} samples")
    if not samples:
        return 1
    print("| game time | resident (MB) | peak so far (MB) |")
    print("|---|---|---|")
    peak = 0
    row_at = 0.0
    for t, kib in samples:
        peak = max(peak, kib)
        if t >= row_at:
            print(f"| {t / 60:.0f} min | {kib / 1024:.0f} | {peak / 1024:.0f} |")
            row_at += args.every
    t, kib = samples[-1]
    print(f"| {t / 60:.0f} min (end) | {kib / 1024:.0f} | {peak / 1024:.0f} |")
    print(f"peak resident {peak / 1024:.0f} MB")
    return game.returncode


if __name__ == "__main__":
    sys.exit(main())
