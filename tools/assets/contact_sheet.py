#!/usr/bin/env python3
"""Writes one PNG showing every image of an asset folder with its name.

    contact_sheet.py ASSET_DIR OUT.png [--cell PX]

Images are grouped by the module that makes them (from assets/manifest.tsv),
shrunk to fit a cell, over a checkerboard so that transparency shows. The sheet
is drawn as one SVG with the images inlined and rendered by rsvg-convert.
"""

import base64
import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COLUMNS = 12


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def groups(asset_dir):
    recipe = {}
    try:
        with open(os.path.join(ROOT, "assets", "manifest.tsv"), encoding="utf-8") as f:
            for line in f:
                c = line.rstrip("\n").split("\t")
                if len(c) == 5 and not line.startswith("#"):
                    recipe[c[0]] = c[4]
    except OSError:
        pass
    out = {}
    for name in sorted(os.listdir(asset_dir), key=str.lower):
        if name.endswith(".png") and png_size(os.path.join(asset_dir, name)):
            out.setdefault(recipe.get(name, "(not in the manifest)"), []).append(name)
    return sorted(out.items())


def sheet_svg(asset_dir, cell):
    label = 26
    pad = 10
    width = COLUMNS * (cell + pad) + pad
    parts = []
    y = pad
    for recipe, names in groups(asset_dir):
        parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="26" font-weight="bold" '
                     'fill="#134a66">%s (%d)</text>' % (pad, y + 28, escape(recipe), len(names)))
        y += 44
        for i, name in enumerate(names):
            col, row = i % COLUMNS, i // COLUMNS
            x0 = pad + col * (cell + pad)
            y0 = y + row * (cell + label + pad)
            w, h = png_size(os.path.join(asset_dir, name))
            s = min(1.0, float(cell) / max(w, h))
            dw, dh = w * s, h * s
            with open(os.path.join(asset_dir, name), "rb") as f:
                data = base64.b64encode(f.read()).decode()
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#checks)" stroke="#9bb" />'
                         % (x0, y0, cell, cell))
            parts.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" xlink:href="data:image/png;base64,%s"/>'
                         % (x0 + (cell - dw) / 2, y0 + (cell - dh) / 2, dw, dh, data))
            parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="13" text-anchor="middle" '
                         'fill="#222">%s</text>' % (x0 + cell // 2, y0 + cell + 17, escape(name)))
            parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="11" text-anchor="end" '
                         'fill="#567">%dx%d</text>' % (x0 + cell - 3, y0 + 12, w, h))
        rows = (len(names) + COLUMNS - 1) // COLUMNS
        y += rows * (cell + label + pad) + pad
    height = y + pad
    defs = ('<defs><pattern id="checks" width="20" height="20" patternUnits="userSpaceOnUse">'
            '<rect width="20" height="20" fill="#e8eef0"/><rect width="10" height="10" fill="#cfd9dc"/>'
            '<rect x="10" y="10" width="10" height="10" fill="#cfd9dc"/></pattern></defs>')
    return width, height, ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                           'width="%d" height="%d">%s<rect width="100%%" height="100%%" fill="#ffffff"/>%s</svg>'
                           % (width, height, defs, "".join(parts)))


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--cell")]
    cell = 180
    for a in argv[1:]:
        if a.startswith("--cell="):
            cell = int(a.split("=", 1)[1])
    if len(args) != 2:
        print(__doc__.strip())
        return 2
    asset_dir, out = args
    if not os.path.isdir(asset_dir):
        print("contact_sheet.py: %s is not a folder" % asset_dir, file=sys.stderr)
        return 1
    w, h, svg = sheet_svg(asset_dir, cell)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        src = f.name
    try:
        r = subprocess.run(["rsvg-convert", "--format=png", "-o", out, src], stderr=subprocess.PIPE, timeout=300)
    finally:
        os.unlink(src)
    if r.returncode != 0:
        print("contact_sheet.py: rsvg-convert failed: " + r.stderr.decode(errors="replace"), file=sys.stderr)
        return 1
    print("%s: %d x %d" % (out, w, h))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
