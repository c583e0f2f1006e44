"""The game's icon, as the desktop window shows it in the title bar and the
task bar: a pink scallop shell with a pearl on a rounded square of sea."""

from common import PINK, SEA_BOTTOM, SEA_TOP, SUN, WHITE, Ids, bubble, circle, doc, lin, line_of, rect, shell, \
    soft_fill, star, style

SIZE = 128


def _icon():
    ids = Ids("ai")
    s = SIZE
    body = (rect(4, 4, s - 8, s - 8, 26, style(lin(ids, [(0, SEA_TOP), (1, SEA_BOTTOM)]), WHITE, 4))
            + shell(ids, s / 2, s * 0.56, 40, PINK)
            + circle(s / 2, s * 0.66, 11, style(soft_fill(ids, WHITE), line_of(WHITE), 2))
            + star(ids, s * 0.78, s * 0.26, 11, SUN)
            + bubble(s * 0.24, s * 0.28, 9) + bubble(s * 0.34, s * 0.16, 5))
    return doc(s, s, body, ids.text())


def assets():
    return [("app_icon.png", SIZE, SIZE, _icon(),
             "128 px: the desktop window's icon (ShellbrightGame::windowIcon); the system scales it")]
