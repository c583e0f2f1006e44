// Plays a headless script in the desktop window on real time and measures
// every frame: the worst frame of each scene change, how long each loading
// screen lasts until its screen is fully in, and optionally the CPU the
// window uses over a still stretch after the script. Run it under Xvfb on
// two cores, as bench/README.md shows:
//
//   desktop_frames SCRIPT FRAMES.jsonl [IDLE_SECONDS] -- [shellbright options]
//
// The script's touches go to the game at the game times the headless driver
// would give them (one event a frame at most), its clock standing still
// while a new scene is held for its textures; shots, dumps and globals are
// skipped, and so are the gate's commands (play it with --no-gate). FRAMES.jsonl gets one line a
// frame.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/SceneRunner.h"
#include "engine/backends/desktop/DesktopLoop.h"
#include "engine/backends/headless/ScriptParser.h"
#include "engine/base/JsonString.h"
#include "engine/launch/App.h"
#include "main/ShellbrightGame.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

enum class TouchKind { Down, Move, Up, Back };
struct TimedTouch {
    TouchKind kind;
    Vec2 at;
    long long frame;
};

long long framesFor(double seconds) {
    return std::llround(seconds / kFrame);
}

// The script's touches on the headless driver's frame count; false on a line
// this player cannot play.
bool readScript(const char* path, std::vector<TimedTouch>& out, long long& end) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    long long f = 0;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        ParsedLine parsed = parseScriptLine(line);
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            std::fprintf(stderr, "%s:%d: %s\n", path, number, error->why.c_str());
            return false;
        }
        auto* cmd = std::get_if<ScriptCommand>(&parsed);
        if (!cmd) continue;
        auto at = [&](size_t i) {
            return Vec2{float(cmd->numbers[i]), float(cmd->numbers[i + 1])};
        };
        switch (cmd->kind) {
            case CommandKind::Wait:
                f += framesFor(cmd->numbers[0]);
                break;
            case CommandKind::Tap:
                out.push_back({TouchKind::Down, at(0), f++});
                out.push_back({TouchKind::Up, at(0), f++});
                break;
            case CommandKind::Down:
                out.push_back({TouchKind::Down, at(0), f++});
                break;
            case CommandKind::Move:
                out.push_back({TouchKind::Move, at(0), f++});
                break;
            case CommandKind::Up:
                out.push_back({TouchKind::Up, at(0), f++});
                break;
            case CommandKind::Drag: {
                Vec2 from = at(0), to = at(2);
                out.push_back({TouchKind::Down, from, f++});
                long long moves = std::max(1LL, framesFor(cmd->numbers[4]));
                for (long long k = 1; k <= moves; ++k) {
                    Vec2 p =
                        k == moves ? to : from + (to - from) * float(double(k) / double(moves));
                    out.push_back({TouchKind::Move, p, f++});
                }
                out.push_back({TouchKind::Up, to, f++});
                break;
            }
            case CommandKind::KeyBack:
                out.push_back({TouchKind::Back, {}, f++});
                break;
            // Played with --no-gate, where the gate does not come up.
            case CommandKind::GateAnswer:
            case CommandKind::GateWrong:
            case CommandKind::GateClose:
            case CommandKind::Shot:
            case CommandKind::Dump:
            case CommandKind::Globals:
                break;
            default:
                std::fprintf(stderr, "%s:%d: not played in the window\n", path, number);
                return false;
        }
    }
    end = f;
    return true;
}

// Frames the window has run, counted by its watcher.
std::atomic<unsigned long long> gFrames{0};

double processCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Each thread's name and CPU seconds, from /proc (Linux).
struct ThreadCpu {
    std::string name;
    double seconds = 0;
};
std::map<long, ThreadCpu> threadCpus() {
    std::map<long, ThreadCpu> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return out;
    const double tick = double(sysconf(_SC_CLK_TCK));
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        // Fields 3 to 15: utime is the 14th of the line, stime the 15th.
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::atof(field.c_str());
            if (i == 15) stime = std::atof(field.c_str());
        }
        out[std::atol(e->d_name)] = {line.substr(open + 1, close - open - 1),
                                     (utime + stime) / tick};
    }
    closedir(dir);
    return out;
}

// What keeps a still scene from resting: the nodes whose actions or timers
// are due within a frame, by name and kind.
void listAwake(const Node& node, std::string path, int& shown) {
    path += "/" + (node.name().empty() ? std::string(node.typeName()) : node.name());
    if (node.restingFor() < kFrame && shown < 20) {
        ++shown;
        std::printf("  awake: %s (%zu actions, %zu timers)\n", path.c_str(),
                    node.runningActionCount(), node.pendingTimerCount());
    }
    for (const auto& child : node.children()) listAwake(*child, path, shown);
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Feeds the touches from the frame hook, on the script's own clock.
class ScriptPlayer {
  public:
    ScriptPlayer(std::vector<TimedTouch> touches, long long end, double idleSeconds)
        : touches_(std::move(touches)), end_(end), idle_(idleSeconds) {}

    void frame() {
        SceneRunner& runner = sceneRunner();
        double dt = runner.gameTime() - lastGameTime_;
        lastGameTime_ = runner.gameTime();
        if (!runner.holdingForTextures()) clock_ += dt;
        const long long due = std::llround(std::floor(clock_ / kFrame + 1e-6));
        if (next_ < touches_.size() && touches_[next_].frame <= due) {
            const TimedTouch& t = touches_[next_++];
            switch (t.kind) {
                case TouchKind::Down:
                    runner.input().touchDown(t.at);
                    break;
                case TouchKind::Move:
                    runner.input().touchMove(t.at);
                    break;
                case TouchKind::Up:
                    runner.input().touchUp(t.at);
                    break;
                case TouchKind::Back:
                    runner.input().keyReleased(Key::Back);
                    break;
            }
            // The next touch comes a frame later at the soonest, as headless.
            clock_ = std::min(clock_, double(t.frame + 1) * kFrame);
            return;
        }
        if (next_ < touches_.size() || due < end_) return;
        if (done_) return;
        done_ = true;
        if (idle_ <= 0) {
            requestDesktopQuit();
            return;
        }
        // The still stretch is timed from its own thread, so that the loop
        // may rest as the scene lets it.
        idleStart_ = wallSeconds();
        idleProcessCpu_ = processCpu();
        idleFrames_ = gFrames;
        std::printf("still from here: the runner rests for %.3f s\n", runner.restingFor());
        int shown = 0;
        if (runner.runningScene()) listAwake(*runner.runningScene(), "", shown);
        listAwake(runner.overlay(), "", shown);
        scene_ = runner.runningScene() ? runner.runningScene()->name() : "-";
        idleThreads_ = threadCpus();
        ui_ = long(gettid());
        timer_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::duration<double>(idle_));
            report();
            requestDesktopQuit();
        });
    }

    // The script has touches to give, or time to wait before its end.
    bool busy() const { return !done_; }

    ~ScriptPlayer() {
        if (timer_.joinable()) timer_.join();
    }

  private:
    void report() {
        const double idled = wallSeconds() - idleStart_;
        const std::map<long, ThreadCpu> now = threadCpus();
        const auto ui = now.find(ui_);
        const double uiCpu = ui == now.end() ? 0 : ui->second.seconds;
        const auto uiWas = idleThreads_.find(ui_);
        const double uiCpuWas = uiWas == idleThreads_.end() ? 0 : uiWas->second.seconds;
        std::printf(
            "still for %.1f s on %s: process %.2f %% of a core, UI thread %.2f %%, %llu frames\n",
            idled, scene_.c_str(), 100 * (processCpu() - idleProcessCpu_) / idled,
            100 * (uiCpu - uiCpuWas) / idled, gFrames - idleFrames_);
        for (const auto& [tid, cpu] : now) {
            auto was = idleThreads_.find(tid);
            const double used = cpu.seconds - (was == idleThreads_.end() ? 0 : was->second.seconds);
            if (used <= 0) continue;
            std::printf("  thread %ld %-16s %6.2f %%%s\n", tid, cpu.name.c_str(),
                        100 * used / idled, tid == ui_ ? " (UI)" : "");
        }
        std::fflush(stdout);
    }

  private:
    std::vector<TimedTouch> touches_;
    long long end_;
    double idle_;
    size_t next_ = 0;
    double clock_ = 0;
    double lastGameTime_ = 0;
    double idleStart_ = -1, idleProcessCpu_ = 0;
    std::string scene_;
    unsigned long long idleFrames_ = 0;
    std::map<long, ThreadCpu> idleThreads_;
    long ui_ = 0;
    bool done_ = false;
    std::thread timer_;
};

struct FrameRecord {
    double at;  // wall seconds at the end of the frame
    const Scene* scene;
    std::string name;
    bool settled;  // no fade, no hold
    bool held;
    DesktopFrameCost cost;
};

void summarise(const std::vector<FrameRecord>& frames) {
    std::vector<size_t> changes;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].scene != frames[i - 1].scene) changes.push_back(i);
    // The game's work, the same with the present, the UI thread's CPU: the
    // worst frame of each, in ms; how long the new scene waited for its pictures.
    std::printf("%-30s %11s %9s %7s %7s\n", "scene change", "tick+paint", "+present", "cpu",
                "held");
    for (size_t n = 0; n < changes.size(); ++n) {
        const size_t c = changes[n];
        const size_t limit = n + 1 < changes.size() ? changes[n + 1] : frames.size();
        // From the frame before the change to half a second after its fade.
        size_t settledAt = c;
        while (settledAt < limit && !frames[settledAt].settled) ++settledAt;
        const size_t last = std::min(limit, settledAt + 30);
        double work = 0, total = 0, cpu = 0, held = 0;
        for (size_t i = c - 1; i < last; ++i) {
            const DesktopFrameCost& f = frames[i].cost;
            work = std::max(work, f.tickSeconds + f.paintSeconds);
            total = std::max(total, f.tickSeconds + f.paintSeconds + f.presentSeconds);
            cpu = std::max(cpu, f.cpuSeconds);
            if (frames[i].held) held = frames[i].at - frames[c - 1].at;
        }
        std::string label = frames[c - 1].name + " > " + frames[c].name;
        std::printf("%-30s %11.1f %9.1f %7.1f %7.0f\n", label.c_str(), work * 1e3, total * 1e3,
                    cpu * 1e3, held * 1e3);
        if (frames[c].name == "LoadingScreen" && n + 1 < changes.size()) {
            size_t next = changes[n + 1], in = next;
            const size_t nextLimit = n + 2 < changes.size() ? changes[n + 2] : frames.size();
            while (in < nextLimit && !frames[in].settled) ++in;
            if (in < nextLimit)
                std::printf("  loading until %s is in: %.3f s\n", frames[next].name.c_str(),
                            frames[in].at - frames[c - 1].at);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int dashes = 1;
    while (dashes < argc && std::string(argv[dashes]) != "--") ++dashes;
    if (dashes < 3 || dashes > 4 || dashes == argc) {
        std::fprintf(stderr,
                     "usage: desktop_frames SCRIPT FRAMES.jsonl [IDLE_SECONDS] -- [options]\n");
        return 2;
    }
    std::vector<TimedTouch> touches;
    long long end = 0;
    if (!readScript(argv[1], touches, end)) return 2;
    std::ofstream log(argv[2]);
    if (!log) return 2;
    const double idle = dashes == 4 ? std::atof(argv[3]) : 0.0;

    ScriptPlayer player(std::move(touches), end, idle);
    sceneRunner().addFrameHook([&player] { player.frame(); }, [&player] { return player.busy(); });
    std::vector<FrameRecord> frames;
    watchDesktopFrames([&](const DesktopFrameCost& cost) {
        ++gFrames;
        const SceneRunner& runner = sceneRunner();
        const Scene* scene = runner.runningScene();
        FrameRecord r{wallSeconds(), scene, scene ? scene->name() : "", false, false, cost};
        r.held = runner.holdingForTextures();
        r.settled = !runner.inTransition() && !r.held;
        std::string name;
        appendJsonString(name, r.name);
        log << "{\"scene\":" << name << ",\"tick_us\":" << llround(cost.tickSeconds * 1e6)
            << ",\"paint_us\":" << llround(cost.paintSeconds * 1e6)
            << ",\"present_us\":" << llround(cost.presentSeconds * 1e6)
            << ",\"cpu_us\":" << llround(cost.cpuSeconds * 1e6)
            << ",\"presented\":" << (cost.presented ? "true" : "false")
            << ",\"settled\":" << (r.settled ? "true" : "false")
            << ",\"held\":" << (r.held ? "true" : "false") << "}\n";
        frames.push_back(std::move(r));
    });

    std::vector<char*> args{argv[0]};
    for (int i = dashes + 1; i < argc; ++i) args.push_back(argv[i]);
    shellbright::ShellbrightGame game;
    int result = runApp(int(args.size()), args.data(), game);
    watchDesktopFrames(nullptr);
    summarise(frames);
    return result;
}
