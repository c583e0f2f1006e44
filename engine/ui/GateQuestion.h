#pragma once
// The question of the grown-ups' gate: a sum or a product of two numbers,
// written out in words, that a parent answers in seconds and a child who is
// still learning to read cannot. The answer always has two digits.

#include <optional>
#include <string>
#include <vector>

#include "engine/services/Random.h"

namespace engine {

struct GateWord {
    std::string word;     // "twenty", "hyphen", "four", "plus", "times", "question"
    bool joined = false;  // drawn without a space before it
    bool operator==(const GateWord&) const = default;
};

struct GateQuestion {
    // The first number on one line; the operation and the second number on the next.
    std::vector<std::vector<GateWord>> lines;
    int answer = 0;
    bool operator==(const GateQuestion&) const = default;
};

// An answer from 10 to 99, each as likely as another, asked as a sum of two
// numbers from 2 up whose units carry (where the answer's units allow), or,
// for about half of the answers that are one, as a number from 12 to 19
// times one from 3 to 9: nothing a glance or the times tables give away.
GateQuestion makeGateQuestion(RandomSource& random);

// 1 to 99 as words: 24 is "twenty", joined "hyphen", joined "four".
std::vector<GateWord> numberInWords(int n);

}  // namespace engine
