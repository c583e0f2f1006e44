#!/usr/bin/env python3
"""Drives the real program headless and checks what it answers.

usage: check_driver.py SHELLBRIGHT WORK_DIR CASE
"""
import json
import os
import shutil
import subprocess
import sys

from headless_checks import TIMEOUT, check, check_node, find_node, png_size, read_events, run


def case_piped(program, work):
    """One reply a command through a pipe, errors naming their line, a shot and a dump."""
    shot = os.path.join(work, "piped.png")
    script = "\n".join([
        "# comments and blank lines get no reply",
        "wait 0.5",
        "",
        "tap 384 512",
        "fly 1 2",
        "drag 100 100 300 300 0.2",
        "key back",
        "background",
        "wait 1",
        "foreground",
        "shot " + shot,
        "dump -",
        "globals -",
        "wait many",
    ]) + "\n"
    done = run(program, ["--headless", "--script", "-", "--seed", "7"], script)
    check(done.returncode == 0, "exit code %d, stderr: %s" % (done.returncode, done.stderr))
    replies = done.stdout.splitlines()
    check(len(replies) == 12, "expected 12 replies, got %d: %r" % (len(replies), replies))
    check(replies[2] == "error: line 5: unknown command 'fly'", "bad line reply: " + replies[2])
    check(replies[11].startswith("error: line 14: "), "last reply: " + replies[11])
    for i in (0, 1, 3, 4, 5, 6, 7, 8):
        check(replies[i] == "ok", "reply %d is %r" % (i, replies[i]))
    check(png_size(shot) == (768, 1024), "the shot is not 768 x 1024")
    scene = json.loads(replies[9])
    check_node(scene)
    check(scene["name"] == "LoadingScreen" and scene["type"] == "Scene", "running scene: %r" % scene)
    check(scene["box"] == [0, 0, 768, 1024], "the scene's box is %r" % scene["box"])
    check(isinstance(json.loads(replies[10]), dict), "globals is not a JSON object")


def case_script_file(program, work):
    """A script file: errors go to stderr with their line, documents to stdout, exit 0."""
    path = os.path.join(work, "file.script")
    with open(path, "w") as f:
        f.write("wait 1\nwait -2\ndump " + os.path.join(work, "tree.json") + "\nglobals -\n")
    done = run(program, ["--headless", "--script", path])
    check(done.returncode == 0, "exit code %d" % done.returncode)
    check(done.stderr.startswith("error: line 2: "), "stderr: %r" % done.stderr)
    check(isinstance(json.loads(done.stdout), dict), "stdout: %r" % done.stdout)
    with open(os.path.join(work, "tree.json")) as f:
        check_node(json.load(f))


def case_event_log(program, work):
    """The log holds one JSON object a line with game time and event name."""
    log = os.path.join(work, "events.jsonl")
    done = run(program, ["--headless", "--script", "-", "--log", log], "wait 1\n")
    check(done.returncode == 0, "exit code %d" % done.returncode)
    events = read_events(log)
    check(events, "the log is empty")
    for e in events:
        check("t" in e and "ev" in e, "event without t or ev: %r" % e)
    scenes = [e for e in events if e["ev"] == "scene"]
    check(scenes and scenes[0]["name"] == "LoadingScreen", "no scene event for LoadingScreen: %r" % events)


def case_frame_stats(program, work):
    """--frame-stats: a line for each painted frame, named as the log names the scene;
    a frame that repeats the last redraws nothing, and the shots are those of a run without."""
    stats, log = os.path.join(work, "frames.jsonl"), os.path.join(work, "events.jsonl")
    shots = [os.path.join(work, name) for name in ("a.png", "b.png", "c.png", "plain.png")]
    script = "wait 1\nshot %s\nshot %s\nwait 0.5\nshot %s\n" % tuple(shots[:3])
    done = run(program, ["--headless", "--script", "-", "--frame-stats", stats, "--log", log],
               script)
    check(done.returncode == 0, "exit code %d, stderr %s" % (done.returncode, done.stderr))
    with open(stats) as f:
        lines = [json.loads(line) for line in f]
    check(len(lines) == 3, "expected a line for each of 3 painted frames: %r" % lines)
    scenes = [e["name"] for e in read_events(log) if e["ev"] == "scene"]
    for line in lines:
        check(set(line) == {"scene", "cpu_us", "redrawn"}, "fields: %r" % line)
        check(line["scene"] == scenes[-1], "scene %r, the log's %r" % (line["scene"], scenes))
        check(isinstance(line["cpu_us"], int) and line["cpu_us"] >= 0, "cpu_us: %r" % line)
        check(0 <= line["redrawn"] <= 1, "redrawn: %r" % line)
    check(lines[0]["redrawn"] == 1, "the first frame is drawn whole: %r" % lines[0])
    check(lines[1]["redrawn"] == 0, "the same frame again redraws nothing: %r" % lines[1])
    done = run(program, ["--headless", "--script", "-"], "wait 1.5\nshot %s\n" % shots[3])
    check(done.returncode == 0, "exit code %d" % done.returncode)
    with open(shots[2], "rb") as a, open(shots[3], "rb") as b:
        check(a.read() == b.read(), "a partly redrawn shot differs from one drawn whole")
    done = run(program, ["--headless", "--script", "-", "--frame-stats",
                         os.path.join(work, "no", "such", "dir.jsonl")], "wait 0\n")
    check(done.returncode == 2, "an unwritable stats file exited %d" % done.returncode)


def case_dump_store_empty(program, work):
    """--dump-store of a folder without a store prints nothing and creates nothing."""
    empty = os.path.join(work, "empty")
    os.makedirs(empty)
    done = run(program, ["--dump-store", "--data-dir", empty])
    check(done.returncode == 0, "exit code %d, stderr %s" % (done.returncode, done.stderr))
    check(done.stdout == "", "printed %r" % done.stdout)
    check(os.listdir(empty) == [], "created %r" % os.listdir(empty))


def case_bad_options(program, work):
    """Unknown options and malformed values end with usage and exit code 2."""
    for args in (["--fly"], ["--headless", "--script", "-", "--seed", "x"], ["--headless"],
                 ["--headless", "--script", os.path.join(work, "missing.script")],
                 ["--headless", "--script", "-", "--config", os.path.join(work, "missing.conf")]):
        done = run(program, args, "")
        check(done.returncode == 2, "%r exited %d" % (args, done.returncode))
        check(done.stderr.strip() != "", "%r gave no message" % args)


MORE_GAMES = "tap 560 158"  # the title's more-games button


def case_gate(program, work):
    """The grown-ups' gate over the title: in the dump, closed by a tap on its X
    where the dump shows it, locked by three wrong answers for 30 game seconds,
    passed by the right answer; switched off, more games goes straight out."""
    log = os.path.join(work, "gate.jsonl")
    game = subprocess.Popen([program, "--headless", "--script", "-", "--log", log], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def say(line):
        game.stdin.write(line + "\n")
        game.stdin.flush()
        return game.stdout.readline().rstrip("\n")

    try:
        for line in ("wait 9", MORE_GAMES):
            check(say(line) == "ok", line)
        tree = json.loads(say("dump -"))
        check("overlay" in tree, "the dump has no overlay while the gate is up")
        overlay = tree.pop("overlay")
        check_node(tree)
        check_node(overlay)
        check(find_node(tree, "gateClose") is None, "the gate is part of the scene")
        x, y, w, h = find_node(overlay, "gateClose")["box"]
        for digit in range(10):
            check(find_node(overlay, "gateKey%d" % digit), "no number button %d" % digit)
        check(say("tap %.1f %.1f" % (x + w / 2, y + h / 2)) == "ok", "tap on the X")
        check("overlay" not in json.loads(say("dump -")), "the X left the gate up")
        check(say("gate answer").startswith("error: line "), "an answer with no gate up")
        for line in [MORE_GAMES] + ["gate wrong"] * 3 + ["gate answer", "wait 29", "gate answer", "wait 1.5",
                                                         "gate answer", "wait 0.5"]:
            check(say(line) == "ok", line)
    finally:
        game.stdin.close()
        game.wait(timeout=TIMEOUT)
    events = read_events(log)
    more = [e for e in events if e["ev"] == "host" and e["method"] == "showMoreGames"]
    check(len(more) == 1, "%d more-games requests, not 1" % len(more))
    asked = [e["t"] for e in events if e["ev"] == "effect" and e.get("file") == "tapbutton.mp3"]
    check(len(asked) == 2 and more[0]["t"] >= asked[1] + 30, "more games %s, asked %s" % (more, asked))

    config = os.path.join(work, "no-gate.conf")
    with open(config, "w") as f:
        f.write("grown_ups_gate = off\n")
    for args in (["--no-gate"], ["--config", config]):
        done = run(program, ["--headless", "--script", "-", "--log", log] + args, "wait 9\n%s\n" % MORE_GAMES)
        events = read_events(log)
        check(done.returncode == 0 and [e for e in events if e["ev"] == "host" and e["method"] == "showMoreGames"],
              "%s: more games did not pass straight through" % args)


def case_tour(program, work):
    """The tour script plays without an error and writes every shot it names."""
    tour = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tour.script")
    pictures = os.path.join(work, "pictures")
    done = run(program, ["--headless", "--script", tour, "--gallery-root", pictures], cwd=work)
    check(done.returncode == 0, "exit code %d" % done.returncode)
    check("error:" not in done.stdout + done.stderr, "errors: %s%s" % (done.stdout, done.stderr))
    with open(tour) as f:
        shots = [line.split()[1] for line in f if line.split()[:1] == ["shot"]]
    for shot in shots:
        check(png_size(os.path.join(work, shot)) == (768, 1024), shot + " is not a full shot")
    sheet = os.path.join(work, "sheet.png")
    done = run(program, ["--contact-sheet", sheet] + [os.path.join(work, s) for s in shots])
    check(done.returncode == 0, "contact sheet: %s" % done.stderr)
    png_size(sheet)
    kept = os.listdir(os.path.join(pictures, "Shellbright"))
    check(len(kept) == 1 and kept[0].endswith(".png"), "the tour's share kept %s" % kept)


def case_monkey(program, work):
    """The monkey plays the real game, the same for a seed, and says what it reached."""
    args = ["--headless", "--monkey", "400", "--seed", "5", "--gallery-root", os.path.join(work, "pictures")]
    first = run(program, args + ["--data-dir", os.path.join(work, "a")])
    again = run(program, args + ["--data-dir", os.path.join(work, "b")])
    check(first.returncode == 0, "exit code %d: %s%s" % (first.returncode, first.stdout, first.stderr))
    check(first.stdout == again.stdout, "two runs differ:\n%s\n%s" % (first.stdout, again.stdout))
    lines = first.stdout.splitlines()
    check(len(lines) == 3 and lines[0].startswith("monkey: seed 5, 400 events, "), "summary: %r" % lines)
    check("LoadingScreen" in lines[1] and "HelloWorld" in lines[1], "screens: " + lines[1])
    check(lines[2] == "result: ok", "result: " + lines[2])


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(__doc__ + "cases: " + " ".join(sorted(CASES)))
        return 2
    program, work, case = sys.argv[1:]
    program = os.path.abspath(program)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    CASES[case](program, work)
    print("ok: " + case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
