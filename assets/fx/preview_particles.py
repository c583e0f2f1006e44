#!/usr/bin/env python3
"""A contact sheet of every built particle effect, for looking at.

    python3 assets/fx/preview_particles.py ASSET_DIR OUT.png [--time SECONDS]

Each effect is simulated from its file alone (the way the asset format reads)
with a fixed seed, and drawn at one moment into its own cell: bursts at the
given time after they start, running emitters after three seconds. Large
effects are shrunk to fit their cell; the scale is printed under the name.
"""

import argparse
import base64
import gzip
import math
import os
import plistlib
import random
import subprocess
import sys

CELL = 256


def simulate(p, t_end, rng):
    """[(x, y, size, rotation, (r, g, b, a))] alive at t_end; y up, around the emitter."""
    life_mean = p.get("particleLifespan", 1.0) or 1.0
    rate = p.get("maxParticles", 0) / life_mean
    duration = p.get("duration", -1)
    dt = 1.0 / 60
    alive, spawn_debt, t = [], 0.0, 0.0

    def var(v):
        return v * (rng.random() * 2 - 1)

    def colour(prefix):
        return [p.get(f"{prefix}Color{c}", 0) + var(p.get(f"{prefix}ColorVariance{c}", 0))
                for c in ("Red", "Green", "Blue", "Alpha")]

    while t < t_end:
        if duration < 0 or t < duration:
            spawn_debt += rate * dt
            while spawn_debt >= 1 and len(alive) < p.get("maxParticles", 0):
                spawn_debt -= 1
                angle = math.radians(p.get("angle", 0) + var(p.get("angleVariance", 0)))
                speed = p.get("speed", 0) + var(p.get("speedVariance", 0))
                start = p.get("startParticleSize", 0) + var(p.get("startParticleSizeVariance", 0))
                finish = p.get("finishParticleSize", 0)
                finish = start if finish == -1 else finish + var(p.get("finishParticleSizeVariance", 0))
                alive.append({
                    "age": 0.0, "life": max(0.01, life_mean + var(p.get("particleLifespanVariance", 0))),
                    "x": var(p.get("sourcePositionVariancex", 0)), "y": var(p.get("sourcePositionVariancey", 0)),
                    "vx": math.cos(angle) * speed, "vy": math.sin(angle) * speed, "angle": angle,
                    "radius": p.get("maxRadius", 0) + var(p.get("maxRadiusVariance", 0)),
                    "radius_end": p.get("minRadius", 0) + var(p.get("minRadiusVariance", 0)),
                    "spin": p.get("rotatePerSecond", 0) + var(p.get("rotatePerSecondVariance", 0)),
                    "size": (start, finish),
                    "rot": (p.get("rotationStart", 0) + var(p.get("rotationStartVariance", 0)),
                            p.get("rotationEnd", 0) + var(p.get("rotationEndVariance", 0))),
                    "c0": colour("start"), "c1": colour("finish"),
                })
        for q in alive:
            q["age"] += dt
            if p.get("emitterType", 0) == 1:
                u = min(1.0, q["age"] / q["life"])
                q["angle"] += math.radians(q["spin"]) * dt
                r = q["radius"] + (q["radius_end"] - q["radius"]) * u
                q["x"], q["y"] = math.cos(q["angle"]) * r, math.sin(q["angle"]) * r
            else:
                d = math.hypot(q["x"], q["y"]) or 1.0
                rx, ry = q["x"] / d, q["y"] / d
                ra, ta = p.get("radialAcceleration", 0), p.get("tangentialAcceleration", 0)
                q["vx"] += (p.get("gravityx", 0) + rx * ra - ry * ta) * dt
                q["vy"] += (p.get("gravityy", 0) + ry * ra + rx * ta) * dt
                q["x"] += q["vx"] * dt
                q["y"] += q["vy"] * dt
        alive = [q for q in alive if q["age"] < q["life"]]
        t += dt
    out = []
    for q in alive:
        u = q["age"] / q["life"]
        c = [min(1.0, max(0.0, a + (b - a) * u)) for a, b in zip(q["c0"], q["c1"])]
        size = max(0.0, q["size"][0] + (q["size"][1] - q["size"][0]) * u)
        rot = q["rot"][0] + (q["rot"][1] - q["rot"][0]) * u
        out.append((q["x"], q["y"], size, rot, c))
    return out


def texture_href(p, asset_dir):
    name = p.get("textureFileName", "")
    if name and os.path.exists(os.path.join(asset_dir, name)):
        with open(os.path.join(asset_dir, name), "rb") as f:
            data = f.read()
    else:
        data = gzip.decompress(base64.b64decode(p["textureImageData"]))
    return "data:image/png;base64," + base64.b64encode(data).decode()


def cell_svg(name, p, asset_dir, t, index, ox, oy):
    rng = random.Random(1234)
    duration = p.get("duration", -1)
    when = 3.0 if duration < 0 else t
    parts = simulate(p, when, rng)
    extent = max([abs(x) + s for x, y, s, _, _ in parts] + [abs(y) + s for x, y, s, _, _ in parts] + [1.0])
    k = min(1.0, (CELL / 2 - 14) / extent)
    href = texture_href(p, asset_dir)
    additive = p.get("blendFuncDestination") == 1
    svg = [f'<g transform="translate({ox},{oy})"><rect width="{CELL}" height="{CELL}" fill="#2a8f9c"/>'
           f'<rect y="{CELL - 22}" width="{CELL}" height="22" fill="#1c5f68"/>'
           f'<text x="6" y="{CELL - 7}" font-family="DejaVu Sans" font-size="12" fill="#fff">{name}  x{k:.2f}'
           f'{"  (additive)" if additive else ""}</text>'
           f'<defs><image id="tex{index}" href="{href}" width="64" height="64"/></defs>']
    for j, (x, y, size, rot, c) in enumerate(parts):
        if size <= 0 or c[3] <= 0:
            continue
        fid = f"f{index}_{j}"
        svg.append(f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="{c[0]:.3f} 0 0 0 0 0 {c[1]:.3f} 0 0 0 '
                   f'0 0 {c[2]:.3f} 0 0 0 0 0 {c[3]:.3f} 0"/></filter>')
        cx, cy, s = CELL / 2 + x * k, (CELL - 22) / 2 - y * k, size * k / 64
        svg.append(f'<use href="#tex{index}" filter="url(#{fid})" transform="translate({cx:.1f},{cy:.1f}) '
                   f'rotate({rot:.1f}) scale({s:.4f}) translate(-32,-32)"/>')
    svg.append("</g>")
    return "".join(svg)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("asset_dir")
    parser.add_argument("out")
    parser.add_argument("--time", type=float, default=0.5)
    a = parser.parse_args()
    names = sorted(n for n in os.listdir(a.asset_dir) if n.endswith(".plist"))
    cols = 6
    rows = (len(names) + cols - 1) // cols
    cells = []
    for i, name in enumerate(names):
        with open(os.path.join(a.asset_dir, name), "rb") as f:
            p = plistlib.load(f)
        cells.append(cell_svg(name, p, a.asset_dir, a.time, i, (i % cols) * CELL, (i // cols) * CELL))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * CELL}" height="{rows * CELL}">'
           + "".join(cells) + "</svg>")
    subprocess.run(["rsvg-convert", "-o", a.out], input=svg.encode(), check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
