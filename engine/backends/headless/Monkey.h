#pragma once
// A monkey: random play biased toward what is on screen. Each event is a few
// lines of the headless script language, chosen from the running scene's
// visible nodes (named ones most often): taps, drags from one thing to
// another, scribbles, holds, back keys, trips to the background and waits of
// a frame to seconds. The same seed plays the same events. After each event
// it checks what the engine can check cheaply: no asset went missing, no node
// has a non-finite box, and the scene dump and game state are valid JSON.

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Math.h"
#include "engine/services/Random.h"

namespace engine {

class Game;
class HeadlessDriver;
class Node;
class SceneRunner;

struct MonkeyReport {
    uint64_t seed = 0;
    uint64_t events = 0;
    double secondsPlayed = 0;
    // Times each screen was entered, by its scene's name.
    std::map<std::string, int> screens;
    // A digest of every script line played, so that two runs can be compared.
    uint64_t trail = 0;
    // The first fault found, and the event that showed it; empty when none.
    std::string error;
};

class Monkey {
  public:
    Monkey(HeadlessDriver& driver, SceneRunner& runner, Game& game, uint64_t seed);

    // Plays `events` events, or stops after the one that shows a fault.
    MonkeyReport run(uint64_t events);

  private:
    struct Target;
    void playEvent();
    void play(const std::string& line);
    Vec2 pickPoint();
    Vec2 anywhere();
    Vec2 wander(Vec2 home, Vec2 p, int reach, int moves);
    double frames(int lo, int hi);
    std::string check(bool deep);

    HeadlessDriver& driver_;
    SceneRunner& runner_;
    Game& game_;
    RandomSource random_;
    MonkeyReport report_;
    // What went wrong in the event being played.
    std::string fault_;
};

// Three lines: events and time, screens reached, and the result.
std::string monkeySummary(const MonkeyReport& report);

}  // namespace engine
