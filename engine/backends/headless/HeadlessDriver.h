#pragma once
// Plays a script against the game on a virtual clock: every frame is exactly
// 1/60 s, and frames are painted only when a picture is asked for (or every
// frame with drawEveryFrame), so minutes of game time run in seconds.

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/backends/headless/ScriptParser.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Game;
class SceneRunner;

// Paints the runner's current frame into the window picture.
using FramePainter = std::function<void(SceneRunner&, Image&)>;

struct DriverOptions {
    bool drawEveryFrame = false;
    FramePainter painter;
    // The frame's pixels a design point spans: shots are this many times the
    // window's pixels a side.
    float scale = 1;
};

struct CommandResult {
    bool ok = true;
    // The JSON document for "dump -" and "globals -", or why the command failed.
    std::string text;
};

class HeadlessDriver {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The window the player sees, in design points (pixels at scale 1).
    static constexpr int kWindowWidth = 768;
    static constexpr int kWindowHeight = 1024;

    HeadlessDriver(Game& game, SceneRunner& runner, DriverOptions options = {});

    CommandResult execute(const ScriptCommand& cmd);

    // Plays every line of `in`. With `answerEveryCommand` each command gets one
    // reply line on `out` ("ok", a document or "error: line N: …"), flushed at
    // once; otherwise documents for "-" go to `out`, errors to `err` and
    // successes say nothing. A bad line is reported and the script goes on.
    void play(std::istream& in, std::ostream& out, std::ostream& err, bool answerEveryCommand);

    // Paints the current frame, as a shot would, without writing it anywhere.
    void paintFrame() { paint(); }
    // The last painted frame.
    const Image& frame() const { return frame_; }

  private:
    void step();
    void steps(double seconds);
    void tapAt(Vec2 at);
    CommandResult gate(CommandKind kind);
    void paint();
    CommandResult writeDocument(const std::string& file, const std::string& json);

    Game& game_;
    SceneRunner& runner_;
    DriverOptions options_;
    Image frame_;
};

}  // namespace engine
