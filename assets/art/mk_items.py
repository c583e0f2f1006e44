"""The girl's makeup and accessories, drawn once and used in every framing.

Every item is drawn in the makeup close-up's space: design units of the
768 x 1024 makeup screen with y pointing down (svg y = 1024 - design y). The
makeup layers, the dress-up layers and the panel icons all render these same
drawings through a transform, so what a panel shows is what the girl wears.

The face geometry is the girl's own (character.py, makeup framing); the
screens pin the rest: ear lobes above the earring sparkles at (278, 410) and
(526, 410), the hair band on top of her hair, the necklace at the neck base
above (409, 195).
"""

import math

from mk_svg import (fmt, glitter, heart_path, lin, line_of, rad, shade,
                    shell, star_path, twinkle, flower)


def assets():
    return []


def D(y):
    """Design y (up) to svg y (down) in the close-up's space."""
    return 1024 - y


# Face geometry in svg space of the close-up, taken from the girl's own
# drawing (character.py, makeup framing: u = 79.5, face line x 402, eyes y 491).
_U = 79.5
EYES = ((322.5, D(491)), (481.5, D(491)))
EYE_RX, EYE_RY = 0.48 * _U, 0.4 * _U
IRIS_R = EYE_RY * 0.92
# The brows stand clear of the eyes, with room for shadow on the lids between.
BROW_DESIGN_Y = 537
BROW_Y = D(BROW_DESIGN_Y)
LIPS = (402.0, D(491 - 1.6 * _U))
CHEEKS = ((402 - 0.98 * _U, D(491 - 1.1 * _U)), (402 + 0.98 * _U, D(491 - 1.1 * _U)))
# Ear lobes: the bottom of each ear, where an earring hangs from.
EARS = ((278.0, D(422)), (526.0, D(422)))
AXIS = 402.0
TOP_Y = D(630)            # top of the skull
CROWN_Y = D(672)          # top of the hair volume
BAND = (404.0, D(668))
NECK = (404.0, D(236))    # the necklace's ends lie either side of the neck base

# Master space -> a framing: uniform scale about the eye line.
MASTER_AXIS, MASTER_EYE_Y = 402.0, D(491)


def to_framing(f):
    """SVG transform from this module's space to framing f's image px."""
    s = f.u / _U
    left = f.centre[0] - f.width / 2.0
    top = f.centre[1] + f.height / 2.0
    tx = f.cx - left - MASTER_AXIS * s
    ty = top - f.eye_y - MASTER_EYE_Y * s
    return "matrix(%s 0 0 %s %s %s)" % (fmt(s), fmt(s), fmt(tx), fmt(ty))


class Ctx:
    """Collects gradient and clip definitions for one document."""

    def __init__(self, prefix="i"):
        self.prefix = prefix
        self.n = 0
        self.defs = []
        # Glitter and glints grow when an item is drawn small (dress-up).
        self.detail = 1.0

    def gid(self):
        self.n += 1
        return "%s%d" % (self.prefix, self.n)

    def new(self, kind="g"):
        # The girl's own drawing functions ask for ids this way.
        self.n += 1
        return "%s%s%d" % (self.prefix, kind, self.n)

    def text(self):
        return "".join(self.defs)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        g = self.gid()
        self.defs.append(lin(g, stops, x1, y1, x2, y2))
        return "url(#%s)" % g

    def rad(self, stops, **kw):
        g = self.gid()
        self.defs.append(rad(g, stops, **kw))
        return "url(#%s)" % g

    def clip(self, inner):
        g = self.gid()
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (g, inner))
        return g


# --- palettes (item 1..8) -----------------------------------------------------

# Her own eyes are teal (character.IRIS); every item is another colour.
IRIS = ["#8c9db8", "#8a5a3c", "#2f5fe0", "#3fae5f", "#d9902a", "#8f5fe0",
        "#ff6fae", "#e0363f"]
BROW = ["#4a2a1c", "#3a2a24", "#c99a4e", "#b24f2a", "#e0609f", "#8f5fe0",
        "#3f8fe0", "#1f9a8a"]
LINER = ["#1d1526", "#3a2430", "#203f8f", "#6f3fb0", "#138f8a", "#2f8f3f",
         "#d0407f", "#c0782a"]
LASH = ["#2a2030", "#6a4030", "#1a1420", "#5a2050", "#2f6fe0", "#8f3fd0",
        "#e0408f", "#101018"]
SHADOW = ["#ff8fbf", "#b38fff", "#6fc0ff", "#6fe0a8", "#ffa06f", "#ffe83a",
          "#ff5f6f", "#a0508f"]
BLUSH = ["#ff7fa0", "#ff9a4a", "#e8383f", "#ff9fd8", "#c79fff", "#ffe04a",
         "#e0508f", "#a0305f"]
LIPS_C = ["#ff8fd0", "#ff6f5f", "#e0303f", "#b0306f", "#ff9f7f", "#b070d0",
          "#ff3f9f", "#b0605f"]
BASE_LIPS = "#eb9a9f"
BASE_BROW = "#7a4a2e"
SPARK = ("#ffffff", "#fff3a0", "#ffd6f0")


# --- eyes ---------------------------------------------------------------------

def eyeball(c, n, f):
    """Iris of eye colour n (0: her own) in framing f px."""
    import character as ch
    col = IRIS[n - 1] if n else ch.IRIS
    out = ch.irises(f, c, col)
    if n in (7, 8):
        # The two fancy colours get a star in the eye.
        for ex, ey in EYES:
            out += '<g transform="%s">%s</g>' % (to_framing(f), twinkle(
                ex + 10, ey - 10, 7, "#ffffff"))
    return out


def eyeliner(c, n):
    col = LINER[n - 1]
    width = {1: 6.5, 8: 4.5}.get(n, 5.5)
    wing = {1: 6, 8: 8, 2: 16, 3: 12, 4: 18, 5: 14, 6: 10, 7: 20}[n]
    out = ""
    for side, (ex, ey) in zip((-1, 1), EYES):
        # Outer corner is away from the face axis.
        ox = ex + side * EYE_RX
        ix = ex - side * EYE_RX
        top = ey - EYE_RY - 1
        d = "M%s,%s Q%s,%s %s,%s" % (fmt(ix), fmt(ey - 3), fmt(ex),
                                      fmt(top - 10), fmt(ox), fmt(ey - 4))
        if wing:
            d += " L%s,%s" % (fmt(ox + side * wing), fmt(ey - 4 - wing * 0.7))
        out += ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                'stroke-linecap="round" stroke-linejoin="round"/>'
                % (d, col, fmt(width)))
    return out


# Her brows sit close over her eyes: every lash and every shadow stays below
# this height above an eye's centre (the lowest brow's underside, less a gap),
# so the brows always stand clear of them.
BROW_FLOOR = 40.0

LASH_STYLE = {
    # count, length, thickness, highest root on the lid (degrees up from the
    # outer corner), how much the lashes tilt up with it
    1: (5, 12, 3.0, 75, 0.6),
    2: (7, 17, 3.4, 75, 0.7),
    3: (4, 22, 5.0, 60, 0.6),
    4: (10, 13, 2.4, 80, 0.6),
    5: (6, 17, 3.8, 75, 0.7),
    6: (8, 15, 3.2, 80, 0.8),
    7: (5, 15, 3.4, 70, 0.7),
    8: (4, 25, 4.4, 35, 0.45),
}


def eyelashes(c, n):
    """Lashes fanning out from the outer part of the upper lid."""
    col = LASH[n - 1]
    count, length, th, top, tilt = LASH_STYLE[n]
    spark = 4.5 if n == 7 else 0.0
    out = ""
    for side, (ex, ey) in zip((-1, 1), EYES):
        for i in range(count):
            k = (i + 0.5) / count
            a = math.radians(top * (1 - k))
            x = ex + side * EYE_RX * math.cos(a) * 0.98
            y = ey - EYE_RY * 0.95 * math.sin(a) - 2
            phi = math.radians(12 + tilt * math.degrees(a))
            # Longest at the outer corner; never up into the brows.
            room = (BROW_FLOOR - 3 - (ey - y) - th / 2 - spark) / max(0.2, math.sin(phi))
            L = max(3.0, min(length * (0.6 + 0.4 * k), room))
            tx, ty = x + side * math.cos(phi) * L, y - math.sin(phi) * L
            d = "M%s,%s Q%s,%s %s,%s" % (
                fmt(x), fmt(y), fmt(x + side * math.cos(phi) * L * 0.6),
                fmt(y - math.sin(phi) * L * 0.3), fmt(tx), fmt(ty))
            out += ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                    'stroke-linecap="round"/>' % (d, col, fmt(th)))
            if spark:
                out += twinkle(tx, ty, spark, "#fff3a0")
    return out


BROW_STYLE = {1: (9, 8), 2: (9, 6), 3: (5, 10), 4: (8, 7), 5: (8, 8),
              6: (7, 9), 7: (8, 4), 8: (8, 8)}


def eyebrow(c, n):
    """Brows of colour n; the base brow (0) is her own, soft and thin."""
    col = BROW[n - 1] if n else BASE_BROW
    thick, arch = BROW_STYLE[n] if n else (6, 6)
    out = ""
    for side, (ex, ey) in zip((-1, 1), EYES):
        ix, ox = ex - side * 34, ex + side * 38
        y0 = BROW_Y
        d = ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z"
             % (fmt(ix), fmt(y0 + 2), fmt(ex - side * 4), fmt(y0 - arch - thick),
                fmt(ox), fmt(y0 + 5), fmt(ox - side * 4), fmt(y0 + 6),
                fmt(ox - side * 8), fmt(y0 + 4), fmt(ex - side * 4),
                fmt(y0 - arch + thick * 0.4), fmt(ix), fmt(y0 + 2 + thick)))
        g = c.lin([(0, shade(col, 0.15)), (1, shade(col, -0.1))], 0, 0, 1, 0)
        out += ('<path d="%s" fill="%s" stroke="%s" stroke-width="1.5" '
                'stroke-linejoin="round"/>' % (d, g, shade(col, -0.2)))
    return out


# --- eyeshadow, blusher, lips --------------------------------------------------

def _shadow_path(ex, ey, side):
    """On the lid, under the brow: a thin line over the inner lid that grows
    into a wing at the outer corner, down along the eye's top."""
    f = BROW_FLOOR - 3
    ix, ox = ex - side * EYE_RX, ex + side * EYE_RX
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s "
            "A%s,%s 0 0 %d %s,%s Z"
            % (fmt(ix - side * 3), fmt(ey - 2),
               fmt(ix - side * 2), fmt(ey - f * 0.85),
               fmt(ex - side * EYE_RX * 0.45), fmt(ey - f),
               fmt(ex + side * EYE_RX * 0.3), fmt(ey - f),
               fmt(ex + side * EYE_RX * 0.9), fmt(ey - f),
               fmt(ox + side * 14), fmt(ey - f * 0.7),
               fmt(ox + side * 6), fmt(ey - 1),
               fmt(EYE_RX), fmt(EYE_RY), 0 if side > 0 else 1, fmt(ix), fmt(ey - 1)))


def eyeshadow(c, n, glit):
    col = SHADOW[n - 1]
    out = ""
    for side, (ex, ey) in zip((-1, 1), EYES):
        d = _shadow_path(ex, ey, side)
        g = c.lin([(0, col, 0.85), (1, shade(col, -0.1), 1)])
        out += '<path d="%s" fill="%s"/>' % (d, g)
        if glit:
            clip = c.clip('<path d="%s"/>' % d)
            shimmer = c.lin([(0, "#ffffff", 0.0), (0.5, "#ffffff", 0.5),
                             (1, "#ffffff", 0.0)], 0, 0, 1, 0.4)
            out += '<path d="%s" fill="%s"/>' % (d, shimmer)
            out += glitter(ex - EYE_RX - 16, ey - BROW_FLOOR, 2 * EYE_RX + 32,
                           BROW_FLOOR, 30 + n + side, 30, SPARK,
                           1.8 * c.detail, clip)
            # Two big glints on the wing: glitter must read at a glance.
            out += twinkle(ex + side * (EYE_RX + 4), ey - 16,
                           7 * c.detail ** 0.5, "#ffffff")
            out += twinkle(ex + side * EYE_RX * 0.55, ey - 26,
                           4.5 * c.detail ** 0.5, "#ffffff")
    return out


def blusher(c, n, glit):
    col = BLUSH[n - 1]
    out = ""
    for side, (cx, cy) in zip((-1, 1), CHEEKS):
        g = c.rad([(0, col, 0.8), (0.6, col, 0.55), (1, col, 0.0)])
        out += ('<ellipse cx="%s" cy="%s" rx="38" ry="25" fill="%s"/>'
                % (fmt(cx), fmt(cy), g))
        if glit:
            clip = c.clip('<ellipse cx="%s" cy="%s" rx="32" ry="20"/>'
                          % (fmt(cx), fmt(cy)))
            out += glitter(cx - 32, cy - 20, 64, 40, 60 + n + side,
                           int(30 / c.detail ** 1.5), SPARK, 1.5 * c.detail,
                           clip)
            out += twinkle(cx + side * 14, cy - 10, 7 * c.detail, "#ffffff")
    return out


def lips(c, n, glit, f, base=False):
    """Lips in framing f px: her own mouth shape in the item's colour."""
    import character as ch
    col = ch.LIPS if base else LIPS_C[n - 1]
    out = ch.lips(f, c, col)
    if glit:
        import character as ch2
        g = ch2._geometry(f)
        x, y = ch2._P(f, g["lips"])
        u = f.u
        w, h = 0.42 * u, 0.2 * u
        clip = c.clip('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"/>'
                      % (fmt(x), fmt(y + h * 0.3), fmt(w * 0.95), fmt(h * 1.3)))
        k = u / _U
        out += glitter(x - w, y - h, 2 * w, 2.6 * h, 90 + n,
                       int(30 / c.detail ** 1.5), SPARK, 1.3 * k * c.detail,
                       clip)
        # One glint on the lower lip, small beside the mouth: the lipstick's
        # colour must still read at the dress-up's size.
        out += twinkle(x - w * 0.45, y + h * 0.75, 6.5 * k * c.detail,
                       "#ffffff")
        if c.detail == 1.0:
            out += twinkle(x + w * 0.5, y - h * 0.3, 5.5 * k, "#ffffff")
    return out


# --- hair -----------------------------------------------------------------------
# The hair layer lies above the face, so it is the girl's own hair mass with
# the face and neck cut out (character.hair_layer), in the item's colour, plus
# what makes each style itself: pigtails, buns, a ponytail, a braid, curls.

HAIR = [
    # colour, length of the mass, extra
    ("#a8573a", 1.0, None),        # her own hair
    ("#f2c45a", 1.7, None),        # long golden
    ("#5a3a2a", -0.5, "pigtails"),
    ("#d8663a", -0.3, "curls"),
    ("#b89cf0", 1.45, "waves"),
    ("#3a2a38", -0.6, "ponytail"),
    ("#ff8fc0", -0.6, "buns"),
    ("#3fc7d0", -0.4, "braid"),
    ("#e0a86a", -0.6, "clips"),
]


def _extras(kind, col, c):
    """In this module's space: the parts that make a style itself."""
    cx = AXIS
    line = line_of(col)
    out = ""
    fill = c.rad([(0, shade(col, 0.3)), (1, col)], cx=0.4, cy=0.3, r=0.7)

    def blob(x, y, rx, ry, rot=0):
        return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" '
                'stroke="%s" stroke-width="4" transform="rotate(%s %s %s)"/>'
                % (fmt(x), fmt(y), fmt(rx), fmt(ry), fill, line, fmt(rot),
                   fmt(x), fmt(y)))

    if kind == "pigtails":
        for s in (-1, 1):
            out += blob(cx + s * 185, D(400), 44, 110, -s * 10)
            out += ('<circle cx="%s" cy="%s" r="15" fill="#ff6f9f" '
                    'stroke="%s" stroke-width="3"/>'
                    % (fmt(cx + s * 172), fmt(D(500)), line_of("#ff6f9f")))
    elif kind == "buns":
        for s in (-1, 1):
            out += blob(cx + s * 112, D(655), 56, 50)
            out += ('<path d="M%s,%s q%s,-26 %s,-8" fill="none" stroke="%s" '
                    'stroke-width="4" stroke-linecap="round"/>'
                    % (fmt(cx + s * 88), fmt(D(650)), fmt(s * 24), fmt(s * 46),
                       line))
    elif kind == "ponytail":
        out += blob(cx + 178, D(470), 52, 140, 16)
        out += ('<circle cx="%s" cy="%s" r="16" fill="#ffd05f" stroke="%s" '
                'stroke-width="3"/>' % (fmt(cx + 150), fmt(D(590)),
                                        line_of("#ffd05f")))
    elif kind == "braid":
        for i in range(6):
            out += blob(cx + 150 + i * 4, D(430) + i * 44, 32 - i * 2, 28, 15)
        out += ('<circle cx="%s" cy="%s" r="13" fill="#ff8fc0" stroke="%s" '
                'stroke-width="3"/>' % (fmt(cx + 172), fmt(D(430) + 6 * 44 - 12),
                                        line_of("#ff8fc0")))
    elif kind == "curls":
        # Springy curls all round the hair's outline, from ear to ear.
        for i in range(9):
            a = math.radians(185 + i * 21.25)
            out += blob(cx + 168 * math.cos(a), D(500) + 175 * math.sin(a),
                        30, 28)
        for s in (-1, 1):
            for k in range(3):
                out += blob(cx + s * 165, D(450) + k * 52, 28, 27)
    elif kind == "waves":
        for s in (-1, 1):
            for k in range(4):
                out += ('<path d="M%s,%s q%s,20 0,40" fill="none" stroke="%s" '
                        'stroke-width="5" stroke-linecap="round" opacity="0.7"/>'
                        % (fmt(cx + s * (150 + (k % 2) * 14)),
                           fmt(D(420) + k * 50), fmt(s * 14), line))
    elif kind == "clips":
        for s in (-1, 1):
            out += ('<rect x="%s" y="%s" width="34" height="12" rx="6" '
                    'fill="#5fd0e0" stroke="%s" stroke-width="3" '
                    'transform="rotate(%d %s %s)"/>'
                    % (fmt(cx + s * 85 - 17), fmt(D(600)), line_of("#5fd0e0"),
                       -s * 25, fmt(cx + s * 85), fmt(D(594))))
    return out


def hair(c, n, f):
    """Hair item n (0: her own) in framing f's image px."""
    import character as ch
    col, length, kind = HAIR[n]
    extra = _extras(kind, col, c) if kind else ""
    behind = kind in ("pigtails", "ponytail", "braid", "curls")
    xf = to_framing(f)
    out = ""
    if behind:
        out += '<g transform="%s">%s</g>' % (xf, extra)
    out += ch.hair_layer(f, c, col, length * (1.2 if f.body != "full" else 1.0))
    if not behind and extra:
        out += '<g transform="%s">%s</g>' % (xf, extra)
    return out


# --- hair bands -----------------------------------------------------------------

BANDS = [
    ("#ff7fb0", "bow"), ("#6fd6e0", "pearls"), ("#ffd24a", "stars"),
    ("#b38fff", "flowers"), ("#ff5f6f", "dots"), ("#ffc94a", "tiara"),
    ("#5fd08a", "leaves"), ("#ff9f5f", "rainbow"),
]


def _band_arc():
    """Ends by the temples, apex on the top of the hair: (x0, y0, cx, cy, x1, y1)."""
    x, apex = BAND
    ends = D(585)
    return (x - 152, ends, x, 2 * apex - ends, x + 152, ends)


def hairband(c, n):
    col, kind = BANDS[n - 1]
    x0, y0, xm, ym, x1, y1 = _band_arc()
    d = "M%s,%s Q%s,%s %s,%s" % (fmt(x0), fmt(y0), fmt(xm), fmt(ym),
                                  fmt(x1), fmt(y1))
    out = ""
    if kind == "rainbow":
        for i, cc in enumerate(("#ff5f6f", "#ffb347", "#ffe14a", "#5fd08a",
                                "#5fb0ff")):
            out += ('<path d="%s" fill="none" stroke="%s" stroke-width="5" '
                    'transform="translate(0 %d)"/>' % (d, cc, (i - 2) * 5))
    else:
        out += ('<path d="%s" fill="none" stroke="%s" stroke-width="20" '
                'stroke-linecap="round"/><path d="%s" fill="none" stroke="%s" '
                'stroke-width="14" stroke-linecap="round"/>'
                % (d, line_of(col), d, col))
        out += ('<path d="%s" fill="none" stroke="#ffffff" stroke-width="3" '
                'stroke-linecap="round" opacity="0.5" transform="translate(0 -3)"/>'
                % d)

    def on_arc(t):
        # Quadratic bezier with the control point used above.
        cy = ym
        px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * xm + t * t * x1
        py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * cy + t * t * y1
        return px, py

    if kind == "bow":
        px, py = on_arc(0.68)
        for s in (-1, 1):
            out += ('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" '
                    'stroke-width="3.5" stroke-linejoin="round"/>'
                    % (fmt(px), fmt(py), fmt(px + s * 46), fmt(py - 28),
                       fmt(px + s * 46), fmt(py + 24), col, line_of(col)))
        out += ('<circle cx="%s" cy="%s" r="11" fill="%s" stroke="%s" '
                'stroke-width="3"/>' % (fmt(px), fmt(py), shade(col, -0.1),
                                        line_of(col)))
    elif kind == "pearls":
        for i in range(11):
            px, py = on_arc(0.05 + i * 0.09)
            out += ('<circle cx="%s" cy="%s" r="9" fill="#fffaf5" stroke="%s" '
                    'stroke-width="2"/><circle cx="%s" cy="%s" r="3" '
                    'fill="#ffffff"/>' % (fmt(px), fmt(py - 8), "#b08aa2",
                                          fmt(px - 3), fmt(py - 11)))
    elif kind == "stars":
        for t in (0.2, 0.5, 0.8):
            px, py = on_arc(t)
            out += ('<path d="%s" fill="#fff07a" stroke="%s" stroke-width="3" '
                    'stroke-linejoin="round"/>'
                    % (star_path(px, py - 6, 24 if t == 0.5 else 18, 10),
                       line_of("#ffd24a")))
    elif kind == "flowers":
        for i, t in enumerate((0.12, 0.31, 0.5, 0.69, 0.88)):
            px, py = on_arc(t)
            out += flower(px, py - 4, 22, ("#ffb3e6", "#ffffff", "#d9c2ff")[i % 3],
                          "#ffd24a")
    elif kind == "dots":
        for i in range(9):
            px, py = on_arc(0.1 + i * 0.1)
            out += '<circle cx="%s" cy="%s" r="3.5" fill="#ffffff"/>' % (
                fmt(px), fmt(py))
        px, py = on_arc(0.3)
        out += ('<path d="%s" fill="#ff5f6f" stroke="%s" stroke-width="3"/>'
                % (heart_path(px, py - 6, 18), line_of("#ff5f6f")))
    elif kind == "tiara":
        px, py = on_arc(0.5)
        pk = ("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z"
              % (fmt(px - 50), fmt(py + 4), fmt(px - 38), fmt(py - 30),
                 fmt(px - 18), fmt(py - 10), fmt(px), fmt(py - 46),
                 fmt(px + 18), fmt(py - 10), fmt(px + 38), fmt(py - 30),
                 fmt(px + 50), fmt(py + 4)))
        out += ('<path d="%s" fill="#ffd866" stroke="%s" stroke-width="3.5" '
                'stroke-linejoin="round"/>' % (pk, line_of("#ffc94a")))
        out += ('<circle cx="%s" cy="%s" r="9" fill="#ff6fae" stroke="%s" '
                'stroke-width="2"/>' % (fmt(px), fmt(py - 16), line_of("#ff6fae")))
        out += twinkle(px + 30, py - 44, 8, "#ffffff")
    elif kind == "leaves":
        for i, t in enumerate((0.15, 0.32, 0.5, 0.68, 0.85)):
            px, py = on_arc(t)
            rot = -40 + 20 * i
            out += ('<ellipse cx="%s" cy="%s" rx="11" ry="22" fill="#7fe09a" '
                    'stroke="%s" stroke-width="3" transform="rotate(%d %s %s)"/>'
                    % (fmt(px), fmt(py - 14), line_of("#5fd08a"), rot, fmt(px),
                       fmt(py)))
        px, py = on_arc(0.5)
        out += '<circle cx="%s" cy="%s" r="8" fill="#ff6f6f"/>' % (fmt(px),
                                                                   fmt(py - 6))
    elif kind == "rainbow":
        px, py = on_arc(0.75)
        out += ('<ellipse cx="%s" cy="%s" rx="26" ry="16" fill="#ffffff" '
                'stroke="#d8e6f0" stroke-width="3"/>' % (fmt(px), fmt(py)))
        out += ('<ellipse cx="%s" cy="%s" rx="20" ry="13" fill="#ffffff" '
                'stroke="#d8e6f0" stroke-width="3"/>' % (fmt(px - 22),
                                                         fmt(py + 6)))
    return out


# --- earrings -------------------------------------------------------------------

EARRINGS = ["pearl", "hoop", "heart", "drop", "starfish", "shell", "cherry",
            "gem"]


def _one_earring(kind, x, y):
    out = ""
    if kind == "pearl":
        out += ('<circle cx="%s" cy="%s" r="12" fill="#fbeef6" stroke="#b08aa2" '
                'stroke-width="2.5"/><circle cx="%s" cy="%s" r="4" '
                'fill="#ffffff"/>' % (fmt(x), fmt(y + 6), fmt(x - 4), fmt(y + 2)))
    elif kind == "hoop":
        out += ('<circle cx="%s" cy="%s" r="20" fill="none" stroke="%s" '
                'stroke-width="8"/><circle cx="%s" cy="%s" r="20" fill="none" '
                'stroke="#ffd866" stroke-width="5"/>'
                % (fmt(x), fmt(y + 20), line_of("#ffc94a"), fmt(x), fmt(y + 20)))
    elif kind == "heart":
        out += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#e0b040" '
                'stroke-width="3"/><path d="%s" fill="#ff6fa8" stroke="%s" '
                'stroke-width="2.5"/>' % (fmt(x), fmt(y), fmt(x), fmt(y + 14),
                                          heart_path(x, y + 28, 14),
                                          line_of("#ff6fa8")))
    elif kind == "drop":
        out += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#c0c8d8" '
                'stroke-width="3"/><path d="M%s,%s Q%s,%s %s,%s A13,13 0 1 1 %s,%s'
                ' Q%s,%s %s,%s Z" fill="#5fb0ff" stroke="%s" stroke-width="2.5"/>'
                % (fmt(x), fmt(y), fmt(x), fmt(y + 10), fmt(x), fmt(y + 10),
                   fmt(x + 12), fmt(y + 26), fmt(x + 12), fmt(y + 34),
                   fmt(x - 12), fmt(y + 34), fmt(x - 12), fmt(y + 26), fmt(x),
                   fmt(y + 10), line_of("#5fb0ff")))
        out += twinkle(x - 4, y + 30, 5, "#ffffff")
    elif kind == "starfish":
        out += ('<path d="%s" fill="#ffa64d" stroke="%s" stroke-width="2.5" '
                'stroke-linejoin="round"/>'
                % (star_path(x, y + 18, 19, 8), line_of("#ffa64d")))
    elif kind == "shell":
        out += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#e0b040" '
                'stroke-width="3"/>' % (fmt(x), fmt(y), fmt(x), fmt(y + 12)))
        out += shell(x, y + 26, 16, "#ffc2d6", rot=180)
    elif kind == "cherry":
        out += ('<path d="M%s,%s Q%s,%s %s,%s M%s,%s Q%s,%s %s,%s" fill="none" '
                'stroke="#3f9f4f" stroke-width="3"/>'
                % (fmt(x), fmt(y), fmt(x - 10), fmt(y + 12), fmt(x - 9),
                   fmt(y + 24), fmt(x), fmt(y), fmt(x + 10), fmt(y + 12),
                   fmt(x + 9), fmt(y + 24)))
        for dx in (-9, 9):
            out += ('<circle cx="%s" cy="%s" r="10" fill="#ff3f5f" stroke="%s" '
                    'stroke-width="2.5"/><circle cx="%s" cy="%s" r="3" '
                    'fill="#ffffff" opacity="0.8"/>'
                    % (fmt(x + dx), fmt(y + 30), line_of("#ff3f5f"),
                       fmt(x + dx - 3), fmt(y + 27)))
    elif kind == "gem":
        out += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#e0b040" '
                'stroke-width="3"/><path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" '
                'fill="#b36fff" stroke="%s" stroke-width="2.5" '
                'stroke-linejoin="round"/>'
                % (fmt(x), fmt(y), fmt(x), fmt(y + 10), fmt(x), fmt(y + 10),
                   fmt(x + 15), fmt(y + 28), fmt(x), fmt(y + 48), fmt(x - 15),
                   fmt(y + 28), line_of("#b36fff")))
        out += twinkle(x - 3, y + 24, 6, "#ffffff")
    return out


def earrings(c, n):
    kind = EARRINGS[n - 1]
    return "".join(_one_earring(kind, x, y) for x, y in EARS)


# --- necklaces ------------------------------------------------------------------

NECKLACES = ["pearls", "heart", "shell", "beads", "starfish", "flowers",
             "rainbow", "gem"]


def _neck_arc(t):
    x, y = NECK
    x0, x1, cy = x - 70, x + 70, y + 80
    px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * x + t * t * x1
    py = (1 - t) ** 2 * y + 2 * (1 - t) * t * cy + t * t * y
    return px, py


def necklace(c, n):
    kind = NECKLACES[n - 1]
    x, y = NECK
    x0, y0 = _neck_arc(0)
    xm, ym = _neck_arc(0.5)
    x1, y1 = _neck_arc(1)
    chain = "M%s,%s Q%s,%s %s,%s" % (fmt(x0), fmt(y0), fmt(x),
                                      fmt(2 * ym - (y0 + y1) / 2), fmt(x1),
                                      fmt(y1))
    out = ""
    beads = {"pearls": ("#fbeef6", "#b08aa2", 15, 8),
             "beads": ("#5fb0ff", line_of("#5fb0ff"), 13, 9),
             "rainbow": (None, None, 13, 9)}
    if kind in beads:
        fill, line, count, r = beads[kind]
        rain = ("#ff5f6f", "#ffb347", "#ffe14a", "#5fd08a", "#5fb0ff",
                "#b38fff")
        for i in range(count):
            px, py = _neck_arc(i / (count - 1.0))
            f = fill or rain[i % len(rain)]
            out += ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" '
                    'stroke-width="2"/><circle cx="%s" cy="%s" r="%s" '
                    'fill="#ffffff" opacity="0.7"/>'
                    % (fmt(px), fmt(py), fmt(r), f, line or line_of(f),
                       fmt(px - r * 0.35), fmt(py - r * 0.35), fmt(r * 0.3)))
        return out
    if kind == "flowers":
        for i in range(7):
            px, py = _neck_arc(i / 6.0)
            out += flower(px, py, 20, ("#ffb3e6", "#fff3a0", "#c2e6ff")[i % 3],
                          "#ff8fab")
        return out
    gold = "#f0c24a"
    out += ('<path d="%s" fill="none" stroke="%s" stroke-width="6" '
            'stroke-linecap="round"/><path d="%s" fill="none" stroke="#ffe58a" '
            'stroke-width="3" stroke-linecap="round"/>'
            % (chain, line_of(gold), chain))
    # Every pendant hangs from a ring on the chain's lowest point and its
    # top touches the ring, so none floats below the chain.
    ring = ym + 5
    out += ('<circle cx="%s" cy="%s" r="5" fill="none" stroke="%s" '
            'stroke-width="5"/><circle cx="%s" cy="%s" r="5" fill="none" '
            'stroke="#ffe58a" stroke-width="2.5"/>'
            % (fmt(xm), fmt(ring), line_of(gold), fmt(xm), fmt(ring)))
    px, top = xm, ring + 4
    if kind == "heart":
        # The notch sits on the ring; the lobes rise either side of it.
        out += ('<path d="%s" fill="#ff5f8f" stroke="%s" stroke-width="3"/>'
                % (heart_path(px, top + 8, 18), line_of("#ff5f8f")))
        out += twinkle(px - 7, top + 5, 5, "#ffffff")
    elif kind == "shell":
        # Hinge up, at the ring; the fan opens below it.
        out += shell(px, top + 12, 22, "#ffc2d6", rot=180)
    elif kind == "starfish":
        out += ('<path d="%s" fill="#ffa64d" stroke="%s" stroke-width="3" '
                'stroke-linejoin="round"/>'
                % (star_path(px, top + 22, 24, 10), line_of("#ffa64d")))
    elif kind == "gem":
        out += ('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="#4fd1d9" '
                'stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                % (fmt(px), fmt(top - 2), fmt(px + 18), fmt(top + 16), fmt(px),
                   fmt(top + 42), fmt(px - 18), fmt(top + 16), line_of("#4fd1d9")))
        out += twinkle(px - 4, top + 16, 7, "#ffffff")
    return out
