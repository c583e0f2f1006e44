#pragma once
// Plays the dress-up screen by touch, as a child would: taps what is seen,
// drags a list to bring a button into view. Points are window points.

#include <algorithm>
#include <string>

#include "../support/ScreenPlayer.h"
#include "core/GameState.h"
#include "core/GameStore.h"
#include "dressup/DressupView.h"

class DressupPlayer : public ScreenPlayer<dressup::DressupView> {
  public:
    using ScreenPlayer::ScreenPlayer;

    // A first run's store (items 1 and 2 free), then the screen.
    void open() {
        I5Height = 85;
        core::runStartupCheck();
        g.run(dressup::DressupView::scene());
        g.frames(2);
    }
    bool onScreen() const { return g.screen<dressup::DressupView>() != nullptr; }

    // Drags the button's list until the button's centre shows inside it.
    void reveal(const engine::Button* b) {
        for (int tries = 0; tries < 6 && !b->covers(seenAt(b)); ++tries) {
            auto* scroll = dynamic_cast<const engine::VerticalScrollView*>(b->parent()->parent());
            engine::Rect clip = scroll->worldBox();
            float dy = clip.midY() - seenAt(b).y;
            dy = std::clamp(dy, -clip.size.height * 0.8f, clip.size.height * 0.8f);
            float x = clip.midX(), y = clip.midY() - dy / 2;
            g.drag(x, y, x, y + dy, 0.3);
        }
        EXPECT_TRUE(b->covers(seenAt(b)));
    }
    void tapButton(const engine::Button* b) {
        reveal(b);
        tapOn(b);
    }
    // Opens a category's panel and waits until it has arrived.
    void openCategory(int c) {
        tapButton(view().mainButtons[size_t(c)]);
        g.wait(1.1);
    }
    engine::Button* item(int c, int j) const { return view().itemButtons[size_t(c)][size_t(j)]; }
    engine::Button* lock(int c, int j) const { return view().lockIcons[size_t(c)][size_t(j)]; }
    void choose(int c, int j) { tapButton(item(c, j)); }
    std::string shown(furniture::CharacterLayer l) const {
        return view().girl.layer(l)->imageName();
    }

    // The gift flies in with the first opening of the bracelets.
    void bringGiftIn() {
        openCategory(dressup::kBraceletCategory);
        g.wait(5.1);
    }
};
