#!/usr/bin/env python3
"""Writes each fuzz target's seed corpus into OUT_DIR/<target>/ from the built
assets, the test fixtures and fuzz/seeds/. Usage: make_seeds.py ASSETS_DIR OUT_DIR"""

import re
import shutil
import sqlite3
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"
SMALL_PNGS = 24
SCRIPT_LINES = 200


def files(folder, pattern):
    return sorted(p for p in Path(folder).glob(pattern) if p.is_file())


def put(out, target, name, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def store_seeds(out):
    folder = out / "store_file"
    folder.mkdir(parents=True, exist_ok=True)
    schema = ("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
              "WITHOUT ROWID")
    rows = {
        "store.sqlite3": [("firstRun", 1), ("gift.necklace", 1), ("spa.finished", 3)],
        "narrowing.sqlite3": [("big", 4294967297), ("real", 2.9), ("text", "1abc")],
    }
    for name, values in rows.items():
        path = folder / name
        path.unlink(missing_ok=True)
        with sqlite3.connect(path) as db:
            db.execute(schema)
            db.executemany("INSERT INTO entries VALUES(?, ?)", values)
        db.close()
    path = folder / "no-table.sqlite3"
    path.unlink(missing_ok=True)
    sqlite3.connect(path).execute("PRAGMA user_version=1").connection.close()
    (folder / "empty.sqlite3").write_bytes(b"")
    # The schema target's SQL seeds as store files too (the endless trigger among them).
    for sql in files(ROOT / "fuzz" / "seeds" / "store_schema", "*.sql"):
        path = folder / (sql.stem + ".sqlite3")
        path.unlink(missing_ok=True)
        db = sqlite3.connect(path)
        db.executescript(sql.read_text())
        db.close()


def main():
    assets, out = Path(sys.argv[1]), Path(sys.argv[2])
    shutil.rmtree(out, ignore_errors=True)
    plists = files(assets, "*.plist") + files(FIXTURES / "fx", "*.plist")
    for p in plists:
        for target in ("property_list", "particle_config", "particle_emitter"):
            put(out, target, p.name, p.read_bytes())
        m = re.search(rb"<key>textureImageData</key>\s*<string>([^<]*)</string>", p.read_bytes())
        if m:
            put(out, "embedded_image", p.stem + ".b64", m.group(1))
    put(out, "embedded_image", "fx_dot.gz.b64", (FIXTURES / "fx" / "fx_dot.gz.b64").read_bytes())

    atlases = {p.stem: p for p in files(assets, "*.atlas") + files(FIXTURES / "fx", "*.atlas")}
    for p in atlases.values():
        put(out, "texture_atlas", p.name, p.read_bytes())
    for p in files(assets, "*.json") + files(FIXTURES / "fx", "*.json"):
        data = p.read_bytes()
        if not data.lstrip().startswith(b"{") or b'"bones"' not in data:
            continue
        put(out, "skeleton_json", p.name, data)
        put(out, "skeleton_node", p.name, data)
        atlas = atlases.get(p.stem) or atlases.get("fx_stick")
        put(out, "skeleton_node", p.stem + "+atlas", data + b"\0" + atlas.read_bytes())

    pngs = files(FIXTURES / "render", "*.png") + files(FIXTURES / "fx", "fx_*.png")
    pngs += sorted(files(assets, "*.png"), key=lambda p: p.stat().st_size)[:SMALL_PNGS]
    for p in pngs:
        for target in ("png_default", "png_icon"):
            put(out, target, p.name, p.read_bytes())

    scripts = files(ROOT / "tests" / "e2e", "*.script") + files(ROOT / "fuzz" / "seeds", "*.script")
    lines = {line for p in scripts for line in p.read_bytes().splitlines() if line.strip()}
    for i, line in enumerate(sorted(lines)[:SCRIPT_LINES]):
        put(out, "script_line", f"line{i:03}", line)
    store_seeds(out)
    for folder in sorted(p for p in (ROOT / "fuzz" / "seeds").iterdir() if p.is_dir()):
        for p in files(folder, "*"):
            put(out, folder.name, p.name, p.read_bytes())
    for p in files(ROOT / "fuzz" / "seeds" / "utf8", "*"):
        text = p.read_bytes().decode("utf-8", errors="replace")
        put(out, "utf16", p.stem + ".utf16le", text.encode("utf-16-le"))


if __name__ == "__main__":
    main()
