#!/usr/bin/env python3
"""Plays tests/e2e/makeup_playthrough.script through the real program headless
and checks what the makeup left: the selection numbers and finishes, the item
unlocked through its badge in the store, the snapshot file (the painted face,
none of the controls), the share request once the grown-ups' gate was
answered, its copy in the gallery, and the way on to the dress-up.

usage: check_makeup_playthrough.py SHELLBRIGHT ASSETS_DIR WORK_DIR SCRIPT
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from headless_checks import (  # noqa: E402
    check, check_snapshot_unsquashed, load_json, play, playthrough_arguments, scene_names,
    store_lines)

# What the script applies: item numbers, and the finishes (2 glitter) last rubbed on.
EXPECTED = {"EYEBALLNO": 2, "HAIRNO": 3, "HAIRBANDNO": 2, "EARRINGNO": 2, "NECKLASHNO": 2,
            "EYEBROWNO": 2, "EYELINERNO": 2, "EYELASHESNO": 2, "BLUSHERNO": 3, "blushertype": 2,
            "EYESHADOWNO": 3, "eyeshadowtype": 2, "LIPSNO": 4, "lipstype": 2}
# Layer points (design units) where controls sit on the screen: the tray, its
# arrows, the side panel, the drawer's buttons.
CONTROLS = [(384, 60), (706, 90), (55, 90), (687, 517), (65, 842), (65, 932)]
# Layer points on the painted face.
FACE = [(300, 420), (402, 364), (378, 500)]


def main():
    program, assets, work, script = playthrough_arguments(__doc__)
    data, events, _ = play(program, assets, work, script)
    scenes = scene_names(events)
    check("MakeupView" in scenes, "the makeup never opened: %s" % scenes)
    after = scenes[scenes.index("MakeupView") + 1:]
    check(after[:1] == ["LoadingScreen"] and len(after) > 1 and after[1].startswith("DressupView"),
          "the makeup did not lead to the dress-up: %s" % scenes)

    state = load_json(work, "makeup_globals.json")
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

    store = store_lines(program, data)
    for line in ("spVideoBtnadd[3][3]\t1", "isopenDressupView\t1", "isopenMakeupView\t1"):
        check(line in store, "the store does not keep %r" % line)

    check_snapshot_unsquashed(shot, os.path.join(work, "makeup_face.png"), CONTROLS, FACE, 40, "the face")
    print("ok: spa and makeup played through; snapshot %s" % shot)


if __name__ == "__main__":
    main()
