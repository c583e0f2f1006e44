#!/usr/bin/env python3
"""Writes tests/e2e/spa_playthrough.script: the spa played from the title to
the makeup by finger strokes, as a child would move them; and the spa's part
of tests/e2e/tour.script (between its two "spa strokes" marker lines), the
same strokes with shots of the spa's moments.

Strokes are planned in the spa layer's own units (where the screen's design
positions live) and written as window points, through the screen's vertical
squash to 0.8 about the middle. Run it again after changing a stroke:

    python3 tests/spa_e2e/make_spa_script.py
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")

# Where things sit in the spa layer (design units).
TOOL_SPOTS = {1: (352, 106), 2: (495, 123), 3: (376, 80), 4: (368, 73), 5: (362, 112), 6: (371, 91),
              7: (373, 96), 8: (379, 80), 9: (379, 82), 10: (350, 105), 11: (500, 126), 12: (377, 82),
              13: (373, 80), 14: (344, 87), 15: (380, 131), 16: (386, 125), 17: (360, 129)}
EYE_PAD_ICONS = [(338, 80), (419, 80)]
CHEEK_ICONS = [(334, 82), (420, 82)]
EYE_MARKS = [(283, 478), (452, 478)]
CHEEKS = [(290, 493), (454, 496)]
PIMPLES = [(367, 570), (290, 416), (376, 329), (470, 401), (375, 451)]
HAIRS = [(273, 549), (300, 547), (323, 539), (416, 543), (442, 548), (468, 551), (485, 550), (260, 545)]
DROPS = [(331, 586), (382, 519), (279, 431), (371, 451), (457, 404), (350, 340)]
NEXT_ARROW = (706, 90)
FINISH = (710, 850 + 85)
FACE = (372, 475)


def window(p):
    x, y = p
    return x, 512 + (y - 512) * 0.8


class Script:
    def __init__(self, shots):
        self.lines = []
        self.finger = None
        self.shots = shots

    def shot(self, name):
        if self.shots:
            self.cmd(f"shot {name}.png")

    def say(self, text):
        self.lines.append("")
        self.lines.append("# " + text)

    def cmd(self, text):
        self.lines.append(text)

    def point(self, verb, p):
        x, y = window(p)
        self.cmd(f"{verb} {x:.1f} {y:.1f}")

    def down(self, p):
        self.point("down", p)
        self.finger = p

    def move(self, p):
        self.point("move", p)
        self.finger = p

    def stroke(self, to, step=12.0):
        fx, fy = self.finger
        d = math.hypot(to[0] - fx, to[1] - fy)
        n = max(1, math.ceil(d / step))
        for k in range(1, n + 1):
            t = k / n
            self.move((fx + (to[0] - fx) * t, fy + (to[1] - fy) * t))

    def up(self):
        self.point("up", self.finger)

    def tap(self, p):
        self.point("tap", p)

    def wait(self, seconds):
        self.cmd(f"wait {seconds:g}")

    def next_step(self):
        self.tap(NEXT_ARROW)
        self.wait(1.1)


def off(p, d):
    return (p[0] + d[0], p[1] + d[1])


def scrub(s, tool, halfway_shot=None):
    # The sponge rubs up and to the left of the finger: sweep the face in rows.
    s.down(TOOL_SPOTS[tool])
    for row, y in enumerate(range(300, 630, 30)):
        xs = (230, 515) if row % 2 == 0 else (515, 230)
        s.stroke(off((xs[0], y), (70, -100)), 20)
        s.stroke(off((xs[1], y), (70, -100)), 20)
        if row == 5 and halfway_shot:
            s.shot(halfway_shot)
    s.up()
    s.wait(1.0)


def shower(s, tool):
    # The spray falls up and to the left of the head: over every drop in turn.
    s.down(TOOL_SPOTS[tool])
    for k in range(280):
        drop = DROPS[k // 10 % 6]
        s.move((drop[0] + 20 + (k % 2) * 4, drop[1] - 230))
    s.up()
    s.wait(1.0)


def towel(s, tool):
    # Rubs up and down over each drop's path until it is gone.
    s.down(TOOL_SPOTS[tool])
    for _ in range(3):
        for x, y in DROPS:
            s.stroke((x, y - 80), 15)
            s.stroke((x, y - 20), 8)
            s.stroke((x, y - 80), 8)
    s.up()
    s.wait(1.0)


def steam(s):
    s.down(TOOL_SPOTS[5])
    for k in range(140):
        s.move((340 + (k % 8) * 10, 430 + (k % 5) * 10))
    s.up()
    s.wait(1.0)


def each_pimple(s, tool, offset):
    # One pimple a pick-up; the lowest first, each reached from below.
    for i in (3, 4, 2, 5, 1):
        px, py = PIMPLES[i - 1]
        target = (px - offset[0], py - offset[1])
        s.down(TOOL_SPOTS[tool])
        s.stroke((target[0], s.finger[1]), 20)
        s.stroke(target, 20)
        s.up()
        s.wait(1.0)


def eye_pads(s):
    for icon, mark in zip(EYE_PAD_ICONS, EYE_MARKS):
        s.down(icon)
        s.stroke(mark, 20)
        s.up()
        s.wait(1.0)


def tweezers(s):
    s.down(TOOL_SPOTS[9])
    for hair in HAIRS:
        s.stroke(off(hair, (90, -75)), 10)
    s.up()
    s.wait(1.0)


def cheeks(s):
    for icon, cheek in zip(CHEEK_ICONS, CHEEKS):
        s.down(icon)
        s.stroke(cheek, 20)
        s.up()
        s.wait(1.0)


def powder(s):
    s.down(TOOL_SPOTS[16])
    for k in range(260):
        s.move((330 + (k % 9) * 10, 440 + (k % 4) * 12))
    s.up()
    s.wait(1.0)


def spray(s):
    s.down(TOOL_SPOTS[17])
    s.stroke(FACE, 20)
    s.up()
    s.wait(1.0)


def open_spa(s):
    s.say("Title, then the activity selection, then the spa button.")
    s.wait(9)
    s.tap((374, 145))
    s.wait(2.5)
    s.tap((221, 433 + 0.4 * 290))
    s.wait(9)


def play(s):
    s.say("0: scrub the face clean of its cover.")
    scrub(s, 2, "10-spa-mid-scrub")
    s.next_step()
    s.say("1: shower mask 1 away, over the drops.")
    shower(s, 3)
    s.next_step()
    s.say("2: towel the drops.")
    towel(s, 4)
    s.next_step()
    s.say("3: steam the dirt.")
    steam(s)
    s.next_step()
    s.say("4: pop the pimples.")
    each_pimple(s, 6, (-90, 75))
    s.next_step()
    s.say("5: cream them.")
    each_pimple(s, 7, (-120, 120))
    s.next_step()
    s.say("6: eye pads.")
    eye_pads(s)
    s.next_step()
    s.say("7: pluck the stray hairs.")
    tweezers(s)
    s.next_step()
    s.say("8: scrub again, for mask 2.")
    scrub(s, 11)
    s.next_step()
    s.say("9: cheek patches, then the clock.")
    cheeks(s)
    s.wait(1.5)
    s.shot("11-spa-clock")
    s.wait(4.5)
    s.next_step()
    s.say("10: shower mask 2 away.")
    shower(s, 13)
    s.next_step()
    s.say("11: towel again.")
    towel(s, 14)
    s.next_step()
    s.say("12: powder.")
    powder(s)
    s.next_step()
    s.say("13: spray, then the finish button to the makeup.")
    spray(s)
    s.shot("12-spa-finished")
    s.tap(FINISH)
    s.wait(9)


TOUR_BEGIN = "# --- spa strokes, written by tests/spa_e2e/make_spa_script.py ---"
TOUR_END = "# --- end of the spa strokes ---"


def main():
    s = Script(shots=False)
    s.cmd("# The spa, played by finger from the title to the makeup. Written by")
    s.cmd("# tests/spa_e2e/make_spa_script.py; change the strokes there.")
    open_spa(s)
    play(s)
    with open(os.path.join(E2E, "spa_playthrough.script"), "w") as f:
        f.write("\n".join(s.lines) + "\n")

    # The tour has just shown the spa; its tools slide in a moment later.
    tour = Script(shots=True)
    tour.wait(1)
    play(tour)
    path = os.path.join(E2E, "tour.script")
    with open(path) as f:
        text = f.read()
    fragment = TOUR_BEGIN + "\n" + "\n".join(tour.lines) + "\n" + TOUR_END + "\n"
    if TOUR_BEGIN in text:
        head, rest = text.split(TOUR_BEGIN, 1)
        text = head + fragment + rest.split(TOUR_END + "\n", 1)[1]
    else:
        text = text.rstrip("\n") + "\n\n" + fragment
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
