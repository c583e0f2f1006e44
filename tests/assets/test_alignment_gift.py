"""The won item in the gift popup stays hidden in the closed box and shows whole once risen.

usage: test_alignment_gift.py ASSET_DIR
"""

import sys
import unittest

from alignment import visible_box

ASSETS = None

# Panel space, y up: the box's back and front at (320, 423); the reward starts at
# (325, 369) and rises to (332, 472).
BOX = (320, 423)
REWARD_START = (325, 369)
REWARD_RISEN = (332, 472)
RIM = 3  # the front face's outline, over which a standing item may tuck


class GiftReward(unittest.TestCase):
    def test_every_reward_hides_behind_the_front_and_then_shows_above_it(self):
        front = visible_box(ASSETS, "giftbox_1.png", BOX)
        errors = []
        for row in range(1, 8):
            for col in range(3, 9):
                name = "g_tool%d_%d.png" % (row, col)
                start = visible_box(ASSETS, name, REWARD_START)
                if not (start[0] >= front[0] and start[2] <= front[2] and start[1] >= front[1]
                        and start[3] <= front[3]):
                    errors.append("%s peeks out of the closed box: %s" % (name, start))
                risen = visible_box(ASSETS, name, REWARD_RISEN)
                if risen[1] < front[3] - RIM:
                    errors.append("%s stays %d behind the front once risen" % (name, front[3] - risen[1]))
        self.assertEqual(errors, [])


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
