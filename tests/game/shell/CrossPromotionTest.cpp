/*
 * Follows the promotion icon from the server's reply to the tap that opens the store link. Most
 * scene tests go over real HTTP to a local RouteServer: Promo points the settings at it, a test
 * sets its query route, runs a scene and then steps frames until a condition holds. The requests
 * come in the order query, icon, probe, and the hit counts show how far that chain got. Routes
 * that matter must be set before the scene runs, because the scene starts the query by itself. The
 * last test uses a reply table instead and decodes the picture on a worker.
 */
#include "../support/GameHarness.h"
#include "../support/RouteServer.h"
#include "../support/TableHttp.h"
#include "core/GameStore.h"
#include "core/Screen.h"
#include "engine/render/Png.h"
#include "platform/CrossPromotionIcon.h"
#include "shell/HelloWorld.h"
#include "shell/LevelScreen.h"

namespace {

const std::string kQuery = platform::NewGame_Test::kQueryPath;

// Encodes a real 8 by 8 picture, so that the decode step succeeds and a missing icon has to have
// another cause.
std::string pngBytes() {
    engine::Image img(8, 8);
    for (auto& b : img.rgba) b = 200;
    auto bytes = engine::encodePng(img);
    return {bytes.begin(), bytes.end()};
}

// Joins the text without escaping, so id and iconUrl must hold no quotes or backslashes, or the
// reply stops being valid JSON.
std::string reply(const std::string& id, const std::string& iconUrl) {
    return R"({"data":[{"app_url":"https://store.example/app","app_icon":")" + iconUrl +
           R"(","id":")" + id + R"("}]})";
}

// A title screen talking to a local promotion server.
struct Promo {
    // Members are destroyed in reverse order, so the server, declared first, outlives a game that
    // may still have a request open to it.
    RouteServer server;
    GameHarness game;
    Promo() {
        game.useHttp(engine::makeCurlHttpClient());
        engine::services().settings.promoServer = server.base();
        engine::services().settings.probeUrl = server.base() + "/probe";
        server.route("/probe", {200, "ok"});
        server.route("/icon.png", {200, pngBytes()});
    }
    // Runs frames until the network has had its say (bounded).
    void settle(const std::function<bool()>& done) {
        // Real time has to pass for the network, hence the sleep beside each frame. 600 rounds of
        // 2 ms give at least 1.2 s before giving up. The loop ends silently either way, so callers
        // must check the result themselves.
        for (int i = 0; i < 600 && !done(); ++i) {
            game.frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A few more frames let whatever the last reply set off reach the scene.
        game.frames(5);
    }
    bool iconShown() { return game.find("newGameFrame") != nullptr; }
};

}  // namespace

TEST(ParsePromotionReply, CasesThatShowOrDoNotShowAnIcon) {
    struct Case {
        const char* body;
        bool parses;
    };
    // Plain text after the object is accepted, but text with further braces is not. The word error
    // inside a field's value is enough to refuse a reply that is otherwise complete, and so is a
    // missing id. Half of a surrogate pair is refused, while the full pair d83d dc1a stands for
    // the single character U+1F41A and passes. Bad bytes count even in a field such as x that the
    // icon has no use for.
    const Case cases[] = {
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"1"}]})", true},
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"1"}]} trailing debug line)", true},
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"1"}]}garbage}{)", false},
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"1","note":"error"}]})", false},
        {R"({"data":[]})", false},
        {R"({"data":[{"app_url":"u","app_icon":"i"}]})", false},
        {R"({"data":{"0":1}})", false},
        {R"([1,2,3])", false},
        // A number too big for any double: refused, not a crash.
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"1","n":1e400000}]})", false},
        {"", false},
        // Text that is not UTF-8 would reach the logs and the scene dump.
        {"{\"data\":[{\"app_url\":\"u\xFF\",\"app_icon\":\"i\",\"id\":\"1\"}]}", false},
        {"{\"data\":[{\"app_url\":\"u\",\"app_icon\":\"i\",\"id\":\"1\"}],\"x\":\"\xC0\xAF\"}",
         false},
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"\udc00"}]})", false},
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"\ud800"}]})", false},
        {R"({"data":[{"app_url":"u","app_icon":"i","id":"\ud83d\udc1a"}]})", true},
        {"{\"data\":[{\"app_url\":\"u\",\"app_icon\":\"i\",\"id\":\"sch\xC3\xB6n\"}]}", true},
        // A byte-order mark in front, as some servers send.
        {"\xEF\xBB\xBF{\"data\":[{\"app_url\":\"u\",\"app_icon\":\"i\",\"id\":\"1\"}]}", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::parsePromotionReply(c.body).has_value(), c.parses) << c.body;
}

TEST(CrossPromotion, AGoodReplyWithTrailingTextShowsTheIconAndATapOpensTheStoreLink) {
    Promo p;
    p.server.route(kQuery, {200, reply("77", p.server.base() + "/icon.png") + "\n<!-- debug -->"});
    p.game.run(shell::HelloWorld::scene());
    p.settle([&] { return p.iconShown(); });
    // On failure the three hit counts tell which request the chain stopped at.
    ASSERT_TRUE(p.iconShown()) << p.server.hits(kQuery) << " " << p.server.hits("/icon.png") << " "
                               << p.server.hits("/probe");
    EXPECT_EQ(p.server.hits("/probe"), 1);
    p.game.wait(1.0);
    p.game.tapNode("newGameButton");
    EXPECT_EQ(p.game.events.count("url", "https://store.example/app"), 1);
}

TEST(CrossPromotion, FailuresShowNoIcon) {
    struct Case {
        const char* what;
        RouteServer::Answer query;
        RouteServer::Answer icon;
        int requests;  // sent before the chain stops
    };
    // ICON stands for the picture's address, which is known only once a Promo has its server. The
    // replies with id 323 and with status 500 are well formed, so the id alone or the status alone
    // must stop them.
    const Case cases[] = {
        {"id 323", {200, reply("323", "ICON")}, {200, pngBytes()}, 1},
        {"error in body", {200, R"({"error":"no ads"})"}, {200, pngBytes()}, 1},
        {"status 500", {500, reply("5", "ICON")}, {200, pngBytes()}, 1},
        {"icon not an image", {200, reply("5", "ICON")}, {200, "<html>nope</html>"}, 2},
    };
    for (auto& c : cases) {
        Promo p;
        std::string body = c.query.body;
        // The error body holds no ICON, so find gives npos and the body goes out unchanged.
        if (auto at = body.find("ICON"); at != std::string::npos)
            body.replace(at, 4, p.server.base() + "/icon.png");
        p.server.route(kQuery, {c.query.status, body});
        p.server.route("/icon.png", c.icon);
        p.game.run(shell::HelloWorld::scene());
        // No icon will come to wait for, so the wait ends on the number of requests: 1 when the
        // query itself is refused, 2 when the icon was fetched as well. The half second after it
        // gives a wrongly accepted icon time to appear.
        p.settle([&] { return p.server.hits(kQuery) + p.server.hits("/icon.png") >= c.requests; });
        p.game.wait(0.5);
        EXPECT_FALSE(p.iconShown()) << c.what;
        // The probe follows only a usable icon; even the case that downloads something other than
        // a picture stops before it.
        EXPECT_EQ(p.server.hits("/probe"), 0) << c.what;
    }
}

TEST(CrossPromotion, LeavingBeforeTheReplyComesReachesNoDepartedScreen) {
    Promo p;
    // The third value makes the server hold its answer back, so the request is still open when the
    // screen goes.
    p.server.route(kQuery, {200, "", true});
    p.game.run(shell::HelloWorld::scene());
    // Leaving before the query has reached the server would test nothing, so the hit is awaited
    // first.
    p.settle([&] { return p.server.hits(kQuery) > 0; });
    p.game.tapNode("playButton");
    p.game.wait(2.0);
    EXPECT_EQ(p.game.sceneName(), "LevelScreen");
    // The level screen asks again; its query hangs too, and leaving drops it.
    p.game.backKey();
    p.game.wait(1.0);
    EXPECT_EQ(p.game.sceneName(), "HelloWorld");
    EXPECT_FALSE(p.iconShown());
}

TEST(CrossPromotion, TheIconHidesAndIgnoresTapsUnderAnOpenGiftPopup) {
    Promo p;
    p.server.route(kQuery, {200, reply("77", p.server.base() + "/icon.png")});
    core::runStartupCheck();
    p.game.run(shell::LevelScreen::scene());
    p.settle([&] { return p.iconShown(); });
    ASSERT_TRUE(p.iconShown());
    p.game.wait(6.0);  // the gift has landed
    // Read while the icon is showing, since both later taps must land on exactly this point. The
    // first opens nothing under the popup and the second opens the store, so the first cannot have
    // been a plain miss.
    engine::Vec2 icon = p.game.centreOf("newGameButton");
    p.game.tapNode("giftButton");
    p.game.wait(0.5);
    EXPECT_FALSE(p.game.find("newGameIcon")->visible());
    p.game.tap(icon.x, icon.y);
    EXPECT_EQ(p.game.events.count("url"), 0);
    p.game.tapNode("giftSkipButton");
    p.game.wait(0.2 + core::Screen::kSettleSeconds);
    EXPECT_TRUE(p.game.find("newGameIcon")->visible());
    p.game.tap(icon.x, icon.y);
    EXPECT_EQ(p.game.events.count("url"), 1);
}

TEST(CrossPromotion, OffTheFrameTheIconIsDecodedOnTheWorkerAndShownOnTheFrameAfter) {
    GameHarness game;
    usePromotionTable(game, 256);
    // Set before the scene runs, because the scene starts the download that this switch governs.
    engine::services().decodeDownloadsOffFrame = true;
    game.run(shell::HelloWorld::scene());
    bool shown = false;
    for (int i = 0; i < 20 && !shown; ++i) {
        // Blocks until the worker is done, so the next frame can pick up the picture and the
        // outcome does not hang on the worker's speed. Several rounds are allowed because the
        // query and the download must finish before there is anything to decode.
        platform::waitForIconDecodes();
        game.frames();
        shown = game.find("newGameFrame") != nullptr;
    }
    EXPECT_TRUE(shown);
    game.wait(0.5);
    game.tapNode("newGameButton");
    EXPECT_EQ(game.events.count("url", "https://store.example/app"), 1);
}
