"""Particle textures: small square SVGs rendered to PNG.

They are drawn in white and pale grey so that each effect tints them with its
own colours (the particle colour multiplies the texture); the grey rims then
come out as a darker shade of the tint, like the soft outlines of the art.
Particles are square quads, so every texture is square.
"""

SIZE = 64


def _svg(body, size=SIZE, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}"><defs>{defs}</defs>{body}</svg>\n')


def _glow_defs(name, inner=1.0):
    return (f'<radialGradient id="{name}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="#fff" stop-opacity="{inner}"/>'
            '<stop offset="0.45" stop-color="#fff" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')


def bubble():
    defs = ('<radialGradient id="b" cx="0.42" cy="0.38" r="0.6">'
            '<stop offset="0" stop-color="#fff" stop-opacity="0.05"/>'
            '<stop offset="0.75" stop-color="#fff" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0.6"/></radialGradient>')
    body = ('<circle cx="32" cy="32" r="27" fill="url(#b)" stroke="#e6e6e6" stroke-opacity="0.9" stroke-width="3"/>'
            '<path d="M17 27 A16 16 0 0 1 29 15" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'
            '<circle cx="44" cy="43" r="3" fill="#fff" fill-opacity="0.8"/>')
    return _svg(body, defs=defs)


def sparkle():
    # a four-pointed twinkle with a soft halo
    star = "M32 4 Q35 29 60 32 Q35 35 32 60 Q29 35 4 32 Q29 29 32 4 Z"
    body = (f'<circle cx="32" cy="32" r="22" fill="url(#g)"/>'
            f'<path d="{star}" fill="#fff"/>')
    return _svg(body, defs=_glow_defs("g", 0.9))


def star():
    body = ('<path d="M32 6 L39.5 22.5 L57 24.5 L44 36.5 L47.5 54 L32 45.5 L16.5 54 L20 36.5 L7 24.5 L24.5 22.5 Z" '
            'fill="#fff" stroke="#e4e4e4" stroke-width="3.5" stroke-linejoin="round"/>'
            '<path d="M25 27 L30 20" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.9"/>')
    return _svg(body)


def heart():
    body = ('<path d="M32 55 C14 42 6 32 8 21 C10 11 23 8 32 19 C41 8 54 11 56 21 C58 32 50 42 32 55 Z" '
            'fill="#fff" stroke="#e4e4e4" stroke-width="3.5" stroke-linejoin="round"/>'
            '<ellipse cx="20" cy="22" rx="5" ry="3.5" transform="rotate(-35 20 22)" fill="#fff"/>')
    return _svg(body)


def glow():
    return _svg('<circle cx="32" cy="32" r="31" fill="url(#g)"/>', defs=_glow_defs("g"))


def drop():
    # tip up: it reads as a falling drop
    body = ('<path d="M32 6 C38 18 48 28 48 40 A16 16 0 0 1 16 40 C16 28 26 18 32 6 Z" '
            'fill="#fff" fill-opacity="0.92" stroke="#d0d0d0" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M24 40 A8 8 0 0 0 29 48" stroke="#fff" stroke-width="3.5" fill="none" stroke-linecap="round"/>')
    return _svg(body)


def puff():
    defs = '<filter id="f" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3.2"/></filter>'
    body = ('<g filter="url(#f)" fill="#fff">'
            '<circle cx="24" cy="36" r="13" fill-opacity="0.8"/><circle cx="38" cy="28" r="15" fill-opacity="0.85"/>'
            '<circle cx="42" cy="40" r="11" fill-opacity="0.75"/></g>')
    return _svg(body, defs=defs)


TEXTURES = {
    "fx_bubble.png": (bubble, "bubble with rim and highlight, tinted aqua by the bubble effects"),
    "fx_sparkle.png": (sparkle, "four-pointed twinkle for sparkles"),
    "fx_star.png": (star, "rounded five-pointed star"),
    "fx_heart.png": (heart, "heart for the sweet touches"),
    "fx_glow.png": (glow, "soft round glow: motes, powder, water glints"),
    "fx_drop.png": (drop, "water drop for the shower"),
    "fx_puff.png": (puff, "soft cloud puff for steam"),
}


def textures():
    """[(file_name, size, svg_text, what)]"""
    return [(name, SIZE, make(), what) for name, (make, what) in sorted(TEXTURES.items())]
