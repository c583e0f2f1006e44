#!/usr/bin/env python3
"""Checks tools/include_floors.py --check on small trees: includes that go
down pass; one that goes up, one sideways on a floor, or a folder of the
product with no floor fails, and each is named."""
import os
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "include_floors.py")

# Files of a tree whose includes all go down: engine to engine, game to engine
# and game to a lower game floor, in each way an include can be written.
DOWN = {
    "engine/base/Math.h": "",
    "engine/scene/Node.h": '#include "engine/base/Math.h"\n',
    "engine/scene/Node.cpp": '#include "Node.h"\n',
    "core/Screen.h": '#include "engine/scene/Node.h"\n#include <vector>\n',
    "spa/SpaView.h": '#include "core/Screen.h"\n#include "base/Math.h"\n',
}

CASES = [
    ("down only", {}, None),
    ("up in the engine", {"engine/base/Math.h": '#include "engine/scene/Node.h"\n'},
     "up engine/base -> engine/scene: engine/base/Math.h:1"),
    ("engine up into the game", {"engine/scene/Node.cpp": '#include "spa/SpaView.h"\n'},
     "up engine/scene -> spa"),
    ("sideways between screens", {"makeup/MakeupView.h": '#include "spa/SpaView.h"\n'},
     "sideways makeup -> spa"),
    ("a room with no floor", {"engine/time/Clock.h": ""}, "folders without a floor: engine/time"),
]

# The same trees judged for the engine's folders only.
ONLY_ENGINE = [
    ("the game's break left out", {"makeup/MakeupView.h": '#include "spa/SpaView.h"\n'}, None),
    ("up in the engine still found", {"engine/base/Math.h": '#include "engine/scene/Node.h"\n'},
     "up engine/base -> engine/scene: engine/base/Math.h:1"),
    ("engine up into the game still found", {"engine/scene/Node.cpp": '#include "spa/SpaView.h"\n'},
     "up engine/scene -> spa"),
]


def run(files, options=()):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return subprocess.run([sys.executable, TOOL, "--check", *options, root], capture_output=True,
                              text=True)


def main():
    failures = []
    cases = [(name, changed, named, ()) for name, changed, named in CASES]
    cases += [("only engine/: " + name, changed, named, ("--only", "engine/"))
              for name, changed, named in ONLY_ENGINE]
    for name, changed, named, options in cases:
        done = run(dict(DOWN, **changed), options)
        expected = 0 if named is None else 1
        if done.returncode != expected or (named and named not in done.stdout):
            failures.append("%s: exit %d, expected %d naming %r\n%s" % (name, done.returncode, expected, named,
                                                                        done.stdout))
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("ok: %d trees" % len(cases))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
