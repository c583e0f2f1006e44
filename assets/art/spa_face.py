"""The spa close-up: the girl, her towel and every layer laid over her face.

Every overlay is cut to the smallest box centred on its sprite position that
holds its feature (character.overlay), so it lines up with spachrecter.png.
"""

import math
import random

from character import FEATURES, FRAMINGS, REGIONS, character_svg, closed_eyes, overlay
from common import (AQUA, MINT, PINK, WHITE, Ids, circle, crescent, doc, ellipse, f2, group, lin, line_of,
                    path, rad, rect, sea_background, shade, cheek_patch, soft_fill, style, bubble, fish)

F = FRAMINGS["spa"]
FE = FEATURES["spa"]
RE = REGIONS["spa"]


def _ov(name, anchor, body, region, ids, why):
    w, h, svg = overlay(F, anchor, body, region, ids.text())
    return (name, w, h, svg, why)


def _face_oval(ids, fill, stroke=None, holes=True, extra=""):
    """A wash layer over the face oval with the eyes and mouth left bare.

    `extra` (speckles) is cut by the same holes, so nothing lands on an eye."""
    cx, cy = F.px(372, 475)
    mid = ids.new("m")
    eyes = "".join(ellipse(*F.px(*FE[k]), 46, 40, 'fill="black"') for k in ("eye_l", "eye_r"))
    mouth = ellipse(*F.px(*FE["lips"]), 40, 24, 'fill="black"')
    ids.defs.append('<mask id="%s"><rect x="0" y="0" width="%d" height="%d" fill="white"/>%s</mask>'
                    % (mid, F.width, F.height, (eyes + mouth) if holes else ""))
    return '<g mask="url(#%s)">%s%s</g>' % (mid, ellipse(cx, cy, 128, 158, style(fill, stroke, 3)), extra)


MASK_BOX = (372 - 130, 475 - 160, 372 + 130, 475 + 160)


def _foam(ids):
    rnd = random.Random(3)
    body = _face_oval(ids, rad(ids, [(0, WHITE, 0.95), (1, "#e8f7ff", 0.9)]), "#cfe9f5")
    cx, cy = F.px(372, 475)
    for _ in range(60):
        a = rnd.uniform(0, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0, 1))
        x, y = cx + math.cos(a) * r * 118, cy + math.sin(a) * r * 148
        if any(math.hypot(x - F.px(*FE[k])[0], y - F.px(*FE[k])[1]) < 48 for k in ("eye_l", "eye_r", "lips")):
            continue
        body += circle(x, y, rnd.uniform(6, 16), style("#ffffff", "#bfe3f2", 2, 0.9))
    return body


def _clay(ids):
    rnd = random.Random(5)
    cx, cy = F.px(372, 475)
    dots = ""
    for _ in range(25):
        x, y = cx + rnd.uniform(-95, 95), cy + rnd.uniform(-130, 130)
        dots += circle(x, y, rnd.uniform(3, 6), style("#b5e6ad", opacity=0.9))
    return _face_oval(ids, lin(ids, [(0, "#c8f2c0"), (1, "#9fdc9a")]), "#86c784", extra=dots)


def _powder(ids):
    rnd = random.Random(7)
    cx, cy = F.px(372, 475)
    dots = ""
    for _ in range(40):
        x, y = cx + rnd.uniform(-105, 105), cy + rnd.uniform(-135, 135)
        dots += circle(x, y, rnd.uniform(1.5, 3), style(WHITE, opacity=0.9))
    return _face_oval(ids, rad(ids, [(0, "#ffe3ee", 0.55), (1, "#ffd0e2", 0.35)]), extra=dots)


def _dirt(ids):
    rnd = random.Random(11)
    body = ""
    cx, cy = F.px(376, 464)
    for _ in range(26):
        a = rnd.uniform(0, 2 * math.pi)
        r = math.sqrt(rnd.uniform(0.05, 1))
        x, y = cx + math.cos(a) * r * 112, cy + math.sin(a) * r * 140
        if any(math.hypot(x - F.px(*FE[k])[0], y - F.px(*FE[k])[1]) < 45 for k in ("eye_l", "eye_r")):
            continue
        c = rnd.choice(["#b89a7a", "#a88c70", "#c2a688"])
        body += ellipse(x, y, rnd.uniform(6, 14), rnd.uniform(4, 9), style(c, opacity=0.6), rnd.uniform(0, 180))
    return body


def _dark_circle(ids, key):
    """A tired lilac shadow under the lower lid, where the gel pad will lie.

    Tips 28 either side of the eye, 31 below its centre; the top edge dips to
    the lid (34 below the centre), the bottom to 54 below: the pad covers it."""
    x, y = F.px(*FE[key])
    fill = rad(ids, [(0, "#8566a8", 0.5), (0.7, "#9477b6", 0.38), (1, "#a58bc4", 0.18)], cy=0.3, r=0.7)
    return (crescent(x, y + 31, 28, 3, 23, style(fill))
            + crescent(x, y + 32, 22, 3, 17, style("#7a5a9e", opacity=0.14)))


def _pimple(ids, kind):
    """Drawn large inside its 36 px: a red bump, a ripe white head, then a pink mark."""
    s = 36
    c = s / 2
    if kind == 1:
        body = (circle(c, c, 17.5, style(rad(ids, [(0, "#ff5a6e", 0.75), (0.6, "#ff7f8a", 0.4), (1, "#ff9a9a", 0)])))
                + circle(c, c + 0.5, 10, style(rad(ids, [(0, "#ff8f8f"), (0.7, "#f0485c"), (1, "#d63a50")],
                                                 cx=0.4, cy=0.35, r=0.7), "#c23349", 2))
                + ellipse(c - 3.5, c - 3.5, 3.2, 2.2, style(WHITE, opacity=0.8), -30))
    elif kind == 2:
        body = (circle(c, c, 17.5, style(rad(ids, [(0, "#ff7f92", 0.7), (0.6, "#ff9aa6", 0.35), (1, "#ffb0b0", 0)])))
                + circle(c, c + 0.5, 10, style(rad(ids, [(0, "#ffa3ad"), (1, "#f26478")], cx=0.4, cy=0.35, r=0.7),
                                               "#d9506a", 2))
                + circle(c, c - 0.5, 5.8, style(rad(ids, [(0, "#ffffff"), (1, "#fff0b8")]), "#e8c978", 1.5))
                + circle(c - 1.5, c - 2.5, 1.6, style(WHITE)))
    else:
        # Popped: flat and calm, but still a clear pink spot for the cream to find.
        body = (circle(c, c, 15, style(rad(ids, [(0, "#ff8fa6", 0.55), (0.65, "#ffa8b8", 0.3), (1, "#ffc0c8", 0)])))
                + circle(c, c, 8.5, style("#ff9db2", "#ee7391", 2))
                + circle(c, c, 3, style("#f0728f")))
    return doc(s, s, body, ids.text())


def _stray_hair(mirror):
    d = "M7,32 C4,22 12,16 8,6 C7,3 9,1 11,2"
    body = path(d, style("none", "#5a2f22", 2.4))
    if mirror:
        body = group(body, "translate(16 0) scale(-1 1)")
    return doc(16, 34, body)


# The cheek patch is placed at eye level, (290, 493) and (454, 496), but belongs on the
# cheek, 3 left of and 95 below those places (FEATURES cheek_l / cheek_r). So the patch
# is drawn in the lower part of a canvas centred on its place; the rest is clear.
KAKU_W, KAKU_H = 114, 268
KAKU_DROP = (-3, -95)


def _cheek_patch(ids):
    """The cheek patch, on the cheek below the sprite's place."""
    return doc(KAKU_W, KAKU_H, cheek_patch(ids, KAKU_W / 2 + KAKU_DROP[0], KAKU_H / 2 - KAKU_DROP[1]),
               ids.text())


def _towel(ids):
    """A turban towel over her hair."""
    cx = F.fx
    top = F.px(0, 745)[1]
    base = F.px(0, 592)[1]
    fill = lin(ids, [(0, "#ffffff"), (1, "#d9f4fb")])
    st = style(fill, "#9fd6e6", 3.5)
    body = path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Q%s,%s %s,%s Z" % (
        f2(cx - 150), f2(base), f2(cx - 175), f2(base - 90), f2(cx - 110), f2(top + 10), f2(cx), f2(top),
        f2(cx + 110), f2(top + 10), f2(cx + 175), f2(base - 90), f2(cx + 150), f2(base),
        f2(cx), f2(base - 40), f2(cx - 150), f2(base)), st)
    body += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 140), f2(base - 20), f2(cx - 20), f2(top + 60), f2(cx + 120),
                                          f2(top + 30)), style("none", "#b5e3ef", 6))
    body += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 120), f2(base - 60), f2(cx + 10), f2(top + 110), f2(cx + 145),
                                          f2(base - 40)), style("none", "#b5e3ef", 5))
    for i in range(9):
        x = cx - 130 + i * 32
        body += circle(x, base - 14 - abs(i - 4) * 4, 3, style("#c9ecf5"))
    return body


def _drop():
    """A fat blue drop that stands out on skin and on both masks."""
    ids = Ids("wd")
    fill = lin(ids, [(0, "#c9f1ff", 0.95), (0.55, "#7fd2f5", 0.95), (1, "#42ade0", 0.95)])
    body = (path("M13,2 C20,14 24.5,20 24.5,25.5 A11.5,11.5 0 0 1 1.5,25.5 C1.5,20 6,14 13,2 Z",
                 style(fill, "#2f8fc2", 2.5))
            + ellipse(8.5, 24, 3, 5.5, style(WHITE, opacity=0.95), 20)
            + circle(16.5, 30, 1.6, style(WHITE, opacity=0.8)))
    return doc(26, 38, body, ids.text())


def _collider():
    return doc(100, 100, rect(4, 4, 92, 92, 20, style("#ffffff", "#9adbe6", 4, 0.6)))


def _brush():
    ids = Ids("br")
    return doc(32, 32, circle(16, 16, 16, style(rad(ids, [(0, "#ffffff", 1), (0.55, "#ffffff", 0.95),
                                                           (1, "#ffffff", 0)]))), ids.text())


def _spa_bg():
    ids = Ids("bg")
    body = sea_background(ids, 768, 1024, top="#9eeaf2", bottom="#3aa7c9", sand=False, seed=4)
    # Tiles and a shell mirror: a spa under the sea.
    for j in range(8):
        for i in range(7):
            body += rect(i * 112 + 6, 620 + j * 60, 104, 54, 10, style(WHITE, opacity=0.12))
    body += ellipse(384, 330, 300, 260, style(rad(ids, [(0, "#fff4fb", 0.8), (1, "#ffd6ec", 0.4)]), "#ffb3d6", 8))
    for a in range(-60, 61, 20):
        x = 384 + 300 * math.sin(math.radians(a))
        y = 330 - 260 * math.cos(math.radians(a))
        body += circle(x, y, 16, style(soft_fill(ids, PINK), line_of(PINK), 3))
    body += rect(0, 930, 768, 94, 0, style(lin(ids, [(0, "#7fd3e0"), (1, "#4fb6c9")])))
    return doc(768, 1024, body, ids.text())


def _spafish():
    ids = Ids("f")
    return doc(110, 76, fish(ids, 55, 40, 96, "#ffb347"), ids.text())


def assets():
    out = []
    ids = Ids("s")
    out.append(("spachrecter.png", F.width, F.height, character_svg("spa"),
                "640 x 900: the close-up fills the screen above the tray; her face oval holds the 140 "
                "coverage markers (x 238-500, y 307-639)"))
    ids = Ids("ce")
    out.append(_ov("spa_closeeye.png", F.centre, closed_eyes(F, ids), RE["eyes"], ids,
                   "closed eyes over both eyes, centred on the character's own position"))
    ids = Ids("tw")
    out.append(_ov("spatowel.png", F.centre, _towel(ids), (F.cx - 185, 588, F.cx + 185, 772), ids,
                   "the turban towel over y 592-770; centred on the character, so its lower half is empty"))
    for i, maker in ((1, _foam), (2, _clay)):
        ids = Ids("mk%d" % i)
        out.append(_ov("mask_%d.png" % i, (372, 475), maker(ids), MASK_BOX, ids,
                       "the face oval (260 x 320): the shower and towel count when they touch the face"))
    ids = Ids("pw")
    out.append(_ov("powdermask.png", (372, 475), _powder(ids), MASK_BOX, ids,
                   "the face oval: the puff powders wherever it meets the face"))
    ids = Ids("dm")
    out.append(_ov("dritymask.png", (376, 464), _dirt(ids), (376 - 125, 464 - 150, 376 + 125, 464 + 150), ids,
                   "250 x 300 over the face, so steaming anywhere on the face fades it"))
    for i, (key, anchor) in enumerate((("eye_l", (283, 478)), ("eye_r", (452, 478))), 1):
        ids = Ids("em%d" % i)
        x, y = FE[key]
        out.append(_ov("eyemask_%d.png" % i, anchor, _dark_circle(ids, key), (x - 46, y - 64, x + 46, y - 2), ids,
                       "the dark circle under one eye; the pad's 50 px collider finds it easily"))
    for k in (1, 2, 3):
        out.append(("pimple_%d.png" % k, 36, 36, _pimple(Ids("p%d" % k), k),
                    "36 px: one pimple; with the 50 px collider a tap near it is a hit"))
    out.append(("extrahair_1.png", 16, 34, _stray_hair(False), "one stray brow hair; hairs stand 20-30 apart"))
    out.append(("extrahair_2.png", 16, 34, _stray_hair(True), "the same hair leaning the other way"))
    out.append(("tubedot.png", 30, 30, doc(30, 30, circle(15, 15, 12, style("#ffffff", "#d8eef5", 3))
                                          + circle(11, 11, 4, style(WHITE))),
                "a dab of cream the size of a pimple"))
    out.append(("facekaku.png", KAKU_W, KAKU_H, _cheek_patch(Ids("fk")),
                "placed at eye level (290, 493) / (454, 496), it is drawn in the lower part so the patch "
                "lies on the cheek 95 below, clear of the eye; under the finger it hangs below it where "
                "it will land; shown at 0.2 until placed, so the bare target is 23 x 54 plus the collider"))
    out.append(("waterdrops.png", 26, 38, _drop(), "a drop the towel wipes when its 50 px collider touches it"))
    out.append(("CloseNormal.png", 100, 100, _collider(),
                "100 px, used at half scale: collider and coverage markers are 50 x 50, so a stroke "
                "clears a 100 px band and 3-4 strokes cover the face's 140 markers"))
    out.append(("Main_Brush_1.png", 32, 32, _brush(),
                "soft round brush: 96 px at the spa's scale 3, about the collider's band; 48 px at the "
                "makeup's 1.5 for brows and lips, 96 px for blusher"))
    out.append(("spaviewbg.png", 768, 1024, _spa_bg(), "full screen"))
    out.append(("spafish.png", 110, 76, _spafish(), "a small fish over the top of the screen"))
    return out
