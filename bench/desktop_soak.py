#!/usr/bin/env python3
"""Resident memory of the desktop window under random mouse play.

    python3 bench/desktop_soak.py [--game build/shellbright] [--minutes 15]
                                  [--seed 1] [--every 60] [--assets DIR]

Starts the window on a virtual X display (Xvfb, SDL's dummy audio driver),
on a store where every activity is open, and plays it with the mouse in real
time through the XTEST extension: clicks, drags and scribbles anywhere on the
window, and now and then the back key. Prints a table of minutes against
resident memory and the peak. The headless monkey (bench/memory_soak.py)
plays far faster and aims at what is on screen; this one measures what only
the window has (the SDL renderer, the mixer and its decoded sounds, decoding
threads).
"""

import argparse
import ctypes
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from memory_soak import open_every_activity, resident_kib  # noqa: E402

WIDTH, HEIGHT = 768, 1024
BACK_KEYSYM = 0xFF1B  # Escape


class Mouse:
    def __init__(self, display_name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for f in (self.xtst.XTestFakeMotionEvent, self.xtst.XTestFakeButtonEvent,
                  self.xtst.XTestFakeKeyEvent, self.x11.XFlush, self.x11.XKeysymToKeycode):
            f.argtypes = None
        self.display = None
        for _ in range(100):
            self.display = self.x11.XOpenDisplay(display_name.encode())
            if self.display:
                break
            time.sleep(0.1)
        if not self.display:
            raise RuntimeError(f"cannot open display {display_name}")
        self.d = ctypes.c_void_p(self.display)
        self.back = self.x11.XKeysymToKeycode(self.d, ctypes.c_ulong(BACK_KEYSYM))

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.d, -1, int(x), int(y), ctypes.c_ulong(0))
        self.x11.XFlush(self.d)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.d, 1, bool(down), ctypes.c_ulong(0))
        self.x11.XFlush(self.d)

    def key_back(self):
        for down in (True, False):
            self.xtst.XTestFakeKeyEvent(self.d, self.back, down, ctypes.c_ulong(0))
        self.x11.XFlush(self.d)


def play(mouse, rng):
    """One random gesture, in real time."""
    kind = rng.random()
    x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
    mouse.move(x, y)
    mouse.button(True)
    if kind < 0.5:  # a tap
        time.sleep(rng.uniform(0.03, 0.15))
    else:  # a drag or a scribble, one move a frame
        for _ in range(rng.randint(10, 90)):
            x = min(WIDTH - 1, max(0, x + rng.uniform(-30, 30)))
            y = min(HEIGHT - 1, max(0, y + rng.uniform(-30, 30)))
            mouse.move(x, y)
            time.sleep(1 / 60)
    mouse.button(False)
    if rng.random() < 0.02:
        mouse.key_back()
    time.sleep(rng.uniform(0.05, 1.5))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/shellbright")
    ap.add_argument("--minutes", type=float, default=15)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--every", type=float, default=60.0, help="seconds between rows")
    ap.add_argument("--display", default=":97")
    ap.add_argument("--assets", help="asset folder, for a game binary away from its build")
    args = ap.parse_args()
    rng = random.Random(args.seed)

    with tempfile.TemporaryDirectory(prefix="desktop-soak-") as work:
        data = os.path.join(work, "data")
        open_every_activity(args.game, data)
        xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
                                 "-nolisten", "tcp"], stderr=subprocess.DEVNULL)
        env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="dummy")
        game = None
        try:
            mouse = Mouse(args.display)
            cmd = [args.game, "--data-dir", data, "--gallery-root", os.path.join(work, "gallery"),
                   "--seed", str(args.seed), "--log", os.path.join(work, "events.jsonl")]
            if args.assets:
                cmd += ["--assets", args.assets]
            game = subprocess.Popen(cmd,
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            started = time.monotonic()
            samples = []
            while game.poll() is None and time.monotonic() - started < args.minutes * 60:
                play(mouse, rng)
                kib = resident_kib(game.pid)
                if kib is not None:
                    samples.append((time.monotonic() - started, kib))
        finally:
            if game and game.poll() is None:
                game.terminate()
                game.wait(10)
            xvfb.terminate()
            xvfb.wait(10)
        screens = {}
        try:
            with open(os.path.join(work, "events.jsonl")) as f:
                for line in f:
                    if '"ev":"scene"' in line:
                        name = line.split('"name":"')[1].split('"')[0]
                        screens[name] = screens.get(name, 0) + 1
        except OSError:
            pass
        print("screens:", ", ".join(f"{k} {v}" for k, v in sorted(screens.items())))

    if not samples:
        print("no samples: the window did not start")
        return 1
    print("| minutes | resident (MB) | peak so far (MB) |")
    print("|---|---|---|")
    peak, row_at = 0, 0.0
    for t, kib in samples:
        peak = max(peak, kib)
        if t >= row_at:
            print(f"| {t / 60:.0f} | {kib / 1024:.0f} | {peak / 1024:.0f} |")
            row_at += args.every
    t, kib = samples[-1]
    print(f"| {t / 60:.1f} (end) | {kib / 1024:.0f} | {peak / 1024:.0f} |")
    print(f"peak resident {peak / 1024:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
