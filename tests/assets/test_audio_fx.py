#!/usr/bin/env python3
"""Checks the built sounds, particle files and skeletons.

    python3 tests/assets/test_audio_fx.py ASSET_DIR

Sounds must decode with sox and have a sensible length and level; loops must
not jump in level where they wrap. Particle files must parse and carry what the
engine reads. Skeletons must reference only atlas regions that exist, regions
must lie on their page, and animations must loop without a jump.
"""

import array
import base64
import gzip
import json
import math
import os
import plistlib
import subprocess
import sys
import unittest

from pngread import png_size, read_png

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "build", "assets")

RATE = 44100
LOOPS = {"BG_Sound.mp3", "Scrubber.mp3", "Shower.mp3", "towel_rub.mp3", "Steam.mp3", "magicsound.mp3",
         "bubbelsound.mp3", "TickingClock.mp3"}
STEADY_LOOPS = LOOPS - {"BG_Sound.mp3", "TickingClock.mp3"}
# sox's mp3 decoder (libmad) outputs the tag frame and its own delay before the first real sample
TAG_FRAME, DECODER_DELAY = 1152, 529


def listing(folder):
    with open(os.path.join(ROOT, "assets", folder, "files.tsv")) as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def decode(path):
    """Mono 16-bit samples at 44.1 kHz, as sox decodes the file."""
    done = subprocess.run(["sox", path, "-t", "s16", "-r", str(RATE), "-c", "1", "-"], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"sox cannot decode {path}: {done.stderr.decode(errors='replace')}")
    samples = array.array("h")
    samples.frombytes(done.stdout)
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


def content_start(path):
    """Index of the first real sample in sox's decoding, from the encoder delay in the LAME tag."""
    with open(path, "rb") as f:
        head = f.read(4096)
    at = head.find(b"LAME")
    if at < 0 or head.find(b"Info") < 0 and head.find(b"Xing") < 0:
        return DECODER_DELAY
    b = head[at + 21:at + 24]
    return TAG_FRAME + ((b[0] << 4) | (b[1] >> 4)) + DECODER_DELAY


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples))) / 32768.0


def sox_info(path, flag):
    return subprocess.run(["sox", "--i", flag, path], capture_output=True, text=True, timeout=30).stdout.strip()


class Sounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = [row[0] for row in listing("audio")]
        cls.samples = {n: decode(os.path.join(ASSETS, n)) for n in cls.names}

    def test_listing_is_current(self):
        out = subprocess.run([os.path.join(ROOT, "assets", "audio", "build"), "--list"], capture_output=True,
                             text=True, timeout=60).stdout
        with open(os.path.join(ROOT, "assets", "audio", "files.tsv")) as f:
            self.assertEqual(out, f.read(), "run assets/audio/build --list > assets/audio/files.tsv")

    def test_every_sound_is_mp3_of_sensible_length_and_level(self):
        for name in self.names:
            with self.subTest(name):
                path = os.path.join(ASSETS, name)
                with open(path, "rb") as f:
                    head = f.read(3)
                self.assertTrue(head == b"ID3" or head[0] == 0xFF, "not an MP3 stream")
                self.assertEqual(sox_info(path, "-r"), str(RATE))
                seconds = len(self.samples[name]) / RATE
                if name == "BG_Sound.mp3":
                    low, high = 15.0, 60.0
                elif name.startswith("vocal_"):
                    low, high = 0.5, 3.0
                elif name in LOOPS:
                    low, high = 0.9, 5.0
                else:
                    low, high = 0.08, 2.0
                self.assertTrue(low <= seconds <= high, f"{seconds:.2f} s not in [{low}, {high}]")
                peak = max(abs(min(self.samples[name])), max(self.samples[name])) / 32768.0
                self.assertTrue(0.25 <= peak <= 0.98, f"peak {peak:.2f}: too quiet or clipping")
                self.assertGreater(rms(self.samples[name]), 0.03, "almost silent")

    def test_music_is_stereo_and_voices_differ(self):
        self.assertEqual(sox_info(os.path.join(ASSETS, "BG_Sound.mp3"), "-c"), "2")
        voices = [bytes(self.samples[f"vocal_{i}.mp3"]) for i in range(1, 7)]
        self.assertEqual(len(set(voices)), 6)

    def test_loops_have_no_step_at_the_seam(self):
        # The decoder drops the last few hundred samples, so the seam is judged by its level: going from
        # the last 20 ms back to the first must change the level no more than neighbouring 20 ms inside do.
        window = RATE // 50
        for name in sorted(STEADY_LOOPS | {"BG_Sound.mp3"}):
            with self.subTest(name):
                s = self.samples[name]
                start = content_start(os.path.join(ASSETS, name))
                levels = [rms(s[i:i + window]) for i in range(start, len(s) - window + 1, window)]
                first, last = levels[0], rms(s[len(s) - window:])
                self.assertGreater(min(first, last), 0.005, "the seam falls into silence")
                seam = max(first, last) / min(first, last)
                inside = sorted(max(a, b) / max(min(a, b), 1e-6) for a, b in zip(levels, levels[1:]))
                typical = inside[int(len(inside) * 0.95)]
                self.assertLess(seam, max(1.5, typical * 1.5), f"level jumps at the seam: {last:.3f} -> {first:.3f}")

    def test_ticking_loop_lasts_one_tick_tock(self):
        s = self.samples["TickingClock.mp3"]
        self.assertAlmostEqual(len(s) / RATE, 1.0, delta=0.1)
        # two clicks: loud 10 ms windows in the first and second half, quiet between
        window = RATE // 100
        levels = [rms(s[i:i + window]) for i in range(0, len(s) - window, window)]
        loud = [i for i, v in enumerate(levels) if v > max(levels) * 0.3]
        self.assertTrue(any(i < 20 for i in loud) and any(45 <= i < 70 for i in loud), loud)


ENGINE_KEYS = ["emitterType", "maxParticles", "duration", "particleLifespan", "particleLifespanVariance", "angle",
               "angleVariance", "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize",
               "startParticleSizeVariance", "finishParticleSize", "finishParticleSizeVariance", "rotationStart",
               "rotationStartVariance", "rotationEnd", "rotationEndVariance", "blendFuncSource",
               "blendFuncDestination", "textureFileName"]
ENGINE_KEYS += [f"{p}{c}" for p in ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
                for c in ("Red", "Green", "Blue", "Alpha")]
GRAVITY_KEYS = ["gravityx", "gravityy", "speed", "speedVariance", "radialAcceleration", "radialAccelVariance",
                "tangentialAcceleration", "tangentialAccelVariance"]
RADIAL_KEYS = ["maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
               "rotatePerSecondVariance"]
BLEND_FACTORS = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775}


class Particles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rows = listing("fx")
        cls.names = [r[0] for r in rows if r[1] == "particle"]
        cls.textures = [r[0] for r in rows if r[0].startswith("fx_")]
        cls.effects = {}
        for name in cls.names:
            with open(os.path.join(ASSETS, name), "rb") as f:
                cls.effects[name] = plistlib.load(f)

    def test_listing_is_current(self):
        out = subprocess.run([os.path.join(ROOT, "assets", "fx", "build"), "--list"], capture_output=True,
                             text=True, timeout=60).stdout
        with open(os.path.join(ROOT, "assets", "fx", "files.tsv")) as f:
            self.assertEqual(out, f.read(), "run assets/fx/build --list > assets/fx/files.tsv")

    def test_every_effect_has_what_the_engine_reads(self):
        for name, p in self.effects.items():
            with self.subTest(name):
                mode = int(p["emitterType"])
                self.assertIn(mode, (0, 1))
                for key in ENGINE_KEYS + (GRAVITY_KEYS if mode == 0 else RADIAL_KEYS):
                    self.assertIn(key, p)
                    if key != "textureFileName":
                        self.assertIsInstance(p[key], (int, float), key)
                self.assertGreater(p["maxParticles"], 0)
                self.assertTrue(p["duration"] == -1 or p["duration"] > 0)
                self.assertIn(p["blendFuncSource"], BLEND_FACTORS)
                self.assertIn(p["blendFuncDestination"], BLEND_FACTORS)
                for key, value in p.items():
                    if key.startswith(("startColor", "finishColor")) and "Variance" not in key:
                        self.assertTrue(0.0 <= value <= 1.0, key)

    def test_effects_are_calm_and_bursts_are_visible(self):
        for name, p in self.effects.items():
            with self.subTest(name):
                life = p["particleLifespan"]
                self.assertGreaterEqual(life - p["particleLifespanVariance"], 0.3, "particles that blink")
                rate = p["maxParticles"] / life
                self.assertLessEqual(rate, 200)
                if p["duration"] > 0:
                    self.assertGreaterEqual(rate * p["duration"], 5, "a burst of hardly any particles")
                if p["duration"] == -1:
                    self.assertLessEqual(p["maxParticles"], 100, "a running emitter this large slows the frame")

    def test_textures_resolve_and_are_square_pngs(self):
        embedded = 0
        used = set()
        for name, p in self.effects.items():
            with self.subTest(name):
                loaded = False
                if p["textureFileName"]:
                    path = os.path.join(ASSETS, p["textureFileName"])
                    w, h = png_size(path)
                    self.assertEqual(w, h)
                    used.add(p["textureFileName"])
                    loaded = True
                if p.get("textureImageData"):
                    image = gzip.decompress(base64.b64decode(p["textureImageData"]))
                    self.assertEqual(image[:8], b"\x89PNG\r\n\x1a\n")
                    embedded += 1
                    loaded = True
                self.assertTrue(loaded, "no texture")
        self.assertGreaterEqual(embedded, 1, "no effect embeds its texture")
        self.assertTrue(any(not p["textureFileName"] for p in self.effects.values()),
                        "no effect relies on its embedded texture alone")
        self.assertEqual(set(self.textures) - used, set(), "textures that no effect uses")


def read_atlas(path):
    """{region: (page, x, y, w, h)}, {page: (w, h)} from the older or the newer atlas form."""
    regions, pages, page, region, expect_page = {}, {}, None, None, True
    with open(path) as f:
        for raw in f:
            line = raw.strip()
            if not line:
                expect_page, region = True, None
            elif ":" not in line:
                if expect_page:
                    page, expect_page = line, False
                    pages[page] = None
                else:
                    region = line
                    regions[region] = {"page": page}
            else:
                key, value = (s.strip() for s in line.split(":", 1))
                if region is None:
                    if key == "size":
                        pages[page] = tuple(int(v) for v in value.split(","))
                else:
                    regions[region][key] = [v.strip() for v in value.split(",")]
    out = {}
    for name, r in regions.items():
        assert r.get("rotate", ["false"])[0] == "false", f"{name}: rotated regions are not expected here"
        if "bounds" in r:
            x, y, w, h = (int(v) for v in r["bounds"])
        else:
            (x, y), (w, h) = [int(v) for v in r["xy"]], [int(v) for v in r["size"]]
        out[name] = (r["page"], x, y, w, h)
    return out, pages


def mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3], a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def local(x, y, rotation, sx, sy):
    r = math.radians(rotation)
    return (math.cos(r) * sx, math.sin(r) * sx, -math.sin(r) * sy, math.cos(r) * sy, x, y)


def setup_boxes(doc, node):
    """{slot: (xmin, ymin, xmax, ymax)} of each setup attachment on screen, node = (x, y, sx, sy)."""
    world = {}
    for bone in doc["bones"]:
        m = local(bone.get("x", 0), bone.get("y", 0), bone.get("rotation", 0), bone.get("scaleX", 1),
                  bone.get("scaleY", 1))
        world[bone["name"]] = mul(world[bone["parent"]], m) if "parent" in bone else m
    place = (node[2], 0, 0, node[3], node[0], node[1])
    skin = next(s["attachments"] for s in doc["skins"] if s["name"] == "default")
    boxes = {}
    for slot in doc["slots"]:
        att = skin[slot["name"]][slot["attachment"]]
        m = mul(place, mul(world[slot["bone"]], local(att.get("x", 0), att.get("y", 0), att.get("rotation", 0),
                                                      att.get("scaleX", 1), att.get("scaleY", 1))))
        w, h = att["width"] / 2, att["height"] / 2
        pts = [(m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]) for x in (-w, w) for y in (-h, h)]
        boxes[slot["name"]] = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts),
                               max(p[1] for p in pts))
    return boxes


def union(boxes):
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


class Skeletons(unittest.TestCase):
    SKELETONS = {"Loading": "Loading", "clock": "Idle"}

    def load(self, name):
        with open(os.path.join(ASSETS, name + ".json")) as f:
            doc = json.load(f)
        regions, pages = read_atlas(os.path.join(ASSETS, name + ".atlas"))
        return doc, regions, pages

    def test_json_is_the_3_8_form_with_the_named_animation(self):
        for name, animation in self.SKELETONS.items():
            with self.subTest(name):
                doc, _, _ = self.load(name)
                self.assertEqual(doc["skeleton"]["spine"], "3.8.99")
                self.assertIsInstance(doc["skins"], list)
                self.assertIn("default", [s["name"] for s in doc["skins"]])
                self.assertIn(animation, doc["animations"])

    def test_references_resolve(self):
        for name in self.SKELETONS:
            with self.subTest(name):
                doc, regions, _ = self.load(name)
                seen = set()
                for i, bone in enumerate(doc["bones"]):
                    if i == 0:
                        self.assertNotIn("parent", bone, "the root comes first")
                    else:
                        self.assertIn(bone.get("parent"), seen, f"{bone['name']}: parent after child")
                    seen.add(bone["name"])
                slots = {s["name"] for s in doc["slots"]}
                skin = next(s["attachments"] for s in doc["skins"] if s["name"] == "default")
                for slot in doc["slots"]:
                    self.assertIn(slot["bone"], seen)
                    if "attachment" in slot:
                        self.assertIn(slot["attachment"], skin.get(slot["name"], {}), slot["name"])
                for slot_name, atts in skin.items():
                    self.assertIn(slot_name, slots)
                    for key, att in atts.items():
                        self.assertEqual(att.get("type", "region"), "region")
                        self.assertIn(att.get("path", att.get("name", key)), regions, f"{slot_name}/{key}")
                for anim in doc["animations"].values():
                    self.assertLessEqual(set(anim.get("bones", {})), seen)
                    self.assertLessEqual(set(anim.get("slots", {})), slots)

    def test_regions_fit_their_page_without_overlap_and_are_drawn(self):
        for name in self.SKELETONS:
            with self.subTest(name):
                _, regions, pages = self.load(name)
                self.assertEqual(len(pages), 1)
                for page, size in pages.items():
                    self.assertEqual(png_size(os.path.join(ASSETS, page)), size)
                    picture = read_png(os.path.join(ASSETS, page))
                alpha = picture.rgba[3::4]
                rects = sorted(regions.items())
                for region, (page, x, y, w, h) in rects:
                    pw, ph = pages[page]
                    self.assertTrue(0 <= x and 0 <= y and x + w <= pw and y + h <= ph, f"{region} leaves its page")
                    covered = sum(1 for row in range(y, y + h)
                                  for v in alpha[row * picture.width + x:row * picture.width + x + w] if v > 32)
                    self.assertGreater(covered, w * h * 0.05, f"{region} is almost empty")
                for i, (a, (_, ax, ay, aw, ah)) in enumerate(rects):
                    for b, (_, bx, by, bw, bh) in rects[i + 1:]:
                        apart = ax + aw <= bx or bx + bw <= ax or ay + ah <= by or by + bh <= ay
                        self.assertTrue(apart, f"{a} overlaps {b}")

    def test_animations_loop_without_a_jump(self):
        for name, animation in self.SKELETONS.items():
            with self.subTest(name):
                doc, _, _ = self.load(name)
                anim = doc["animations"][animation]
                timelines = [(b, k, f) for b, tls in anim.get("bones", {}).items() for k, f in tls.items()]
                length = max(f[-1].get("time", 0) for _, _, f in timelines)
                self.assertGreater(length, 0.5)
                for bone, kind, frames in timelines:
                    times = [f.get("time", 0) for f in frames]
                    self.assertEqual(times, sorted(times), f"{bone} {kind}: keys out of order")
                    self.assertEqual(times[0], 0, f"{bone} {kind}")
                    self.assertAlmostEqual(times[-1], length, msg=f"{bone} {kind} ends early")
                    if kind == "rotate":
                        turn = (frames[-1]["angle"] - frames[0]["angle"]) % 360
                        self.assertAlmostEqual(min(turn, 360 - turn), 0, places=2, msg=f"{bone} rotate")
                    else:
                        for axis in ("x", "y"):
                            self.assertAlmostEqual(frames[-1].get(axis, 0), frames[0].get(axis, 0), places=2,
                                                   msg=f"{bone} {kind}.{axis}")

    def test_loading_fills_the_screen_as_placed(self):
        doc, _, _ = self.load("Loading")
        boxes = setup_boxes(doc, (0, 0, 1.2, 1.0))
        covering = [s for s, b in boxes.items() if b[0] <= 0.5 and b[1] <= 0.5 and b[2] >= 767.5 and b[3] >= 1023.5]
        self.assertTrue(covering, "no backdrop covers the 768 x 1024 screen")
        others = union([b for s, b in boxes.items() if s not in covering])
        self.assertTrue(-60 <= others[0] and others[2] <= 828, f"pieces fall far off the sides: {others}")

    def test_clock_hides_above_the_screen_and_stands_inside_it(self):
        doc, _, _ = self.load("clock")
        box = union(setup_boxes(doc, (375, 1050, 1.0, 1.0)).values())
        self.assertGreaterEqual(box[1], 1024 - 1, f"clock shows at its start position: {box}")
        box = union(setup_boxes(doc, (375, 312, 1.0, 1.0)).values())
        self.assertTrue(0 <= box[0] and box[2] <= 768 and 0 <= box[1] and box[3] <= 1024, box)
        self.assertTrue(250 <= box[2] - box[0] and 300 <= box[3] - box[1], f"too small to read: {box}")


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        ASSETS = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
