// The promotion icon's button opens the store only for a finger lifted on it.
// Replies come from a table on the virtual clock, so nothing waits for a network.

#include <map>

#include "../support/GameHarness.h"
#include "engine/render/Png.h"
#include "platform/CrossPromotionIcon.h"
#include "shell/HelloWorld.h"

namespace {

// Answers every request from `bodies` (by URL; 404 when absent) on the next delivery.
class CannedHttp : public engine::HttpClient {
  public:
    std::map<std::string, std::string> bodies;

    void send(engine::HttpRequest req, engine::HttpCallback done) override {
        auto it = bodies.find(req.url);
        engine::HttpReply reply{true, it == bodies.end() ? 404 : 200,
                                it == bodies.end() ? "" : it->second};
        pending_.push_back({std::move(reply), std::move(done)});
    }
    void enqueue(engine::HttpRequest req, engine::HttpCallback done) override {
        send(std::move(req), std::move(done));
    }
    void deliverReplies() override {
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& [reply, done] : ready) done(reply);
    }
    void shutdown() override { pending_.clear(); }

  private:
    std::vector<std::pair<engine::HttpReply, engine::HttpCallback>> pending_;
};

std::string iconPng() {
    engine::Image img(8, 8);
    for (auto& b : img.rgba) b = 200;
    auto bytes = engine::encodePng(img);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

TEST(PromotionIcon, ASwipeThatStartsOnItAndEndsFarAwayOpensNothing) {
    GameHarness game;
    auto http = std::make_unique<CannedHttp>();
    const std::string server = "http://promo.test";
    http->bodies[server + platform::NewGame_Test::kQueryPath] =
        R"({"data":[{"app_url":"https://store.example/app","app_icon":")" + server +
        R"(/icon.png","id":"77"}]})";
    http->bodies[server + "/icon.png"] = iconPng();
    http->bodies[server + "/probe"] = "ok";
    game.useHttp(std::move(http));
    engine::services().settings.promoServer = server;
    engine::services().settings.probeUrl = server + "/probe";
    game.run(shell::HelloWorld::scene());
    game.wait(1.0);
    ASSERT_NE(game.find("newGameButton"), nullptr);

    engine::Vec2 icon = game.centreOf("newGameButton");
    game.drag(icon.x, icon.y, 384, 512, 0.3);
    EXPECT_EQ(game.events.count("url"), 0);
    // The same button still opens the store for a tap.
    game.tap(icon.x, icon.y);
    EXPECT_EQ(game.events.count("url", "https://store.example/app"), 1);
}
