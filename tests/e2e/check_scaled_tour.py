#!/usr/bin/env python3
"""The tour at a frame scale of 2 against the tour at 1: every shot twice the
pixels a side, the same picture shrunk by 2 (nothing moved or resized), more
detail than the 1x shot stretched by 2; dumps, globals and the event log the
same; the photos saved at the frame's pixels; and drawn on one core (one
thread) the very shots that several threads drew in bands.

usage: check_scaled_tour.py SHELLBRIGHT WORK_DIR COMPARER [--print]
"""
import json
import os
import re
import shutil
import subprocess
import sys

from headless_checks import TIMEOUT, check, png_size, run

HERE = os.path.dirname(os.path.abspath(__file__))
TOUR = os.path.join(HERE, "tour.script")
# A channel of the shrunk 2x shot is this close to the 1x one on average, and
# only this share of pixels is far off (edges resampled from other texels).
MOST_MEAN = 1.0
MOST_OFF = 0.005
# The 2x shot's brightness steps against the 1x shot's stretched by 2: drawn
# from pictures made at 2x, edges are sharp where a stretch blurs them.
LEAST_DETAIL = 1.8
# Paths in the temporary data folder and the gallery's dated names differ from
# run to run at any scale.
RUN_NAMES = [(re.compile(r'"(/[^"]*/)(screenshot\d+\.png)"'), r'"\2"'),
             (re.compile(r'"gallery":"[^"]*"'), '"gallery":""'),
             (re.compile(r'"path":"[^"]*/Shellbright/[^"]*"'), '"path":""')]


def play(program, work, scale, one_core=False):
    folder = os.path.join(work, "x%d%s" % (scale, "-one-core" if one_core else ""))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    data = os.path.join(folder, "data")
    args = ["--headless", "--script", TOUR, "--scale", str(scale), "--data-dir", data,
            "--log", os.path.join(folder, "events.jsonl"), "--gallery-root", os.path.join(folder, "pictures")]
    if one_core:
        core = min(os.sched_getaffinity(0))
        done = subprocess.run([program] + args, capture_output=True, text=True, cwd=folder, timeout=TIMEOUT,
                              preexec_fn=lambda: os.sched_setaffinity(0, {core}))
    else:
        done = run(program, args, cwd=folder)
    check(done.returncode == 0, "x%d: exit code %d" % (scale, done.returncode))
    check("error:" not in done.stdout + done.stderr, "x%d: %s%s" % (scale, done.stdout, done.stderr))
    return folder


def log_lines(folder):
    with open(os.path.join(folder, "events.jsonl")) as f:
        text = f.read()
    for pattern, replacement in RUN_NAMES:
        text = pattern.sub(replacement, text)
    return text.splitlines()


def main(argv):
    program, work, comparer = argv[1], argv[2], argv[3]
    show = "--print" in argv
    one, two = play(program, work, 1), play(program, work, 2)
    with open(TOUR) as f:
        commands = [line.split() for line in f]
    shots = [c[1] for c in commands if c[:1] == ["shot"]]
    documents = [c[1] for c in commands if c[:1] in (["dump"], ["globals"]) and c[1] != "-"]
    check(shots and documents, "the tour takes no shots or dumps")
    for name in documents:
        with open(os.path.join(one, name)) as a, open(os.path.join(two, name)) as b:
            check(json.load(a) == json.load(b), name + " differs at scale 2")
    check(log_lines(one) == log_lines(two), "the event log differs at scale 2")
    for name in shots:
        check(png_size(os.path.join(two, name)) == (1536, 2048), name + " is not 1536 x 2048")
        done = subprocess.run([comparer, os.path.join(one, name), os.path.join(two, name)],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=TIMEOUT)
        check(done.returncode == 0, "%s: %s" % (name, done.stderr))
        figures = json.loads(done.stdout)
        if show:
            print(name, figures)
        check(figures["mean"] <= MOST_MEAN and figures["off"] <= MOST_OFF,
              "%s shrunk by 2 is not the 1x shot: %s" % (name, figures))
        check(figures["detail"] >= LEAST_DETAIL, "%s has no more detail than 1x: %s" % (name, figures))
    photos = sorted(f for f in os.listdir(os.path.join(two, "data")) if f.startswith("screenshot"))
    check(photos, "the tour saved no photo")
    for photo in photos:
        check(png_size(os.path.join(two, "data", photo)) == (1536, 2048), photo + " is not at the frame's pixels")
    alone = play(program, work, 2, one_core=True)
    for name in shots:
        with open(os.path.join(two, name), "rb") as a, open(os.path.join(alone, name), "rb") as b:
            check(a.read() == b.read(), name + " drawn by one thread differs from the bands")
    print("ok: %d shots, %d documents, %d photos" % (len(shots), len(documents), len(photos)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
