/*
 * Runs a chain of three web requests, each started only when the step before it succeeded: the
 * promotion reply names a game, its picture is downloaded and decoded, and a probe confirms the
 * network before showIcon builds the nodes. What each step learns is kept in members for the later
 * ones. Decoding may run on a worker thread, which touches only a shared Decoding record; the node
 * looks at that record on every frame, so the scene is changed from the frame side alone. A failed
 * step simply ends the chain.
 */
#include "platform/CrossPromotionIcon.h"

#include <rapidjson/document.h>

#include <mutex>

#include "core/GameState.h"
#include "engine/action/Actions.h"
#include "engine/base/BackgroundJobs.h"
#include "engine/base/Utf8.h"
#include "engine/fx/FrameStep.h"
#include "engine/render/Png.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "platform/HostBridge.h"

namespace platform {
namespace {

// An icon is small; anything larger is not what the server should send.
constexpr engine::PngLimits kIconLimits{1024, 1024, 4u << 20};

// Both are needed: the transfer must have succeeded and the status must be exactly 200, so a 204
// counts as a failure too.
bool ok(const engine::HttpReply& r) {
    return r.success && r.status == 200;
}

// Runs `fn` on the node only while it still exists.
template <class Fn>
engine::HttpCallback whileAlive(NewGame_Test* node, Fn fn) {
    // The callback holds a NodeHandle instead of the bare pointer: a reply may arrive after the
    // node is destroyed, and get() then gives null and the reply is dropped.
    return [handle = engine::NodeHandle<NewGame_Test>(node), fn](const engine::HttpReply& reply) {
        if (auto* n = handle.get()) fn(*n, reply);
    };
}

// `okay` is only ever lowered, never raised, so several calls can share one flag and the caller
// tests it once at the end.
std::string stringMember(const rapidjson::Value& obj, const char* name, bool& okay) {
    auto it = obj.FindMember(name);
    if (it == obj.MemberEnd() || !it->value.IsString()) {
        okay = false;
        return {};
    }
    // The length is passed because a JSON string may hold an escaped zero character, at which a
    // plain C string would end.
    return {it->value.GetString(), it->value.GetStringLength()};
}

// One worker for every icon: a download is decoded there, so that however
// long a picture takes, the screen under it keeps its frames.
engine::BackgroundJobs& iconDecoder() {
    static engine::BackgroundJobs jobs;
    return jobs;
}

}  // namespace

// Owned jointly by the node and the worker's job, so either may finish first. The mutex guards
// both fields; `done` with an empty image means that the bytes did not decode.
struct NewGame_Test::Decoding {
    std::mutex mutex;
    bool done = false;
    std::optional<engine::Image> image;
};

engine::PngLimits promotionIconLimits() {
    return kIconLimits;
}

std::optional<Promotion> parsePromotionReply(const std::string& whole) {
    const std::string body(engine::withoutByteOrderMark(whole));
    // Its text reaches the logs, the scene dump and the URL opener, which all
    // take UTF-8.
    if (!engine::isValidUtf8(body)) return std::nullopt;
    // Matches anywhere in the text, so the word inside a key or a link rejects the reply as well.
    if (body.find("error") != std::string::npos) return std::nullopt;
    auto last = body.rfind('}');
    if (last == std::string::npos) return std::nullopt;
    // Drops whatever follows the JSON: in {"data":[]}xyz the last brace is at index 10, so 11
    // characters are kept and xyz goes.
    std::string json = body.substr(0, last + 1);
    rapidjson::Document doc;
    // Iterative parsing and numbers kept as text: a hostile reply can neither
    // exhaust the stack nor trip the number parser.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(json.c_str(),
                                                                                      json.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    // Read through a const view: rapidjson 1.1.0's mutable iterators compare
    // ambiguously under C++20's reversed operators.
    const rapidjson::Value& root = doc;
    auto data = root.FindMember("data");
    if (data == root.MemberEnd() || !data->value.IsArray() || data->value.Empty())
        return std::nullopt;
    // Only the first entry is used; further ones are ignored.
    const auto& first = data->value[0];
    if (!first.IsObject()) return std::nullopt;
    bool okay = true;
    // With numbers kept as text, an unquoted id such as 323 is stored as a string too and passes
    // stringMember.
    Promotion p{stringMember(first, "app_url", okay), stringMember(first, "app_icon", okay),
                stringMember(first, "id", okay)};
    // An escaped lone surrogate decodes to bytes that are not UTF-8.
    if (!okay || !engine::isValidUtf8(p.appUrl) || !engine::isValidUtf8(p.appIcon) ||
        !engine::isValidUtf8(p.id))
        return std::nullopt;
    return p;
}

NewGame_Test::NewGame_Test() {
    setName("newGameIcon");
    engine::Size visible = engine::visibleSize();
    // Positions are given for a 1024 by 768 screen, or 768 by 1024 upright. A visible size of 2048
    // by 1536 gives fx = 2 and fy = 2.
    if (IS_LANDSCAPE) {
        fx = visible.width / 1024.0f;
        fy = visible.height / 768.0f;
    } else {
        fx = visible.width / 768.0f;
        fy = visible.height / 1024.0f;
    }
    // This poll is how a picture decoded on the worker gets back to the scene. As an action of
    // this node it ends with the node, so capturing `this` is fine.
    runAction(engine::frameStep([this](double) { takeDecodedIcon(); }));
}

NewGame_Test::~NewGame_Test() = default;

std::unique_ptr<NewGame_Test> NewGame_Test::create() {
    return std::make_unique<NewGame_Test>();
}

void NewGame_Test::set_newicon(float x, float y) {
    // Kept unscaled, and stored before the request goes out because showIcon reads them only at
    // the end of the chain.
    iconX = x;
    iconY = y;
    New_getstring_web(0);
}

void NewGame_Test::New_getstring_web(float) {
    auto* http = engine::services().http;
    const auto& server = engine::services().settings.promoServer;
    if (!http || server.empty()) return;
    engine::HttpRequest req;
    req.url = server + kQueryPath;
    req.headers = {"Content-Type: application/json; charset=utf-8"};
    http->send(std::move(req), whileAlive(this, [](NewGame_Test& n, const engine::HttpReply& r) {
                   n.New_onHttpRequestCompleted(r);
               }));
}

void NewGame_Test::New_onHttpRequestCompleted(const engine::HttpReply& reply) {
    if (!ok(reply)) return;
    auto promotion = parsePromotionReply(reply.body);
    if (!promotion) return;
    appUrl = promotion->appUrl;
    iconUrl = promotion->appIcon;
    appId = promotion->id;
    // This id ends the chain: the fields above are filled, but no picture is fetched and urlToOpen
    // stays as it was.
    if (appId == "323") return;
    New_loadImage(iconUrl);
}

void NewGame_Test::New_loadImage(const std::string& url) {
    auto* http = engine::services().http;
    if (!http) return;
    engine::HttpRequest req;
    req.method = engine::HttpRequest::Method::Post;
    req.url = url;
    http->enqueue(std::move(req), whileAlive(this, [](NewGame_Test& n, const engine::HttpReply& r) {
                      n.New_onRequestImgCompleted(r);
                  }));
}

void NewGame_Test::New_onRequestImgCompleted(const engine::HttpReply& reply) {
    if (!ok(reply)) return;
    auto decoding = std::make_shared<Decoding>();
    // A newer download replaces the record; an older job still running then writes into its own,
    // which nobody reads any more.
    decoding_ = decoding;
    // The body is copied because the job can outlive the reply, which is only borrowed for this
    // callback.
    auto decode = [decoding, body = reply.body]() -> engine::BackgroundJobs::Then {
        const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
        auto image = engine::decodePng({bytes, body.size()}, kIconLimits);
        // The lock is taken after decoding, so the frame that polls `done` never waits for a whole
        // picture.
        std::lock_guard lock(decoding->mutex);
        decoding->image = std::move(image);
        decoding->done = true;
        return {};
    };
    // Without the worker the decode runs right here and the result is taken in at once, instead of
    // on a later frame.
    if (!engine::services().decodeDownloadsOffFrame) {
        decode();
        takeDecodedIcon();
        return;
    }
    iconDecoder().submit(std::move(decode));
}

void waitForIconDecodes() {
    iconDecoder().waitIdle();
}

void NewGame_Test::takeDecodedIcon() {
    if (!decoding_) return;
    {
        // The inner block releases the lock before decoding_ is reset below; that reset may
        // destroy the record, and a mutex must not be destroyed while locked.
        std::lock_guard lock(decoding_->mutex);
        if (!decoding_->done) return;
        decoded_ = std::move(decoding_->image);
    }
    decoding_.reset();
    iconDecoder().deliverFinished();
    // Not a picture: nothing to show, so there is no point in probing.
    if (!decoded_) return;
    New_check_connection("");
}

void NewGame_Test::New_check_connection(const std::string&) {
    auto* http = engine::services().http;
    const auto& probe = engine::services().settings.probeUrl;
    if (!http || probe.empty()) return;
    engine::HttpRequest req;
    req.url = probe;
    http->send(std::move(req), whileAlive(this, [](NewGame_Test& n, const engine::HttpReply& r) {
                   n.New_onRequestconnectionCompleted(r);
               }));
}

void NewGame_Test::New_onRequestconnectionCompleted(const engine::HttpReply& reply) {
    // An earlier probe reply may already have used up the picture; showIcon moves out of decoded_,
    // so it must not run without one.
    if (!ok(reply) || !decoded_) return;
    showIcon();
}

void NewGame_Test::showIcon() {
    using namespace engine;
    auto texture = std::make_shared<Texture>("newgame-icon:" + appId, std::move(*decoded_));
    // Moving from an optional's value leaves the optional engaged, so it is emptied explicitly for
    // the check in New_onRequestconnectionCompleted.
    decoded_.reset();
    if (frame) frame->removeFromParent();
    if (button) button->removeFromParent();

    frame = makeChild<Sprite>("new_game_frame.png");
    frame->setName("newGameFrame");
    frame->setScale(fx, 0.85f * fy);
    frame->setPosition(iconX * fx, iconY * fy);

    // The negative orders put the picture behind the frame and the halo behind the picture. As
    // children of the frame they pulse with it and are removed with it.
    auto* icon = frame->addChild(std::make_unique<Sprite>(texture), -1);
    icon->setName("newGameIconImage");
    icon->setScale(0.19f);
    icon->setPosition(75, 28);

    auto* halo = frame->addChild(std::make_unique<Sprite>("new_game_circle.png"), -2);
    halo->setName("newGameHalo");
    halo->setPosition(75, 48);
    halo->runAction(forever(rotateBy(2.2, 360)));

    // One pulse lasts 0.3 + 0.3 + 0.2 = 0.8 seconds. scaleTo is absolute, so the frame's own 0.85
    // height factor is repeated: the low point is 0.95 * 0.85 = 0.8075 of fy.
    frame->runAction(forever(sequence(scaleTo(0.3, 0.95f * fx, 0.95f * 0.85f * fy),
                                      scaleTo(0.3, fx, 0.85f * fy), delay(0.2))));

    // An invisible button lies over the frame and takes the taps. It is a sibling, not a child, so
    // its area does not pulse.
    button = makeChild<Button>("new_game_frame.png");
    button->setName("newGameButton");
    button->setScale(fx, 0.85f * fy);
    button->setPosition(iconX * fx, iconY * fy);
    button->setOpacity(0);
    button->setCallback([this](Button& sender, TouchPhase type) { event(sender, type); });

    // Copied only now, so a tap opens the link that belongs to the icon on screen even if a later
    // reply changes appUrl.
    urlToOpen = appUrl;
}

void NewGame_Test::event(engine::Button& sender, engine::TouchPhase type) {
    if (type != engine::TouchPhase::Ended || &sender != button) return;
    openStoreLink(urlToOpen);
}

void NewGame_Test::destroy_newicon() {
    // Acts on the HTTP service shared through services(), not just on this node's requests.
    if (auto* http = engine::services().http) http->shutdown();
}

void removeNewGameIcon(NewGame_Test*& icon) {
    if (!icon) return;
    icon->destroy_newicon();
    icon->removeFromParent();
    icon = nullptr;
}

}  // namespace platform
