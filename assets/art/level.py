"""Activity selection: backdrop, frame and the three activity buttons."""

import math

from common import (AQUA, LILAC, PINK, SUN, WHITE, Ids, circle, doc, ellipse, f2, group, lin, line_of, path,
                    rad, rect, sea_background, shade, soft_fill, sparkle, star, style)


def _frame():
    ids = Ids("fr")
    w, h = 700, 820
    body = (rect(10, 10, w - 20, h - 20, 60, style(lin(ids, [(0, "#ffffff", 0.45), (1, "#dff8ff", 0.3)]),
                                                  "#ffb3d6", 14))
            + rect(30, 30, w - 60, h - 60, 46, style("none", WHITE, 4, 0.7)))
    # The top corners are where the home and more-games buttons sit, so the
    # frame's stars keep to the bottom corners and a shell marks the top.
    for x, y in ((40, h - 40), (w - 40, h - 40)):
        body += star(ids, x, y, 30, SUN)
    body += _scallop(ids, w / 2, 44, 34, PINK)
    return doc(w, h, body, ids.text())


def _scallop(ids, cx, hinge_y, r, colour):
    """A small scallop shell, hinge at the bottom."""
    top = hinge_y - r * 1.1
    d = "M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (f2(cx), f2(hinge_y), f2(cx - r), f2(top + r * 0.45), f2(r), f2(r * 0.8),
                                                 f2(cx + r), f2(top + r * 0.45))
    out = path(d, style(soft_fill(ids, colour), line_of(colour), 3))
    for k in (-0.55, -0.2, 0.2, 0.55):
        out += path("M%s,%s L%s,%s" % (f2(cx), f2(hinge_y - 3), f2(cx + k * r * 1.2), f2(top + r * 0.1 + abs(k) * r * 0.4)),
                    style("none", line_of(colour), 2.5))
    return out


# Activity buttons: a scallop shell in the activity's colour with a round
# window holding the picture. Locked buttons are shown at opacity 150, so the
# colours are deep and the outlines dark enough to read when dimmed too.
BTN_W, BTN_H = 280, 290
HINGE = (140, 266)  # near the sprite's anchor (0.5, 0.1): the button rocks on its hinge
WINDOW = (140, 128, 90)  # centre x, y and radius of the picture window


def _shell_back(ids, colour):
    hx, hy = HINGE
    cx, cy, r = 140, 132, 128
    ribs = 9
    a0, a1 = math.radians(158), math.radians(22)  # lower left, over the top, to lower right
    edge = [(cx + r * math.cos(a0 + (a1 - a0) * i / ribs), cy - r * math.sin(a0 + (a1 - a0) * i / ribs))
            for i in range(ribs + 1)]
    d = "M%s,%s L%s,%s " % (f2(hx), f2(hy), f2(edge[0][0]), f2(edge[0][1]))
    for (x0, y0), (x1, y1) in zip(edge, edge[1:]):
        # each rib ends in a round scallop bulging outwards
        mx, my = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        ox, oy = mx - cx, my - cy
        k = 16.0 / math.hypot(ox, oy)
        d += "Q%s,%s %s,%s " % (f2(mx + ox * k), f2(my + oy * k), f2(x1), f2(y1))
    d += "Z"
    deep = shade(colour, -0.12)
    out = path(d, style(rad(ids, [(0, shade(colour, 0.3)), (0.75, colour), (1, deep)], cx=0.5, cy=0.45, r=0.6),
                        shade(colour, -0.45), 5))
    for x, y in edge[1:-1]:
        out += path("M%s,%s L%s,%s" % (f2(hx), f2(hy - 8), f2(hx + (x - hx) * 0.93), f2(hy + (y - hy) * 0.93)),
                    style("none", shade(colour, -0.3), 3, 0.7))
    # the two little ears at the hinge
    for s in (-1, 1):
        out += path("M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
            f2(hx), f2(hy + 2), f2(hx + s * 34), f2(hy - 4), f2(hx + s * 36), f2(hy - 22), f2(hx + s * 18),
            f2(hy - 28), f2(hx), f2(hy - 22)), style(deep, shade(colour, -0.45), 4))
    return out


def _button(ids, colour, picture):
    wx, wy, wr = WINDOW
    return (_shell_back(ids, colour)
            + circle(wx, wy + 4, wr, style(shade(colour, -0.45), opacity=0.35))
            + circle(wx, wy, wr, style(rad(ids, [(0, WHITE), (0.8, shade(colour, 0.8)), (1, shade(colour, 0.6))]),
                                       shade(colour, -0.4), 5))
            + picture
            + ellipse(wx - wr * 0.45, wy - wr * 0.6, wr * 0.28, wr * 0.12, style(WHITE, opacity=0.6), -30))


def _spa_pic(ids, cx, cy):
    """Her face, eyes shut in bliss, a towel wrapped round her hair, foam bubbles."""
    skin, edge = "#ffd7bf", "#d9926f"
    towel, towel_edge = "#ffffff", "#3fb0c4"
    out = circle(cx, cy + 14, 50, style(soft_fill(ids, skin), edge, 4))
    out += path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f2(cx - 60), f2(cy + 4), f2(cx - 66), f2(cy - 66), f2(cx), f2(cy - 70), f2(cx + 66), f2(cy - 66),
        f2(cx + 60), f2(cy + 4), f2(cx), f2(cy - 22), f2(cx - 60), f2(cy + 4)),
        style(lin(ids, [(0, towel), (1, "#d6f4fa")]), towel_edge, 4))
    out += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 40), f2(cy - 52), f2(cx + 4), f2(cy - 30), f2(cx + 46), f2(cy - 50)),
                style("none", towel_edge, 3, 0.8))
    for dx in (-20, 20):
        out += path("M%s,%s q10,9 20,0" % (f2(cx + dx - 10), f2(cy + 12)), style("none", "#6a3a2e", 4.5))
    out += ellipse(cx - 32, cy + 30, 9, 6, style("#ff9cab", opacity=0.8))
    out += ellipse(cx + 32, cy + 30, 9, 6, style("#ff9cab", opacity=0.8))
    out += path("M%s,%s q12,11 24,0" % (f2(cx - 12), f2(cy + 40)), style("none", "#e0576f", 4.5))
    for bx, by, br in ((cx + 62, cy + 44, 15), (cx + 44, cy + 64, 10), (cx - 62, cy + 50, 12), (cx - 70, cy + 24, 8)):
        out += circle(bx, by, br, style(WHITE, towel_edge, 3)) + circle(bx - br * 0.35, by - br * 0.35, br * 0.25,
                                                                         style("#bfeef6"))
    return out


def _makeup_pic(ids, cx, cy):
    """A lipstick and a blusher brush, the two tools every child knows."""
    gold, pink, lilac = "#ffc21f", "#ff4f86", "#9b6ce8"
    out = ""
    # lipstick: gold case, pink bullet with a slanted tip
    lx = cx - 32
    out += rect(lx - 19, cy - 4, 38, 70, 8, style(soft_fill(ids, gold), line_of(gold), 4))
    out += rect(lx - 15, cy - 18, 30, 18, 4, style(shade(gold, -0.1), line_of(gold), 4))
    out += path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f2(lx - 12), f2(cy - 18), f2(lx - 12), f2(cy - 58), f2(lx + 12),
                                                  f2(cy - 72), f2(lx + 12), f2(cy - 18)),
                style(soft_fill(ids, pink), line_of(pink), 4))
    out += rect(lx - 11, cy + 8, 7, 44, 3, style(WHITE, opacity=0.45))
    # brush, leaning right, with a fluffy pink tip
    brush = (rect(cx + 22, cy - 40, 16, 104, 8, style(soft_fill(ids, lilac), line_of(lilac), 4))
             + rect(cx + 20, cy - 46, 20, 16, 3, style("#e6e6f0", "#9a9ab0", 3))
             + ellipse(cx + 30, cy - 66, 17, 26, style(soft_fill(ids, "#ff8fb8"), line_of("#ff8fb8"), 4)))
    out += group(brush, "rotate(18 %s %s)" % (f2(cx + 30), f2(cy + 10)))
    out += sparkle(cx + 60, cy + 46, 14, SUN) + sparkle(cx - 64, cy - 52, 10, SUN)
    return out


def _dress_pic(ids, cx, cy):
    """A party dress on a hanger: puffed sleeves, a bow, a wide scalloped skirt."""
    dress, edge = "#ff5fa2", "#b8326c"
    out = path("M%s,%s q0,-10 8,-10 q8,0 8,8" % (f2(cx - 8), f2(cy - 68)), style("none", "#8a8fa8", 4))
    out += path("M%s,%s L%s,%s L%s,%s" % (f2(cx - 54), f2(cy - 44), f2(cx), f2(cy - 62), f2(cx + 54), f2(cy - 44)),
                style("none", "#8a8fa8", 5))
    for s in (-1, 1):
        out += ellipse(cx + s * 30, cy - 36, 16, 13, style(soft_fill(ids, dress), edge, 4), s * 20)
    body = "M%s,%s Q%s,%s %s,%s L%s,%s L%s,%s " % (
        f2(cx - 22), f2(cy - 48), f2(cx), f2(cy - 36), f2(cx + 22), f2(cy - 48), f2(cx + 20), f2(cy - 4),
        f2(cx + 62), f2(cy + 62))
    n = 5
    for i in range(n):
        x0 = cx + 62 - 124.0 * i / n
        x1 = cx + 62 - 124.0 * (i + 1) / n
        body += "Q%s,%s %s,%s " % (f2((x0 + x1) / 2), f2(cy + 80), f2(x1), f2(cy + 62))
    body += "L%s,%s Z" % (f2(cx - 20), f2(cy - 4))
    out += path(body, style(lin(ids, [(0, shade(dress, 0.3)), (1, shade(dress, -0.05))]), edge, 4))
    out += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 21), f2(cy - 4), f2(cx), f2(cy + 2), f2(cx + 21), f2(cy - 4)),
                style("none", WHITE, 6))
    # bow at the waist
    for s in (-1, 1):
        out += path("M%s,%s L%s,%s L%s,%s Z" % (f2(cx), f2(cy - 2), f2(cx + s * 16), f2(cy - 11), f2(cx + s * 16),
                                               f2(cy + 8)), style(SUN, line_of(SUN), 3))
    out += circle(cx, cy - 2, 5, style(SUN, line_of(SUN), 3))
    for dx, dy in ((-22, 34), (10, 46), (30, 24), (-6, 18)):
        out += circle(cx + dx, cy + dy, 4, style(WHITE, opacity=0.9))
    return out


def assets():
    ids = Ids("lb")
    # The dress-up button (x 250-530) stands over the sand and is dimmed while locked.
    bg = sea_background(ids, 768, 1024, top="#a6f0e8", bottom="#2a9fc0", seed=3, clear_x=[(250, 530)])
    out = [("Levelscreenbg.png", 768, 1024, doc(768, 1024, bg, ids.text()), "full screen"),
           ("ls_popup.png", 700, 820, _frame(), "700 x 820 at (391, 465): frames the three activity buttons")]
    for n, colour, pic in ((1, AQUA, _spa_pic), (2, PINK, _makeup_pic), (3, LILAC, _dress_pic)):
        ids = Ids("lv%d" % n)
        w, h = BTN_W, BTN_H
        out.append(("Levelbtn_%d.png" % n, w, h, doc(w, h, _button(ids, colour, pic(ids, WINDOW[0], WINDOW[1])),
                                                     ids.text()),
                    "280 x 290: big activity button; spa and makeup at x 221/562 stay 60 apart"))
    return out
