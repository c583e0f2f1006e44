/*
 * Turns the words of a command line into an AppOptions or one message for the user, and builds the
 * usage text and the data folder's path. parseOptions looks each word up in a table whose row
 * tells whether a value follows and where it is stored; the first bad word ends the parse. Rules
 * between options are checked only after the whole line is read, so the options may come in any
 * order, and the assets default is filled in last. The contact sheet form has its own branch and
 * passes by the table.
 */
#include "engine/app/Options.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/base/NumberText.h"

namespace engine {
namespace {

enum class ValueKind { Flag, Text, Seed, Count, Scale };

// Flag rows set flag and Text rows set text, because parseOptions writes straight through that
// pointer. Seed, Count and Scale rows leave both null: their values are parsed and stored by name.
struct OptionRule {
    std::string_view name;
    ValueKind kind;
    bool AppOptions::*flag = nullptr;
    std::string AppOptions::*text = nullptr;
};

constexpr std::array kOptions{
    OptionRule{"--headless", ValueKind::Flag, &AppOptions::headless},
    OptionRule{"--script", ValueKind::Text, nullptr, &AppOptions::script},
    OptionRule{"--monkey", ValueKind::Count},
    OptionRule{"--log", ValueKind::Text, nullptr, &AppOptions::logFile},
    OptionRule{"--data-dir", ValueKind::Text, nullptr, &AppOptions::dataDir},
    OptionRule{"--assets", ValueKind::Text, nullptr, &AppOptions::assetsDir},
    OptionRule{"--seed", ValueKind::Seed},
    OptionRule{"--config", ValueKind::Text, nullptr, &AppOptions::configFile},
    OptionRule{"--dump-store", ValueKind::Flag, &AppOptions::dumpStore},
    OptionRule{"--draw-every-frame", ValueKind::Flag, &AppOptions::drawEveryFrame},
    OptionRule{"--scale", ValueKind::Scale},
    OptionRule{"--no-gate", ValueKind::Flag, &AppOptions::noGate},
    OptionRule{"--gallery-root", ValueKind::Text, nullptr, &AppOptions::galleryRoot},
    OptionRule{"--frame-stats", ValueKind::Text, nullptr, &AppOptions::frameStatsFile},
};

// Unsigned from_chars takes no sign, space or 0x prefix, and the end test makes the digits fill
// the whole text: 12x stops at x and gives nothing, as does 2^64, which is out of range.
std::optional<uint64_t> parseWhole(const std::string& v) {
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return n;
}

// A plain decimal (2, 1.25): no sign, exponent, hex or spaces.
std::optional<float> parseScale(const std::string& v) {
    if (v.empty() || v.size() > 16 || v.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double s = 0;
    // Written as a negated range so that a NaN would fail too; 1 and 8 themselves pass.
    if (!parseDecimal(v, s) || !(s >= 1 && s <= 8)) return std::nullopt;
    return float(s);
}

const OptionRule* findOption(std::string_view name) {
    for (auto& rule : kOptions)
        if (rule.name == name) return &rule;
    return nullptr;
}

std::optional<std::string> checkCombination(const AppOptions& o) {
    if (!o.contactSheet.empty()) return std::nullopt;
    if (o.dumpStore) {
        // parseOptions has already refused a count of 0, so a monkeyEvents that is present means
        // at least one event.
        if (o.headless || !o.script.empty() || o.monkeyEvents)
            return "--dump-store runs on its own, without --headless, --script or --monkey";
        return std::nullopt;
    }
    if (o.monkeyEvents && !o.script.empty())
        return "--monkey plays instead of a --script, not with one";
    if (o.monkeyEvents && !o.headless) return "--monkey needs --headless";
    if (o.headless && o.script.empty() && !o.monkeyEvents)
        return "--headless needs --script FILE (or - for standard input) or --monkey N";
    if (!o.headless && !o.script.empty()) return "--script needs --headless";
    if (!o.headless && o.drawEveryFrame) return "--draw-every-frame needs --headless";
    if (!o.headless && o.scale != 1) return "--scale needs --headless";
    return std::nullopt;
}

}  // namespace

std::variant<AppOptions, std::string> parseOptions(const std::vector<std::string>& args,
                                                   const OptionDefaults& defaults) {
    AppOptions options;
    // Only as the first word; anywhere later it is an unknown option. Every word after the output
    // is an input picture, even one that begins with dashes.
    if (!args.empty() && args[0] == "--contact-sheet") {
        if (args.size() < 3) return "--contact-sheet needs an output file and at least one picture";
        options.contactSheet = args[1];
        options.contactSheetInputs.assign(args.begin() + 2, args.end());
        return options;
    }
    // One mark for each table row, indexed by the rule's distance from the first row: --seed, the
    // seventh, uses seen[6].
    std::array<bool, kOptions.size()> seen{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionRule* rule = findOption(arg);
        if (!rule) return "unknown option '" + arg + "'";
        // A repeated option is most likely a typo for another one.
        bool& was = seen[size_t(rule - kOptions.data())];
        if (was) return arg + " given twice";
        was = true;
        if (rule->kind == ValueKind::Flag) {
            options.*rule->flag = true;
            continue;
        }
        if (i + 1 >= args.size()) return arg + " needs a value";
        // The next word is the value whatever it looks like, and the loop skips it: --script
        // --headless stores --headless as the script, and checkCombination then asks for
        // --headless.
        const std::string& value = args[++i];
        if (rule->kind == ValueKind::Seed) {
            options.seed = parseWhole(value);
            if (!options.seed)
                return "--seed needs a whole number from 0 to 2^64-1, not '" + value + "'";
        } else if (rule->kind == ValueKind::Scale) {
            std::optional<float> scale = parseScale(value);
            if (!scale) return "--scale needs a number from 1 to 8, not '" + value + "'";
            options.scale = *scale;
        } else if (rule->kind == ValueKind::Count) {
            options.monkeyEvents = parseWhole(value);
            if (!options.monkeyEvents || *options.monkeyEvents == 0)
                return "--monkey needs a number of events from 1 to 2^64-1, not '" + value + "'";
        } else {
            if (value.empty()) return arg + " needs a non-empty value";
            options.*rule->text = value;
        }
    }
    if (auto error = checkCombination(options)) return *error;
    // Empty here means not given, since the loop refuses empty text values.
    if (options.assetsDir.empty()) options.assetsDir = defaults.executableDir + "/assets";
    return options;
}

std::string usageText(std::string_view program) {
    const std::string name(program);
    const std::string lead = "       " + name + " ";
    return "usage: " + name +
           " [--data-dir DIR] [--assets DIR] [--seed N] [--config FILE] [--log FILE]\n" +
           std::string(name.size() + 7, ' ') +
           "[--no-gate] [--gallery-root DIR] [--frame-stats FILE]\n" + lead +
           "--headless --script FILE|- [--draw-every-frame] [--scale S] [options above]\n" + lead +
           "--headless --monkey EVENTS [--draw-every-frame] [--scale S] [options above]\n" + lead +
           "--dump-store [--data-dir DIR]\n" + lead + "--contact-sheet OUT.png IN.png...\n";
}

std::optional<std::string> userDataDir(const char* xdgDataHome, const char* home,
                                       std::string_view program) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/" + std::string(program);
    // Reached when XDG_DATA_HOME is null, empty or relative; home has to pass the same test, so
    // /home/u gives /home/u/.local/share/ and the program.
    if (home && home[0] == '/') return std::string(home) + "/.local/share/" + std::string(program);
    return std::nullopt;
}

}  // namespace engine
