"""What the child chooses shows on the girl, as the screens compose her.

Pictures are placed and stacked as the game's own tables say (tables.py reads
them from the sources): the makeup screen's layers by depth and building
order, the composed character of the dress-up screen and the show stage in
its rows' order, each picture at its row's place.

usage: test_pictures_show_choices.py ASSET_DIR
"""

import itertools
import math
import sys
import unittest

import tables
from alignment import VISIBLE, image

import character as ch
import dr_clothes

ASSETS = None
ITEMS = range(1, 9)
# Below this mean colour distance (0-441, over the pixels either picture
# shows) two pictures of one category read as the same choice. Painted makeup
# is soft and lets her skin through by design; a worn item is opaque, so two
# of those must differ more (amber and gold eyes, 33 apart, read as one).
DISTINCT_PAINTED = 24.0
DISTINCT_WORN = 36.0
WORN = {"Eyeball", "Hair", "Hairband", "Earring", "Necklace", "Top", "Bottom", "Bracelet"}


class Placed:
    """A picture whose centre sits on a design point (y up)."""

    def __init__(self, name, centre):
        self.name = name
        self.img = image(ASSETS, name)
        self.left = centre[0] - self.img.width / 2.0
        self.top = centre[1] + self.img.height / 2.0

    def alpha(self, x, y):
        px, py = int(math.floor(x - self.left)), int(math.floor(self.top - y))
        if 0 <= px < self.img.width and 0 <= py < self.img.height:
            return self.img.rgba[(py * self.img.width + px) * 4 + 3]
        return 0

    def rgba(self, x, y):
        px, py = int(math.floor(x - self.left)), int(math.floor(self.top - y))
        if 0 <= px < self.img.width and 0 <= py < self.img.height:
            i = (py * self.img.width + px) * 4
            return self.img.rgba[i:i + 4]
        return (0, 0, 0, 0)

    def pixels(self):
        """Design points (pixel centres) of what the player sees of it."""
        w, a = self.img.width, self.img.rgba
        for py in range(self.img.height):
            row = py * w * 4 + 3
            for px in range(w):
                if a[row + px * 4] > VISIBLE:
                    yield self.left + px + 0.5, self.top - py - 0.5


def cover(above, x, y):
    """How much of a point the pictures drawn above hide, 0..1."""
    clear = 1.0
    for p in above:
        clear *= 1.0 - p.alpha(x, y) / 255.0
    return 1.0 - clear


def shown_fraction(item, above):
    own = list(item.pixels())
    seen = sum(1 for x, y in own if cover(above, x, y) < 0.5)
    return seen / float(len(own))


def composite(stack, x, y):
    """The colour the player sees at a point, pictures bottom first."""
    r = g = b = 0.0
    for p in stack:
        pr, pg, pb, pa = p.rgba(x, y)
        a = pa / 255.0
        r, g, b = r + (pr - r) * a, g + (pg - g) * a, b + (pb - b) * a
    return r, g, b


def distance(base, a, b):
    """Mean colour distance between the girl wearing `a` and wearing `b`
    (None: nothing), over every point either of them shows."""
    points = set()
    for p in (a, b):
        if p:
            points.update(p.pixels())
    total = 0.0
    for x, y in points:
        ca = composite([base] + ([a] if a else []), x, y)
        cb = composite([base] + ([b] if b else []), x, y)
        total += math.dist(ca, cb)
    return total / max(1, len(points))


# --- the two compositions, from the tables ------------------------------------

MK = {r["layer"]: r for r in tables.makeup_layers()}
MK_ORDER = tables.makeup_drawing_order()
MK_WEAR = tables.makeup_wearables()

DR_CHAR, DR_CHAR_AT = tables.dress_character()
DR = {r["layer"]: r for r in tables.dress_layers()}
DR_ORDER = [r["layer"] for r in tables.dress_layers()]
STAGE = tables.show_stage_rows()
WARDROBE = tables.wardrobe()


def mk_item(layer, name):
    return Placed(name, MK[layer]["at"])


def mk_choices(layer):
    """Every picture the makeup screen can show on a tapped item's layer."""
    own = [MK[layer]["image"]] if MK[layer]["image"] else []
    return own + [MK_WEAR[layer] % n for n in ITEMS]


def dr_origin():
    img = image(ASSETS, DR_CHAR)
    return DR_CHAR_AT[0] - img.width / 2.0, DR_CHAR_AT[1] - img.height / 2.0


def dr_item(layer, name):
    ox, oy = dr_origin()
    at = DR[layer]["at"]
    return Placed(name, (ox + at[0], oy + at[1]))


def dr_choices(layer, stage):
    """Every picture the dress-up screen (stage False) or the show stage can
    show on a layer: its picture for 0, and each item's."""
    if stage and layer in STAGE:
        zero, pattern = STAGE[layer]
    else:
        zero, pattern = DR[layer]["when_zero"], WARDROBE.get(layer) or DR[layer]["pattern"]
    return ([zero] if zero else []) + [pattern % n for n in ITEMS]


def lower_first(order, a, b):
    return (a, b) if order.index(a) < order.index(b) else (b, a)


class WornItemsStayInSight(unittest.TestCase):
    maxDiff = None
    """Each worn item keeps at least half of its own pixels in view."""

    def check_pairs(self, order, pairs, choices, place):
        errors = []
        for a, b in pairs:
            low, high = lower_first(order, a, b)
            for lo, hi in itertools.product(choices(low), choices(high)):
                f = shown_fraction(place(low, lo), [place(high, hi)])
                if f < 0.5:
                    errors.append("%s under %s: %.0f%% shows" % (lo, hi, 100 * f))
        self.assertEqual(errors, [])

    def test_on_the_makeup_screen(self):
        self.check_pairs(MK_ORDER, [("Hair", "Necklace"), ("Hair", "Earring"),
                                    ("Hair", "Hairband")], mk_choices, mk_item)

    def test_on_the_dressup_screen_and_the_stage(self):
        pairs = [("Hair", "Necklace"), ("Hair", "Earring"), ("Top", "Necklace"),
                 ("Top", "Bottom"), ("Top", "Bracelet"), ("Hair", "Bracelet")]
        for stage in (False, True):
            with self.subTest(stage=stage):
                self.check_pairs(DR_ORDER, pairs, lambda l: dr_choices(l, stage), dr_item)

    def test_a_necklace_shows_under_any_hair_and_top_together(self):
        errors = []
        for n, h, t in itertools.product(dr_choices("Necklace", False), dr_choices("Hair", False),
                                         dr_choices("Top", True)):
            f = shown_fraction(dr_item("Necklace", n), [dr_item("Top", t), dr_item("Hair", h)])
            if f < 0.5:
                errors.append("%s under %s and %s: %.0f%%" % (n, h, t, 100 * f))
        self.assertEqual(errors, [])


def polygon_points(poly, origin):
    """Pixel centres (design) inside a polygon given in character px (y up)."""
    xs, ys = [p[0] for p in poly], [p[1] for p in poly]
    out = []
    for yi in range(int(min(ys)), int(max(ys)) + 1):
        for xi in range(int(min(xs)), int(max(xs)) + 1):
            x, y = xi + 0.5, yi + 0.5
            inside = False
            for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
                if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    inside = not inside
            if inside:
                out.append((origin[0] + x, origin[1] + y))
    return out


def ellipse_points(e, origin):
    cx, cy, rx, ry = e
    return [(origin[0] + x + 0.5, origin[1] + y + 0.5)
            for y in range(int(cy - ry), int(cy + ry) + 1)
            for x in range(int(cx - rx), int(cx + rx) + 1)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1]


def components(placed):
    """Sizes of the 8-connected groups of visible pixels."""
    img = placed.img
    w, h, a = img.width, img.height, img.rgba
    seen = bytearray(w * h)
    sizes = []
    for start in range(w * h):
        if seen[start] or a[start * 4 + 3] <= VISIBLE:
            continue
        seen[start] = 1
        todo, n = [start], 0
        while todo:
            i = todo.pop()
            n += 1
            x, y = i % w, i // w
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
                nx, ny = x + dx, y + dy
                j = ny * w + nx
                if 0 <= nx < w and 0 <= ny < h and not seen[j] and a[j * 4 + 3] > VISIBLE:
                    seen[j] = 1
                    todo.append(j)
        sizes.append(n)
    return sizes


class ClothesAndMakeupFit(unittest.TestCase):
    maxDiff = None
    def test_tops_and_bottoms_hide_the_vest_and_shorts(self):
        origin = dr_origin()
        vest = polygon_points(ch.UNDERWEAR["vest"], origin)
        shorts = polygon_points(ch.UNDERWEAR["shorts"], origin)
        errors = []
        for stage in (False, True):
            for t, b in itertools.product(dr_choices("Top", stage), dr_choices("Bottom", stage)):
                above = [dr_item("Bottom", b), dr_item("Top", t)]
                for part, points in (("vest", vest), ("shorts", shorts)):
                    seen = sum(1 for x, y in points if cover(above, x, y) < 0.5)
                    if seen:
                        errors.append("%s and %s: %d px of the %s show" % (t, b, seen, part))
        self.assertEqual(errors, [])

    def test_the_mermaid_tail_hides_the_slippers(self):
        origin = dr_origin()
        feet = [p for e in ch.SLIPPERS for p in ellipse_points(e, origin)]
        pattern = WARDROBE["Bottom"]
        for n, (_, _, kind) in enumerate(dr_clothes.BOTTOMS):
            if kind != "mermaid":
                continue
            tail = dr_item("Bottom", pattern % n)
            seen = sum(1 for x, y in feet if cover([tail], x, y) < 0.5)
            self.assertEqual(seen, 0, tail.name)

    def check_under_brows(self, brows, painted):
        """No lid picture reaches a brow (grown by a pixel), so brows stand clear."""
        brow_px = set()
        for b in brows:
            for x, y in b.pixels():
                for dx, dy in itertools.product((-1, 0, 1), repeat=2):
                    brow_px.add((math.floor(x + dx), math.floor(y + dy)))
        errors = []
        for p in painted:
            touching = sum(1 for x, y in p.pixels() if (math.floor(x), math.floor(y)) in brow_px)
            if touching:
                errors.append("%s touches the brows at %d px" % (p.name, touching))
        self.assertEqual(errors, [])

    def test_lashes_liners_and_shadows_stay_under_the_brows(self):
        def sets(layer):
            r = MK[layer]
            return [r["image"] % n for n in ITEMS] if r["count"] > 1 else [r["image"]]
        brows = [mk_item(l, n) for l in ("EyebrowBase", "Eyebrow") for n in sets(l)]
        painted = [mk_item(l, n) for l in ("SimpleEyeshadow", "GlitterEyeshadow", "EyelinerBase",
                                           "Eyeliner", "Eyelashes") for n in sets(l)]
        self.check_under_brows(brows, painted)
        brows = [dr_item("Eyebrow", n) for n in dr_choices("Eyebrow", False)]
        painted = [dr_item(l, n) for l in ("Eyeliner", "Eyelashes") for n in dr_choices(l, False)]
        painted += [dr_item("Eyeshadow", DR["Eyeshadow"][k] % n) for k in ("pattern", "glitter")
                    for n in ITEMS]
        self.check_under_brows(brows, painted)

    def test_every_pendant_hangs_on_its_chain(self):
        # One piece: a pendant apart from its chain shows as a second one.
        for name in [MK_WEAR["Necklace"] % n for n in ITEMS]:
            self.assertEqual(len([s for s in components(mk_item("Necklace", name)) if s > 2]), 1,
                             name)
        for name in dr_choices("Necklace", False):
            self.assertEqual(len([s for s in components(dr_item("Necklace", name)) if s > 1]), 1,
                             name)

    def test_glitter_lips_keep_their_colour(self):
        names = [MK["GlitterLips"]["image"] % n for n in ITEMS]
        names += [DR["Lips"]["glitter"] % n for n in ITEMS]
        for name in names:
            img = image(ASSETS, name)
            a = img.rgba
            shown = [i for i in range(0, len(a), 4) if a[i + 3] > VISIBLE]
            white = [i for i in shown if min(a[i], a[i + 1], a[i + 2]) >= 235]
            self.assertLess(len(white), 0.2 * len(shown), name)


class EveryChoiceShows(unittest.TestCase):
    maxDiff = None
    """Each item of a category looks unlike her own face and unlike the others."""

    def check_rows(self, base, rows):
        errors = []
        for layer, own, items in rows:
            least = DISTINCT_WORN if layer in WORN else DISTINCT_PAINTED
            pictures = [own] + items
            for a, b in itertools.combinations(range(len(pictures)), 2):
                if a == 0 and own is None:
                    d = distance(base, None, pictures[b])
                elif pictures[a] is None:
                    continue
                else:
                    d = distance(base, pictures[a], pictures[b])
                if d < least:
                    errors.append("%s ~ %s: %.1f" % (pictures[a].name if pictures[a] else "nothing",
                                                     pictures[b].name, d))
        self.assertEqual(errors, [])

    def test_on_the_makeup_screen(self):
        base = mk_item("Character", MK["Character"]["image"])

        def items(layer, pattern=None):
            return [mk_item(layer, (pattern or MK[layer]["image"]) % n) for n in ITEMS]

        def own(layer):
            return mk_item(layer, MK[layer]["image"])

        rows = [("Eyeball", own("Eyeball"), items("Eyeball", MK_WEAR["Eyeball"])),
                ("Hair", own("Hair"), items("Hair", MK_WEAR["Hair"])),
                ("Hairband", None, items("Hairband", MK_WEAR["Hairband"])),
                ("Earring", None, items("Earring", MK_WEAR["Earring"])),
                ("Necklace", None, items("Necklace", MK_WEAR["Necklace"])),
                ("Eyebrow", own("EyebrowBase"), items("Eyebrow")),
                ("Eyeliner", own("EyelinerBase"), items("Eyeliner")),
                ("Eyelashes", None, items("Eyelashes")),
                ("Blusher", None, items("SimpleBlusher")), ("Blusher", None, items("GlitterBlusher")),
                ("Eyeshadow", None, items("SimpleEyeshadow")),
                ("Eyeshadow", None, items("GlitterEyeshadow")),
                ("Lips", own("LipsBase"), items("SimpleLips")),
                ("Lips", own("LipsBase"), items("GlitterLips"))]
        self.check_rows(base, rows)

    def test_on_the_dressup_screen_and_the_stage(self):
        base = Placed(DR_CHAR, DR_CHAR_AT)
        rows = []
        for layer in DR_ORDER:
            r = DR[layer]
            zero, pattern = r["when_zero"], r["pattern"]
            if layer in STAGE:
                zero, pattern = STAGE[layer]
            for p in (pattern, r["glitter"]):
                if p:
                    rows.append((layer, dr_item(layer, zero) if zero else None,
                                 [dr_item(layer, p % n) for n in ITEMS]))
        self.check_rows(base, rows)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ASSETS = sys.argv.pop(1)
    unittest.main()
