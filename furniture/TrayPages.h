#pragma once
// A tray whose tools come in pages: the current page's tools sit at home,
// the others wait off screen, and two arrows turn the pages. A turn dims the
// next arrow, plays its tap, lets neither the arrows nor the tools react for
// a second, slides the old page out and the new one in, and tells the screen.
// The spa's fourteen steps and the makeup's eleven pages are two tables of
// this one mechanism.

#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Sprite.h"

namespace core {
class Screen;
}

namespace furniture {

// Where the tools off the current page wait: one coordinate fixed, the other
// the tool's home one.
struct WaitingLine {
    enum class Axis { X, Y };
    Axis axis;
    float at;  // design units
};

// What the tapped arrow does when it turns a page.
enum class ArrowTap {
    BlinkBoth,  // both arrows hide for a moment
    Bounce,     // the tapped arrow swells and settles
};

struct TrayPagesConfig {
    int pageCount = 1;
    WaitingLine laterPages{WaitingLine::Axis::X, 1200};
    WaitingLine earlierPages{WaitingLine::Axis::X, -150};
    // The first page's slide in when the screen is built.
    double firstSlideSeconds = 1.0;
    const char* arrowImage = "panelnext.png";
    engine::Vec2 nextAt{706, 90};
    engine::Vec2 prevAt{55, 90};
    const char* nextName = "nextArrow";
    const char* prevName = "prevArrow";
    int arrowZ = 6;
    ArrowTap arrowTap = ArrowTap::BlinkBoth;
    const char* tapSound = "tapbutton.mp3";
};

// Which way a turn went, and whether the page changed (a turn past either
// end stays where it was).
struct PageTurn {
    int page;
    int direction;  // +1 next, -1 previous
    bool moved;
};

class TrayPages {
  public:
    static constexpr uint8_t kLit = 255;
    static constexpr uint8_t kDimmed = 150;

    TrayPages(core::Screen& screen, TrayPagesConfig config);

    // Puts a tool (or an overlay that travels with one) on a page and sends
    // it to wait with the later pages. The first tool of a page is the one
    // whose arrival at start-up readies the tray, the last the one whose
    // arrival after a forward turn is reported.
    void addTool(int page, engine::Sprite* tool, engine::Vec2 home);
    // Builds both arrows, dimmed and unseen, growing in after 1.2 s.
    void buildArrows();
    // Slides the first page in; the tools react from its first tool's arrival.
    void start();

    // A touch-began in the screen layer's space: turns a page when it hits a
    // lit arrow and the tray is not busy. Returns whether it did.
    bool touchBegan(engine::Vec2 layerPoint);

    int page() const { return page_; }
    bool toolsEnabled() const { return toolsEnabled_; }
    void setToolsEnabled(bool on) { toolsEnabled_ = on; }
    bool busy() const { return busy_; }
    void setNextLit(bool lit);
    void setPrevLit(bool lit);
    bool nextLit() const;
    engine::Sprite* nextArrow() const { return next_; }
    engine::Sprite* prevArrow() const { return prev_; }

    // Once the first page is in and the tools react.
    std::function<void()> onReady;
    // Right after every turn, moved or not; the screen lights its arrows here.
    std::function<void(const PageTurn&)> onTurn;
    // When the new page's last tool has arrived after a forward turn.
    std::function<void(int page)> onPageShown;

  private:
    struct Placed {
        engine::Sprite* tool;
        engine::Vec2 home;
    };
    void turn(engine::Sprite* tapped, int direction);
    void slideOut(int page, const WaitingLine& line);
    void slideIn(int page, bool reportArrival);
    engine::Vec2 waitingSpot(engine::Vec2 home, const WaitingLine& line) const;

    core::Screen& screen_;
    TrayPagesConfig config_;
    std::vector<std::vector<Placed>> pages_;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* prev_ = nullptr;
    int page_ = 0;
    bool toolsEnabled_ = false;
    bool busy_ = false;
};

}  // namespace furniture
