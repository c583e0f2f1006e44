// The tray of eleven pages, its page turns, and what a tap on a tray tool does.

#include <string>

#include "core/GameStore.h"
#include "engine/action/Actions.h"
#include "makeup/MakeupView.h"

namespace makeup {

using namespace engine;

const furniture::TrayPagesConfig kMakeupTray{
    .pageCount = kPages,
    .laterPages = {furniture::WaitingLine::Axis::Y, kToolsWaitAtY},
    .earlierPages = {furniture::WaitingLine::Axis::Y, kToolsWaitAtY},
    .firstSlideSeconds = 0.8,
    .nextAt = kNextArrowAt,
    .prevAt = kPrevArrowAt,
    .arrowTap = furniture::ArrowTap::Bounce,
    .tapSound = "click.mp3",
};

namespace {

constexpr double kPanelInSeconds = 1.0;
constexpr double kPanelOutSeconds = 0.5;
constexpr double kBounceSeconds = 0.1;
// A tool's opacity doubles as its state. tapTrayTools takes a tap only at exactly 255, so 254
// looks the same on screen but refuses a second tap until something sets the tool back to 255.
constexpr uint8_t kReady = 255;
constexpr uint8_t kBusy = 254;

using core::numbered;

// Tools are numbered from 1 and the table is read without a shift: tool 3 is row 3.
const TrayToolRow& rowOf(int tool) {
    return kTrayToolRows[size_t(tool)];
}

}  // namespace

void MakeupView::setBottomPanel() {
    tray = addSprite("sapPanel.png", kTrayAt, sx, kTrayScaleY * sy, 6, "tray");
    for (int k = 1; k <= kTrayTools; ++k)
        trayTools[size_t(k)] = addSprite("m_btmPanel_" + std::to_string(k) + ".png", rowOf(k).home,
                                         sx, sy, 6, numbered("trayTools", k));
    // The overlays lie over their tools and travel with them.
    int overlay = 0;
    // Two numberings are filled here. jarOverlays counts only the tools that have an overlay,
    // without gaps, while overlayOf is keyed by the tool's own number and stays null for the rest.
    for (int k = 1; k <= kTrayTools; ++k) {
        if (!rowOf(k).overlay) continue;
        Sprite* o = addSprite(rowOf(k).overlay, rowOf(k).home, sx, sy, 6,
                              numbered("jarOverlays", ++overlay));
        jarOverlays[size_t(overlay)] = o;
        overlayOf[size_t(k)] = o;
    }
    for (int k = 1; k <= kTrayTools; ++k) {
        pages.addTool(rowOf(k).page, trayTools[size_t(k)], rowOf(k).home);
        if (overlayOf[size_t(k)]) pages.addTool(rowOf(k).page, overlayOf[size_t(k)], rowOf(k).home);
    }
    // PaintKind::Count marks a tool that paints nothing. The face gets the others together with
    // their overlay, which may be null.
    for (int k = 1; k <= kTrayTools; ++k)
        if (rowOf(k).paints != PaintKind::Count)
            face.setTrayTool(rowOf(k).paints, trayTools[size_t(k)], overlayOf[size_t(k)]);

    // Even a turn that did not move sends the side panels away, but the picked colours are
    // forgotten only when the page has changed.
    pages.onTurn = [this](const furniture::PageTurn& turn) {
        outsidePanel();
        if (!turn.moved) return;
        if (turn.direction > 0) {
            nextButtonAction(turn);
        } else {
            prevButtonAction(turn);
        }
    };
    pages.buildArrows();
    pages.start();
}

void MakeupView::nextButtonAction(const furniture::PageTurn& turn) {
    toolTouchEnabled();
    if (pageUsed[size_t(turn.page)] == 1) pages.setNextLit(true);
    // This test must follow the one above: a used last page would light the arrow there, and here
    // it is put out again in favour of the drawer's own Next button.
    if (turn.page == kLastPage) {
        pages.setNextLit(false);
        drawer.bringInNext();
        core::markMakeupFinished();
    }
}

void MakeupView::prevButtonAction(const furniture::PageTurn& turn) {
    toolTouchEnabled();
    // Arriving on the last page put the arrow out, so stepping back from it lights the arrow again
    // even if this page was never marked used.
    if (pageUsed[size_t(turn.page)] == 1 || turn.page == kLastPage - 1) pages.setNextLit(true);
}

void MakeupView::toolTouchEnabled() {
    face.forgetAll();
    lipstickPanelOpen = {false, false};
}

// Stopping a panel's actions also drops a relight still pending from panelMakesWay, so the tools
// that relitByPageTurn names are made ready here directly.
void MakeupView::outsidePanel() {
    for (int k = 1; k <= kTrayTools; ++k)
        if (relitByPageTurn(k)) trayTools[size_t(k)]->setOpacity(kReady);
    for (int row = 1; row <= kCategories; ++row) {
        Sprite* panel = sidePanels[size_t(row)];
        panelLeaving[size_t(row)] = true;
        panel->stopAllActions();
        panel->runAction(moveTo(kPanelOutSeconds, at(kPanelWaitingAt.x, kPanelWaitingAt.y)));
    }
    // The lists are rewound once the 0.5 second slide is over, so the jump to the top is not seen
    // on a panel that is still leaving.
    after(kPanelOutSeconds, [this] { restartscroll(0); });
}

void MakeupView::restartscroll(float) {
    for (int row = 1; row <= kCategories; ++row) itemLists[size_t(row)]->jumpToTop();
}

bool MakeupView::tapTrayTools(Vec2 p) {
    bool took = false;
    for (int k = 1; k <= kTrayTools; ++k) {
        const TrayToolRow& row = rowOf(k);
        Sprite* tool = trayTools[size_t(k)];
        // Paint tools are left to the face, which gets the tap when this method returns false.
        if (row.role == ToolRole::Paint || !hit(tool, p)) continue;
        if (tool->opacity() != kReady) continue;
        // A lipstick whose panel is open paints instead (the face's).
        const bool simple = row.paints == PaintKind::SimpleLipstick;
        if (row.role == ToolRole::Lipstick && lipstickPanelOpen[simple ? 0 : 1]) continue;
        tapPanelTool(k);
        took = true;
    }
    return took;
}

void MakeupView::tapPanelTool(int k) {
    const TrayToolRow& row = rowOf(k);
    Sprite* tool = trayTools[size_t(k)];
    const bool lipstick = row.role == ToolRole::Lipstick;
    if (lipstick) {
        const bool simple = row.paints == PaintKind::SimpleLipstick;
        // Exactly one flag is set: tapping the simple lipstick gives {true, false}, so its next
        // tap goes to the face while the glitter one still opens its panel.
        lipstickPanelOpen = {simple, !simple};
    }
    // The colour picked from the partner's panel goes with that panel. The partner's tool number
    // leads to its panel row, and that row to the kind of paint to forget.
    if (row.partner) face.forget(kCategoryRows[size_t(rowOf(row.partner).panel)].paints);
    btmToolTapSound();
    bounce(tool);
    if (lipstick && overlayOf[size_t(k)]) bounce(overlayOf[size_t(k)]);
    tool->setOpacity(kBusy);
    if (row.partner) panelMakesWay(rowOf(row.partner).panel, row.partner);
    openPanel(row.panel);
    // The lipsticks end the tray: their page has no next page to light.
    markPageUsed(!lipstick);
}

void MakeupView::bounce(Sprite* s) {
    // scaleTo sets an absolute scale, so the screen factors sx and sy are repeated in both steps.
    // Ending on them exactly keeps repeated bounces from drifting.
    s->runAction(
        sequence(scaleTo(kBounceSeconds, 0.95f * sx, 0.95f * sy), scaleTo(kBounceSeconds, sx, sy)));
}

void MakeupView::openPanel(int row) {
    Sprite* panel = sidePanels[size_t(row)];
    // A panel called back while still leaving must not finish leaving.
    panelLeaving[size_t(row)] = false;
    panel->stopAllActions();
    panel->runAction(backInOut(moveTo(kPanelInSeconds, at(kPanelShownAt.x, kPanelShownAt.y))));
}

void MakeupView::panelMakesWay(int row, int tool) {
    Sprite* panel = sidePanels[size_t(row)];
    panelLeaving[size_t(row)] = true;
    panel->stopAllActions();
    // The tool is ready again after 0.5 + 0.5 = 1.0 second, which is as long as the other panel
    // takes to slide in, so the pair cannot be swapped back halfway.
    panel->runAction(sequence(moveTo(kPanelOutSeconds, at(kPanelWaitingAt.x, kPanelWaitingAt.y)),
                              delay(kPanelOutSeconds), callBack([this, tool] {
                                  trayTools[size_t(tool)]->setOpacity(kReady);
                                  restartscroll(0);
                              })));
}

void MakeupView::markPageUsed(bool lightNext) {
    // The mark outlasts the visit: both arrow handlers read it to light the next arrow when the
    // child returns to this page.
    pageUsed[size_t(page())] = 1;
    if (lightNext) pages.setNextLit(true);
}

}  // namespace makeup
