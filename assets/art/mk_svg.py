"""SVG building blocks shared by the makeup, dress-up and show images.

Everything here returns SVG text. Colours are "#rrggbb" strings; outlines are a
darker shade of the fill, as in the rest of the game's art. Random placement
(glitter, bubbles) always uses a fixed seed, so a rebuild gives identical files.
"""

import math
import random


def assets():
    # A library, not an image module; the driver may import it all the same.
    return []


# --- colour and documents: shared with every art module ------------------------

from common import _hex, _rgb, doc, mix, shade  # noqa: E402,F401


def line_of(c):
    """The soft outline colour for a fill (a touch darker than common's)."""
    return shade(c, -0.35)


class Ids:
    """Unique ids inside one document (gradients, masks, clip paths)."""

    def __init__(self, prefix="g"):
        self.prefix = prefix
        self.n = 0

    def __call__(self):
        self.n += 1
        return "%s%d" % (self.prefix, self.n)


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                % (o, c, a) for o, c, a in _stops(stops))
    return ('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s'
            '</linearGradient>' % (gid, x1, y1, x2, y2, s))


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                % (o, c, a) for o, c, a in _stops(stops))
    f = ""
    if fx is not None:
        f = ' fx="%g" fy="%g"' % (fx, fy)
    return ('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>%s'
            '</radialGradient>' % (gid, cx, cy, r, f, s))


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], 1
        else:
            yield s


# --- shapes -------------------------------------------------------------------

def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


def star_path(cx, cy, ro, ri, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180.0 * i / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in p) + "Z"


def twinkle(cx, cy, r, fill="#ffffff", opacity=1.0):
    """A four-pointed glint: the sign of glitter throughout the game."""
    k = r * 0.22
    d = ("M{x},{t} Q{xk},{yk1} {r_},{y} Q{xk},{yk2} {x},{b} "
         "Q{xk2},{yk2} {l},{y} Q{xk2},{yk1} {x},{t}Z").format(
        x=fmt(cx), t=fmt(cy - r), b=fmt(cy + r), l=fmt(cx - r), r_=fmt(cx + r),
        y=fmt(cy), xk=fmt(cx + k), xk2=fmt(cx - k), yk1=fmt(cy - k),
        yk2=fmt(cy + k))
    return '<path d="%s" fill="%s" opacity="%g"/>' % (d, fill, opacity)


def heart_path(cx, cy, s):
    """Heart of width ~2s centred on (cx, cy)."""
    return ("M{x},{b} C{l2},{m} {l},{t} {x},{t2} C{r},{t} {r2},{m} {x},{b}Z"
            .format(x=fmt(cx), b=fmt(cy + s * 0.9), m=fmt(cy + s * 0.1),
                    t=fmt(cy - s * 0.9), t2=fmt(cy - s * 0.35),
                    l=fmt(cx - s * 1.05), l2=fmt(cx - s * 1.1),
                    r=fmt(cx + s * 1.05), r2=fmt(cx + s * 1.1)))


def flower(cx, cy, r, petal, centre, n=5, rot=0):
    out = []
    for i in range(n):
        a = math.radians(rot + 360.0 * i / n)
        px, py = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" '
                   'stroke-width="%s"/>' % (fmt(px), fmt(py), fmt(r * 0.48),
                                            petal, line_of(petal),
                                            fmt(max(0.6, r * 0.08))))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>'
               % (fmt(cx), fmt(cy), fmt(r * 0.34), centre))
    return "".join(out)


def shell(cx, cy, s, fill, rot=0):
    """A scallop shell of width ~2s, hinge at the bottom."""
    ribs = []
    for i in range(5):
        a = math.radians(-150 + 30 * i)
        ribs.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" '
                    'stroke-width="%s" stroke-linecap="round"/>'
                    % (fmt(cx), fmt(cy + s * 0.55),
                       fmt(cx + s * 0.85 * math.cos(a)),
                       fmt(cy + s * 0.55 + s * 0.95 * math.sin(a)),
                       line_of(fill), fmt(max(0.6, s * 0.07))))
    body = ('<path d="M{l},{y} Q{l},{t} {x},{t} Q{r},{t} {r},{y} '
            'L{x},{b} Z" fill="{f}" stroke="{o}" stroke-width="{w}" '
            'stroke-linejoin="round"/>').format(
        l=fmt(cx - s), r=fmt(cx + s), x=fmt(cx), t=fmt(cy - s * 0.85),
        y=fmt(cy + s * 0.05), b=fmt(cy + s * 0.7), f=fill, o=line_of(fill),
        w=fmt(max(0.8, s * 0.1)))
    return ('<g transform="rotate(%s %s %s)">%s%s</g>'
            % (fmt(rot), fmt(cx), fmt(cy), body, "".join(ribs)))


def glitter(x, y, w, h, seed, count, colours=("#ffffff", "#fff6b0"),
            size=1.0, clip=None):
    """Sparkle dust: dots plus a few four-pointed glints inside a box."""
    rnd = random.Random(seed)
    out = []
    for i in range(count):
        px = x + rnd.random() * w
        py = y + rnd.random() * h
        c = colours[i % len(colours)]
        if i % 5 == 0:
            out.append(twinkle(px, py, size * (2.6 + rnd.random() * 2.2), c,
                               0.95))
        else:
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" '
                       'opacity="%.2f"/>' % (fmt(px), fmt(py),
                                             fmt(size * (0.6 + rnd.random()
                                                         * 0.9)),
                                             c, 0.65 + rnd.random() * 0.35))
    g = "".join(out)
    if clip:
        g = '<g clip-path="url(#%s)">%s</g>' % (clip, g)
    return g


def rounded_box(x, y, w, h, r, fill, stroke=None, sw=3, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw)) if stroke else ""
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s"'
            ' fill="%s"%s%s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r),
                                  fill, s, extra))


def bubbles(seed, count, x, y, w, h, rmin, rmax, opacity=0.5):
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        cx, cy = x + rnd.random() * w, y + rnd.random() * h
        r = rmin + rnd.random() * (rmax - rmin)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" '
                   'fill-opacity="%.2f" stroke="#ffffff" stroke-opacity="%.2f" '
                   'stroke-width="%s"/>'
                   % (fmt(cx), fmt(cy), fmt(r), opacity * 0.25, opacity,
                      fmt(max(1, r * 0.12))))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" '
                   'opacity="%.2f"/>' % (fmt(cx - r * 0.35), fmt(cy - r * 0.35),
                                         fmt(r * 0.25), opacity))
    return "".join(out)
