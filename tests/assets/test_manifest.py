"""The checked-in manifest is current, matches every name the game loads, and
the built asset folder holds every file it lists at the listed size.

usage: test_manifest.py ASSET_DIR
"""

import os
import re
import subprocess
import sys
import unittest

from pngread import png_size

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = None


def expand_names(text):
    """names.txt lines: a plain name, or pattern<TAB>first<TAB>last[<TAB>first<TAB>last]."""
    names = set()
    for n, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cols = line.split("\t")
        pattern, ranges = cols[0], cols[1:]
        holes = pattern.count("%d")
        if len(ranges) != 2 * holes:
            raise ValueError("names.txt:%d: %d placeholders need %d numbers" % (n, holes, 2 * holes))
        combos = [()]
        for k in range(holes):
            lo, hi = int(ranges[2 * k]), int(ranges[2 * k + 1])
            combos = [c + (v,) for c in combos for v in range(lo, hi + 1)]
        names.update(pattern % c for c in combos)
    return names


def read_manifest():
    rows = {}
    with open(os.path.join(ROOT, "assets", "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, kind, w, h, recipe = line.rstrip("\n").split("\t")
            rows[name] = (kind, int(w), int(h), recipe)
    return rows


def referenced_files(asset_dir):
    """Files that other built files name: particle textures and atlas pages."""
    refs = set()
    for name in os.listdir(asset_dir):
        path = os.path.join(asset_dir, name)
        if name.endswith(".plist"):
            with open(path, encoding="utf-8", errors="replace") as f:
                m = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", f.read())
            if m:
                refs.add(m.group(1).strip())
        elif name.endswith(".atlas"):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if line.strip().endswith(".png") and ":" not in line:
                        refs.add(line.strip())
    return refs


class NamesExpansion(unittest.TestCase):
    def test_patterns_expand_over_their_ranges(self):
        text = "a_%d.png\t1\t3\n# c\nplain.png\ng%d_%d.png\t1\t2\t3\t3\n"
        self.assertEqual(expand_names(text), {"a_1.png", "a_2.png", "a_3.png", "plain.png", "g1_3.png", "g2_3.png"})

    def test_a_pattern_without_its_range_is_an_error(self):
        with self.assertRaises(ValueError):
            expand_names("a_%d.png\n")


class Manifest(unittest.TestCase):
    def test_checked_in_manifest_is_current(self):
        r = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "assets", "build.py"), "--check-manifest"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(r.returncode, 0, r.stdout.decode())

    def test_manifest_lists_every_name_the_game_loads(self):
        with open(os.path.join(ROOT, "assets", "names.txt"), encoding="utf-8") as f:
            names = expand_names(f.read())
        missing = sorted(names - set(read_manifest()))
        self.assertEqual(missing, [])

    def test_every_extra_manifest_file_is_referenced_by_another_file(self):
        with open(os.path.join(ROOT, "assets", "names.txt"), encoding="utf-8") as f:
            names = expand_names(f.read())
        extra = set(read_manifest()) - names
        self.assertEqual(sorted(extra - referenced_files(ASSETS)), [])

    def test_built_files_exist_with_their_listed_sizes(self):
        problems = []
        for name, (kind, w, h, _) in sorted(read_manifest().items()):
            path = os.path.join(ASSETS, name)
            if not os.path.exists(path):
                problems.append("missing " + name)
            elif kind == "image" and png_size(path) != (w, h):
                problems.append("%s is %s, listed %dx%d" % (name, png_size(path), w, h))
        self.assertEqual(problems, [])

    def test_referenced_files_are_built(self):
        self.assertEqual(sorted(f for f in referenced_files(ASSETS) if not os.path.exists(os.path.join(ASSETS, f))), [])


if __name__ == "__main__":
    ASSETS = sys.argv.pop(1)
    unittest.main()
