"""The title and spa overlays line up with their girl at the screens' positions.

usage: test_alignment_title_spa.py ASSET_DIR
"""

import sys
import unittest

from alignment import alpha_at, check_layer, visible_box

ASSETS = None

SPA = (384, 512)
TITLE = (384, 470 - 85)

# Face layers of the spa screen: (image, sprite centres) and the region of the face
# they belong to (design units, y up), read from the spa screen's own positions.
FACE = (236, 300, 504, 645)
BROWS = (245, 520, 500, 575)
SPA_LAYERS = [
    ("pimple_1.png", [(367, 570), (290, 416), (376, 329), (470, 401), (375, 451)], FACE),
    ("pimple_2.png", [(367, 570), (290, 416)], FACE),
    ("pimple_3.png", [(376, 329)], FACE),
    ("tubedot.png", [(470, 401)], FACE),
    ("dritymask.png", [(376, 464)], FACE),
    ("mask_1.png", [(372, 475)], FACE),
    ("mask_2.png", [(372, 475)], FACE),
    ("powdermask.png", [(372, 475)], FACE),
    ("extrahair_1.png", [(273, 549), (300, 547), (323, 539), (260, 545)], BROWS),
    ("extrahair_2.png", [(416, 543), (442, 548), (468, 551), (485, 550)], BROWS),
    ("eyemask_1.png", [(283, 478)], (230, 425, 335, 500)),
    ("eyemask_2.png", [(452, 478)], (400, 425, 505, 500)),
    ("panel_eyedark_1.png", [(286, 461)], (235, 425, 335, 500)),
    ("panel_eyedark_2.png", [(452, 461)], (400, 425, 505, 500)),
    ("waterdrops.png", [(331, 586), (382, 519), (279, 431), (371, 451), (457, 404), (350, 340)], FACE),
    # placed at eye level, drawn on the cheek below
    ("facekaku.png", [(290, 493), (454, 496)], (228, 355, 512, 448)),
    ("spa_closeeye.png", [SPA], (230, 440, 510, 545)),
    ("spatowel.png", [SPA], (180, 585, 560, 790)),
]


class SpaAlignment(unittest.TestCase):
    def test_every_layer_sits_on_its_feature(self):
        errors = []
        for name, centres, region in SPA_LAYERS:
            for c in centres:
                errors += check_layer(ASSETS, "spachrecter.png", SPA, name, c, region)
        self.assertEqual(errors, [])

    def test_closed_eyes_hide_the_open_eyes(self):
        from character import FEATURES
        for key in ("eye_l", "eye_r"):
            x, y = FEATURES["spa"][key]
            for dx, dy in ((0, 0), (-20, 0), (20, 0), (0, 15), (0, -15)):
                self.assertGreater(alpha_at(ASSETS, "spa_closeeye.png", SPA, (x + dx, y + dy)), 200, (key, dx, dy))

    def test_cheek_patches_lie_on_the_cheeks_and_leave_the_eyes_clear(self):
        from character import FEATURES
        spa = FEATURES["spa"]
        for place, side in (((290, 493), "l"), ((454, 496), "r")):
            self.assertGreater(alpha_at(ASSETS, "facekaku.png", place, spa["cheek_" + side]), 200, side)
            x, y = spa["eye_" + side]
            for dx, dy in ((0, 0), (-25, 0), (25, 0), (0, -20)):
                self.assertLess(alpha_at(ASSETS, "facekaku.png", place, (x + dx, y + dy)), 10, (side, dx, dy))

    def test_face_holds_all_coverage_markers(self):
        # The scrub ends when all 140 markers are passed; they must lie on the face.
        for p in ((263, 564), (393, 609), (248, 469), (496, 479), (366, 312), (484, 561)):
            self.assertGreater(alpha_at(ASSETS, "spachrecter.png", SPA, p), 200, p)

    def test_towel_leaves_the_forehead_pimple_visible(self):
        self.assertLess(alpha_at(ASSETS, "spatowel.png", SPA, (367, 570)), 24)


class TitleAlignment(unittest.TestCase):
    def test_closed_eyes_cover_the_title_girls_eyes(self):
        from character import FEATURES, REGIONS
        self.assertEqual(check_layer(ASSETS, "ms_char.png", TITLE, "ms_closeeye.png", TITLE,
                                     REGIONS["title"]["eyes"]), [])
        for key in ("eye_l", "eye_r"):
            self.assertGreater(alpha_at(ASSETS, "ms_closeeye.png", TITLE, FEATURES["title"][key]), 200)

    def test_girl_stays_between_title_and_top_of_play_button(self):
        box = visible_box(ASSETS, "ms_char.png", TITLE)
        self.assertLess(box[3], 815 - 60)  # under the title's middle band


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
