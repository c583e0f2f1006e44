"""Particle effects: one row of differences from a calm default per effect.

Space is y up, angles in degrees from +x (90 points up), sizes in points,
times in seconds. `rate` is particles a second; the file stores maxParticles =
rate x lifespan, which engines read back as that same rate. Bursts are short
emitters (duration > 0) whose particles die out by themselves.

Calm on purpose: lifespans of half a second or more, alpha that fades rather
than blinks, no strobing colours.
"""

import base64
import gzip

# Soft sea-side colours (r, g, b, a) in 0..1.
AQUA = (0.72, 0.95, 1.0)
PINK = (1.0, 0.62, 0.80)
CORAL = (1.0, 0.58, 0.52)
LILAC = (0.80, 0.66, 1.0)
SUNNY = (1.0, 0.86, 0.35)
WHITE = (1.0, 1.0, 1.0)

DEFAULT = {
    "emitterType": 0, "duration": -1.0, "rate": 10.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.2,
    "angle": 90.0, "angleVariance": 20.0, "speed": 60.0, "speedVariance": 20.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 24.0, "startParticleSizeVariance": 6.0,
    "finishParticleSize": 8.0, "finishParticleSizeVariance": 2.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "start": WHITE + (1.0,), "startVar": (0.0, 0.0, 0.0, 0.0),
    "finish": WHITE + (0.0,), "finishVar": (0.0, 0.0, 0.0, 0.0),
    "blendFuncSource": 770, "blendFuncDestination": 771,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "positionType": 0, "texture": "fx_glow.png", "embed": False,
}

ADDITIVE = {"blendFuncSource": 770, "blendFuncDestination": 1}


def rgba(rgb, a):
    return tuple(rgb) + (a,)


def burst(seconds, rate):
    """A one-off puff: about seconds x rate particles."""
    return {"duration": seconds, "rate": rate}


EFFECTS = {
    # title screen: bubbles rising over the whole width from the sea floor
    "mainscreenbubble.plist": dict(
        rate=4, particleLifespan=9.0, particleLifespanVariance=1.5, angleVariance=6, speed=110, speedVariance=30,
        sourcePositionVariancex=384, startParticleSize=30, startParticleSizeVariance=14,
        finishParticleSize=40, finishParticleSizeVariance=10,
        start=rgba(AQUA, 0.8), finish=rgba(AQUA, 0.25), texture="fx_bubble.png"),
    # a thin column of small bubbles at a screen edge
    "sidebubble.plist": dict(
        rate=3, particleLifespan=5.0, particleLifespanVariance=1.0, angleVariance=8, speed=90, speedVariance=25,
        sourcePositionVariancex=12, sourcePositionVariancey=10, startParticleSize=16, startParticleSizeVariance=8,
        finishParticleSize=26, finishParticleSizeVariance=6,
        start=rgba(AQUA, 0.85), finish=rgba(AQUA, 0.2), texture="fx_bubble.png"),
    # glints drifting up and inwards along the left and right edges
    "leftsidewater.plist": dict(
        rate=6, particleLifespan=4.0, particleLifespanVariance=1.0, angle=75, angleVariance=15, speed=40,
        speedVariance=15, sourcePositionVariancex=10, sourcePositionVariancey=380,
        startParticleSize=14, startParticleSizeVariance=6, finishParticleSize=4,
        start=rgba(AQUA, 0.7), startVar=(0.1, 0.05, 0, 0.2), finish=rgba(WHITE, 0.0)),
    "rightsidewater.plist": dict(
        rate=6, particleLifespan=4.0, particleLifespanVariance=1.0, angle=105, angleVariance=15, speed=40,
        speedVariance=15, sourcePositionVariancex=10, sourcePositionVariancey=380,
        startParticleSize=14, startParticleSizeVariance=6, finishParticleSize=4,
        start=rgba(AQUA, 0.7), startVar=(0.1, 0.05, 0, 0.2), finish=rgba(WHITE, 0.0)),
    # play button: a ring of stars thrown out and falling
    "levelclick.plist": dict(
        burst(0.15, 160), particleLifespan=0.9, angleVariance=180, speed=260, speedVariance=80, gravityy=-300,
        startParticleSize=34, startParticleSizeVariance=10, finishParticleSize=6,
        rotationStartVariance=180, rotationEnd=180, rotationEndVariance=90,
        start=rgba(SUNNY, 1.0), startVar=(0, 0.1, 0.3, 0), finish=rgba(SUNNY, 0.3), texture="fx_star.png"),
    # a chosen activity or an opened gift: hearts bursting out
    "LSClick.plist": dict(
        burst(0.15, 140), particleLifespan=1.0, angleVariance=180, speed=220, speedVariance=60, gravityy=-200,
        startParticleSize=36, startParticleSizeVariance=10, finishParticleSize=8,
        rotationStartVariance=25, rotationEndVariance=25,
        start=rgba(PINK, 1.0), startVar=(0, 0.15, 0.15, 0), finish=rgba(PINK, 0.3), texture="fx_heart.png"),
    # activity selection: a few big bubbles drifting over the background
    "levelscreenbg.plist": dict(
        rate=5, particleLifespan=6.0, particleLifespanVariance=2.0, angleVariance=30, speed=25, speedVariance=10,
        sourcePositionVariancex=400, sourcePositionVariancey=450, startParticleSize=26, startParticleSizeVariance=12,
        finishParticleSize=40, start=rgba(WHITE, 0.55), finish=rgba(AQUA, 0.0), texture="fx_bubble.png"),
    # show stage: motes floating in the water over the whole screen
    "waterparticlebg.plist": dict(
        rate=8, particleLifespan=5.0, particleLifespanVariance=2.0, angleVariance=40, speed=20, speedVariance=10,
        sourcePositionVariancex=384, sourcePositionVariancey=512, startParticleSize=10, startParticleSizeVariance=6,
        finishParticleSize=4, start=rgba(AQUA, 0.6), startVar=(0.1, 0.05, 0, 0.2), finish=rgba(WHITE, 0.0)),
    # spa tools. The shower's emitter sits on the face of its head (spa_useTool_2.png, 20 left of and
    # 30 above the finger): a narrow jet of drops leaves it straight up and fans out a little as it
    # reaches the face about 200 above, where the shower's collider is, then fades there. The drops
    # stay where they were let go (free), so the jet trails behind a moving shower like real water;
    # each drop is turned over, its pointed tail trailing below it
    "shower.plist": dict(
        rate=170, particleLifespan=0.55, particleLifespanVariance=0.06, angle=90, angleVariance=5, speed=420,
        speedVariance=25, gravityy=-200, sourcePositionVariancex=16, sourcePositionVariancey=3,
        startParticleSize=11, startParticleSizeVariance=3, finishParticleSize=26, finishParticleSizeVariance=6,
        rotationStart=180, rotationEnd=180, start=(0.55, 0.85, 1.0, 0.95), finish=(0.85, 0.96, 1.0, 0.15),
        texture="fx_drop.png"),
    "steam.plist": dict(
        rate=10, particleLifespan=2.0, particleLifespanVariance=0.5, angleVariance=20, speed=45, speedVariance=15,
        sourcePositionVariancex=40, sourcePositionVariancey=10, startParticleSize=50, startParticleSizeVariance=15,
        finishParticleSize=110, finishParticleSizeVariance=20, rotationStartVariance=180, rotationEndVariance=180,
        start=rgba(WHITE, 0.45), finish=rgba(WHITE, 0.0), texture="fx_puff.png"),
    "powder_particle.plist": dict(
        rate=30, particleLifespan=1.2, particleLifespanVariance=0.3, angleVariance=180, speed=40, speedVariance=20,
        gravityy=-40, sourcePositionVariancex=25, sourcePositionVariancey=15, startParticleSize=14,
        startParticleSizeVariance=6, finishParticleSize=4,
        start=(1.0, 0.88, 0.93, 0.8), finish=(1.0, 0.95, 1.0, 0.0)),
    # mist from the nozzle on top of the bottle, up and a little to the left, slowly sinking
    "spaspary.plist": dict(
        rate=50, particleLifespan=0.8, particleLifespanVariance=0.2, angle=110, angleVariance=15, speed=160,
        speedVariance=40, gravityy=-80, startParticleSize=10, startParticleSizeVariance=4,
        finishParticleSize=22, start=rgba(AQUA, 0.85), finish=rgba(WHITE, 0.0), texture="fx_bubble.png"),
    # a popped pimple: a tiny twinkle; its texture travels inside the file
    "pimpletouch.plist": dict(
        burst(0.12, 120), particleLifespan=0.6, particleLifespanVariance=0.15, angleVariance=180, speed=110,
        speedVariance=30, startParticleSize=22, startParticleSizeVariance=6, finishParticleSize=6,
        start=rgba(WHITE, 1.0), finish=rgba(SUNNY, 0.0), texture="fx_sparkle.png", embed="only", **ADDITIVE),
    # a finished step: a shower of many-coloured stars (named texture, and the same image embedded)
    "Dressup.plist": dict(
        burst(0.5, 80), particleLifespan=1.4, particleLifespanVariance=0.3, angleVariance=180, speed=200,
        speedVariance=80, gravityy=-120, startParticleSize=40, startParticleSizeVariance=14, finishParticleSize=12,
        rotationStartVariance=180, rotationEnd=120, rotationEndVariance=120,
        start=rgba(SUNNY, 1.0), startVar=(0.0, 0.15, 0.35, 0.0), finish=rgba(SUNNY, 0.3),
        finishVar=(0.0, 0.15, 0.35, 0.0), texture="fx_star.png", embed="also"),
    # the last tapped item: twinkles circling in towards it (radial mode)
    "touchobject.plist": dict(
        burst(0.4, 40), emitterType=1, particleLifespan=0.8, particleLifespanVariance=0.2, angleVariance=180,
        maxRadius=70, maxRadiusVariance=15, minRadius=0, rotatePerSecond=180, rotatePerSecondVariance=40,
        startParticleSize=26, startParticleSizeVariance=8, finishParticleSize=8,
        start=rgba(WHITE, 1.0), finish=rgba(LILAC, 0.0), texture="fx_sparkle.png", **ADDITIVE),
    # item effects of the makeup and dress-up screens, each sized to its feature
    "eyeballParticle.plist": dict(
        burst(0.6, 30), particleLifespan=0.7, particleLifespanVariance=0.2, angleVariance=180, speed=20,
        speedVariance=10, sourcePositionVariancex=45, sourcePositionVariancey=25, startParticleSize=26,
        startParticleSizeVariance=8, finishParticleSize=0,
        start=rgba(WHITE, 1.0), finish=rgba(AQUA, 0.0), texture="fx_sparkle.png", **ADDITIVE),
    "HairParticle.plist": dict(
        burst(0.8, 45), particleLifespan=1.0, particleLifespanVariance=0.3, angleVariance=180, speed=30,
        speedVariance=15, gravityy=-30, sourcePositionVariancex=170, sourcePositionVariancey=90,
        startParticleSize=30, startParticleSizeVariance=10, finishParticleSize=6,
        start=rgba(PINK, 1.0), startVar=(0.0, 0.2, 0.2, 0.0), finish=rgba(LILAC, 0.0), texture="fx_sparkle.png",
        **ADDITIVE),
    "hairbandParticle.plist": dict(
        burst(0.7, 30), particleLifespan=1.1, particleLifespanVariance=0.2, angleVariance=25, speed=60,
        speedVariance=20, sourcePositionVariancex=150, sourcePositionVariancey=30, startParticleSize=28,
        startParticleSizeVariance=8, finishParticleSize=6, rotationStartVariance=20, rotationEndVariance=20,
        start=rgba(PINK, 1.0), startVar=(0.0, 0.1, 0.1, 0.0), finish=rgba(PINK, 0.3), texture="fx_heart.png"),
    "EarringParticle.plist": dict(
        burst(0.6, 40), particleLifespan=0.8, particleLifespanVariance=0.2, angleVariance=180, speed=70,
        speedVariance=25, sourcePositionVariancex=18, sourcePositionVariancey=18, startParticleSize=20,
        startParticleSizeVariance=6, finishParticleSize=4, rotationStartVariance=90, rotationEnd=90,
        start=rgba(SUNNY, 1.0), startVar=(0.0, 0.1, 0.3, 0.0), finish=rgba(SUNNY, 0.3), texture="fx_star.png"),
    "necklash_particle.plist": dict(
        burst(0.8, 45), particleLifespan=0.9, particleLifespanVariance=0.2, angleVariance=180, speed=25,
        speedVariance=10, sourcePositionVariancex=110, sourcePositionVariancey=18, startParticleSize=24,
        startParticleSizeVariance=6, finishParticleSize=4,
        start=rgba(WHITE, 1.0), startVar=(0.2, 0.1, 0.0, 0.0), finish=rgba(PINK, 0.0), texture="fx_sparkle.png",
        **ADDITIVE),
    "BottomDressParticle.plist": dict(
        burst(0.9, 45), particleLifespan=1.2, particleLifespanVariance=0.3, angle=270, angleVariance=30, speed=30,
        speedVariance=15, sourcePositionVariancex=150, sourcePositionVariancey=110, startParticleSize=26,
        startParticleSizeVariance=8, finishParticleSize=6,
        start=rgba(LILAC, 1.0), startVar=(0.15, 0.15, 0.0, 0.0), finish=rgba(PINK, 0.0), texture="fx_sparkle.png",
        **ADDITIVE),
}


def _num(tag_value):
    if isinstance(tag_value, int):
        return f"<integer>{tag_value}</integer>"
    return f"<real>{tag_value:g}</real>"


def _entries(p, texture_bytes):
    """Key/value pairs in the order editors write them."""
    colours = []
    for prefix, key in (("startColor", "start"), ("startColorVariance", "startVar"),
                        ("finishColor", "finish"), ("finishColorVariance", "finishVar")):
        for channel, value in zip(("Red", "Green", "Blue", "Alpha"), p[key]):
            colours.append((prefix + channel, float(value)))
    life = float(p["particleLifespan"])
    numbers = [
        ("angle", p["angle"]), ("angleVariance", p["angleVariance"]),
        ("blendFuncDestination", p["blendFuncDestination"]), ("blendFuncSource", p["blendFuncSource"]),
        ("duration", p["duration"]), ("emitterType", p["emitterType"]),
    ] + colours + [
        ("finishParticleSize", p["finishParticleSize"]), ("finishParticleSizeVariance", p["finishParticleSizeVariance"]),
        ("gravityx", p["gravityx"]), ("gravityy", p["gravityy"]),
        ("maxParticles", max(1, round(p["rate"] * life))),
        ("maxRadius", p["maxRadius"]), ("maxRadiusVariance", p["maxRadiusVariance"]),
        ("minRadius", p["minRadius"]), ("minRadiusVariance", p["minRadiusVariance"]),
        ("particleLifespan", life), ("particleLifespanVariance", p["particleLifespanVariance"]),
        ("positionType", p["positionType"]),
        ("radialAccelVariance", p["radialAccelVariance"]), ("radialAcceleration", p["radialAcceleration"]),
        ("rotatePerSecond", p["rotatePerSecond"]), ("rotatePerSecondVariance", p["rotatePerSecondVariance"]),
        ("rotationEnd", p["rotationEnd"]), ("rotationEndVariance", p["rotationEndVariance"]),
        ("rotationStart", p["rotationStart"]), ("rotationStartVariance", p["rotationStartVariance"]),
        ("sourcePositionVariancex", p["sourcePositionVariancex"]),
        ("sourcePositionVariancey", p["sourcePositionVariancey"]),
        ("sourcePositionx", 0.0), ("sourcePositiony", 0.0),
        ("speed", p["speed"]), ("speedVariance", p["speedVariance"]),
        ("startParticleSize", p["startParticleSize"]), ("startParticleSizeVariance", p["startParticleSizeVariance"]),
        ("tangentialAccelVariance", p["tangentialAccelVariance"]),
        ("tangentialAcceleration", p["tangentialAcceleration"]),
    ]
    ints = {"blendFuncDestination", "blendFuncSource", "emitterType", "maxParticles", "positionType"}
    lines = [(k, _num(int(v) if k in ints else float(v))) for k, v in numbers]
    name = "" if p["embed"] == "only" else p["texture"]
    lines.append(("textureFileName", f"<string>{name}</string>"))
    if p["embed"]:
        packed = base64.encodebytes(gzip.compress(texture_bytes, compresslevel=9, mtime=0)).decode().strip()
        lines.append(("textureImageData", f"<string>{packed}</string>"))
    return lines


def settings(name):
    p = dict(DEFAULT)
    p.update(EFFECTS[name])
    return p


def plist_text(name, texture_bytes=b""):
    """The file for effect `name`; texture_bytes is the PNG it embeds, if it embeds one."""
    body = "".join(f"\t<key>{k}</key>\n\t{v}\n" for k, v in _entries(settings(name), texture_bytes))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            f'<plist version="1.0">\n<dict>\n{body}</dict>\n</plist>\n')


def effect_names():
    return sorted(EFFECTS)
