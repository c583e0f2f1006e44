#!/usr/bin/env python3
"""Plays tests/e2e/spa_playthrough.script through the real program headless
and checks that the spa was finished by touch and led to the makeup.

usage: check_spa_playthrough.py SHELLBRIGHT ASSETS_DIR WORK_DIR SCRIPT
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from headless_checks import check, play, playthrough_arguments, scene_names, store_lines  # noqa: E402


def main():
    program, assets, work, script = playthrough_arguments(__doc__)
    data, events, printed = play(program, assets, work, script, then="globals -\n")
    state = json.loads(printed)
    check(state != {}, "the program does not run the game: its globals are empty")

    scenes = scene_names(events)
    check("SpaView" in scenes, "the spa never opened: %s" % scenes)
    after_spa = scenes[scenes.index("SpaView") + 1:]
    check(after_spa[:1] == ["LoadingScreen"], "the spa did not leave through the loading screen: %s" % scenes)
    check(len(after_spa) >= 2 and after_spa[1].startswith("MakeupView"),
          "the loading screen did not build the makeup: %s" % scenes)

    spa_start = next(e["t"] for e in events if e["ev"] == "scene" and e["name"] == "SpaView")
    in_spa = [e for e in events if e["t"] >= spa_start]
    rewards = [e for e in in_spa if e["ev"] == "effect" and e.get("file") == "UseDress.mp3"]
    # Every step but the spray sparkles once when it is first done.
    check(len(rewards) == 13, "%d steps were rewarded, not 13" % len(rewards))
    check(any(e["ev"] == "host" and "showInterstitial" in json.dumps(e) for e in in_spa),
          "no advert before the makeup")
    check(any(e["ev"] == "store" and e.get("key") == "isopenMakeupView" and e.get("value") == 1 for e in in_spa),
          "isopenMakeupView was not written")

    check(state.get("LEVELNO") == 2, "LEVELNO is %s" % state.get("LEVELNO"))
    check(state.get("isopenMakeupView") == 1, "isopenMakeupView is %s" % state.get("isopenMakeupView"))
    check("isopenMakeupView\t1" in store_lines(program, data), "the store does not keep isopenMakeupView")
    print("ok: the spa was played through in %.0f game seconds" % (events[-1]["t"] - spa_start))


if __name__ == "__main__":
    main()
