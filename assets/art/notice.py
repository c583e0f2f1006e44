"""Short lines of words the game shows now and then: the grown-ups' notice
that progress is not being kept, and the photo frame's word that a shared
photo could not be saved. Each picture is as wide as its words (the advance
widths of DejaVu Sans Bold, as the gate's words are measured) plus its pill.
"""

from common import (CORAL, DEEP, PINK, SUN, WHITE, Ids, doc, rect, shade, shell, star, style, text)
from gate import ADVANCE, FONT_UNITS

WIDTHS = dict(ADVANCE, **{" ": 713, "'": 563})

PROGRESS_WORDS = "progress will not be kept on this device"
PROGRESS_SIZE = 20
PROGRESS_HEIGHT = 36

PHOTO_WORDS = "this photo could not be saved"
PHOTO_SIZE = 26
PHOTO_HEIGHT = 56


def width_of(words, size):
    return sum(WIDTHS[c] for c in words) * size / FONT_UNITS


def _progress():
    """Quiet: deep blue words on a pale, half-clear pill, for a grown-up to read."""
    w = int(round(width_of(PROGRESS_WORDS, PROGRESS_SIZE))) + 40
    h = PROGRESS_HEIGHT
    body = (rect(1, 1, w - 2, h - 2, (h - 2) / 2, style("#f4fcff", "#9fdcef", 2, 0.85))
            + text(w / 2, h / 2 + PROGRESS_SIZE * 0.36, PROGRESS_WORDS, PROGRESS_SIZE, DEEP))
    return w, h, doc(w, h, body)


def _photo_not_saved():
    """On the photo frame, above share: a coral pill with a shell and a star."""
    ids = Ids("ns")
    words = width_of(PHOTO_WORDS, PHOTO_SIZE)
    w = int(round(words)) + 110
    h = PHOTO_HEIGHT
    body = (rect(4, 6, w - 8, h - 8, (h - 8) / 2, style(shade(CORAL, -0.3), opacity=0.35))
            + rect(4, 2, w - 8, h - 8, (h - 8) / 2, style(CORAL, WHITE, 4))
            + text(w / 2, h / 2 + PHOTO_SIZE * 0.3, PHOTO_WORDS, PHOTO_SIZE, WHITE,
                   shade(CORAL, -0.3), 3))
    body += shell(ids, 30, h / 2 + 2, 14, PINK) + star(ids, w - 30, h / 2, 14, SUN)
    return w, h, doc(w, h, body, ids.text())


def assets():
    pw, ph, progress = _progress()
    nw, nh, photo = _photo_not_saved()
    return [
        ("notice_progress_not_kept.png", pw, ph, progress,
         "%d px high, as wide as its words at %d px: a small line for grown-ups at the foot of "
         "the title" % (ph, PROGRESS_SIZE)),
        ("photo_not_saved.png", nw, nh, photo,
         "%d px high, as wide as its words at %d px: on the photo frame, above share, when the "
         "gallery copy failed" % (nh, PHOTO_SIZE)),
    ]
