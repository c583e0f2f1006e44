#include "engine/ui/GateQuestion.h"

#include <array>

namespace engine {
namespace {

constexpr std::array<const char*, 20> kUnder20{
    "",         "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> kTens{"",      "",      "twenty",  "thirty", "forty",
                                            "fifty", "sixty", "seventy", "eighty", "ninety"};

constexpr int kLowestAnswer = 10;
constexpr int kHighestAnswer = 99;
// The smallest number a question adds or multiplies: "one plus" gives it away.
constexpr int kSmallestTerm = 2;

struct Terms {
    int a = 0;
    int b = 0;
};

// A teen times a single digit, past the times tables a child of eight knows
// by heart; nothing when `answer` is no such product.
std::optional<Terms> productFor(int answer, RandomSource& random) {
    std::array<Terms, 8> found{};
    int count = 0;
    for (int a = 12; a <= 19; ++a)
        if (answer % a == 0 && answer / a >= 3 && answer / a <= 9)
            found[size_t(count++)] = {a, answer / a};
    if (count == 0) return std::nullopt;
    return found[size_t(random.uniform(0, count - 1))];
}

// Two numbers whose units carry where the answer allows it (not for one
// ending in 9), so that the tens alone never give the answer.
Terms sumFor(int answer, RandomSource& random) {
    auto carries = [answer](int a) { return a % 10 + (answer - a) % 10 >= 10; };
    int carrying = 0;
    for (int a = kSmallestTerm; a <= answer - kSmallestTerm; ++a) carrying += carries(a);
    int pick = random.uniform(0, (carrying > 0 ? carrying : answer - 2 * kSmallestTerm + 1) - 1);
    for (int a = kSmallestTerm; a <= answer - kSmallestTerm; ++a) {
        if (carrying > 0 && !carries(a)) continue;
        if (pick-- == 0) return {a, answer - a};
    }
    return {kSmallestTerm, answer - kSmallestTerm};
}

}  // namespace

std::vector<GateWord> numberInWords(int n) {
    if (n < 1 || n > 99) return {};
    if (n < 20) return {{kUnder20[size_t(n)]}};
    std::vector<GateWord> words{{kTens[size_t(n / 10)]}};
    if (n % 10 != 0) {
        words.push_back({"hyphen", true});
        words.push_back({kUnder20[size_t(n % 10)], true});
    }
    return words;
}

GateQuestion makeGateQuestion(RandomSource& random) {
    GateQuestion q;
    // The answer is drawn first, so that every answer is as likely as any
    // other and no typed guess beats the others.
    q.answer = random.uniform(kLowestAnswer, kHighestAnswer);
    const std::optional<Terms> product =
        random.uniform(0, 1) == 0 ? productFor(q.answer, random) : std::nullopt;
    const Terms terms = product ? *product : sumFor(q.answer, random);
    q.lines.push_back(numberInWords(terms.a));
    std::vector<GateWord> second{{product ? "times" : "plus"}};
    for (GateWord& w : numberInWords(terms.b)) second.push_back(std::move(w));
    second.push_back({"question", true});
    q.lines.push_back(std::move(second));
    return q;
}

}  // namespace engine
