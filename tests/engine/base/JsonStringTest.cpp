// The one JSON string writer behind the event log, the scene dump and the
// game state: whatever bytes it is given, it writes a valid JSON string.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <random>
#include <string>

#include "engine/base/EventLog.h"
#include "engine/base/JsonString.h"

namespace {

// Starts from an empty string because appendJsonString adds to what is there; the result is the
// literal alone, quotes included.
std::string literal(std::string_view text) {
    std::string out;
    engine::appendJsonString(out, text);
    return out;
}

// Parses with rapidjson's own UTF-8 validation, independent of ours.
::testing::AssertionResult isValidJson(const std::string& json) {
    rapidjson::Document doc;
    // Without the validation flag rapidjson lets malformed UTF-8 through, and the check would
    // prove little.
    doc.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str(), json.size());
    if (!doc.HasParseError()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << rapidjson::GetParseError_En(doc.GetParseError())
                                         << " at " << doc.GetErrorOffset() << " in " << json;
}

TEST(JsonString, EscapesWhatJsonNeedsKeepsUtf8AndReplacesEachByteThatIsNotUtf8) {
    struct Case {
        const char* name;
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"plain", "spa_bg.png", R"("spa_bg.png")"},
        {"quote and backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"controls", std::string("\n\t\r\x01\0", 5), R"("\n\t\r\u0001\u0000")"},
        {"two and four bytes", "sch\xC3\xB6n \xF0\x9F\x90\x9A",
         "\"sch\xC3\xB6n \xF0\x9F\x90\x9A\""},
        {"lone byte", "a\xFFz", R"("a\ufffdz")"},
        {"lone continuation", "\x80", R"("\ufffd")"},
        {"truncated", "\xE6\x97", R"("\ufffd\ufffd")"},
        {"truncated then ascii", "\xE6\x97z", R"("\ufffd\ufffdz")"},
        {"overlong", "\xC0\xAF", R"("\ufffd\ufffd")"},
        {"encoded surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past unicode", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(literal(c.text), c.json) << c.name;
        // This parses the expected text, so a mistake in the table itself is caught; the equality
        // above carries the result over to the writer's output.
        EXPECT_TRUE(isValidJson(c.json)) << c.name;
    }
}

TEST(JsonString, AnyBytesMakeValidJson) {
    // The fixed seed lets a failing round be repeated.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255);
    // Bytes from the top of the range make the broken sequences that matter.
    std::uniform_int_distribution<int> high(0x80, 0xF7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Positions 0, 3, 6 and 9 take any byte and the other eight a high one, so lead and
        // continuation bytes meet in random order.
        for (int k = 0; k < 12; ++k) text += char(k % 3 ? high(rng) : byte(rng));
        ASSERT_TRUE(isValidJson(literal(text))) << round;
    }
}

TEST(EventLogLine, IsValidJsonWhateverBytesItsFieldsHold) {
    const std::string bad = "icon\xFF\xC0\"\n";
    // The same bad text serves as event name, field key, field value and list element, which
    // covers the four places where a string is written.
    const engine::EventField fields[] = {{bad, bad}, {"args", std::vector<std::string>{bad, "ok"}}};
    const std::string line = engine::formatEventJson(1.5, bad, fields);
    EXPECT_TRUE(isValidJson(line));
    EXPECT_EQ(line, R"({"t":1.5000,"ev":"icon\ufffd\ufffd\"\n","icon\ufffd\ufffd\"\n":)"
                    R"("icon\ufffd\ufffd\"\n","args":["icon\ufffd\ufffd\"\n","ok"]})");
}

}  // namespace
