#!/usr/bin/env python3
"""Builds the game's images from the SVG modules in assets/art/.

    build.py OUT_DIR             render every image into OUT_DIR (incremental)
    build.py --manifest          rewrite assets/manifest.tsv and assets/SIZES.md
    build.py --check-manifest    exit 1 if those two files are out of date

An image module is assets/art/<name>.py with `assets()` returning tuples
(file_name, width, height, svg_text, why_this_size). common.py and character.py
are libraries. A file is rendered again only when its recipe (the SVG text and
its size) changed; the recipes' hashes are kept in OUT_DIR/.stamps/.

Every image is also made for frames with more pixels to the design point, from
the same SVG: OUT_DIR/@2x/ holds each at twice its size (SETS below).
"""

import concurrent.futures
import hashlib
import importlib.machinery
import os
import subprocess
import sys
import tempfile
import types

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "assets", "art")
MANIFEST = os.path.join(ROOT, "assets", "manifest.tsv")
SIZES = os.path.join(ROOT, "assets", "SIZES.md")
LISTINGS = [("assets/audio/files.tsv", "assets/audio/build"), ("assets/fx/files.tsv", "assets/fx/build")]
LIBRARIES = {"common.py", "character.py"}
# The picture sets beyond 1x, as texels a design point spans. 3x would serve
# only phones at a pixel ratio of 3, whose screens are small enough that 2x
# pictures drawn a half larger hold up; it would more than double the download.
SETS = (2,)


def set_dir(out_dir, scale):
    return out_dir if scale == 1 else os.path.join(out_dir, "@%dx" % scale)


class BuildError(Exception):
    pass


def load_images():
    """Every image tuple of every module, checked for clashes and sane sizes."""
    if ART not in sys.path:
        sys.path.insert(0, ART)
    images = []
    seen = {}
    derivers = []
    for fname in sorted(os.listdir(ART)):
        if not fname.endswith(".py") or fname in LIBRARIES or fname.startswith("_"):
            continue
        mod_name = fname[:-3]
        loader = importlib.machinery.SourceFileLoader("art_" + mod_name, os.path.join(ART, fname))
        module = types.ModuleType(loader.name)
        module.__file__ = loader.path
        try:
            loader.exec_module(module)
        except Exception as e:  # a broken module must name itself
            raise BuildError("assets/art/%s: %s: %s" % (fname, type(e).__name__, e))
        if hasattr(module, "derived"):
            derivers.append((fname, module.derived))
        if not hasattr(module, "assets"):
            continue
        _add(images, seen, fname, module.assets())
    # Second pass: images made from other modules' images (the gift reward
    # pictures reuse the wardrobe icons), looked up by file name.
    by_name = {i[0]: (i[1], i[2], i[3]) for i in images}
    for fname, derive in derivers:
        try:
            items = derive(by_name.get)
        except Exception as e:
            raise BuildError("assets/art/%s: derived(): %s: %s" % (fname, type(e).__name__, e))
        _add(images, seen, fname, items)
    return images


def _add(images, seen, fname, items):
    for item in items:
        if len(item) != 5:
            raise BuildError("assets/art/%s: expected 5 fields, got %r" % (fname, item[:1]))
        name, w, h, svg, why = item
        if name in seen:
            raise BuildError("%s is made by both %s and %s" % (name, seen[name], fname))
        if not (isinstance(w, int) and isinstance(h, int) and 0 < w <= 4096 and 0 < h <= 4096):
            raise BuildError("%s (%s): bad size %rx%r" % (name, fname, w, h))
        if not name.endswith(".png") or "/" in name:
            raise BuildError("%s (%s): images are plain .png names" % (name, fname))
        seen[name] = fname
        images.append((name, w, h, svg, why, "assets/art/" + fname))


def recipe_hash(w, h, svg):
    return hashlib.sha256(("%dx%d\n" % (w, h)).encode() + svg.encode("utf-8")).hexdigest()


def render_all(out_dir, images, jobs):
    os.makedirs(out_dir, exist_ok=True)
    stamps = os.path.join(out_dir, ".stamps")
    os.makedirs(stamps, exist_ok=True)
    todo = []
    for scale in (1,) + SETS:
        os.makedirs(set_dir(out_dir, scale), exist_ok=True)
        suffix = "" if scale == 1 else "@%dx" % scale
        for name, w, h, svg, _, _ in images:
            digest = recipe_hash(w * scale, h * scale, svg)
            stamp = os.path.join(stamps, name + suffix + ".sha256")
            target = os.path.join(set_dir(out_dir, scale), name)
            try:
                with open(stamp) as f:
                    if f.read().strip() == digest and os.path.exists(target):
                        continue
            except OSError:
                pass
            todo.append((name + suffix, w * scale, h * scale, svg, digest, stamp, target))
    if not todo:
        return 0
    with tempfile.TemporaryDirectory(prefix="shellbright-svg-") as tmp:
        def one(job):
            name, w, h, svg, digest, stamp, target = job
            src = os.path.join(tmp, name.replace(".png", "") + ".svg")
            with open(src, "w", encoding="utf-8") as f:
                f.write(svg)
            part = target + ".part"
            r = subprocess.run(["rsvg-convert", "--format=png", "-w", str(w), "-h", str(h), "-o", part, src],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            if r.returncode != 0:
                return "%s: rsvg-convert failed: %s" % (name, r.stderr.decode(errors="replace").strip())
            os.replace(part, target)
            with open(stamp, "w") as f:
                f.write(digest + "\n")
            return None

        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            errors = [e for e in pool.map(one, todo) if e]
    if errors:
        raise BuildError("\n".join(errors))
    return len(todo)


def read_listing(rel):
    """Rows of a sound/fx listing: name, kind[, width, height], recipe; '#' comments."""
    path = os.path.join(ROOT, rel)
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            c = line.split("\t")
            if len(c) >= 5:
                rows.append((c[0], c[1], int(c[2] or 0), int(c[3] or 0), c[4]))
            elif len(c) >= 2:
                rows.append((c[0], c[1], 0, 0, c[2] if len(c) > 2 else rel))
            else:
                raise BuildError("%s: bad line %r" % (rel, line))
    return rows


def manifest_text(images):
    rows = [(n, "image", w, h, recipe) for n, w, h, _, _, recipe in images]
    for rel, _ in LISTINGS:
        rows.extend(read_listing(rel))
    rows.sort(key=lambda r: r[0])
    out = ["# name\tkind\twidth\theight\trecipe  (written by tools/assets/build.py --manifest)"]
    out += ["%s\t%s\t%d\t%d\t%s" % r for r in rows]
    return "\n".join(out) + "\n"


def sizes_text(images):
    out = ["# Why each image has its size",
           "",
           "Written by `tools/assets/build.py --manifest` from the image modules; edit the",
           "reasons there. Sizes are in pixels; at the game's design scale one pixel is one",
           "design unit, so an image's size is also its hit box on screen. Each is also made",
           "at twice its size (`@2x/`) for frames with twice the pixels, shown at the same size.",
           "",
           "| file | size | why |",
           "|---|---|---|"]
    for name, w, h, _, why, recipe in sorted(images):
        out.append("| %s | %d x %d | %s |" % (name, w, h, why.replace("|", "/")))
    return "\n".join(out) + "\n"


def main(argv):
    jobs = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 2)
    try:
        if len(argv) == 2 and argv[1] in ("--manifest", "--check-manifest"):
            images = load_images()
            want = {MANIFEST: manifest_text(images), SIZES: sizes_text(images)}
            stale = []
            for path, text in want.items():
                try:
                    with open(path, encoding="utf-8") as f:
                        have = f.read()
                except OSError:
                    have = None
                if have != text:
                    stale.append(path)
                    if argv[1] == "--manifest":
                        with open(path, "w", encoding="utf-8") as f:
                            f.write(text)
            if argv[1] == "--check-manifest" and stale:
                print("out of date (run tools/assets/build.py --manifest): " + ", ".join(stale))
                return 1
            return 0
        if len(argv) != 2 or argv[1].startswith("-"):
            print(__doc__.strip())
            return 2
        images = load_images()
        n = render_all(os.path.abspath(argv[1]), images, jobs)
        total = len(images) * (1 + len(SETS))
        print("images: %d rendered, %d up to date (1x and %s)"
              % (n, total - n, ", ".join("%dx" % k for k in SETS)))
        return 0
    except BuildError as e:
        print("build.py: " + str(e), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
