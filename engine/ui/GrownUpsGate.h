#pragma once
// The grown-ups' gate: before a request leaves the game (a store page, the
// share sheet), a question in words over the running scene that a parent
// answers on big number buttons and the tick. The scene goes on ticking and
// sounding behind it; touches and the back key go to the gate only. Three
// wrong answers in a row lock the buttons for 30 s; after a lockout each
// further wrong answer locks them again, for longer each time (2 min, 10 min,
// then an hour), until a right answer. The tries and the lockout are kept in
// the store, so closing the gate or the game changes nothing. The big X (or
// the back key) closes it without reading and lets nothing out.
//
// The gate lives in the scene runner's overlay, so it outlives scene changes
// and belongs to no screen. Its pictures are the game's (GateArt).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/NodeHandle.h"
#include "engine/ui/GateArt.h"
#include "engine/ui/GateQuestion.h"

namespace engine {

class Button;
class Node;
class Sprite;

class GrownUpsGate {
  public:
    static constexpr int kTriesBeforeLockout = 3;
    // The first lockout, and each one after it until a right answer.
    static constexpr std::array<int, 4> kLockoutSeconds{30, 120, 600, 3600};
    // Store keys of the wrong answers in a row, the lockouts since the last
    // right answer, and the end of the lockout (seconds since kClockEpoch).
    static constexpr const char* kWrongKey = "gateWrongInARow";
    static constexpr const char* kLockoutsKey = "gateLockouts";
    static constexpr const char* kLockedUntilKey = "gateLockedUntil";
    // 2026-01-01 00:00 UTC, so that the stored seconds fit an int for decades.
    static constexpr double kClockEpoch = 1767225600;

    // Shows in `layer` (kept for the gate's life), over every scene; reads
    // the game's time from `gameClock`.
    GrownUpsGate(Node& layer, std::function<double()> gameClock, RandomSource& random);
    ~GrownUpsGate();
    GrownUpsGate(const GrownUpsGate&) = delete;
    GrownUpsGate& operator=(const GrownUpsGate&) = delete;

    // The game's pictures; the views must outlive the gate (static tables).
    void setArt(const GateArt& art) { art_ = art; }

    // Shows a new question; `onPassed` runs once, after the right answer, and
    // never when the gate is closed. With the gate off in the settings it runs
    // at once. While the gate is up, a further request is dropped.
    void ask(std::function<void()> onPassed);
    bool isUp() const;
    bool lockedOut() const;
    // As the X does.
    void close();
    // Closes it and forgets what it read from the store and the clock it was
    // given (tests; a new run reads the store again).
    void reset();
    // Seconds since 1970 on the wall clock, read once to place the game's
    // clock on it: a lockout then ends on the game's clock within a run and
    // on the wall clock across runs. Tests give a fixed one.
    void setWallClock(std::function<double()> secondsSince1970);

    // For scripts, which answer by tapping where a player would: the answer
    // to the question shown and the centres of a number button and of the X,
    // in design points. Nothing while the gate is down.
    std::optional<int> shownAnswer() const;
    std::optional<Vec2> keyCentre(int digit) const;
    std::optional<Vec2> closeCentre() const;
    std::optional<Vec2> enterCentre() const;

  private:
    void build();
    void newQuestion();
    void layOutQuestion();
    void showTyped();
    void typed(int digit);
    void handIn();
    void wrongAnswer();
    void showLockState();
    void loadLockState();
    void saveLockState();
    // The current lockout's length.
    int lockoutLength() const;
    // Seconds since kClockEpoch.
    double now() const;
    Button* addButton(Node& parent, const std::string& image, const std::string& name, Vec2 at,
                      std::function<void()> onTap);

    Node& layer_;
    std::function<double()> gameClock_;
    RandomSource& random_;
    GateArt art_;
    std::function<void()> onPassed_;
    GateQuestion question_;
    std::string typed_;
    int wrongInARow_ = 0;
    int lockouts_ = 0;
    double lockedUntil_ = 0;
    std::function<double()> wallClock_;
    // The wall clock's reading at game time 0, once read.
    mutable std::optional<double> clockOrigin_;

    NodeHandle<Node> root_;
    NodeHandle<Node> board_;
    NodeHandle<Node> words_;
    NodeHandle<Node> slots_;
    NodeHandle<Button> close_;
    NodeHandle<Button> enter_;
    NodeHandle<Sprite> lockedSign_;
    NodeHandle<Sprite> lockedBar_;
    std::vector<NodeHandle<Button>> keys_;
};

// The process-wide gate, in sceneRunner()'s overlay and on its clock, with
// randomSource(); made in app/, which sits above both the runner and the gate.
GrownUpsGate& grownUpsGate();

}  // namespace engine
