#!/usr/bin/env python3
"""Kills the real game at random moments around its store writes and its pictures, and checks
the store and the gallery after each.

usage: kill_store.py SHELLBRIGHT WORK_DIR [--kills N] [--seed S] [--jobs J] [--anytime]

Each trial plays the tour (first-run seeding, a gift unlock, the spa's finish, a snapshot shared)
headless with its event log on a pipe and sends SIGKILL when the k-th `store` event arrives, or,
after a snapshot save or a share has started, as soon as its file appears in the data folder or
the gallery (or a moment later). With --anytime some kills instead land a random moment
after start or a random few microseconds after a store event. After each kill the store must
open (`--dump-store`), pass SQLite's integrity check and hold every value that the log reported
flushed, and every picture in the gallery must be whole. A data folder lives for a few trials,
so that a store is killed, reopened and killed again; then a fresh one starts. At the end one
more start in every folder must remove what killed saves and copies left.
"""
import argparse
import ctypes
import json
import os
import random
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOUR = os.path.join(HERE, "..", "e2e", "tour.script")
TIMEOUT = 120
TRIALS_PER_FOLDER = 6
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
PNG_END = b"\x00\x00\x00\x00IEND\xaeB`\x82"


def is_picture_event(event):
    return event["ev"] == "file" or (event["ev"] == "host" and event.get("method") == "Share")


def gallery_of(work):
    return os.path.join(work, "pictures", "Shellbright")


def broken_pictures(gallery):
    """Names in the gallery that a viewer would list but that are not a whole PNG."""
    broken = []
    if not os.path.isdir(gallery):
        return broken
    for name in sorted(os.listdir(gallery)):
        if name.startswith("."):
            continue
        with open(os.path.join(gallery, name), "rb") as f:
            data = f.read()
        if not (data.startswith(PNG_SIGNATURE) and data.endswith(PNG_END)):
            broken.append("%s (%d bytes)" % (name, len(data)))
    return broken


def leftovers(data_dir, gallery):
    """What killed saves and copies left: temporary pictures and part files."""
    found = [n for n in os.listdir(data_dir) if ".png.tmp" in n]
    if os.path.isdir(gallery):
        found += [n for n in os.listdir(gallery) if n.startswith(".shellbright-copy-")]
    return found


def tour_without_pictures():
    with open(TOUR) as f:
        return "".join(line for line in f if line.split()[:1] not in (["shot"], ["dump"], ["globals"]))


class Trial:
    """One run of the game, killed (or not) at the chosen moment; returns the log lines seen."""

    def __init__(self, program, script, data_dir, fifo):
        self.program, self.script, self.data_dir, self.fifo = program, script, data_dir, fifo
        self.gallery = gallery_of(os.path.dirname(data_dir))

    def play(self, kill_at_store_event=None, delay_after=0.0, kill_after_start=None,
             kill_at_picture_event=None):
        os.mkfifo(self.fifo)
        # Our own write end keeps the pipe from reading as ended before the game opens it.
        reader = os.open(self.fifo, os.O_RDONLY | os.O_NONBLOCK)
        keeper = os.open(self.fifo, os.O_WRONLY | os.O_NONBLOCK)
        stderr = tempfile.TemporaryFile()
        watch = FileWatch([self.data_dir, self.gallery])
        proc = subprocess.Popen([self.program, "--headless", "--script", "-", "--data-dir",
                                 self.data_dir, "--log", self.fifo, "--seed", "1", "--gallery-root",
                                 os.path.join(os.path.dirname(self.data_dir), "pictures")],
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=stderr)
        feeder = threading.Thread(target=self._feed, args=(proc,), daemon=True)
        feeder.start()
        started = time.monotonic()
        lines, pending, store_events, picture_events, killed = [], b"", 0, 0, False
        deadline = started + TIMEOUT
        try:
            while True:
                wait = 0.05
                if kill_after_start is not None:
                    wait = max(0.0, min(wait, started + kill_after_start - time.monotonic()))
                ready, _, _ = select.select([reader], [], [], wait)
                if ready:
                    chunk = os.read(reader, 65536)
                    pending += chunk
                    *complete, pending = pending.split(b"\n")
                    for raw in complete:
                        event = json.loads(raw)
                        lines.append(event)
                        if event["ev"] == "store":
                            store_events += 1
                            if store_events == kill_at_store_event:
                                spin_until(time.perf_counter() + delay_after)
                                killed = kill(proc)
                                break
                        if is_picture_event(event):
                            picture_events += 1
                            if picture_events == kill_at_picture_event:
                                watch.drain()
                                watch.wait(2.0)
                                spin_until(time.perf_counter() + delay_after)
                                killed = kill(proc)
                                break
                if killed:
                    break
                if kill_after_start is not None and time.monotonic() >= started + kill_after_start:
                    killed = kill(proc)
                    break
                if proc.poll() is not None and not ready:
                    break
                if time.monotonic() > deadline:
                    kill(proc)
                    raise RuntimeError("the game did not finish in %d s" % TIMEOUT)
            proc.wait(timeout=TIMEOUT)
            # What the game wrote before it died is still in the pipe.
            while select.select([reader], [], [], 0)[0]:
                chunk = os.read(reader, 65536)
                if not chunk:
                    break
                pending += chunk
            *complete, _ = pending.split(b"\n")
            lines += [json.loads(raw) for raw in complete]
        finally:
            watch.close()
            os.close(reader)
            os.close(keeper)
            os.unlink(self.fifo)
            feeder.join(timeout=TIMEOUT)
        stderr.seek(0)
        return lines, killed, proc.returncode, stderr.read().decode(errors="replace")

    def _feed(self, proc):
        try:
            proc.stdin.write(self.script.encode())
            proc.stdin.close()
        except (BrokenPipeError, OSError):
            pass


class FileWatch:
    """Wakes as a file is made in one of the folders (inotify), so that a kill lands while a
    picture is being written; where inotify is missing it polls the folders instead."""
    IN_CREATE, IN_NONBLOCK = 0x100, 0o4000

    def __init__(self, folders):
        self.folders = [f for f in folders if os.path.isdir(f)]
        self.fd = -1
        try:
            libc = ctypes.CDLL(None, use_errno=True)
            self.fd = libc.inotify_init1(self.IN_NONBLOCK)
            for f in self.folders:
                libc.inotify_add_watch(self.fd, f.encode(), self.IN_CREATE)
        except (AttributeError, OSError):
            self.fd = -1

    def drain(self):
        if self.fd >= 0:
            while select.select([self.fd], [], [], 0)[0]:
                os.read(self.fd, 65536)

    def wait(self, seconds):
        if self.fd >= 0:
            select.select([self.fd], [], [], seconds)
            return
        names = lambda: {(f, n) for f in self.folders for n in os.listdir(f)}
        before, deadline = names(), time.perf_counter() + seconds
        while time.perf_counter() < deadline and not names() - before:
            pass

    def close(self):
        if self.fd >= 0:
            os.close(self.fd)


def spin_until(moment):
    while time.perf_counter() < moment:
        pass


def kill(proc):
    if proc.poll() is not None:
        return False
    os.kill(proc.pid, signal.SIGKILL)
    return True


def flushed_values(lines):
    """The values the log reported durable, and every value set since then, by key."""
    durable, pending = {}, {}
    for event in lines:
        if event["ev"] != "store":
            continue
        if event["op"] == "set":
            pending.setdefault(event["key"], []).append(event["value"])
        elif event["op"] == "flush":
            for key, values in pending.items():
                durable[key] = values[-1]
            pending = {}
    return durable, pending


def read_store(program, data_dir):
    """The store as --dump-store prints it and as SQLite itself reads it; a list of faults."""
    faults = []
    done = subprocess.run([program, "--dump-store", "--data-dir", data_dir], capture_output=True,
                          text=True, timeout=TIMEOUT)
    dumped = {}
    if done.returncode != 0:
        faults.append("--dump-store exited %d: %s" % (done.returncode, done.stderr.strip()))
    else:
        for line in done.stdout.splitlines():
            key, _, value = line.partition("\t")
            dumped[key] = int(value)
    path = os.path.join(data_dir, "store.sqlite3")
    direct = {}
    if os.path.exists(path):
        db = sqlite3.connect(path)
        try:
            verdict = db.execute("PRAGMA integrity_check").fetchall()
            if verdict != [("ok",)]:
                faults.append("integrity check: %r" % verdict)
            tables = {row[0] for row in db.execute("SELECT name FROM sqlite_master")}
            if "entries" in tables:
                direct = dict(db.execute("SELECT key, value FROM entries"))
        finally:
            db.close()
    if done.returncode == 0 and dumped != direct:
        faults.append("--dump-store printed %d entries, the file holds %d" % (len(dumped), len(direct)))
    damaged = [n for n in os.listdir(data_dir) if ".damaged-" in n]
    if damaged:
        faults.append("the game moved a store aside as damaged: %s" % damaged)
    return (dumped if done.returncode == 0 else direct), faults


class Chain:
    """A run of trials in data folders of their own, each folder living a few trials."""

    def __init__(self, args, script, work, number, rng, calibration):
        self.args, self.script, self.work, self.number = args, script, work, number
        self.rng, self.calibration = rng, calibration
        self.folder, self.trials_in_folder, self.known, self.folders = None, 0, {}, 0
        self.results = []

    def next_folder(self):
        self.folders += 1
        self.folder = os.path.join(self.work, "chain%d-%d" % (self.number, self.folders))
        os.makedirs(self.folder)
        self.trials_in_folder, self.known = 0, {}

    def trial(self):
        if self.folder is None or self.trials_in_folder >= TRIALS_PER_FOLDER:
            self.next_folder()
        fresh = self.trials_in_folder == 0
        self.trials_in_folder += 1
        events, pictures, seconds = self.calibration["fresh" if fresh else "seeded"]
        kinds = ["event", "event", "picture"]
        how = self.rng.choice(kinds + ["jitter", "anytime"]) if self.args.anytime else self.rng.choice(kinds)
        plan = {"kill_at_store_event": self.rng.randint(1, events)}
        if how == "jitter":
            plan["delay_after"] = self.rng.uniform(0, 0.003)
        elif how == "anytime":
            plan = {"kill_after_start": self.rng.uniform(0, seconds)}
        elif how == "picture" and pictures:
            # As the file of a save or of a gallery copy appears, or a moment later.
            plan = {"kill_at_picture_event": self.rng.randint(1, pictures),
                    "delay_after": self.rng.choice([0, self.rng.uniform(0, 0.002)])}
        fifo = os.path.join(self.work, "log%d.fifo" % self.number)
        lines, killed, code, stderr = Trial(self.args.program, self.script, self.folder, fifo).play(**plan)
        durable, pending = flushed_values(lines)
        stored, faults = read_store(self.args.program, self.folder)
        if not killed and code != 0:
            faults.append("the game exited %d: %s" % (code, stderr.strip()))
        for name in broken_pictures(gallery_of(self.work)):
            faults.append("a broken picture in the gallery: %s" % name)
        # A value stays as flushed, or becomes one set after it whose commit the kill overtook.
        expected = dict(self.known)
        expected.update(durable)
        for key, value in expected.items():
            allowed = [value] + pending.get(key, [])
            if stored.get(key) not in allowed:
                faults.append("%s is %r, flushed as %r" % (key, stored.get(key), value))
        self.known = stored
        last = [e for e in lines if e["ev"] == "store"][-1:]
        moment = "before any store event" if not last else (
            "after a flush" if last[0]["op"] == "flush" else "between a set and its flush")
        if killed and "kill_at_picture_event" in plan:
            moment = "while a picture is written or copied"
        self.results.append({"folder": self.folder, "plan": plan, "killed": killed, "moment": moment,
                             "store_events": sum(e["ev"] == "store" for e in lines), "faults": faults})

    def start_again(self, folder):
        """One more start, not killed, after which nothing a killed write left may remain."""
        fifo = os.path.join(self.work, "log%d.fifo" % self.number)
        _, _, code, stderr = Trial(self.args.program, "wait 0.1\n", folder, fifo).play()
        faults = [] if code == 0 else ["the game exited %d: %s" % (code, stderr.strip())]
        faults += ["left after the next start: %s" % n for n in leftovers(folder, gallery_of(self.work))]
        return faults


def calibrate(program, script, work):
    """Store events and seconds of one whole run on a fresh folder and then on a seeded one."""
    folder = os.path.join(work, "calibration")
    os.makedirs(folder)
    out = {}
    for name in ("fresh", "seeded"):
        started = time.monotonic()
        lines, _, code, stderr = Trial(program, script, folder, os.path.join(work, "cal.fifo")).play()
        if code != 0:
            raise RuntimeError("an unkilled run exited %d: %s" % (code, stderr))
        out[name] = (sum(e["ev"] == "store" for e in lines), sum(map(is_picture_event, lines)),
                     time.monotonic() - started)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--anytime", action="store_true",
                        help="also kill at random times and a few microseconds after an event")
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    if os.path.exists(args.work):
        subprocess.run(["rm", "-rf", args.work], check=True)
    os.makedirs(args.work)
    script = tour_without_pictures()
    calibration = calibrate(args.program, script, args.work)
    chains = [Chain(args, script, args.work, n, random.Random(args.seed * 1000 + n), calibration)
              for n in range(args.jobs)]

    def work(chain, count):
        for _ in range(count):
            chain.trial()

    threads = [threading.Thread(target=work, args=(c, args.kills // args.jobs + (n < args.kills % args.jobs)))
               for n, c in enumerate(chains)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    results = [r for c in chains for r in c.results]
    trials = list(results)
    for chain in chains:
        for folder in sorted({r["folder"] for r in chain.results}):
            faults = chain.start_again(folder)
            if faults:
                results.append({"folder": folder, "plan": "start again", "killed": False,
                                "moment": "", "store_events": 0, "faults": faults})
    failed = [r for r in results if r["faults"]]
    moments = {}
    for r in results:
        if r["killed"]:
            moments[r["moment"]] = moments.get(r["moment"], 0) + 1
    print("kill_store: %d trials, %d killed, %d ran to the end; calibration %s" % (
        len(trials), sum(r["killed"] for r in trials), sum(not r["killed"] for r in trials),
        calibration))
    print("killed: " + ", ".join("%s %d" % kv for kv in sorted(moments.items())))
    folders = sum(len({r["folder"] for r in c.results}) for c in chains)
    print("started again: %d folders, %d with faults" % (folders, len(results) - len(trials)))
    for r in failed[:20]:
        print("FAULT in %s (%s, killed %s, %d store events): %s" % (
            r["folder"], r["plan"], r["moment"], r["store_events"], "; ".join(r["faults"])))
    print("result: %s" % ("ok" if not failed else "%d trials with faults" % len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
