"""The side panel that slides in with a category's items, and the video badge
that covers a locked item. Both screens (makeup and dress-up) use them."""


from mk_svg import Ids, doc, fmt, lin, line_of, rad, shade, shell, twinkle

# The item list sits at (50, 110) inside the panel on the makeup screen and
# at (30, 110) inside the mirrored main panel of the dress-up screen, 110 x 443
# both; the panel's inner well spans both placements.
PANEL_W, PANEL_H = 210, 620
LIST_BOTTOM, LIST_H = 110, 443


def side_panel():
    ids = Ids("p")
    g, w = ids(), ids()
    defs = lin(g, [(0, "#ffc9e0"), (1, "#ff93bf")], 0, 0, 1, 1)
    defs += lin(w, [(0, "#f3fdff"), (1, "#d5f5ff")], 0, 0, 0, 1)
    top = PANEL_H - LIST_BOTTOM - LIST_H   # svg y of the list's top edge
    body = ('<rect x="6" y="40" width="%d" height="%d" rx="46" '
            'fill="url(#%s)" stroke="%s" stroke-width="5"/>'
            % (PANEL_W - 12, PANEL_H - 52, g, line_of("#ff93bf")))
    # The well behind the items, a little taller than the list.
    body += ('<rect x="22" y="%d" width="%d" height="%d" rx="30" '
             'fill="url(#%s)" stroke="%s" stroke-width="3"/>'
             % (top - 14, PANEL_W - 44, LIST_H + 28, w, shade("#ff93bf", -0.2)))
    body += ('<rect x="18" y="48" width="%d" height="12" rx="6" fill="#ffffff" '
             'opacity="0.45"/>' % (PANEL_W - 36))
    body += shell(PANEL_W / 2.0, 42, 40, "#ffe08a")
    for i, x in enumerate((36, PANEL_W - 36)):
        body += ('<circle cx="%d" cy="%d" r="10" fill="#ffffff" stroke="%s" '
                 'stroke-width="2"/><circle cx="%d" cy="%d" r="3.5" '
                 'fill="#ffffff"/>' % (x, 70, line_of("#ffffff"), x - 3, 66))
    for i in range(5):
        body += ('<circle cx="%s" cy="%d" r="7" fill="#fff6e0" stroke="%s" '
                 'stroke-width="2"/>' % (fmt(45 + i * 30), PANEL_H - 38,
                                         line_of("#fff6e0")))
    return doc(PANEL_W, PANEL_H, body, defs)


def video_badge(size=100):
    """A locked item: a veil over the item with a 'watch a video' badge."""
    ids = Ids("v")
    g = ids()
    defs = rad(g, [(0, "#ffe27a"), (1, "#ffb02e")], cx=0.4, cy=0.35, r=0.7)
    body = ('<rect x="3" y="3" width="%d" height="%d" rx="18" fill="#5b3f8f" '
            'fill-opacity="0.38" stroke="#ffffff" stroke-width="3" '
            'stroke-dasharray="8 6"/>' % (size - 6, size - 6))
    cx, cy, r = size * 0.5, size * 0.55, size * 0.27
    body += ('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)" stroke="%s" '
             'stroke-width="3"/>' % (fmt(cx), fmt(cy), fmt(r), g,
                                     line_of("#ffb02e")))
    # The game's own video icon, as on the gift popup's video button.
    import common
    body += common.icon("video", cx, cy, r * 1.3, "#ffffff")
    body += twinkle(size * 0.8, size * 0.2, size * 0.1, "#fff6b0")
    body += twinkle(size * 0.2, size * 0.82, size * 0.07, "#ffffff")
    return doc(size, size, body, defs)


def assets():
    return [
        ("m_sidePanel.png", PANEL_W, PANEL_H, side_panel(),
         "holds the 110 x 443 item list at (50, 110) with a rim all round; "
         "mirrored as the dress-up main panel, whose list sits at (30, 110)"),
        ("panelvideobtn.png", 100, 100, video_badge(100),
         "covers the whole 100 x 100 item it locks, so any tap on a locked "
         "item reaches the badge"),
    ]
