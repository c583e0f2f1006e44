"""Which asset package each file of the game goes in (tools/web/layout.py).

The page fetches "loading" (the loading screen's own pictures) before its
first frame and "title" (the title, the activity selection, the gift box,
the grown-ups' gate, every sound and what several screens share) right
after; the loading screen waits for it. One package per activity follows
in the background once the title is in; a loading screen waits for any that
is still on its way. The first rule that matches a file's name wins; the
lists come from the files each screen opens in the headless tour. The
pictures made at 2x go in packages of their own by the same rules
("title-2x", ...), which only a screen of a pixel ratio above 1.5 fetches,
after the rest, and which nothing waits for.
"""

import fnmatch

# The scene in which the page holds the game's clock while a package it
# has asked for is still on its way, and from when: the loading screen plays
# its animation for seven seconds, then builds the next screen.
HOLD_SCENE = "LoadingScreen"
HOLD_AFTER_SECONDS = 6.5

RULES = [
    ("loading", ["Loading.*"]),
    ("title", ["*.mp3", "g_*", "gate_*", "giftbox_*", "giftbtn.png", "giftpopup.png", "fx_*",
               "notice_*", "photo_not_saved.png", "new_game_*", "app_icon.png"]),
    ("spa", ["spa*", "pimple*", "panel_*", "mask_*", "eyemask_*", "extrahair_*", "clock.*",
             "dritymask.png", "facekaku.png", "handhint.png", "powder*", "shower.plist",
             "steam.plist", "tubedot.png", "waterdrops.png", "sapPanel.png", "Main_Brush_*",
             "Dressup.plist", "CloseNormal.png", "level.png", "next.png", "panelnext.png",
             "refresh.png", "setting.png", "sound.png"]),
    ("makeup", ["m_*", "makeupbg.png", "CloseCamera.png", "EarringParticle.plist", "Frame.png",
                "HairParticle.plist", "Share.png", "camera.png", "eyeballParticle.plist",
                "flash.png", "hairbandParticle.plist", "necklash_particle.plist",
                "touchobject.plist"]),
    ("dressup", ["d_*", "fish*_anim_*", "BottomDressParticle.plist", "bgchange.png",
                 "camerafocus.png", "prev.png", "right.png", "waterparticlebg.plist"]),
]


def package_of(name):
    """The package of the asset at `name` (relative to the assets folder)."""
    base = name.rsplit("/", 1)[-1]
    for package, patterns in RULES:
        if any(fnmatch.fnmatchcase(base, p) for p in patterns):
            return package
    # The title's screens and whatever several screens share.
    return "title"
