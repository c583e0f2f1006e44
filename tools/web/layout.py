#!/usr/bin/env python3
"""Lays out the browser build's page from what the web build made.

Every file but index.html, sw.js and settings.json carries a hash of its
content in its name, so that a host may let browsers keep it for ever and a
rebuild that changes nothing fetches nothing. The assets go in packages
(tools/web/packages.py): the loading screen's, the title's and one per
activity, and the same again for the pictures made at 2x, which only a
screen of more than 1.5 pixels a CSS pixel fetches. The page's loader (web/page.js) gets the build's file table in
front of it; the service worker (web/sw.js) gets the list it keeps offline.
Text and module files get a gzip copy beside them for tools/web/serve.py.
"""

import argparse
import gzip
import hashlib
import json
import os
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from packages import HOLD_AFTER_SECONDS, HOLD_SCENE, package_of  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
HASH_LEN = 12
# Files an asset build leaves beside the pictures that the game never reads.
SKIPPED = ("CMakeFiles", ".stamps", "cmake_install.cmake")
# The picture sets beyond 1x the page offers, each in packages of its own.
# A 3x set, where one is built, stays out: 2x pictures drawn a half larger
# hold up on the small screens of a pixel ratio of 3.
LARGER_SETS = ("@2x",)
ICON_SIZES = (180, 192, 512)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:HASH_LEN]


class Layout:
    def __init__(self, out):
        self.out = out
        self.written = set()

    def put(self, name, data):
        path = self.out / name
        tmp = path.with_name(path.name + ".tmp")
        tmp.write_bytes(data)
        os.replace(tmp, path)
        self.written.add(name)
        return name

    def put_hashed(self, stem, suffix, data):
        return self.put(f"{stem}.{digest(data)}{suffix}", data)

    def compress(self):
        for name in sorted(self.written):
            # settings.json is the host's to edit: a copy beside it would go stale.
            if name == "settings.json" or not name.endswith(
                    (".js", ".wasm", ".html", ".json", ".webmanifest", ".bin")):
                continue
            data = (self.out / name).read_bytes()
            packed = gzip.compress(data, compresslevel=9, mtime=0)
            # Pictures and sounds are compressed already; a copy that saves little is left out.
            if len(packed) < len(data) * 0.95:
                self.put(name + ".gz", packed)

    def sweep(self):
        """Removes what an earlier build left that this one did not write."""
        for path in self.out.iterdir():
            if path.is_file() and path.name not in self.written:
                path.unlink()


def asset_files(assets):
    """The 1x files, and those of each larger set (paths relative to `assets`)."""
    files = {"": []}
    for path in sorted(assets.rglob("*")):
        rel = path.relative_to(assets).as_posix()
        parts = rel.split("/")
        if not path.is_file() or any(part in SKIPPED for part in parts) \
                or rel.endswith((".sha256", ".cmake")):
            continue
        if parts[0].startswith("@"):
            if parts[0] in LARGER_SETS:
                files.setdefault(parts[0], []).append(rel)
        else:
            files[""].append(rel)
    return files


def pack_assets(layout, assets):
    """One file per package: the assets end to end; the index says where each is.

    Returns the 1x packages (loading, title, then the activities) and those of
    the larger sets, in the same order, named with the set ("title-2x").
    """
    packs = {"": [], "larger": []}
    for set_name, files in asset_files(assets).items():
        groups = {}
        for rel in files:
            groups.setdefault(package_of(rel.split("/", 1)[1] if set_name else rel), []).append(rel)
        suffix = "-" + set_name[1:] if set_name else ""
        for name in ("loading", "title", *sorted(n for n in groups if n not in ("loading", "title"))):
            if name not in groups:
                continue
            blob = bytearray()
            index = []
            for rel in groups[name]:
                data = (assets / rel).read_bytes()
                index.append([rel, len(blob), len(data)])
                blob += data
            file = layout.put_hashed(f"assets-{name}{suffix}", ".bin", bytes(blob))
            packs["" if not set_name else "larger"].append(
                {"name": name + suffix, "file": file, "size": len(blob), "files": index})
    return packs[""], packs["larger"]


def make_icons(layout):
    """The app icon at the sizes a home screen asks for, drawn from its vector source."""
    sys.path.insert(0, str(ROOT / "assets/art"))
    import app_icon  # noqa: E402
    ((_, _, _, svg, _),) = app_icon.assets()
    icons = {}
    for size in ICON_SIZES:
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size)],
                             input=svg.encode(), capture_output=True, check=True).stdout
        icons[size] = layout.put_hashed(f"icon-{size}", ".png", png)
    return icons


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path, help="the web build's folder")
    parser.add_argument("out", type=Path)
    parser.add_argument("--module", default="shellbright",
                        help="the linked module's name in the build folder")
    parser.add_argument("--test", action="store_true", help="the page of the test build")
    args = parser.parse_args()
    web = ROOT / "web"
    args.out.mkdir(parents=True, exist_ok=True)
    layout = Layout(args.out)

    module = args.build / args.module
    files = {
        "js": layout.put_hashed("shellbright", ".js", module.with_suffix(".js").read_bytes()),
        "wasm": layout.put_hashed("shellbright", ".wasm",
                                              module.with_suffix(".wasm").read_bytes()),
        "worker": layout.put_hashed(
            "shellbright.worker", ".js", (args.build / f"{args.module}.worker.js").read_bytes()),
    }
    packs, larger = pack_assets(layout, args.build / "assets")
    icons = make_icons(layout)

    manifest = json.loads((web / "manifest.webmanifest").read_text())
    manifest["icons"] = [{"src": icons[s], "sizes": f"{s}x{s}", "type": "image/png"}
                         for s in ICON_SIZES if s != 180]
    manifest_name = layout.put_hashed("manifest", ".webmanifest",
                                      json.dumps(manifest, indent=1).encode())

    table = {"files": files, "packages": packs, "packages2x": larger, "holdScene": HOLD_SCENE,
             "holdAfter": HOLD_AFTER_SECONDS, "test": args.test}
    page_js = ("// Made by tools/web/layout.py: this build's files.\nvar SB_BUILD = "
               + json.dumps(table, separators=(",", ":")) + ";\n" + (web / "page.js").read_text())
    page_name = layout.put_hashed("page", ".js", page_js.encode())
    style_name = layout.put_hashed("page", ".css", (web / "page.css").read_bytes())

    html = (web / "index.html").read_text()
    for key, value in {"@PAGE_JS@": page_name, "@PAGE_CSS@": style_name,
                       "@MANIFEST@": manifest_name, "@TOUCH_ICON@": icons[180]}.items():
        html = html.replace(key, value)
    layout.put("index.html", html.encode())
    if not (args.out / "settings.json").exists() or args.test:
        layout.put("settings.json", (web / "settings.json").read_bytes())
    else:
        layout.written.add("settings.json")  # the host's own, kept across builds

    # What the service worker keeps: the page's start, then the packages.
    start = ["./", page_name, style_name, manifest_name, *files.values(),
             *(p["file"] for p in packs[:2]), *icons.values()]
    later = [p["file"] for p in packs[2:] + larger]
    build_id = digest(json.dumps([start, later]).encode())
    sw = (f"// Made by tools/web/layout.py: this build's files.\nconst BUILD = '{build_id}';\n"
          f"const START = {json.dumps(start)};\nconst LATER = {json.dumps(later)};\n"
          + (web / "sw.js").read_text())
    layout.put("sw.js", sw.encode())

    layout.compress()
    layout.sweep()
    total = sum((args.out / n).stat().st_size for n in layout.written if not n.endswith(".gz"))
    print(f"web: laid out {args.out} ({len(packs)} asset packages and {len(larger)} at 2x, "
          f"{total / 1e6:.1f} MB, build {build_id})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
