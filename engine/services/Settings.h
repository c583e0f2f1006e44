#pragma once
// The few addresses the game is configured with. The defaults keep every
// request on this machine: the promotion server and the reachability probe
// point at 127.0.0.1 port 9, where nothing answers, so the promotion chain
// fails quietly unless a config file names real servers. An empty
// promo_server or probe_url is allowed and means the same: nothing to reach.

#include <string>
#include <variant>

namespace engine {

struct Settings {
    std::string hostClass;    // slash-separated class path of the host activity; the game names it
    std::string storeUrl;     // the app's store page, opened only on the player's request
    std::string promoServer;  // base address of the cross-promotion server, no trailing '/'
    std::string probeUrl;     // page fetched to check that the network is reachable
};

Settings defaultSettings();

// `key = value` lines over `base`; blank lines and lines starting with '#' are
// skipped ('#' later in a line is part of the value, as URLs may hold one).
// Keys: host_class, store_url, promo_server, probe_url. An unreadable file,
// a malformed line, an unknown or repeated key or a bad value gives an error
// message naming the file and line.
std::variant<Settings, std::string> loadSettingsFile(const std::string& path,
                                                     Settings base = defaultSettings());

}  // namespace engine
