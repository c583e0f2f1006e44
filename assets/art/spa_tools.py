"""The spa tray, its seventeen tray tools, the ten tools in the hand and the hint hand.

A use tool's working end sits where its collider lands: up and to the left of
the finger for the tools anchored near their lower right corner.
"""

from common import (AQUA, CORAL, LILAC, MINT, PINK, SUN, TEAL, WHITE, Ids, circle, doc, ellipse, f2,
                    group, lin, line_of, path, rect, shade, soft_fill, style, sparkle)


def _jar(ids, w, h, colour, lid, label=None):
    x0, y0 = w * 0.2, h * 0.32
    body = (rect(x0, y0, w * 0.6, h * 0.6, 14, style(soft_fill(ids, colour), line_of(colour), 3))
            + rect(x0 - 4, y0 - h * 0.16, w * 0.6 + 8, h * 0.2, 8, style(soft_fill(ids, lid), line_of(lid), 3))
            + rect(x0 + 8, y0 + 10, 10, h * 0.4, 5, style(WHITE, opacity=0.45)))
    if label:
        body += circle(w / 2, y0 + h * 0.3, h * 0.14, style(label, line_of(label), 2))
    return body


def _brush(ids, w, h, colour):
    """Scrub brush, head up-left, handle down-right."""
    return group(
        rect(w * 0.42, h * 0.45, w * 0.5, h * 0.14, 8, style(soft_fill(ids, colour), line_of(colour), 3))
        + rect(w * 0.05, h * 0.32, w * 0.42, h * 0.36, 14, style(soft_fill(ids, WHITE), "#9fd6e6", 3))
        + "".join(rect(w * 0.08 + i * w * 0.07, h * 0.22, w * 0.04, h * 0.12, 2, style("#9fe3ff", "#6cc7e6", 1.5))
                  for i in range(5)),
        "rotate(-35 %s %s)" % (f2(w / 2), f2(h / 2)))


def _shower(ids, w, h):
    return (rect(w * 0.58, h * 0.45, w * 0.16, h * 0.5, 8, style(soft_fill(ids, "#c8d6e0"), "#8aa0b0", 3))
            + ellipse(w * 0.45, h * 0.25, w * 0.32, h * 0.18, style(soft_fill(ids, "#dfe9f0"), "#8aa0b0", 3), -20)
            + "".join(circle(w * 0.3 + i * w * 0.1, h * 0.2 + (i % 2) * 8, 3, style("#6cc7e6")) for i in range(4)))


def _towel(ids, w, h, colour):
    return (rect(w * 0.12, h * 0.25, w * 0.76, h * 0.55, 16, style(soft_fill(ids, colour), line_of(colour), 3))
            + path("M%s,%s L%s,%s" % (f2(w * 0.12), f2(h * 0.62), f2(w * 0.88), f2(h * 0.62)), style("none", WHITE, 6, 0.7))
            + path("M%s,%s L%s,%s" % (f2(w * 0.12), f2(h * 0.7), f2(w * 0.88), f2(h * 0.7)), style("none", WHITE, 4, 0.5)))


def _steamer(ids, w, h):
    return (rect(w * 0.3, h * 0.45, w * 0.4, h * 0.5, 14, style(soft_fill(ids, LILAC), line_of(LILAC), 3))
            + rect(w * 0.42, h * 0.12, w * 0.16, h * 0.36, 6, style(soft_fill(ids, WHITE), "#b8a0e0", 3))
            + "".join(path("M%s,%s q-8,-10 0,-20" % (f2(w * 0.44 + i * 10), f2(h * 0.12)), style("none", WHITE, 4, 0.8))
                      for i in range(3)))


def _stick(ids, w, h, colour, tip):
    """A wand pointing up-left (pimple tool, tweezers, cream tube body)."""
    return group(rect(w * 0.1, h * 0.44, w * 0.8, h * 0.12, 6, style(soft_fill(ids, colour), line_of(colour), 3))
                 + circle(w * 0.1, h * 0.5, h * 0.09, style(soft_fill(ids, tip), line_of(tip), 3)),
                 "rotate(40 %s %s)" % (f2(w / 2), f2(h / 2)))


def _tube(ids, w, h):
    return group(rect(w * 0.25, h * 0.38, w * 0.65, h * 0.24, 10, style(soft_fill(ids, "#bfefff"), "#6cc7e6", 3))
                 + rect(w * 0.12, h * 0.44, w * 0.15, h * 0.12, 4, style(soft_fill(ids, PINK), line_of(PINK), 3))
                 + circle(w * 0.55, h * 0.5, h * 0.07, style(PINK)),
                 "rotate(40 %s %s)" % (f2(w / 2), f2(h / 2)))


def _tweezers(ids, w, h, closed):
    gap = 2 if closed else 10
    arms = "".join(path("M%s,%s L%s,%s" % (f2(w * 0.85), f2(h * 0.85), f2(w * 0.15 + s * gap * 0.7), f2(h * 0.15 - s * gap * 0.7)),
                        style("none", "#9aa8b8", 7)) for s in (-1, 1))
    return arms + circle(w * 0.85, h * 0.85, 7, style("#c0cad6", "#8a98a8", 2))


def _puff(ids, w, h):
    return (ellipse(w / 2, h * 0.55, w * 0.4, h * 0.3, style(soft_fill(ids, "#ffd0e2"), line_of("#ffd0e2"), 3))
            + rect(w * 0.38, h * 0.18, w * 0.24, h * 0.14, 6, style(soft_fill(ids, PINK), line_of(PINK), 3))
            + "".join(sparkle(w * x, h * y, 6) for x, y in ((0.3, 0.5), (0.6, 0.6), (0.5, 0.42))))


def _spray(ids, w, h):
    # The nozzle is at (57, 220) from the bottom left, where the spray comes out.
    ny = h - 220
    return (rect(36, ny + 30, 80, h - ny - 40, 20, style(soft_fill(ids, AQUA), line_of(AQUA), 3))
            + rect(46, ny + 2, 40, 32, 6, style(soft_fill(ids, "#f0f0f8"), "#aab", 3))
            + rect(40, ny - 6, 26, 14, 5, style("#ff8fc0", line_of("#ff8fc0"), 2))
            + rect(50, ny + 60, 12, 80, 6, style(WHITE, opacity=0.45)))


def _plate(ids, w, h):
    return rect(4, h * 0.18, w - 8, h * 0.7, 22, style(soft_fill(ids, "#dff7fb"), "#9fd6e6", 3))


def _tool(ids, kind, w, h):
    k = kind
    if k == "jar_foam":
        return _jar(ids, w, h, "#e8f7ff", AQUA, "#ffffff")
    if k == "jar_clay":
        return _jar(ids, w, h, "#c8f2c0", MINT, "#9fdc9a")
    if k == "jar_powder":
        return _jar(ids, w, h, "#ffe3ee", PINK, "#ffd0e2")
    if k == "brush":
        return _brush(ids, w, h, AQUA)
    if k == "brush2":
        return _brush(ids, w, h, MINT)
    if k == "shower":
        return _shower(ids, w, h)
    if k == "towel":
        return _towel(ids, w, h, PINK)
    if k == "steamer":
        return _steamer(ids, w, h)
    if k == "popper":
        return _stick(ids, w, h, SUN, WHITE)
    if k == "tube":
        return _tube(ids, w, h)
    if k == "tweezers":
        return _tweezers(ids, w, h, False)
    if k == "puff":
        return _puff(ids, w, h)
    if k == "spray":
        if (w, h) == (150, 250):
            return _spray(ids, w, h)
        f = min(w / 150.0, h / 250.0)
        return group(_spray(ids, 150, 250), "translate(%s 0) scale(%s)" % (f2((w - 150 * f) / 2), f2(f)))
    if k == "plate":
        return _plate(ids, w, h)
    raise ValueError(k)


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
    ids = Ids("k%d" % i)
    body = (circle(40, 40, 36, style(soft_fill(ids, "#eafcff"), "#9fd6e6", 3))
            + path("M24,18 Q40,10 58,16 Q66,40 60,60 Q40,72 22,62 Q14,40 24,18 Z", style("#c9f1f5", "#8fd3dc", 2.5))
            + ellipse(39, 36, 11, 8, style("#eafcff")))
    return doc(80, 80, body, ids.text())


def _eye_pad(i):
    ids = Ids("e%d" % i)
    body = (path("M6,14 Q40,60 74,14 Q40,34 6,14 Z", style(soft_fill(ids, "#9fe8c8"), line_of("#7fd3b0"), 3))
            + ellipse(30, 30, 8, 3, style(WHITE, opacity=0.7), 20) + sparkle(52, 26, 6))
    return doc(80, 58, body, ids.text())


def _tray():
    ids = Ids("t")
    # Drawn for a 1.65 vertical stretch: the tray's top rim ends up 170 above y 5.
    body = (rect(6, 12, 756, 200, 40, style(lin(ids, [(0, "#fff6fb"), (1, "#ffd6ea")]), "#f5a3c8", 5))
            + rect(24, 22, 720, 24, 12, style(WHITE, opacity=0.55))
            + "".join(circle(60 + i * 92, 100, 6, style("#ffc2dd")) for i in range(8)))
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
    out.append(("spa_useTool_7_1.png", 150, 130, doc(150, 130, _tweezers(ids, 150, 130, True)),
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
                "768 x 220, stretched 1.65 tall at (384, 5): the tray rises to y 170, behind every tool spot"))
    return out
