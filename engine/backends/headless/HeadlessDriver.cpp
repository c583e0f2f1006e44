/*
 * Plays a text script against the game with no window or player. play() reads and parses lines,
 * execute() turns each command into touches, keys, app events, pictures or JSON, and the result
 * goes back as text. Game time moves only in step(), by one fixed frame, so a script's timing does
 * not depend on the speed of the machine. Every picture is painted into the one frame_.
 */
#include "engine/backends/headless/HeadlessDriver.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/SceneDump.h"
#include "engine/base/Assets.h"
#include "engine/base/JsonString.h"
#include "engine/base/Utf8.h"
#include "engine/render/PixelScale.h"
#include "engine/render/Png.h"
#include "engine/ui/GrownUpsGate.h"

namespace engine {
namespace {

// Rounds to the nearest frame, so less than half a frame gives 0. A negative time gives no
// positive count: steps() then runs nothing, and a drag raises it to one move.
long long framesFor(double seconds) {
    return std::llround(seconds / HeadlessDriver::kFrameSeconds);
}

}  // namespace

HeadlessDriver::HeadlessDriver(Game& game, SceneRunner& runner, DriverOptions options)
    : game_(game),
      runner_(runner),
      options_(options),
      frame_(pixelsFor(float(kWindowWidth), options.scale),
             pixelsFor(float(kWindowHeight), options.scale)) {}

// Ticks before painting, so the picture shows the state this frame led to.
void HeadlessDriver::step() {
    runner_.tick(kFrameSeconds);
    if (options_.drawEveryFrame) paint();
}

void HeadlessDriver::steps(double seconds) {
    for (long long n = framesFor(seconds); n > 0; --n) step();
}

void HeadlessDriver::paint() {
    if (options_.painter) options_.painter(runner_, frame_);
}

// The frame between down and up lets the game see the finger resting; the one after lets it act on
// the release before the next command.
void HeadlessDriver::tapAt(Vec2 at) {
    runner_.input().touchDown(at);
    step();
    runner_.input().touchUp(at);
    step();
}

// Taps the digits of the answer, or of one that is off by one, then the
// tick; or the X. While
// the gate is locked the number buttons take no taps, as for the player.
CommandResult HeadlessDriver::gate(CommandKind kind) {
    const GrownUpsGate& gate = grownUpsGate();
    // Read once, before any tap: every tap runs two frames, and the digits typed must all belong
    // to the same answer.
    const std::optional<int> answer = gate.shownAnswer();
    if (!answer) return {false, "the grown-ups' gate is not up"};
    if (kind == CommandKind::GateClose) {
        if (auto x = gate.closeCentre()) tapAt(*x);
        return {};
    }
    // For a wrong answer 42 becomes 43 but 39 becomes 38, and 99 becomes 98 rather than the
    // three-digit 100.
    int typed = *answer;
    // Off by one in the units, so that it has as many digits as the answer.
    if (kind == CommandKind::GateWrong) typed += typed % 10 == 9 ? -1 : 1;
    // Keys are pressed from the leading digit on. One that reports no centre is skipped without an
    // error, so an ok result does not prove that the gate took the number.
    for (char digit : std::to_string(typed))
        if (auto key = gate.keyCentre(digit - '0')) tapAt(*key);
    if (auto tick = gate.enterCentre()) tapAt(*tick);
    return {};
}

CommandResult HeadlessDriver::writeDocument(const std::string& file, const std::string& json) {
    // The JSON travels back as the result's text, and play() prints it with a line end; a file
    // gets its own newline below.
    if (file == "-") return {true, json};
    std::vector<uint8_t> bytes(json.begin(), json.end());
    bytes.push_back('\n');
    if (!writeFileAtomically(file, bytes))
        return {false, "cannot write '" + escapedForMessage(file) + "'"};
    return {};
}

CommandResult HeadlessDriver::execute(const ScriptCommand& cmd) {
    // Reads two numbers without checking the count, so the parser must have supplied them: a tap
    // needs two, a drag five, the last being its seconds.
    auto at = [&](size_t i) { return Vec2{float(cmd.numbers[i]), float(cmd.numbers[i + 1])}; };
    InputDispatcher& input = runner_.input();
    switch (cmd.kind) {
        case CommandKind::Wait:
            steps(cmd.numbers[0]);
            return {};
        case CommandKind::Tap:
            tapAt(at(0));
            return {};
        case CommandKind::Down:
            input.touchDown(at(0));
            step();
            return {};
        case CommandKind::Move:
            input.touchMove(at(0));
            step();
            return {};
        case CommandKind::Up:
            input.touchUp(at(0));
            step();
            return {};
        case CommandKind::Drag: {
            Vec2 from = at(0), to = at(2);
            input.touchDown(from);
            step();
            // At least one move, so the finger is seen at the end point before it lifts.
            long long moves = std::max(1LL, framesFor(cmd.numbers[4]));
            for (long long k = 1; k <= moves; ++k) {
                // With 4 moves from x = 0 to 100 the finger passes 25, 50 and 75, then takes `to`
                // itself, so rounding cannot make it miss the end. Press and release add a frame
                // each, 6 in all.
                Vec2 p = k == moves ? to : from + (to - from) * float(double(k) / double(moves));
                input.touchMove(p);
                step();
            }
            input.touchUp(to);
            step();
            return {};
        }
        case CommandKind::KeyBack:
            input.keyReleased(Key::Back);
            step();
            return {};
        case CommandKind::Background:
            // Calls the game directly and runs no frame; a script that wants to see the effect
            // over time must wait afterwards.
            game_.enteredBackground();
            return {};
        case CommandKind::Foreground:
            game_.enteringForeground();
            return {};
        case CommandKind::Shot:
            if (!options_.painter) return {false, "this run has no renderer"};
            // Painted afresh because frame_ may be stale when frames are not drawn as they pass.
            // No time goes by, so taking a shot does not disturb the run.
            paint();
            if (!savePng(frame_, cmd.file))
                return {false, "cannot write '" + escapedForMessage(cmd.file) + "'"};
            return {};
        case CommandKind::Dump:
            return writeDocument(cmd.file, dumpRunningSceneJson());
        case CommandKind::Globals:
            return writeDocument(cmd.file, game_.globalsJson());
        case CommandKind::GateAnswer:
        case CommandKind::GateWrong:
        case CommandKind::GateClose:
            return gate(cmd.kind);
    }
    return {false, "unknown command"};
}

void HeadlessDriver::play(std::istream& in, std::ostream& out, std::ostream& err,
                          bool answerEveryCommand) {
    std::string line;
    // Blank lines are counted too, so the number in an error matches the line in the script.
    for (long long number = 1; std::getline(in, line); ++number) {
        ParsedLine parsed = parseScriptLine(number == 1 ? withoutByteOrderMark(line) : line);
        // A blank line gets no reply, even when every command is answered.
        if (std::holds_alternative<BlankLine>(parsed)) continue;
        CommandResult result;
        if (auto* bad = std::get_if<ScriptError>(&parsed)) {
            result = {false, bad->why};
        } else {
            result = execute(std::get<ScriptCommand>(parsed));
        }
        // A failed command does not end the script. When every command is answered, errors join
        // the replies on `out`, so its reader finds them in order, and std::endl flushes each one
        // at once.
        if (!result.ok) {
            (answerEveryCommand ? out : err)
                << "error: line " << number << ": " << result.text << std::endl;
        } else if (!result.text.empty()) {
            out << result.text << std::endl;
        } else if (answerEveryCommand) {
            out << "ok" << std::endl;
        }
    }
}

}  // namespace engine
