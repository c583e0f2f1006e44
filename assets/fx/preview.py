#!/usr/bin/env python3
"""Render a built skeleton at a moment of one of its animations, for looking at.

    python3 assets/fx/preview.py ASSET_DIR NAME ANIMATION SECONDS OUT.png
        [--at X Y] [--scale SX SY] [--backdrop COLOUR]

It reads only the built files (NAME.json, NAME.atlas and the page) and poses the
skeleton the way the asset format describes, on a 768 x 1024 screen, so what it
shows is what the files say rather than what their generator meant.
"""

import argparse
import base64
import json
import math
import os
import subprocess
import sys


def read_atlas(path):
    """{region: (page, x, y, w, h)} and {page: (w, h)} from either atlas form."""
    regions, pages = {}, {}
    page = region = None
    expect_page = True
    with open(path) as f:
        for raw in f:
            line = raw.strip()
            if not line:
                expect_page, region = True, None
                continue
            if ":" not in line:
                if expect_page:
                    page, expect_page = line, False
                    pages[page] = None
                else:
                    region = line
                    regions[region] = {"page": page}
                continue
            key, value = (s.strip() for s in line.split(":", 1))
            nums = [v.strip() for v in value.split(",")]
            if region is None:
                if key == "size":
                    pages[page] = tuple(int(n) for n in nums)
            else:
                regions[region][key] = nums
    out = {}
    for name, r in regions.items():
        if "bounds" in r:
            x, y, w, h = (int(n) for n in r["bounds"])
        else:
            (x, y), (w, h) = (int(n) for n in r["xy"]), (int(n) for n in r["size"])
        out[name] = (r["page"], x, y, w, h)
    return out, pages


def mul(a, b):
    """2x3 affine matrices (a, b, c, d, tx, ty): x' = a x + c y + tx."""
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def local(x, y, rotation, sx, sy):
    r = math.radians(rotation)
    return (math.cos(r) * sx, math.sin(r) * sx, -math.sin(r) * sy, math.cos(r) * sy, x, y)


def sample(frames, t, kind):
    """Linear keys, "stepped" holds; values are (angle,) or (x, y)."""
    def value(k):
        if kind == "rotate":
            return (k.get("angle", k.get("value", 0.0)),)
        default = 1.0 if kind == "scale" else 0.0
        return (k.get("x", default), k.get("y", default))
    if not frames:
        return None
    if t <= frames[0].get("time", 0.0):
        return value(frames[0])
    for prev, nxt in zip(frames, frames[1:]):
        t0, t1 = prev.get("time", 0.0), nxt.get("time", 0.0)
        if t0 <= t < t1:
            if prev.get("curve") == "stepped" or t1 <= t0:
                return value(prev)
            u = (t - t0) / (t1 - t0)
            return tuple(p + (q - p) * u for p, q in zip(value(prev), value(nxt)))
    return value(frames[-1])


def pose(doc, animation, t):
    """World matrices of the bones at time t (looping), and slot alphas."""
    anim = doc.get("animations", {}).get(animation, {})
    length = 0.0
    for tl in list(anim.get("bones", {}).values()) + list(anim.get("slots", {}).values()):
        for frames in tl.values():
            length = max(length, max(k.get("time", 0.0) for k in frames))
    if length > 0:
        t = t % length
    world = {}
    for bone in doc["bones"]:
        x, y, rot = bone.get("x", 0.0), bone.get("y", 0.0), bone.get("rotation", 0.0)
        sx, sy = bone.get("scaleX", 1.0), bone.get("scaleY", 1.0)
        tl = anim.get("bones", {}).get(bone["name"], {})
        if "rotate" in tl:
            rot += sample(tl["rotate"], t, "rotate")[0]
        if "translate" in tl:
            dx, dy = sample(tl["translate"], t, "translate")
            x, y = x + dx, y + dy
        if "scale" in tl:
            ex, ey = sample(tl["scale"], t, "scale")
            sx, sy = sx * ex, sy * ey
        m = local(x, y, rot, sx, sy)
        world[bone["name"]] = mul(world[bone["parent"]], m) if "parent" in bone else m
    alphas = {}
    for slot, tl in anim.get("slots", {}).items():
        frames = tl.get("color")
        if frames:
            def alpha(k):
                return int(k["color"][6:8], 16) / 255.0
            before = [k for k in frames if k.get("time", 0.0) <= t]
            after = [k for k in frames if k.get("time", 0.0) > t]
            if before and after:
                t0, t1 = before[-1].get("time", 0.0), after[0].get("time", 0.0)
                u = (t - t0) / (t1 - t0)
                alphas[slot] = alpha(before[-1]) + (alpha(after[0]) - alpha(before[-1])) * u
            else:
                alphas[slot] = alpha((before or after)[-1 if before else 0])
    return world, alphas


def skins(doc):
    s = doc["skins"]
    if isinstance(s, dict):
        return s.get("default", {})
    return next((k["attachments"] for k in s if k.get("name") == "default"), {})


def render(asset_dir, name, animation, t, out, at=(0.0, 0.0), scale=(1.0, 1.0), backdrop="#20606a"):
    with open(os.path.join(asset_dir, name + ".json")) as f:
        doc = json.load(f)
    regions, pages = read_atlas(os.path.join(asset_dir, name + ".atlas"))
    world, alphas = pose(doc, animation, t)
    node = mul((1, 0, 0, -1, 0, 1024), (scale[0], 0, 0, scale[1], at[0], at[1]))
    parts = [f'<rect width="768" height="1024" fill="{backdrop}"/>']
    attachments = skins(doc)
    hrefs = {}
    for slot in doc["slots"]:
        att_name = slot.get("attachment")
        if not att_name:
            continue
        att = attachments[slot["name"]][att_name]
        page, rx, ry, rw, rh = regions[att.get("path", att_name)]
        pw, ph = pages[page]
        w, h = att["width"], att["height"]
        m = mul(node, mul(world[slot["bone"]], local(att.get("x", 0.0), att.get("y", 0.0), att.get("rotation", 0.0),
                                                     att.get("scaleX", 1.0), att.get("scaleY", 1.0))))
        m = mul(m, (1, 0, 0, -1, 0, 0))
        opacity = alphas.get(slot["name"], int(slot.get("color", "ffffffff")[6:8], 16) / 255.0)
        if page not in hrefs:
            with open(os.path.join(asset_dir, page), "rb") as f:
                hrefs[page] = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        href = hrefs[page]
        parts.append(
            f'<g transform="matrix({",".join(f"{v:.5f}" for v in m)})" opacity="{opacity:.3f}">'
            f'<svg x="{-w / 2}" y="{-h / 2}" width="{w}" height="{h}" viewBox="{rx} {ry} {rw} {rh}" '
            f'preserveAspectRatio="none"><image href="{href}" width="{pw}" height="{ph}"/></svg></g>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="768" height="1024">' + "".join(parts) + "</svg>")
    subprocess.run(["rsvg-convert", "-o", out], input=svg.encode(), check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("asset_dir")
    parser.add_argument("name")
    parser.add_argument("animation")
    parser.add_argument("seconds", type=float)
    parser.add_argument("out")
    parser.add_argument("--at", type=float, nargs=2, default=(0.0, 0.0))
    parser.add_argument("--scale", type=float, nargs=2, default=(1.0, 1.0))
    parser.add_argument("--backdrop", default="#20606a")
    a = parser.parse_args()
    render(a.asset_dir, a.name, a.animation, a.seconds, a.out, a.at, a.scale, a.backdrop)
    return 0


if __name__ == "__main__":
    sys.exit(main())
