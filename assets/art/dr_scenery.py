"""Backdrops and swimming fish of the makeup, dress-up and show screens.

The backdrops are full-screen (768 x 1024 design units); the screens stretch
them vertically a little, so nothing in them relies on exact proportions. The
centre column, where the girl stands, is kept calm and light so she reads
first.
"""

import math
import random

from mk_svg import (Ids, bubbles, doc, flower, fmt, lin, line_of, rad, shade,
                    shell, star_path, twinkle)

W, H = 768, 1024


def _rays(colour, opacity, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(6):
        x = 80 + i * 125 + rnd.randint(-30, 30)
        w = 40 + rnd.randint(0, 40)
        out.append('<polygon points="%d,0 %d,0 %d,820 %d,820" fill="%s" '
                   'opacity="%.2f"/>' % (x, x + w, x + w * 3 - 120, x - 160,
                                         colour, opacity))
    return "".join(out)


def _seaweed(x, base, height, colour, lean, sw=22):
    segs = []
    y = base
    cx = x
    d = "M%s,%s" % (fmt(x), fmt(base))
    step = height / 5.0
    for i in range(5):
        y2 = y - step
        cx2 = cx + (lean if i % 2 == 0 else -lean)
        d += " Q%s,%s %s,%s" % (fmt(cx2), fmt(y - step / 2), fmt(cx), fmt(y2))
        y = y2
    segs.append('<path d="%s" fill="none" stroke="%s" stroke-width="%d" '
                'stroke-linecap="round"/>' % (d, line_of(colour), sw + 6))
    segs.append('<path d="%s" fill="none" stroke="%s" stroke-width="%d" '
                'stroke-linecap="round"/>' % (d, colour, sw))
    return "".join(segs)


def _coral(x, base, s, colour):
    """A branching coral: round-capped strokes."""
    o = []
    br = [(0, 0, 0, -1.0), (0, -0.5, -0.45, -0.95), (0, -0.45, 0.5, -0.9),
          (-0.45, -0.95, -0.7, -1.3), (0.5, -0.9, 0.7, -1.25),
          (0, -1.0, 0.1, -1.45)]
    for stroke, width in ((line_of(colour), 24), (colour, 17)):
        for x1, y1, x2, y2 in br:
            o.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" '
                     'stroke-width="%s" stroke-linecap="round"/>'
                     % (fmt(x + x1 * s), fmt(base + y1 * s), fmt(x + x2 * s),
                        fmt(base + y2 * s), stroke, fmt(width * s / 100)))
    return "".join(o)


def _sand(colour, y=900):
    return ('<path d="M0,%d Q190,%d 384,%d T768,%d L768,1024 L0,1024Z" '
            'fill="%s"/><path d="M0,%d Q190,%d 384,%d T768,%d" fill="none" '
            'stroke="%s" stroke-width="4" opacity="0.5"/>'
            % (y, y - 40, y, y - 10, colour, y, y - 40, y, y - 10,
               shade(colour, 0.5)))


def _arch(ids, colour, glow):
    """A shell-rimmed arch behind the girl (the wardrobe's 'stage')."""
    g = ids()
    defs = rad(g, [(0, glow, 0.9), (0.7, glow, 0.35), (1, glow, 0)])
    body = ('<ellipse cx="384" cy="470" rx="300" ry="420" fill="url(#%s)"/>'
            '<path d="M120,900 L120,420 A264,300 0 0 1 648,420 L648,900" '
            'fill="none" stroke="%s" stroke-width="26" stroke-linecap="round"/>'
            '<path d="M120,900 L120,420 A264,300 0 0 1 648,420 L648,900" '
            'fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
            % (g, line_of(colour), colour))
    for i in range(9):
        a = math.radians(180 + i * 22.5)
        body += shell(384 + 264 * math.cos(a), 420 + 300 * math.sin(a), 22,
                      shade(colour, 0.35), rot=math.degrees(a) + 90)
    return defs, body


def background(n):
    ids = Ids("b")
    themes = {
        1: dict(top="#7fe0e6", bottom="#2aa6c4", sand="#f6dca6",
                arch="#ff9fb8", glow="#fff5fb"),
        2: dict(top="#c9b6ff", bottom="#6e6ad8", sand="#e9d7f3",
                arch="#ffd36e", glow="#fff8e0"),
        3: dict(top="#ffe9a8", bottom="#3fbfa8", sand="#ffe0b0",
                arch="#5fd08a", glow="#fffbe8"),
        4: dict(top="#3d5fc4", bottom="#1d2f78", sand="#8c9ad8",
                arch="#9fe6ff", glow="#e6f7ff"),
    }
    t = themes[n]
    g = ids()
    defs = lin(g, [(0, t["top"]), (1, t["bottom"])])
    body = '<rect width="768" height="1024" fill="url(#%s)"/>' % g
    body += _rays("#ffffff", 0.10 if n != 4 else 0.06, n)
    if n == 2:
        # Palace towers far behind.
        for x, h in ((60, 520), (170, 430), (600, 450), (700, 540)):
            c = shade(t["bottom"], 0.25)
            body += ('<rect x="%d" y="%d" width="70" height="%d" rx="10" '
                     'fill="%s" opacity="0.6"/><path d="M%d,%d L%d,%d L%d,%d Z"'
                     ' fill="%s" opacity="0.6"/>'
                     % (x - 35, 900 - h, h, c, x - 45, 900 - h, x, 900 - h - 80,
                        x + 45, 900 - h, c))
    if n == 4:
        rnd = random.Random(44)
        for _ in range(40):
            body += twinkle(rnd.randint(10, 758), rnd.randint(10, 600),
                            rnd.randint(2, 6), "#fffbd0", 0.7)
        # Friendly jellyfish lanterns.
        for x, y, c in ((110, 260, "#ffb3e6"), (650, 200, "#b3f0ff"),
                        (600, 560, "#fff1a8"), (150, 620, "#c8b3ff")):
            body += ('<path d="M%d,%d a40,34 0 0 1 80,0 Z" fill="%s" '
                     'opacity="0.85"/>' % (x - 40, y, c))
            for k in range(4):
                body += ('<path d="M%d,%d q6,20 0,40 q-6,20 0,40" fill="none" '
                         'stroke="%s" stroke-width="4" opacity="0.7"/>'
                         % (x - 27 + k * 18, y, c))
    d2, a = _arch(ids, t["arch"], t["glow"])
    defs += d2
    body += a
    weeds = {1: "#3fcf8e", 2: "#7ad36b", 3: "#2fae6b", 4: "#3aa7a0"}[n]
    body += _seaweed(40, 1024, 420, weeds, 26)
    body += _seaweed(90, 1024, 300, shade(weeds, 0.2), -22)
    body += _seaweed(722, 1024, 460, weeds, -26)
    body += _seaweed(680, 1024, 320, shade(weeds, 0.2), 20)
    body += _sand(t["sand"])
    coral = {1: "#ff7f9f", 2: "#ff9be0", 3: "#ff9a5c", 4: "#b08cff"}[n]
    body += _coral(170, 960, 150, coral)
    body += _coral(610, 970, 130, shade(coral, 0.2))
    body += shell(300, 985, 22, "#ffd1dc", rot=-10)
    body += shell(500, 990, 18, "#fff0b3", rot=12)
    body += ('<path d="%s" fill="#ffb35c" stroke="%s" stroke-width="3"/>'
             % (star_path(420, 975, 22, 10), line_of("#ffb35c")))
    body += bubbles(100 + n, 16, 20, 80, 728, 700, 4, 14, 0.55)
    return doc(W, H, body, defs)


def makeup_background():
    """The makeup salon: a shell mirror glowing behind the girl's head."""
    ids = Ids("m")
    g, m = ids(), ids()
    defs = lin(g, [(0, "#a8ecf0"), (0.6, "#5fc9d8"), (1, "#2f9fbf")])
    defs += rad(m, [(0, "#ffffff", 0.95), (0.75, "#eafcff", 0.7),
                    (1, "#c8f3ff", 0.5)])
    body = '<rect width="768" height="1024" fill="url(#%s)"/>' % g
    body += _rays("#ffffff", 0.12, 7)
    # The mirror.
    body += ('<ellipse cx="392" cy="430" rx="300" ry="360" fill="#ff9fc0" '
             'stroke="%s" stroke-width="6"/>' % line_of("#ff9fc0"))
    body += ('<ellipse cx="392" cy="430" rx="272" ry="332" fill="url(#%s)"/>'
             % m)
    for i in range(14):
        a = math.radians(-90 + i * 360 / 14)
        body += ('<circle cx="%s" cy="%s" r="9" fill="#fff6e0" stroke="%s" '
                 'stroke-width="2"/>' % (fmt(392 + 286 * math.cos(a)),
                                         fmt(430 + 346 * math.sin(a)),
                                         line_of("#fff6e0")))
    body += shell(392, 70, 60, "#ffc2d6")
    body += _seaweed(36, 1024, 520, "#3fcf8e", 24)
    body += _seaweed(80, 1024, 360, "#6fe0a8", -20)
    body += _seaweed(734, 1024, 540, "#3fcf8e", -24)
    body += _seaweed(690, 1024, 380, "#6fe0a8", 20)
    # The dressing table under the tray.
    body += ('<rect x="0" y="860" width="768" height="164" fill="#f7c6a3"/>'
             '<rect x="0" y="852" width="768" height="18" fill="#ffe1c8"/>')
    body += _coral(120, 860, 140, "#ff7f9f")
    body += _coral(650, 860, 120, "#b08cff")
    body += flower(600, 90, 26, "#ffd36e", "#ff8fab")
    body += flower(170, 120, 20, "#b3f0ff", "#ffffff")
    body += bubbles(9, 14, 20, 60, 728, 760, 4, 13, 0.5)
    return doc(W, H, body, defs)


# --- fish ---------------------------------------------------------------------

FISH = {
    # body, fin/tail, stripe
    1: ("#ffb347", "#ff7f50", "#ffffff"),   # clownfish orange
    2: ("#7fd7ff", "#3f8fe0", "#fff3a0"),   # sky blue
    3: ("#ff9fd0", "#e05fa8", "#ffffff"),   # pink
    4: ("#fff07a", "#ffb000", "#ff8f3f"),   # yellow tang
    5: ("#b9a2ff", "#7f5fe0", "#ffffff"),   # lilac
}


def fish(w, h, colours, frame=0, scale=1.0):
    """A round, smiling fish facing right; frames wag the tail and fins."""
    body_c, fin_c, stripe = colours
    wag = (0, 8, 0, -8)[frame % 4] * scale
    fin = (0, 4, 8, 4)[frame % 4] * scale
    # Room above for the dorsal fin.
    cx, cy = w * 0.56, h * 0.56
    rx, ry = w * 0.34, h * 0.32
    ids = Ids("f")
    g = ids()
    defs = rad(g, [(0, shade(body_c, 0.45)), (1, body_c)], cx=0.4, cy=0.35,
               r=0.7)
    tx = cx - rx * 0.9
    tail = ("M%s,%s L%s,%s Q%s,%s %s,%s Z"
            % (fmt(tx), fmt(cy), fmt(w * 0.04), fmt(cy - h * 0.34 + wag),
               fmt(w * 0.12), fmt(cy + wag * 0.5), fmt(w * 0.04),
               fmt(cy + h * 0.34 + wag)))
    sw = max(2, 3 * scale)
    out = ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" '
           'stroke-linejoin="round"/>' % (tail, fin_c, line_of(fin_c), fmt(sw)))
    out += ('<path d="M%s,%s Q%s,%s %s,%s Z" fill="%s" stroke="%s" '
            'stroke-width="%s"/>' % (fmt(cx - rx * 0.4), fmt(cy - ry * 0.8),
                                     fmt(cx), fmt(cy - ry * 1.55 - fin),
                                     fmt(cx + rx * 0.4), fmt(cy - ry * 0.9),
                                     fin_c, line_of(fin_c), fmt(sw)))
    out += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#%s)" '
            'stroke="%s" stroke-width="%s"/>' % (fmt(cx), fmt(cy), fmt(rx),
                                                 fmt(ry), g, line_of(body_c),
                                                 fmt(sw)))
    out += ('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" '
            'stroke-width="%s" stroke-linecap="round" opacity="0.9"/>'
            % (fmt(cx - rx * 0.25), fmt(cy - ry * 0.85), fmt(cx - rx * 0.05),
               fmt(cy), fmt(cx - rx * 0.25), fmt(cy + ry * 0.85), stripe,
               fmt(7 * scale)))
    # Side fin that paddles.
    out += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" '
            'transform="rotate(%s %s %s)" opacity="0.9"/>'
            % (fmt(cx + rx * 0.1), fmt(cy + ry * 0.35), fmt(rx * 0.28),
               fmt(ry * 0.16), fin_c, fmt(20 + fin * 3 / max(scale, 0.1)),
               fmt(cx + rx * 0.1), fmt(cy + ry * 0.35)))
    ex, ey = cx + rx * 0.5, cy - ry * 0.2
    out += ('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="%s" '
            'stroke-width="%s"/><circle cx="%s" cy="%s" r="%s" fill="#2a2340"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>'
            % (fmt(ex), fmt(ey), fmt(ry * 0.3), line_of(body_c), fmt(sw * 0.6),
               fmt(ex + ry * 0.06), fmt(ey), fmt(ry * 0.17),
               fmt(ex + ry * 0.12), fmt(ey - ry * 0.08), fmt(ry * 0.06)))
    out += ('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" '
            'stroke-width="%s" stroke-linecap="round"/>'
            % (fmt(cx + rx * 0.72), fmt(cy + ry * 0.25), fmt(cx + rx * 0.82),
               fmt(cy + ry * 0.4), fmt(cx + rx * 0.92), fmt(cy + ry * 0.22),
               line_of(body_c), fmt(sw)))
    out += ('<circle cx="%s" cy="%s" r="%s" fill="#ff8fab" opacity="0.5"/>'
            % (fmt(cx + rx * 0.55), fmt(cy + ry * 0.35), fmt(ry * 0.12)))
    return doc(w, h, out, defs)


def assets():
    out = []
    for n in range(1, 5):
        out.append(("d_bg_%d.png" % n, W, H, background(n),
                    "full-screen backdrop of the dress-up and show screens"))
    out.append(("makeupbg.png", W, H, makeup_background(),
                "full-screen backdrop of the makeup screen"))
    for k in range(1, 6):
        for f in range(1, 5):
            # Frame 01 is the resting pose; 02..04 wag the tail.
            out.append(("fish%d_anim_0%d.png" % (k, f), 180, 120,
                        fish(180, 120, FISH[k], frame=f - 1, scale=2.0),
                        "drawn twice the size it shows: the fish sprites are "
                        "scaled by 0.5"))
    out.append(("m_fish.png", 96, 64, fish(96, 64, FISH[2], 0, 1.0),
                "a small fish at scale 1 that swims across the mirror's top"))
    return out
