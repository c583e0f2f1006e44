"""The game's own layer tables, read from its sources, for the picture checks.

The makeup screen's layers (makeup/MakeupFaceTables.h), the composed
character of the dress-up screen and the show stage (furniture/ComposedCharacter.cpp)
and the wardrobe (dressup/DressupLayout.h) are parsed here, so the checks
compose the pictures in the order and at the places the screens use.
"""

import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _source(rel):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        # Comments out, whitespace folded: clang-format may wrap a row anywhere.
        text = re.sub(r"//[^\n]*", "", f.read())
    return re.sub(r"\s+", " ", text)


def _str(token):
    token = token.strip()
    return None if token == "nullptr" else token.strip('"')


def _vec(token, consts):
    token = token.strip()
    if token in consts:
        return consts[token]
    m = re.fullmatch(r"\{\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*\}", token)
    if not m:
        raise ValueError("not a point: %r" % token)
    return (float(m.group(1)), float(m.group(2)))


def _consts(text):
    return {m.group(1): (float(m.group(2)), float(m.group(3)))
            for m in re.finditer(r"constexpr Vec2 (\w+)\s*\{\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)\s*\}", text)}


def _block(text, name):
    """The initializer list of the table called `name`."""
    start = text.index(name)
    start = text.index("{", text.index("(", start) if "to_array" in text[start:start + 80]
                       else start)
    depth = 0
    for i in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            inner = text[start + 1:i].strip()
            # std::array's double braces: the rows are one level further in.
            if inner.startswith("{") and _closing(inner, 0) == len(inner) - 1:
                inner = inner[1:-1]
            return inner
    raise ValueError("unterminated table %s" % name)


def _closing(text, start):
    depth = 0
    for i in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        if depth == 0:
            return i
    return -1


def _rows(block):
    """Top-level {...} rows of a table's initializer, split into fields."""
    rows, depth, cur, fields, field = [], 0, None, None, ""
    for ch in block:
        if ch == "{":
            depth += 1
            if depth == 1 and cur is None:
                cur, fields, field = "", [], ""
                continue
        elif ch == "}":
            depth -= 1
            if depth == 0 and cur is not None:
                fields.append(field.strip())
                rows.append(fields)
                cur = None
                continue
        if cur is None:
            continue
        if ch == "," and depth == 1:
            fields.append(field.strip())
            field = ""
        else:
            field += ch
    return rows


def makeup_layers():
    """Rows of the makeup character in building order: dicts with layer,
    name, image (None for an empty sprite), at, z, count."""
    text = _source("makeup/MakeupFaceTables.h")
    consts = _consts(text)
    out = []
    for f in _rows(_block(text, "kCharacterLayers")):
        out.append({"layer": f[0].split("::")[1], "name": _str(f[1]), "image": _str(f[2]),
                    "at": _vec(f[3], consts), "z": int(f[4]), "count": 8 if f[6] == "kItems" else int(f[6])})
    return out


def makeup_wearables():
    """Tapped items: layer -> image pattern."""
    text = _source("makeup/MakeupFaceTables.h")
    return {f[0].split("::")[1]: _str(f[1]) for f in _rows(_block(text, "kWearables"))}


def makeup_drawing_order():
    """Layer names as the screen draws them: by depth, then building order."""
    rows = makeup_layers()
    return [r["layer"] for _, r in sorted(enumerate(rows), key=lambda ir: (ir[1]["z"], ir[0]))]


def dress_character():
    """(image, centre) of the composed character's own picture."""
    text = _source("furniture/ComposedCharacter.cpp")
    m = re.search(r'addSprite\("([^"]+)", \{(\d+), (\d+)\}', text)
    return m.group(1), (float(m.group(2)), float(m.group(3)))


def dress_layers():
    """Rows of the composed character in drawing order: dicts with layer,
    when_zero (None for empty), pattern, glitter (patterns or None), at (px of
    the character picture)."""
    text = _source("furniture/ComposedCharacter.cpp")
    consts = _consts(text)
    out = []
    for f in _rows(_block(text, "kRows")):
        out.append({"layer": f[0].split("::")[1], "when_zero": _str(f[4]) or None,
                    "pattern": _str(f[5]), "glitter": _str(f[6]), "at": _vec(f[7], consts)})
    return out


def show_stage_rows():
    """Layer -> (when_zero or None, pattern) where the show stage differs."""
    text = _source("furniture/ComposedCharacter.cpp")
    return {f[0].split("::")[1]: (_str(f[2]) or None, _str(f[3]))
            for f in _rows(_block(text, "kShowStageRows"))}


def wardrobe():
    """Layer -> the picture pattern the wardrobe gives it."""
    text = _source("dressup/DressupLayout.h")
    return {f[3].split("::")[1]: _str(f[4]) for f in _rows(_block(text, "kWardrobe"))}
