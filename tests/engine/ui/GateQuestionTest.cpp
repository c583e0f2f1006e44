// The gate's questions, read back from their words as a parent would read them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/services/Random.h"
#include "engine/ui/GateQuestion.h"

namespace {

using engine::GateWord;

// Holds single words only. A number such as 42 is read as two entries, and there is no entry for
// zero.
const std::map<std::string, int> kValues{
    {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},      {"five", 5},
    {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},      {"ten", 10},
    {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14}, {"fifteen", 15},
    {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19}, {"twenty", 20},
    {"thirty", 30},  {"forty", 40},     {"fifty", 50},    {"sixty", 60},    {"seventy", 70},
    {"eighty", 80},  {"ninety", 90}};

// The number some words spell, or -1 when they spell none.
int readNumber(const std::vector<GateWord>& words) {
    // Adds the values up, so twenty, hyphen, four gives 20 + 4 = 24. An empty list gives 0, which
    // is why the callers assert more than 0 and not just that the words were known.
    int n = 0;
    for (const GateWord& w : words) {
        if (w.word == "hyphen") continue;
        auto it = kValues.find(w.word);
        if (it == kValues.end()) return -1;
        n += it->second;
    }
    return n;
}

TEST(GateWords, SpellTheNumbersAsTheyAreWritten) {
    struct Case {
        int n;
        std::vector<GateWord> words;
    };
    // The hyphen and the word after it carry true, the first word does not. Numbers outside the
    // range, here 0 and 100, give no words at all.
    const Case cases[] = {
        {7, {{"seven"}}},
        {13, {{"thirteen"}}},
        {40, {{"forty"}}},
        {24, {{"twenty"}, {"hyphen", true}, {"four", true}}},
        {99, {{"ninety"}, {"hyphen", true}, {"nine", true}}},
        {0, {}},
        {100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::numberInWords(c.n), c.words) << c.n;
}

TEST(GateQuestions, SayASumThatCarriesOrAProductAndKnowTheirTwoDigitAnswer) {
    engine::RandomSource random(11);
    int sums = 0, products = 0;
    for (int i = 0; i < 400; ++i) {
        const engine::GateQuestion q = engine::makeGateQuestion(random);
        ASSERT_EQ(q.lines.size(), 2u);
        const auto& second = q.lines[1];
        ASSERT_GE(second.size(), 3u);
        EXPECT_EQ(second.back(), (GateWord{"question", true}));
        const int a = readNumber(q.lines[0]);
        const int b = readNumber({second.begin() + 1, second.end() - 1});
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        if (second.front().word == "plus") {
            ++sums;
            EXPECT_EQ(q.answer, a + b);
            // Only an answer ending in 9 has no pair of units that carries.
            if (q.answer % 10 != 9) {
                EXPECT_GE(a % 10 + b % 10, 10) << a << " + " << b;
            }
            EXPECT_TRUE(a >= 2 && b >= 2) << a << " + " << b;
        } else {
            ASSERT_EQ(second.front().word, "times");
            ++products;
            EXPECT_EQ(q.answer, a * b);
            EXPECT_TRUE(a >= 12 && a <= 19 && b >= 3 && b <= 9) << a << " x " << b;
        }
        EXPECT_TRUE(q.answer >= 10 && q.answer <= 99) << q.answer;
    }
    // A product for half of the answers that are one (29 of the 90).
    EXPECT_GT(sums, 250);
    EXPECT_GT(products, 30);
}

// A child who types the same guess again and again (a round number, a
// double digit) is right no more often than with any other.
TEST(GateQuestions, GiveEveryAnswerFromTenToNinetyNineAsOftenAsAnother) {
    engine::RandomSource random(3);
    std::map<int, int> seen;
    constexpr int kDraws = 90000;
    for (int i = 0; i < kDraws; ++i) ++seen[engine::makeGateQuestion(random).answer];
    ASSERT_EQ(seen.size(), 90u);
    EXPECT_EQ(seen.begin()->first, 10);
    EXPECT_EQ(seen.rbegin()->first, 99);
    // 1000 each on average; a spread of five standard deviations either way.
    for (const auto& [answer, count] : seen) EXPECT_NEAR(count, 1000, 160) << answer;
}

TEST(GateQuestions, FollowTheSeedAndRarelyRepeat) {
    engine::RandomSource a(5), b(5);
    std::set<int> answers;
    for (int i = 0; i < 40; ++i) {
        const engine::GateQuestion q = engine::makeGateQuestion(a);
        // Both sources advance by one question a round, so the whole question must match each
        // time, not only its answer.
        EXPECT_EQ(q, engine::makeGateQuestion(b));
        answers.insert(q.answer);
    }
    EXPECT_GT(answers.size(), 20u);
}

}  // namespace
