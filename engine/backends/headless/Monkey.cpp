/*
 * Draws a weighted event, writes it as script lines and sends them through the same parser and
 * driver that a script uses. Touch points come from a fresh walk of the scene or overlay, so they
 * follow what is on screen at that moment. While run() is active a watcher on the event sink
 * collects scene changes and missing files, and after each event run() combines these with its own
 * checks. The first fault lands in fault_, moves into the report and ends the run. Every random
 * draw comes from one generator, so adding, removing or reordering draws changes all later events
 * for a seed.
 */
#include "engine/backends/headless/Monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <span>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/SceneRunner.h"
#include "engine/backends/headless/HeadlessDriver.h"
#include "engine/backends/headless/JsonCheck.h"
#include "engine/backends/headless/SceneDump.h"
#include "engine/base/EventLog.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A place the monkey may touch: the visible part of a node's box.
struct Monkey::Target {
    Vec2 centre;
    Size size;
    int weight;
};

namespace {

// Script coordinates are window pixels, so this rectangle both clips the targets and bounds the
// finger.
const Rect kWindow{0, 0, float(HeadlessDriver::kWindowWidth), float(HeadlessDriver::kWindowHeight)};
// How often the dumps are checked when the scene stays the same.
constexpr uint64_t kDeepCheckEvery = 16;

// The kinds of event and how often each comes, out of their sum.
enum class Kind {
    Rub,
    Tap,
    TapAnywhere,
    DragBetween,
    DragOut,
    Scribble,
    Hold,
    Back,
    Away,
    Look,
    Pause,
    Rest
};
struct KindWeight {
    Kind kind;
    int weight;
};
// The weights add up to 105, so a Tap comes 30 times in 105. The table's order decides which draw
// gives which kind, so reordering it changes what a seed plays.
constexpr KindWeight kKinds[] = {
    {Kind::Rub, 12},    {Kind::Tap, 30},     {Kind::TapAnywhere, 5}, {Kind::DragBetween, 10},
    {Kind::DragOut, 4}, {Kind::Scribble, 6}, {Kind::Hold, 3},        {Kind::Back, 3},
    {Kind::Away, 2},    {Kind::Look, 2},     {Kind::Pause, 20},      {Kind::Rest, 8},
};

// Text beyond 159 characters is cut off. Node, file and screen names can be of any length and are
// joined as strings instead.
std::string format(const char* pattern, ...) {
    char buf[160];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    return buf;
}

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Named nodes are what the game means to be touched; big ones cover the screen.
int weightOf(const Node& node, const Rect& seen) {
    // `seen` is already clipped to the window, so this means the node fills it. It comes before
    // the name test, so a named backdrop still weighs 1 and does not draw most touches.
    if (seen.size.width >= kWindow.size.width && seen.size.height >= kWindow.size.height) return 1;
    if (node.opacity() == 0) return 1;
    if (!node.name().empty()) return 6;
    auto* sprite = dynamic_cast<const Sprite*>(&node);
    return sprite && !sprite->imageName().empty() ? 2 : 1;
}

// Every visible node below `node` with some of its box in the window. The
// first node found with a non-finite box is named in `bad`.
template <class Out>
void collect(const Node& node, Out& out, std::string& bad) {
    // The starting node itself is not a target. A hidden child is skipped with its whole subtree,
    // whatever the flags of the nodes below it.
    for (const Node* child : node.childrenInDrawOrder()) {
        if (!child->visible()) continue;
        const Rect box = child->worldBox();
        if (!finite(box)) {
            if (bad.empty()) bad = "node '" + child->name() + "' has a non-finite box";
        } else {
            // The clipped part gives the touch point: a box from x = -150 to 50 shows only 0 to
            // 50, so it is touched at 25 and not at its true centre, -50.
            const Rect seen = box.intersection(kWindow);
            if (!seen.empty())
                out.push_back({{seen.midX(), seen.midY()}, seen.size, weightOf(*child, seen)});
        }
        // Done even when the child's own box is off the window or not finite, since its children
        // have boxes of their own.
        collect(*child, out, bad);
    }
}

std::string textField(std::span<const EventField> fields, std::string_view key) {
    for (const EventField& f : fields)
        if (f.key == key)
            if (auto* s = std::get_if<std::string>(&f.value)) return *s;
    return {};
}

// Hears the scene changes and missing assets of the run, and passes every
// event on to the sink that was there before.
class Watcher : public EventSink {
  public:
    // Sinks form a chain: the old one is kept here and put back by the destructor, so watchers
    // must end in the reverse order of their making.
    Watcher() : next_(eventSink()) { setEventSink(this); }
    ~Watcher() override { setEventSink(next_); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    void record(std::string_view ev, std::span<const EventField> fields) override {
        if (next_) next_->record(ev, fields);
        if (ev == "scene") scenes.push_back(textField(fields, "name"));
        if (ev == "missing") missing.push_back(textField(fields, "file"));
    }

    std::vector<std::string> scenes;
    std::vector<std::string> missing;

  private:
    EventSink* next_;
};

uint64_t fnv1a(uint64_t hash, std::string_view text) {
    // The bytes are read as unsigned so that those above 0x7f are not sign-extended into the hash;
    // the product wraps modulo 2^64.
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

}  // namespace

Monkey::Monkey(HeadlessDriver& driver, SceneRunner& runner, Game& game, uint64_t seed)
    // Its own generator, so that the game's chances are those of a scripted run.
    : driver_(driver), runner_(runner), game_(game), random_(seed ^ 0x6d6f6e6b6579ull) {
    report_.seed = seed;
    report_.trail = 0xcbf29ce484222325ull;
}

MonkeyReport Monkey::run(uint64_t events) {
    Watcher watcher;
    const double start = runner_.gameTime();
    // The scene already running was entered before the watcher existed, so it is counted by hand.
    if (const Scene* scene = runner_.runningScene()) ++report_.screens[scene->name()];
    size_t scenesSeen = 0;
    while (report_.events < events && report_.error.empty()) {
        playEvent();
        ++report_.events;
        // Has to be worked out before the loop below catches scenesSeen up with the list.
        const bool changed = watcher.scenes.size() != scenesSeen;
        for (; scenesSeen < watcher.scenes.size(); ++scenesSeen)
            ++report_.screens[watcher.scenes[scenesSeen]];
        // A failed command, set by play(), takes precedence over a missing asset, and that over
        // the checks, so the fault closest to the cause is reported.
        if (fault_.empty() && !watcher.missing.empty())
            fault_ = "missing asset '" + watcher.missing.front() + "'";
        // The dumps are checked after a scene change, on every 16th event and on the last one, so
        // a run does not end with a state left untested.
        if (fault_.empty())
            fault_ =
                check(changed || report_.events % kDeepCheckEvery == 0 || report_.events == events);
        // The count has already gone up, so the first event is number 1.
        if (!fault_.empty())
            report_.error = "event " + std::to_string(report_.events) + ": " + fault_;
    }
    report_.secondsPlayed = runner_.gameTime() - start;
    return report_;
}

std::string Monkey::check(bool deep) {
    const Scene* scene = runner_.runningScene();
    if (!scene) return "no scene runs";
    std::vector<Target> targets;
    std::string bad;
    collect(*scene, targets, bad);
    // The overlay's boxes are checked whether or not it is showing.
    collect(runner_.overlay(), targets, bad);
    // Walking the boxes is done for every event; the costlier dumps only for a deep check, and not
    // once a bad box is found.
    if (!bad.empty() || !deep) return bad;
    if (auto why = jsonProblem(dumpRunningSceneJson()); !why.empty())
        return "the scene dump is not JSON: " + why;
    if (auto why = jsonProblem(game_.globalsJson()); !why.empty())
        return "the game state is not JSON: " + why;
    return {};
}

void Monkey::play(const std::string& line) {
    // Hashed before it is played, so the line that fails is in the trail too. The newline keeps
    // the lines "ab", "c" apart from "a", "bc".
    report_.trail = fnv1a(report_.trail, line);
    report_.trail = fnv1a(report_.trail, "\n");
    ParsedLine parsed = parseScriptLine(line);
    if (auto* command = std::get_if<ScriptCommand>(&parsed)) {
        CommandResult result = driver_.execute(*command);
        // Only the first fault is kept, and the remaining lines of the event are still played.
        if (!result.ok && fault_.empty()) fault_ = "'" + line + "' failed: " + result.text;
    } else if (fault_.empty()) {
        fault_ = "the monkey wrote a bad line '" + line + "'";
    }
}

double Monkey::frames(int lo, int hi) {
    // Both ends are whole frames: a draw of 30 gives 0.5 s.
    return random_.uniform(lo, hi) * HeadlessDriver::kFrameSeconds;
}

// `moves` moves of up to `step` points each, kept within `reach` of `home`
// and inside the window; returns where the finger ends.
Vec2 Monkey::wander(Vec2 home, Vec2 p, int reach, int moves) {
    for (; moves > 0; --moves) {
        // With a reach of 40 each move shifts the finger up to 20 points per axis, and the clamps
        // keep it within 120 of `home`.
        p.x += float(random_.uniform(-reach / 2, reach / 2));
        p.y += float(random_.uniform(-reach / 2, reach / 2));
        // std::clamp needs its lower bound not above its upper one. That holds because `home`
        // comes from pickPoint(), which gives points inside the window.
        p.x = std::clamp(p.x, std::max(0.f, home.x - 3 * reach),
                         std::min(kWindow.maxX(), home.x + 3 * reach));
        p.y = std::clamp(p.y, std::max(0.f, home.y - 3 * reach),
                         std::min(kWindow.maxY(), home.y + 3 * reach));
        play(format("move %.1f %.1f", p.x, p.y));
    }
    return p;
}

Vec2 Monkey::anywhere() {
    // The braces fix the order of the two draws, x before y; as function arguments their order
    // would be open and a seed could play differently elsewhere.
    return {float(random_.uniform(0, int(kWindow.size.width) - 1)),
            float(random_.uniform(0, int(kWindow.size.height) - 1))};
}

// The centre of a node's visible box, now and then a little off it; on the
// panel over the scene while one shows, as that is where touches go.
Vec2 Monkey::pickPoint() {
    std::vector<Target> targets;
    std::string ignored;
    if (runner_.overlayShown()) {
        collect(runner_.overlay(), targets, ignored);
    } else if (const Scene* scene = runner_.runningScene()) {
        collect(*scene, targets, ignored);
    }
    int total = 0;
    for (const Target& t : targets) total += t.weight;
    // Each target weighs at least 1, so a total of 0 means the list is empty, and targets.back()
    // below is reached only when it is not.
    if (total == 0) return anywhere();
    // For weights 6, 1 and 2 the draw is 0 to 8. A 6 is not below 6, becomes 0, and picks the
    // second target.
    int pick = random_.uniform(0, total - 1);
    const Target* chosen = &targets.back();
    for (const Target& t : targets) {
        if (pick < t.weight) {
            chosen = &t;
            break;
        }
        pick -= t.weight;
    }
    Vec2 p = chosen->centre;
    // One time in four the point moves by up to 40% of the visible size on each axis. The edge is
    // 50% away, so it stays inside the visible box.
    if (random_.uniform(0, 3) == 0) {
        p.x += chosen->size.width * float(random_.uniform(-40, 40)) / 100;
        p.y += chosen->size.height * float(random_.uniform(-40, 40)) / 100;
    }
    return p;
}

void Monkey::playEvent() {
    int total = 0;
    for (const KindWeight& k : kKinds) total += k.weight;
    // A draw of 50 loses 12, 30 and 5 on its way down the table, leaving 3, which is below 10 and
    // gives DragBetween.
    int pick = random_.uniform(0, total - 1);
    Kind kind = Kind::Rest;
    for (const KindWeight& k : kKinds) {
        if (pick < k.weight) {
            kind = k.kind;
            break;
        }
        pick -= k.weight;
    }
    switch (kind) {
        case Kind::Tap: {
            Vec2 p = pickPoint();
            play(format("tap %.1f %.1f", p.x, p.y));
            break;
        }
        case Kind::TapAnywhere: {
            Vec2 p = anywhere();
            play(format("tap %.1f %.1f", p.x, p.y));
            break;
        }
        case Kind::DragBetween:
        case Kind::DragOut: {
            // The two points are drawn in separate statements so that their order is fixed. Both
            // may fall on the same node.
            Vec2 from = pickPoint();
            Vec2 to = kind == Kind::DragBetween ? pickPoint() : anywhere();
            play(
                format("drag %.1f %.1f %.1f %.1f %.4f", from.x, from.y, to.x, to.y, frames(2, 60)));
            break;
        }
        case Kind::Scribble: {
            Vec2 p = pickPoint();
            play(format("down %.1f %.1f", p.x, p.y));
            // The finger's last place comes back from wander(), so that `up` lands where the last
            // `move` left it.
            p = wander(p, p, 40, random_.uniform(4, 40));
            play(format("up %.1f %.1f", p.x, p.y));
            break;
        }
        case Kind::Rub: {
            // Picks one thing up, carries it to another and works it there.
            Vec2 from = pickPoint();
            Vec2 to = pickPoint();
            play(format("down %.1f %.1f", from.x, from.y));
            const int steps = random_.uniform(2, 20);
            // Starts at 1 because `down` already stands at `from`, and ends on `to`: with 4 steps
            // from x = 100 to 300 the moves go to 150, 200, 250 and 300.
            for (int k = 1; k <= steps; ++k) {
                Vec2 p = from + (to - from) * (float(k) / float(steps));
                play(format("move %.1f %.1f", p.x, p.y));
            }
            Vec2 p = wander(to, to, 60, random_.uniform(20, 200));
            play(format("up %.1f %.1f", p.x, p.y));
            break;
        }
        case Kind::Hold: {
            Vec2 p = pickPoint();
            play(format("down %.1f %.1f", p.x, p.y));
            // The finger stays down for 10 to 120 frames, a sixth of a second to two seconds.
            play(format("wait %.4f", frames(10, 120)));
            play(format("up %.1f %.1f", p.x, p.y));
            break;
        }
        case Kind::Back:
            play("key back");
            break;
        case Kind::Away:
            play("background");
            // Game time passes while the game is in the background, and `foreground` always
            // follows within the same event, so the checks never see it away.
            play(format("wait %.4f", frames(1, 120)));
            play("foreground");
            break;
        case Kind::Look:
            // Painting reaches the renderer, which a run without pictures never does.
            report_.trail = fnv1a(report_.trail, "# look\n");
            // Goes to the driver directly, with no script line; the text hashed above still marks
            // the look in the trail.
            driver_.paintFrame();
            break;
        case Kind::Pause:
            play(format("wait %.4f", frames(1, 30)));
            break;
        case Kind::Rest:
            // Half a second to ten seconds, long enough for slower things to play out between
            // touches.
            play(format("wait %.4f", frames(30, 600)));
            break;
    }
}

std::string monkeySummary(const MonkeyReport& report) {
    // The casts match %llu and %llx, since uint64_t may be a different type of the same width.
    std::string out = format("monkey: seed %llu, %llu events, %.1f s played, trail %016llx\n",
                             (unsigned long long)report.seed, (unsigned long long)report.events,
                             report.secondsPlayed, (unsigned long long)report.trail);
    out += "screens:";
    const char* separator = " ";
    // The map is sorted by name, so equal runs list their screens in the same order.
    for (const auto& [name, visits] : report.screens) {
        out += separator + name + " " + std::to_string(visits);
        separator = ", ";
    }
    out += "\n";
    out += report.error.empty() ? "result: ok\n" : "result: FAULT at " + report.error + "\n";
    return out;
}

}  // namespace engine
