"""Buttons shared by the screens: drawer, title, hub, photo and gift controls.

Drawer buttons are 80 px: the drawer fans them out 80-90 design units apart, so
they touch but never overlap when open.
"""

from common import (AQUA, CORAL, LILAC, MINT, PINK, SUN, TEAL, WHITE, Ids, doc, icon, line_of,
                    rect, round_button, shade, soft_fill, style, text)

DRAWER = "80 px: the drawer fans its buttons out 80-90 design units apart (spa column steps 80)"

# name, size, colour, icon, why
ROUND = [
    ("sound.png", 80, AQUA, "sound", DRAWER),
    ("mute.png", 80, "#9aa8b8", "mute", DRAWER),
    ("level.png", 80, LILAC, "level", DRAWER),
    ("refresh.png", 80, MINT, "refresh", DRAWER),
    ("setting.png", 80, TEAL, "settings", DRAWER),
    ("close.png", 80, CORAL, "close", DRAWER + "; shown in place of the settings button"),
    ("camera.png", 80, PINK, "camera", DRAWER + "; also the show stage's shutter at (385, 40)"),
    ("moregames.png", 80, SUN, "more", DRAWER + "; also at the hub's top right (710, 855)"),
    ("next.png", 104, "#5cd65c", "next",
     "104 px: a big, wobbling 'go on' button at (710, 850), clear of the drawer column"),
    ("right.png", 104, "#5cd65c", "next", "104 px: the dress-up's 'go on' button at (710, 860)"),
    ("home.png", 104, CORAL, "home", "104 px: the hub's and show stage's home at (55, 855)"),
    ("ms_play.png", 210, "#5cd65c", "play",
     "210 px: the one thing to tap on the title, at (374, 145) below the girl"),
    ("ms_sound.png", 120, AQUA, "sound", "120 px: title sound switch rolling in to (194, 70)"),
    ("ms_mute.png", 120, "#9aa8b8", "mute", "120 px: title sound switch, off"),
    ("ms_more.png", 120, SUN, "more", "120 px: title more-games button rolling in to (560, 70)"),
    ("panelnext.png", 90, SUN, "next",
     "90 px: tray page arrows at (706, 90) and mirrored at (55, 90), beside the tray tools"),
    ("CloseCamera.png", 80, CORAL, "close", "80 px: photo close button at the photo's top right corner"),
]


def _round(name, size, colour, icon_name, why):
    ids = Ids("b")
    return (name, size, size, doc(size, size, round_button(ids, size, colour, icon_name), ids.text()), why)


def _pill(name, w, h, colour, icon_name, why, label_icon2=None):
    ids = Ids("p")
    body = (rect(4, 7, w - 8, h - 10, (h - 10) / 2, style(shade(colour, -0.3), opacity=0.45))
            + rect(4, 4, w - 8, h - 10, (h - 10) / 2, style(soft_fill(ids, colour), line_of(colour), 4))
            + rect(14, 8, w - 28, (h - 10) * 0.35, (h - 10) * 0.17, style(WHITE, opacity=0.3)))
    if label_icon2:
        body += icon(icon_name, w / 2 - h * 0.28, h / 2, h * 0.62) + icon(label_icon2, w / 2 + h * 0.28, h / 2, h * 0.62)
    else:
        body += icon(icon_name, w / 2, h / 2, h * 0.72)
    return (name, w, h, doc(w, h, body, ids.text()), why)


def _video_badge(name, w, h, why):
    ids = Ids("v")
    body = (rect(4, 4, w - 8, h - 8, 18, style(soft_fill(ids, "#ff5f7a"), line_of("#ff5f7a"), 4))
            + rect(12, 9, w - 24, (h - 8) * 0.3, 10, style(WHITE, opacity=0.3))
            + icon("video", w / 2, h / 2, min(w, h) * 0.8))
    return (name, w, h, doc(w, h, body, ids.text()), why)


def assets():
    out = [_round(*r) for r in ROUND]
    out.append(_pill("Share.png", 170, 76, "#5aa9ff", "share",
                     "170 x 76: a wide share button on the photo's bottom edge, easy to hit"))
    out.append(_pill("skipbtn.png", 200, 84, "#9aa8b8", "next",
                     "200 x 84: skip at (333, 150) in the gift panel, away from the box", "next"))
    out.append(_video_badge("videobutton.png", 130, 96,
                            "130 x 96: video badge on the gift box's lower right corner (395, 360)"))
    return out
