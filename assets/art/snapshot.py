"""The photo frame and the camera flash."""

from common import (PINK, SUN, WHITE, Ids, doc, lin, rect, shell, star, style)


def _frame():
    ids = Ids("fr")
    w, h = 768, 1024
    mid = ids.new("m")
    ids.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="white"/>'
                    '<rect x="40" y="40" width="%d" height="%d" rx="30" fill="black"/></mask>' % (mid, w, h, w - 80, h - 80))
    # Square outside, so that the photo's own corners never show past it.
    body = ('<g mask="url(#%s)">' % mid + rect(0, 0, w, h, 0, style(lin(ids, [(0, "#fff6fb"), (1, "#ffd6ea")]), "#f5a3c8", 8))
            + "</g>" + rect(40, 40, w - 80, h - 80, 30, style("none", "#f5a3c8", 5)))
    for i, (x, y) in enumerate(((40, 40), (w - 40, 40), (40, h - 40), (w - 40, h - 40))):
        body += star(ids, x, y, 30, SUN) if i % 2 == 0 else shell(ids, x, y + 8, 30, PINK)
    return doc(w, h, body, ids.text())


def assets():
    return [
        ("Frame.png", 768, 1024, _frame(), "the window size, like the photo it frames; clear inside"),
        ("flash.png", 768, 1024, doc(768, 1024, rect(0, 0, 768, 1024, 0, style(WHITE))), "full screen white"),
    ]
