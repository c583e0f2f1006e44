#!/usr/bin/env python3
"""Writes tests/e2e/game_playthrough.script: the makeup's playthrough (the spa
from the title, then the makeup: tests/makeup_e2e/make_makeup_script.py), then
the dress-up (every category, one locked item unlocked through its badge), the
show stage (every background, camera mode, every zoom level, a snapshot) and
home to the title. It also writes the same game, with a shot of every screen,
into tests/e2e/tour.script after the spa's strokes (between this game's marker
lines). Run it again after changing a step:

    python3 tests/game_e2e/make_game_script.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e")
sys.path.insert(0, os.path.join(HERE, "..", "makeup_e2e"))
import make_makeup_script as makeup_steps  # noqa: E402

I5 = makeup_steps.I5

# --- the dress-up, in its layer's units (sx = sy = 1) ------------------------
# The lists' inner areas start at their tops, 130 below the layer's origin;
# cells are counted down from the inner area's top (840).
def main_button(c, scrolled=False):
    return (62, -130 + 780 - 120 * (c - 1) + (397 if scrolled else 0))


def dress_item(j):
    return (687, -130 + 787.5 - 105 * (j - 1))


# Lifts the main list to its end (397 more than the view) so categories 5-7 show.
MAIN_SCROLL_FROM, MAIN_SCROLL_TO = (62, 300), (62, 700)
# What each category gets: (category, item); top 3 is locked on a first run.
OUTFIT = [(1, 3), (2, 2), (3, 1), (4, 1), (5, 1), (6, 1), (7, 2)]
LOCKED_OUTFIT = (1, 3)
DRESSUP_NEXT = (710, 850 + I5)

# --- the show stage, in its layer's units ----------------------------------------
BG_BUTTON = (710, 855 + I5)
BACK_BUTTON = (55, 855 + I5)   # and the home button, in the same place
CAMERA_MODE = (111, 74)
ZOOM_ROLL = (50, 81)
SHUTTER = (385, 40)
# The photo settles at 0.7 about the middle: its close button at (w - 40, h - 40).
SHOW_CLOSE = (384 + (728 - 384) * 0.7, 512 + (984 - 512) * 0.7)


class TourScript(makeup_steps.Script):
    """Numbers its shots on from the tour's spa, and takes the tour's moments."""

    def __init__(self, first):
        super().__init__()
        self.number = first

    def shot(self, name):
        self.cmd(f"shot {self.number:02d}-{name.replace('_', '-')}.png")
        self.number += 1

    def moment(self, name):
        self.shot(name)


def dressup(s):
    s.say("The dress-up: every category, the top's item 3 unlocked through its badge.")
    for c, j in OUTFIT:
        if c == 5:
            s.say("The main list lifted to show the last categories.")
            a, b = makeup_steps.window(MAIN_SCROLL_FROM), makeup_steps.window(MAIN_SCROLL_TO)
            s.cmd(f"drag {a[0]:.1f} {a[1]:.1f} {b[0]:.1f} {b[1]:.1f} 0.5")
            s.wait(0.3)
        s.tap(main_button(c, scrolled=c >= 5))
        s.wait(1.1)
        if (c, j) == LOCKED_OUTFIT:
            s.tap(dress_item(j))  # the badge over it
            s.wait(0.3)
        s.tap(dress_item(j))
        s.wait(0.5)
        if c == 1:
            s.moment("dressup-panel")
    s.say("The gift flies in with the bracelets; then dressed.")
    s.wait(5)
    s.shot("dressup_dressed")
    s.say("On to the show stage.")
    s.tap(DRESSUP_NEXT)
    s.wait(2)


def show(s):
    s.say("The show stage: every background, the last tap back to the first.")
    s.moment("show-bg1")
    for n in (2, 3, 4, 1):
        s.tap(BG_BUTTON)
        s.wait(0.5)
        s.cmd(f"dump show_bg{n}.json")
        if n != 1:
            s.moment(f"show-bg{n}")
    s.say("Camera mode, then the roll turned down a step at a time to the top zoom.")
    s.tap(CAMERA_MODE)
    s.wait(0.6)
    for level in (1, 2, 3):
        s.point("down", (ZOOM_ROLL[0], ZOOM_ROLL[1] + 20))
        s.point("move", (ZOOM_ROLL[0], ZOOM_ROLL[1] + 10))
        s.point("up", (ZOOM_ROLL[0], ZOOM_ROLL[1] + 10))
        s.wait(0.45)
        s.cmd(f"dump show_zoom{level}.json")
    s.say("The snapshot, of what was just seen; then closed.")
    s.shot("show_zoom3")
    s.tap(SHUTTER)
    s.wait(1.5)
    s.shot("show_photo")
    s.tap(SHOW_CLOSE)
    s.wait(0.5)
    s.cmd("globals game_globals.json")
    s.say("Out of camera mode, then home.")
    s.tap(BACK_BUTTON)
    s.wait(0.5)
    s.tap(BACK_BUTTON)
    s.wait(9)
    s.moment("home")


def rest_of_game(s):
    makeup_steps.makeup(s)
    dressup(s)
    show(s)


TOUR_BEGIN = "# --- the rest of the game, written by tests/game_e2e/make_game_script.py ---"
TOUR_END = "# --- end of the game ---"
SPA_END = "# --- end of the spa strokes ---"


def main():
    s = makeup_steps.Script()
    s.lines = ["# The whole game played by finger: title, spa, makeup, dress-up, show stage, home.",
               "# Written by tests/game_e2e/make_game_script.py; change the steps there."]
    makeup_steps.spa(s)
    rest_of_game(s)
    with open(os.path.join(E2E, "game_playthrough.script"), "w") as f:
        f.write("\n".join(s.lines) + "\n")

    path = os.path.join(E2E, "tour.script")
    with open(path) as f:
        text = f.read()
    if TOUR_BEGIN in text:
        text = text[:text.index(TOUR_BEGIN)] + text[text.index(TOUR_END) + len(TOUR_END) + 1:]
    shots = [line for line in text.splitlines() if line.startswith("shot ")]
    tour = TourScript(first=len(shots) + 1)
    rest_of_game(tour)
    fragment = TOUR_BEGIN + "\n" + "\n".join(tour.lines).lstrip("\n") + "\n" + TOUR_END + "\n"
    cut = text.index(SPA_END) + len(SPA_END) + 1
    with open(path, "w") as f:
        f.write(text[:cut] + fragment + text[cut:])


if __name__ == "__main__":
    main()
