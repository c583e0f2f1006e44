"""Tops, bottoms and bracelets of the wardrobe, in "d_character.png" px.

Drawn in the character image's own px with y down (svg); the body they fit is
character.DRESS_BODY: shoulders y 565, waist 420, hips 395, knees 210, feet 20,
wrists (35, 367) and (361, 367), centre line x 198 (all y up). Necklines stay
low enough that a necklace at the neck base (y 540-565) shows above them.
"""

import math

import character as ch
from mk_svg import fmt, heart_path, line_of, shade, shell, star_path, twinkle


def assets():
    return []


H = ch.FRAMINGS["dress"].height
C = 198.0
B = ch.DRESS_BODY


def Y(v):
    return H - v


TOPS = [
    # colour, trim, pattern
    ("#fff1f5", "#ffb3c8", "plain"),
    ("#ff8fb8", "#ffffff", "heart"),
    ("#6fd6e0", "#ffffff", "stripes"),
    ("#ffe066", "#ff9f3f", "star"),
    ("#c3a3f5", "#ffffff", "ruffle"),
    ("#ff8a7a", "#ffffff", "dots"),
    ("#7fe3b5", "#ffffff", "shell"),
    ("#3f6fd0", "#ffffff", "sailor"),
    ("#ffb3e6", "#ffffff", "rainbow"),
]

BOTTOMS = [
    ("#8fd0ff", "#ffffff", "skirt"),
    ("#ff8fc0", "#ffffff", "flare"),
    ("#5f8fe0", "#ffe066", "jeans"),
    ("#c8a8ff", "#fff3a0", "tulle"),
    ("#4fd1d9", "#ffffff", "leggings"),
    ("#ff7f6e", "#ffffff", "dotskirt"),
    ("#7fe3b5", "#ffffff", "trousers"),
    ("#ffd24a", "#ffffff", "pleats"),
    ("#2fb8b0", "#b3fff0", "mermaid"),
]

BRACELETS = [
    ("#fbeef6", "pearls"), ("#ffd866", "bangle"), ("#ff6fa8", "hearts"),
    ("#5fb0ff", "beads"), ("#ffa64d", "stars"), ("#b38fff", "gem"),
    ("#7fe09a", "flowers"), (None, "rainbow"),
]


def _fill(c, col):
    return c.lin([(0, shade(col, 0.25)), (1, shade(col, -0.06))])


def top(c, n):
    col, trim, kind = TOPS[n]
    ln = line_of(col if col != "#ffffff" else "#c8d8f0")
    sh = B["shoulder_y"]
    hem = 398 if kind != "ruffle" else 404
    # A little wider than her torso everywhere, so no strip of her or of
    # the vest shows beside it.
    side = [(52, sh - 14), (72, 508), (60, 497), (50, 513), (44, 450),
            (48, hem)]
    d = "M%s,%s Q%s,%s %s,%s" % (fmt(C - 24), fmt(Y(551)), fmt(C), fmt(Y(520)),
                                  fmt(C + 24), fmt(Y(551)))
    for dx, v in side:
        d += " L%s,%s" % (fmt(C + dx), fmt(Y(v)))
    for dx, v in reversed(side):
        d += " L%s,%s" % (fmt(C - dx), fmt(Y(v)))
    d += " Z"
    out = ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" '
           'stroke-linejoin="round"/>' % (d, _fill(c, col), ln))
    clip = c.clip('<path d="%s"/>' % d)
    pat = ""
    if kind == "plain":
        pat += ('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="%s" '
                'stroke-width="4"/>' % (fmt(C - 24), fmt(Y(550)), fmt(C),
                                        fmt(Y(521)), fmt(C + 24), fmt(Y(550)),
                                        trim))
    elif kind == "heart":
        pat += ('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>'
                % (heart_path(C, Y(470), 14), trim, line_of("#ff8fb8")))
    elif kind == "stripes":
        for i in range(7):
            pat += ('<rect x="%s" y="%s" width="160" height="7" fill="%s"/>'
                    % (fmt(C - 80), fmt(Y(540) + i * 20), trim))
    elif kind == "star":
        pat += ('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>'
                % (star_path(C, Y(468), 20, 9), "#ff9f3f", line_of("#ff9f3f")))
    elif kind == "ruffle":
        for i in range(7):
            pat += ('<circle cx="%s" cy="%s" r="8" fill="%s" stroke="%s" '
                    'stroke-width="1.5"/>' % (fmt(C - 42 + i * 14), fmt(Y(406)),
                                              shade(col, 0.4), ln))
        pat += ('<rect x="%s" y="%s" width="84" height="6" fill="%s"/>'
                % (fmt(C - 42), fmt(Y(436)), trim))
    elif kind == "dots":
        for i in range(5):
            for j in range(6):
                pat += ('<circle cx="%s" cy="%s" r="3.5" fill="%s"/>'
                        % (fmt(C - 60 + i * 28 + (j % 2) * 14),
                           fmt(Y(535) + j * 22), trim))
    elif kind == "shell":
        pat += shell(C, Y(468), 16, "#fff3f8")
    elif kind == "sailor":
        pat += ('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s"/>'
                % (fmt(C - 30), fmt(Y(552)), fmt(C), fmt(Y(505)), fmt(C + 30),
                   fmt(Y(552)), trim))
        pat += ('<path d="M%s,%s l-8,14 l8,-4 l8,4 Z" fill="#ff5f6f"/>'
                % (fmt(C), fmt(Y(508))))
        pat += ('<rect x="%s" y="%s" width="110" height="6" fill="%s"/>'
                % (fmt(C - 55), fmt(Y(412)), trim))
    elif kind == "rainbow":
        for i, cc in enumerate(("#ff5f6f", "#ffb347", "#ffe14a", "#5fd08a",
                                "#5fb0ff", "#b38fff")):
            pat += ('<rect x="%s" y="%s" width="160" height="9" fill="%s"/>'
                    % (fmt(C - 80), fmt(Y(480) + i * 9), cc))
    out += '<g clip-path="url(#%s)">%s</g>' % (clip, pat)
    return out


def bottom(c, n):
    col, trim, kind = BOTTOMS[n]
    ln = line_of(col)
    # The waist sits inside every top's hem; below it a bottom is wider than
    # the shorts it replaces.
    w0 = 40
    out = ""
    if kind in ("jeans", "leggings", "trousers"):
        cuff = {"jeans": 44, "leggings": 40, "trousers": 48}[kind]
        wid = {"jeans": 12, "leggings": 9, "trousers": 15}[kind]
        fl, fr = B["feet_x"]
        p = [(C - w0, 430), (C + w0, 430), (C + 48, 370), (C + 45, B["knee_y"]),
             (fr + wid, cuff), (C + 3, cuff), (C, 348), (C - 3, cuff),
             (fl - wid, cuff), (C - 45, B["knee_y"]), (C - 48, 370)]
        d = "M" + " L".join("%s,%s" % (fmt(x), fmt(Y(v))) for x, v in p) + " Z"
        out += ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" '
                'stroke-linejoin="round"/>' % (d, _fill(c, col), ln))
        legs = c.clip('<path d="%s"/>' % d)
        out += '<g clip-path="url(#%s)">' % legs
        if kind == "jeans":
            out += ('<path d="M%s,%s L%s,%s M%s,%s L%s,%s" stroke="%s" '
                    'stroke-width="2" stroke-dasharray="4 3" fill="none"/>'
                    % (fmt(C - 24), fmt(Y(300)), fmt(C - 24), fmt(Y(60)),
                       fmt(C + 24), fmt(Y(300)), fmt(C + 24), fmt(Y(60)), trim))
        elif kind == "leggings":
            for v in (300, 220, 140):
                out += ('<path d="%s" fill="#ffffff" opacity="0.9"/>'
                        % star_path(C - 22, Y(v), 7, 3))
                out += ('<path d="%s" fill="#ffffff" opacity="0.9"/>'
                        % star_path(C + 22, Y(v - 40), 7, 3))
        else:
            # The waistband lies inside the legs' outline, corners and all.
            out += ('<rect x="%s" y="%s" width="%s" height="8" fill="%s"/>'
                    % (fmt(C - w0 - 4), fmt(Y(430)), fmt(2 * w0 + 8), trim))
        out += '</g>'
        return out
    hem_y = {"skirt": 250, "flare": 240, "tulle": 235, "dotskirt": 245,
             "pleats": 245, "mermaid": 5}[kind]
    hem_w = {"skirt": 60, "flare": 66, "tulle": 66, "dotskirt": 60,
             "pleats": 62, "mermaid": 64}[kind]
    if kind == "mermaid":
        # The fin spreads over both slippers: nothing pink peeks out below.
        d = ("M%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s "
             "L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z"
             % (fmt(C - w0), fmt(Y(430)), fmt(C + w0), fmt(Y(430)),
                fmt(C + 50), fmt(Y(395)), fmt(C + 49), fmt(Y(340)),
                fmt(C + 50), fmt(Y(200)), fmt(C + 30), fmt(Y(110)),
                fmt(C + hem_w), fmt(Y(hem_y)), fmt(C), fmt(Y(20)),
                fmt(C - hem_w), fmt(Y(hem_y)), fmt(C - 30), fmt(Y(110)),
                fmt(C - 50), fmt(Y(200)), fmt(C - 49), fmt(Y(340)),
                fmt(C - 50), fmt(Y(395)), fmt(C - w0), fmt(Y(430))))
        g = c.lin([(0, shade(col, 0.2)), (1, "#b38fff")])
        out += ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" '
                'stroke-linejoin="round"/>' % (d, g, ln))
        for j in range(6):
            for i in range(4):
                out += ('<path d="M%s,%s q6,7 12,0" fill="none" stroke="%s" '
                        'stroke-width="1.8"/>'
                        % (fmt(C - 26 + i * 13 + (j % 2) * 6),
                           fmt(Y(400) + j * 38), trim))
        return out
    d = ("M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z"
         % (fmt(C - w0), fmt(Y(432)), fmt(C + w0), fmt(Y(432)),
            fmt(C + hem_w), fmt(Y(hem_y)), fmt(C), fmt(Y(hem_y - 12)),
            fmt(C - hem_w), fmt(Y(hem_y))))
    out += ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5" '
            'stroke-linejoin="round"/>' % (d, _fill(c, col), ln))
    clip = c.clip('<path d="%s"/>' % d)
    pat = ""
    if kind == "skirt":
        pat += ('<rect x="%s" y="%s" width="140" height="8" fill="%s"/>'
                % (fmt(C - 70), fmt(Y(hem_y + 22)), trim))
    elif kind == "flare":
        for i in range(5):
            x = C - 40 + i * 20
            pat += ('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2" '
                    'opacity="0.7"/>' % (fmt(C + (x - C) * 0.4), fmt(Y(420)),
                                         fmt(x * 1.0 + (x - C) * 0.5),
                                         fmt(Y(hem_y)), shade(col, -0.2)))
        pat += ('<path d="%s" fill="#ffffff"/>' % heart_path(C + 30, Y(300), 9))
    elif kind == "tulle":
        for i in range(9):
            pat += ('<circle cx="%s" cy="%s" r="11" fill="%s" opacity="0.6"/>'
                    % (fmt(C - 64 + i * 16), fmt(Y(hem_y + 4)),
                       shade(col, 0.5)))
        for x, v in ((C - 30, 380), (C + 20, 330), (C - 10, 280), (C + 40, 270)):
            pat += twinkle(x, Y(v), 7, trim)
    elif kind == "dotskirt":
        for i in range(5):
            for j in range(4):
                pat += ('<circle cx="%s" cy="%s" r="5" fill="%s"/>'
                        % (fmt(C - 56 + i * 28 + (j % 2) * 14),
                           fmt(Y(410) + j * 40), trim))
    elif kind == "pleats":
        for i in range(9):
            x = C - 56 + i * 14
            pat += ('<path d="M%s,%s L%s,%s" stroke="%s" stroke-width="2.5"/>'
                    % (fmt(C + (x - C) * 0.7), fmt(Y(425)), fmt(x),
                       fmt(Y(hem_y)), shade(col, -0.2)))
        pat += ('<rect x="%s" y="%s" width="%s" height="9" fill="#ff8fc0"/>'
                % (fmt(C - w0), fmt(Y(432)), fmt(2 * w0)))
    out += '<g clip-path="url(#%s)">%s</g>' % (clip, pat)
    return out


def bracelet(c, n):
    col, kind = BRACELETS[n - 1]
    wx, wy = B["wrists"][0]
    # Around the forearm, just above the hand.
    cx, cy = wx + 4, Y(wy + 4)
    ang = math.degrees(math.atan2(-(470 - wy), (C - 80) - wx))
    out = ""
    rx, ry = 13.0, 5.5
    if kind in ("pearls", "beads", "rainbow", "hearts", "stars", "flowers"):
        rain = ("#ff5f6f", "#ffb347", "#ffe14a", "#5fd08a", "#5fb0ff",
                "#b38fff")
        for i in range(8):
            a = math.radians(i * 45)
            px, py = rx * math.cos(a), ry * 1.6 * math.sin(a)
            f = col or rain[i % 6]
            if kind == "hearts" and i % 2 == 0:
                out += ('<path d="%s" fill="%s" stroke="%s" stroke-width="1.2"/>'
                        % (heart_path(px, py, 4.5), f, line_of(f)))
            elif kind == "stars" and i % 2 == 0:
                out += ('<path d="%s" fill="%s" stroke="%s" stroke-width="1.2"/>'
                        % (star_path(px, py, 6, 2.6), f, line_of(f)))
            elif kind == "flowers" and i % 2 == 0:
                out += ('<circle cx="%s" cy="%s" r="5" fill="#ffb3e6" '
                        'stroke="%s" stroke-width="1.2"/><circle cx="%s" '
                        'cy="%s" r="2" fill="#ffd24a"/>'
                        % (fmt(px), fmt(py), line_of("#ffb3e6"), fmt(px),
                           fmt(py)))
            else:
                out += ('<circle cx="%s" cy="%s" r="4" fill="%s" stroke="%s" '
                        'stroke-width="1.2"/>' % (fmt(px), fmt(py), f,
                                                  line_of(f)))
    else:
        out += ('<ellipse cx="0" cy="0" rx="%s" ry="%s" fill="none" '
                'stroke="%s" stroke-width="7"/><ellipse cx="0" cy="0" rx="%s" '
                'ry="%s" fill="none" stroke="%s" stroke-width="4.5"/>'
                % (fmt(rx), fmt(ry * 1.6), line_of(col), fmt(rx), fmt(ry * 1.6),
                   col))
        if kind == "gem":
            out += ('<path d="M0,%s l6,6 l-6,7 l-6,-7 Z" fill="#4fd1d9" '
                    'stroke="%s" stroke-width="1.2"/>'
                    % (fmt(ry * 1.6 - 5), line_of("#4fd1d9")))
        out += twinkle(-rx * 0.6, ry, 3.5, "#ffffff")
    return ('<g transform="translate(%s %s) rotate(%s)">%s</g>'
            % (fmt(cx), fmt(cy), fmt(ang + 90), out))
