/*
 * Runs parseScriptLine over two tables and a short list of lines to cover commands, errors and
 * lines with nothing to do. The parser returns a variant, so a test first checks which alternative
 * it holds and only then looks inside. A good line must match in kind, numbers and file name,
 * while a bad one needs only a piece of its message to match. Every row is parsed by a call of its
 * own, so a new case is just a new row.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/ScriptParser.h"

using namespace engine;

namespace {

// Fields a command does not use stay empty here, and the test compares them too, so a stray number
// or file name in the result fails the row.
struct GoodLine {
    const char* line;
    CommandKind kind;
    std::vector<double> numbers;
    std::string file;
};

struct BadLine {
    const char* line;
    const char* why;  // a part of the message that names the fault
};

// Besides the plain forms, the rows pin down the edges: zero is a valid wait, tabs and a trailing
// carriage return count as space, coordinates may be negative, "1e2" reads as 100, and '#' starts
// a comment even right after a word, so "-#comment" leaves "-".
const GoodLine kGoodLines[] = {
    {"wait 1.5", CommandKind::Wait, {1.5}, ""},
    {"wait 0", CommandKind::Wait, {0}, ""},
    {"  tap\t384 512  ", CommandKind::Tap, {384, 512}, ""},
    {"down -10 1030.25", CommandKind::Down, {-10, 1030.25}, ""},
    {"move 1e2 2", CommandKind::Move, {100, 2}, ""},
    {"up 3 4\r", CommandKind::Up, {3, 4}, ""},
    {"drag 10 20 300 400 0.5", CommandKind::Drag, {10, 20, 300, 400, 0.5}, ""},
    {"key back", CommandKind::KeyBack, {}, ""},
    {"background", CommandKind::Background, {}, ""},
    {"foreground # back again", CommandKind::Foreground, {}, ""},
    {"shot out/spa.png", CommandKind::Shot, {}, "out/spa.png"},
    {"dump -", CommandKind::Dump, {}, "-"},
    {"dump tree.json", CommandKind::Dump, {}, "tree.json"},
    {"globals -#comment", CommandKind::Globals, {}, "-"},
    {"gate answer", CommandKind::GateAnswer, {}, ""},
    {"gate wrong", CommandKind::GateWrong, {}, ""},
    {"gate close # the big X", CommandKind::GateClose, {}, ""},
};

// Command names are case-sensitive, and too many arguments are as wrong as too few. A day is 86400
// seconds, so a wait of 100000 is refused.
const BadLine kBadLines[] = {
    {"jump 1", "unknown command 'jump'"},
    {"Wait 1", "unknown command 'Wait'"},
    {"wait", "expected 'wait SECONDS'"},
    {"wait 1 2", "expected 'wait SECONDS'"},
    {"tap 1", "expected 'tap X Y'"},
    {"drag 1 2 3 4", "expected 'drag X1 Y1 X2 Y2 SECONDS'"},
    {"background now", "expected 'background'"},
    {"wait -1", "negative"},
    {"wait soon", "'soon' is not a number of seconds"},
    {"wait nan", "'nan' is not a number"},
    {"wait 100000", "more than a day"},
    {"tap 1x 2", "'1x' is not a coordinate"},
    {"tap inf 2", "'inf' is not a coordinate"},
    {"tap 1,5 2", "'1,5' is not a coordinate"},
    {"drag 1 2 3 4 -0.5", "negative"},
    {"key home", "unknown key 'home'"},
    {"shot -", "standard output"},
    {"dump", "expected 'dump FILE|-'"},
    {"gate", "expected 'gate answer|wrong|close'"},
    {"gate open", "'open' is not answer, wrong or close"},
    // Words come back escaped, as the log writes them: no terminal escape
    // reaches the terminal, no byte that is not UTF-8 reaches the message.
    {"\x1b]0;owned\x07 1", "unknown command '\\u001b]0;owned\\u0007'"},
    {"tap \x1b[2J 1", "'\\u001b[2J' is not a coordinate"},
    {"key \xff\xfe", "unknown key '\\ufffd\\ufffd'"},
};

}  // namespace

TEST(ScriptParser, ReadsEveryCommandWithItsArguments) {
    for (const GoodLine& good : kGoodLines) {
        SCOPED_TRACE(good.line);
        ParsedLine parsed = parseScriptLine(good.line);
        auto* cmd = std::get_if<ScriptCommand>(&parsed);
        // This must be an ASSERT: get_if gives null for any other alternative, and the lines below
        // dereference it.
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->kind, good.kind);
        EXPECT_EQ(cmd->numbers, good.numbers);
        EXPECT_EQ(cmd->file, good.file);
    }
}

TEST(ScriptParser, SkipsBlankAndCommentLines) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented wait 1"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::holds_alternative<BlankLine>(parseScriptLine(line)));
    }
}

TEST(ScriptParser, SaysWhyABadLineIsBad) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.line);
        ParsedLine parsed = parseScriptLine(bad.line);
        auto* error = std::get_if<ScriptError>(&parsed);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->why.find(bad.why), std::string::npos) << error->why;
    }
}
