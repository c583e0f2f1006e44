#!/usr/bin/env python3
"""Plays tests/e2e/spa_playthrough.script through the real program headless
and checks that the spa was finished by touch and led to the makeup.

usage: check_spa_playthrough.py SHELLBRIGHT ASSETS_DIR WORK_DIR SCRIPT
"""
import json
import os
import shutil
import subprocess
import sys

TIMEOUT = 240


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def check(condition, why):
    if not condition:
        fail(why)


def main():
    program, assets, work, script = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    log = os.path.join(work, "events.jsonl")
    with open(script) as f:
        commands = f.read() + "\nglobals -\n"
    run = subprocess.run([program, "--headless", "--script", "-", "--assets", assets, "--data-dir", data,
                          "--log", log, "--seed", "3"],
                         input=commands, capture_output=True, text=True, cwd=work, timeout=TIMEOUT)
    check(run.returncode == 0, "the program failed: " + run.stderr[-2000:])
    replies = run.stdout.strip().splitlines()
    check(replies, "no replies")
    errors = [r for r in replies if r.startswith("error")]
    check(not errors, "script errors: %s" % errors[:3])
    state = json.loads(replies[-1])
    check(state != {}, "the program does not run the game: its globals are empty")

    with open(log) as f:
        events = [json.loads(line) for line in f if line.strip()]
    scenes = [e["name"] for e in events if e["ev"] == "scene"]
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
    missing = [e for e in events if e["ev"] == "missing"]
    check(not missing, "files missing: %s" % missing[:5])

    check(state.get("LEVELNO") == 2, "LEVELNO is %s" % state.get("LEVELNO"))
    check(state.get("isopenMakeupView") == 1, "isopenMakeupView is %s" % state.get("isopenMakeupView"))
    store = subprocess.run([program, "--dump-store", "--data-dir", data], capture_output=True, text=True,
                           timeout=TIMEOUT)
    check("isopenMakeupView\t1" in store.stdout.splitlines(), "the store does not keep isopenMakeupView")
    print("ok: the spa was played through in %.0f game seconds" % (events[-1]["t"] - spa_start))


if __name__ == "__main__":
    main()
