#pragma once
// The headless script language: one command a line, '#' starts a comment.
//
//   wait SECONDS | tap X Y | down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 SECONDS | key back | background | foreground
//   shot FILE | dump FILE|- | globals FILE|-
//   gate answer | gate wrong | gate close

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class CommandKind {
    Wait,
    Tap,
    Down,
    Move,
    Up,
    Drag,
    KeyBack,
    Background,
    Foreground,
    Shot,
    Dump,
    Globals,
    // The grown-ups' gate, by taps where the player would make them.
    GateAnswer,
    GateWrong,
    GateClose
};

struct ScriptCommand {
    CommandKind kind;
    // Coordinates in window design points, then seconds, in the order written.
    std::vector<double> numbers;
    // The file for shot, dump and globals; "-" means standard output.
    std::string file;
};

struct BlankLine {};
struct ScriptError {
    std::string why;
};

using ParsedLine = std::variant<BlankLine, ScriptCommand, ScriptError>;

// Longest wait or drag a single line may ask for, so a typo cannot hang a run.
constexpr double kMaxScriptSeconds = 24 * 60 * 60;

ParsedLine parseScriptLine(std::string_view line);

}  // namespace engine
