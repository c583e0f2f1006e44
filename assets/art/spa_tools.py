"""The spa tray, its seventeen tray tools, the ten tools in the hand and the hint hand.

Each tool is drawn once, on the canvas of its tool in the hand, with its working
end where that tool's collider lands: up and to the left of the finger for the
tools anchored near their lower right corner. The tray shows the same drawing
scaled up to fill its own image, so a child sees the tool she will hold.
"""

import math

from character import FEATURES
from common import (AQUA, LILAC, MINT, PINK, SUN, WHITE, Ids, circle, crescent, doc, ellipse, f2, group, lin,
                    line_of, path, rad, rect, shade, cheek_patch, soft_fill, sparkle, style)


def _capsule(x0, y0, x1, y1, width, st):
    """A rounded bar from one point to another."""
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    length = math.hypot(x1 - x0, y1 - y0)
    return group(rect(0, -width / 2.0, length, width, width / 2.0, st),
                 "translate(%s %s) rotate(%s)" % (f2(x0), f2(y0), f2(ang)))


# --- the tools, each on its canvas (w, h) with a box around what is drawn -------------


def _jar(ids, content):
    """An open jar heaped with what it holds: foam, green clay or pink powder (120 x 110)."""
    colour, lid, heap = {"foam": ("#bfefff", AQUA, WHITE), "clay": ("#c8f2c0", MINT, "#9fdc9a"),
                         "powder": ("#ffd6e6", PINK, "#ffc2da")}[content]
    body = ""
    if content == "foam":
        for x, y, r in ((40, 36, 15), (62, 28, 19), (84, 36, 15), (52, 18, 11), (74, 14, 10), (28, 42, 9),
                        (96, 42, 9)):
            body += circle(x, y, r, style(soft_fill(ids, WHITE), "#a9dcef", 2.5))
        body += circle(58, 22, 4, style(WHITE)) + circle(100, 24, 5, style("#eafaff", "#a9dcef", 1.5))
    else:
        body += path("M14,46 C18,24 40,12 60,12 C80,12 102,24 106,46 Z",
                     style(soft_fill(ids, heap), line_of(heap), 3))
        if content == "clay":
            body += path("M40,34 Q60,20 80,34", style("none", shade(heap, 0.4), 4))
            body += "".join(circle(x, y, 3, style("#b5e6ad")) for x, y in ((32, 40), (88, 38), (60, 26)))
        else:
            body += sparkle(44, 30, 7) + sparkle(76, 26, 5) + sparkle(62, 38, 4)
    body += (rect(8, 40, 104, 16, 8, style(soft_fill(ids, lid), line_of(lid), 3))
             + rect(14, 52, 92, 54, 16, style(soft_fill(ids, colour), line_of(colour), 3))
             + rect(22, 60, 10, 36, 5, style(WHITE, opacity=0.55))
             + circle(62, 79, 15, style(WHITE, line_of(colour), 2.5)))
    if content == "foam":
        body += circle(58, 80, 6, style("#dff6ff", "#7fc8e0", 2)) + circle(67, 75, 4, style("#dff6ff", "#7fc8e0", 1.5))
    elif content == "clay":
        body += path("M54,86 Q54,72 68,70 Q70,84 54,86 Z", style(MINT, line_of(MINT), 2))
    else:
        body += path("M62,88 C50,80 52,70 58,72 C60,72 62,75 62,76 C62,75 64,72 66,72 C72,70 74,80 62,88 Z",
                     style(PINK, line_of(PINK), 1.5))
    return body, (6, 2, 114, 108)


def _brush(ids, colour):
    """Round scrub brush (180 x 180): bristles at (74, 44), where it scrubs; handle to the finger."""
    body = (_capsule(84, 72, 168, 166, 26, style(soft_fill(ids, colour), line_of(colour), 3))
            + _capsule(132, 126, 156, 152, 24, style(soft_fill(ids, PINK), line_of(PINK), 3))
            + circle(72, 50, 44, style(soft_fill(ids, WHITE), "#8fcfe2", 3.5))
            + circle(72, 50, 34, style("#dff6ff", "#b5e3ef", 2)))
    for i, (x, y) in enumerate((dx, dy) for dy in range(-24, 25, 12) for dx in range(-24, 25, 12)):
        if (x * x + y * y) <= 30 * 30:
            body += circle(72 + x, 50 + y, 4.5, style("#7fd6f0", "#4fb3d6", 1.5))
    body += (circle(40, 16, 8, style("#ffffff", "#a9dcef", 2)) + circle(24, 34, 6, style("#ffffff", "#a9dcef", 2))
             + circle(54, 8, 5, style("#ffffff", "#a9dcef", 1.5)))
    return body, (14, 0, 178, 178)


def _shower(ids):
    """Hand shower (170 x 200): its head faces up at the face, the finger near (119, 60)."""
    metal = "#c8d6e0"
    body = ""
    for i, x in enumerate((58, 78, 98, 118, 138)):
        body += path("M%s,30 L%s,%s" % (f2(x), f2(x - 6 + i * 3), f2(8 - (i % 2) * 4)),
                     style("none", "#5cc3ea", 5, 0.9))
    body += (_capsule(112, 70, 146, 192, 30, style(soft_fill(ids, AQUA), line_of(AQUA), 3))
             + _capsule(108, 52, 116, 84, 22, style(soft_fill(ids, metal), "#8aa0b0", 3))
             + ellipse(98, 46, 56, 26, style(soft_fill(ids, "#dfe9f0"), "#8aa0b0", 3.5))
             + ellipse(98, 40, 46, 16, style("#f4f9fc", "#a8bccb", 2)))
    for x, y in ((72, 40), (86, 36), (100, 34), (114, 36), (128, 40), (80, 46), (98, 44), (116, 46)):
        body += circle(x, y, 3.2, style("#4fb3d6"))
    body += rect(120, 110, 8, 50, 4, style(WHITE, opacity=0.5))
    return body, (38, 2, 162, 198)


def _towel(ids, colour):
    """A folded towel (150 x 120) under the finger; its top edge wipes."""
    dark = line_of(colour)
    body = (rect(8, 26, 134, 86, 16, style(soft_fill(ids, colour), dark, 3))
            + rect(8, 26, 134, 34, 16, style(soft_fill(ids, shade(colour, 0.25)), dark, 3))
            + path("M14,60 Q75,70 136,60", style("none", dark, 3, 0.6))
            + rect(8, 78, 134, 8, 4, style(WHITE, opacity=0.85))
            + rect(8, 92, 134, 5, 2.5, style(WHITE, opacity=0.7))
            + "".join(path("M%s,111 L%s,117" % (f2(x), f2(x)), style("none", dark, 3)) for x in range(20, 136, 12))
            + ellipse(40, 38, 18, 5, style(WHITE, opacity=0.55), -6))
    return body, (6, 22, 144, 119)


def _steamer(ids):
    """Facial steamer (130 x 170) held at its base; the steam leaves its funnel near (65, 36)."""
    body = ""
    for x, y, r in ((50, 26, 15), (70, 18, 17), (88, 30, 13), (62, 36, 12), (38, 36, 10)):
        body += circle(x, y, r, style("#ffffff", "#b9d8ee", 2.5, 0.95))
    body += (path("M40,56 L90,56 L76,84 L54,84 Z", style(soft_fill(ids, WHITE), "#b8a0e0", 3))
             + rect(54, 82, 22, 22, 6, style(soft_fill(ids, WHITE), "#b8a0e0", 3))
             + path("M16,166 C10,128 28,100 65,100 C102,100 120,128 114,166 Z",
                    style(soft_fill(ids, LILAC), line_of(LILAC), 3.5))
             + circle(65, 136, 13, style(soft_fill(ids, PINK), line_of(PINK), 3))
             + path("M65,127 L65,136", style("none", WHITE, 3))
             + ellipse(38, 120, 8, 13, style(WHITE, opacity=0.45), 30))
    return body, (12, 2, 118, 168)


def _popper(ids):
    """Pimple wand (170 x 150): a little loop at (29, 45), the handle under the finger (119, 120)."""
    body = (_capsule(37, 51, 78, 82, 7, style("#dfe7ee", "#8a98a8", 2.5))
            + circle(29, 45, 11, style("none", "#8a98a8", 6))
            + circle(29, 45, 11, style("none", "#e8eef4", 3))
            + _capsule(72, 78, 162, 144, 20, style(soft_fill(ids, SUN), line_of(SUN), 3))
            + _capsule(104, 101, 136, 125, 22, style(soft_fill(ids, PINK), line_of(PINK), 3))
            + sparkle(52, 26, 8, SUN))
    return body, (12, 14, 168, 150)


def _tube(ids):
    """Cream tube (190 x 180): a dab of cream at its nozzle (32, 24); crimped end past the finger."""
    blue = "#bfefff"
    body = (group(rect(0, -26, 116, 52, 16, style(soft_fill(ids, blue), "#6cc7e6", 3))
                  + rect(108, -30, 22, 60, 5, style(soft_fill(ids, "#9fe0f2"), "#6cc7e6", 3))
                  + "".join(path("M%s,-26 L%s,26" % (f2(x), f2(x)), style("none", "#6cc7e6", 2)) for x in (114, 120, 126))
                  + rect(-28, -15, 30, 30, 8, style(soft_fill(ids, PINK), line_of(PINK), 3))
                  + rect(-38, -8, 12, 16, 4, style(soft_fill(ids, PINK), line_of(PINK), 2.5))
                  + rect(14, -18, 70, 8, 4, style(WHITE, opacity=0.6))
                  + path("M52,16 C40,8 42,-2 48,0 C50,0 52,3 52,4 C52,3 54,0 56,0 C62,-2 64,8 52,16 Z",
                         style(PINK, line_of(PINK), 1.5)),
                  "translate(66 60) rotate(45)")
            + circle(32, 26, 11, style(soft_fill(ids, WHITE), "#c9dfe8", 2.5))
            + circle(29, 23, 3.5, style(WHITE)))
    return body, (18, 12, 186, 176)


def _tweezers(ids, closed):
    """Tweezers (150 x 130): tips at (30, 29), the joint past the finger (120, 104)."""
    jx, jy, tx, ty = 138, 120, 30, 29
    ax, ay = tx - jx, ty - jy
    n = math.hypot(ax, ay)
    ux, uy = ax / n, ay / n
    px, py = -uy, ux
    gap = 1.5 if closed else 9
    body = ""
    for s in (-1, 1):
        # Each arm: wide at the joint, bowed out in the middle, narrow at the tip.
        mid = (jx + ax * 0.5 + px * s * (gap + 8), jy + ay * 0.5 + py * s * (gap + 8))
        tip = (tx + px * s * gap, ty + py * s * gap)
        base_o = (jx + px * s * 9, jy + py * s * 9)
        base_i = (jx + px * s * 1, jy + py * s * 1)
        d = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
            f2(base_o[0]), f2(base_o[1]), f2(mid[0] + px * s * 5), f2(mid[1] + py * s * 5),
            f2(tip[0] + px * s * 2.5), f2(tip[1] + py * s * 2.5), f2(tip[0] - px * s * 1.5), f2(tip[1] - py * s * 1.5),
            f2(mid[0] - px * s * 4), f2(mid[1] - py * s * 4), f2(base_i[0]), f2(base_i[1]))
        body += path(d, style(soft_fill(ids, "#d6dee8"), "#7f8fa2", 2.5))
        g0 = (jx + ax * 0.22 + px * s * (gap * 0.4 + 9), jy + ay * 0.22 + py * s * (gap * 0.4 + 9))
        g1 = (jx + ax * 0.48 + px * s * (gap * 0.7 + 11), jy + ay * 0.48 + py * s * (gap * 0.7 + 11))
        body += _capsule(g0[0], g0[1], g1[0], g1[1], 9, style(soft_fill(ids, PINK), line_of(PINK), 2))
    body += circle(jx, jy, 8, style(soft_fill(ids, "#c0cad6"), "#7f8fa2", 2.5))
    return body, (18, 16, 149, 129)


def _puff(ids):
    """Powder puff (140 x 120) centred under the finger."""
    body = ""
    for k in range(16):
        a = 2 * math.pi * k / 16
        body += circle(70 + math.cos(a) * 56, 68 + math.sin(a) * 40, 11, style("#ffd0e2", "#f0a3c4", 2.5))
    body += (ellipse(70, 68, 58, 42, style(soft_fill(ids, "#ffd8e8")))
             + ellipse(70, 68, 40, 27, style("#ffe6f0", "#f7bcd5", 2))
             + path("M26,44 Q70,26 114,44", style("none", line_of(LILAC), 15))
             + path("M26,44 Q70,26 114,44", style("none", LILAC, 10))
             + path("M58,30 Q70,10 82,30", style("none", line_of(LILAC), 9))
             + path("M58,30 Q70,10 82,30", style("none", shade(LILAC, 0.2), 5))
             + sparkle(52, 74, 7) + sparkle(88, 66, 6) + sparkle(70, 86, 5)
             + ellipse(44, 58, 9, 5, style(WHITE, opacity=0.6), -20))
    return body, (2, 8, 138, 120)


def _spray(ids):
    """Spray bottle (150 x 250) with its nozzle at (57, 220) from the bottom left, where the mist leaves."""
    h = 250
    ny = h - 220
    body = (rect(36, ny + 30, 80, h - ny - 40, 20, style(soft_fill(ids, AQUA), line_of(AQUA), 3))
            + rect(46, ny + 2, 40, 32, 6, style(soft_fill(ids, "#f0f0f8"), "#aab", 3))
            + rect(40, ny - 6, 26, 14, 5, style("#ff8fc0", line_of("#ff8fc0"), 2))
            + rect(50, ny + 60, 12, 80, 6, style(WHITE, opacity=0.45))
            + circle(84, ny + 120, 20, style(WHITE, line_of(AQUA), 2.5))
            + sparkle(84, ny + 120, 13, "#ffb3d6")
            + circle(34, ny - 6, 4, style("#dff6ff", "#9fdcef", 1.5)) + circle(22, ny - 14, 3, style("#dff6ff")))
    return body, (16, ny - 18, 118, h - 8)


def _spray_stout(ids, w, h):
    """The spray bottle for the tray: the same bottle, shorter and rounder, so it fills its spot."""
    sx, sy = w / 110.0, h / 120.0
    body = (rect(14, 40, 82, 76, 22, style(soft_fill(ids, AQUA), line_of(AQUA), 3))
            + rect(34, 18, 40, 26, 6, style(soft_fill(ids, "#f0f0f8"), "#aab", 3))
            + rect(24, 10, 28, 13, 5, style("#ff8fc0", line_of("#ff8fc0"), 2))
            + rect(24, 52, 10, 50, 5, style(WHITE, opacity=0.45))
            + circle(62, 80, 19, style(WHITE, line_of(AQUA), 2.5))
            + sparkle(62, 80, 12, "#ffb3d6")
            + circle(14, 12, 4, style("#dff6ff", "#9fdcef", 1.5)) + circle(6, 22, 3, style("#dff6ff", "#9fdcef", 1)))
    return group(body, "scale(%s %s)" % ("%.4f" % sx, "%.4f" % sy))


def _plate(ids, w, h):
    # Lilac, so both the mint pads and the pale aqua patches stand out on it.
    return (rect(4, h * 0.12, w - 8, h * 0.8, 26, style(soft_fill(ids, "#eee4ff"), "#bda6ea", 3))
            + rect(14, h * 0.18, w - 28, h * 0.14, 7, style(WHITE, opacity=0.5)))


# kind: (canvas size, drawing)
KINDS = {
    "jar_foam": ((120, 110), lambda ids: _jar(ids, "foam")),
    "jar_clay": ((120, 110), lambda ids: _jar(ids, "clay")),
    "jar_powder": ((120, 110), lambda ids: _jar(ids, "powder")),
    "brush": ((180, 180), lambda ids: _brush(ids, AQUA)),
    "brush2": ((180, 180), lambda ids: _brush(ids, MINT)),
    "shower": ((170, 200), _shower),
    "towel": ((150, 120), lambda ids: _towel(ids, PINK)),
    "steamer": ((130, 170), _steamer),
    "popper": ((170, 150), _popper),
    "tube": ((190, 180), _tube),
    "tweezers": ((150, 130), lambda ids: _tweezers(ids, False)),
    "puff": ((140, 120), _puff),
    "spray": ((150, 250), _spray),
}


def _tool(ids, kind, w, h):
    """The kind's drawing on a w x h image: as drawn on its own canvas, else scaled to fill it."""
    if kind == "plate":
        return _plate(ids, w, h)
    if kind == "spray" and (w, h) != KINDS["spray"][0]:
        return _spray_stout(ids, w, h)
    (cw, ch), draw = KINDS[kind]
    body, (x0, y0, x1, y1) = draw(ids)
    if (w, h) == (cw, ch):
        return body
    pad = 3
    f = min((w - 2 * pad) / float(x1 - x0), (h - 2 * pad) / float(y1 - y0))
    tx = (w - (x1 - x0) * f) / 2 - x0 * f
    ty = (h - (y1 - y0) * f) / 2 - y0 * f
    return group(body, "translate(%s %s) scale(%s)" % (f2(tx), f2(ty), "%.4f" % f))


# Tray tools: number, kind, size. Tools 8 and 12 are plates for two icons each
# (their icons sit at x 80/161 and 90/176, y 48).
TRAY = [
    (1, "jar_foam", 120, 110), (2, "brush", 130, 110), (3, "shower", 120, 120), (4, "towel", 130, 100),
    (5, "steamer", 110, 120), (6, "popper", 120, 110), (7, "tube", 130, 110), (8, "plate", 242, 96),
    (9, "tweezers", 110, 110), (10, "jar_clay", 120, 110), (11, "brush2", 130, 110), (12, "plate", 266, 96),
    (13, "shower", 120, 120), (14, "towel", 130, 100), (15, "jar_powder", 120, 110), (16, "puff", 120, 110),
    (17, "spray", 110, 120),
]

# Use tools: number, kind, size, why (anchor and collider from the tool rules).
USE = [
    (1, "brush", 180, 180, "the brush head lies up-left of the finger (anchor 0.8, 0.2), where it scrubs"),
    (2, "shower", 170, 200, "hand shower held near its top right (anchor 0.7, 0.7), spraying up at the face"),
    (3, "towel", 150, 120, "a folded towel under the finger; it wipes 50 above it"),
    (4, "steamer", 130, 170, "steamer held at its base (0.5, 0.2); the steam rises 100 above"),
    (5, "popper", 170, 150, "wand tip up-left of the finger where the collider is (-90, +75)"),
    (6, "tube", 190, 180, "tube nozzle up-left of the finger at the collider (-120, +120)"),
    (7, "tweezers", 150, 130, "tweezer tips up-left of the finger at the collider (-90, +75)"),
    (8, "brush2", 180, 180, "the second scrub brush, like tool 1"),
    (9, "puff", 140, 120, "powder puff centred under the finger"),
    (10, "spray", 150, 250, "spray bottle with its nozzle at (57, 220), where the spray emitter sits"),
]


def _hand():
    """Pointing hand; the fingertip is at (-26, +36) from its centre, where the hints aim."""
    w, h = 100, 120
    tip = (50 - 26, 60 - 36)
    st = style("#ffe1cf", "#e0a488", 3)
    body = group(rect(tip[0] - 9, tip[1] - 4, 18, 52, 9, st)
                 + rect(tip[0] - 4, tip[1] + 36, 58, 56, 22, st)
                 + rect(tip[0] + 10, tip[1] + 30, 14, 28, 7, st) + rect(tip[0] + 24, tip[1] + 32, 14, 28, 7, st)
                 + rect(tip[0] + 38, tip[1] + 36, 13, 26, 6, st),
                 "rotate(-20 %s %s)" % (f2(tip[0]), f2(tip[1])))
    return doc(w, h, body)


def _kaku_icon(i):
    """The cheek patch itself, small: what the icon puts on the face."""
    ids = Ids("k%d" % i)
    return doc(80, 80, cheek_patch(ids, 40, 40, 0.72), ids.text())


# The pads settle at (286, 461) and (452, 461) on 80 x 58 images, so image row 0 is
# design y 490 and the eye sits 3 rows below the top edge.
PAD_SPOTS = {1: ("eye_l", 286), 2: ("eye_r", 452)}


def _eye_pad(i):
    """A mint gel pad tucked under the lower lid, over the dark circle there.

    Tips 38 either side of the eye and 18 under its middle; the upper edge dips
    15 more, to the lid, flatter than the eye so a sliver of skin shows at its
    ends; the lower one 41 more, to row 57."""
    ids = Ids("e%d" % i)
    key, spot_x = PAD_SPOTS[i]
    ex, ey = FEATURES["spa"][key]
    x = ex - (spot_x - 40)
    top = 490 - ey + 18
    gel = lin(ids, [(0, "#c9f7e4", 0.97), (0.55, "#8fe8c4", 0.97), (1, "#6fd8b0", 0.97)])
    body = (crescent(x, top, 38, 15, 41, style(gel, "#4fbf94", 2.5))
            + crescent(x, top + 3, 31, 15, 21, style("none", WHITE, 2.5, 0.8))
            + ellipse(x - 17, top + 25, 6, 3, style(WHITE, opacity=0.8), 30)
            + circle(x + 14, top + 28, 2.2, style(WHITE, opacity=0.75))
            + circle(x + 22, top + 21, 1.6, style(WHITE, opacity=0.75))
            + sparkle(x + 1, top + 31, 5))
    return doc(80, 58, body, ids.text())


def _tray():
    """The tray: a bed the tools stand on and a pearl-trimmed front below them.

    Stretched 1.65 tall at (384, 5) and squashed 0.8 with the screen, so image
    row r is design y 5 + (110 - r) * 1.65: the bed (rows 12-96) holds every
    tool spot (y 73-131), the front (rows 96-212) fills what lies under them, and
    pearls are drawn 1.32 times wider than tall to look round."""
    ids = Ids("t")
    body = (rect(6, 12, 756, 200, 40, style(lin(ids, [(0, "#fff6fb"), (1, "#ffd6ea")]), "#f5a3c8", 5))
            + rect(24, 22, 720, 24, 12, style(WHITE, opacity=0.55))
            + path("M8,112 Q8,96 40,96 L728,96 Q760,96 760,112 L760,172 Q760,210 722,210 L46,210 Q8,210 8,172 Z",
                   style(lin(ids, [(0, "#ffc9e1"), (1, "#f7a3c9")]), "#ee8fbb", 5))
            + rect(30, 101, 708, 7, 3.5, style(WHITE, opacity=0.6)))
    for i in range(11):
        x = 64 + i * 64
        body += (ellipse(x, 140, 13, 9.8, style(rad(ids, [(0, WHITE), (0.7, "#ffeaf3"), (1, "#f9c6dc")],
                                                     cx=0.38, cy=0.35), "#e98bb6", 2.5))
                 + ellipse(x - 4, 137, 4, 2.4, style(WHITE, opacity=0.9)))
    return doc(768, 220, body, ids.text())


def assets():
    out = []
    for n, kind, w, h in TRAY:
        ids = Ids("pt%d" % n)
        out.append(("spa_PanelTool_%d.png" % n, w, h, doc(w, h, _tool(ids, kind, w, h), ids.text()),
                    "%d x %d: one tray tool, fits its spot in the tray%s" % (
                        w, h, "; a plate holding the two icons" if kind == "plate" else "")))
    for n, kind, w, h, why in USE:
        ids = Ids("ut%d" % n)
        out.append(("spa_useTool_%d.png" % n, w, h, doc(w, h, _tool(ids, kind, w, h), ids.text()), why))
    ids = Ids("ut71")
    out.append(("spa_useTool_7_1.png", 150, 130, doc(150, 130, _tweezers(ids, True)[0], ids.text()),
                "the tweezers pinched shut, the second frame of a pluck"))
    out.append(("handhint.png", 100, 120, _hand(), "a pointing hand whose fingertip is 26 left and 36 above its "
                                                   "centre, where the hint targets point"))
    for i in (1, 2):
        out.append(("panel_kaku_%d.png" % i, 80, 80, _kaku_icon(i),
                    "80 px: two icons 86 apart on tray tool 12"))
        out.append(("panel_eyedark_%d.png" % i, 80, 58, _eye_pad(i),
                    "80 x 58: an under-eye pad; it is both the tray icon (81 apart on tool 8) and the pad "
                    "laid under the eye at (286/452, 461)"))
    out.append(("sapPanel.png", 768, 220, _tray(),
                "768 x 220, stretched 1.65 tall at (384, 5): the tray rises to y 170, behind every tool spot; "
                "its front below y 30 fills the strip under the tools"))
    return out
