/*
 * Checks jsonProblem(), which returns an empty string for a well-formed document in valid UTF-8
 * and otherwise a message saying what is wrong, often with the byte where it was found.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/JsonCheck.h"

using namespace engine;

TEST(JsonCheck, AcceptsDocumentsInValidUtf8) {
    const char* cases[] = {
        "{}",
        " [1, -0.5, 2e10, 3E-2, true, false, null] ",
        R"({"name":"fish[1]","box":[0,0,768,1024],"children":[{"a":{}}]})",
        R"("esc \" \\ \/ \b \f \n \r \t \u00e9 \uD83D\uDC1F")",
        "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9f\"",
    };
    for (const char* text : cases) EXPECT_EQ(jsonProblem(text), "") << text;
}

// Offsets count from zero: in {"a":1,} the closing brace is byte 7. A number ends after a leading
// zero, so in "01" the 1 is text after the document.
TEST(JsonCheck, RefusesBrokenDocumentsAndInvalidUtf8) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"", "expected a value at byte 0"},
        {"{\"a\":1,}", "expected a member name at byte 7"},
        {"[1 2]", "expected ',' or ']' at byte 3"},
        {"[1] x", "text after the document at byte 4"},
        {"01", "text after the document at byte 1"},
        {"1.", "a fraction without digits"},
        {"nul", "unknown word"},
        {"\"tab\there\"", "a control character in a string"},
        {"\"\\x\"", "a bad escape"},
        {"\"\\u12g4\"", "a bad \\u escape"},
        {"\"open", "an unterminated string"},
        {"\"\xff\"", "invalid UTF-8 at byte 1"},
        {"\"\xc3\"", "invalid UTF-8"},
        {"\"\xc0\xaf\"", "invalid UTF-8"},          // an overlong '/'
        {"\"\xed\xa0\x80\"", "invalid UTF-8"},      // a surrogate
        {"\"\xf4\x90\x80\x80\"", "invalid UTF-8"},  // past U+10FFFF
        {std::string(500, '[') + std::string(500, ']'), "nesting too deep"},
    };
    for (const auto& c : cases) {
        const std::string problem = jsonProblem(c.text);
        // Looks for a part of the message, so a case may leave out the offset.
        EXPECT_NE(problem.find(c.why), std::string::npos) << c.text << " gave: " << problem;
    }
}
