"""The makeup screen's face layers: full overlays that line up with
"m_character.png" (the girl's makeup framing in character.py).

The screen puts the character and the hair at (384, 512) and every other layer
at (377, 432). Each layer here is the smallest image centred on its sprite's
point that holds its feature's region, so no overlay is larger than its
alignment needs. The drawings are in mk_items; the regions below are in design
units (y up) of the makeup screen.

Needs from the girl (character.py), read at build time: the makeup framing,
its FEATURES/REGIONS, hair_layer, irises, lids and lips. Her own picture leaves
out irises, brows, lids, lips and hair: the base layers here supply them.
"""

import character as ch
import mk_items as it

F = ch.FRAMINGS["makeup"]
LAYER_AT = (377, 432)
HAIR_AT = (384, 512)

_R = ch.REGIONS["makeup"]
REGIONS = {
    "eyeball": _R["eyes"],
    "eyeshadow": (_R["eye_area"][0] - 6, _R["eye_area"][1], _R["eye_area"][2] + 6,
                  _R["eye_area"][3] + 10),
    # Lashes reach a little higher than the lid area.
    "eyeliner": (_R["eye_area"][0], _R["eye_area"][1], _R["eye_area"][2],
                 _R["eye_area"][3] + 14),
    "eyelashes": (_R["eye_area"][0], _R["eye_area"][1], _R["eye_area"][2],
                  _R["eye_area"][3] + 14),
    "eyebrow": _R["brows"],
    "lips": _R["lips"],
    "blusher": _R["cheeks"],
    "earring": _R["ears"],
    "necklace": _R["neck"],
    # Buns and bows stand a little above the hair's own top.
    "hair": (_R["hair"][0], _R["hair"][1], _R["hair"][2], 724),
    "hairband": (236, 560, 572, 770),
}


def _master(body):
    """Wrap a drawing made in mk_items' space into the framing's px."""
    return '<g transform="%s">%s</g>' % (it.to_framing(F), body)


def layer(kind, draw, anchor=LAYER_AT):
    """(w, h, svg) of one overlay; `draw(ctx)` returns SVG in framing px."""
    c = it.Ctx("m")
    body = draw(c)
    return ch.overlay(F, anchor, body, REGIONS[kind], c.text())


def eyeliner_body(c, n, f):
    col = it.LINER[n - 1]
    # The lid line is part of every liner: the bare picture has none.
    return ch.lids(f, c, col) + '<g transform="%s">%s</g>' % (
        it.to_framing(f), it.eyeliner(c, n))


def lashes_body(c, n, f):
    return '<g transform="%s">%s</g>' % (it.to_framing(f), it.eyelashes(c, n))


def brow_body(c, n, f):
    return '<g transform="%s">%s</g>' % (it.to_framing(f), it.eyebrow(c, n))


def _item(name, kind, draw, why, anchor=LAYER_AT):
    w, h, svg = layer(kind, draw, anchor)
    return (name, w, h, svg, why)


def assets():
    # The girl herself is drawn by character.py; her makeup framing's file is
    # named by this screen, so it is emitted here.
    out = [("m_character.png", F.width, F.height, ch.character_svg("makeup"),
            "the girl's makeup framing; every layer here is measured against "
            "it")]
    why = ("smallest overlay centred on the layer's sprite point (377, 432) "
           "that holds the %s")
    out.append(_item("m_useeyeball_0.png", "eyeball",
                     lambda c: it.eyeball(c, 0, F), why % "eyes"))
    out.append(_item("m_useeyebrow_0.png", "eyebrow",
                     lambda c: brow_body(c, 0, F),
                     (why % "brows") + "; also the dummy points' image: "
                     "its width spans both brows, a tenth of its height is a "
                     "band a brush crosses in one stroke"))
    out.append(_item("m_use_lips_0.png", "lips",
                     lambda c: it.lips(c, 0, False, F, base=True),
                     why % "lips"))
    out.append(_item("m_use_eyeliner_0.png", "eyeliner",
                     lambda c: ch.lids(F, c),
                     "the bare lid line under every liner; " + (why % "lids")))
    w, h, svg = layer("hair", lambda c: it.hair(c, 0, F), HAIR_AT)
    out.append(("m_use_hair_00.png", w, h, svg,
                "hair sits at (384, 512) like the character; holds her hair "
                "and what stands above it"))
    for n in range(1, 9):
        out.append(_item("m_use_eyeball_0%d.png" % n, "eyeball",
                         lambda c, n=n: it.eyeball(c, n, F), why % "eyes"))
        out.append(_item("m_use_eyebrow_0%d.png" % n, "eyebrow",
                         lambda c, n=n: brow_body(c, n, F), why % "brows"))
        out.append(_item("m_use_eyeliner_0%d.png" % n, "eyeliner",
                         lambda c, n=n: eyeliner_body(c, n, F),
                         why % "lids and liner wings"))
        out.append(_item("m_use_eyelashes_0%d.png" % n, "eyelashes",
                         lambda c, n=n: lashes_body(c, n, F),
                         why % "lashes"))
        for glit, tag in ((False, "simple"), (True, "glitter")):
            out.append(_item("m_use_%seyeshadow_0%d.png" % (tag, n),
                             "eyeshadow",
                             lambda c, n=n, g=glit: _master(
                                 it.eyeshadow(c, n, g)), why % "eyelids"))
            out.append(_item("m_use_%sblusher_0%d.png" % (tag, n), "blusher",
                             lambda c, n=n, g=glit: _master(
                                 it.blusher(c, n, g)), why % "cheeks"))
            out.append(_item("m_use_%slips_0%d.png" % (tag, n), "lips",
                             lambda c, n=n, g=glit: it.lips(c, n, g, F),
                             why % "lips"))
        w, h, svg = layer("hair", lambda c, n=n: it.hair(c, n, F), HAIR_AT)
        out.append(("m_use_hair_0%d.png" % n, w, h, svg,
                    "hair sits at (384, 512) like the character"))
        out.append(_item("m_use_hairband_0%d.png" % n, "hairband",
                         lambda c, n=n: _master(it.hairband(c, n)),
                         why % "band over the top of her hair"))
        out.append(_item("m_use_earring_0%d.png" % n, "earring",
                         lambda c, n=n: _master(it.earrings(c, n)),
                         why % "ear lobes and what hangs from them"))
        out.append(_item("m_use_necklash_0%d.png" % n, "necklace",
                         lambda c, n=n: _master(it.necklace(c, n)),
                         why % "neck and upper chest"))
    return out

