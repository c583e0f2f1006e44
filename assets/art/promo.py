"""The cross-promotion icon's frame and halo (the icon itself comes from the server)."""

import math

from common import (SUN, WHITE, Ids, circle, doc, f2, lin, line_of, path, poly, rect, star, style)


# On the activity selection screen the frame sits at (650, 200), scaled (1, 0.85),
# just above the landed gift button at (647, 135), which pulses to 1.1 times its
# 72 px. Their boxes stay apart only while half the frame's height, times 0.85, and
# 1.1 times half the gift's height add up to less than the 65 between them: the
# frame is a low, wide badge (56 tall), the icon's round window in its middle.
FRAME = (150, 56)
WINDOW = (75, 28, 23)  # centre in the frame's own space (y up) and radius: the icon's place
HALO = 96  # the halo turns about (75, 48), 20 above the window, so it fans out above the badge
# and its lowest point stays 1.6 above the gift's largest box


def _frame():
    ids = Ids("nf")
    w, h = FRAME
    cx, cy, r = WINDOW
    wy = h - cy
    mid = ids.new("m")
    # The icon shows through the round window; the badge is 50 tall, so a 256 px icon at
    # 0.19 scale (48.6 px) lies wholly behind it.
    ids.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="white"/>%s</mask>'
                    % (mid, w, h, circle(cx, wy, r, 'fill="black"')))
    body = ('<g mask="url(#%s)">' % mid
            + rect(4, 3, w - 8, h - 6, (h - 6) / 2.0,
                   style(lin(ids, [(0, "#ffe680"), (1, "#ff9f2e")]), "#d9791f", 3.5))
            + "</g>" + circle(cx, wy, r, style("none", WHITE, 4))
            + star(ids, 27, wy, 11, WHITE) + star(ids, w - 27, wy, 11, WHITE))
    return doc(w, h, body, ids.text())


def _halo():
    s = HALO
    c = s / 2
    body = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        body += poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                     style("#fff3a0", opacity=0.7))
    return doc(s, s, body)


def assets():
    return [
        ("new_game_frame.png", FRAME[0], FRAME[1], _frame(),
         "a low corner badge, also the icon's hit box: at (650, 200) and 0.85 tall it stays clear of the "
         "gift button landed at (647, 135) at the top of its pulse; its window is at (75, 28), where a "
         "256 px icon sits at 0.19 scale"),
        ("new_game_circle.png", HALO, HALO, _halo(),
         "the halo turning behind the badge about (75, 48), so that it fans out above it, clear of the gift"),
    ]
