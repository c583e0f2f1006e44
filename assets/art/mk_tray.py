"""The makeup tray's tools and the tools in the child's hand.

A tool in the hand is drawn so that its tip sits where the screen stamps the
brush: tip = (anchor x * w + offset x, anchor y * h + offset y) from the
image's lower-left corner, with each kind's anchor and stamp offset. So the
colour comes off exactly the tip the child sees. The same pictures stand on
the tray (paint tools take their move image once a colour is picked), with
jar and holder fronts drawn over their lower ends.
"""

import mk_items as it
from mk_svg import Ids, doc, fmt, glitter, line_of, rad, shade, twinkle

# kind: (w, h, anchor, stamp offset)
HELD = {
    "eyebrow": (110, 200, (0.7, 0.2), (-40, 150)),
    "eyeliner": (60, 200, (0.5, 0.2), (0, 150)),
    "eyelashes": (60, 200, (0.5, 0.2), (0, 150)),
    "blusher": (140, 160, (0.2, 0.2), (50, 80)),
    "eyeshadow": (80, 140, (0.5, 0.2), (10, 90)),
    "lips": (70, 170, (0.5, 0.3), (0, 110)),
}


def points(kind):
    """(grip, tip) in svg px (y down) of a held tool's image."""
    w, h, (ax, ay), (ox, oy) = HELD[kind]
    grip = (ax * w, h - ay * h)
    tip = (ax * w + ox, h - (ay * h + oy))
    return grip, tip


def _stick(x0, y0, x1, y1, width, col):
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
            'stroke-linecap="round"/><line x1="%s" y1="%s" x2="%s" y2="%s" '
            'stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
            % (fmt(x0), fmt(y0), fmt(x1), fmt(y1), line_of(col), fmt(width + 5),
               fmt(x0), fmt(y0), fmt(x1), fmt(y1), col, fmt(width)))


def held(kind, colour, glit=False):
    w, h, _, _ = HELD[kind]
    (gx, gy), (tx, ty) = points(kind)
    ids = Ids("h")
    defs = ""
    out = ""
    if kind == "eyebrow":
        # Slim angled brush from the lower right to the tip.
        ex, ey = gx + 18, h - 6
        out += _stick(ex, ey, tx + 8, ty + 30, 9, "#b48cf0")
        out += _stick(tx + 8, ty + 30, tx + 3, ty + 12, 7, "#d8d8e8")
        out += ('<path d="M%s,%s l-10,-4 l4,-12 l10,6 Z" fill="%s" stroke="%s" '
                'stroke-width="2" stroke-linejoin="round"/>'
                % (fmt(tx + 6), fmt(ty + 14), colour, line_of(colour)))
    elif kind in ("eyeliner", "eyelashes"):
        body = "#3a2a48" if kind == "eyeliner" else "#ff8fc0"
        out += ('<rect x="%s" y="%s" width="22" height="%s" rx="8" fill="%s" '
                'stroke="%s" stroke-width="3"/>' % (fmt(tx - 11), fmt(ty + 40),
                                                    fmt(h - ty - 46), body,
                                                    line_of(body)))
        out += ('<rect x="%s" y="%s" width="22" height="10" fill="#ffd866"/>'
                % (fmt(tx - 11), fmt(ty + 70)))
        if kind == "eyeliner":
            out += ('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="%s" '
                    'stroke-width="2" stroke-linejoin="round"/>'
                    % (fmt(tx - 10), fmt(ty + 42), fmt(tx), fmt(ty - 6),
                       fmt(tx + 10), fmt(ty + 42), colour, line_of(colour)))
        else:
            out += _stick(tx, ty + 42, tx, ty + 20, 4, "#c0c0d0")
            out += ('<ellipse cx="%s" cy="%s" rx="7" ry="14" fill="%s"/>'
                    % (fmt(tx), fmt(ty + 14), colour))
            for k in range(5):
                out += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" '
                        'stroke-width="2"/>' % (fmt(tx - 10), fmt(ty + 4 + k * 5),
                                                fmt(tx + 10), fmt(ty + 4 + k * 5),
                                                colour))
    elif kind == "blusher":
        out += _stick(8, h - 8, tx - 10, ty + 26, 12, "#ff8fb8")
        out += _stick(tx - 12, ty + 28, tx - 4, ty + 18, 12, "#ffd866")
        g = ids()
        defs += rad(g, [(0, shade(colour, 0.35)), (1, colour)], cx=0.4, cy=0.35,
                    r=0.7)
        out += ('<circle cx="%s" cy="%s" r="30" fill="url(#%s)" stroke="%s" '
                'stroke-width="3"/>' % (fmt(tx), fmt(ty), g, line_of(colour)))
    elif kind == "eyeshadow":
        out += _stick(gx - 4, h - 6, tx - 1, ty + 26, 8, "#6fd6e0")
        out += ('<ellipse cx="%s" cy="%s" rx="12" ry="18" fill="%s" stroke="%s" '
                'stroke-width="2.5" transform="rotate(8 %s %s)"/>'
                % (fmt(tx), fmt(ty + 4), colour, line_of(colour), fmt(tx),
                   fmt(ty)))
    elif kind == "lips":
        case = "#ffd866" if glit else "#ff8fb8"
        out += ('<rect x="%s" y="%s" width="40" height="%s" rx="8" fill="%s" '
                'stroke="%s" stroke-width="3"/>' % (fmt(tx - 20), fmt(ty + 60),
                                                    fmt(h - ty - 64), case,
                                                    line_of(case)))
        out += ('<rect x="%s" y="%s" width="32" height="26" fill="#fff3a0" '
                'stroke="%s" stroke-width="2"/>' % (fmt(tx - 16), fmt(ty + 36),
                                                    line_of("#fff3a0")))
        out += ('<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" fill="%s" '
                'stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
                % (fmt(tx - 13), fmt(ty + 38), fmt(tx - 13), fmt(ty + 10),
                   fmt(tx - 10), fmt(ty - 8), fmt(tx + 13), fmt(ty - 5),
                   fmt(tx + 13), fmt(ty + 38), colour, line_of(colour)))
    if glit:
        out += glitter(tx - 22, ty - 20, 44, 44, 7, 14, it.SPARK, 1.6)
        out += twinkle(min(tx + 18, w - 11), max(ty - 2, 11), 10, "#ffffff")
        out += twinkle(max(tx - 16, 9), ty + 26, 8, "#ffffff")
    return doc(w, h, out, defs)


def jar_front(kind, w, h, glit=False):
    """Front of the jar (or lipstick holder) over a tool's lower end."""
    col = "#7fe3b5" if kind != "lips" else "#b48cf0"
    if kind == "lips":
        x, y, jw, jh = w / 2.0 - 30, h - 50, 60, 48
    elif kind == "blusher":
        x, y, jw, jh = 2, h - 66, 64, 64
    else:
        x, y, jw, jh = w / 2.0 - 28, h - 56, 52, 54
    body = ('<path d="M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" '
            'fill="%s" fill-opacity="0.93" stroke="%s" stroke-width="3" '
            'stroke-linejoin="round"/>'
            % (fmt(x), fmt(y), fmt(x + jw), fmt(y), fmt(x + jw - 2),
               fmt(y + jh), fmt(x + jw - 10), fmt(y + jh), fmt(x + 10),
               fmt(y + jh), fmt(x + 2), fmt(y + jh), fmt(x), fmt(y), col,
               line_of(col)))
    body += ('<rect x="%s" y="%s" width="%s" height="10" rx="5" fill="%s" '
             'stroke="%s" stroke-width="2.5"/>'
             % (fmt(x - 3), fmt(y - 4), fmt(jw + 6), shade(col, 0.3),
                line_of(col)))
    body += ('<rect x="%s" y="%s" width="7" height="%s" rx="3.5" '
             'fill="#ffffff" opacity="0.55"/>'
             % (fmt(x + 8), fmt(y + 10), fmt(jh - 22)))
    body += ('<circle cx="%s" cy="%s" r="8" fill="#ffffff" opacity="0.85"/>'
             '<circle cx="%s" cy="%s" r="4" fill="%s"/>'
             % (fmt(x + jw * 0.6), fmt(y + jh * 0.55), fmt(x + jw * 0.6),
                fmt(y + jh * 0.55), "#ff8fb8"))
    return doc(w, h, body)


def _box(w, h, col, inner, defs=""):
    body = ('<rect x="4" y="%s" width="%s" height="%s" rx="16" fill="%s" '
            'stroke="%s" stroke-width="3.5"/><rect x="12" y="%s" width="%s" '
            'height="8" rx="4" fill="#ffffff" opacity="0.45"/>'
            % (fmt(h * 0.25), fmt(w - 8), fmt(h * 0.72), col, line_of(col),
               fmt(h * 0.25 + 6), fmt(w - 24)))
    return doc(w, h, body + inner, defs)


def _pans(w, h, cols, shape="round", glit=False):
    out = ""
    n = len(cols)
    for i, c in enumerate(cols):
        cx = w * (i + 1) / (n + 1.0)
        cy = h * 0.6
        if shape == "round":
            out += ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" '
                    'stroke-width="2.5"/>' % (fmt(cx), fmt(cy), fmt(h * 0.2), c,
                                              line_of(c)))
        else:
            s = h * 0.36
            out += ('<rect x="%s" y="%s" width="%s" height="%s" rx="6" '
                    'fill="%s" stroke="%s" stroke-width="2.5"/>'
                    % (fmt(cx - s / 2), fmt(cy - s / 2), fmt(s), fmt(s), c,
                       line_of(c)))
        if glit:
            out += twinkle(cx + 4, cy - 4, 6, "#ffffff")
    if glit:
        out += glitter(8, h * 0.3, w - 16, h * 0.6, 5, 16, it.SPARK, 1.2)
        out += twinkle(w - 14, h * 0.2, 9, "#ffd24a")
    return out


def panel_tools():
    """(name, w, h, svg) for the tray's panel openers 1..6, 8, 10, 12, 14, 16, 18."""
    I = it
    out = []
    eye = ('<ellipse cx="70" cy="62" rx="34" ry="22" fill="#ffffff" stroke="%s" '
           'stroke-width="3"/><circle cx="70" cy="64" r="17" fill="%s"/>'
           '<circle cx="70" cy="65" r="8" fill="#1d1526"/><circle cx="64" '
           'cy="58" r="5" fill="#ffffff"/>' % (line_of("#ffd7bf"), I.IRIS[2]))
    for k, c in enumerate(I.IRIS[:6]):
        eye += ('<circle cx="%d" cy="%d" r="6" fill="%s" stroke="%s" '
                'stroke-width="1.5"/>' % (18 + k * 21, 96, c, line_of(c)))
    out.append(("m_btmPanel_1.png", 140, 110, _box(140, 110, "#ff9fc0", eye)))
    hair = ""
    for k, (c, _, _) in enumerate(I.HAIR[1:6]):
        hair += ('<path d="M%d,34 q10,30 0,56 q14,-4 22,0 q-10,-28 0,-56 Z" '
                 'fill="%s" stroke="%s" stroke-width="2.5"/>'
                 % (14 + k * 24, c, line_of(c)))
    hair += ('<rect x="10" y="20" width="120" height="16" rx="8" fill="#b48cf0" '
             'stroke="%s" stroke-width="3"/>' % line_of("#b48cf0"))
    out.append(("m_btmPanel_2.png", 140, 100, doc(140, 100, hair)))
    band = ('<path d="M25,85 Q70,5 115,85" fill="none" stroke="%s" '
            'stroke-width="20" stroke-linecap="round"/><path d="M25,85 Q70,5 '
            '115,85" fill="none" stroke="#ff7fb0" stroke-width="13" '
            'stroke-linecap="round"/><path d="M70,45 l-26,-14 v28 Z M70,45 '
            'l26,-14 v28 Z" fill="#ffb3d6" stroke="%s" stroke-width="3"/>'
            '<circle cx="70" cy="45" r="8" fill="#ff7fb0"/>'
            % (line_of("#ff7fb0"), line_of("#ff7fb0")))
    out.append(("m_btmPanel_3.png", 140, 100, doc(140, 100, band)))
    ear = ('<circle cx="48" cy="58" r="16" fill="none" stroke="#ffd866" '
           'stroke-width="7"/><circle cx="92" cy="58" r="16" fill="none" '
           'stroke="#ffd866" stroke-width="7"/><circle cx="48" cy="38" r="6" '
           'fill="#fbeef6"/><circle cx="92" cy="38" r="6" fill="#fbeef6"/>')
    out.append(("m_btmPanel_4.png", 140, 100, _box(140, 100, "#b48cf0", ear)))
    neck = ""
    for i in range(11):
        t = i / 10.0
        x = 20 + 100 * t
        y = 30 + 48 * (1 - (2 * t - 1) ** 2)
        neck += ('<circle cx="%s" cy="%s" r="8" fill="#fbeef6" stroke="#b08aa2" '
                 'stroke-width="2"/>' % (fmt(x), fmt(y)))
    out.append(("m_btmPanel_5.png", 140, 100, _box(140, 100, "#6fd6e0", neck)))
    out.append(("m_btmPanel_6.png", 150, 90,
                _box(150, 90, "#ffc2d6", _pans(150, 90, I.BROW[:3], "rect"))))
    out.append(("m_btmPanel_8.png", 120, 90,
                _box(120, 90, "#b48cf0", _pans(120, 90, I.LINER[1:4], "rect"))))
    lash = ""
    for k in range(7):
        lash += ('<path d="M%d,62 q%d,-20 %d,-30" fill="none" stroke="#2a2030" '
                 'stroke-width="4" stroke-linecap="round"/>'
                 % (30 + k * 10, (k - 3) * 3, (k - 3) * 5))
    lash += ('<path d="M28,62 Q60,70 92,62" fill="none" stroke="#2a2030" '
             'stroke-width="5" stroke-linecap="round"/>')
    out.append(("m_btmPanel_10.png", 120, 90, _box(120, 90, "#fff3a0", lash)))
    out.append(("m_btmPanel_12.png", 120, 90,
                _box(120, 90, "#ffc2d6", _pans(120, 90, I.BLUSH[:2]))))
    out.append(("m_btmPanel_14.png", 120, 90,
                _box(120, 90, "#ffd866", _pans(120, 90, I.BLUSH[2:4],
                                                glit=True))))
    out.append(("m_btmPanel_16.png", 140, 90,
                _box(140, 90, "#c8f0ff", _pans(140, 90, I.SHADOW[:3], "rect"))))
    out.append(("m_btmPanel_18.png", 140, 90,
                _box(140, 90, "#ffd866", _pans(140, 90, I.SHADOW[3:6], "rect",
                                                glit=True))))
    return out


def assets():
    out = []
    hw = ("tip at the stamp point: anchor %s of the image plus offset %s; "
          "on the tray it stands at its tool's place")
    for name, w, h, svg in panel_tools():
        out.append((name, w, h, svg, "a tray tool a small hand can hit; tools "
                    "of one page stand side by side"))

    def add(name, kind, colour, glit=False):
        w, h, a, o = HELD[kind]
        out.append((name, w, h, held(kind, colour, glit), hw % (a, o)))

    for n in range(1, 9):
        add("m_moveeyebrow_0%d.png" % n, "eyebrow", it.BROW[n - 1])
        add("m_smoveblusher_0%d.png" % n, "blusher", it.BLUSH[n - 1])
        add("m_gmoveblusher_0%d.png" % n, "blusher", it.BLUSH[n - 1], True)
        add("m_smoveeyeshadow_0%d.png" % n, "eyeshadow", it.SHADOW[n - 1])
        add("m_gmoveeyeshadow_0%d.png" % n, "eyeshadow", it.SHADOW[n - 1], True)
        add("m_smovelips_0%d.png" % n, "lips", it.LIPS_C[n - 1])
        add("m_gmovelips_0%d.png" % n, "lips", it.LIPS_C[n - 1], True)
    add("m_moveeyeliner.png", "eyeliner", "#2a2030")
    add("m_moveeyelashes.png", "eyelashes", "#2a2030")
    # Paint tools on the tray before a colour is picked: the default pictures.
    add("m_btmPanel_7.png", "eyebrow", it.BROW[0])
    add("m_btmPanel_9.png", "eyeliner", "#2a2030")
    add("m_btmPanel_11.png", "eyelashes", "#2a2030")
    add("m_btmPanel_13.png", "blusher", it.BLUSH[6])
    add("m_btmPanel_15.png", "blusher", it.BLUSH[6], True)
    add("m_btmPanel_17.png", "eyeshadow", it.SHADOW[0])
    add("m_btmPanel_19.png", "eyeshadow", it.SHADOW[0], True)
    add("m_btmPanel_20.png", "lips", it.LIPS_C[3])
    add("m_btmPanel_21.png", "lips", it.LIPS_C[0], True)
    for name, kind in (("m_btmPanel_13_1.png", "blusher"),
                       ("m_btmPanel_17_1.png", "eyeshadow"),
                       ("m_btmPanel_21_1.png", "lips")):
        w, h, _, _ = HELD[kind]
        out.append((name, w, h, jar_front(kind, w, h),
                    "the same size as the tool it covers, so it travels with "
                    "it and hides only the tool's lower end"))
    return out
