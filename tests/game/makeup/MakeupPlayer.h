#pragma once
// Plays the makeup screen by touch, as a child would: taps what it sees where
// it sees it, strokes a tool over the face, lets go. Points are given in the
// makeup layer's own space (where the screen's design positions live) and
// turned into window points, through the screen's vertical squash.

#include "../support/ScreenPlayer.h"
#include "core/GameState.h"
#include "makeup/MakeupView.h"

class MakeupPlayer : public ScreenPlayer<makeup::MakeupView> {
  public:
    using ScreenPlayer::ScreenPlayer;

    // Builds the screen and waits until the first tool has slid in and the
    // arrows have grown.
    void open(double settle = 1.8) {
        I5Height = 85;  // as every start sets it
        g.run(makeup::MakeupView::scene());
        g.wait(settle);
    }
    engine::Sprite* tool(int k) const { return view().trayTools[size_t(k)]; }
    engine::Sprite* panel(int row) const { return view().sidePanels[size_t(row)]; }
    engine::Button* item(int row, int j) const {
        return view().itemButtons[size_t(row)][size_t(j)];
    }
    engine::Button* lock(int row, int j) const { return view().lockIcons[size_t(row)][size_t(j)]; }
    bool panelShown(int row) const { return panel(row)->position() == engine::Vec2(687, 517); }
    bool panelAway(int row) const { return panel(row)->position() == engine::Vec2(1200, 517); }

    // Taps a panel tool and waits until its panel has slid in.
    void openWith(int trayTool) {
        tapOn(tool(trayTool));
        g.wait(1.1);
    }
    void next() {
        tapOn(view().pages.nextArrow());
        g.wait(1.1);
    }
    void previous() {
        tapOn(view().pages.prevArrow());
        g.wait(1.1);
    }
    // Uses the panel tool of every page before `page` and turns to it.
    void reach(int page) {
        for (int p = 0; p < page; ++p) {
            tapOn(tool(kPanelToolOfPage[size_t(p)]));
            next();
        }
    }
    // Picks up a paint tool, rubs it to a point (where the finger goes) and
    // lets go.
    void rub(int trayTool, engine::Vec2 to = {380, 430}) {
        downOn(tool(trayTool));
        strokeTo(to, 10);
        lift();
    }

    static constexpr std::array<int, makeup::kPages> kPanelToolOfPage{1, 2,  3,  4,  5, 6,
                                                                      8, 10, 12, 16, 20};
};
