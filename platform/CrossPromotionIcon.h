#pragma once
// The cross-promotion icon: asks the promotion server which game to advertise,
// downloads its icon, checks that the network is reachable, then shows the
// icon in a pulsing frame with a turning halo; a tap opens the game's store
// link. The icon is decoded on a worker, off the frame. Every failed step
// leaves the node empty, silently.

#include <memory>
#include <optional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Png.h"
#include "engine/scene/Node.h"

namespace engine {
struct HttpReply;
class Sprite;
class Button;
enum class TouchPhase;
}  // namespace engine

namespace platform {

// The advertised game, as read from the promotion server's reply.
struct Promotion {
    std::string appUrl, appIcon, id;
};
// Nothing when the reply is not UTF-8, holds "error", does not parse, or lacks
// "data"[0] or one of its three strings (or one of them is not UTF-8). Text
// after the last '}' is ignored.
[[nodiscard]] std::optional<Promotion> parsePromotionReply(const std::string& body);
// The limits the downloaded icon is decoded under (for the fuzz target).
engine::PngLimits promotionIconLimits();

class NewGame_Test : public engine::Node {
  public:
    static constexpr const char* kQueryPath =
        "/kivgame/index.php/json/get_assigned_game_ads?current_game=com.velmora.Pearlwynn";

    NewGame_Test();
    ~NewGame_Test() override;
    static std::unique_ptr<NewGame_Test> create();

    void set_newicon(float x, float y);
    void New_getstring_web(float ignored);
    void New_loadImage(const std::string& url);
    void New_check_connection(const std::string& label);
    // Drops every request still in flight, so no reply reaches a departed screen.
    void destroy_newicon();
    const char* typeName() const override { return "NewGame_Test"; }

    float fx = 1, fy = 1;
    float iconX = 0, iconY = 0;
    std::string appUrl, appId, iconUrl, urlToOpen;
    engine::Sprite* frame = nullptr;
    engine::Button* button = nullptr;

  private:
    void New_onHttpRequestCompleted(const engine::HttpReply& reply);
    void New_onRequestImgCompleted(const engine::HttpReply& reply);
    void New_onRequestconnectionCompleted(const engine::HttpReply& reply);
    void event(engine::Button& sender, engine::TouchPhase type);
    void showIcon();
    // Takes in the downloaded icon once its worker has decoded it.
    void takeDecodedIcon();

    struct Decoding;
    std::shared_ptr<Decoding> decoding_;
    std::optional<engine::Image> decoded_;
};

// Blocks until every icon handed to the worker is decoded (tests); each is
// taken in by its node on its next frame.
void waitForIconDecodes();

// A screen that leaves drops the icon's requests and removes it; `icon` is
// left null. Nothing happens when it is already gone.
void removeNewGameIcon(NewGame_Test*& icon);

}  // namespace platform
