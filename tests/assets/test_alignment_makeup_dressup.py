"""The makeup, dress-up and show images fit the girl and the screens' numbers.

usage: test_alignment_makeup_dressup.py ASSET_DIR
"""

import itertools
import sys
import unittest

from alignment import alpha_at, check_layer, image, visible_box

import character as ch

ASSETS = None

MAKEUP_CHAR = (384, 512)
MAKEUP_LAYER = (377, 432)
MK = ch.REGIONS["makeup"]
DR = ch.REGIONS["dress"]
# The hair band stands on top of her hair: the band particle is at (408, 762)
# on the makeup screen and (390, 852) on the dress-up screen.
MK_BAND = (225, 555, 585, 775)
DR_BAND = (330, 810, 450, 880)
MK_HAIR = (MK["hair"][0], MK["hair"][1], MK["hair"][2], 730)
DR_HAIR = (DR["hair"][0], DR["hair"][1], DR["hair"][2], 875)
# Lashes and shadow reach a little above the lid area, up under the brows.
LIDS = (MK["eye_area"][0], MK["eye_area"][1], MK["eye_area"][2], MK["eye_area"][3] + 16)
DR_LIDS = (DR["eye_area"][0], DR["eye_area"][1], DR["eye_area"][2], DR["eye_area"][3] + 6)

ONE_TO_EIGHT = range(1, 9)

# (pattern, numbers, region, must its middle lie on the girl)
MAKEUP_LAYERS = [
    ("m_useeyeball_0.png", [None], MK["eyes"], True),
    ("m_use_eyeball_0%d.png", ONE_TO_EIGHT, MK["eyes"], True),
    ("m_useeyebrow_0.png", [None], MK["brows"], True),
    ("m_use_eyebrow_0%d.png", ONE_TO_EIGHT, MK["brows"], True),
    ("m_use_eyeliner_0%d.png", ONE_TO_EIGHT, LIDS, True),
    ("m_use_eyelashes_0%d.png", ONE_TO_EIGHT, LIDS, True),
    ("m_use_simpleeyeshadow_0%d.png", ONE_TO_EIGHT, LIDS, True),
    ("m_use_glittereyeshadow_0%d.png", ONE_TO_EIGHT, LIDS, True),
    ("m_use_lips_0.png", [None], MK["lips"], True),
    ("m_use_simplelips_0%d.png", ONE_TO_EIGHT, MK["lips"], True),
    ("m_use_glitterlips_0%d.png", ONE_TO_EIGHT, MK["lips"], True),
    ("m_use_simpleblusher_0%d.png", ONE_TO_EIGHT, MK["cheeks"], True),
    ("m_use_glitterblusher_0%d.png", ONE_TO_EIGHT, MK["cheeks"], True),
    ("m_use_earring_0%d.png", ONE_TO_EIGHT, MK["ears"], False),
    ("m_use_necklash_0%d.png", ONE_TO_EIGHT, MK["neck"], True),
    ("m_use_hairband_0%d.png", ONE_TO_EIGHT, MK_BAND, False),
]

FACE = ch.dress_anchor(198, 601)
DRESS_LAYERS = [
    ("d_suselips_%d.png", ONE_TO_EIGHT, FACE, DR["lips"], True),
    ("d_guselips_%d.png", ONE_TO_EIGHT, FACE, DR["lips"], True),
    ("d_suseblusher_%d.png", ONE_TO_EIGHT, FACE, DR["cheeks"], True),
    ("d_guseblusher_%d.png", ONE_TO_EIGHT, FACE, DR["cheeks"], True),
    ("d_suseeyeshadow_%d.png", ONE_TO_EIGHT, FACE, DR_LIDS, True),
    ("d_guseeyeshadow_%d.png", ONE_TO_EIGHT, FACE, DR_LIDS, True),
    ("d_useeyeliner_%d.png", ONE_TO_EIGHT, FACE, DR_LIDS, True),
    ("d_useeyelashes_%d.png", ONE_TO_EIGHT, FACE, DR_LIDS, True),
    ("d_useeyeball_%d.png", ONE_TO_EIGHT, FACE, DR["eyes"], True),
    ("d_useeyebrow_%d.png", ONE_TO_EIGHT, FACE, DR["brows"], True),
    ("d_usenecklash_%d.png", ONE_TO_EIGHT, ch.dress_anchor(195, 558), DR["neck"], True),
    ("d_usehair_%d.png", range(0, 9), FACE, DR_HAIR, True),
    ("d_usehairband_%d.png", ONE_TO_EIGHT, FACE, DR_BAND, False),
    ("d_useearring_%d.png", ONE_TO_EIGHT, FACE, DR["ears"], False),
    ("d_useTop_%d.png", range(0, 9), ch.dress_anchor(198, 500), DR["top"], True),
    # A bottom's middle can fall between her legs.
    ("d_usebottom_%d.png", range(0, 9), ch.dress_anchor(121, 120), DR["bottom"], False),
    ("d_usebraclate_%d.png", ONE_TO_EIGHT, ch.dress_anchor(28, 367), DR["wrist_l"], True),
]


def names(pattern, numbers):
    return [pattern if n is None else pattern % n for n in numbers]


def sparkle_pixels(name):
    """Near-white, opaque pixels: the glints that make glitter glitter."""
    img = image(ASSETS, name)
    a = img.rgba
    return sum(1 for i in range(0, len(a), 4)
               if a[i + 3] > 200 and a[i] >= 250 and a[i + 1] >= 250 and a[i + 2] >= 245)


def mean_difference(a, b):
    ia, ib = image(ASSETS, a), image(ASSETS, b)
    return sum(abs(x - y) for x, y in zip(ia.rgba, ib.rgba)) / float(len(ia.rgba))


class MakeupAlignment(unittest.TestCase):
    def test_every_layer_sits_on_its_feature(self):
        errors = []
        for pattern, numbers, region, on_girl in MAKEUP_LAYERS:
            for name in names(pattern, numbers):
                errors += check_layer(ASSETS, "m_character.png" if on_girl else None,
                                      MAKEUP_CHAR, name, MAKEUP_LAYER, region)
        for name in names("m_use_hair_0%d.png", range(0, 9)):
            errors += check_layer(ASSETS, "m_character.png", MAKEUP_CHAR, name,
                                  MAKEUP_CHAR, MK_HAIR)
        self.assertEqual(errors, [])

    def test_hair_leaves_her_eyes_and_mouth_free(self):
        f = ch.FEATURES["makeup"]
        for name in names("m_use_hair_0%d.png", range(0, 9)):
            for p in (f["eye_l"], f["eye_r"], f["lips"], f["nose"]):
                self.assertLessEqual(alpha_at(ASSETS, name, MAKEUP_CHAR, p), 24, (name, p))

    def test_dummy_points_cover_their_feature_and_no_other(self):
        # Boxes of the four invisible dummy sprites: the brow-base image at
        # each point with its scale.
        img = image(ASSETS, "m_useeyebrow_0.png")
        w, h = img.width, img.height

        def box(centre, sx, sy):
            return (centre[0] - w * sx / 2, centre[1] - h * sy / 2,
                    centre[0] + w * sx / 2, centre[1] + h * sy / 2)

        def holds(b, p):
            return b[0] <= p[0] <= b[2] and b[1] <= p[1] <= b[3]

        f = ch.FEATURES["makeup"]
        brow, eye = box((384, 537), 1, 0.1), box((378, 488), 1, 0.1)
        lips, cheek = box((402, 364), 0.1, 0.1), box((382, 399), 1, 0.1)
        for b, own, others in (
                (brow, ("brow_l", "brow_r"), ("eye_l", "eye_r")),
                (eye, ("eye_l", "eye_r"), ("brow_l", "brow_r", "cheek_l", "cheek_r")),
                (cheek, ("cheek_l", "cheek_r"), ("eye_l", "lips")),
                (lips, ("lips",), ("cheek_l", "cheek_r", "nose"))):
            for k in own:
                self.assertTrue(holds(b, f[k]), (b, k))
            for k in others:
                self.assertFalse(holds(b, f[k]), (b, k))

    def test_held_tools_carry_colour_at_the_stamp_point(self):
        # anchor and stamp offset of each kind of tool in the hand
        tools = [("m_moveeyebrow_0%d.png", ONE_TO_EIGHT, (0.7, 0.2), (-40, 150)),
                 ("m_moveeyeliner.png", [None], (0.5, 0.2), (0, 150)),
                 ("m_moveeyelashes.png", [None], (0.5, 0.2), (0, 150)),
                 ("m_smoveblusher_0%d.png", ONE_TO_EIGHT, (0.2, 0.2), (50, 80)),
                 ("m_gmoveblusher_0%d.png", ONE_TO_EIGHT, (0.2, 0.2), (50, 80)),
                 ("m_smoveeyeshadow_0%d.png", ONE_TO_EIGHT, (0.5, 0.2), (10, 90)),
                 ("m_gmoveeyeshadow_0%d.png", ONE_TO_EIGHT, (0.5, 0.2), (10, 90)),
                 ("m_smovelips_0%d.png", ONE_TO_EIGHT, (0.5, 0.3), (0, 110)),
                 ("m_gmovelips_0%d.png", ONE_TO_EIGHT, (0.5, 0.3), (0, 110))]
        for pattern, numbers, (ax, ay), (ox, oy) in tools:
            for name in names(pattern, numbers):
                img = image(ASSETS, name)
                x = int(ax * img.width + ox)
                y = int(img.height - (ay * img.height + oy))
                self.assertTrue(0 <= x < img.width and 0 <= y < img.height, name)
                self.assertGreater(img.alpha(x, y), 200, name)
                # The finger holds the tool: the grip is on the picture too.
                gx, gy = int(ax * img.width), int(img.height - ay * img.height)
                self.assertTrue(0 <= gx < img.width and 0 <= gy < img.height, name)


class DressupAlignment(unittest.TestCase):
    def test_every_layer_sits_on_its_feature(self):
        errors = []
        char = ch.FRAMINGS["dress"].centre
        for pattern, numbers, at, region, on_girl in DRESS_LAYERS:
            for name in names(pattern, numbers):
                errors += check_layer(ASSETS, "d_character.png" if on_girl else None,
                                      char, name, at, region)
        self.assertEqual(errors, [])

    def test_necklace_shows_above_every_top(self):
        # The top layer is drawn over the necklace; its neckline must stay low.
        neck = ch.dress_anchor(195, 558)
        top_at = ch.dress_anchor(198, 500)
        for n in ONE_TO_EIGHT:
            box = visible_box(ASSETS, "d_usenecklash_%d.png" % n, neck)
            mid = ((box[0] + box[2]) / 2.0, box[3] - 2)
            for t in range(0, 9):
                self.assertLessEqual(alpha_at(ASSETS, "d_useTop_%d.png" % t, top_at, mid),
                                     24, (n, t))


class Variants(unittest.TestCase):
    GLITTER_PAIRS = [("m_use_simpleeyeshadow_0%d.png", "m_use_glittereyeshadow_0%d.png"),
                     ("m_use_simpleblusher_0%d.png", "m_use_glitterblusher_0%d.png"),
                     ("m_use_simplelips_0%d.png", "m_use_glitterlips_0%d.png"),
                     ("d_suselips_%d.png", "d_guselips_%d.png"),
                     ("d_suseblusher_%d.png", "d_guseblusher_%d.png"),
                     ("m_panel_simpleblusher_0%d.png", "m_panel_glitterblusher_0%d.png"),
                     ("m_panel_simpleeyeshadow_0%d.png", "m_panel_glittereyeshadow_0%d.png"),
                     ("m_panel_simplelips_0%d.png", "m_panel_glitterlips_0%d.png"),
                     ("m_smovelips_0%d.png", "m_gmovelips_0%d.png")]

    def test_glitter_sparkles_and_simple_does_not(self):
        for simple, glitter in self.GLITTER_PAIRS:
            for n in ONE_TO_EIGHT:
                s, g = sparkle_pixels(simple % n), sparkle_pixels(glitter % n)
                self.assertGreater(g, 2 * s + 8, (simple % n, s, glitter % n, g))

    def test_eight_items_of_a_panel_are_all_different(self):
        panels = ["m_paneleyeball_0%d.png", "m_panelhair_0%d.png", "m_panelhairband_0%d.png",
                  "m_panelearring_0%d.png", "m_panelnecklash_0%d.png",
                  "m_paneleyebrow_0%d.png", "m_paneleyeliner_0%d.png",
                  "m_paneleyelashes_0%d.png", "m_panel_simpleblusher_0%d.png",
                  "m_panel_glitterblusher_0%d.png", "m_panel_simpleeyeshadow_0%d.png",
                  "m_panel_glittereyeshadow_0%d.png", "m_panel_simplelips_0%d.png",
                  "m_panel_glitterlips_0%d.png", "d_panelTop_%d.png", "d_panelBottom_%d.png",
                  "d_panelBraclate_%d.png"]
        for p in panels:
            for a, b in itertools.combinations(ONE_TO_EIGHT, 2):
                self.assertGreater(mean_difference(p % a, p % b), 0.5, (p % a, p % b))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ASSETS = sys.argv.pop(1)
    unittest.main()
