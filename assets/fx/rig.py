"""A small writer for skeletal animations: regions drawn as SVG, packed onto one
atlas page, and a skeleton JSON in the 3.8 form (skins as an array, rotate keys
with "angle").

The atlas is written in the older text form (`xy`, `size`, `orig`, `offset`,
`index` per region, with the blank line before the page name that exporters of
that generation write). Regions are never rotated or trimmed on the page.
"""

import json
import math

PAD = 2  # transparent pixels between regions on the page


class Rig:
    def __init__(self, name, page_width=1024):
        self.name = name
        self.page_width = page_width
        self.regions = {}  # name -> (w, h, svg_body, bleed)
        self.bones = []
        self.slots = []
        self.skin = {}
        self.animations = {}

    # --- set-up -----------------------------------------------------------------
    def region(self, name, w, h, body, bleed=False):
        """body is SVG drawn in a w x h box; ids inside must start with the region name.
        A bleeding region is drawn PAD pixels past its edges so that filtering at
        its border never picks up the transparent gap."""
        self.regions[name] = (w, h, body, bleed)

    def bone(self, name, parent=None, **setup):
        bone = {"name": name}
        if parent:
            bone["parent"] = parent
        bone.update({k: round(v, 3) for k, v in setup.items()})
        self.bones.append(bone)

    def slot(self, name, bone, region, blend=None, color=None, **attachment):
        """One slot showing one region attachment (named after the slot's region
        key, with `path` when several slots share a region)."""
        slot = {"name": name, "bone": bone, "attachment": name}
        if color:
            slot["color"] = color
        if blend:
            slot["blend"] = blend
        self.slots.append(slot)
        w, h = self.regions[region][:2]
        att = {"x": 0, "y": 0, "width": w, "height": h}
        att.update(attachment)
        att = {k: round(v, 3) if isinstance(v, float) else v for k, v in att.items()}
        if region != name:
            att["path"] = region
        self.skin[name] = {name: att}

    # --- animation --------------------------------------------------------------
    def timeline(self, anim, bone, kind, keys):
        self.animations.setdefault(anim, {}).setdefault("bones", {}).setdefault(bone, {})[kind] = keys

    def slot_colors(self, anim, slot, keys):
        self.animations.setdefault(anim, {}).setdefault("slots", {}).setdefault(slot, {})["color"] = keys

    # --- output -----------------------------------------------------------------
    def pack(self):
        """Shelf packing, tallest first: name -> (x, y); returns the page size too."""
        order = sorted(self.regions, key=lambda n: (-self.regions[n][1], n))
        x = y = PAD
        shelf = 0
        places = {}
        for name in order:
            w, h, _, bleed = self.regions[name]
            # a bleeding region keeps its bled border plus a full gap away from its neighbours
            margin = PAD if bleed else 0
            fw, fh = w + 2 * margin, h + 2 * margin
            if x + fw + PAD > self.page_width:
                x, y = PAD, y + shelf + PAD
                shelf = 0
            places[name] = (x + margin, y + margin)
            x += fw + PAD
            shelf = max(shelf, fh)
        height = y + shelf + PAD
        height = (height + 15) // 16 * 16
        return places, (self.page_width, height)

    def page_name(self):
        return self.name + ".png"

    def page_svg(self):
        places, (pw, ph) = self.pack()
        parts = []
        for name, (x, y) in sorted(places.items()):
            w, h, body, bleed = self.regions[name]
            b = PAD if bleed else 0
            parts.append(f'<svg x="{x - b}" y="{y - b}" width="{w + 2 * b}" height="{h + 2 * b}" '
                         f'viewBox="{-b} {-b} {w + 2 * b} {h + 2 * b}">{body}</svg>')
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" viewBox="0 0 {pw} {ph}">'
                + "".join(parts) + "</svg>\n")

    def atlas_text(self):
        places, (pw, ph) = self.pack()
        lines = ["", self.page_name(), f"size: {pw},{ph}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
        for name in sorted(places):
            x, y = places[name]
            w, h = self.regions[name][:2]
            lines += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                      "  offset: 0, 0", "  index: -1"]
        return "\n".join(lines) + "\n"

    def json_text(self, width, height, x=0, y=0):
        doc = {
            "skeleton": {"hash": self.name, "spine": "3.8.99", "x": x, "y": y, "width": width, "height": height,
                         "images": "./images/", "audio": ""},
            "bones": self.bones,
            "slots": self.slots,
            "skins": [{"name": "default", "attachments": self.skin}],
            "animations": self.animations,
        }
        return json.dumps(doc, indent=1) + "\n"


# --- key helpers -------------------------------------------------------------------

def sampled(length, step, fn, kind):
    """Keys every `step` seconds over [0, length] from fn(t); smooth motion with linear keys."""
    count = int(round(length / step))
    keys = []
    for i in range(count + 1):
        t = round(i * step, 4)
        keys.append(_key(t, fn(t), kind))
    return keys


def _key(t, value, kind):
    key = {} if t == 0 else {"time": t}
    if kind == "rotate":
        key["angle"] = round(value, 3)
    else:
        key["x"], key["y"] = round(value[0], 3), round(value[1], 3)
    return key


def keys(kind, points):
    """[(t, value, curve)] -> keys; curve is None or "stepped"."""
    out = []
    for point in points:
        t, value = point[0], point[1]
        key = _key(round(t, 4), value, kind)
        if len(point) > 2 and point[2]:
            key["curve"] = point[2]
        out.append(key)
    return out


def wave(period, amplitude, phase=0.0):
    return lambda t: amplitude * math.sin(2 * math.pi * (t / period + phase))
