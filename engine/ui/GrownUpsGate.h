#pragma once
// The grown-ups' gate: before a request leaves the game (a store page, the
// share sheet), a question in words over the running scene that a parent
// answers on big number buttons. The scene goes on ticking and sounding
// behind it; touches and the back key go to the gate only. Three wrong
// answers in a row lock the buttons for a while, on the game's clock, even
// across closing and asking again. The big X (or the back key) closes it
// without reading and lets nothing out.
//
// The gate lives in the scene runner's overlay, so it outlives scene changes
// and belongs to no screen. Its pictures are the game's (GateArt).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/NodeHandle.h"
#include "engine/ui/GateQuestion.h"

namespace engine {

class Button;
class Node;
class Sprite;
class SceneRunner;

// File names of the gate's pictures; a prefix is followed by "7.png" or "seven.png".
struct GateArt {
    std::string_view shade;        // full screen, dims the scene behind the panel
    std::string_view panel;        // centred on the window; everything else sits on it
    std::string_view closeButton;  // the big X on the panel's top right corner
    std::string_view keyPrefix;    // a number button for each digit
    std::string_view digitPrefix;  // a typed digit, shown in its slot
    std::string_view slot;         // an answer slot still waiting for its digit
    std::string_view wordPrefix;   // a word of the question (GateWord::word)
    std::string_view lockedSign;   // over the number buttons while they are locked
    std::string_view lockedBar;    // drains from full to empty over the lockout
};

class GrownUpsGate {
  public:
    static constexpr int kTriesBeforeLockout = 3;
    static constexpr double kLockoutSeconds = 30;

    GrownUpsGate(SceneRunner& runner, RandomSource& random);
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
    // Closes it and forgets the tries and the lockout (tests, a new run).
    void reset();

    // For scripts, which answer by tapping where a player would: the answer
    // to the question shown and the centres of a number button and of the X,
    // in design points. Nothing while the gate is down.
    std::optional<int> shownAnswer() const;
    std::optional<Vec2> keyCentre(int digit) const;
    std::optional<Vec2> closeCentre() const;

  private:
    void build();
    void newQuestion();
    void layOutQuestion();
    void showTyped();
    void typed(int digit);
    void wrongAnswer();
    void showLockState();
    Button* addButton(Node& parent, const std::string& image, const std::string& name, Vec2 at,
                      std::function<void()> onTap);

    SceneRunner& runner_;
    RandomSource& random_;
    GateArt art_;
    std::function<void()> onPassed_;
    GateQuestion question_;
    std::string typed_;
    int wrongInARow_ = 0;
    double lockedUntil_ = -1;

    NodeHandle<Node> root_;
    NodeHandle<Node> board_;
    NodeHandle<Node> words_;
    NodeHandle<Node> slots_;
    NodeHandle<Button> close_;
    NodeHandle<Sprite> lockedSign_;
    NodeHandle<Sprite> lockedBar_;
    std::vector<NodeHandle<Button>> keys_;
};

// The process-wide gate, over sceneRunner() with randomSource().
GrownUpsGate& grownUpsGate();

}  // namespace engine
