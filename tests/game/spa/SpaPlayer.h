#pragma once
// Plays the spa by touch, as a child would: takes a tool from the tray where
// it is seen, strokes it over the face, lets go. Points are given in the spa
// layer's own space (where the screen's design positions live) and turned
// into window points, through the screen's vertical squash, before touching.

#include <cmath>
#include <vector>

#include "../support/ScreenPlayer.h"
#include "core/GameState.h"
#include "spa/SpaView.h"

class SpaPlayer : public ScreenPlayer<spa::SpaView> {
  public:
    using ScreenPlayer::ScreenPlayer;

    // Builds the spa and waits until the first tools have slid in.
    void open(double settle = 1.5) {
        I5Height = 85;  // as every start sets it
        g.run(spa::SpaView::scene());
        g.wait(settle);
    }

    engine::Sprite* tool(int n) const { return view().trayTools[size_t(n)]; }

    // Taps the lit next arrow and waits until the tray is ready again.
    void next() {
        tapOn(view().pages.nextArrow());
        g.wait(1.1);
    }
    void previous() {
        tapOn(view().pages.prevArrow());
        g.wait(1.1);
    }

    // --- each step played as a stroke over its targets --------------------------
    // The scrub works where the sponge is, up and to the left of the finger.
    void scrub(int trayTool) {
        downOn(tool(trayTool));
        for (engine::Vec2 m : spa::kCoverageMarkerAt) strokeTo(m + engine::Vec2{70, -100}, 30);
        lift();
        g.wait(1.0);
    }
    // Showers over the drops' homes, which all lie on the mask, until done.
    void shower(int trayTool, int moves = 270) {
        downOn(tool(trayTool));
        for (int k = 0; k < moves; ++k) {
            engine::Vec2 drop = spa::kWaterDropAt[size_t(k / 10 % 6)].home;
            moveTo(drop + engine::Vec2{20 + float(k % 2) * 4, -230});
        }
        lift();
        g.wait(1.0);
    }
    // Wipes every drop the shower left, following it as it runs.
    void towel(int trayTool) {
        downOn(tool(trayTool));
        for (int round = 0; round < 3; ++round)
            for (int i = 1; i <= spa::kWaterDrops; ++i) {
                engine::Sprite* drop = view().waterDrops[size_t(i)];
                if (drop->visible()) strokeTo(drop->position() + engine::Vec2{0, -50}, 20);
            }
        lift();
        g.wait(1.0);
    }
    void steam(int moves = 140) {
        downOn(tool(5));
        for (int k = 0; k < moves; ++k) moveTo({340 + float(k % 8) * 10, 430 + float(k % 5) * 10});
        lift();
        g.wait(1.0);
    }
    // One pick-up per pimple: the tool flies back after each. The lowest
    // pimples go first and each is reached from straight below, so that the
    // way up only crosses pimples already done.
    void popEach(int trayTool, engine::Vec2 offset) {
        for (int i : {3, 4, 2, 5, 1}) {
            downOn(tool(trayTool));
            engine::Vec2 target = spa::kPimpleAt[size_t(i - 1)] - offset;
            strokeTo({target.x, finger.y}, 20);
            strokeTo(target, 20);
            lift();
            g.wait(1.0);
        }
    }
    void pop() { popEach(6, {-90, 75}); }
    void cream() { popEach(7, {-120, 120}); }
    void eyePads() {
        for (int i = 1; i <= 2; ++i) {
            downOn(view().eyePadIcons[size_t(i)]);
            strokeTo(spa::kEyeMaskAt[size_t(i - 1)], 20);
            lift();
            g.wait(1.0);
        }
    }
    void tweezers() {
        downOn(tool(9));
        for (engine::Vec2 hair : spa::kStrayHairAt) strokeTo(hair + engine::Vec2{90, -75}, 10);
        lift();
        g.wait(1.0);
    }
    void cheekPatch(int icon, int cheek) {
        downOn(view().cheekIcons[size_t(icon)]);
        strokeTo(spa::kCheekSpots[size_t(cheek - 1)], 20);
        lift();
    }
    void powder(int moves = 260) {
        downOn(tool(16));
        for (int k = 0; k < moves; ++k) moveTo({330 + float(k % 9) * 10, 440 + float(k % 4) * 12});
        lift();
        g.wait(1.0);
    }
    void spray() {
        downOn(tool(17));
        strokeTo({380, 460}, 20);
        lift();
        g.wait(1.0);
    }

    // Plays step `step` (the tray must show it).
    void play(int step) {
        switch (step) {
            case 0:
                scrub(2);
                break;
            case 1:
                shower(3);
                break;
            case 2:
                towel(4);
                break;
            case 3:
                steam();
                break;
            case 4:
                pop();
                break;
            case 5:
                cream();
                break;
            case 6:
                eyePads();
                break;
            case 7:
                tweezers();
                break;
            case 8:
                scrub(11);
                break;
            case 9:
                cheekPatch(1, 1);
                g.wait(1.0);
                cheekPatch(2, 2);
                g.wait(6.5);
                break;
            case 10:
                shower(13);
                break;
            case 11:
                towel(14);
                break;
            case 12:
                powder();
                break;
            case 13:
                spray();
                break;
            default:
                break;
        }
    }
    // Plays steps 0 .. last - 1 and moves on to step `last`.
    void reach(int last) {
        for (int step = 0; step < last; ++step) {
            play(step);
            ASSERT_TRUE(view().stepDone[size_t(step)]) << "step " << step;
            next();
        }
    }
};
