#pragma once
// The few addresses the game is configured with. The defaults keep every
// request on this machine: there is no store page (so the desktop and the
// browser show no more-games button), and the promotion server and the
// reachability probe point at 127.0.0.1 port 9, where nothing answers, so the
// promotion chain fails quietly unless a config file names real servers. An
// empty store_url, promo_server or probe_url is allowed and means the same:
// nothing to reach.
// The grown-ups' gate is on unless the host brings a gate of its own.

#include <string>
#include <string_view>
#include <variant>

namespace engine {

struct Settings {
    std::string hostClass;     // slash-separated class path of the host activity; the game names it
    std::string storeUrl;      // the store's page address, to which a game's id is added;
                               // opened only on the player's request
    std::string promoServer;   // base address of the cross-promotion server, no trailing '/'
    std::string probeUrl;      // page fetched to check that the network is reachable
    bool grownUpsGate = true;  // asks a grown-up before a store page or the share sheet
    std::string galleryRoot;   // absolute; where the gallery folder goes in place of the
                               // user's pictures folder (empty: the pictures folder)
};

Settings defaultSettings();

// The game's own page on the configured store (`query` is its id, as
// "?id=org.example.game"); empty when no store is configured.
std::string gameStorePage(const Settings& settings, std::string_view query);

// `key = value` lines over `base`; blank lines and lines starting with '#' are
// skipped ('#' later in a line is part of the value, as URLs may hold one).
// Keys: host_class, store_url, promo_server, probe_url, grown_ups_gate (on or
// off) and gallery_root (an absolute folder). An unreadable file,
// a malformed line, an unknown or repeated key or a bad value gives an error
// message naming the file and line.
[[nodiscard]] std::variant<Settings, std::string> loadSettingsFile(
    const std::string& path, Settings base = defaultSettings());

}  // namespace engine
