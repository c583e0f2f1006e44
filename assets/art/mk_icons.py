"""Panel items: each shows the very drawing it puts on the girl, enlarged on a
rounded tile. Powders (blusher, eyeshadow) show their pan of colour; glitter
kinds sparkle, simple kinds are smooth and matte."""

import character as ch
import dr_clothes as cl
import mk_items as it
from mk_svg import doc, fmt, glitter, line_of, shade, twinkle

MK = ch.FRAMINGS["makeup"]
DR = ch.FRAMINGS["dress"]
SIZE = 100


def _px_box(f, box):
    """Design box (x0, y0, x1, y1; y up) -> framing px box (y down)."""
    x0, y0, x1, y1 = box
    a = f.px(x0, y1)
    b = f.px(x1, y0)
    return a[0], a[1], b[0], b[1]


def _fit(body, box, size=SIZE, pad=12):
    x0, y0, x1, y1 = box
    s = min((size - 2 * pad) / float(x1 - x0), (size - 2 * pad) / float(y1 - y0))
    tx = size / 2.0 - s * (x0 + x1) / 2.0
    ty = size / 2.0 - s * (y0 + y1) / 2.0
    return '<g transform="matrix(%s 0 0 %s %s %s)">%s</g>' % (
        fmt(s), fmt(s), fmt(tx), fmt(ty), body)


def tile(inner, defs="", colour="#fff4fa", edge="#f0a6c8", size=SIZE):
    g = "tileg"
    d = ('<radialGradient id="%s" cx="0.5" cy="0.4" r="0.75">'
         '<stop offset="0" stop-color="#fff2f8"/><stop offset="1" '
         'stop-color="%s"/></radialGradient>' % (g, colour))
    body = ('<rect x="4" y="4" width="%d" height="%d" rx="20" fill="url(#%s)" '
            'stroke="%s" stroke-width="3"/>' % (size - 8, size - 8, g, edge))
    return doc(size, size, body + inner, d + defs)


def _eye_base(c, f):
    return ch.eye_whites(f, c)


def makeup_icon(kind, n):
    c = it.Ctx("p")
    body, box = "", None
    left_eye = (322.5 - 52, 491 - 45, 322.5 + 52, 491 + 62)
    if kind == "eyeball":
        body = _eye_base(c, MK) + it.eyeball(c, n, MK) + ch.lids(MK, c)
        box = (322.5 - 44, 491 - 36, 322.5 + 44, 491 + 40)
    elif kind == "eyeliner":
        body = (_eye_base(c, MK) + it.eyeball(c, 0, MK)
                + '<g transform="%s">%s</g>' % (it.to_framing(MK), "")
                + _liner(c, n))
        box = left_eye
    elif kind == "eyelashes":
        body = (_eye_base(c, MK) + it.eyeball(c, 0, MK) + ch.lids(MK, c)
                + '<g transform="%s">%s</g>' % (it.to_framing(MK),
                                                it.eyelashes(c, n)))
        box = left_eye
    elif kind == "eyebrow":
        body = '<g transform="%s">%s</g>' % (it.to_framing(MK), it.eyebrow(c, n))
        box = (322.5 - 50, it.BROW_DESIGN_Y - 30, 322.5 + 50, it.BROW_DESIGN_Y + 30)
    elif kind in ("simplelips", "glitterlips"):
        body = it.lips(c, n, kind == "glitterlips", MK)
        box = (402 - 44, 364 - 30, 402 + 44, 364 + 30)
    elif kind == "hair":
        body = (ch.ears(MK, c) + ch.head(MK, c) + ch.eye_whites(MK, c)
                + it.eyeball(c, 0, MK) + ch.lids(MK, c) + it.hair(c, n, MK))
        box = (402 - 250, 170, 402 + 250, 740)
    elif kind == "hairband":
        body = '<g transform="%s">%s</g>' % (it.to_framing(MK), it.hairband(c, n))
        box = (238, 560, 570, 770)
    elif kind == "earring":
        body = '<g transform="%s">%s</g>' % (it.to_framing(MK), it.earrings(c, n))
        box = (278 - 32, 360, 278 + 32, 440)
    elif kind == "necklash":
        body = '<g transform="%s">%s</g>' % (it.to_framing(MK), it.necklace(c, n))
        box = (322, 150, 486, 262)
    else:
        return _powder(kind, n)
    return tile(_fit(body, _px_box(MK, box)), c.text())


def _liner(c, n):
    col = it.LINER[n - 1]
    return ch.lids(MK, c, col) + '<g transform="%s">%s</g>' % (
        it.to_framing(MK), it.eyeliner(c, n))


def _powder(kind, n):
    """A pan of blusher (round) or eyeshadow (rounded square)."""
    glit = kind.startswith("glitter")
    blush = kind.endswith("blusher")
    col = (it.BLUSH if blush else it.SHADOW)[n - 1]
    c = it.Ctx("q")
    g = c.rad([(0, shade(col, 0.35)), (0.7, col), (1, shade(col, -0.15))],
              cx=0.4, cy=0.35, r=0.7)
    metal = "#f3d9e6" if not glit else "#ffe9a8"
    out = ('<circle cx="50" cy="52" r="37" fill="%s" stroke="%s" '
           'stroke-width="3"/>' % (metal, line_of(metal)))
    if blush:
        pan = '<circle cx="50" cy="52" r="29"/>'
        out += ('<circle cx="50" cy="52" r="29" fill="%s" stroke="%s" '
                'stroke-width="2.5"/>' % (g, line_of(col)))
    else:
        pan = '<rect x="23" y="25" width="54" height="54" rx="12"/>'
        out += ('<rect x="23" y="25" width="54" height="54" rx="12" fill="%s" '
                'stroke="%s" stroke-width="2.5"/>' % (g, line_of(col)))
    if glit:
        clip = c.clip(pan)
        out += glitter(22, 24, 56, 56, 200 + n, 40, it.SPARK, 1.6, clip)
        out += twinkle(64, 38, 9, "#ffffff") + twinkle(36, 66, 6, "#fff3a0")
        out += twinkle(84, 18, 8, "#ffd24a")
    else:
        out += ('<ellipse cx="40" cy="40" rx="12" ry="6" fill="#ffffff" '
                'opacity="0.35" transform="rotate(-30 40 40)"/>')
    return tile(out, c.text(), colour="#fff8e6" if glit else "#fff4fa")


def dress_icon(kind, n):
    c = it.Ctx("r")
    H = DR.height
    if kind == "top":
        body, box = cl.top(c, n), (118, H - 565, 278, H - 395)
    elif kind == "bottom":
        body, box = cl.bottom(c, n), _bottom_box(n)
    else:
        body, box = cl.bracelet(c, n), (12, H - 392, 60, H - 344)
    return tile(_fit(body, box), c.text(), colour="#eefcff", edge="#7fcfe0")


def _bottom_box(n):
    """Skirts are shown whole and big; long legs are shown whole."""
    H = DR.height
    kind = cl.BOTTOMS[n][2]
    low = 20 if kind in ("jeans", "leggings", "trousers", "mermaid") else 225
    return (118, H - 440, 278, H - low)


MAIN = [("top", 1), ("bottom", 1), ("hair", 4), ("necklash", 2),
        ("hairband", 1), ("earring", 3), ("bracelet", 3)]
MAIN_COLOURS = ["#ff8fb8", "#6fd6e0", "#ffd24a", "#b48cf0", "#7fe3b5",
                "#ff9f7f", "#8fb8ff"]


def main_button(cat):
    """Category button: a bright tile with one example item of the category."""
    kind, n = MAIN[cat - 1]
    col = MAIN_COLOURS[cat - 1]
    c = it.Ctx("b")
    H = DR.height
    if kind == "top":
        inner = _fit(cl.top(c, n), (118, H - 565, 278, H - 395), 100, 14)
    elif kind == "bottom":
        inner = _fit(cl.bottom(c, n), _bottom_box(n), 100, 14)
    elif kind == "bracelet":
        inner = _fit(cl.bracelet(c, n), (12, H - 392, 60, H - 344), 100, 16)
    else:
        svg_inner = {
            "hair": lambda: (ch.ears(MK, c) + ch.head(MK, c)
                             + ch.eye_whites(MK, c) + it.eyeball(c, 0, MK)
                             + ch.lids(MK, c) + it.hair(c, n, MK),
                             (402 - 250, 170, 402 + 250, 740)),
            "necklash": lambda: ('<g transform="%s">%s</g>' % (
                it.to_framing(MK), it.necklace(c, n)), (322, 150, 486, 262)),
            "hairband": lambda: ('<g transform="%s">%s</g>' % (
                it.to_framing(MK), it.hairband(c, n)), (238, 560, 570, 770)),
            "earring": lambda: ('<g transform="%s">%s</g>' % (
                it.to_framing(MK), it.earrings(c, n)),
                (278 - 32, 360, 278 + 32, 440)),
        }[kind]
        b, box = svg_inner()
        inner = _fit(b, _px_box(MK, box), 100, 14)
    body = ('<rect x="5" y="5" width="90" height="100" rx="24" fill="%s" '
            'stroke="%s" stroke-width="4"/><rect x="12" y="11" width="76" '
            'height="88" rx="18" fill="#ffffff" opacity="0.85"/>'
            % (col, line_of(col)))
    body += '<g transform="translate(0 5)">%s</g>' % inner
    return doc(100, 110, body, c.text())


def assets():
    out = []
    why = "fills its 110 x 105 cell in the side panel's list with a margin"
    kinds = [("m_paneleyeball_0%d.png", "eyeball"),
             ("m_panelhair_0%d.png", "hair"),
             ("m_panelhairband_0%d.png", "hairband"),
             ("m_panelearring_0%d.png", "earring"),
             ("m_panelnecklash_0%d.png", "necklash"),
             ("m_paneleyebrow_0%d.png", "eyebrow"),
             ("m_paneleyeliner_0%d.png", "eyeliner"),
             ("m_paneleyelashes_0%d.png", "eyelashes"),
             ("m_panel_simpleblusher_0%d.png", "simpleblusher"),
             ("m_panel_glitterblusher_0%d.png", "glitterblusher"),
             ("m_panel_simpleeyeshadow_0%d.png", "simpleeyeshadow"),
             ("m_panel_glittereyeshadow_0%d.png", "glittereyeshadow"),
             ("m_panel_simplelips_0%d.png", "simplelips"),
             ("m_panel_glitterlips_0%d.png", "glitterlips")]
    for pat, kind in kinds:
        for n in range(1, 9):
            out.append((pat % n, SIZE, SIZE, makeup_icon(kind, n), why))
    for pat, kind in (("d_panelTop_%d.png", "top"),
                      ("d_panelBottom_%d.png", "bottom"),
                      ("d_panelBraclate_%d.png", "bracelet")):
        for n in range(1, 9):
            out.append((pat % n, SIZE, SIZE, dress_icon(kind, n), why))
    for cat in range(1, 8):
        out.append(("d_mainbtn_%d.png" % cat, 100, 110, main_button(cat),
                    "fills its 110 x 120 cell in the main panel's list"))
    return out
