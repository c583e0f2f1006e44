// A child at the tray: random taps on tools, items and arrows, strokes from
// the tools, pauses of any length. Whatever was done, once the hands are still
// the page must be playable on: no tool lost from the tray, no panel tool
// waiting for a panel that has gone, no two panels of a pair on top of another.

#include <random>

#include "MakeupPlayer.h"

using makeup::kTrayToolRows;
using makeup::ToolRole;

namespace {

struct Scribbler {
    MakeupPlayer& player;
    std::mt19937 random;

    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    int toolOfPage(int page) {
        std::vector<int> tools;
        for (int k = 1; k <= makeup::kTrayTools; ++k)
            if (kTrayToolRows[size_t(k)].page == page) tools.push_back(k);
        return tools[size_t(upTo(int(tools.size())))];
    }

    void act() {
        auto& v = player.view();
        switch (upTo(6)) {
            case 0:  // a tool of the page, tapped
            case 1:
                player.tapOn(player.tool(toolOfPage(v.page())));
                break;
            case 2: {  // an item of whichever panel is in
                int row = 1 + upTo(makeup::kCategories);
                if (player.panelShown(row)) player.tapOn(player.item(row, 1 + upTo(4)));
                break;
            }
            case 3:  // an arrow
                player.tapOn(upTo(5) == 0 ? v.pages.prevArrow() : v.pages.nextArrow());
                break;
            case 4: {  // a stroke from a tool of the page over the face
                player.downOn(player.tool(toolOfPage(v.page())));
                for (int m = 0; m < 3; ++m) player.strokeTo({between(250, 520), between(200, 500)});
                player.lift();
                break;
            }
            default:  // anywhere on the tray and the face
                player.g.tap(between(130, 640), between(60, 700));
                break;
        }
        player.g.wait(double(upTo(5)) * 0.3);
    }
};

}  // namespace

TEST(MakeupScribble, AfterAnyPlayThePageStaysPlayable) {
    // Some children start deep in the tray, where the pairs and lipsticks are.
    const std::pair<unsigned, int> starts[] = {{1, 0}, {2, 5},  {3, 8}, {4, 8},
                                               {5, 9}, {6, 10}, {7, 10}};
    for (auto [seed, start] : starts) {
        GameHarness game;
        MakeupPlayer player(game);
        player.open();
        auto& v = player.view();
        player.reach(start);
        Scribbler child{player, std::mt19937(seed)};
        for (int step = 0; step < 250; ++step) {
            child.act();
            if (step % 25 != 24) continue;
            game.wait(2.0);
            const int page = v.page();
            for (int k = 1; k <= makeup::kTrayTools; ++k) {
                const auto& row = kTrayToolRows[size_t(k)];
                if (row.page != page) {
                    EXPECT_EQ(player.tool(k)->position().y, -281) << seed << " tool " << k;
                    continue;
                }
                const int opacity = player.tool(k)->opacity();
                EXPECT_TRUE(opacity == 255 || opacity == 254) << seed << " tool " << k;
                if (row.role != ToolRole::Paint && opacity == 254) {
                    EXPECT_TRUE(player.panelShown(row.panel) ||
                                (row.role == ToolRole::Lipstick && v.face.picked(row.paints)))
                        << seed << " tool " << k << " waits for a panel that has gone";
                }
            }
            int shown = 0;
            for (int row = 1; row <= makeup::kCategories; ++row) {
                if (!player.panelShown(row)) continue;
                ++shown;
                EXPECT_EQ(kTrayToolRows[size_t(makeup::kCategoryRows[size_t(row)].trayTool)].page,
                          page)
                    << seed << " panel " << row;
            }
            EXPECT_LE(shown, 1) << seed << " on page " << page;
        }
    }
}
