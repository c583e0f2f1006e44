"""Title screen: backdrop, water shimmer frames, the girl, her blink, the fish and the title."""

import math
import random

from character import FRAMINGS, REGIONS, character_svg, closed_eyes, overlay
from common import (CORAL, PINK, SUN, WHITE, Ids, bubble, doc, ellipse, f2, fish, lin, path, rect,
                    sea_background, star, style, text)

F = FRAMINGS["title"]


# The shimmer is a net of caustic light: cells around seed points that each
# circle a few px over the five frames, so the net ripples without jumping and
# frame 5 leads smoothly back into frame 1 (the frames cycle every 0.1 s).
WATER_FRAMES = 5
_CELL_DRIFT = 3.5  # px each seed point circles by: a quiver, not a jump


def _voronoi_cell(p, others, box):
    """The cell of p among `others`, clipped to box (x0, y0, x1, y1): a polygon."""
    x0, y0, x1, y1 = box
    poly_pts = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    for q in others:
        mx, my = (p[0] + q[0]) / 2.0, (p[1] + q[1]) / 2.0
        nx, ny = q[0] - p[0], q[1] - p[1]
        inside = lambda v: (v[0] - mx) * nx + (v[1] - my) * ny <= 0  # noqa: E731
        out = []
        for i, a in enumerate(poly_pts):
            b = poly_pts[(i + 1) % len(poly_pts)]
            if inside(a):
                out.append(a)
            if inside(a) != inside(b):
                da = (a[0] - mx) * nx + (a[1] - my) * ny
                db = (b[0] - mx) * nx + (b[1] - my) * ny
                t = da / (da - db)
                out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
        poly_pts = out
        if not poly_pts:
            break
    return poly_pts


def _rounded_cell(poly_pts, centre, shrink):
    """The cell drawn shrunk towards its seed with its corners rounded off: the
    softly bent light line of a caustic."""
    cx, cy = centre
    p = [(cx + (x - cx) * shrink, cy + (y - cy) * shrink) for x, y in poly_pts]
    mids = [((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0) for a, b in zip(p, p[1:] + p[:1])]
    d = "M%s,%s " % (f2(mids[-1][0]), f2(mids[-1][1]))
    for corner, mid in zip(p, mids):
        d += "Q%s,%s %s,%s " % (f2(corner[0]), f2(corner[1]), f2(mid[0]), f2(mid[1]))
    return d + "Z"


def _water_seeds():
    rnd = random.Random(21)
    seeds = []
    step = 118
    for row in range(-1, 1024 // step + 2):
        for col in range(-1, 768 // step + 2):
            x = (col + 0.5 + (0.5 if row % 2 else 0)) * step + rnd.uniform(-32, 32)
            y = (row + 0.5) * step * 0.86 + rnd.uniform(-28, 28)
            seeds.append((x, y, rnd.uniform(0, 2 * math.pi)))
    return seeds


def _water_frame(k):
    """Frame k (1..5) of the caustic shimmer; mostly transparent, brightest
    near the surface, every frame as bright as the others."""
    ids = Ids("wa")
    phase = 2 * math.pi * (k - 1) / WATER_FRAMES
    seeds = [(x + _CELL_DRIFT * math.cos(phase + a), y + _CELL_DRIFT * math.sin(phase + a))
             for x, y, a in _water_seeds()]
    box = (-120, -120, 888, 1144)
    body = ""
    for i, s in enumerate(seeds):
        near = [q for j, q in enumerate(seeds) if j != i and abs(q[0] - s[0]) < 260 and abs(q[1] - s[1]) < 260]
        cell = _voronoi_cell(s, near, box)
        if len(cell) >= 3:
            body += path(_rounded_cell(cell, s, 0.93), "")
    blur = ids.new("b")
    fade = lin(ids, [(0, WHITE, 0.34), (0.5, WHITE, 0.2), (1, WHITE, 0.12)])
    mask = ids.new("m")
    ids.defs.append('<filter id="%s" x="-5%%" y="-5%%" width="110%%" height="110%%">'
                    '<feGaussianBlur stdDeviation="2.4"/></filter>' % blur)
    ids.defs.append('<mask id="%s">%s</mask>' % (mask, rect(0, 0, 768, 1024, 0, style(fade))))
    net = '<g fill="none" stroke="%s" stroke-width="7" stroke-linejoin="round" filter="url(#%s)">%s</g>' % (
        WHITE, blur, body)
    return doc(768, 1024, '<g mask="url(#%s)">%s</g>' % (mask, net), ids.text())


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
    for k in range(1, WATER_FRAMES + 1):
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
