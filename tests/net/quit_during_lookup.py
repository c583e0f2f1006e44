#!/usr/bin/env python3
"""Quits the real game while its requests wait on a name server that never answers, and checks
that it exits at once, with its last store flush done.

usage: quit_during_lookup.py SHELLBRIGHT WORK_DIR

Runs itself again inside a user, mount and network namespace of its own (unshare -rmn): there
the loopback is the only network, /etc/resolv.conf names 127.0.0.1 with long timeouts, and a
UDP socket on port 53 takes every question and answers none. The game plays to the title (whose
promotion icon asks the server, by a name that only that name server could resolve), and the
script ends. Exits 77 (skipped) where the namespaces cannot be made.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
# The game exits within this much of the quit; the name server would hold it for 30 s × 3.
EXIT_LIMIT = 3.0


def inside(program, work):
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    resolv = os.path.join(work, "resolv.conf")
    with open(resolv, "w") as f:
        f.write("nameserver 127.0.0.1\noptions timeout:30 attempts:3\n")
    subprocess.run(["mount", "--bind", resolv, "/etc/resolv.conf"], check=True)
    silent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    silent.bind(("127.0.0.1", 53))
    config = os.path.join(work, "silent.conf")
    with open(config, "w") as f:
        f.write("promo_server = http://promo.shellbright.test\n"
                "probe_url = http://probe.shellbright.test/\n")
    log = os.path.join(work, "events.jsonl")
    game = subprocess.Popen([program, "--headless", "--script", "-", "--data-dir",
                             os.path.join(work, "data"), "--gallery-root", os.path.join(work, "pictures"),
                             "--config", config, "--log", log],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    # Through the loading screen to the title, where the promotion icon starts asking.
    game.stdin.write("wait 9\n")
    game.stdin.flush()
    answer = game.stdout.readline().strip()
    if answer != "ok":
        print("the game answered %r to the wait" % answer)
        game.kill()
        return 1
    # Let a look-up reach the silent server before the quit.
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        silent.settimeout(0.1)
        try:
            silent.recvfrom(4096)
            break
        except socket.timeout:
            pass
    else:
        print("no name look-up reached the silent server")
        game.kill()
        return 1
    quit_at = time.monotonic()
    game.stdin.close()
    try:
        game.wait(timeout=120)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
    took = time.monotonic() - quit_at
    with open(log) as f:
        events = [json.loads(line) for line in f if line.strip()]
    http = [e for e in events if e["ev"] == "http"]
    stores = [e for e in events if e["ev"] == "store" and e["op"] != "set"]
    print("quit_during_lookup: exited %.3f s after the quit (code %s), %d requests asked, last store "
          "event %s" % (took, game.returncode, len(http), stores[-1]["op"] if stores else None))
    faults = []
    if took > EXIT_LIMIT:
        faults.append("the game took %.1f s to exit" % took)
    if game.returncode != 0:
        faults.append("the game exited %s" % game.returncode)
    if not http:
        faults.append("the game asked nothing of the network")
    if not stores or stores[-1]["op"] != "flush":
        faults.append("the store's last flush is not in the log")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


def main():
    program, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if len(sys.argv) > 3 and sys.argv[3] == "--inside":
        return inside(program, work)
    if not shutil.which("unshare") or not shutil.which("ip"):
        print("skipped: no unshare or ip")
        return SKIP
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    probe = subprocess.run(["unshare", "-rmn", "true"], capture_output=True)
    if probe.returncode != 0:
        print("skipped: cannot make namespaces here: %s" % probe.stderr.decode().strip())
        return SKIP
    return subprocess.run(["unshare", "-rmn", sys.executable, os.path.abspath(__file__), program,
                           work, "--inside"]).returncode


if __name__ == "__main__":
    sys.exit(main())
