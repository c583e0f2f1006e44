"""Controls of the show stage: background switch, camera mode, zoom roll and
the camera's viewfinder."""

from mk_svg import Ids, doc, fmt, lin, line_of, rad, shade, twinkle


def _round_button(size, colour, icon, ids):
    g = ids()
    c = size / 2.0
    defs = rad(g, [(0, shade(colour, 0.55)), (0.7, colour),
                   (1, shade(colour, -0.1))], cx=0.45, cy=0.35, r=0.7)
    body = ('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)" stroke="%s" '
            'stroke-width="4"/>' % (fmt(c), fmt(c), fmt(c - 4), g,
                                    line_of(colour)))
    body += ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" '
             'opacity="0.35"/>' % (fmt(c), fmt(size * 0.24), fmt(size * 0.28),
                                   fmt(size * 0.1)))
    return defs, body + icon


def bg_change(size=100):
    """Two overlapping picture cards with a turning arrow: 'another scene'."""
    ids = Ids("c")
    icon = ""
    for dx, dy, rot, sky in ((-8, -6, -10, "#b9a2ff"), (8, 6, 8, "#7fe0e6")):
        cx, cy = size / 2 + dx, size / 2 + dy
        icon += ('<g transform="rotate(%d %s %s)"><rect x="%s" y="%s" '
                 'width="44" height="34" rx="5" fill="%s" stroke="#ffffff" '
                 'stroke-width="4"/><path d="M%s,%s q11,-12 22,0 q11,12 22,0 '
                 'v9 h-44z" fill="#3fcf8e"/></g>'
                 % (rot, fmt(cx), fmt(cy), fmt(cx - 22), fmt(cy - 17), sky,
                    fmt(cx - 22), fmt(cy + 8)))
    icon += ('<path d="M%s,%s a26,26 0 0 1 40,-8" fill="none" stroke="#ffffff" '
             'stroke-width="5" stroke-linecap="round"/><path d="M%s,%s l10,-2 '
             '-3,10z" fill="#ffffff"/>' % (fmt(size * 0.28), fmt(size * 0.26),
                                           fmt(size * 0.66), fmt(size * 0.14)))
    defs, body = _round_button(size, "#ff8fb8", icon, ids)
    return doc(size, size, body, defs)


def camera_icon(cx, cy, s, colour="#ffffff", lens="#6ec6ff"):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
            '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
            '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" '
            'stroke-width="%s"/><circle cx="%s" cy="%s" r="%s" '
            'fill="#ffffff" opacity="0.8"/>'
            % (fmt(cx - s), fmt(cy - s * 0.55), fmt(2 * s), fmt(1.3 * s),
               fmt(s * 0.25), colour, fmt(cx - s * 0.35), fmt(cy - s * 0.8),
               fmt(s * 0.7), fmt(s * 0.4), fmt(s * 0.12), colour, fmt(cx),
               fmt(cy + s * 0.1), fmt(s * 0.45), lens, shade(lens, -0.4),
               fmt(s * 0.1), fmt(cx - s * 0.15), fmt(cy - s * 0.05),
               fmt(s * 0.12)))


def camera_mode(size=110):
    """Camera with a little star: 'take pictures of your girl'."""
    ids = Ids("k")
    icon = camera_icon(size / 2, size / 2 + 4, size * 0.26)
    icon += twinkle(size * 0.76, size * 0.24, size * 0.1, "#fff6b0")
    defs, body = _round_button(size, "#7f7fff", icon, ids)
    return doc(size, size, body, defs)


def zoom_roll(frame, w=96, h=260):
    """A vertical thumb wheel: drag down to come closer, up to step back.

    The three frames turn its ridges a third of a step each. The screen
    mirrors it, so it is drawn symmetric.
    """
    ids = Ids("z")
    g, clip = ids(), ids()
    defs = lin(g, [(0, "#ffd6ea"), (0.5, "#ffffff"), (1, "#ffb3d6")], 0, 0, 1, 0)
    defs += ('<clipPath id="%s"><rect x="20" y="40" width="%d" height="%d" '
             'rx="24"/></clipPath>' % (clip, w - 40, h - 80))
    body = ('<rect x="6" y="30" width="%d" height="%d" rx="36" fill="#ff8fb8" '
            'stroke="%s" stroke-width="4"/>' % (w - 12, h - 60,
                                                line_of("#ff8fb8")))
    body += ('<rect x="20" y="40" width="%d" height="%d" rx="24" '
             'fill="url(#%s)"/>' % (w - 40, h - 80, g))
    ridges = ""
    step = 22.0
    off = frame * step / 3.0
    y = 40 - step + off
    while y < h - 40 + step:
        ridges += ('<rect x="24" y="%s" width="%d" height="7" rx="3.5" '
                   'fill="#e0679c" opacity="0.55"/>' % (fmt(y), w - 48))
        y += step
    body += '<g clip-path="url(#%s)">%s</g>' % (clip, ridges)
    # Plus at the bottom (down = closer), minus at the top.
    cx = w / 2.0
    body += ('<circle cx="%s" cy="22" r="18" fill="#7f7fff" stroke="%s" '
             'stroke-width="3"/><rect x="%s" y="19" width="20" height="6" '
             'rx="3" fill="#ffffff"/>' % (fmt(cx), line_of("#7f7fff"),
                                          fmt(cx - 10)))
    body += ('<circle cx="%s" cy="%d" r="18" fill="#7f7fff" stroke="%s" '
             'stroke-width="3"/><rect x="%s" y="%d" width="20" height="6" '
             'rx="3" fill="#ffffff"/><rect x="%s" y="%d" width="6" '
             'height="20" rx="3" fill="#ffffff"/>'
             % (fmt(cx), h - 22, line_of("#7f7fff"), fmt(cx - 10), h - 25,
                fmt(cx - 3), h - 32))
    return doc(w, h, body, defs)


def camera_focus(w=768, h=1024):
    """The viewfinder of camera mode: four soft corners and a centre mark."""
    m, L, t = 40, 110, 10
    col = "#ffffff"
    body = ""
    for x, y, sx, sy in ((m, m, 1, 1), (w - m, m, -1, 1), (m, h - m, 1, -1),
                         (w - m, h - m, -1, -1)):
        d = "M%d,%d L%d,%d L%d,%d" % (x, y + sy * L, x, y, x + sx * L, y)
        body += ('<path d="%s" fill="none" stroke="#ff6fa8" stroke-width="%d" '
                 'stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>'
                 '<path d="%s" fill="none" stroke="%s" stroke-width="%d" '
                 'stroke-linecap="round" stroke-linejoin="round"/>'
                 % (d, t + 6, d, col, t))
    cx, cy = w / 2, h / 2
    body += ('<circle cx="%s" cy="%s" r="26" fill="none" stroke="%s" '
             'stroke-width="5" opacity="0.8"/>' % (fmt(cx), fmt(cy), col))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        body += ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" '
                 'stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
                 % (fmt(cx + dx * 36), fmt(cy + dy * 36), fmt(cx + dx * 56),
                    fmt(cy + dy * 56), col))
    body += ('<circle cx="%d" cy="%d" r="14" fill="#ff4f7f"/>'
             '<circle cx="%d" cy="%d" r="6" fill="#ffffff" opacity="0.7"/>'
             % (w - 80, 90, w - 84, 86))
    return doc(w, h, body)


def back_button(size=104):
    """Leaves camera mode; it stands where the home button was, so it wears the
    same round style as the game's other buttons."""
    import common
    ids = common.Ids("pb")
    body = common.round_button(ids, size, common.LILAC, "prev")
    return common.doc(size, size, body, ids.text())


def assets():
    out = [
        ("prev.png", 104, 104, back_button(104),
         "104 px like the home button whose place (55, 855) it takes in "
         "camera mode"),
        ("bgchange.png", 100, 100, bg_change(100),
         "a round button the size of the home button beside it"),
        ("d_camera.png", 110, 110, camera_mode(110),
         "camera-mode button in the lower left corner, big enough for a "
         "small finger"),
        ("camerafocus.png", 768, 1024, camera_focus(),
         "full-screen viewfinder over the stage"),
    ]
    for f in (1, 2, 3):
        out.append(("d_cameraroll_%d.png" % f, 96, 260, zoom_roll(f - 1),
                    "the zoom roll's box is where a drag counts: tall enough "
                    "for a downward finger stroke from (50, 81)"))
    return out
