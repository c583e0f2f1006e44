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
    int a = 0, b = 0;
    GateQuestion q;
    const bool sum = random.uniform(0, 1) == 0;
    if (sum) {
        // Units that carry, so the tens alone never give the answer.
        const int unitsA = random.uniform(1, 9);
        const int unitsB = random.uniform(10 - unitsA, 9);
        a = 10 * random.uniform(1, 4) + unitsA;
        b = 10 * random.uniform(1, 4) + unitsB;
        q.answer = a + b;
    } else {
        // A teen times a single digit: past the times tables a child of
        // eight knows by heart, and still a two-digit answer.
        a = random.uniform(12, 19);
        b = random.uniform(3, 99 / a);
        q.answer = a * b;
    }
    q.lines.push_back(numberInWords(a));
    std::vector<GateWord> second{{sum ? "plus" : "times"}};
    for (GateWord& w : numberInWords(b)) second.push_back(std::move(w));
    second.push_back({"question", true});
    q.lines.push_back(std::move(second));
    return q;
}

}  // namespace engine
