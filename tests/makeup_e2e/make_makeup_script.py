#!/usr/bin/env python3
"""Writes tests/e2e/makeup_playthrough.script: the spa played from the title
(tests/e2e/spa_playthrough.script, as it stands), then every makeup category
applied by touch, the painted ones rubbed on until they show, one locked item
unlocked through its video badge, a snapshot taken, shared (a grown-up
answering the gate) and closed, and the next button to the dress-up.

Points are planned in the makeup layer's own units (where the screen's
design positions live) and written as window points, through the screen's
vertical squash to 0.8 about the middle. Run it again after changing a step:

    python3 tests/makeup_e2e/make_makeup_script.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")

# Tray tool homes, tools 1-21.
HOMES = {1: (382, 78), 2: (392, 61), 3: (393, 103), 4: (390, 117), 5: (382, 105), 6: (396, 129),
         7: (397, 128), 8: (375, 155), 9: (406, 156), 10: (354, 141), 11: (385, 144), 12: (218, 128),
         13: (249, 104), 14: (548, 124), 15: (544, 113), 16: (220, 134), 17: (175, 101), 18: (548, 138),
         19: (471, 101), 20: (328, 138), 21: (416, 135)}
NEXT_ARROW = (706, 90)
I5 = 85
CAMERA = (65, 757 + I5)        # the drawer's camera button, drawer closed
DRESSUP_BUTTON = (710, 850 + I5)
# The photo is the window at full size: share at its bottom middle, close at its top right.
SHARE = (384, 25)
CLOSE = (728, 984)

# What each page applies: its panel tool, the item picked, and for painted
# kinds the tool rubbed and the finger's path (the tool works above the finger).
BROW = [(424, 381), (300, 381), (460, 381)]
EYE = [(378, 338), (290, 338), (470, 338)]
CHEEK = [(332, 319), (250, 319), (450, 319)]
LID = [(368, 398), (290, 398), (460, 398)]
LIPS = [(402, 254), (360, 254), (440, 254)]
PAGES = [
    # page, [(panel tool, item, paint tool or None, path)]
    (0, [(1, 2, None, None)]),
    (1, [(2, 3, None, None)]),  # item 3 is locked: its badge is tapped first
    (2, [(3, 2, None, None)]),
    (3, [(4, 2, None, None)]),
    (4, [(5, 2, None, None)]),
    (5, [(6, 2, 7, BROW)]),
    (6, [(8, 2, 9, EYE)]),
    (7, [(10, 2, 11, EYE)]),
    (8, [(12, 2, 13, CHEEK), (14, 3, 15, CHEEK)]),
    (9, [(16, 2, 17, LID), (18, 3, 19, LID)]),
    (10, [(20, 2, 20, LIPS), (21, 4, 21, LIPS)]),
]
LOCKED = {1: 3}


def window(p):
    x, y = p
    return x, 512 + (y - 512) * 0.8


def item_at(j):
    return (687, 707.5 - 105 * (j - 1))


class Script:
    def __init__(self):
        self.lines = []

    def say(self, text):
        self.lines += ["", "# " + text]

    def cmd(self, text):
        self.lines.append(text)

    def point(self, verb, p):
        x, y = window(p)
        self.cmd(f"{verb} {x:.1f} {y:.1f}")

    def tap(self, p):
        self.point("tap", p)

    def shot(self, name):
        self.cmd(f"shot {name}.png")

    # A moment worth a picture in the tour; a playthrough takes none.
    def moment(self, name):
        pass

    def wait(self, seconds):
        self.cmd(f"wait {seconds:g}")

    def rub(self, tool, path):
        self.point("down", HOMES[tool])
        at = HOMES[tool]
        for p in path:
            for i in range(1, 21):
                self.point("move", (at[0] + (p[0] - at[0]) * i / 20, at[1] + (p[1] - at[1]) * i / 20))
            at = p
        self.point("up", at)


def makeup(s):
    s.say("The makeup: the first tools slide in.")
    s.wait(1.5)
    for page, steps in PAGES:
        s.say(f"Page {page}.")
        for panel, item, paint, path in steps:
            s.tap(HOMES[panel])
            s.wait(1.2)
            if page == 0:
                s.moment("makeup-panel")
            if LOCKED.get(page) == item:
                s.say("A locked item: its video badge, then the item.")
                s.tap(item_at(item))
                s.wait(0.3)
            s.tap(item_at(item))
            s.wait(0.5)
            if paint:
                s.rub(paint, path)
                s.wait(1.0)
        if page == 10:
            s.shot("makeup_face")
        else:
            s.tap(NEXT_ARROW)
            s.wait(1.2)
    s.say("A snapshot, shared once a grown-up has answered the gate, then closed.")
    s.tap(CAMERA)
    s.wait(1.5)
    s.shot("makeup_photo")
    s.tap(SHARE)
    s.wait(0.5)
    s.moment("makeup-gate")
    s.cmd("gate answer")
    s.wait(0.5)
    s.tap(CLOSE)
    s.wait(0.5)
    s.cmd("globals makeup_globals.json")
    s.say("On to the dress-up.")
    s.tap(DRESSUP_BUTTON)
    s.wait(9)


def spa(s):
    """The spa's playthrough as it stands, without its own header."""
    with open(os.path.join(E2E, "spa_playthrough.script")) as f:
        lines = f.read().rstrip("\n").splitlines()
    s.lines += [line for line in lines if not line.startswith("# The spa, played") and
                not line.startswith("# tests/spa_e2e")]


def main():
    s = Script()
    s.lines = ["# The spa and the makeup, played by finger from the title to the dress-up.",
               "# Written by tests/makeup_e2e/make_makeup_script.py; change the steps there."]
    spa(s)
    makeup(s)
    with open(os.path.join(E2E, "makeup_playthrough.script"), "w") as f:
        f.write("\n".join(s.lines) + "\n")


if __name__ == "__main__":
    main()
