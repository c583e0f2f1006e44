"""Activity selection: backdrop, frame and the three activity buttons."""

from character import FRAMINGS
from common import (AQUA, CORAL, LILAC, MINT, PINK, SUN, WHITE, Ids, bubble, circle, doc, ellipse, f2,
                    group, lin, line_of, path, rect, sea_background, shade, soft_fill, star, style)


def _frame():
    ids = Ids("fr")
    w, h = 700, 820
    body = (rect(10, 10, w - 20, h - 20, 60, style(lin(ids, [(0, "#ffffff", 0.45), (1, "#dff8ff", 0.3)]),
                                                  "#ffb3d6", 14))
            + rect(30, 30, w - 60, h - 60, 46, style("none", WHITE, 4, 0.7)))
    for x, y in ((40, 40), (w - 40, 40), (40, h - 40), (w - 40, h - 40)):
        body += star(ids, x, y, 30, SUN)
    return doc(w, h, body, ids.text())


def _button(ids, w, h, colour, picture):
    """A shell-shaped badge with a picture; its anchor (0.5, 0.1) sits near the base."""
    body = (path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f2(20), f2(h * 0.55), f2(w / 2), f2(-h * 0.2), f2(w - 20),
                                                           f2(h * 0.55), f2(w / 2), f2(h * 1.08), f2(20), f2(h * 0.55)),
                 style(soft_fill(ids, colour), line_of(colour), 5))
            + ellipse(w / 2, h * 0.47, w * 0.36, h * 0.32, style(WHITE, opacity=0.85))
            + picture)
    return body


def _spa_pic(ids, cx, cy):
    return (circle(cx, cy + 10, 52, style("#ffd7bf", "#e8a688", 3))
            + path("M%s,%s Q%s,%s %s,%s Z" % (f2(cx - 60), f2(cy - 10), f2(cx), f2(cy - 100), f2(cx + 60), f2(cy - 10)),
                   style("#ffffff", "#9fd6e6", 4))
            + "".join(path("M%s,%s q10,8 20,0" % (f2(cx + dx - 10), f2(cy + 10)), style("none", "#6a3a2e", 4))
                      for dx in (-20, 20))
            + path("M%s,%s q12,10 24,0" % (f2(cx - 12), f2(cy + 36)), style("none", "#f27a8e", 4))
            + bubble(cx + 60, cy + 40, 14) + bubble(cx - 62, cy + 50, 10))


def _makeup_pic(ids, cx, cy):
    return (rect(cx - 46, cy - 20, 36, 90, 8, style(soft_fill(ids, "#ffd24a"), line_of("#ffd24a"), 3))
            + path("M%s,%s L%s,%s L%s,%s Z" % (f2(cx - 44), f2(cy - 20), f2(cx - 28), f2(cy - 80), f2(cx - 12), f2(cy - 20)),
                   style("#ff5f8f", line_of("#ff5f8f"), 3))
            + group(rect(cx + 10, cy - 70, 16, 110, 8, style(soft_fill(ids, LILAC), line_of(LILAC), 3))
                    + ellipse(cx + 18, cy - 78, 14, 22, style("#ffb3d6", line_of("#ffb3d6"), 3)),
                    "rotate(20 %s %s)" % (f2(cx + 18), f2(cy)))
            + star(ids, cx + 50, cy + 40, 20, SUN))


def _dress_pic(ids, cx, cy):
    return (path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f2(cx - 24), f2(cy - 70), f2(cx + 24), f2(cy - 70), f2(cx + 30), f2(cy - 10), f2(cx + 70), f2(cy + 70),
        f2(cx - 70), f2(cy + 70), f2(cx - 30), f2(cy - 10), f2(cx - 24), f2(cy - 70)),
        style(soft_fill(ids, PINK), line_of(PINK), 4))
        + path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 32), f2(cy - 8), f2(cx), f2(cy + 4), f2(cx + 32), f2(cy - 8)),
               style("none", WHITE, 6))
        + star(ids, cx, cy + 34, 14, SUN))


def assets():
    ids = Ids("lb")
    bg = sea_background(ids, 768, 1024, top="#a6f0e8", bottom="#2a9fc0", seed=3)
    out = [("Levelscreenbg.png", 768, 1024, doc(768, 1024, bg, ids.text()), "full screen"),
           ("ls_popup.png", 700, 820, _frame(), "700 x 820 at (391, 465): frames the three activity buttons")]
    for n, colour, pic in ((1, AQUA, _spa_pic), (2, PINK, _makeup_pic), (3, LILAC, _dress_pic)):
        ids = Ids("lv%d" % n)
        w, h = 280, 290
        out.append(("Levelbtn_%d.png" % n, w, h, doc(w, h, _button(ids, w, h, colour, pic(ids, w / 2, h * 0.47)),
                                                     ids.text()),
                    "280 x 290: big activity button; spa and makeup at x 221/562 stay 60 apart"))
    return out
