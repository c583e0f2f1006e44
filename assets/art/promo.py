"""The cross-promotion icon's frame and halo (the icon itself comes from the server)."""

import math

from common import (SUN, WHITE, Ids, circle, doc, f2, lin, line_of, path, poly, rect, star, style)


def _frame():
    ids = Ids("nf")
    w, h = 126, 166
    mid = ids.new("m")
    # The icon shows through a round window centred on (63, 83), the icon's place.
    ids.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="white"/>%s</mask>'
                    % (mid, w, h, circle(63, h - 83, 44, 'fill="black"')))
    body = ('<g mask="url(#%s)">' % mid
            + rect(6, 16, w - 12, h - 22, 26, style(lin(ids, [(0, "#ffe680"), (1, "#ff9f2e")]), "#d9791f", 4))
            + "</g>" + circle(63, h - 83, 44, style("none", WHITE, 5))
            + rect(28, 2, 70, 28, 12, style("#ff5f8f", line_of("#ff5f8f"), 3))
            + star(ids, 63, 16, 10, WHITE))
    return doc(w, h, body, ids.text())


def _halo():
    s = 160
    c = s / 2
    body = ""
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        body += poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))],
                     style("#fff3a0", opacity=0.7))
    return doc(s, s, body)


def assets():
    return [
        ("new_game_frame.png", 126, 166, _frame(), "a small corner badge; its window is at (63, 83) where the "
                                                  "icon sits at 0.38 scale"),
        ("new_game_circle.png", 160, 160, _halo(), "the halo turning behind the icon"),
    ]
