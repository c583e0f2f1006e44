"""The two skeletal animations: the loading scene and the spa's ticking clock.

Loading: the game places it at (0, 0) with scale (1.2, 1) on a 768 x 1024
screen. Its "stage" bone undoes the horizontal 1.2 (scaleX 1/1.2), so under it
the artwork is laid out in plain screen points, 768 x 1024 from the bottom
left, and round things stay round while they turn. Animation "Loading", 6 s,
loops seamlessly: a happy scallop shell bobs in the middle, three pearls hop in
turn below it (the waiting dots), a fish swims to and fro above, seaweed sways,
bubbles rise, and the light rays from the surface brighten and fade. The rays
cover the whole screen, so they never turn: a turned full-screen layer is the
costliest thing a frame can draw, where an upright one is blended from rows
the renderer keeps.

clock: the spa slides it from (375, 1050) down to (375, 312) at scale (sx, sy),
over a dimmed screen. Its root is the point between its feet, so it sits
entirely above that point (about 340 wide, 390 tall): hidden above the screen
at the start, standing in the middle of the screen at the end. Animation
"Idle", 6 s: the long hand ticks every half second (twelve ticks, one turn),
the clock rocks on its feet and its bells jiggle at each tick, in step with
"TickingClock.mp3".
"""

import math

from rig import Rig, keys, sampled, wave

# --- drawing helpers ------------------------------------------------------------


def grad(gid, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def eye(cx, cy, r):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.8}" ry="{r}" fill="#3b2a4a"/>'
            f'<circle cx="{cx - r * 0.25}" cy="{cy - r * 0.4}" r="{r * 0.32}" fill="#fff"/>'
            f'<circle cx="{cx + r * 0.3}" cy="{cy + r * 0.35}" r="{r * 0.14}" fill="#fff"/>')


def star_path(cx, cy, outer, inner, points=5, start=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(start + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


# --- the loading scene ----------------------------------------------------------------

LOADING_LENGTH = 6.0
STEP = 0.125  # key spacing of the sampled timelines


def _sea():
    return (f'<defs>{grad("sea_g", [("0", "#c4f4f4"), ("0.45", "#7fdde3"), ("1", "#34b9c9")])}</defs>'
            '<rect x="-2" y="-2" width="100" height="132" fill="url(#sea_g)"/>')


def _rays():
    rays = "".join(
        f'<path d="M{x0} -2 L{x0 + w} -2 L{x1 + w * 2.2} 162 L{x1} 162 Z" fill="#ffffff" fill-opacity="{a}"/>'
        for x0, x1, w, a in [(14, -6, 7, 0.16), (40, 34, 9, 0.12), (70, 82, 6, 0.14), (96, 120, 8, 0.1)])
    return f'<defs><filter id="rays_f"><feGaussianBlur stdDeviation="1.6"/></filter></defs><g filter="url(#rays_f)">{rays}</g>'


def _sand():
    # the fill runs past the region's edges (it bleeds into the padding) and only the dune's top is outlined,
    # so no line shows at the screen's edges
    top = "M-2 71 C120 30 230 40 330 62 C440 86 540 28 660 40 C720 46 750 56 770 61"
    d = top + " L770 172 L-2 172 Z"
    pebbles = "".join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.7}" fill="#f3cf86"/>'
                      for x, y, r in [(90, 110, 7), (180, 140, 5), (300, 105, 6), (420, 135, 8), (520, 100, 5),
                                      (610, 130, 6), (700, 105, 7), (250, 150, 4), (650, 155, 5)])
    tiny_shell = ('<path d="M470 92 Q482 70 494 92 Z" fill="#ffb3cf" stroke="#e98bb0" stroke-width="2"/>'
                  '<path d="M476 91 L482 76 M488 91 L482 76" stroke="#e98bb0" stroke-width="1.5"/>')
    return (f'<defs>{grad("sand_g", [("0", "#ffeab8"), ("1", "#f7d48f")])}</defs>'
            f'<path d="{d}" fill="url(#sand_g)"/><path d="{top}" fill="none" stroke="#eec274" stroke-width="3"/>'
            f'{pebbles}{tiny_shell}')


def _weed():
    # a wavy frond as a thick stroke over a darker, thicker one: a soft outline that follows the sway
    stem = "M40 296 C22 250 56 214 36 172 C18 132 54 98 38 58 C32 42 36 24 42 10"
    leaf = "M38 196 C56 180 62 160 60 142"
    lines = ""
    for path, wide in ((stem, 22), (leaf, 14)):
        lines += (f'<path d="{path}" fill="none" stroke="#2fa46c" stroke-width="{wide + 6}" stroke-linecap="round"/>'
                  f'<path d="{path}" fill="none" stroke="url(#weed_g)" stroke-width="{wide}" stroke-linecap="round"/>')
    return (f'<defs>{grad("weed_g", [("0", "#94ecb8"), ("1", "#46c585")], vertical=False)}</defs>{lines}'
            f'<path d="{stem}" fill="none" stroke="#c2f7d8" stroke-width="3" stroke-linecap="round" opacity="0.7"/>')


def scaled(body, k):
    return f'<g transform="scale({k})">{body}</g>'


def _shell():
    # a scallop fan with ribs, a little hinge and a happy face
    ribs = "".join(
        f'<path d="M150 236 L{150 + 150 * math.cos(math.radians(a)):.1f} {236 - 200 * math.sin(math.radians(a)):.1f}" '
        f'stroke="#ec7fab" stroke-width="3" stroke-linecap="round" opacity="0.55"/>'
        for a in range(30, 151, 20))
    fan = "M150 236 L22 150 C10 70 80 14 150 12 C220 14 290 70 278 150 Z"
    return (f'<defs>{grad("shell_g", [("0", "#ffc6dc"), ("0.6", "#ff9cc4"), ("1", "#f785b3")])}</defs>'
            f'<path d="{fan}" fill="url(#shell_g)" stroke="#e0699a" stroke-width="3.5" stroke-linejoin="round"/>'
            f'{ribs}'
            '<path d="M114 238 Q150 200 186 238 Q190 256 172 256 L128 256 Q110 256 114 238 Z" fill="#ff9cc4" '
            'stroke="#e0699a" '
            'stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M70 60 C95 34 130 26 158 28" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" '
            'opacity="0.7"/>'
            f'{eye(118, 128, 15)}{eye(182, 128, 15)}'
            '<ellipse cx="92" cy="160" rx="15" ry="9" fill="#ff6f9f" opacity="0.45"/>'
            '<ellipse cx="208" cy="160" rx="15" ry="9" fill="#ff6f9f" opacity="0.45"/>'
            '<path d="M128 160 Q150 184 172 160" fill="none" stroke="#3b2a4a" stroke-width="5" stroke-linecap="round"/>')


def _pearl():
    return (f'<defs>{radial("pearl_g", [("0", "#ffffff", 1), ("0.7", "#f1e8ff", 1), ("1", "#d9c9f5", 1)], 0.4, 0.35, 0.65)}'
            '</defs><circle cx="24" cy="24" r="20" fill="url(#pearl_g)" stroke="#c9b6ee" stroke-width="3"/>'
            '<circle cx="17" cy="16" r="5" fill="#fff"/>')


def _twinkle():
    d = "M28 2 Q31 25 54 28 Q31 31 28 54 Q25 31 2 28 Q25 25 28 2 Z"
    return (f'<defs>{radial("twinkle_g", [("0", "#fffbe0", 0.95), ("1", "#fff3b0", 0)])}</defs>'
            f'<circle cx="28" cy="28" r="18" fill="url(#twinkle_g)"/><path d="{d}" fill="#fff6c2" stroke="#ffd95a" '
            'stroke-width="1.5"/>')


def _fish():
    return (f'<defs>{grad("fish_g", [("0", "#ffe680"), ("1", "#ffc94a")])}</defs>'
            '<path d="M30 45 L4 18 C2 34 2 56 4 72 Z" fill="#ff8f7a" stroke="#e0685a" stroke-width="3" '
            'stroke-linejoin="round"/>'
            '<path d="M60 20 C66 6 84 4 92 14" fill="#ff8f7a" stroke="#e0685a" stroke-width="3"/>'
            '<ellipse cx="70" cy="45" rx="48" ry="30" fill="url(#fish_g)" stroke="#e8b23a" stroke-width="3"/>'
            '<path d="M58 18 C50 34 50 56 58 72" fill="none" stroke="#ffb13d" stroke-width="5" opacity="0.7"/>'
            '<path d="M66 52 C72 64 84 64 86 56" fill="#ff8f7a" stroke="#e0685a" stroke-width="2.5"/>'
            f'{eye(94, 38, 9)}'
            '<path d="M104 56 Q110 60 114 55" fill="none" stroke="#3b2a4a" stroke-width="3" stroke-linecap="round"/>')


def _bubble():
    return (f'<defs>{radial("bubble_g", [("0", "#ffffff", 0.05), ("0.75", "#e8fdff", 0.3), ("1", "#ffffff", 0.75)])}'
            '</defs><circle cx="24" cy="24" r="20" fill="url(#bubble_g)" stroke="#e6fbff" stroke-width="2.5"/>'
            '<path d="M13 20 A12 12 0 0 1 22 11" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>')


def _starfish():
    return (f'<path d="{star_path(50, 52, 46, 22)}" fill="#ff9a86" stroke="#e36b5c" stroke-width="3.5" '
            'stroke-linejoin="round"/>'
            + "".join(f'<circle cx="{50 + 20 * math.cos(math.radians(-90 + 72 * i)):.1f}" '
                      f'cy="{52 + 20 * math.sin(math.radians(-90 + 72 * i)):.1f}" r="3.5" fill="#ffd1c4"/>'
                      for i in range(5))
            + eye(42, 50, 5) + eye(58, 50, 5)
            + '<path d="M44 60 Q50 66 56 60" fill="none" stroke="#3b2a4a" stroke-width="2.5" stroke-linecap="round"/>')


# bubbles: x, size, rise period, phase (0..1 along the rise)
BUBBLES = [(96, 34, 6.0, 0.0), (196, 22, 3.0, 0.4), (300, 40, 6.0, 0.55), (512, 26, 3.0, 0.15),
           (604, 36, 6.0, 0.3), (690, 24, 3.0, 0.7), (420, 18, 6.0, 0.85)]
BUBBLE_LOW, BUBBLE_HIGH = -40.0, 1080.0  # both off screen, so the jump back down is never seen


def _bubble_keys(period, phase, wobble):
    """Rise from below the screen to above it, then hold and drop back in one step."""
    span = BUBBLE_HIGH - BUBBLE_LOW
    # time within the 6 s when this bubble reaches the top (its phase reaches 1)
    wraps = [round((1 - phase) * period + k * period, 4) for k in range(int(LOADING_LENGTH / period) + 1)]
    wraps = [w for w in wraps if 0 < w < LOADING_LENGTH]
    times = sorted(set([round(i * STEP, 4) for i in range(int(LOADING_LENGTH / STEP) + 1)] + wraps))
    points = []
    for t in times:
        frac = (phase + t / period) % 1.0
        x = wobble(t)
        if t in wraps:
            points.append((t, (x, span), "stepped"))
            points.append((round(t + 0.001, 4), (x, 0.0)))
        else:
            points.append((t, (x, frac * span)))
    return keys("translate", points)


def white_alpha_keys(alpha, period=0.25, length=LOADING_LENGTH, curve=None):
    """Slot colour keys every `period` seconds over the loop: white at alpha(t), 0 to 1."""
    return [({} if i == 0 else {"time": round(i * period, 4)}) | {"color": "ffffff%02x" % round(255 * alpha(i * period))}
            | ({"curve": curve} if curve else {})
            for i in range(int(round(length / period)) + 1)]


def loading():
    rig = Rig("Loading")
    rig.region("sea", 96, 128, _sea(), bleed=True)
    rig.region("rays", 128, 160, _rays())
    rig.region("sand", 768, 170, _sand(), bleed=True)
    rig.region("weed", 70, 300, _weed())
    rig.region("shell", 360, 312, scaled(_shell(), 1.2))
    rig.region("pearl", 48, 48, _pearl())
    rig.region("twinkle", 56, 56, _twinkle())
    rig.region("fish", 169, 117, scaled(_fish(), 1.3))
    rig.region("bubble", 48, 48, _bubble())
    rig.region("starfish", 100, 100, _starfish())

    rig.bone("root")
    rig.bone("stage", "root", scaleX=1 / 1.2)
    rig.bone("sea", "stage", x=384, y=512)
    rig.bone("rays", "stage", x=384, y=1024)
    weeds = [("weed1", 54, 60, 0.9, 0.0), ("weed2", 112, 45, 0.7, 0.3), ("weed3", 664, 50, 0.8, 0.6),
             ("weed4", 716, 62, 1.0, 0.15)]
    for name, x, y, size, _ in weeds:
        rig.bone(name, "stage", x=x, y=y, scaleX=size, scaleY=size)
    for i, (x, _, _, _) in enumerate(BUBBLES):
        rig.bone(f"bubble{i + 1}", "stage", x=x, y=BUBBLE_LOW)
    rig.bone("sand", "stage", x=384, y=85)
    rig.bone("starfish", "stage", x=604, y=112, rotation=12)
    rig.bone("fish", "stage", x=384, y=860)
    rig.bone("shell", "stage", x=384, y=470)
    rig.bone("twinkle", "shell", x=110, y=296)
    for i in range(3):
        rig.bone(f"pearl{i + 1}", "stage", x=314 + 70 * i, y=396)

    # draw order: water, far bubbles, weed, sand, then the characters
    rig.slot("sea", "sea", "sea", width=768, height=1024)
    rig.slot("rays", "rays", "rays", y=-512, width=768, height=1024, color="ffffffcc")
    for i, (_, size, _, _) in enumerate(BUBBLES[:4]):
        rig.slot(f"bubble{i + 1}", f"bubble{i + 1}", "bubble", width=size, height=size)
    for name, *_ in weeds:
        rig.slot(name, name, "weed", y=150)
    rig.slot("sand", "sand", "sand")
    rig.slot("starfish", "starfish", "starfish")
    rig.slot("fish", "fish", "fish")
    rig.slot("shell", "shell", "shell", y=156)
    rig.slot("twinkle", "twinkle", "twinkle")
    for i in range(3):
        rig.slot(f"pearl{i + 1}", f"pearl{i + 1}", "pearl")
    for i, (_, size, _, _) in enumerate(BUBBLES[4:], start=4):
        rig.slot(f"bubble{i + 1}", f"bubble{i + 1}", "bubble", width=size, height=size)

    anim, T = "Loading", LOADING_LENGTH
    # two slow breaths of light in the 6 s: the rays' alpha from 0.62 to 0.94 (0.8 at rest). It
    # steps every fourth frame (15 times a second): a step moves a pixel by at most one level of
    # 255, which no eye sees, and the three frames between redraw only what moves, not the screen.
    glow = wave(3.0, 0.16)
    rig.slot_colors(anim, "rays", white_alpha_keys(lambda t: 0.78 + glow(t), period=1 / 15, curve="stepped"))
    for name, _, _, _, phase in weeds:
        rig.timeline(anim, name, "rotate", sampled(T, STEP, wave(3.0, 7.0, phase), "rotate"))
    for i, (_, _, period, phase) in enumerate(BUBBLES):
        rig.timeline(anim, f"bubble{i + 1}", "translate", _bubble_keys(period, phase, wave(1.5, 10.0, phase)))
    rig.timeline(anim, "starfish", "rotate", sampled(T, STEP, wave(2.0, 8.0), "rotate"))

    # the shell floats up and down three times in 6 s, squashing a little at the bottom
    bob = wave(2.0, 16.0)
    rig.timeline(anim, "shell", "translate", sampled(T, STEP, lambda t: (0.0, bob(t)), "translate"))
    rig.timeline(anim, "shell", "scale",
                 sampled(T, STEP, lambda t: (1 - 0.012 * bob(t) / 16, 1 + 0.025 * bob(t) / 16), "translate"))
    rig.timeline(anim, "shell", "rotate", sampled(T, STEP, wave(3.0, 3.0, 0.25), "rotate"))
    # the twinkle on the shell's rim flares once every 2 s while it turns
    flare = lambda t: max(0.0, math.sin(2 * math.pi * t / 2.0)) ** 2  # noqa: E731
    rig.timeline(anim, "twinkle", "scale", sampled(T, STEP, lambda t: (flare(t), flare(t)), "translate"))
    rig.timeline(anim, "twinkle", "rotate", keys("rotate", [(t, -60.0 * t) for t in range(7)]))
    rig.slot_colors(anim, "twinkle", white_alpha_keys(flare))

    # pearls hop one after another: 0.6 s in the air, then a rest; 1.5 s a round
    def hop(offset):
        def height(t):
            u = ((t - offset) % 1.5) / 0.6
            return (0.0, 44.0 * 4 * u * (1 - u)) if u < 1 else (0.0, 0.0)
        return height

    for i in range(3):
        rig.timeline(anim, f"pearl{i + 1}", "translate", sampled(T, STEP / 2, hop(0.25 * i), "translate"))

    # the fish swims right, turns at 1.5 s (scaleX -1 faces it left), swims back, turns again at 4.5 s
    rig.timeline(anim, "fish", "translate", sampled(T, STEP, lambda t: (
        230.0 * math.sin(2 * math.pi * t / T), 12.0 * math.sin(2 * math.pi * t / 1.5)), "translate"))
    rig.timeline(anim, "fish", "scale", keys("scale", [
        (0.0, (1.0, 1.0)), (1.3, (1.0, 1.0)), (1.7, (-1.0, 1.0)), (4.3, (-1.0, 1.0)), (4.7, (1.0, 1.0)),
        (6.0, (1.0, 1.0)),
    ]))
    rig.timeline(anim, "fish", "rotate", sampled(T, STEP, wave(1.5, 4.0, 0.25), "rotate"))
    return rig, 768, 1024


# --- the clock -------------------------------------------------------------------------

CLOCK_LENGTH = 6.0
TICK = 0.5
DIAL_Y = 180  # the dial's centre above the feet


def _clock_body():
    marks = []
    for i in range(12):
        a = math.radians(i * 30 - 90)
        big = i % 3 == 0
        r = 96 if big else 100
        marks.append(f'<circle cx="{150 + r * math.cos(a):.1f}" cy="{150 + r * math.sin(a):.1f}" '
                     f'r="{9 if big else 5}" fill="{"#33bdb8" if big else "#c3a6f2"}"/>')
    return (f'<defs>{grad("clock_body_g", [("0", "#ffab9c"), ("1", "#ff7d6e")])}'
            f'{radial("clock_body_f", [("0", "#fffdf6", 1), ("0.85", "#fff5e2", 1), ("1", "#ffe6cf", 1)])}</defs>'
            '<circle cx="150" cy="150" r="144" fill="url(#clock_body_g)" stroke="#e05a4f" stroke-width="4"/>'
            '<circle cx="150" cy="150" r="118" fill="url(#clock_body_f)" stroke="#eab9a6" stroke-width="3"/>'
            '<path d="M46 92 A118 118 0 0 1 110 26" fill="none" stroke="#fff" stroke-width="9" stroke-linecap="round" '
            'opacity="0.55"/>' + "".join(marks))


def _clock_bell():
    return (f'<defs>{grad("clock_bell_g", [("0", "#ffe889"), ("1", "#ffc93f")])}</defs>'
            '<path d="M10 80 C10 34 30 14 55 14 C80 14 100 34 100 80 Z" fill="url(#clock_bell_g)" stroke="#e2a92f" '
            'stroke-width="4" stroke-linejoin="round"/>'
            '<rect x="46" y="3" width="18" height="14" rx="6" fill="#ffc93f" stroke="#e2a92f" stroke-width="3"/>'
            '<path d="M28 62 C28 44 36 32 48 28" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" '
            'opacity="0.7"/>')


def _clock_foot():
    return ('<path d="M8 8 L48 8 C52 22 46 34 28 34 C10 34 4 22 8 8 Z" fill="#ff8a7b" stroke="#d9574b" '
            'stroke-width="3.5" stroke-linejoin="round"/>')


def _clock_handle():
    return ('<path d="M6 34 C6 10 20 4 35 4 C50 4 64 10 64 34" fill="none" stroke="#e05a4f" stroke-width="10" '
            'stroke-linecap="round"/><path d="M6 34 C6 10 20 4 35 4 C50 4 64 10 64 34" fill="none" '
            'stroke="#ff9c8e" stroke-width="5" stroke-linecap="round"/>')


def _hand(w, h, fill, edge):
    # pivot 18 px above the bottom edge; rounded tip at the top
    return (f'<path d="M{w / 2} 4 C{w - 4} 22 {w - 5} {h - 30} {w - 6} {h - 18} A{w / 2 - 6} {w / 2 - 6} 0 0 1 6 {h - 18} '
            f'C5 {h - 30} 4 22 {w / 2} 4 Z" fill="{fill}" stroke="{edge}" stroke-width="3" stroke-linejoin="round"/>')


def _clock_cap():
    return (f'<defs>{radial("clock_cap_g", [("0", "#fff6c9", 1), ("1", "#ffc94a", 1)], 0.4, 0.35, 0.6)}</defs>'
            '<circle cx="20" cy="20" r="15" fill="url(#clock_cap_g)" stroke="#e2a92f" stroke-width="3.5"/>')


def clock():
    rig = Rig("clock", page_width=512)
    rig.region("clock_body", 300, 300, _clock_body())
    rig.region("clock_bell", 110, 90, _clock_bell())
    rig.region("clock_foot", 56, 40, _clock_foot())
    rig.region("clock_handle", 70, 44, _clock_handle())
    rig.region("clock_hand_long", 26, 130, _hand(26, 130, "#35c1bc", "#1f9691"))
    rig.region("clock_hand_short", 30, 92, _hand(30, 92, "#ff80b0", "#df5f90"))
    rig.region("clock_cap", 40, 40, _clock_cap())

    rig.bone("root")
    rig.bone("foot_l", "root", x=-76, y=22, rotation=-14)
    rig.bone("foot_r", "root", x=76, y=22, rotation=14)
    rig.bone("body", "root", y=6)
    rig.bone("dial", "body", y=DIAL_Y - 6)
    rig.bone("bell_l", "dial", x=-92, y=118, rotation=30)
    rig.bone("bell_r", "dial", x=92, y=118, rotation=-30)
    rig.bone("handle", "dial", y=138)
    rig.bone("hour", "dial", rotation=60)
    rig.bone("minute", "dial")

    rig.slot("foot_l", "foot_l", "clock_foot")
    rig.slot("foot_r", "foot_r", "clock_foot", scaleX=-1)
    rig.slot("bell_l", "bell_l", "clock_bell", y=38)
    rig.slot("bell_r", "bell_r", "clock_bell", y=38)
    rig.slot("handle", "handle", "clock_handle", y=14)
    rig.slot("face", "dial", "clock_body")
    rig.slot("hand_short", "hour", "clock_hand_short", y=92 / 2 - 18)
    rig.slot("hand_long", "minute", "clock_hand_long", y=130 / 2 - 18)
    rig.slot("cap", "dial", "clock_cap")

    anim, T = "Idle", CLOCK_LENGTH
    ticks = int(T / TICK)
    points = []
    for i in range(ticks):
        t, a = i * TICK, -30.0 * i
        # a quick springy step: overshoot, settle, then wait for the next tick
        points += [(t, a), (t + 0.06, a - 34.0), (t + 0.12, a - 30.0)]
    points.append((T, -30.0 * ticks))
    rig.timeline(anim, "minute", "rotate", keys("rotate", points))
    rig.timeline(anim, "body", "rotate", sampled(T, STEP, wave(1.0, 2.5), "rotate"))
    bump = []
    for i in range(ticks):
        t = i * TICK
        bump += [(t, (1.0, 1.0)), (t + 0.06, (1.08, 1.1)), (t + 0.22, (1.0, 1.0))]
    bump.append((T, (1.0, 1.0)))
    for bell in ("bell_l", "bell_r"):
        rig.timeline(anim, bell, "scale", keys("scale", bump))
    return rig, 340, 390


def rigs():
    """[(rig, width, height, x, y)] with the skeleton's bounds."""
    load, lw, lh = loading()
    clk, cw, ch = clock()
    return [(load, lw / 1.2, lh, 0, 0), (clk, cw, ch, -cw / 2, 0)]
