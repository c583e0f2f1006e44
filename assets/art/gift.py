"""Gift box popup, the dimming shade, and the 42 reward pictures."""

import math
import re

from common import (PINK, SUN, WHITE, Ids, circle, doc, ellipse, f2, group, lin, line_of, poly, rad, rect,
                    shade, soft_fill, sparkle, star, style, text)

BOX = (260, 260)
GIFT_BUTTON = 72


def _box(ids, part):
    """part 'closed' (lid on), 'open' (inside and lid tipped back), 'front' (front face only)."""
    w, h = BOX
    red, rib = "#ff6f91", SUN
    out = ""
    body_top = h * 0.43  # the front face's top edge, 17 above the centre
    if part in ("closed", "open"):
        out += rect(30, body_top - 10, w - 60, h * 0.5, 14, style(shade(red, -0.25), line_of(red), 4))
    if part == "open":
        out += poly([(34, body_top - 8), (w - 34, body_top - 8), (w - 10, body_top - 80), (10, body_top - 70)],
                    style(soft_fill(ids, red), line_of(red), 4))
        out += rect(w / 2 - 14, body_top - 78, 28, 72, 4, style(rib, line_of(rib), 3))
    if part == "closed":
        out += rect(18, body_top - 46, w - 36, 50, 12, style(soft_fill(ids, red), line_of(red), 4))
        out += rect(w / 2 - 16, body_top - 46, 32, 50, 4, style(rib, line_of(rib), 3))
        out += ellipse(w / 2 - 34, body_top - 62, 34, 20, style(rib, line_of(rib), 3), 20)
        out += ellipse(w / 2 + 34, body_top - 62, 34, 20, style(rib, line_of(rib), 3), -20)
        out += circle(w / 2, body_top - 52, 12, style(shade(rib, -0.1), line_of(rib), 3))
    if part in ("closed", "front"):
        out += rect(30, body_top, w - 60, h - body_top - 14, 14, style(soft_fill(ids, red), line_of(red), 4))
        out += rect(w / 2 - 16, body_top, 32, h - body_top - 14, 4, style(rib, line_of(rib), 3))
        out += rect(44, body_top + 10, 16, 70, 8, style(WHITE, opacity=0.35))
    return doc(w, h, out, ids.text())


def _rays():
    ids = Ids("ry")
    s = 460
    c = s / 2
    out = circle(c, c, c - 4, style(lin(ids, [(0, "#fff3a0", 0.8), (1, "#ffd24a", 0.2)])))
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        out += poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                    style(WHITE, opacity=0.45))
    return doc(s, s, out, ids.text())


def _panel():
    ids = Ids("gp")
    w, h = 660, 780
    out = (rect(8, 14, w - 16, h - 22, 60, style(shade("#5ec8e0", -0.3), opacity=0.4))
           + rect(8, 8, w - 16, h - 22, 60, style(lin(ids, [(0, "#c9f5ff"), (1, "#6fd0e6")]), "#2f9fbf", 8))
           + rect(40, 40, w - 80, h - 90, 44, style("none", WHITE, 4, 0.6)))
    for x, y in ((60, 60), (w - 60, 70), (70, h - 90), (w - 70, h - 80)):
        out += star(ids, x, y, 24, SUN)
    return doc(w, h, out, ids.text())


def _cong():
    ids = Ids("cg")
    w, h = 420, 110
    out = text(w / 2, 82, "Hooray!", 76, lin(ids, [(0, "#fff6a0"), (1, "#ff9f2e")]), "#c2467e", 10)
    out += sparkle(30, 30, 18) + sparkle(w - 30, 40, 16)
    return doc(w, h, out, ids.text())


def _shade():
    return doc(768, 1024, rect(0, 0, 768, 1024, 0, style("#0b2a4a", opacity=0.6)))


def assets():
    return [
        ("All_BG.png", 768, 1024, _shade(), "full screen shade behind popups and photos"),
        ("giftpopup.png", 660, 780, _panel(), "660 x 780 at (391, 485): holds the title at y 693 and skip at y 150"),
        ("g_popuopround.png", 460, 460, _rays(), "the turning glow behind the box"),
        ("g_cong_text.png", 420, 110, _cong(), "the congratulation line across the panel's top"),
        ("giftbox_3.png", BOX[0], BOX[1], _box(Ids("b3"), "closed"), "the closed box; its front face hides "
                                                                     "the 140 px reward until it rises"),
        ("giftbox_2.png", BOX[0], BOX[1], _box(Ids("b2"), "open"), "the opened box, same box as giftbox_3"),
        ("giftbox_1.png", BOX[0], BOX[1], _box(Ids("b1"), "front"), "the box's front face, drawn over the reward"),
        ("giftbtn.png", GIFT_BUTTON, GIFT_BUTTON, _gift_button(),
         "72 px gift button flying in along the top; landed at (647, 135) on the activity selection "
         "screen, its box at the top of its pulse stays under the promotion badge at (650, 200)"),
    ]


def _gift_button():
    """Drawn on a 110 px grid and shown at 72 px: it lands at (647, 135) on the activity
    selection screen, just under the promotion badge, and pulses to 1.1 times its size."""
    ids = Ids("gb")
    out = circle(55, 55, 50, style(soft_fill(ids, "#ffe680"), line_of(SUN), 4))
    out += rect(28, 46, 54, 40, 8, style("#ff6f91", line_of("#ff6f91"), 3))
    out += rect(24, 34, 62, 16, 6, style("#ff8fab", line_of("#ff6f91"), 3))
    out += rect(49, 34, 12, 52, 3, style(WHITE))
    out += ellipse(44, 28, 11, 7, style(WHITE, "#e0e0e0", 2), 25) + ellipse(66, 28, 11, 7, style(WHITE, "#e0e0e0", 2), -25)
    return doc(GIFT_BUTTON, GIFT_BUTTON, group(out, "scale(%.4f)" % (GIFT_BUTTON / 110.0)), ids.text())


# Reward row -> the wardrobe icon that shows the same item (columns are items).
REWARD_ICON = {1: "d_panelTop_%d.png", 2: "d_panelBottom_%d.png", 3: "m_panelhair_0%d.png",
               4: "m_panelnecklash_0%d.png", 5: "m_panelhairband_0%d.png", 6: "m_panelearring_0%d.png",
               7: "d_panelBraclate_%d.png"}
REWARD = 140
# The reward starts at (325, 369) in the panel, wholly behind the box's front face
# (whose top edge is at y 441), and rises 103 to (332, 472). So only its upper
# 103 px can show once risen without peeking over the closed box before: the
# medallion and item are drawn in the picture's upper 100 px, the rest is clear,
# and the risen medallion stands on the front face's top edge.
REWARD_DISC = (70, 50, 50)  # centre x, y and radius of the medallion
REWARD_ITEM = (70, 50, 100)  # centre x, y and the size the 100 px wardrobe icon is drawn at
_ICON_TILE = re.compile(r'<rect x="4" y="4" width="92" height="92" rx="20" fill="url\(#tileg\)"[^>]*/>')


def _bare_icon(svg):
    """The wardrobe icon without its own rounded tile: the medallion frames it."""
    return _ICON_TILE.sub("", svg, count=1)


def derived(lookup):
    """The reward pictures show the won item with the same art as its wardrobe icon."""
    out = []
    cx, cy, size = REWARD_ITEM
    for row, pattern in REWARD_ICON.items():
        for col in range(3, 9):
            ids = Ids("rw")
            dx, dy, dr = REWARD_DISC
            body = circle(dx, dy, dr - 3,
                          style(rad(ids, [(0, WHITE), (0.6, "#fffbe0"), (1, "#ffe28a")], cy=0.4), line_of(SUN), 5))
            src = lookup(pattern % col)
            if src:
                w, h, svg = src
                inner = re.sub(r"^<svg ", '<svg x="%s" y="%s" width="%d" height="%d" ' % (
                    f2(cx - size / 2.0), f2(cy - size / 2.0), size, size), _bare_icon(svg.strip()), count=1)
                inner = re.sub(r' width="%d" height="%d" viewBox' % (w, h), " viewBox", inner, count=1)
                body += inner
            else:
                body += star(ids, cx, cy, 44, PINK)
            body += sparkle(16, 18, 11) + sparkle(REWARD - 14, 26, 10)
            out.append(("g_tool%d_%d.png" % (row, col), REWARD, REWARD, doc(REWARD, REWARD, body, ids.text()),
                        "140 px: hidden behind the gift box's front face until it rises 103; the item is "
                        "drawn in the upper 100 px, all of which shows above the front face once risen"))
    return out
