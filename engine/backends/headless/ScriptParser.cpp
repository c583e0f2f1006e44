/*
 * Turns one line of script text into a command, a blank or an error, keeping no state between
 * lines. parseScriptLine cuts the comment off, splits the rest into words and looks the first one
 * up in a constant table. The matching row says how many words must follow and of what sort, and
 * takeArgument checks them in turn and stores them in the command. The first word that does not
 * fit ends the parse, so a half-filled command is never returned.
 */
#include "engine/backends/headless/ScriptParser.h"

#include <cmath>
#include <span>

#include "engine/base/JsonString.h"
#include "engine/base/NumberText.h"

namespace engine {
namespace {

// The sort of word expected, which also decides where it goes: Coordinate and Seconds append to
// `numbers`, File and FileOrDash set `file`, GateAction sets `kind`, and KeyName is checked but
// not stored.
enum class Arg { Coordinate, Seconds, KeyName, File, FileOrDash, GateAction };

struct Grammar {
    std::string_view name;
    CommandKind kind;
    std::vector<Arg> args;
    std::string_view usage;
};

// The rows are static because the span only points at them. The gate row's kind is a starting
// value: takeArgument replaces it according to the word that follows.
std::span<const Grammar> grammar() {
    using enum Arg;
    static const Grammar table[] = {
        {"wait", CommandKind::Wait, {Seconds}, "wait SECONDS"},
        {"tap", CommandKind::Tap, {Coordinate, Coordinate}, "tap X Y"},
        {"down", CommandKind::Down, {Coordinate, Coordinate}, "down X Y"},
        {"move", CommandKind::Move, {Coordinate, Coordinate}, "move X Y"},
        {"up", CommandKind::Up, {Coordinate, Coordinate}, "up X Y"},
        {"drag",
         CommandKind::Drag,
         {Coordinate, Coordinate, Coordinate, Coordinate, Seconds},
         "drag X1 Y1 X2 Y2 SECONDS"},
        {"key", CommandKind::KeyBack, {KeyName}, "key back"},
        {"background", CommandKind::Background, {}, "background"},
        {"foreground", CommandKind::Foreground, {}, "foreground"},
        {"shot", CommandKind::Shot, {File}, "shot FILE"},
        {"dump", CommandKind::Dump, {FileOrDash}, "dump FILE|-"},
        {"globals", CommandKind::Globals, {FileOrDash}, "globals FILE|-"},
        {"gate", CommandKind::GateAnswer, {GateAction}, "gate answer|wrong|close"},
    };
    return table;
}

// The words are views into `line` and hold only as long as its text does. There is no quoting, so
// a file name cannot contain a blank.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave `start` at the end of the line; without this test "wait 1 " would
        // give a third, empty word and fail the count.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool parseNumber(std::string_view word, double& out) {
    // Numbers may be written "inf" and "nan"; neither is a place or a time.
    return parseDecimal(word, out) && std::isfinite(out);
}

// Fills `cmd` from one word; returns why the word does not fit, or "".
std::string takeArgument(Arg arg, std::string_view word, ScriptCommand& cmd) {
    std::string quoted = "'" + escapedForMessage(word) + "'";
    switch (arg) {
        case Arg::Coordinate: {
            double v = 0;
            if (!parseNumber(word, v)) return quoted + " is not a coordinate";
            cmd.numbers.push_back(v);
            return "";
        }
        case Arg::Seconds: {
            double v = 0;
            if (!parseNumber(word, v)) return quoted + " is not a number of seconds";
            if (v < 0) return "seconds cannot be negative (" + quoted + ")";
            // The limit itself is allowed: 86400 passes and 86401 is refused.
            if (v > kMaxScriptSeconds) return quoted + " seconds is more than a day";
            cmd.numbers.push_back(v);
            return "";
        }
        case Arg::KeyName:
            return word == "back" ? "" : "unknown key " + quoted + " (only back)";
        case Arg::File:
            if (word == "-") return "a picture cannot go to standard output";
            cmd.file = std::string(word);
            return "";
        case Arg::FileOrDash:
            cmd.file = std::string(word);
            return "";
        case Arg::GateAction:
            if (word == "answer") {
                cmd.kind = CommandKind::GateAnswer;
            } else if (word == "wrong") {
                cmd.kind = CommandKind::GateWrong;
            } else if (word == "close") {
                cmd.kind = CommandKind::GateClose;
            } else {
                return quoted + " is not answer, wrong or close";
            }
            return "";
    }
    return "unexpected argument";
}

}  // namespace

ParsedLine parseScriptLine(std::string_view line) {
    // The cut is made before splitting and even inside a word, so "shot a#b.png" asks for the file
    // "a".
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    auto words = splitWords(line);
    if (words.empty()) return BlankLine{};

    for (const Grammar& g : grammar()) {
        if (g.name != words[0]) continue;
        // The count must match exactly: "tap 5" has one argument where two are due and gets the
        // usage text. This also keeps words[k + 1] below in range.
        if (words.size() - 1 != g.args.size())
            return ScriptError{"expected '" + std::string(g.usage) + "'"};
        ScriptCommand cmd{g.kind, {}, {}};
        for (size_t k = 0; k < g.args.size(); ++k) {
            // Arguments are taken in written order, so "drag 1 2 3 4 0.5" leaves `numbers` as 1,
            // 2, 3, 4, 0.5.
            std::string why = takeArgument(g.args[k], words[k + 1], cmd);
            if (!why.empty()) return ScriptError{std::string(g.name) + ": " + why};
        }
        return cmd;
    }
    return ScriptError{"unknown command '" + escapedForMessage(words[0]) + "'"};
}

}  // namespace engine
