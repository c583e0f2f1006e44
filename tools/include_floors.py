#!/usr/bin/env python3
"""Prints which folder of the product includes which, and every include that
goes up a floor or sideways between two folders of one floor.

    tools/include_floors.py [--check] [--only PREFIX] [ROOT]

The floors are FLOORS below, lowest first; a folder may include only folders
on floors below its own. ROOT is the repository (the default: this file's).
--check exits 1 when an include goes up or sideways, or a folder of the
product has no floor. --only PREFIX judges only the folders whose path starts
with PREFIX ("engine/"): their includes and whether they have a floor.
"""
import collections
import os
import re
import sys

# Lowest first. Folders on one floor may not include each other.
FLOORS = [
    # The engine.
    ["engine/base"],
    ["engine/services", "engine/render"],
    ["engine/scene"],
    ["engine/action"],
    ["engine/input"],
    ["engine/fx", "engine/ui"],
    ["engine/app"],
    ["engine/backends"],
    ["engine/launch"],
    # The game.
    ["core"],
    ["platform"],
    ["furniture"],
    ["shell", "spa", "makeup", "dressup", "show"],
    ["main"],
]

# Top folders whose code is the product; tests, benchmarks, fuzzers and tools
# may include any floor.
PRODUCT = ["engine", "core", "platform", "furniture", "shell", "spa", "makeup", "dressup", "show",
           "main"]

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def folder_of(rel):
    """The folder a repository path belongs to: engine/<room> or a top folder."""
    parts = rel.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def resolve(root, directory, name):
    for candidate in (os.path.join(directory, name), os.path.join(root, name),
                      os.path.join(root, "engine", name)):
        if os.path.isfile(candidate):
            return os.path.relpath(os.path.normpath(candidate), root)
    return None


def sources(root):
    """Every C++ file of the product, as a path."""
    for top in PRODUCT:
        for directory, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.join(directory, name)


def includes(root):
    """(from file, line number, to file) for every quoted include of the product."""
    for path in sources(root):
        directory = os.path.dirname(path)
        with open(path, errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                target = m and resolve(root, directory, m.group(1))
                if target:
                    yield os.path.relpath(path, root), number, target


def main(args):
    check = "--check" in args
    rest = [a for a in args if a != "--check"]
    only = ""
    if "--only" in rest:
        at = rest.index("--only")
        if at + 1 == len(rest):
            print(__doc__)
            return 2
        only = rest[at + 1]
        del rest[at:at + 2]
    if len(rest) > 1 or any(a.startswith("-") for a in rest):
        print(__doc__)
        return 2
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    floor = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}

    edges = collections.defaultdict(list)
    for source, number, target in includes(root):
        a, b = folder_of(source), folder_of(target)
        if a != b:
            edges[(a, b)].append("%s:%d -> %s" % (source, number, target))

    print("folder include graph (includes, first of them):")
    for (a, b), where in sorted(edges.items()):
        print("  %s -> %s: %d   %s" % (a, b, len(where), where[0]))

    folders = {folder_of(os.path.relpath(p, root)) for p in sources(root)}
    unplaced = sorted(f for f in folders if f not in floor and f.startswith(only))
    wrong = [(a, b) for (a, b) in sorted(edges)
             if a.startswith(only) and a in floor and b in floor and floor[b] >= floor[a]]
    if only:
        print("judged: the folders under %s" % only)
    print("folders without a floor: %s" % (" ".join(unplaced) if unplaced else "none"))
    print("includes that go up a floor or sideways: %d" % sum(len(edges[e]) for e in wrong))
    for a, b in wrong:
        way = "sideways" if floor[a] == floor[b] else "up"
        for where in edges[(a, b)]:
            print("  %s %s -> %s: %s" % (way, a, b, where))
    return 1 if check and (wrong or unplaced) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
