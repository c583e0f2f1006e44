"""Title screen: backdrop, water shimmer frames, the girl, her blink, the fish and the title."""

import math
import random

from character import FRAMINGS, REGIONS, character_svg, closed_eyes, overlay
from common import (AQUA, CORAL, PINK, SUN, WHITE, Ids, bubble, circle, doc, ellipse, fish, group, lin,
                    line_of, path, rect, sea_background, shade, star, style, text)

F = FRAMINGS["title"]


def _water_frame(k):
    """Soft caustic light, drifting a little each frame; mostly transparent."""
    rnd = random.Random(21)
    body = ""
    for i in range(16):
        x, y = rnd.uniform(0, 768), rnd.uniform(0, 1024)
        r = rnd.uniform(60, 140)
        dx = 18 * math.sin((k + i) * 1.25)
        body += ellipse(x + dx, y, r, r * 0.35, style("none", WHITE, 5, 0.13), rnd.uniform(-20, 20))
    return doc(768, 1024, body)


def _title_text():
    ids = Ids("tt")
    w, h = 620, 240
    body = (ellipse(w / 2, h / 2 + 10, 300, 100, style(lin(ids, [(0, "#ffffff", 0.55), (1, "#bff3ff", 0.35)])))
            + text(w / 2, h / 2 + 30, "Shellbright", 92, lin(ids, [(0, "#ffe680"), (1, "#ff8fc0")]), "#c2467e", 12)
            + star(ids, 70, 60, 26, SUN) + star(ids, w - 66, 70, 22, PINK)
            + bubble(w - 110, 190, 14) + bubble(100, 190, 10))
    return doc(w, h, body, ids.text())


def assets():
    ids = Ids("bg")
    bg = sea_background(ids, 768, 1024, seed=2)
    out = [("mainscreenbg.png", 768, 1024, doc(768, 1024, bg, ids.text()), "full screen")]
    for k in range(1, 6):
        out.append(("mainwater_anim0%d.png" % k, 768, 1024, _water_frame(k),
                    "full screen light shimmer laid over the backdrop"))
    out.append((F.file, F.width, F.height, character_svg("title"),
                "440 x 620 at (384, 385): waist up, between the title and the play button"))
    ids = Ids("ce")
    w, h, svg = overlay(F, F.centre, closed_eyes(F, ids), REGIONS["title"]["eyes"], ids.text())
    out.append(("ms_closeeye.png", w, h, svg, "her closed eyes, centred on the character's own position"))
    ids = Ids("fi")
    out.append(("ms_fish.png", 130, 86, doc(130, 86, fish(ids, 65, 46, 112, CORAL), ids.text()),
                "a friendly fish crossing the screen"))
    out.append(("title.png", 620, 240, _title_text(), "620 x 240 at (392, 815), above the girl"))
    return out
