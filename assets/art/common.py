"""Palette and SVG building blocks shared by every image module.

Everything returns SVG text. Colours are "#rrggbb"; an outline is a darker shade
of its fill (about 3 px), never black. Any randomness uses a fixed seed so that a
rebuild gives the same bytes.

Sections: colour, documents, gradients, shapes, text, icons, scenery.
"""

import math
import random

# --- colour -------------------------------------------------------------------

AQUA = "#4fd1d9"
TEAL = "#1fa2a8"
DEEP = "#137a9a"
CORAL = "#ff7f6e"
PINK = "#ff8fc0"
LILAC = "#b48cf0"
SUN = "#ffd24a"
SAND = "#f6dca0"
WHITE = "#ffffff"
MINT = "#7fe3b5"
SEA_TOP = "#7ee6f0"
SEA_BOTTOM = "#1b82b5"

SKIN = "#ffd7bf"
SKIN_SHADE = "#f4b79c"
HAIR = "#a8573a"  # the girl's own hair colour; hair items may change it
IRIS = "#2bb3c0"
LIPS = "#f27a8e"
BLUSH = "#ff9cab"
EYE_LINE = "#6a3a2e"


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def shade(c, f):
    """f < 0 darkens towards black, f > 0 lightens towards white."""
    r = _rgb(c)
    if f < 0:
        return _hex(tuple(v * (1 + f) for v in r))
    return _hex(tuple(v + (255 - v) * f for v in r))


def mix(a, b, t):
    return _hex(tuple(x + (y - x) * t for x, y in zip(_rgb(a), _rgb(b))))


def line_of(c):
    """The soft outline colour that goes with a fill."""
    return shade(c, -0.32)


# --- documents ----------------------------------------------------------------


def doc(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>'
            % (w, h, w, h, d, body))


class Ids:
    """Unique ids inside one document; defs collected as they are made."""

    def __init__(self, prefix="d"):
        self.prefix = prefix
        self.n = 0
        self.defs = []

    def new(self, kind="g"):
        self.n += 1
        return "%s%s%d" % (self.prefix, kind, self.n)

    def text(self):
        return "".join(self.defs)


def f2(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (f2(x), f2(y)) for x, y in points)


# --- gradients ----------------------------------------------------------------


def lin(ids, stops, x1=0, y1=0, x2=0, y2=1):
    """A linear gradient over the object's box; returns 'url(#id)'."""
    gid = ids.new("l")
    s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                % (f2(o), c, (' stop-opacity="%s"' % f2(a)) if a != 1 else "")
                for o, c, a in _stops(stops))
    ids.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                    '</linearGradient>' % (gid, x1, y1, x2, y2, s))
    return "url(#%s)" % gid


def rad(ids, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    gid = ids.new("r")
    s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                % (f2(o), c, (' stop-opacity="%s"' % f2(a)) if a != 1 else "")
                for o, c, a in _stops(stops))
    focus = ""
    if fx is not None:
        focus = ' fx="%s" fy="%s"' % (f2(fx), f2(fy))
    ids.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s>%s</radialGradient>'
                    % (gid, f2(cx), f2(cy), f2(r), focus, s))
    return "url(#%s)" % gid


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(s)
    return out


def soft_fill(ids, c):
    """The house gradient: light top-left to the colour to a slightly deeper base."""
    return rad(ids, [(0, shade(c, 0.35)), (0.7, c), (1, shade(c, -0.08))],
               cx=0.4, cy=0.35, r=0.75)


# --- shapes -------------------------------------------------------------------


def style(fill, stroke=None, width=3, opacity=1, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, f2(width))
    if opacity != 1:
        s += ' opacity="%s"' % f2(opacity)
    return s + extra


def circle(cx, cy, r, st):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f2(cx), f2(cy), f2(r), st)


def ellipse(cx, cy, rx, ry, st, rot=0):
    t = ' transform="rotate(%s %s %s)"' % (f2(rot), f2(cx), f2(cy)) if rot else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (
        f2(cx), f2(cy), f2(rx), f2(ry), st, t)


def rect(x, y, w, h, r, st):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
        f2(x), f2(y), f2(w), f2(h), f2(r), st)


def path(d, st):
    return '<path d="%s" %s/>' % (d, st)


def poly(points, st):
    return '<polygon points="%s" %s/>' % (pts(points), st)


def group(body, transform=None, opacity=None, extra=""):
    a = ""
    if transform:
        a += ' transform="%s"' % transform
    if opacity is not None and opacity != 1:
        a += ' opacity="%s"' % f2(opacity)
    return "<g%s%s>%s</g>" % (a, extra, body)


def shine(cx, cy, rx, ry, opacity=0.55, rot=-25):
    """The white gloss spot every rounded thing gets."""
    return ellipse(cx, cy, rx, ry, style(WHITE, opacity=opacity), rot)


def blob(ids, cx, cy, rx, ry, colour, width=3):
    """A soft filled ellipse with outline and gloss: the basic game 'thing'."""
    return (ellipse(cx, cy, rx, ry, style(soft_fill(ids, colour), line_of(colour), width))
            + shine(cx - rx * 0.35, cy - ry * 0.4, rx * 0.28, ry * 0.18))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    p = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def star(ids, cx, cy, r, colour, n=5, inner=0.5, width=3):
    return poly(star_points(cx, cy, r, r * inner, n),
                style(soft_fill(ids, colour), line_of(colour), width))


def heart_path(cx, cy, s):
    """A heart about 2s wide, centred on (cx, cy)."""
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f2(cx), f2(cy + s * 0.9),
        f2(cx - s * 1.4), f2(cy), f2(cx - s * 0.9), f2(cy - s * 1.1), f2(cx), f2(cy - s * 0.45),
        f2(cx + s * 0.9), f2(cy - s * 1.1), f2(cx + s * 1.4), f2(cy), f2(cx), f2(cy + s * 0.9),
        f2(cx), f2(cy + s * 0.9), f2(cx), f2(cy + s * 0.9), f2(cx), f2(cy + s * 0.9)))


def sparkle(cx, cy, r, colour=WHITE, opacity=1):
    """A four-pointed twinkle (used for glitter and rewards)."""
    k = r * 0.22
    p = [(cx, cy - r), (cx + k, cy - k), (cx + r, cy), (cx + k, cy + k),
         (cx, cy + r), (cx - k, cy + k), (cx - r, cy), (cx - k, cy - k)]
    return poly(p, style(colour, opacity=opacity))


def bubble(cx, cy, r, opacity=0.9):
    return (circle(cx, cy, r, style("#dff8ff", "#9fdcef", max(1.5, r * 0.12), 0.35 * opacity))
            + ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.18,
                      style(WHITE, opacity=0.9 * opacity), -30))


# --- text ---------------------------------------------------------------------


def text(x, y, s, size, fill, stroke=None, width=0, weight="bold", anchor="middle"):
    st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (
        stroke, f2(width)) if stroke else ""
    return ('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s"%s>%s</text>' % (
                f2(x), f2(y), f2(size), weight, anchor, fill, st, s))


# --- icons --------------------------------------------------------------------
# Icons are drawn in a 100 x 100 box centred on (50, 50) and placed with icon().


def icon(name, cx, cy, size, colour=WHITE):
    """The named icon, `size` px across, centred on (cx, cy)."""
    body = ICONS[name](colour)
    s = size / 100.0
    return group(body, "translate(%s %s) scale(%s) translate(-50 -50)" % (f2(cx), f2(cy), f2(s)))


def _play(c):
    return path("M36,24 L78,50 L36,76 Z", style(c, c, 8))


def _home(c):
    return (path("M18,50 L50,22 L82,50", style("none", c, 10))
            + path("M28,48 L28,80 L44,80 L44,62 L56,62 L56,80 L72,80 L72,48 L50,30 Z",
                   style(c, c, 4)))


def _speaker(c):
    return path("M18,40 L32,40 L50,24 L50,76 L32,60 L18,60 Z", style(c, c, 6))


def _sound(c):
    return (_speaker(c) + path("M60,38 Q68,50 60,62", style("none", c, 7))
            + path("M68,28 Q84,50 68,72", style("none", c, 7)))


def _mute(c):
    return (_speaker(c) + path("M62,38 L84,62 M84,38 L62,62", style("none", c, 8)))


def _gear(c):
    teeth = []
    for i in range(8):
        a = math.radians(i * 45)
        x, y = 50 + 30 * math.cos(a), 50 + 30 * math.sin(a)
        teeth.append(rect(x - 8, y - 8, 16, 16, 4, style(c)).replace(
            "/>", ' transform="rotate(%d %s %s)"/>' % (i * 45, f2(x), f2(y))))
    return "".join(teeth) + circle(50, 50, 26, style(c)) + circle(50, 50, 10, style("#00000000"))


def _close(c):
    return path("M30,30 L70,70 M70,30 L30,70", style("none", c, 12))


def _refresh(c):
    return (path("M72,40 A25,25 0 1 0 74,58", style("none", c, 9))
            + poly([(64, 24), (84, 42), (60, 48)], style(c, c, 3)))


def _camera(c):
    return (rect(16, 34, 68, 44, 9, style(c)) + rect(36, 24, 28, 14, 4, style(c))
            + circle(50, 56, 15, style("none", "#00000055", 6))
            + circle(50, 56, 8, style("#00000033")))


def _share(c):
    return (circle(30, 50, 10, style(c)) + circle(70, 28, 10, style(c))
            + circle(70, 72, 10, style(c))
            + path("M30,50 L70,28 M30,50 L70,72", style("none", c, 7)))


def _next(c):
    return path("M34,20 L66,50 L34,80", style("none", c, 13))


def _prev(c):
    return path("M66,20 L34,50 L66,80", style("none", c, 13))


def _video(c):
    return (rect(14, 28, 54, 44, 10, style(c)) + poly([(66, 50), (88, 32), (88, 68)], style(c, c, 4))
            + poly([(34, 38), (52, 50), (34, 62)], style("#00000044")))


def _grid(c):
    s = ""
    for i in range(2):
        for j in range(2):
            s += rect(22 + i * 30, 22 + j * 30, 24, 24, 6, style(c))
    return s


def _more(c):
    return (circle(30, 50, 9, style(c)) + circle(50, 50, 9, style(c)) + circle(70, 50, 9, style(c)))


def _star(c):
    return poly(star_points(50, 52, 36, 17), style(c, c, 4))


ICONS = {
    "play": _play, "home": _home, "sound": _sound, "mute": _mute, "settings": _gear,
    "close": _close, "refresh": _refresh, "camera": _camera, "share": _share,
    "next": _next, "prev": _prev, "video": _video, "level": _grid, "more": _more,
    "star": _star,
}


def round_button(ids, size, colour, icon_name, icon_colour=WHITE, pad=6):
    """A glossy round button `size` px square with a centred icon."""
    r = size / 2.0 - pad
    c = size / 2.0
    return (circle(c, c + 3, r, style(shade(colour, -0.3), opacity=0.5))
            + circle(c, c, r, style(soft_fill(ids, colour), line_of(colour), 4))
            + ellipse(c, c - r * 0.45, r * 0.62, r * 0.32, style(WHITE, opacity=0.3))
            + icon(icon_name, c, c + 1, r * 1.5, icon_colour))


# --- scenery ------------------------------------------------------------------


def sea_background(ids, w, h, top=SEA_TOP, bottom=SEA_BOTTOM, sand=True, seed=1, rays=True, clear_x=()):
    """Water with light rays, a sandy floor, seaweed and a few shells.

    `clear_x` lists (x0, x1) bands kept free of seaweed (it grows beside them
    instead), so that none shows through a half-transparent button in front."""
    rnd = random.Random(seed)
    out = [rect(0, 0, w, h, 0, style(lin(ids, [(0, top), (1, bottom)])))]
    if rays:
        for i in range(5):
            x = w * (0.1 + 0.2 * i) + rnd.uniform(-20, 20)
            out.append(poly([(x - 20, 0), (x + 30, 0), (x + 140, h * 0.8), (x - 60, h * 0.8)],
                            style(lin(ids, [(0, WHITE, 0.35), (1, WHITE, 0)]))))
    for i in range(14):
        out.append(bubble(rnd.uniform(0, w), rnd.uniform(0, h * 0.8), rnd.uniform(5, 16), 0.8))
    if sand:
        sy = h * 0.86
        out.append(path("M0,%s Q%s,%s %s,%s T%s,%s L%s,%s L0,%s Z" % (
            f2(sy), f2(w * 0.25), f2(sy - 40), f2(w * 0.5), f2(sy), f2(w), f2(sy - 10),
            f2(w), f2(h), f2(h)), style(lin(ids, [(0, SAND), (1, shade(SAND, -0.12))]))))
        moved = 0
        for i in range(7):
            x = rnd.uniform(20, w - 20)
            tall, colour = rnd.uniform(90, 200), rnd.choice([MINT, "#4cc38a", "#5ad1a0"])
            for x0, x1 in clear_x:
                if x0 - 40 <= x <= x1 + 40:  # moved aside, to the left and right in turn
                    left = moved % 2 == 0
                    t = (0.3, 0.8, 0.55)[(moved // 2) % 3]
                    x = 20 + t * (x0 - 80) if left else x1 + 60 + t * (w - x1 - 80)
                    moved += 1
            out.append(seaweed(ids, x, sy + 30, tall, colour))
        for i in range(5):
            out.append(shell(ids, rnd.uniform(30, w - 30), rnd.uniform(sy + 30, h - 20),
                             rnd.uniform(14, 24), rnd.choice([PINK, CORAL, SUN, LILAC])))
    return "".join(out)


def seaweed(ids, x, base, height, colour):
    d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        f2(x - 10), f2(base), f2(x - 40), f2(base - height * 0.4), f2(x + 30),
        f2(base - height * 0.6), f2(x), f2(base - height), f2(x + 40), f2(base - height * 0.6),
        f2(x - 10), f2(base - height * 0.4), f2(x + 12), f2(base))
    return path(d, style(colour, line_of(colour), 3))


def shell(ids, cx, cy, r, colour):
    body = path("M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z" % (
        f2(cx - r), f2(cy), f2(r), f2(r), f2(cx + r), f2(cy), f2(cx), f2(cy + r * 0.45)),
        style(soft_fill(ids, colour), line_of(colour), 2.5))
    ribs = "".join(path("M%s,%s L%s,%s" % (f2(cx), f2(cy + r * 0.4),
                                          f2(cx + r * 0.85 * math.cos(math.radians(a))),
                                          f2(cy - r * 0.85 * math.sin(math.radians(a)))),
                        style("none", line_of(colour), 2)) for a in (30, 60, 90, 120, 150))
    return body + ribs


def fish(ids, cx, cy, length, colour, facing=1):
    """A round friendly fish, `length` px nose to tail, facing right when facing=1."""
    L = length
    body = (poly([(cx - L * 0.28, cy), (cx - L * 0.5, cy - L * 0.2), (cx - L * 0.5, cy + L * 0.2)],
                 style(soft_fill(ids, shade(colour, -0.05)), line_of(colour), 3))
            + ellipse(cx + L * 0.05, cy, L * 0.36, L * 0.26, style(soft_fill(ids, colour),
                                                                    line_of(colour), 3))
            + path("M%s,%s Q%s,%s %s,%s" % (f2(cx - L * 0.05), f2(cy - L * 0.24), f2(cx + L * 0.08),
                                            f2(cy - L * 0.42), f2(cx + L * 0.2), f2(cy - L * 0.22)),
                   style(shade(colour, -0.1), line_of(colour), 3))
            + circle(cx + L * 0.22, cy - L * 0.05, L * 0.07, style(WHITE, line_of(colour), 2))
            + circle(cx + L * 0.24, cy - L * 0.05, L * 0.035, style("#2a2a40"))
            + path("M%s,%s Q%s,%s %s,%s" % (f2(cx + L * 0.3), f2(cy + L * 0.08), f2(cx + L * 0.34),
                                            f2(cy + L * 0.12), f2(cx + L * 0.38), f2(cy + L * 0.07)),
                   style("none", line_of(colour), 2.5))
            + shine(cx, cy - L * 0.13, L * 0.12, L * 0.05))
    if facing < 0:
        return group(body, "translate(%s 0) scale(-1 1)" % f2(2 * cx))
    return body


def crescent(cx, ty, hw, top_ry, bottom_ry, st):
    """A crescent hanging from two tips at (cx -+ hw, ty), image px (y down).

    Its upper edge dips to ty + top_ry in the middle, its lower edge to
    ty + bottom_ry: the shape of a shadow or a pad under an eye."""
    return path("M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 1 %s,%s Z" % (
        f2(cx - hw), f2(ty), f2(hw), f2(bottom_ry), f2(cx + hw), f2(ty),
        f2(hw), f2(top_ry), f2(cx - hw), f2(ty)), st)


def cheek_patch(ids, cx, cy, s=1.0):
    """A soft gel patch for the cheek, 100 x 72 at s = 1, centred on (cx, cy) in image px.

    A rounded bean that follows the cheekbone (a little fuller at the bottom),
    with a shine along its top, a few bubbles and a heart in the middle."""
    def p(x, y):
        return "%s,%s" % (f2(cx + x * s), f2(cy + y * s))
    d = "M%s C%s %s %s C%s %s %s C%s %s %s C%s %s %s Z" % (
        p(-50, -4), p(-50, -26), p(-26, -34), p(0, -31), p(26, -34), p(50, -26), p(50, -4),
        p(50, 22), p(26, 36), p(0, 36), p(-26, 36), p(-50, 22), p(-50, -4))
    fill = lin(ids, [(0, "#f6feff", 0.96), (1, "#bfeaf2", 0.96)])
    body = path(d, style(fill, "#6fc3d1", max(2.4, 3 * s)))
    body += path("M%s Q%s %s Q%s %s" % (p(-36, -18), p(-20, -27), p(0, -25), p(20, -27), p(36, -18)),
                 style("none", WHITE, max(1.5, 4 * s), 0.85))
    for x, y, r in ((-34, 6, 3.2), (-24, 22, 2.4), (32, 10, 3.0), (24, 24, 2.2), (-40, -8, 2.0), (40, -6, 2.2)):
        body += circle(cx + x * s, cy + y * s, max(1, r * s), style("#a6e2ea"))
    body += path(heart_path(cx, cy + 4 * s, 12 * s), style("#ffb3cf", "#f58fb5", max(1, 2 * s)))
    return body
