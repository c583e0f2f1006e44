/*
 * Puts up a panel that asks a number question in words and runs a callback only once the right
 * answer is handed in. ask() reads the saved lock state and builds the node tree; taps on the
 * buttons then reach typed() and handIn(), which end in the callback or in wrongAnswer(). Wrong
 * answers are counted, and enough of them lock the buttons for a time that grows with repeated
 * lockouts up to a longest one. The counts and the end of the lockout go to the key-value store
 * when there is one, so closing the gate does not clear them. All lock times are measured by
 * now(), and showLockState() makes the buttons, sign and bar agree with them.
 */
#include "engine/ui/GrownUpsGate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/action/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {

// Places on the board, whose origin is the window's centre, in design points.
// The panel is 680 x 760: the question at the top, the answer slots under it,
// then two rows of five number buttons 126 apart (each 112 across).
constexpr Vec2 kPanelHalf{340, 380};
constexpr std::array<float, 2> kLineY{290, 210};
constexpr float kWordSpace = 16;
constexpr float kMaxLineWidth = 620;
constexpr float kSlotY = 105;
constexpr float kSlotStep = 104;
constexpr std::array<float, 2> kKeyRowY{-50, -180};
constexpr float kKeyStep = 126;
// The index is the place on the board, row by row, and the value is the digit shown there, so 0
// comes last in the lower row.
constexpr std::array<int, 10> kKeyOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
constexpr Vec2 kCloseAt{kPanelHalf.x - 30, kPanelHalf.y - 30};
// The tick sits right of the answer slots, where the typed answer ends.
constexpr Vec2 kEnterAt{200, kSlotY};
constexpr Vec2 kLockedSignAt{0, -115};
constexpr Vec2 kLockedBarAt{-200, -300};  // its left end: it drains towards it
constexpr uint8_t kLockedKeyOpacity = 90;
// A wrong answer waves the board from side to side, as a head shakes "no".
constexpr std::array<float, 4> kShake{-16, 14, -8, 0};
// Seconds for each move of the shake: the four moves take 0.24 in all, and the last offset, 0,
// brings the board home.
constexpr double kShakeStep = 0.06;
// Question generation gives up looking for a new one after this many draws.
constexpr int kFreshQuestionDraws = 8;
// Lockout ends are compared on a clock summed from 1/60 s frames.
constexpr double kClockSlack = 1e-6;

std::string withPng(std::string_view prefix, const std::string& what) {
    return std::string(prefix) + what + ".png";
}

double systemSeconds() {
    return double(std::time(nullptr));
}

Vec2 centreOf(const Node& n) {
    Rect box = n.worldBox();
    return {box.midX(), box.midY()};
}

}  // namespace

GrownUpsGate::GrownUpsGate(Node& layer, std::function<double()> gameClock, RandomSource& random)
    : layer_(layer), gameClock_(std::move(gameClock)), random_(random), wallClock_(systemSeconds) {}

GrownUpsGate::~GrownUpsGate() = default;

// With the setting off, the callback runs at once and no gate is shown. While a gate is up, a
// second request is dropped together with its callback, and the first one stays in force.
void GrownUpsGate::ask(std::function<void()> onPassed) {
    if (!services().settings.grownUpsGate) {
        if (onPassed) onPassed();
        return;
    }
    if (isUp()) return;
    onPassed_ = std::move(onPassed);
    // Must come before build(), which ends by showing the lock state read here; that is how a
    // lockout goes on when the gate is reopened.
    loadLockState();
    build();
}

// The root must still hang from a parent: one that was taken out of its layer counts as closed
// even if it still exists.
bool GrownUpsGate::isUp() const {
    const Node* root = root_.get();
    return root && root->parent();
}

bool GrownUpsGate::lockedOut() const {
    // The slack ends a lockout a millionth of a second early, so that the timer of
    // showLockState(), firing a rounding error short of the end, finds it over.
    return now() + kClockSlack < lockedUntil_;
}

// The wall clock is read once and the game clock carries the time on from there, so setting the
// system clock during a run does not move a lockout. If the wall clock less the epoch is 1000
// while the game clock shows 40, the origin is 960, and at game clock 55 the time is 1015.
double GrownUpsGate::now() const {
    if (!clockOrigin_) clockOrigin_ = wallClock_() - kClockEpoch - gameClock_();
    return *clockOrigin_ + gameClock_();
}

void GrownUpsGate::setWallClock(std::function<double()> secondsSince1970) {
    wallClock_ = secondsSince1970 ? std::move(secondsSince1970) : systemSeconds;
    // The next now() takes a fresh origin from the new clock; a lockout end already held is not
    // converted to it.
    clockOrigin_.reset();
}

int GrownUpsGate::lockoutLength() const {
    // The count starts at 1 and the table at 0. A count of 0 reads the first length, and one
    // beyond the table reads the last.
    const size_t step = size_t(std::clamp(lockouts_, 1, int(kLockoutSeconds.size())) - 1);
    return kLockoutSeconds[step];
}

void GrownUpsGate::loadLockState() {
    const KeyValueStore* store = services().store;
    // Without a store the members keep what they hold, so the counts last as long as this object.
    if (!store) return;
    wrongInARow_ = std::max(0, store->getInt(kWrongKey));
    lockouts_ = std::max(0, store->getInt(kLockoutsKey));
    lockedUntil_ = store->getInt(kLockedUntilKey);
    // A clock put back must not stretch a lockout past its own length.
    lockedUntil_ = std::min(lockedUntil_, now() + lockoutLength());
}

void GrownUpsGate::saveLockState() {
    KeyValueStore* store = services().store;
    if (!store) return;
    store->setInt(kWrongKey, wrongInARow_);
    store->setInt(kLockoutsKey, lockouts_);
    // Rounded up: a lockout read back is never shorter. A wall clock far off
    // must not overflow the key.
    const double until =
        std::clamp(std::ceil(lockedUntil_), double(std::numeric_limits<int>::min()),
                   double(std::numeric_limits<int>::max()));
    // An end of 1060.2 is stored as 1061.
    store->setInt(kLockedUntilKey, int(until));
    store->flush();
}

// Drops the callback without running it. The question and the lock counts stay, so the next gate
// goes on counting and avoids repeating the last question.
void GrownUpsGate::close() {
    if (Node* root = root_.get()) root->removeFromParent();
    root_.reset();
    onPassed_ = nullptr;
    typed_.clear();
}

// Clears only what is held in memory; the stored keys are not written, and a later ask() with a
// store reads them again.
void GrownUpsGate::reset() {
    close();
    wrongInARow_ = 0;
    lockouts_ = 0;
    lockedUntil_ = 0;
    question_ = {};
    setWallClock(nullptr);
}

std::optional<int> GrownUpsGate::shownAnswer() const {
    if (!isUp()) return std::nullopt;
    return question_.answer;
}

// keys_ is indexed by digit, not by place on the board.
std::optional<Vec2> GrownUpsGate::keyCentre(int digit) const {
    if (!isUp() || digit < 0 || digit >= int(keys_.size())) return std::nullopt;
    const Button* key = keys_[size_t(digit)].get();
    if (!key) return std::nullopt;
    return centreOf(*key);
}

std::optional<Vec2> GrownUpsGate::closeCentre() const {
    const Button* x = close_.get();
    if (!isUp() || !x) return std::nullopt;
    return centreOf(*x);
}

std::optional<Vec2> GrownUpsGate::enterCentre() const {
    const Button* tick = enter_.get();
    if (!isUp() || !tick) return std::nullopt;
    return centreOf(*tick);
}

Button* GrownUpsGate::addButton(Node& parent, const std::string& image, const std::string& name,
                                Vec2 at, std::function<void()> onTap) {
    auto* button = parent.makeChild<Button>(image);
    button->setName(name);
    button->setPosition(at);
    button->setCallback([this, onTap = std::move(onTap)](Button& b, TouchPhase phase) {
        // The finger sees and hears the button go down under it, and sees it
        // come up again when lifted.
        b.setScale(phase == TouchPhase::Began || phase == TouchPhase::Moved ? 0.9f : 1.0f);
        SoundPlayer* sound = services().sound;
        if (phase == TouchPhase::Began && sound && !art_.keySound.empty() &&
            (!art_.soundOn || art_.soundOn()))
            sound->playEffect(std::string(art_.keySound));
        // Only a lift inside the button counts as a tap; a cancelled touch just restores the
        // scale. This comes last because onTap may close the gate and take the button out of the
        // tree.
        if (phase == TouchPhase::Ended) onTap();
    });
    return button;
}

// Everything hangs from one root, so that close() can take it all down with a single removal. The
// handles kept along the way are for the parts that change later.
void GrownUpsGate::build() {
    const Size window = visibleSize();
    auto* root = layer_.makeChild<Node>();
    root->setName("grownUpsGate");
    root_ = root;
    // The back key closes the gate, as the X does; the scene never hears it.
    listenForKeys(*root, [this](Key) { close(); });

    auto* shade = root->makeChild<Sprite>(art_.shade);
    shade->setName("gateShade");
    shade->setPosition(window.width / 2, window.height / 2);

    auto* board = root->makeChild<Node>();
    board->setName("gateBoard");
    board->setPosition(window.width / 2, window.height / 2);
    board_ = board;
    board->makeChild<Sprite>(art_.panel)->setName("gatePanel");

    auto* words = board->makeChild<Node>();
    words->setName("gateQuestion");
    words_ = words;
    auto* slots = board->makeChild<Node>();
    slots->setName("gateAnswer");
    slots_ = slots;

    // All ten entries must exist before the loop, which fills them by digit: the first one written
    // is keys_[1].
    keys_.assign(kKeyOrder.size(), {});
    for (size_t i = 0; i < kKeyOrder.size(); ++i) {
        const int digit = kKeyOrder[i];
        // For i = 7 the digit is 8, in the middle column (x = 0) of the lower row (y = -180).
        const float x = (float(i % 5) - 2) * kKeyStep;
        const Vec2 at{x, kKeyRowY[i / 5]};
        keys_[size_t(digit)] =
            addButton(*board, withPng(art_.keyPrefix, std::to_string(digit)),
                      "gateKey" + std::to_string(digit), at, [this, digit] { typed(digit); });
    }
    enter_ =
        addButton(*board, std::string(art_.enterKey), "gateEnter", kEnterAt, [this] { handIn(); });
    close_ = addButton(*board, std::string(art_.closeButton), "gateClose", kCloseAt,
                       [this] { close(); });

    auto* sign = board->makeChild<Sprite>(art_.lockedSign);
    sign->setName("gateLockedSign");
    sign->setPosition(kLockedSignAt);
    lockedSign_ = sign;
    auto* bar = board->makeChild<Sprite>(art_.lockedBar);
    bar->setName("gateLockedBar");
    bar->setAnchor({0, 0.5f});
    bar->setPosition(kLockedBarAt);
    lockedBar_ = bar;

    board->setScale(0.6f);
    board->runAction(backOut(scaleTo(0.25, 1.0f)));
    newQuestion();
    showLockState();
}

void GrownUpsGate::newQuestion() {
    const GateQuestion previous = question_;
    // Both are equal at the start, so at least one question is drawn, and the first different one
    // ends the loop. If all the draws repeat the old question, it is asked again.
    for (int draw = 0; draw < kFreshQuestionDraws && question_ == previous; ++draw)
        question_ = makeGateQuestion(random_);
    typed_.clear();
    layOutQuestion();
    showTyped();
}

void GrownUpsGate::layOutQuestion() {
    Node* words = words_.get();
    if (!words) return;
    words->removeAllChildren();
    for (size_t line = 0; line < question_.lines.size() && line < kLineY.size(); ++line) {
        auto* row = words->makeChild<Node>();
        row->setName("gateLine" + std::to_string(line + 1));
        row->setPosition(0, kLineY[line]);
        float width = 0;
        std::vector<Sprite*> tiles;
        for (const GateWord& w : question_.lines[line]) {
            // A space goes before a word unless it opens the line or is joined: "twenty",
            // "hyphen", "four" stand without gaps.
            if (!tiles.empty() && !w.joined) width += kWordSpace;
            auto* tile = row->makeChild<Sprite>(withPng(art_.wordPrefix, w.word));
            tile->setName("gateWord");
            tile->setAnchor({0, 0.5f});
            tile->setPosition(width, 0);
            width += tile->contentSize().width;
            tiles.push_back(tile);
        }
        // A long line is made smaller rather than let out of the panel.
        const float scale = width > kMaxLineWidth ? kMaxLineWidth / width : 1.0f;
        row->setScale(scale);
        row->setPosition(-width * scale / 2, kLineY[line]);
    }
}

void GrownUpsGate::showTyped() {
    Node* slots = slots_.get();
    if (!slots) return;
    slots->removeAllChildren();
    const std::string answer = std::to_string(question_.answer);
    for (size_t i = 0; i < answer.size(); ++i) {
        // Centres the slots whatever their number: two of them stand at -52 and 52.
        const float x = (float(i) - float(answer.size() - 1) / 2) * kSlotStep;
        auto* slot = slots->makeChild<Sprite>(art_.slot);
        slot->setName("gateSlot" + std::to_string(i + 1));
        slot->setPosition(x, kSlotY);
        if (i < typed_.size()) {
            auto* digit = slots->makeChild<Sprite>(withPng(art_.digitPrefix, typed_.substr(i, 1)));
            digit->setName("gateDigit");
            digit->setPosition(x, kSlotY);
        }
    }
}

// A digit more than the slots hold is a wrong answer: a grown-up stops at
// the last slot and taps the tick, a child who taps on and on does not.
void GrownUpsGate::typed(int digit) {
    // Tested here as well as on the buttons, which follow the lock only when showLockState() runs.
    if (!isUp() || lockedOut()) return;
    if (typed_.size() >= std::to_string(question_.answer).size()) {
        wrongAnswer();
        return;
    }
    typed_ += char('0' + digit);
    showTyped();
}

void GrownUpsGate::handIn() {
    if (!isUp() || lockedOut()) return;
    // Compared as text, so handing in nothing or a single digit counts as a wrong answer too.
    if (typed_ != std::to_string(question_.answer)) {
        wrongAnswer();
        return;
    }
    // Taken out first because close() clears onPassed_, and run last so that the callback finds
    // the gate down and may call ask() again.
    std::function<void()> passed = std::move(onPassed_);
    wrongInARow_ = 0;
    lockouts_ = 0;
    lockedUntil_ = 0;
    saveLockState();
    close();
    if (passed) passed();
}

void GrownUpsGate::wrongAnswer() {
    // After a lockout, until a right answer, every wrong answer locks again.
    if (++wrongInARow_ >= (lockouts_ == 0 ? kTriesBeforeLockout : 1)) {
        wrongInARow_ = 0;
        // Raised before lockoutLength() reads it, so the first lockout gets the first length; the
        // cap makes the longest one repeat.
        lockouts_ = std::min(lockouts_ + 1, int(kLockoutSeconds.size()));
        lockedUntil_ = now() + lockoutLength();
    }
    // Saved after each wrong answer, not only at a lockout, so that restarting the game does not
    // give back the tries already used.
    saveLockState();
    if (Node* board = board_.get()) {
        const Vec2 home{visibleSize().width / 2, visibleSize().height / 2};
        // The opening animation or an earlier shake may still be running. Stopping it midway would
        // leave the board small or off centre, so scale and position are set before the new shake
        // starts.
        board->stopAllActions();
        board->setScale(1);
        board->setPosition(home);
        std::vector<ActionPtr> steps;
        for (float dx : kShake) steps.push_back(moveTo(kShakeStep, {home.x + dx, home.y}));
        board->runAction(sequence(std::move(steps)));
    }
    newQuestion();
    showLockState();
}

void GrownUpsGate::showLockState() {
    Node* root = root_.get();
    if (!root) return;
    const bool locked = lockedOut();
    // The close button is not among these: the gate can still be left during a lockout.
    std::vector<Button*> buttons{enter_.get()};
    for (auto& handle : keys_) buttons.push_back(handle.get());
    for (Button* key : buttons) {
        if (key) {
            key->setEnabled(!locked);
            key->setOpacity(locked ? kLockedKeyOpacity : 255);
        }
    }
    Sprite* sign = lockedSign_.get();
    Sprite* bar = lockedBar_.get();
    if (sign) sign->setVisible(locked);
    if (bar) {
        bar->setVisible(locked);
        bar->stopAllActions();
    }
    // Drops the timer of an earlier call, so that only the one set below is pending. It clears
    // whatever other timers sit on the root as well.
    root->cancelAllTimers();
    if (!locked) return;
    const double left = lockedUntil_ - now();
    if (bar) {
        // The bar starts at the share still to run: with 45 of 60 seconds left it opens at 0.75
        // and drains in 45.
        bar->setScale(float(std::min(1.0, left / lockoutLength())), 1);
        bar->runAction(scaleTo(left, 0, 1));
    }
    // At the end of the lockout the same method enables the buttons and hides the sign and bar; if
    // some time is still left, it sets a timer for the rest.
    root->after(left, [this] { showLockState(); });
}

}  // namespace engine
