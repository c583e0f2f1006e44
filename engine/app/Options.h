#pragma once
// The program's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    std::string script;  // a file, or "-" for standard input
    // --monkey N: N random events in place of a script.
    std::optional<uint64_t> monkeyEvents;
    std::string logFile;
    // Empty until resolved: the user's data folder, or a fresh temporary one headless.
    std::string dataDir;
    std::string assetsDir;
    std::optional<uint64_t> seed;
    std::string configFile;
    bool dumpStore = false;
    bool drawEveryFrame = false;
    // --scale S: the frame's pixels a design point spans (headless only).
    float scale = 1;
    // --no-gate: the host asks grown-ups itself; overrides the config file.
    bool noGate = false;
    // --gallery-root DIR: where the gallery folder goes in place of the pictures folder.
    std::string galleryRoot;
    // --frame-stats FILE: a JSON line for each painted frame (FrameStats.h).
    std::string frameStatsFile;
    // --contact-sheet OUT IN...: tiles the IN pictures into OUT and exits.
    std::string contactSheet;
    std::vector<std::string> contactSheetInputs;
};

// Where the defaults come from, so that parsing never reads the process's state.
struct OptionDefaults {
    std::string executableDir;
};

// `args` excludes the program name. An unknown option, a missing or malformed
// value or options that do not fit together give a message for the user.
[[nodiscard]] std::variant<AppOptions, std::string> parseOptions(
    const std::vector<std::string>& args, const OptionDefaults& defaults);

// The usage of the command named `program`.
std::string usageText(std::string_view program);

// The desktop's data folder of `program`: $XDG_DATA_HOME/<program>, else
// ~/.local/share/<program>; nothing when neither variable is usable.
[[nodiscard]] std::optional<std::string> userDataDir(const char* xdgDataHome, const char* home,
                                                     std::string_view program);

}  // namespace engine
