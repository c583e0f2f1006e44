"""The girl: one drawing, one face, four framings.

The game shows her in four pictures, each a sprite placed by the screens at a
fixed design point (design space 768 x 1024, origin bottom left, y up):

    framing  file               image px   sprite centre (design)
    title    ms_char.png        440 x 620  (384, 385)   (470 lowered by I5Height 85)
    spa      spachrecter.png    640 x 900  (384, 512)
    makeup   m_character.png    620 x 880  (384, 512)
    dress    d_character.png    384 x 732  (384, 512)   layers are children: their
                                                        positions are image px, origin
                                                        bottom left

Her face is built from three numbers per framing: the face centre line x, the
eye line y and u, half the distance between the eye centres. Every feature sits
at a fixed multiple of u (eyes 0.48u x 0.4u, ears at +-1.56u, lips 1.6u below the
eyes, chin 2.2u below, skull top 1.75u above), so all four pictures are the same
face; only the brow lift differs a little where the screens pin the brows.

Feature positions in DESIGN coordinates (y up); FEATURES below has them all, and
REGIONS the boxes an overlay of that feature must stay inside.

title (u 44, centre x 384, eyes y 565):
    eyes (340, 565) (428, 565); brows y 589; nose (384, 525); lips (384, 495);
    ears (315/453, 541); chin y 468; skull top y 642.

spa (u 84, centre x 369, eyes y 492), from the spa screen's own coordinates:
    eyes (285, 492) (453, 492): the eye marks (dark circles, centred (283, 478) and
    (452, 478)) sit just under and around them; the under-eye pads settle at
    (286, 461) / (452, 461);
    brows y 545, where the eight stray hairs are (x 260-323 and 416-485);
    nose bridge (375, 451) (pimple 5), nose tip (369, 416); cheeks (290, 416) and
    (470, 401) (pimples 2, 4); forehead (367, 570) (pimple 1); chin (376, 329)
    (pimple 3); lips (369, 358); ears (238/500, 446); chin y 307; skull top y 639;
    face oval x 238-500, y 307-639 (holds all 140 coverage markers);
    cheek patches: placed at (290, 493) / (454, 496), at eye level, and drawn 95
    lower so that they lie on the cheeks; washing layers centred (372, 475); the
    towel turban covers y > 592.

makeup (u 79.5, centre x 402, eyes y 491), from the makeup screen's coordinates:
    eyes (322.5, 491) (481.5, 491) (eye colour particles (322, 491), (481, 491));
    brows y 537 (brow dummy (384, 537)), high enough over the eyes for a
    shadow on the lids; eye dummy (378, 488);
    nose (402, 420); cheeks (324/480, 399) (cheek dummy (382, 399));
    lips (402, 364) (lips dummy); ears (278/526, 447), earrings hang to y 410
    (earring particles (278, 410), (526, 410)); chin y 316; skull top y 630;
    hair volume to y ~ 740, hair band on top near (408, 740-765);
    neck base y ~ 236, necklace on the upper chest near (409, 195-236).
    The layers' sprites sit at (377, 432), the character and hair at (384, 512).

dress (u 25, centre x 390 = image x 198, eyes y 791 = image y 645):
    in IMAGE px (origin bottom left), which is what the layer positions use:
    eyes (173, 645) (223, 645); brows y 659; nose (198, 622); lips (198, 605)
    (face layers centred (198, 601)); ears (159/237, 631), earrings to y ~ 608;
    chin y 590; skull top y 689; hair to y ~ 706 (hair band);
    neck base y 565, necklace near (195, 540-565) (layer (195, 558));
    chest (198, 500) (top layer centre); waist y 420; hips y 395;
    knees y ~ 210; feet y 12-30, feet at x 178 and 218;
    wrists (35, 367) and (361, 367) (bracelet layer (28, 367)); hands to y ~ 345.
    Design = image + (192, 146).

Interface (all drawing returns SVG fragments in the framing's image px, y down):
    FRAMINGS[name] -> Framing; f.px(X, Y) design -> image px; f.design(u, v) back.
    girl(f, ...) the whole character with switches for the parts that other
        images supply (irises, brows, lips, hair, outfit).
    parts: head, ears, eye_whites, irises, closed_eyes, brows, lashes, eyeliner,
        eyeshadow, blush, lips, nose, hair_back, hair_front, hair_layer, body.
    character_svg(name, **switches) -> complete SVG of the framing's image.
    overlay(f, anchor, body, region=None, pad=2) -> (w, h, svg): the smallest
        image, centred on `anchor` (design coords), that holds `region`
        (a design box x0, y0, x1, y1) with `body` drawn in the framing's px.
    dress_anchor(x, y) -> design point of a dress-up layer position (image px).
"""

import math
from dataclasses import dataclass

from common import (BLUSH, EYE_LINE, HAIR, IRIS, LIPS, SKIN, SKIN_SHADE, WHITE, Ids, circle, doc,
                    ellipse, f2, group, lin, line_of, mix, path, rad, shade, style)


@dataclass(frozen=True)
class Framing:
    name: str
    file: str
    width: int
    height: int
    centre: tuple  # design point where the sprite's centre sits
    cx: float  # face centre line, design x
    eye_y: float  # eye line, design y
    u: float  # half the distance between the eye centres
    brow_lift: float  # brows above the eye line, in u
    body: str  # "bust", "half" or "full"
    outfit: str

    def px(self, x, y):
        """Design point -> image pixel (y down)."""
        return (x - (self.centre[0] - self.width / 2.0),
                (self.centre[1] + self.height / 2.0) - y)

    def design(self, px_x, px_y):
        return (px_x + self.centre[0] - self.width / 2.0,
                self.centre[1] + self.height / 2.0 - px_y)

    # Face landmarks in image px (y down).
    @property
    def fx(self):
        return self.px(self.cx, 0)[0]

    @property
    def fy(self):
        return self.px(0, self.eye_y)[1]


FRAMINGS = {
    "title": Framing("title", "ms_char.png", 440, 620, (384, 385), 384, 565, 44, 0.55, "half",
                     "coral"),
    "spa": Framing("spa", "spachrecter.png", 640, 900, (384, 512), 369, 492, 84, 53 / 84.0,
                   "bust", "robe"),
    "makeup": Framing("makeup", "m_character.png", 620, 880, (384, 512), 402, 491, 79.5,
                      46 / 79.5, "bust", "lilac"),
    "dress": Framing("dress", "d_character.png", 384, 732, (384, 512), 390, 791, 25, 0.56,
                     "full", "basic"),
}

DRESS_ORIGIN = (192, 146)  # design point of d_character.png's bottom-left corner


def dress_anchor(x, y):
    """Design point of a position given in d_character.png's own px (y up)."""
    return (DRESS_ORIGIN[0] + x, DRESS_ORIGIN[1] + y)


def _geometry(f):
    """Landmarks in design coords, all multiples of u from (cx, eye_y)."""
    u, cx, ey = f.u, f.cx, f.eye_y
    return {
        "eye_l": (cx - u, ey), "eye_r": (cx + u, ey),
        "eye_rx": 0.48 * u, "eye_ry": 0.4 * u,
        "brow_y": ey + f.brow_lift * u,
        "nose": (cx, ey - 0.88 * u),
        "lips": (cx, ey - 1.6 * u),
        "cheek_l": (cx - 0.98 * u, ey - 1.1 * u), "cheek_r": (cx + 0.98 * u, ey - 1.1 * u),
        "ear_l": (cx - 1.56 * u, ey - 0.55 * u), "ear_r": (cx + 1.56 * u, ey - 0.55 * u),
        "chin_y": ey - 2.2 * u, "top_y": ey + 1.75 * u, "face_rx": 1.56 * u,
        "neck_y": ey - 3.0 * u,
    }


def _features(f):
    g = _geometry(f)
    u = f.u
    out = {k: v for k, v in g.items() if isinstance(v, tuple)}
    out["brow_l"] = (g["eye_l"][0], g["brow_y"])
    out["brow_r"] = (g["eye_r"][0], g["brow_y"])
    box = lambda c, rx, ry: (c[0] - rx, c[1] - ry, c[0] + rx, c[1] + ry)  # noqa: E731
    regions = {
        "eyes": (g["eye_l"][0] - 0.72 * u, g["eye_l"][1] - 0.62 * u,
                 g["eye_r"][0] + 0.72 * u, g["eye_l"][1] + 0.62 * u),
        "eye_area": (g["eye_l"][0] - 0.8 * u, g["eye_l"][1] - 0.65 * u,
                     g["eye_r"][0] + 0.8 * u, g["brow_y"] + 0.2 * u),
        "brows": (g["eye_l"][0] - 0.7 * u, g["brow_y"] - 0.25 * u,
                  g["eye_r"][0] + 0.7 * u, g["brow_y"] + 0.3 * u),
        "lips": box(g["lips"], 0.6 * u, 0.35 * u),
        "cheeks": (g["cheek_l"][0] - 0.55 * u, g["cheek_l"][1] - 0.45 * u,
                   g["cheek_r"][0] + 0.55 * u, g["cheek_l"][1] + 0.45 * u),
        "ears": (g["ear_l"][0] - 0.45 * u, g["ear_l"][1] - 1.3 * u,
                 g["ear_r"][0] + 0.45 * u, g["ear_l"][1] + 0.5 * u),
        "face": (f.cx - 1.7 * u, g["chin_y"] - 0.1 * u, f.cx + 1.7 * u, g["top_y"] + 0.1 * u),
        "hair": (f.cx - 3.2 * u, g["neck_y"] - 2.8 * u, f.cx + 3.2 * u, g["top_y"] + 0.75 * u),
        "hair_top": (f.cx - 2.2 * u, g["top_y"] - 0.9 * u, f.cx + 2.2 * u, g["top_y"] + 0.75 * u),
        "neck": (f.cx - 1.8 * u, g["neck_y"] - 2.2 * u, f.cx + 1.8 * u, g["chin_y"] + 0.3 * u),
    }
    return out, regions


FEATURES = {}
REGIONS = {}
for _n, _f in FRAMINGS.items():
    FEATURES[_n], REGIONS[_n] = _features(_f)

# The dress-up body, in d_character.png px (y up); design = px + DRESS_ORIGIN.
DRESS_BODY = {
    "waist_y": 420, "hip_y": 395, "knee_y": 210, "foot_y": 20, "feet_x": (178, 218),
    "wrists": ((35, 367), (361, 367)), "shoulder_y": 565,
}
REGIONS["dress"].update({
    "top": (DRESS_ORIGIN[0] + 120, DRESS_ORIGIN[1] + 330, DRESS_ORIGIN[0] + 276,
            DRESS_ORIGIN[1] + 600),
    "bottom": (DRESS_ORIGIN[0] + 130, DRESS_ORIGIN[1] + 0, DRESS_ORIGIN[0] + 266,
               DRESS_ORIGIN[1] + 440),
    "wrist_l": (DRESS_ORIGIN[0] + 5, DRESS_ORIGIN[1] + 340, DRESS_ORIGIN[0] + 65,
                DRESS_ORIGIN[1] + 395),
})


# --- parts ---------------------------------------------------------------------
# Each takes the framing and returns SVG in its image px. `P` maps design -> px.


def _P(f, p):
    return f.px(p[0], p[1])


def head(f, ids):
    g = _geometry(f)
    u = f.u
    cx = f.fx
    top = f.px(0, g["top_y"])[1]
    ey = f.fy
    chin = f.px(0, g["chin_y"])[1]
    rx = g["face_rx"]
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
         "C%s,%s %s,%s %s,%s Z" % (
             f2(cx), f2(top),
             f2(cx + rx * 0.62), f2(top), f2(cx + rx), f2(ey - (ey - top) * 0.55), f2(cx + rx), f2(ey),
             f2(cx + rx), f2(ey + (chin - ey) * 0.55), f2(cx + rx * 0.5), f2(chin), f2(cx), f2(chin),
             f2(cx - rx * 0.5), f2(chin), f2(cx - rx), f2(ey + (chin - ey) * 0.55), f2(cx - rx), f2(ey),
             f2(cx - rx), f2(ey - (ey - top) * 0.55), f2(cx - rx * 0.62), f2(top), f2(cx), f2(top)))
    fill = rad(ids, [(0, shade(SKIN, 0.25)), (0.75, SKIN), (1, SKIN_SHADE)], cx=0.45, cy=0.4, r=0.7)
    return path(d, style(fill, line_of(SKIN_SHADE), max(1.5, u * 0.04)))


def face_path_d(f, grow=0.0):
    """The face outline as a path, optionally grown by `grow` px (for hair masks)."""
    g = _geometry(f)
    cx = f.fx
    top = f.px(0, g["top_y"])[1] - grow
    ey = f.fy
    chin = f.px(0, g["chin_y"])[1] + grow
    rx = g["face_rx"] + grow
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
            "C%s,%s %s,%s %s,%s Z" % (
                f2(cx), f2(top),
                f2(cx + rx * 0.62), f2(top), f2(cx + rx), f2(ey - (ey - top) * 0.55), f2(cx + rx), f2(ey),
                f2(cx + rx), f2(ey + (chin - ey) * 0.55), f2(cx + rx * 0.5), f2(chin), f2(cx), f2(chin),
                f2(cx - rx * 0.5), f2(chin), f2(cx - rx), f2(ey + (chin - ey) * 0.55), f2(cx - rx), f2(ey),
                f2(cx - rx), f2(ey - (ey - top) * 0.55), f2(cx - rx * 0.62), f2(top), f2(cx), f2(top)))


def ears(f, ids):
    g = _geometry(f)
    u = f.u
    out = ""
    for side in ("ear_l", "ear_r"):
        x, y = _P(f, g[side])
        out += ellipse(x, y, 0.24 * u, 0.34 * u, style(SKIN, line_of(SKIN_SHADE), max(1.5, u * 0.04)))
        out += ellipse(x, y, 0.11 * u, 0.18 * u, style(SKIN_SHADE, opacity=0.7))
    return out


def _eye_centres(f):
    g = _geometry(f)
    return [_P(f, g["eye_l"]), _P(f, g["eye_r"])]


def eye_whites(f, ids):
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    out = ""
    for x, y in _eye_centres(f):
        out += ellipse(x, y, rx, ry, style(WHITE, line_of(SKIN_SHADE), max(1.2, f.u * 0.03)))
    return out


def irises(f, ids, colour=IRIS, glitter=False):
    """Iris, pupil and highlights, clipped to the eye whites."""
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    out = ""
    for x, y in _eye_centres(f):
        cid = ids.new("c")
        ids.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, ellipse(x, y, rx, ry, "")))
        r = ry * 0.92
        fill = rad(ids, [(0, shade(colour, 0.45)), (0.6, colour), (1, shade(colour, -0.35))],
                   cx=0.5, cy=0.62, r=0.6)
        body = (circle(x, y + ry * 0.08, r, style(fill, shade(colour, -0.45), max(1, f.u * 0.03)))
                + circle(x, y + ry * 0.1, r * 0.48, style("#23203a"))
                + circle(x - r * 0.38, y - r * 0.32, r * 0.3, style(WHITE))
                + circle(x + r * 0.34, y + r * 0.38, r * 0.14, style(WHITE, opacity=0.85)))
        out += "<g clip-path=\"url(#%s)\">%s</g>" % (cid, body)
    return out


def lids(f, ids, colour=EYE_LINE):
    """The upper lid line with its little outer lash flick: part of the bare face."""
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    w = max(1.5, f.u * 0.075)
    out = ""
    for i, (x, y) in enumerate(_eye_centres(f)):
        s = -1 if i == 0 else 1  # outer side
        out += path("M%s,%s Q%s,%s %s,%s" % (f2(x - rx * 1.02), f2(y + ry * 0.05), f2(x), f2(y - ry * 1.45),
                                              f2(x + rx * 1.02), f2(y + ry * 0.05)),
                    style("none", colour, w))
        ox, oy = x + s * rx * 0.98, y - ry * 0.05
        out += path("M%s,%s Q%s,%s %s,%s" % (f2(ox), f2(oy), f2(ox + s * rx * 0.25), f2(oy - ry * 0.2),
                                              f2(ox + s * rx * 0.35), f2(oy - ry * 0.55)),
                    style("none", colour, w * 0.8))
    return out


def closed_eyes(f, ids):
    """Skin over each eye and a smiling closed lid with lashes."""
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    w = max(1.5, f.u * 0.075)
    out = ""
    for i, (x, y) in enumerate(_eye_centres(f)):
        s = -1 if i == 0 else 1
        out += ellipse(x, y - ry * 0.12, rx * 1.14, ry * 1.3, style(SKIN))
        out += path("M%s,%s Q%s,%s %s,%s" % (f2(x - rx), f2(y), f2(x), f2(y + ry * 0.85),
                                              f2(x + rx), f2(y)), style("none", EYE_LINE, w))
        for k in (-0.5, 0.0, 0.5):
            bx, by = x + k * rx * 0.9, y + ry * 0.55 * (1 - abs(k) * 0.6)
            out += path("M%s,%s L%s,%s" % (f2(bx), f2(by), f2(bx + k * rx * 0.2), f2(by + ry * 0.4)),
                        style("none", EYE_LINE, w * 0.6))
        out += path("M%s,%s L%s,%s" % (f2(x + s * rx), f2(y), f2(x + s * rx * 1.25), f2(y - ry * 0.25)),
                    style("none", EYE_LINE, w * 0.7))
    return out


def brows(f, ids, colour=None, weight=1.0):
    colour = colour or shade(HAIR, -0.15)
    g = _geometry(f)
    rx = g["eye_rx"]
    by = f.px(0, g["brow_y"])[1]
    w = max(1.5, f.u * 0.09 * weight)
    out = ""
    for i, (x, _) in enumerate(_eye_centres(f)):
        s = -1 if i == 0 else 1
        x0, x1 = x - s * rx * 0.7, x + s * rx * 1.05
        out += path("M%s,%s Q%s,%s %s,%s" % (f2(x0), f2(by + f.u * 0.04), f2(x + s * rx * 0.2),
                                              f2(by - f.u * 0.12), f2(x1), f2(by + f.u * 0.08)),
                    style("none", colour, w))
    return out


def lashes(f, ids, colour=EYE_LINE, length=1.0):
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    w = max(1.0, f.u * 0.045)
    out = ""
    for i, (x, y) in enumerate(_eye_centres(f)):
        s = -1 if i == 0 else 1
        for k in (0.1, 0.45, 0.8):
            bx = x + s * rx * k
            by = y - ry * (1.0 - k * k * 0.7)
            out += path("M%s,%s q%s,%s %s,%s" % (f2(bx), f2(by), f2(s * rx * 0.1), f2(-ry * 0.3 * length),
                                                  f2(s * rx * 0.3), f2(-ry * 0.5 * length)),
                        style("none", colour, w))
    return out


def eyeliner(f, ids, colour=EYE_LINE, width=1.0):
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    w = max(1.5, f.u * 0.1 * width)
    out = ""
    for i, (x, y) in enumerate(_eye_centres(f)):
        s = -1 if i == 0 else 1
        out += path("M%s,%s Q%s,%s %s,%s l%s,%s" % (
            f2(x - s * rx * 0.95), f2(y - ry * 0.1), f2(x), f2(y - ry * 1.5), f2(x + s * rx * 1.0),
            f2(y - ry * 0.05), f2(s * rx * 0.35), f2(-ry * 0.35)), style("none", colour, w))
    return out


def eyeshadow(f, ids, colour, opacity=0.75):
    g = _geometry(f)
    rx, ry = g["eye_rx"], g["eye_ry"]
    out = ""
    for x, y in _eye_centres(f):
        fill = rad(ids, [(0, colour, opacity), (1, colour, 0)], cx=0.5, cy=0.7, r=0.6)
        out += ellipse(x, y - ry * 0.75, rx * 1.35, ry * 0.95, style(fill))
    return out


def blush(f, ids, colour=BLUSH, opacity=0.6):
    g = _geometry(f)
    out = ""
    for side in ("cheek_l", "cheek_r"):
        x, y = _P(f, g[side])
        fill = rad(ids, [(0, colour, opacity), (1, colour, 0)])
        out += ellipse(x, y, 0.42 * f.u, 0.28 * f.u, style(fill))
    return out


def nose(f, ids):
    g = _geometry(f)
    x, y = _P(f, g["nose"])
    u = f.u
    return path("M%s,%s q%s,%s %s,%s" % (f2(x - 0.09 * u), f2(y - 0.02 * u), f2(0.09 * u), f2(0.08 * u),
                                          f2(0.18 * u), f2(0)),
                style("none", line_of(SKIN_SHADE), max(1.2, u * 0.05)))


def lips(f, ids, colour=LIPS, gloss=True):
    """A small closed smile; the lip colour is the makeup's, the shape is hers."""
    g = _geometry(f)
    x, y = _P(f, g["lips"])
    u = f.u
    w, h = 0.42 * u, 0.2 * u
    d = ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f2(x - w), f2(y), f2(x - w * 0.5), f2(y - h * 0.9), f2(x), f2(y - h * 0.45),
        f2(x + w * 0.5), f2(y - h * 0.9), f2(x + w), f2(y),
        f2(x + w * 0.5), f2(y + h * 1.6), f2(x), f2(y + h * 1.25),
        f2(x - w * 0.5), f2(y + h * 1.6), f2(x - w), f2(y)))
    fill = lin(ids, [(0, shade(colour, 0.15)), (1, shade(colour, -0.1))])
    out = path(d, style(fill, line_of(colour), max(1.0, u * 0.035)))
    out += path("M%s,%s Q%s,%s %s,%s" % (f2(x - w * 0.85), f2(y + h * 0.05), f2(x), f2(y + h * 0.6),
                                          f2(x + w * 0.85), f2(y + h * 0.05)),
                style("none", line_of(colour), max(1.0, u * 0.03)))
    if gloss:
        out += ellipse(x - w * 0.25, y + h * 0.75, w * 0.22, h * 0.2, style(WHITE, opacity=0.6))
    return out


def hair_back(f, ids, colour=HAIR, length=1.0):
    """The hair mass behind the head: full on top, falling in soft waves."""
    g = _geometry(f)
    u = f.u
    cx = f.fx
    top = f.px(0, g["top_y"])[1] - 0.45 * u
    ey = f.fy
    bottom = f.px(0, g["neck_y"] - 1.2 * u * length)[1]
    side = 2.05 * u
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s " % (
        f2(cx), f2(top), f2(cx + 1.5 * u), f2(top), f2(cx + side + 0.1 * u), f2(ey - 1.0 * u),
        f2(cx + side), f2(ey + 0.5 * u), f2(cx + side - 0.05 * u), f2(ey + 1.4 * u),
        f2(cx + side + 0.35 * u), f2(bottom - 0.9 * u), f2(cx + side + 0.1 * u), f2(bottom - 0.2 * u))
    # Wavy ends, right to left.
    n = 6
    x_r, x_l = cx + side + 0.1 * u, cx - side - 0.1 * u
    for i in range(n):
        xa = x_r + (x_l - x_r) * (i + 1) / n
        xm = x_r + (x_l - x_r) * (i + 0.5) / n
        dip = 0.35 * u if i in (0, n - 1) else 0.28 * u
        d += "Q%s,%s %s,%s " % (f2(xm), f2(bottom + dip), f2(xa), f2(bottom - 0.2 * u + (0.1 * u if 0 < i < n - 1 else 0)))
    d += "C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f2(cx - side - 0.35 * u), f2(bottom - 0.9 * u), f2(cx - side + 0.05 * u), f2(ey + 1.4 * u),
        f2(cx - side), f2(ey + 0.5 * u), f2(cx - side - 0.1 * u), f2(ey - 1.0 * u), f2(cx - 1.5 * u),
        f2(top), f2(cx), f2(top))
    fill = lin(ids, [(0, shade(colour, 0.12)), (1, shade(colour, -0.14))])
    out = path(d, style(fill, line_of(colour), max(1.5, u * 0.045)))
    for s in (-1, 1):
        out += path("M%s,%s Q%s,%s %s,%s" % (f2(cx + s * 1.75 * u), f2(ey + 0.2 * u), f2(cx + s * 1.95 * u),
                                              f2(ey + 1.6 * u), f2(cx + s * 1.8 * u), f2(bottom - 0.6 * u)),
                    style("none", line_of(colour), max(1.2, u * 0.04), 0.6))
    return out


def hair_front(f, ids, colour=HAIR, style_name="fringe"):
    """The fringe over the forehead with a shine band."""
    g = _geometry(f)
    u = f.u
    cx = f.fx
    top = f.px(0, g["top_y"])[1]
    ey = f.fy
    lo = ey - 0.95 * u  # fringe tips, above the brows
    d = ("M%s,%s C%s,%s %s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s "
         "Q%s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
             f2(cx - 1.62 * u), f2(ey - 0.1 * u),
             f2(cx - 1.75 * u), f2(top - 0.1 * u), f2(cx - 0.7 * u), f2(top - 0.4 * u), f2(cx + 0.1 * u), f2(top - 0.35 * u),
             f2(cx + 1.2 * u), f2(top - 0.3 * u), f2(cx + 1.62 * u), f2(ey - 0.1 * u),
             f2(cx + 1.2 * u), f2(lo - 0.5 * u), f2(cx + 0.75 * u), f2(lo + 0.1 * u),
             f2(cx + 0.35 * u), f2(lo - 0.55 * u), f2(cx - 0.1 * u), f2(lo + 0.05 * u),
             f2(cx - 0.45 * u), f2(lo - 0.5 * u), f2(cx - 0.9 * u), f2(lo + 0.15 * u),
             f2(cx - 1.25 * u), f2(lo - 0.35 * u), f2(cx - 1.62 * u), f2(ey - 0.1 * u),
             f2(cx - 1.62 * u), f2(ey - 0.1 * u), f2(cx - 1.62 * u), f2(ey - 0.1 * u), f2(cx - 1.62 * u),
             f2(ey - 0.1 * u)))
    fill = lin(ids, [(0, shade(colour, 0.15)), (1, shade(colour, -0.05))])
    out = path(d, style(fill, line_of(colour), max(1.5, u * 0.045)))
    out += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 1.1 * u), f2(top + 0.35 * u), f2(cx), f2(top - 0.05 * u),
                                          f2(cx + 1.0 * u), f2(top + 0.3 * u)),
                style("none", WHITE, max(1.5, u * 0.12), 0.35))
    return out


def hair_layer(f, ids, colour=HAIR, length=1.0):
    """Hair as an overlay drawn over a bare character: the back mass with the face
    cut out, then the fringe. The makeup and dress-up hair items use this."""
    mid = ids.new("m")
    w, h = f.width, f.height
    # Long hair falls behind her shoulders: the neck, shoulders, chest and
    # arms are cut out too, so a necklace and a top's neckline stay in view.
    ids.defs.append('<mask id="%s"><rect x="-2000" y="-2000" width="%d" height="%d" fill="white"/>'
                    '%s</mask>' % (mid, w + 4000, h + 4000,
                                   path(face_path_d(f, -0.02 * f.u), 'fill="black"')
                                   + path(_neck_d(f), 'fill="black"')
                                   + _body_silhouette(f, 'fill="black"')))
    return '<g mask="url(#%s)">%s</g>%s' % (mid, hair_back(f, ids, colour, length),
                                            hair_front(f, ids, colour))


def _neck_d(f):
    g = _geometry(f)
    u = f.u
    cx = f.fx
    chin = f.px(0, g["chin_y"])[1]
    base = f.px(0, g["neck_y"])[1]
    return "M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f2(cx - 0.42 * u), f2(chin - 0.6 * u), f2(cx + 0.42 * u), f2(chin - 0.6 * u),
        f2(cx + 0.42 * u), f2(base - 0.1 * u), f2(cx + 0.7 * u), f2(base + 0.2 * u),
        f2(cx - 0.7 * u), f2(base + 0.2 * u), f2(cx - 0.42 * u), f2(base - 0.1 * u), f2(cx - 0.42 * u),
        f2(chin - 0.6 * u))


def _bust_shoulders_d(f):
    """Shoulders and chest of a bust framing, down past the image's bottom edge."""
    g = _geometry(f)
    u = f.u
    cx = f.fx
    base = f.px(0, g["neck_y"])[1]
    bottom = f.height + 10
    sw = 2.7 * u
    return ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        f2(cx - 0.6 * u), f2(base), f2(cx - 1.6 * u), f2(base + 0.05 * u), f2(cx - sw), f2(base + 0.3 * u),
        f2(cx - sw - 0.15 * u), f2(base + 1.3 * u), f2(cx - sw - 0.2 * u), f2(bottom), f2(cx + sw + 0.2 * u),
        f2(bottom), f2(cx + sw + 0.15 * u), f2(base + 1.3 * u), f2(cx + sw), f2(base + 0.3 * u),
        f2(cx + 1.6 * u), f2(base + 0.05 * u), f2(cx + 0.6 * u), f2(base)))


def _body_silhouette(f, st):
    """Her body below the chin as filled shapes in style `st` (for masks)."""
    if f.body == "full":
        H, c = f.height, 198.0
        # The armpits too, up to the widest sleeve, so no lock peeks out there.
        pits = "".join(path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (
            f2(c + s * 40), f2(H - 560), f2(c + s * 76), f2(H - 506), f2(c + s * 60), f2(H - 488),
            f2(c + s * 40), f2(H - 480)), st) for s in (-1, 1))
        return (path(_dress_neck_d(f), st) + path(_dress_torso_d(f), st) + pits
                + "".join(path(d, st.replace('fill="black"', 'fill="none" stroke="black" stroke-width="23" '
                                             'stroke-linecap="round"'))
                          for d in _dress_arm_ds(f)))
    return path(_bust_shoulders_d(f), st)


# --- bodies --------------------------------------------------------------------

OUTFITS = {
    "coral": ("#ff8a7a", WHITE),
    "robe": ("#6fd6e0", WHITE),
    "lilac": ("#c3a3f5", "#f7eaff"),
    "basic": ("#fff3f6", "#ffd0dc"),
}


def _skin_style(f, ids):
    fill = lin(ids, [(0, shade(SKIN, 0.1)), (1, SKIN)])
    return style(fill, line_of(SKIN_SHADE), max(1.5, f.u * 0.04))


def body(f, ids):
    if f.body == "full":
        return _body_full(f, ids)
    return _body_upper(f, ids)


def _body_upper(f, ids):
    """Neck, shoulders and chest down past the image's bottom edge."""
    g = _geometry(f)
    u = f.u
    cx = f.fx
    chin = f.px(0, g["chin_y"])[1]
    base = f.px(0, g["neck_y"])[1]
    bottom = f.height + 10
    sw = 2.7 * u if f.body == "bust" else 1.75 * u
    main, trim = OUTFITS[f.outfit]
    out = path(_neck_d(f), _skin_style(f, ids))
    out += ellipse(cx, chin + 0.12 * u, 0.45 * u, 0.14 * u, style(SKIN_SHADE, opacity=0.45))
    if f.body == "half":
        sh = _title_shoulders_d(f, sw, base)
    else:
        sh = _bust_shoulders_d(f)
    out += path(sh, _skin_style(f, ids))
    fill = lin(ids, [(0, shade(main, 0.2)), (1, shade(main, -0.08))])
    lw = max(1.5, u * 0.045)
    if f.outfit == "robe":
        # A soft bath robe with a white towelling collar crossing at the chest.
        out += path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s Z" % (
            f2(cx - 0.9 * u), f2(base + 0.05 * u), f2(cx - 1.8 * u), f2(base + 0.1 * u), f2(cx - sw),
            f2(base + 0.35 * u), f2(cx - sw - 0.15 * u), f2(base + 1.3 * u), f2(cx - sw - 0.2 * u), f2(bottom),
            f2(cx + sw + 0.2 * u), f2(bottom), f2(cx + sw + 0.15 * u), f2(base + 1.3 * u), f2(cx + sw),
            f2(base + 0.35 * u), f2(cx + 1.8 * u), f2(base + 0.1 * u), f2(cx + 0.9 * u), f2(base + 0.05 * u),
            f2(cx), f2(base + 1.5 * u)), style(fill, line_of(main), lw))
        for s in (-1, 1):
            out += path("M%s,%s L%s,%s" % (f2(cx + s * 0.95 * u), f2(base), f2(cx - s * 0.35 * u), f2(bottom)),
                        style("none", trim, 0.45 * u))
            out += path("M%s,%s L%s,%s" % (f2(cx + s * 0.95 * u), f2(base), f2(cx - s * 0.35 * u), f2(bottom)),
                        style("none", shade(trim, -0.12), 0.45 * u, 0.25).replace('fill="none"', 'fill="none" stroke-dasharray="3 5"'))
    elif f.body != "half":
        neck_r = 0.95 * u
        out += path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Q%s,%s %s,%s Z" % (
            f2(cx - neck_r), f2(base + 0.1 * u), f2(cx - 1.8 * u), f2(base + 0.15 * u), f2(cx - sw + 0.1 * u),
            f2(base + 0.4 * u), f2(cx - sw - 0.1 * u), f2(base + 1.3 * u), f2(cx - sw - 0.2 * u), f2(bottom),
            f2(cx + sw + 0.2 * u), f2(bottom), f2(cx + sw + 0.1 * u), f2(base + 1.3 * u), f2(cx + sw - 0.1 * u),
            f2(base + 0.4 * u), f2(cx + 1.8 * u), f2(base + 0.15 * u), f2(cx + neck_r), f2(base + 0.1 * u),
            f2(cx), f2(base + 1.0 * u), f2(cx - neck_r), f2(base + 0.1 * u)), style(fill, line_of(main), lw))
        out += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - neck_r), f2(base + 0.12 * u), f2(cx), f2(base + 1.0 * u),
                                              f2(cx + neck_r), f2(base + 0.12 * u)), style("none", trim, 0.18 * u))
    if f.body == "half":
        out += _title_dress(f, ids, sw, base, bottom)
        out += _title_arms(f, ids, sw, base)
    return out


def _title_dress(f, ids, sw, base, bottom):
    """A sundress with a flared skirt over the plain shoulders."""
    u = f.u
    cx = f.fx
    main, trim = OUTFITS[f.outfit]
    waist = base + 2.6 * u
    fill = lin(ids, [(0, shade(main, 0.2)), (1, shade(main, -0.08))])
    d = ("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f2(cx - 1.1 * u), f2(base + 0.2 * u), f2(cx), f2(base + 1.0 * u), f2(cx + 1.1 * u), f2(base + 0.2 * u),
        f2(cx + sw - 0.1 * u), f2(base + 0.5 * u), f2(cx + sw - 0.2 * u), f2(waist - 1.0 * u),
        f2(cx + 1.3 * u), f2(waist), f2(cx + sw + 0.6 * u), f2(bottom),
        f2(cx), f2(bottom + 0.3 * u), f2(cx - sw - 0.6 * u), f2(bottom), f2(cx - 1.3 * u), f2(waist),
        f2(cx - sw + 0.2 * u), f2(waist - 1.0 * u), f2(cx - sw + 0.1 * u), f2(base + 0.5 * u)))
    out = path(d, style(fill, line_of(main), max(1.5, u * 0.045)))
    out += path("M%s,%s Q%s,%s %s,%s" % (f2(cx - 1.35 * u), f2(waist), f2(cx), f2(waist + 0.25 * u),
                                          f2(cx + 1.35 * u), f2(waist)), style("none", trim, 0.22 * u))
    for k in (-0.6, 0.0, 0.6):
        out += circle(cx + k * u * 1.6, waist + 1.6 * u + abs(k) * 0.3 * u, 0.16 * u, style(trim, opacity=0.9))
    return out


def _title_shoulders_d(f, sw, base):
    """Bare shoulders that end under the sundress, so no skin shows beside it."""
    u = f.u
    cx = f.fx
    return ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        f2(cx - 0.6 * u), f2(base), f2(cx - 1.4 * u), f2(base + 0.05 * u), f2(cx - sw + 0.2 * u),
        f2(base + 0.15 * u), f2(cx - sw + 0.05 * u), f2(base + 0.6 * u), f2(cx - sw + 0.35 * u),
        f2(base + 1.4 * u), f2(cx + sw - 0.35 * u), f2(base + 1.4 * u), f2(cx + sw - 0.05 * u),
        f2(base + 0.6 * u), f2(cx + sw - 0.2 * u), f2(base + 0.15 * u), f2(cx + 1.4 * u),
        f2(base + 0.05 * u), f2(cx + 0.6 * u), f2(base)))


def _hand_shapes(f, x, y, up):
    """A small hand centred on its palm (x, y): four fingers and a thumb. `up`
    True is an open waving hand, fingers fanned upwards; else a relaxed hand
    hanging down. Returns (shapes, finger-gap lines): shapes are makers taking
    a style, so one outline pass and one fill pass can share them."""
    u = f.u
    s = -1 if up else 1  # finger direction in image y
    fan = (-24, -8, 8, 24) if up else (-9, -3, 3, 9)
    lengths = (0.3, 0.38, 0.36, 0.28) if up else (0.24, 0.3, 0.3, 0.24)
    palm = 0.32 * u
    shapes = [lambda st: ellipse(x, y, palm, palm * 1.05, st)]
    for k, (ang, length) in enumerate(zip(fan, lengths)):
        bx = x + (k - 1.5) * 0.15 * u
        a = math.radians(ang)
        reach = palm * 0.5 + length * u * 0.5
        fx, fy = bx + math.sin(a) * reach, y + s * math.cos(a) * reach
        shapes.append(lambda st, fx=fx, fy=fy, length=length, ang=ang:
                      ellipse(fx, fy, 0.1 * u, length * u * 0.5 + 0.06 * u, st, -s * ang))
    # The thumb is on the side towards her body: image left for the waving
    # hand on the right, image right for the resting hand on the left.
    side = -1 if up else 1
    tx, ty = x + side * palm * 0.95, y - s * 0.05 * u
    shapes.append(lambda st: ellipse(tx, ty, 0.1 * u, 0.19 * u, st, side * s * -45))
    gaps = []
    if not up:
        for k in (-0.08, 0.08):
            gx = x + k * u
            gaps.append(path("M%s,%s L%s,%s" % (f2(gx), f2(y + 0.22 * u), f2(gx), f2(y + 0.42 * u)),
                             style("none", line_of(SKIN_SHADE), max(1.2, u * 0.035))))
    return shapes, gaps


def _title_arms(f, ids, sw, base):
    """One hand waving hello by her cheek, the other resting by her side; both
    come out of short puffed sleeves, and each arm with its hand has one clean
    outline (drawn as an outline pass under a fill pass)."""
    u = f.u
    cx = f.fx
    ey = f.fy
    main, _ = OUTFITS[f.outfit]
    edge = line_of(SKIN_SHADE)
    lw = max(1.5, u * 0.045)
    arm_w = 0.5 * u
    # Waving arm (her left, on the image's right): out to the elbow, then up.
    wave = [(cx + sw - 0.3 * u, base + 0.6 * u), (cx + sw + 0.7 * u, base + 0.55 * u),
            (cx + sw + 1.0 * u, ey + 0.45 * u)]
    wave_hand = (cx + sw + 1.02 * u, ey + 0.08 * u)
    # Resting arm (her right): straight down beside the dress.
    rest = [(cx - sw + 0.3 * u, base + 0.6 * u), (cx - sw - 0.12 * u, base + 1.9 * u),
            (cx - sw - 0.02 * u, base + 3.05 * u)]
    rest_hand = (cx - sw - 0.02 * u, base + 3.3 * u)

    def tube(points, st_w, colour):
        d = "M%s,%s " % (f2(points[0][0]), f2(points[0][1])) + " ".join(
            "L%s,%s" % (f2(x), f2(y)) for x, y in points[1:])
        return path(d, style("none", colour, st_w))

    out = ""
    for points, hand, up in ((wave, wave_hand, True), (rest, rest_hand, False)):
        shapes, gaps = _hand_shapes(f, hand[0], hand[1], up)
        out += tube(points, arm_w + 2 * lw, edge)
        out += "".join(sh(style(edge, edge, 2 * lw)) for sh in shapes)
        out += tube(points, arm_w, SKIN)
        out += "".join(sh(style(SKIN)) for sh in shapes)
        out += "".join(gaps)
    # Puffed sleeves over both shoulders, turned along each upper arm.
    fill = lin(ids, [(0, shade(main, 0.25)), (1, shade(main, -0.05))])
    for (sx0, sy0), (ex, ey2) in ((wave[0], wave[1]), (rest[0], rest[1])):
        ang = math.degrees(math.atan2(ey2 - sy0, ex - sx0))
        mx, my = sx0 + (ex - sx0) * 0.12, sy0 + (ey2 - sy0) * 0.12
        out += ellipse(mx, my, 0.58 * u, 0.46 * u, style(fill, line_of(main), lw), ang)
        out += ellipse(mx - 0.18 * u, my - 0.15 * u, 0.22 * u, 0.1 * u, style(WHITE, opacity=0.25), ang)
    return out


def _dress_arm_ds(f):
    """Centre lines of both arms, shoulder to wrist (svg px)."""
    H = f.height
    B = DRESS_BODY
    c = 198.0
    out = []
    for s, (wx, wy) in ((-1, B["wrists"][0]), (1, B["wrists"][1])):
        shx, shy = c + s * 44, H - (B["shoulder_y"] - 14)
        elx, ely = c + s * 80, H - 470
        out.append("M%s,%s Q%s,%s %s,%s" % (f2(shx), f2(shy), f2(elx), f2(ely - 20), f2(wx), f2(H - wy)))
    return out


def _dress_torso_d(f):
    H = f.height
    B = DRESS_BODY
    c = 198.0
    y = lambda v: H - v  # noqa: E731
    return ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        f2(c - 14), f2(y(B["shoulder_y"] + 4)), f2(c - 30), f2(y(B["shoulder_y"])), f2(c - 48),
        f2(y(B["shoulder_y"] - 4)), f2(c - 50), f2(y(B["shoulder_y"] - 22)),
        f2(c - 36), f2(y(B["waist_y"])), f2(c - 46), f2(y(B["hip_y"] + 10)), f2(c - 42), f2(y(B["hip_y"] - 10)),
        f2(c + 42), f2(y(B["hip_y"] - 10)), f2(c + 46), f2(y(B["hip_y"] + 10)), f2(c + 36), f2(y(B["waist_y"])),
        f2(c + 50), f2(y(B["shoulder_y"] - 22)), f2(c + 48), f2(y(B["shoulder_y"] - 4)), f2(c + 30),
        f2(y(B["shoulder_y"])), f2(c + 14), f2(y(B["shoulder_y"] + 4))))


def _dress_neck_d(f):
    H = f.height
    c = 198.0
    sh = DRESS_BODY["shoulder_y"]
    return "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f2(c - 11), f2(H - 598), f2(c + 11), f2(H - 598), f2(c + 13),
                                              f2(H - (sh - 2)), f2(c - 13), f2(H - (sh - 2)))


def _quad(p0, p1, p2, n=10):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / float(n) for i in range(n + 1))]


def _underwear():
    """The basic vest and shorts as polygons in d_character.png px, y up.
    Every top must hide the vest and every bottom the shorts."""
    c = 198.0
    # The vest's neckline dips below every top's, so none peeks out above one.
    vest = _quad((c - 20, 546), (c, 512), (c + 20, 546)) + [
        (c + 38, 480), (c + 38, 418), (c - 38, 418), (c - 38, 480)]
    shorts = [(c - 39, 424), (c + 39, 424), (c + 43, 352), (c + 6, 352), (c, 372), (c - 6, 352),
              (c - 43, 352)]
    return {"vest": vest, "shorts": shorts}


UNDERWEAR = _underwear()
# The slippers, as ellipses (centre x, centre y, rx, ry) in d_character.png px, y up.
SLIPPERS = tuple((fx + s * 5, DRESS_BODY["foot_y"] + 6, 17, 9)
                 for s, fx in ((-1, DRESS_BODY["feet_x"][0]), (1, DRESS_BODY["feet_x"][1])))


def _body_full(f, ids):
    """Standing, arms a little out: the dress-up body in the basic underclothes."""
    H = f.height
    B = DRESS_BODY
    c = 198.0
    y = lambda v: H - v  # noqa: E731  image px (y up) -> svg
    u = f.u
    sk = _skin_style(f, ids)
    main, trim = OUTFITS[f.outfit]
    lw = max(1.5, u * 0.07)
    out = ""
    # Legs.
    for (s, fx), (ex, ey, erx, ery) in zip(((-1, B["feet_x"][0]), (1, B["feet_x"][1])), SLIPPERS):
        d = "M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
            f2(c + s * 2), f2(y(B["hip_y"])), f2(c + s * 40), f2(y(B["hip_y"])),
            f2(c + s * 33), f2(y(B["knee_y"])), f2(fx + s * 9), f2(y(B["foot_y"] + 14)),
            f2(fx - s * 9), f2(y(B["foot_y"] + 14)), f2(c + s * 8), f2(y(B["knee_y"])),
            f2(c + s * 2), f2(y(B["hip_y"])))
        out += path(d, sk)
        out += ellipse(ex, y(ey), erx, ery, style(lin(ids, [(0, "#ff9fc2"), (1, "#f06d9c")]),
                                                  line_of("#f06d9c"), 2.5))
    # Arms, shoulder to wrist, then hands.
    for (s, (wx, wy)), d in zip(((-1, B["wrists"][0]), (1, B["wrists"][1])), _dress_arm_ds(f)):
        out += path(d, style("none", line_of(SKIN_SHADE), 21))
        out += path(d, style("none", SKIN, 17))
        out += ellipse(wx - s * 1, y(wy - 13), 12, 14, sk)
        out += ellipse(wx + s * 9, y(wy - 6), 5, 8, sk, s * 30)
    out += path(_dress_torso_d(f), sk)
    out += path(_dress_neck_d(f), sk)
    # Basic vest and shorts.
    to_d = lambda pts: "M" + " L".join("%s,%s" % (f2(x), f2(y(v))) for x, v in pts) + " Z"  # noqa: E731
    out += path(to_d(UNDERWEAR["vest"]), style(lin(ids, [(0, WHITE), (1, main)]), line_of(trim), lw))
    out += path(to_d(UNDERWEAR["shorts"]), style(lin(ids, [(0, trim), (1, shade(trim, -0.1))]),
                                                line_of(trim), lw))
    return out


# --- the whole girl -----------------------------------------------------------


def girl(f, ids, iris=True, iris_colour=IRIS, brows_on=True, lips_on=True, hair=True,
         hair_colour=HAIR, blush_on=True, lids_on=True):
    out = ""
    if hair:
        out += hair_back(f, ids, hair_colour, 1.2 if f.body != "full" else 1.0)
    out += body(f, ids)
    out += ears(f, ids) + head(f, ids)
    if blush_on:
        out += blush(f, ids)
    out += eye_whites(f, ids)
    if iris:
        out += irises(f, ids, iris_colour)
    if lids_on:
        out += lids(f, ids)
    if brows_on:
        out += brows(f, ids)
    out += nose(f, ids)
    if lips_on:
        out += lips(f, ids)
    else:
        out += _mouth_line(f)
    if hair:
        out += hair_front(f, ids, hair_colour)
    return out


def _mouth_line(f):
    """A faint resting mouth under the lips layer, so a bare face still smiles."""
    g = _geometry(f)
    x, y = _P(f, g["lips"])
    w = 0.34 * f.u
    return path("M%s,%s Q%s,%s %s,%s" % (f2(x - w), f2(y), f2(x), f2(y + 0.2 * f.u), f2(x + w), f2(y)),
                style("none", line_of(SKIN_SHADE), max(1.0, f.u * 0.04)))


# Which parts each framing's own picture carries: the makeup and dress-up screens
# lay irises, brows, lips and hair on as separate layers.
BASE_SWITCHES = {
    "title": {},
    "spa": {},
    "makeup": {"iris": False, "brows_on": False, "lips_on": False, "hair": False, "lids_on": False},
    "dress": {"iris": False, "brows_on": False, "lips_on": False, "hair": False, "lids_on": False},
}


def character_svg(name, extra="", **switches):
    f = FRAMINGS[name]
    ids = Ids("ch")
    sw = dict(BASE_SWITCHES[name])
    sw.update(switches)
    body_svg = girl(f, ids, **sw) + extra
    return doc(f.width, f.height, body_svg, ids.text())


def overlay(f, anchor, body_svg, region, defs="", pad=2):
    """The smallest image centred on `anchor` (design) that holds `region`.

    `body_svg` is drawn in the framing's image px; it is shifted so that it lines
    up with the character when the overlay sprite sits at `anchor`.
    Returns (width, height, svg_text)."""
    ax, ay = anchor
    x0, y0, x1, y1 = region
    hw = max(abs(x0 - ax), abs(x1 - ax)) + pad
    hh = max(abs(y0 - ay), abs(y1 - ay)) + pad
    w, h = int(2 * hw + 0.999), int(2 * hh + 0.999)
    # overlay px = character px + (char left - overlay left, overlay top - char top)
    left_c = f.centre[0] - f.width / 2.0
    top_c = f.centre[1] + f.height / 2.0
    dx = left_c - (ax - w / 2.0)
    dy = (ay + h / 2.0) - top_c
    return w, h, doc(w, h, group(body_svg, "translate(%s %s)" % (f2(dx), f2(dy))), defs)
