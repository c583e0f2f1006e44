"""Recipes for every sound the game plays, as sox / espeak-ng / lame commands.

Nothing here is sampled: each sound is synthesised by sox from tones and noise,
or spoken by espeak-ng and dressed by sox. `recipes()` returns one Sound per
file; the builder runs its commands in a scratch folder and encodes the last
one's "out.wav" with lame.

Looping sounds are rendered longer than their loop and the overhang is mixed
back onto the start ("wrap"), so the wave and its reverb run on across the seam
without a step. Every sox call runs with -R so the same recipe gives the same
bytes.
"""

import random
from dataclasses import dataclass, field

RATE = "44100"
SOX = ["sox", "-R"]
WAV = ["-r", RATE, "-b", "16"]


@dataclass
class Sound:
    name: str
    what: str
    commands: list
    loop: bool = False
    stereo: bool = False
    lame: list = field(default_factory=list)


# Pitches by name so the tunes read like music.
_SEMITONE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(note):
    """'A4' -> 440.0; sharps as 'F#5'."""
    letter, rest = note[0], note[1:]
    step = _SEMITONE[letter]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    octave = int(rest)
    return round(440.0 * 2 ** ((step + 12 * (octave - 4)) / 12.0), 2)


def silence(seconds):
    return ["synth", f"{seconds:.4f}", "sine", "0", "vol", "0"]


def chain(*segments):
    """Effect chains joined with ':' play one after another from a null input."""
    out = []
    for seg in segments:
        if out:
            out.append(":")
        out.extend(seg)
    return out


def render(target, segments, channels=1):
    return SOX + ["-c", str(channels), "-n"] + WAV + ["-c", "1", target] + chain(*segments)


def mix(target, parts, effects=()):
    """Mix (volume, file) parts at their own levels, then apply effects."""
    cmd = SOX + (["-m"] if len(parts) > 1 else [])
    for vol, name in parts:
        cmd += ["-v", f"{vol}", name]
    return cmd + WAV + [target] + list(effects)


def process(source, target, effects, channels=None):
    opts = WAV + (["-c", str(channels)] if channels else [])
    return SOX + [source] + opts + [target] + list(effects)


def wrap(source, loop_seconds, overlap=None, target="out.wav", finish=("gain", "-n", "-2")):
    """Fold everything after loop_seconds back onto the start.

    Without `overlap` the overhang is simply added: right for material that starts
    from silence (a tune, ticks), whose reverb tail then rings on into the start.
    With it, a steady sound crossfades (equal power) from its overhang into its
    start over `overlap` seconds, so the level does not bump at the seam.
    """
    head = ["trim", "0", f"{loop_seconds}"]
    tail = ["trim", f"{loop_seconds}"]
    if overlap:
        head += ["fade", "q", f"{overlap}"]
        tail += ["trim", "0", f"{overlap}", "fade", "q", "0", f"{overlap}", f"{overlap}"]
    return [
        SOX + [source, "head.wav"] + head,
        SOX + [source, "tail.wav"] + tail,
        SOX + ["-m", "-v", "1", "head.wav", "-v", "1", "tail.wav"] + WAV + [target] + list(finish),
    ]


def rotate(source, loop_seconds, lead, target="out.wav"):
    """Start a seamless loop `lead` seconds before its end: the seam moves, nothing else."""
    cut = f"{loop_seconds - lead:.4f}"
    return [
        SOX + [source, "late.wav", "trim", cut],
        SOX + [source, "early.wav", "trim", "0", cut],
        SOX + ["late.wav", "early.wav", target],
    ]


def pluck(note, beats, beat, level=1.0):
    seconds = beats * beat
    return ["synth", f"{seconds:.4f}", "pluck", f"{hz(note)}", "vol", f"{level}",
            "fade", "p", "0.004", f"{seconds:.4f}", f"{min(seconds * 0.6, 0.35):.4f}"]


def phrase(notes, beat, level=1.0):
    """'E5:1 G5:0.5 R:1' -> plucked segments; R is a rest."""
    segs = []
    for token in notes.split():
        pitch, beats = token.split(":")
        beats = float(beats)
        segs.append(silence(beats * beat) if pitch == "R" else pluck(pitch, beats, beat, level))
    return segs


def blip(start_hz, end_hz, seconds, level):
    """A bubble: a quick upward sine glide that dies away."""
    return ["synth", f"{seconds:.4f}", "sine", f"{start_hz}:{end_hz}", "vol", f"{level}",
            "fade", "q", "0.003", f"{seconds:.4f}", f"{seconds * 0.7:.4f}"]


def bubble_track(rng, total, count, low=350, high=900, level=0.6):
    """`count` bubbles at random moments inside `total` seconds."""
    times = sorted(rng.uniform(0.1, total - 0.4) for _ in range(count))
    segs, now = [], 0.0
    for t in times:
        if t < now:
            continue
        segs.append(silence(t - now))
        dur = rng.uniform(0.05, 0.12)
        f0 = rng.uniform(low, high)
        segs.append(blip(round(f0), round(f0 * rng.uniform(1.8, 2.6)), dur, level))
        now = t + dur
    segs.append(silence(total - now))
    return segs


# --- The background tune ------------------------------------------------------

BEAT = 0.75  # 80 beats a minute: slow and floaty
BARS = 8
LOOP = BEAT * 4 * BARS  # 24 s
TAIL = 4.0  # long enough for the reverb to die
SEAM_LEAD = 0.3  # the file starts this long before the first downbeat

CHORDS = [
    ("C3", "E3", "G3", "B3"), ("A2", "C3", "E3", "G3"), ("F2", "A2", "C3", "E3"), ("G2", "B2", "D3", "A3"),
] * 2

MELODY = " ".join([
    "E5:1 G5:0.5 A5:0.5 G5:1 E5:1",
    "C5:1 E5:1 A5:1.5 G5:0.5",
    "F5:1 A5:1 C6:1 A5:1",
    "G5:1.5 E5:0.5 D5:1 R:1",
    "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1",
    "A5:1 C6:1 E6:1.5 D6:0.5",
    "C6:1 A5:1 F5:1 A5:1",
    "G5:2 D5:1 R:1",
])


def bg_sound():
    bar = BEAT * 4
    pad = []
    for chord in CHORDS:
        tones = []
        for note in chord:
            tones += ["sine", f"{hz(note) * 2}"]
        # each chord breathes in and out, so the bar lines (and the loop seam) are soft
        pad.append(["synth", f"{bar}"] + tones + ["remix", "-", "fade", "h", "0.9", f"{bar}", "1.1"])
    bass = []
    for chord in CHORDS:
        bass += phrase(f"{chord[0]}:2 {chord[2]}:2", BEAT, 0.9)
    rng = random.Random(11)
    cmds = [
        render("melody.wav", phrase(MELODY, BEAT) + [silence(TAIL)]),
        # the pad's four tones come in four channels and are folded to one
        SOX + ["-c", "4", "-n"] + WAV + ["-c", "1", "pad.wav"] + chain(*pad, silence(TAIL)),
        render("bass.wav", bass + [silence(TAIL)]),
        render("bubbles.wav", bubble_track(rng, LOOP, 26, 500, 1100, 0.5) + [silence(TAIL)]),
        mix("dry.wav", [(0.42, "melody.wav"), (0.10, "pad.wav"), (0.35, "bass.wav"), (0.18, "bubbles.wav")],
            ["lowpass", "2800", "lowpass", "3600", "chorus", "0.6", "0.8", "45", "0.4", "0.25", "2", "-s"]),
        process("dry.wav", "wet.wav", ["reverb", "55", "50", "90", "100", "30", "-2"], channels=2),
    ]
    cmds += wrap("wet.wav", LOOP, target="looped.wav")
    # start the file in the rest just before the first downbeat, where the tune is softest
    cmds += rotate("looped.wav", LOOP, SEAM_LEAD)
    return Sound("BG_Sound.mp3", "gentle underwater tune, 24 s loop", cmds, loop=True, stereo=True,
                 lame=["-b", "112"])


# --- Spoken praise -------------------------------------------------------------

PRAISE = ["Wow!", "So pretty!", "Beautiful!", "Amazing!", "Great job!", "Lovely!"]


def vocal(index, text):
    cmds = [
        # a bright female voice, a little slower and higher than default: friendly, clear for small ears
        ["espeak-ng", "-v", "en-us+f4", "-p", "72", "-s", "138", "-a", "160", "-g", "2", "-w", "voice.wav", text],
        process("voice.wav", "out.wav", [
            "highpass", "110", "lowpass", "7500", "bass", "+3", "treble", "-2",
            # even out the syllables so the praise is as clear as the tool sounds
            "compand", "0.01,0.25", "6:-60,-60,-30,-14,0,-6", "-3", "-90", "0.05",
            "pad", "0.04", "0.3", "reverb", "18", "50", "35", "100", "0", "0", "gain", "-n", "-1"]),
    ]
    return Sound(f"vocal_{index}.mp3", f'spoken "{text}"', cmds)


# --- Short effects ---------------------------------------------------------------

def one_shot(name, what, segments, effects=(), channels=1, peak=-4):
    cmds = [render("raw.wav", segments, channels), process("raw.wav", "out.wav", list(effects) + ["gain", "-n", f"{peak}"])]
    return Sound(name, what, cmds)


def tone(kind, seconds, freq, level=1.0, attack=0.003, release=None):
    release = seconds * 0.8 if release is None else release
    return ["synth", f"{seconds:.4f}", kind, f"{freq}", "vol", f"{level}",
            "fade", "q", f"{attack}", f"{seconds:.4f}", f"{release:.4f}"]


def bells(notes, step, ring, level=0.8, kind="sine"):
    """An arpeggio of bell notes `step` apart, each ringing for `ring` seconds."""
    tracks = []
    for i, note in enumerate(notes):
        tracks.append([silence(step * i + 0.0001), tone(kind, ring, hz(note), level, 0.002, ring * 0.95)])
    return tracks


def layered(name, what, tracks, effects=(), volumes=None, stereo=False, peak=-3):
    """Several tracks rendered apart and mixed: chords, arpeggios with overlap."""
    cmds, parts = [], []
    for i, segs in enumerate(tracks):
        fname = f"t{i}.wav"
        cmds.append(render(fname, segs))
        parts.append((volumes[i] if volumes else 1.0, fname))
    cmds.append(mix("mixed.wav", parts))
    cmds.append(process("mixed.wav", "out.wav", list(effects) + ["gain", "-n", f"{peak}"], channels=2 if stereo else None))
    return Sound(name, what, cmds)


def noise_burst(seconds, colour="white", level=1.0, release=None):
    release = seconds * 0.8 if release is None else release
    return ["synth", f"{seconds:.4f}", f"{colour}noise", "vol", f"{level}",
            "fade", "q", "0.001", f"{seconds:.4f}", f"{release:.4f}"]


def whoosh(name, what, rising):
    # filtered noise swelling and falling, with a soft gliding tone that tells the direction
    lo, hi = (300, 1400) if rising else (1400, 300)
    tracks = [
        [["synth", "0.42", "pinknoise", "fade", "h", "0.2", "0.42", "0.22", "band", "1400", "900"]],
        [["synth", "0.42", "sine", f"{lo}:{hi}", "vol", "0.5", "fade", "h", "0.18", "0.42", "0.2"]],
    ]
    return layered(name, what, tracks, ["phaser", "0.8", "0.74", "3", "0.4", "0.5", "-t", "reverb", "20"],
                   volumes=[0.8, 0.35])


def shutter(name, what, gap):
    # two crisp mechanical clicks: the blades opening and closing
    click = [noise_burst(0.012, "white", 1.0, 0.011), tone("square", 0.03, 1800, 0.3, 0.001, 0.028)]
    segs = [silence(0.01)] + click + [silence(gap)] + click + [silence(0.15)]
    return one_shot(name, what, segs, ["highpass", "900", "lowpass", "9000", "reverb", "10"])


def effects():
    rng = random.Random(5)
    sounds = [
        one_shot("tapbutton.mp3", "soft bubbly tap",
                 [["synth", "0.11", "sine", "900:520", "fade", "q", "0.002", "0.11", "0.09"], silence(0.03)],
                 ["reverb", "15"]),
        one_shot("button_tap.mp3", "light wooden tap",
                 [["synth", "0.09", "sine", "1250:900", "fade", "q", "0.001", "0.09", "0.085"], silence(0.03)],
                 ["highpass", "300", "reverb", "12"]),
        one_shot("button_press.mp3", "round press, a little deeper",
                 [["synth", "0.14", "sine", "520:330", "fade", "q", "0.002", "0.14", "0.12"], silence(0.04)],
                 ["reverb", "15"]),
        one_shot("click.mp3", "crisp click for the arrows",
                 [noise_burst(0.006, "white", 0.8, 0.005), tone("sine", 0.03, 2300, 0.6, 0.001, 0.028), silence(0.03)],
                 ["highpass", "600"]),
        whoosh("button_settingin.mp3", "whoosh opening the drawer, gliding up", True),
        whoosh("button_settingout.mp3", "whoosh closing the drawer, gliding down", False),
        layered("panelitemselect.mp3", "bright two-note bling", bells(["E6", "B6"], 0.07, 0.35, 0.8),
                ["reverb", "30"]),
        layered("item_selection.mp3", "soft ding with a shimmer", bells(["G6", "D7"], 0.0, 0.5, 0.7),
                ["tremolo", "7", "25", "reverb", "35"], volumes=[1.0, 0.4]),
        layered("selectlevel.mp3", "happy rising arpeggio", bells(["C5", "E5", "G5", "C6"], 0.09, 0.45, 0.8, "pluck"),
                ["reverb", "35"], stereo=True),
        layered("necklessparticle.mp3", "sparkly glissando of little bells",
                bells(["C6", "E6", "G6", "A6", "C7", "E7", "G7"], 0.045, 0.4, 0.55), ["reverb", "45"], stereo=True),
        layered("ParticleSound1.mp3", "magic twinkle falling down",
                bells(["G7", "E7", "D7", "C7", "A6", "G6"], 0.06, 0.35, 0.55), ["tremolo", "9", "30", "reverb", "45"],
                stereo=True),
        layered("ParticleSound2.mp3", "two sparkling chimes",
                bells(["A6", "E7", "A7"], 0.11, 0.5, 0.6, "triangle"), ["reverb", "40"], stereo=True),
        layered("UseDress.mp3", "celebration: harp sweep and a chime",
                bells(["C5", "E5", "G5", "C6", "E6", "G6", "C7"], 0.05, 0.6, 0.6, "pluck")
                + [[silence(0.38), tone("sine", 0.8, hz("C7"), 0.5, 0.002, 0.78)]],
                ["reverb", "50"], stereo=True),
        one_shot("PopUpSound.mp3", "bloop of a popping bubble rising",
                 [["synth", "0.17", "sine", "280:950", "fade", "q", "0.004", "0.17", "0.1"], silence(0.08)],
                 ["reverb", "25"]),
        one_shot("Pimple Burst.mp3", "small cute pop",
                 [noise_burst(0.01, "pink", 0.6, 0.009),
                  ["synth", "0.07", "sine", "700:180", "fade", "q", "0.001", "0.07", "0.06"], silence(0.05)],
                 ["lowpass", "5000", "reverb", "12"]),
        one_shot("Twizzer.mp3", "tweezers: a tiny snap and a metal tink",
                 [noise_burst(0.006, "white", 0.5, 0.005), tone("sine", 0.16, 3200, 0.5, 0.001, 0.15), silence(0.04)],
                 ["highpass", "500", "reverb", "10"]),
        one_shot("selecttap.mp3", "soft pat of something set in place",
                 [["synth", "0.09", "sine", "360:220", "fade", "q", "0.002", "0.09", "0.08"], silence(0.04)],
                 ["lowpass", "2000", "reverb", "15"]),
        shutter("camera_shutter.mp3", "camera shutter click-clack", 0.07),
        layered("camera_sound.mp3", "focus beep then shutter",
                [[tone("sine", 0.06, 2000, 0.4, 0.002, 0.03), silence(0.03), tone("sine", 0.06, 2000, 0.4, 0.002, 0.03)],
                 [silence(0.22), noise_burst(0.015, "white", 1.0, 0.014), silence(0.06), noise_burst(0.02, "white", 0.8, 0.019),
                  silence(0.12)]],
                ["highpass", "500", "reverb", "12"]),
        one_shot("closecamera.mp3", "short swish down and a soft click",
                 [["synth", "0.2", "pinknoise", "fade", "h", "0.05", "0.2", "0.14", "band", "1800", "1200"],
                  ["synth", "0.05", "sine", "700:400", "fade", "q", "0.001", "0.05", "0.045"], silence(0.05)],
                 ["reverb", "15"]),
    ]
    sounds += loops(rng)
    return sounds


def looped(name, what, tracks, loop_seconds, effects, volumes=None, overlap=0.4, peak=-6):
    """Steady tracks rendered longer than loop_seconds; the overhang crossfades into the start."""
    cmds, parts = [], []
    for i, segs in enumerate(tracks):
        fname = f"t{i}.wav"
        cmds.append(render(fname, segs))
        parts.append((volumes[i] if volumes else 1.0, fname))
    cmds.append(mix("long.wav", parts, effects))
    cmds += wrap("long.wav", loop_seconds, overlap, finish=("gain", "-n", f"{peak}"))
    return Sound(name, what, cmds, loop=True)


def loops(rng):
    scrub_len = 2.0
    tick_tock = [silence(0.005), noise_burst(0.008, "white", 0.7, 0.007), tone("sine", 0.05, 2600, 0.6, 0.001, 0.045),
                 silence(0.437), noise_burst(0.008, "white", 0.5, 0.007), tone("sine", 0.06, 1500, 0.6, 0.001, 0.055),
                 silence(0.44 + 0.5)]
    sparkle_bells = []
    for _ in range(2):
        times = sorted(rng.uniform(0, 2.0) for _ in range(7))
        segs, now = [], 0.0
        for t in times:
            if t < now:
                continue
            segs.append(silence(t - now))
            segs.append(tone("sine", 0.25, hz(rng.choice(["C7", "E7", "G7", "A7", "D7"])), 0.5, 0.002, 0.24))
            now = t + 0.25
        segs.append(silence(3.0 - now))
        sparkle_bells.append(segs)
    return [
        # strokes back and forth: bright noise pulsed 6 times a second (12 strokes in the 2 s loop)
        looped("Scrubber.mp3", "brush scrubbing, looping",
               [[["synth", f"{scrub_len + 0.5}", "pinknoise"]]], scrub_len,
               ["band", "2600", "1800", "tremolo", "6", "85", "reverb", "10"]),
        looped("Shower.mp3", "shower spray, looping",
               [[["synth", "3.6", "whitenoise"]], bubble_track(rng, 3.6, 30, 900, 2200, 0.35)], 3.0,
               ["highpass", "900", "lowpass", "7000", "tremolo", "11", "12", "reverb", "35"], volumes=[0.6, 0.4]),
        looped("towel_rub.mp3", "soft towel rubbing, looping",
               [[["synth", "2.5", "brownnoise"]]], 2.0,
               ["band", "900", "700", "tremolo", "4", "90", "reverb", "15"]),
        looped("Steam.mp3", "gentle steam hiss, looping",
               [[["synth", "3.5", "whitenoise"]]], 3.0,
               ["highpass", "2500", "lowpass", "8000", "tremolo", "0.6666667", "30", "reverb", "40"]),
        # tick at 0 s, tock at 0.5 s: in step with the clock's hand
        Sound("TickingClock.mp3", "clock tick-tock, 1 s loop",
              [render("raw.wav", tick_tock), process("raw.wav", "long.wav", ["highpass", "400", "reverb", "8"])]
              + wrap("long.wav", 1.0, finish=("gain", "-n", "-4")), loop=True),
        looped("magicsound.mp3", "magic powder shimmer, looping",
               [[["synth", "3.0", "whitenoise", "vol", "0.3"]]] + sparkle_bells, 2.0,
               ["highpass", "4000", "tremolo", "5", "40", "reverb", "55"], volumes=[0.5, 0.6, 0.6]),
        looped("bubbelsound.mp3", "bubbly spray mist, looping",
               [[["synth", "2.6", "pinknoise"]], bubble_track(rng, 2.6, 22, 400, 1000, 0.6)], 2.0,
               ["highpass", "600", "tremolo", "8", "20", "reverb", "30"], volumes=[0.25, 0.8]),
    ]


def recipes():
    sounds = [bg_sound()] + [vocal(i + 1, text) for i, text in enumerate(PRAISE)] + effects()
    for s in sounds:
        s.lame = ["lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr"] + (s.lame or ["-b", "96"]) + (
            [] if s.stereo else ["-m", "m"])
    return sounds
