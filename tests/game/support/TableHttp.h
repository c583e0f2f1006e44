#pragma once
// An HTTP client for game tests that answers from a table on the virtual
// clock: every request gets the body listed for its URL (404 when absent) at
// the next delivery, so nothing waits for a network.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "engine/render/Png.h"
#include "engine/services/HttpClient.h"
#include "platform/CrossPromotionIcon.h"

class TableHttp : public engine::HttpClient {
  public:
    std::map<std::string, std::string> bodies;

    void send(engine::HttpRequest req, engine::HttpCallback done) override {
        auto it = bodies.find(req.url);
        const bool known = it != bodies.end();
        pending_.push_back({{true, known ? 200 : 404, known ? it->second : ""}, std::move(done)});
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

// A flat grey square icon of `side` pixels, as PNG bytes.
inline std::string greyIconPng(int side) {
    engine::Image img(side, side);
    for (auto& b : img.rgba) b = 200;
    auto bytes = engine::encodePng(img);
    return {bytes.begin(), bytes.end()};
}

// A promotion server that advertises one game with a grey icon of
// `iconSide` pixels and answers the reachability probe, from a table.
inline void usePromotionTable(GameHarness& game, int iconSide) {
    auto http = std::make_unique<TableHttp>();
    const std::string server = "http://promo.test";
    http->bodies[server + platform::NewGame_Test::kQueryPath] =
        R"({"data":[{"app_url":"https://store.example/app","app_icon":")" + server +
        R"(/icon.png","id":"77"}]})";
    http->bodies[server + "/icon.png"] = greyIconPng(iconSide);
    http->bodies[server + "/probe"] = "ok";
    game.useHttp(std::move(http));
    engine::services().settings.promoServer = server;
    engine::services().settings.probeUrl = server + "/probe";
}
