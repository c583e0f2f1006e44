#!/usr/bin/env python3
"""Plays tests/e2e/makeup_playthrough.script through the real program headless
and checks what the makeup left: the selection numbers and finishes, the item
unlocked through its badge in the store, the snapshot file (the painted face,
none of the controls), the share request once the grown-ups' gate was
answered, its copy in the gallery, and the way on to the dress-up.

usage: check_makeup_playthrough.py SHELLBRIGHT ASSETS_DIR WORK_DIR SCRIPT
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
import pngread  # noqa: E402

TIMEOUT = 300

# What the script applies: item numbers, and the finishes (2 glitter) last rubbed on.
EXPECTED = {"EYEBALLNO": 2, "HAIRNO": 3, "HAIRBANDNO": 2, "EARRINGNO": 2, "NECKLASHNO": 2,
            "EYEBROWNO": 2, "EYELINERNO": 2, "EYELASHESNO": 2, "BLUSHERNO": 3, "blushertype": 2,
            "EYESHADOWNO": 3, "eyeshadowtype": 2, "LIPSNO": 4, "lipstype": 2}
# Layer points (design units) where controls sit on the screen: the tray, its
# arrows, the side panel, the drawer's buttons.
CONTROLS = [(384, 60), (706, 90), (55, 90), (687, 517), (65, 842), (65, 932)]
# Layer points on the painted face.
FACE = [(300, 420), (402, 364), (378, 500)]


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def check(condition, why):
    if not condition:
        fail(why)


def close(a, b, tolerance=40):
    return all(abs(int(x) - int(y)) <= tolerance for x, y in zip(a[:3], b[:3]))


def check_snapshot_unsquashed(shot, seen_shot, controls, kept, tolerance, what):
    """The snapshot is the screen unsquashed, without its controls; the
    player's shot just before it is the screen as seen, squashed to 0.8 about
    the middle. Points are in design units, y up."""
    picture = pngread.read_png(shot)
    seen = pngread.read_png(seen_shot)
    check((picture.width, picture.height) == (768, 1024), "the snapshot is %dx%d" % (picture.width, picture.height))

    def in_picture(p):
        return picture.pixel(int(p[0]), 1024 - 1 - int(p[1]))

    def as_seen(p):
        return seen.pixel(int(p[0]), 1024 - 1 - int(512 + (p[1] - 512) * 0.8))

    for p in controls:
        check(not close(in_picture(p), as_seen(p), 8), "a control shows in the snapshot at %s" % (p,))
    for p in kept:
        check(close(in_picture(p), as_seen(p), tolerance), "%s differs in the snapshot at %s" % (what, p))


def play(program, assets, work, script):
    """Plays the script in a fresh WORK_DIR with a fresh data directory and a
    gallery under WORK_DIR/pictures; returns the data directory and the logged
    events, none of them a missing file."""
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    log = os.path.join(work, "events.jsonl")
    run = subprocess.run([program, "--headless", "--script", script, "--assets", assets, "--data-dir",
                          data, "--log", log, "--seed", "3", "--gallery-root", os.path.join(work, "pictures")],
                         capture_output=True, text=True, cwd=work, timeout=TIMEOUT)
    check(run.returncode == 0, "the program failed: " + run.stderr[-2000:])
    check("error" not in run.stderr, "script errors: " + run.stderr[-2000:])
    with open(log) as f:
        events = [json.loads(line) for line in f if line.strip()]
    check(not [e for e in events if e["ev"] == "missing"], "files missing")
    return data, events


def main():
    program, assets, work, script = sys.argv[1:5]
    data, events = play(program, assets, work, script)
    scenes = [e["name"] for e in events if e["ev"] == "scene"]
    check("MakeupView" in scenes, "the makeup never opened: %s" % scenes)
    after = scenes[scenes.index("MakeupView") + 1:]
    check(after[:1] == ["LoadingScreen"] and len(after) > 1 and after[1].startswith("DressupView"),
          "the makeup did not lead to the dress-up: %s" % scenes)

    with open(os.path.join(work, "makeup_globals.json")) as f:
        state = json.load(f)
    for name, value in EXPECTED.items():
        check(state.get(name) == value, "%s is %s, not %s" % (name, state.get(name), value))

    start = next(e["t"] for e in events if e["ev"] == "scene" and e["name"] == "MakeupView")
    hosts = [e for e in events if e["ev"] == "host" and e["t"] >= start]
    videos = [e for e in hosts if e["method"] == "showApplovinVedioAds"]
    check(len(videos) == 1, "%d video requests, not the badge's one" % len(videos))
    shares = [e for e in hosts if e["method"] == "Share"]
    check(len(shares) == 1, "%d share requests, not 1" % len(shares))
    shot = os.path.join(data, "screenshot1.png")
    check(shares[0]["args"][4] == shot, "shared %s, not %s" % (shares[0]["args"][4], shot))
    gallery = os.path.join(work, "pictures", "Shellbright")
    check(shares[0].get("gallery") == gallery, "the share's gallery is %s" % shares[0].get("gallery"))
    kept = [e for e in events if e["ev"] == "gallery"]
    check(len(kept) == 1 and os.path.dirname(kept[0].get("path", "")) == gallery,
          "the gallery copies: %s" % kept)
    with open(shot, "rb") as a, open(kept[0]["path"], "rb") as b:
        check(a.read() == b.read(), "the gallery copy differs from the snapshot")
    check(any(e["ev"] == "host" and e["method"] == "showInterstitial" and e["t"] > shares[0]["t"]
              for e in events), "no advert before the dress-up")

    store = subprocess.run([program, "--dump-store", "--data-dir", data], capture_output=True, text=True,
                           timeout=TIMEOUT).stdout.splitlines()
    for line in ("spVideoBtnadd[3][3]\t1", "isopenDressupView\t1", "isopenMakeupView\t1"):
        check(line in store, "the store does not keep %r" % line)

    check_snapshot_unsquashed(shot, os.path.join(work, "makeup_face.png"), CONTROLS, FACE, 40, "the face")
    print("ok: spa and makeup played through; snapshot %s" % shot)


if __name__ == "__main__":
    main()
