"""Helpers for the alignment tests: place images in design space and look at
where their visible pixels land.

A sprite of w x h centred on design point (X, Y) (y up) covers design x
X - w/2 .. X + w/2; its pixel row 0 is at the top, y = Y + h/2.
"""

import os
import sys

from pngread import read_png

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "art")
if ART not in sys.path:
    sys.path.insert(0, ART)

VISIBLE = 24  # alpha above this counts as something a player sees

_cache = {}


def image(asset_dir, name):
    key = (asset_dir, name)
    if key not in _cache:
        _cache[key] = read_png(os.path.join(asset_dir, name))
    return _cache[key]


def visible_box(asset_dir, name, centre):
    """Design box (x0, y0, x1, y1) of the visible pixels, or None if there are none."""
    img = image(asset_dir, name)
    xs, ys = [], []
    w = img.width
    a = img.rgba
    for y in range(img.height):
        row = y * w * 4 + 3
        hit = [x for x in range(w) if a[row + x * 4] > VISIBLE]
        if hit:
            xs += (hit[0], hit[-1])
            ys.append(y)
    if not ys:
        return None
    left = centre[0] - img.width / 2.0
    top = centre[1] + img.height / 2.0
    return (left + min(xs), top - max(ys) - 1, left + max(xs) + 1, top - min(ys))


def alpha_at(asset_dir, name, centre, point):
    """Alpha of the sprite at a design point (0 outside the image)."""
    img = image(asset_dir, name)
    px = int(point[0] - (centre[0] - img.width / 2.0))
    py = int((centre[1] + img.height / 2.0) - point[1])
    if 0 <= px < img.width and 0 <= py < img.height:
        return img.alpha(px, py)
    return 0


def inside(box, region, slack=1.0):
    return (box[0] >= region[0] - slack and box[1] >= region[1] - slack
            and box[2] <= region[2] + slack and box[3] <= region[3] + slack)


def check_layer(asset_dir, character, char_centre, layer, layer_centre, region):
    """Errors (strings) if the layer's visible pixels leave `region` or miss the girl."""
    box = visible_box(asset_dir, layer, layer_centre)
    if box is None:
        return ["%s: nothing visible" % layer]
    errors = []
    if not inside(box, region):
        errors.append("%s at %s: visible box %s leaves its region %s" % (
            layer, layer_centre, tuple(round(v) for v in box), tuple(round(v) for v in region)))
    mid = ((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0)
    if character and alpha_at(asset_dir, character, char_centre, mid) <= VISIBLE:
        errors.append("%s: its middle %s is not on %s" % (layer, mid, character))
    return errors
