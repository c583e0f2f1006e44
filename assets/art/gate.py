"""The grown-ups' gate: its panel, the big X, the number buttons, the answer
slots and typed digits, the words of its questions, and the lockout's sign
and draining bar.

The engine lays the words of a question side by side from their pictures'
widths, so each word picture is as wide as its text: the advance widths of
DejaVu Sans Bold (in 1/2048 em, as the font file gives them) make that exact
without measuring anything at build time.
"""

from common import (AQUA, CORAL, DEEP, LILAC, PINK, SAND, SUN, TEAL, WHITE, Ids, bubble, circle, doc,
                    ellipse, lin, line_of, path, poly, rect, round_button, shade, shell, soft_fill, star,
                    style, text)

FONT_UNITS = 2048
ADVANCE = {"a": 1382, "b": 1466, "c": 1214, "d": 1466, "e": 1389, "f": 891, "g": 1466, "h": 1458,
           "i": 702, "j": 702, "k": 1362, "l": 702, "m": 2134, "n": 1458, "o": 1407, "p": 1466,
           "q": 1466, "r": 1010, "s": 1219, "t": 979, "u": 1458, "v": 1335, "w": 1892, "x": 1321,
           "y": 1335, "z": 1192, "-": 850, "?": 1188}

PANEL = (680, 760)
KEY = 112
WORD_HEIGHT = 72
WORD_SIZE = 52
WORD_PAD = 3  # half the white outline, which would be cut off otherwise
# One colour a number button, around the game's palette.
KEY_COLOURS = [TEAL, CORAL, PINK, LILAC, "#5aa9ff", "#ff9f2e", "#4cc38a", "#e0679a", AQUA, "#8c7cf0"]

UNITS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
TEENS = ["ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
         "eighteen", "nineteen"]
TENS = ["twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]
# Every word engine::numberInWords and makeGateQuestion give, and what each shows.
WORDS = {w: w for w in UNITS + TEENS + TENS + ["plus", "times"]}
WORDS.update({"hyphen": "-", "question": "?"})


def text_width(s, size):
    return sum(ADVANCE[c] for c in s) * size / FONT_UNITS


def _panel():
    ids = Ids("gp")
    w, h = PANEL
    out = (rect(8, 16, w - 16, h - 20, 56, style(shade(DEEP, -0.3), opacity=0.35))
           + rect(8, 8, w - 16, h - 20, 56, style(lin(ids, [(0, "#fffdf6"), (1, "#fdeccc")]), TEAL, 8))
           + rect(26, 26, w - 52, h - 56, 42, style("none", AQUA, 3, 0.55))
           # The question's band at the top, behind its two lines (board y 290 and 210).
           + rect(44, 40, w - 88, 180, 34, style(lin(ids, [(0, "#e6fbfd"), (1, "#c9f1f6")]), "#9fdcef", 3)))
    out += shell(ids, 58, h - 62, 24, PINK) + shell(ids, w - 58, h - 62, 24, LILAC)
    out += star(ids, 62, 250, 16, SUN) + star(ids, w - 62, 250, 16, SUN)
    for x, y, r in ((34, 330, 9), (46, 380, 6), (w - 36, 340, 8), (w - 48, 392, 5)):
        out += bubble(x, y, r)
    return doc(w, h, out, ids.text())


def _key(digit):
    ids = Ids("k")
    colour = KEY_COLOURS[digit]
    c = KEY / 2
    r = c - 6
    body = (circle(c, c + 4, r, style(shade(colour, -0.3), opacity=0.5))
            + circle(c, c, r, style(soft_fill(ids, colour), line_of(colour), 4))
            + ellipse(c, c - r * 0.5, r * 0.6, r * 0.28, style(WHITE, opacity=0.3))
            + text(c, c + 24, str(digit), 68, WHITE, line_of(colour), 8))
    return doc(KEY, KEY, body, ids.text())


def _enter():
    """The tick that hands in the answer: a green key like the number buttons."""
    ids = Ids("t")
    colour = "#4cc38a"
    c = KEY / 2
    r = c - 6
    return doc(KEY, KEY, (circle(c, c + 4, r, style(shade(colour, -0.3), opacity=0.5))
                          + circle(c, c, r, style(soft_fill(ids, colour), line_of(colour), 4))
                          + ellipse(c, c - r * 0.5, r * 0.6, r * 0.28, style(WHITE, opacity=0.3))
                          + path("M30,58 L48,76 L82,38", style("none", line_of(colour), 22))
                          + path("M30,58 L48,76 L82,38", style("none", WHITE, 12))), ids.text())


def _close():
    ids = Ids("x")
    return doc(120, 120, round_button(ids, 120, CORAL, "close"), ids.text())


def _digit(digit):
    w, h = 64, 84
    return doc(w, h, text(w / 2, 60, str(digit), 76, DEEP, WHITE, 6))


def _slot():
    ids = Ids("s")
    w, h = 88, 104
    body = (rect(4, 8, w - 8, h - 10, 20, style(shade(DEEP, -0.2), opacity=0.25))
            + rect(4, 4, w - 8, h - 10, 20, style(lin(ids, [(0, WHITE), (1, "#eefafc")]), AQUA, 4))
            + rect(20, h - 24, w - 40, 6, 3, style(AQUA, opacity=0.6)))
    return doc(w, h, body, ids.text())


def _word(shown):
    w = int(round(text_width(shown, WORD_SIZE))) + 2 * WORD_PAD
    return doc(w, WORD_HEIGHT, text(w / 2, 50, shown, WORD_SIZE, DEEP, WHITE, 6))


def _locked():
    """An hourglass on a soft round cushion: the buttons rest for a while."""
    ids = Ids("l")
    s = 190
    c = s / 2
    body = (circle(c, c + 4, c - 6, style(shade(DEEP, -0.2), opacity=0.3))
            + circle(c, c, c - 6, style(lin(ids, [(0, "#fffdf6"), (1, "#fde2b8")]), SUN, 6)))
    top, bottom, half = 42, s - 42, 38
    glass = style(lin(ids, [(0, "#e9fbff"), (1, "#bdeef6")]), "#6fc3d1", 4)
    body += poly([(c - half, top + 10), (c + half, top + 10), (c + 6, c), (c + half, bottom - 10),
                  (c - half, bottom - 10), (c - 6, c)], glass)
    body += poly([(c - 22, top + 24), (c + 22, top + 24), (c, c - 6)], style(SAND, line_of(SAND), 2))
    body += poly([(c, c + 10), (c + 28, bottom - 14), (c - 28, bottom - 14)], style(SAND, line_of(SAND), 2))
    for y in (top, bottom - 12):
        body += rect(c - half - 12, y, 2 * half + 24, 12, 6, style(soft_fill(ids, CORAL), line_of(CORAL), 3))
    return doc(s, s, body, ids.text())


def _wait_bar():
    ids = Ids("wb")
    w, h = 400, 28
    body = (rect(2, 2, w - 4, h - 4, (h - 4) / 2, style(lin(ids, [(0, SUN), (1, "#ff9f2e")], 0, 0, 1, 0),
                                                         line_of(SUN), 3))
            + rect(12, 6, w - 24, 6, 3, style(WHITE, opacity=0.45)))
    return doc(w, h, body, ids.text())


def assets():
    out = [
        ("gate_panel.png", PANEL[0], PANEL[1], _panel(),
         "680 x 760: the gate's rounded panel at the window's centre; the question at its top, "
         "two rows of five number buttons 126 apart below"),
        ("gate_close.png", 120, 120, _close(),
         "120 px: the big X on the gate panel's top right corner, found without reading"),
        ("gate_slot.png", 88, 104, _slot(), "88 x 104: an answer slot under the question, 104 apart"),
        ("gate_key_enter.png", KEY, KEY, _enter(),
         "112 px: the tick right of the answer slots that hands in the typed answer"),
        ("gate_locked.png", 190, 190, _locked(),
         "190 px: over the two rows of number buttons while a lockout rests them"),
        ("gate_wait_bar.png", 400, 28, _wait_bar(), "400 x 28: drains left over the gate's lockout"),
    ]
    for d in range(10):
        out.append(("gate_key_%d.png" % d, KEY, KEY, _key(d),
                    "112 px: a big number button of the gate, five in a row 126 apart"))
        out.append(("gate_digit_%d.png" % d, 64, 84, _digit(d), "64 x 84: a typed digit inside its 88 x 104 slot"))
    for name, shown in sorted(WORDS.items()):
        w = int(round(text_width(shown, WORD_SIZE))) + 2 * WORD_PAD
        out.append(("gate_word_%s.png" % name, w, WORD_HEIGHT, _word(shown),
                    "%d px high, as wide as the word at 52 px: laid side by side in the gate's question" % WORD_HEIGHT))
    return out
