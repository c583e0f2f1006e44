#!/usr/bin/env python3
"""Plays tests/e2e/game_playthrough.script through the real program headless,
from a fresh data directory, and checks what the whole game left: the screens
in order, the selection numbers of the makeup and the dress-up, the dress-up
item unlocked through its badge in the store, the show stage's backgrounds and
zoom levels, and its snapshot file (the girl made up and dressed, none of the
controls).

usage: check_game_playthrough.py SHELLBRIGHT ASSETS_DIR WORK_DIR SCRIPT
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "makeup_e2e"))
from check_makeup_playthrough import EXPECTED as MAKEUP  # noqa: E402
from headless_checks import (  # noqa: E402
    check, check_snapshot_unsquashed, find_node, load_json, play, playthrough_arguments, store_lines)

SCENES = ["LoadingScreen", "HelloWorld", "LevelScreen", "LoadingScreen", "SpaView", "LoadingScreen",
          "MakeupView", "LoadingScreen", "DressupView", "ShowView", "LoadingScreen", "HelloWorld"]
# The dress-up's choices; the makeup's numbers for hair and jewellery are overridden.
DRESSUP = {"TOPNO": 3, "BOTTOMNO": 2, "HAIRNO": 1, "NECKLASHNO": 1, "HAIRBANDNO": 1, "EARRINGNO": 1,
           "BRACLATENO": 2}
EXPECTED = dict(MAKEUP, **DRESSUP, isopenMakeupView=1, isopenDressupView=1)
# What the stage's girl wears, by layer: the dress-up's items and the makeup's finishes.
WORN = {"topLayer": "d_useTop_3.png", "bottomLayer": "d_usebottom_2.png", "hairLayer": "d_usehair_1.png",
        "necklaceLayer": "d_usenecklash_1.png", "hairbandLayer": "d_usehairband_1.png",
        "earringLayer": "d_useearring_1.png", "braceletLayer": "d_usebraclate_2.png",
        "lipsLayer": "d_guselips_4.png", "eyeshadowLayer": "d_guseeyeshadow_3.png",
        "blusherLayer": "d_guseblusher_3.png"}
STORE = ["spVideoBtnadd[1][3]\t1", "isopenDressupView\t1", "isopenMakeupView\t1"]
ZOOMS = {1: 1.15, 2: 1.25, 3: 1.35}
# Stage layer points (design units) at the top zoom in camera mode: the shutter,
# the back button, the roll, the viewfinder's lower left corner.
CONTROLS = [(385, 40), (55, 940), (50, 81), (40, 40)]
# Her lips, hair, top and trousers.
HER = [(396, 680), (332, 658), (430, 423), (390, 223)]


def main():
    program, assets, work, script = playthrough_arguments(__doc__)
    data, events, _ = play(program, assets, work, script)
    scenes = [e for e in events if e["ev"] == "scene"]
    check([e["name"] for e in scenes] == SCENES, "the screens were %s" % [e["name"] for e in scenes])

    state = load_json(work, "game_globals.json")
    for name, value in EXPECTED.items():
        check(state.get(name) == value, "%s is %s, not %s" % (name, state.get(name), value))

    dressup_at, show_at = (next(e["t"] for e in scenes if e["name"] == n) for n in ("DressupView", "ShowView"))
    videos = [e for e in events if e["ev"] == "host" and e["method"] == "showApplovinVedioAds" and
              dressup_at <= e["t"] < show_at]
    check(len(videos) == 1, "%d video requests in the dress-up, not the badge's one" % len(videos))
    store = store_lines(program, data)
    for line in STORE:
        check(line in store, "the store does not keep %r" % line)

    backgrounds = [find_node(load_json(work, "show_bg%d.json" % n), "background")["image"] for n in (2, 3, 4, 1)]
    check(backgrounds == ["d_bg_2.png", "d_bg_3.png", "d_bg_4.png", "d_bg_1.png"],
          "the backgrounds went %s" % backgrounds)
    for level, scale in ZOOMS.items():
        got = find_node(load_json(work, "show_zoom%d.json" % level), "character")["scale"]
        check(all(abs(v - scale) < 1e-3 for v in got), "zoom level %d scales her %s" % (level, got))
    stage = load_json(work, "show_zoom3.json")
    for layer, image in WORN.items():
        got = find_node(stage, layer)["image"]
        check(got == image, "on the stage her %s shows %s, not %s" % (layer, got, image))

    # SNAP counts snapshots across screens: the makeup's was 1, the stage's is SNAP.
    shot = os.path.join(data, "screenshot%d.png" % state["SNAP"])
    check(state["SNAP"] == 2, "SNAP is %s after two snapshots" % state["SNAP"])
    check_snapshot_unsquashed(shot, os.path.join(work, "show_zoom3.png"), CONTROLS, HER, 8, "she")
    print("ok: the whole game played through; snapshot %s" % shot)


if __name__ == "__main__":
    main()
