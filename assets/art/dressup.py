"""The dress-up character's layers: overlays that line up with
"d_character.png" (the girl's dress framing in character.py).

The layers are children of the character sprite at positions in its own px
(origin bottom left); each image is the smallest one centred on its position
that holds its feature's region. Face and accessory drawings are the makeup
screen's own (mk_items), scaled to this framing, so an item looks the same on
both screens; clothes are in dr_clothes.
"""

import character as ch
import dr_clothes as cl
import makeup as mk
import mk_items as it

F = ch.FRAMINGS["dress"]
_R = ch.REGIONS["dress"]
# Glitter would vanish at this size: sparkles are drawn bigger here.
DETAIL = 1.8

# Layer positions in d_character.png px (y up).
AT = {"face": (198, 601), "necklace": (195, 558), "bottom": (121, 120),
      "top": (198, 500), "bracelet": (28, 367)}


def _grow(box, dx0, dy0, dx1, dy1):
    return (box[0] - dx0, box[1] - dy0, box[2] + dx1, box[3] + dy1)


def _from_makeup(kind):
    """A makeup region carried over to this framing."""
    m = ch.FRAMINGS["makeup"]
    s = F.u / m.u
    x0, y0, x1, y1 = mk.REGIONS[kind]
    X = lambda x: F.cx + (x - m.cx) * s  # noqa: E731
    Yd = lambda y: F.eye_y + (y - m.eye_y) * s  # noqa: E731
    return (X(x0), Yd(y0), X(x1), Yd(y1))


REGIONS = {
    "eyeball": _R["eyes"],
    "eyeshadow": _from_makeup("eyeshadow"),
    "eyeliner": _from_makeup("eyeliner"),
    "eyelashes": _from_makeup("eyelashes"),
    "eyebrow": _R["brows"],
    "lips": _R["lips"],
    "blusher": _R["cheeks"],
    "earring": _R["ears"],
    "necklace": _R["neck"],
    "hair": _from_makeup("hair"),
    "hairband": _from_makeup("hairband"),
    "top": _R["top"],
    "bottom": _R["bottom"],
    "bracelet": _R["wrist_l"],
}


def layer(kind, at, draw):
    c = it.Ctx("d")
    c.detail = DETAIL
    body = draw(c)
    return ch.overlay(F, ch.dress_anchor(*at), body, REGIONS[kind], c.text())


def _m(body):
    return '<g transform="%s">%s</g>' % (it.to_framing(F), body)


def _add(out, name, kind, at, draw, why):
    w, h, svg = layer(kind, at, draw)
    out.append((name, w, h, svg, why))


def assets():
    # Her full-body framing (character.py) is named by this screen: the layer
    # positions above are px of this image.
    out = [("d_character.png", F.width, F.height, ch.character_svg("dress"),
            "the girl's full-body framing; the layer positions are px of it")]
    face = AT["face"]
    why = ("smallest overlay centred on its place in d_character.png %s that "
           "holds the %s")
    wf = lambda what: why % ("(198, 601)", what)  # noqa: E731
    # Her own face, as the makeup screen's base layers show it: what the
    # composed character wears where a makeup number is 0.
    _add(out, "d_uselips_0.png", "lips", face,
         lambda c: it.lips(c, 0, False, F, base=True), wf("lips, her own"))
    _add(out, "d_useeyeliner_0.png", "eyeliner", face,
         lambda c: ch.lids(F, c), wf("bare lid line"))
    _add(out, "d_useeyeball_0.png", "eyeball", face,
         lambda c: it.eyeball(c, 0, F), wf("eyes, her own"))
    _add(out, "d_useeyebrow_0.png", "eyebrow", face,
         lambda c: mk.brow_body(c, 0, F), wf("brows, her own"))
    for n in range(1, 9):
        for glit, t in ((False, "s"), (True, "g")):
            _add(out, "d_%suselips_%d.png" % (t, n), "lips", face,
                 lambda c, n=n, g=glit: it.lips(c, n, g, F), wf("lips"))
            _add(out, "d_%suseblusher_%d.png" % (t, n), "blusher", face,
                 lambda c, n=n, g=glit: _m(it.blusher(c, n, g)), wf("cheeks"))
            _add(out, "d_%suseeyeshadow_%d.png" % (t, n), "eyeshadow", face,
                 lambda c, n=n, g=glit: _m(it.eyeshadow(c, n, g)),
                 wf("eyelids"))
        _add(out, "d_useeyeliner_%d.png" % n, "eyeliner", face,
             lambda c, n=n: mk.eyeliner_body(c, n, F), wf("lids and liner"))
        _add(out, "d_useeyelashes_%d.png" % n, "eyelashes", face,
             lambda c, n=n: mk.lashes_body(c, n, F), wf("lashes"))
        _add(out, "d_useeyeball_%d.png" % n, "eyeball", face,
             lambda c, n=n: it.eyeball(c, n, F), wf("eyes"))
        _add(out, "d_useeyebrow_%d.png" % n, "eyebrow", face,
             lambda c, n=n: mk.brow_body(c, n, F), wf("brows"))
        _add(out, "d_usenecklash_%d.png" % n, "necklace", AT["necklace"],
             lambda c, n=n: _m(it.necklace(c, n)),
             why % ("(195, 558)", "neck and upper chest"))
        _add(out, "d_usehairband_%d.png" % n, "hairband", face,
             lambda c, n=n: _m(it.hairband(c, n)), wf("band over her hair"))
        _add(out, "d_useearring_%d.png" % n, "earring", face,
             lambda c, n=n: _m(it.earrings(c, n)), wf("ear lobes"))
        _add(out, "d_usebraclate_%d.png" % n, "bracelet", AT["bracelet"],
             lambda c, n=n: cl.bracelet(c, n),
             why % ("(28, 367)", "wrist on the left"))
    for n in range(0, 9):
        _add(out, "d_usehair_%d.png" % n, "hair", face,
             lambda c, n=n: it.hair(c, n, F), wf("hair"))
        _add(out, "d_useTop_%d.png" % n, "top", AT["top"],
             lambda c, n=n: cl.top(c, n),
             why % ("(198, 500)", "top from shoulders to hips"))
        _add(out, "d_usebottom_%d.png" % n, "bottom", AT["bottom"],
             lambda c, n=n: cl.bottom(c, n),
             why % ("(121, 120)", "waist down to the ankles; the place sits "
                    "left of her centre line, so the image is wider than the "
                    "legs"))
    return out
