#include "engine/launch/App.h"

#include <stdlib.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>

#include "engine/app/FrameStats.h"
#include "engine/app/Game.h"
#include "engine/app/Options.h"
#include "engine/app/SceneRunner.h"
#include "engine/app/TextureWorkers.h"
#include "engine/backends/headless/ContactSheet.h"
#include "engine/backends/headless/EventLogWriter.h"
#include "engine/backends/headless/HeadlessDriver.h"
#include "engine/backends/headless/HeadlessSound.h"
#include "engine/backends/headless/HeadlessUrlHost.h"
#include "engine/backends/headless/Monkey.h"
#include "engine/base/Assets.h"
#include "engine/render/PixelScale.h"
#include "engine/render/PngSaver.h"
#include "engine/services/Gallery.h"
#include "engine/services/HostCalls.h"
#include "engine/services/HttpClient.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Random.h"
#include "engine/services/Services.h"
#include "engine/services/SoundPlayer.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/GrownUpsGate.h"

#if defined(__EMSCRIPTEN__)
#include "engine/backends/web/WebHttpClient.h"
#include "engine/backends/web/WebLoop.h"
#include "engine/backends/web/WebSound.h"
#include "engine/backends/web/WebStore.h"
#include "engine/backends/web/WebTestHook.h"
#include "engine/backends/web/WebUrlHost.h"
#else
#include "engine/backends/desktop/DesktopLoop.h"
#include "engine/backends/desktop/DesktopUrlHost.h"
#include "engine/backends/desktop/SdlSound.h"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// The game's names, read once at the start of the run, for every message.
Product gProduct;

// The one place where a backend is chosen: the browser build has only the
// page; elsewhere the command line picks the script driver or the window.
enum class Backend { Headless, Desktop, Web };

Backend chooseBackend([[maybe_unused]] const AppOptions& options) {
#if defined(__EMSCRIPTEN__)
    return Backend::Web;
#else
    return options.headless ? Backend::Headless : Backend::Desktop;
#endif
}

int usageError(const std::string& why) {
    const std::string program(gProduct.program);
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), why.c_str(), usageText(program).c_str());
    return 2;
}

int runError(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", std::string(gProduct.program).c_str(), why.c_str());
    return 2;
}

std::string executableDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}

// A headless run without --data-dir gets a store of its own that nobody else
// sees, and leaves nothing behind.
class TemporaryDir {
  public:
    TemporaryDir() {
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        std::string pattern =
            (ec ? fs::path("/tmp") : base) / (std::string(gProduct.program) + "-XXXXXX");
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The services of one run. Filling services() on construction and clearing
// it on destruction keeps the pointers valid exactly as long as their owners.
struct OwnedServices {
    std::unique_ptr<SoundPlayer> sound;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<HostCalls> host;

    void publish(const std::string& writableDir, const Settings& settings) {
        services() = Services{sound.get(), store.get(), http.get(), urls.get(),
                              host.get(),  writableDir, settings};
    }
    // Network first so no reply arrives mid-teardown; then pending pictures
    // and gallery copies, then the store, then the scenes (whose destructors
    // may still use sound).
    ~OwnedServices() {
        if (http) http->shutdown();
        waitForPendingSaves();
        waitForPendingCopies();
        if (store) store->flush();
        sceneRunner().reset();
        services() = Services{};
    }
};

// Headless, and the page on its test clock, step 1/60 s a frame whatever
// the time it takes.
bool onVirtualClock(Backend backend) {
#if defined(__EMSCRIPTEN__)
    if (backend == Backend::Web) return webManualClock();
#endif
    return backend == Backend::Headless;
}

void addFrameHooksOnce(bool virtualClock) {
    static bool added = false;
    if (added) return;
    added = true;
    sceneRunner().addFrameHook(
        [] {
            if (HttpClient* http = services().http) http->deliverReplies();
        },
        [] {
            HttpClient* http = services().http;
            return http && http->awaitingReplies();
        });
    // On the virtual clock a save or a gallery copy finishes in the frame that
    // asked for it, so that a script sees the same frames whatever the disk's
    // speed. (In the browser the main thread's wait serves the worker's file
    // calls meanwhile.)
    sceneRunner().addFrameHook(
        [virtualClock] {
            if (virtualClock) {
                waitForPendingSaves();
                waitForPendingCopies();
            }
            deliverFinishedSaves();
            deliverFinishedCopies();
        },
        [] { return savesOutstanding() || copiesOutstanding(); });
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// `scriptFile` is open unless the script comes from standard input or the
// monkey plays; a monkey that finds a fault ends the run with 1.
int runHeadless(const AppOptions& options, Game& game, std::ifstream& scriptFile) {
    HeadlessDriver driver(
        game, sceneRunner(),
        {options.drawEveryFrame,
         [](SceneRunner& runner, Image& window) { runner.paintFrame(window); }, options.scale});
    if (options.monkeyEvents) {
        const uint64_t seed = options.seed.value_or(1);
        MonkeyReport report = Monkey(driver, sceneRunner(), game, seed).run(*options.monkeyEvents);
        std::cout << monkeySummary(report) << std::flush;
        return report.error.empty() ? 0 : 1;
    }
    if (options.script == "-") {
        driver.play(std::cin, std::cout, std::cerr, true);
    } else {
        driver.play(scriptFile, std::cout, std::cerr, false);
    }
    return 0;
}

// The gallery is the desktop's and headless' picture folder; the page hands
// a shared picture to the browser as a download instead.
void fillServices(OwnedServices& owned, Backend backend, const HostActivity& host,
                  const Settings& settings, const std::string& dataDir,
                  [[maybe_unused]] const std::string& gallery) {
    switch (backend) {
        case Backend::Headless:
            owned.sound = makeHeadlessSoundPlayer();
            owned.urls = makeHeadlessUrlOpener();
            owned.host = makeHeadlessHostCalls(host.methods, gallery);
            break;
#if defined(__EMSCRIPTEN__)
        case Backend::Web:
            owned.sound = makeWebSoundPlayer();
            owned.urls = makeWebUrlOpener();
            owned.host = makeWebHostCalls(host.methods, *owned.urls,
                                          gameStorePage(settings, host.storePageQuery));
            owned.store = openWebStore(std::string(gProduct.program) + ".store");
            owned.http = makeWebHttpClient();
            break;
#else
        case Backend::Desktop:
            owned.sound = makeSdlSoundPlayer();
            owned.urls = makeDesktopUrlOpener();
            owned.host = makeDesktopHostCalls(host.methods, *owned.urls,
                                              gameStorePage(settings, host.storePageQuery),
                                              requestDesktopQuit, gallery);
            break;
#endif
        default:
            break;
    }
#if !defined(__EMSCRIPTEN__)
    owned.http = makeCurlHttpClient();
#endif
    if (!owned.store) owned.store = openSqliteStore(dataDir);
    owned.publish(withTrailingSlash(dataDir), settings);
}

int runBackend(Backend backend, const AppOptions& options, Game& game, std::ifstream& scriptFile) {
    switch (backend) {
        case Backend::Headless:
            return runHeadless(options, game, scriptFile);
#if defined(__EMSCRIPTEN__)
        case Backend::Web:
            installWebTestHook(game);
            return runWebLoop(game, WebConfig{});
#else
        case Backend::Desktop:
            return runDesktopLoop(game, DesktopConfig{.title = std::string(gProduct.title),
                                                      .iconFile = game.windowIcon()});
#endif
        default:
            return 2;
    }
}

}  // namespace

int runApp(int argc, char** argv, Game& game) {
    gProduct = game.product();
#if defined(__GLIBC__)
    // Pictures, their resampled rows and sounds are large blocks made and
    // freed screen by screen. Held to mappings of their own they go back to
    // the system when freed; left to the heap (where glibc moves them once a
    // few have been freed) they leave holes that the resident size keeps.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = parseOptions(args, {executableDir(argc > 0 ? argv[0] : nullptr)});
    if (auto* why = std::get_if<std::string>(&parsed)) return usageError(*why);
    const AppOptions& options = std::get<AppOptions>(parsed);
    const Backend backend = chooseBackend(options);

    if (!options.contactSheet.empty())
        return writeContactSheet(options.contactSheet, options.contactSheetInputs, stderr);

    std::string dataDir = options.dataDir;
    if (dataDir.empty() && !options.headless) {
        auto userDir =
            userDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), gProduct.program);
        if (!userDir)
            return runError("no home directory to keep the game's data in; pass --data-dir");
        dataDir = *userDir;
    }
    if (options.dumpStore) return dumpStore(dataDir, stdout);

    const HostActivity host = game.hostActivity();
    Settings settings = defaultSettings();
    settings.hostClass = std::string(host.classPath);
    if (!options.configFile.empty()) {
        auto loaded = loadSettingsFile(options.configFile, settings);
        if (auto* why = std::get_if<std::string>(&loaded)) return runError(*why);
        settings = std::get<Settings>(loaded);
    }
    if (options.noGate) settings.grownUpsGate = false;
    if (!options.galleryRoot.empty()) {
        std::error_code absoluteError;
        settings.galleryRoot = fs::absolute(options.galleryRoot, absoluteError).string();
        if (absoluteError)
            return runError("cannot use '" + options.galleryRoot + "' as the gallery root");
    }
    const std::string gallery = galleryFolder(settings.galleryRoot, gProduct.title,
                                              std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::ifstream scriptFile;
    if (options.headless && !options.monkeyEvents && options.script != "-") {
        scriptFile.open(options.script);
        if (!scriptFile) return runError("cannot read the script '" + options.script + "'");
    }

    std::optional<TemporaryDir> scratch;
    if (dataDir.empty()) {
        scratch.emplace();
        if (scratch->path().empty()) return runError("cannot make a temporary data directory");
        dataDir = scratch->path();
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec))
        return runError("cannot use '" + dataDir + "' as the data directory");

    std::unique_ptr<EventLogWriter> log;
    if (!options.logFile.empty()) {
        log = EventLogWriter::open(options.logFile, [] { return sceneRunner().gameTime(); });
        if (!log) return runError("cannot write the log '" + options.logFile + "'");
        setEventSink(log.get());
    }
    std::unique_ptr<FrameStatsWriter> frameStats;
    if (!options.frameStatsFile.empty()) {
        frameStats = FrameStatsWriter::open(options.frameStatsFile);
        if (!frameStats)
            return runError("cannot write the frame stats '" + options.frameStatsFile + "'");
    }
#if defined(__EMSCRIPTEN__)
    // The page's tests read the log through window.shellbright.events().
    if (!log) setEventSink(&webEventRecord());
#endif

    setAssetRoot(options.assetsDir);
    // Before the first scene: its render targets and pictures follow it.
    setPixelScale(options.scale);
    int result = 0;
    {
        OwnedServices owned;
        fillServices(owned, backend, host, settings, dataDir, gallery);
        services().decodeDownloadsOffFrame = !onVirtualClock(backend);
        // What a killed run was still writing: never a picture, only in the way.
        removeUnfinishedSaves(dataDir);
#if !defined(__EMSCRIPTEN__)
        // The page keeps no gallery: it hands a shared picture over as a download.
        removeUnfinishedCopiesAsync(gallery);
#endif

        if (options.seed) {
            randomSource().reseed(*options.seed);
        } else if (options.headless) {
            randomSource().reseed(1);
        } else {
            seedRandomFromSystem();
        }
        addFrameHooksOnce(onVirtualClock(backend));
        if (!onVirtualClock(backend)) decodeTexturesOnWorkers();
        grownUpsGate().setArt(game.gateArt());

        game.launchFinished();
        sceneRunner().setFrameStats(frameStats.get());
        result = runBackend(backend, options, game, scriptFile);
        sceneRunner().setFrameStats(nullptr);
    }
    setEventSink(nullptr);
    return result;
}

}  // namespace engine
