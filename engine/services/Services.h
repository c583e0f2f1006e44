#pragma once
// The process-wide set of services the game reaches its platform through.
// The app fills it at start-up and owns what it points at; tests fill it with
// their own. Pointers are null until filled.

#include <string>

#include "engine/services/Settings.h"

namespace engine {

class SoundPlayer;
class KeyValueStore;
class HttpClient;
class UrlOpener;
class HostCalls;

struct Services {
    SoundPlayer* sound = nullptr;
    KeyValueStore* store = nullptr;
    HttpClient* http = nullptr;
    UrlOpener* urls = nullptr;
    HostCalls* host = nullptr;
    // Ends with '/', so that file names can be appended directly.
    std::string writableDir;
    Settings settings;
    // Pictures downloaded are decoded on a worker, off the frame: in the
    // window and the page. On the virtual clock (headless, tests) they are
    // decoded at once, so that a run sees the same frames every time.
    bool decodeDownloadsOffFrame = false;
};

Services& services();

}  // namespace engine
