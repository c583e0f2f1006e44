/*
 * Moves tools between their homes and two waiting lines with timed actions, and keeps the turning
 * state in `page_`, `busy_` and `toolsEnabled_`. Tools are added first, then `start` brings in
 * page 0; a tap on an arrow leads through `touchBegan` to `turn`, which locks the tray, slides
 * both pages and reports last. An arrow's opacity doubles as its state: exactly kLit means it can
 * be tapped. Actions and timers capture `this`, so the object must live as long as they can fire.
 */
#include "furniture/TrayPages.h"

#include <algorithm>
#include <memory>

#include "core/Screen.h"
#include "engine/action/Actions.h"

namespace furniture {

using namespace engine;

namespace {

// Together with kSlideSeconds this fills kBusySeconds (0.2 + 0.8 = 1.0), so the lock lasts as long
// as the new page's slide; change the three together.
constexpr double kStartDelay = 0.2;
constexpr double kSlideSeconds = 0.8;
constexpr double kArrowsGrowAfter = 1.2;
constexpr double kArrowsGrowSeconds = 0.5;
constexpr double kArrowsHidden = 0.8;
constexpr double kBounceSeconds = 0.1;
constexpr float kBounceScale = 1.1f;
// Neither arrows nor tools react while the pages slide.
constexpr double kBusySeconds = 1.0;

}  // namespace

// At least one page, even for a count of 0: `start` reads the front page and `turn` clamps to the
// last index.
TrayPages::TrayPages(core::Screen& screen, TrayPagesConfig config)
    : screen_(screen), config_(config), pages_(size_t(std::max(config.pageCount, 1))) {}

// With the default later line, a tool at home at (300, 90) waits at (1200, 90), so it travels
// level.
Vec2 TrayPages::waitingSpot(Vec2 home, const WaitingLine& line) const {
    Vec2 design = line.axis == WaitingLine::Axis::X ? Vec2{line.at, home.y} : Vec2{home.x, line.at};
    return screen_.at(design.x, design.y);
}

// A null tool or a page out of range is ignored. Page 0's tools wait off screen too, until
// `start`.
void TrayPages::addTool(int page, Sprite* tool, Vec2 home) {
    if (!tool || page < 0 || page >= int(pages_.size())) return;
    pages_[size_t(page)].push_back({tool, home});
    tool->setPosition(waitingSpot(home, config_.laterPages));
}

// Built at scale 0 and dimmed, so growing in doesn't make an arrow tappable; it must still be lit.
void TrayPages::buildArrows() {
    auto arrow = [this](Vec2 at, const char* name) {
        Sprite* a = screen_.addSprite(config_.arrowImage, at, 0, 0, config_.arrowZ, name);
        a->setOpacity(kDimmed);
        return a;
    };
    next_ = arrow(config_.nextAt, config_.nextName);
    prev_ = arrow(config_.prevAt, config_.prevName);
    prev_->setFlipX(true);
    for (Sprite* a : {next_, prev_})
        a->runAction(
            sequence(delay(kArrowsGrowAfter), scaleTo(kArrowsGrowSeconds, screen_.sx, screen_.sy)));
}

// All the tools share one delay and duration, so the first one's arrival stands for the page's. An
// empty first page neither enables the tools nor calls `onReady`.
void TrayPages::start() {
    const auto& first = pages_.front();
    for (size_t i = 0; i < first.size(); ++i) {
        const Placed& p = first[i];
        auto slide = backInOut(moveTo(config_.firstSlideSeconds, screen_.at(p.home.x, p.home.y)));
        if (i == 0) {
            p.tool->runAction(sequence(delay(kStartDelay), std::move(slide), callBack([this] {
                                           toolsEnabled_ = true;
                                           if (onReady) onReady();
                                       })));
        } else {
            p.tool->runAction(sequence(delay(kStartDelay), std::move(slide)));
        }
    }
}

// `turn` sets `busy_` at once, so a point that hits both arrows turns only one page.
bool TrayPages::touchBegan(Vec2 p) {
    bool turned = false;
    if (core::Screen::hit(next_, p) && !busy_ && next_->opacity() == kLit) {
        turn(next_, +1);
        turned = true;
    }
    if (core::Screen::hit(prev_, p) && !busy_ && prev_->opacity() == kLit) {
        turn(prev_, -1);
        turned = true;
    }
    return turned;
}

void TrayPages::turn(Sprite* tapped, int direction) {
    // Every forward turn dims the next arrow until the new page lights it.
    if (direction > 0) next_->setOpacity(kDimmed);
    core::playEffect(config_.tapSound);
    toolsEnabled_ = false;
    if (config_.arrowTap == ArrowTap::BlinkBoth) {
        tapped->runAction(sequence(callBack([this] {
                                       next_->setVisible(false);
                                       prev_->setVisible(false);
                                   }),
                                   delay(kArrowsHidden), callBack([this] {
                                       next_->setVisible(true);
                                       prev_->setVisible(true);
                                   })));
    } else {
        const float sx = screen_.sx, sy = screen_.sy;
        tapped->runAction(sequence(scaleTo(kBounceSeconds, kBounceScale * sx, kBounceScale * sy),
                                   scaleTo(kBounceSeconds, sx, sy)));
    }
    busy_ = true;
    screen_.after(kBusySeconds, [this] {
        toolsEnabled_ = true;
        busy_ = false;
    });

    const int from = page_;
    const int last = int(pages_.size()) - 1;
    // At page 0 a turn back clamps to 0: nothing slides, yet the sound, the lock and `onTurn`
    // still happen.
    page_ = std::clamp(page_ + direction, 0, last);
    const bool moved = page_ != from;
    if (moved) {
        // Pages leave towards the side they will come back from: by default x = -150 going
        // forward, 1200 going back.
        slideOut(from, direction > 0 ? config_.earlierPages : config_.laterPages);
        slideIn(page_, direction > 0);
        if (direction > 0 && page_ == 1) setPrevLit(true);
        if (direction < 0 && page_ == 0) setPrevLit(false);
    }
    // Called last, so the screen sees the new `page_` and its lighting isn't undone by the dimming
    // above.
    if (onTurn) onTurn({page_, direction, moved});
}

void TrayPages::slideOut(int page, const WaitingLine& line) {
    for (const Placed& p : pages_[size_t(page)])
        p.tool->runAction(moveTo(kSlideSeconds, waitingSpot(p.home, line)));
}

// The last tool alone carries the report, so it comes once per forward turn, and not at all for an
// empty page.
void TrayPages::slideIn(int page, bool reportArrival) {
    const auto& tools = pages_[size_t(page)];
    for (size_t i = 0; i < tools.size(); ++i) {
        const Placed& p = tools[i];
        auto slide = backInOut(moveTo(kSlideSeconds, screen_.at(p.home.x, p.home.y)));
        if (reportArrival && i + 1 == tools.size()) {
            p.tool->runAction(sequence(delay(kStartDelay), std::move(slide), callBack([this, page] {
                                           if (onPageShown) onPageShown(page);
                                       })));
        } else {
            p.tool->runAction(sequence(delay(kStartDelay), std::move(slide)));
        }
    }
}

// Before `buildArrows` this does nothing, and the arrows are then built dimmed.
void TrayPages::setNextLit(bool lit) {
    if (next_) next_->setOpacity(lit ? kLit : kDimmed);
}

void TrayPages::setPrevLit(bool lit) {
    if (prev_) prev_->setOpacity(lit ? kLit : kDimmed);
}

bool TrayPages::nextLit() const {
    return next_ && next_->opacity() == kLit;
}

}  // namespace furniture
