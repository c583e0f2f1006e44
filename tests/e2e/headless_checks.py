"""What the headless checkers share: failing with a reason, running the
program, reading its event log, store, shots and dumps, and playing a script
from a fresh work folder."""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assets"))
import pngread  # noqa: E402

TIMEOUT = 300


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def check(condition, why):
    if not condition:
        fail(why)


def run(program, args, stdin_text=None, cwd=None):
    return subprocess.run([program] + args, input=stdin_text, capture_output=True, text=True,
                          cwd=cwd, timeout=TIMEOUT)


def read_events(log):
    """The event log, one JSON object a line."""
    with open(log) as f:
        return [json.loads(line) for line in f if line.strip()]


def scene_names(events):
    return [e["name"] for e in events if e["ev"] == "scene"]


def store_lines(program, data):
    """The store of DATA as `key<TAB>value` lines."""
    return run(program, ["--dump-store", "--data-dir", data]).stdout.splitlines()


def png_size(path):
    try:
        return pngread.png_size(path)
    except (OSError, ValueError) as e:
        fail("%s is not a PNG: %s" % (path, e))


NODE_FIELDS = {"name", "type", "image", "pos", "anchor", "scale", "rot", "opacity", "visible", "z",
               "box", "children"}


def check_node(node):
    """A dump node and its children carry every field, in their shapes."""
    check(set(node) == NODE_FIELDS, "dump node fields are %s" % sorted(node))
    for key in ("pos", "anchor", "scale"):
        check(len(node[key]) == 2, key + " is not a pair")
    check(len(node["box"]) == 4, "box is not [x, y, w, h]")
    for child in node["children"]:
        check_node(child)


def find_node(node, name):
    """The first node of a dump tree named NAME, depth first, or None."""
    if node["name"] == name:
        return node
    for child in node["children"]:
        found = find_node(child, name)
        if found:
            return found
    return None


def load_json(work, name):
    with open(os.path.join(work, name)) as f:
        return json.load(f)


def playthrough_arguments(usage):
    """SHELLBRIGHT ASSETS_DIR WORK_DIR SCRIPT from the command line, the
    program, assets and script made absolute, as the program runs in WORK_DIR."""
    if len(sys.argv) != 5:
        print(usage)
        sys.exit(2)
    program, assets, work, script = sys.argv[1:5]
    return os.path.abspath(program), os.path.abspath(assets), work, os.path.abspath(script)


def play(program, assets, work, script, then=""):
    """Plays the script, followed by the commands THEN, in a fresh WORK folder
    with a fresh data directory and a gallery under WORK/pictures; returns the
    data directory, the logged events (none of them a missing file) and what
    the program printed."""
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    if then:
        played = os.path.join(work, "played.script")
        with open(script) as f, open(played, "w") as out:
            out.write(f.read() + "\n" + then)
        script = played
    log = os.path.join(work, "events.jsonl")
    done = run(program, ["--headless", "--script", script, "--assets", assets, "--data-dir", data, "--log", log,
                         "--seed", "3", "--gallery-root", os.path.join(work, "pictures")], cwd=work)
    check(done.returncode == 0, "the program failed: " + done.stderr[-2000:])
    check("error" not in done.stderr, "script errors: " + done.stderr[-2000:])
    events = read_events(log)
    missing = [e for e in events if e["ev"] == "missing"]
    check(not missing, "files missing: %s" % missing[:5])
    return data, events, done.stdout


def check_snapshot_unsquashed(shot, seen_shot, controls, kept, tolerance, what):
    """The snapshot is the screen unsquashed, without its controls; the
    player's shot just before it is the screen as seen, squashed to 0.8 about
    the middle. Points are in design units, y up."""
    picture = pngread.read_png(shot)
    seen = pngread.read_png(seen_shot)
    check((picture.width, picture.height) == (768, 1024), "the snapshot is %dx%d" % (picture.width, picture.height))

    def close(a, b, tolerance):
        return all(abs(int(x) - int(y)) <= tolerance for x, y in zip(a[:3], b[:3]))

    def in_picture(p):
        return picture.pixel(int(p[0]), 1024 - 1 - int(p[1]))

    def as_seen(p):
        return seen.pixel(int(p[0]), 1024 - 1 - int(512 + (p[1] - 512) * 0.8))

    for p in controls:
        check(not close(in_picture(p), as_seen(p), 8), "a control shows in the snapshot at %s" % (p,))
    for p in kept:
        check(close(in_picture(p), as_seen(p), tolerance), "%s differs in the snapshot at %s" % (what, p))
