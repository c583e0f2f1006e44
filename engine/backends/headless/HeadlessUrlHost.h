#pragma once
// Headless stand-ins for the browser and the host activity: they only write
// `url` and `host` events, so that scripted runs can check what was asked.

#include <memory>

#include "engine/services/HostCalls.h"
#include "engine/services/UrlOpener.h"

namespace engine {

// Writes {"ev":"url","url":…} for every web address; refuses anything else.
std::unique_ptr<UrlOpener> makeHeadlessUrlOpener();
// Writes {"ev":"host","method":…,"args":[…]} for each call that the host
// activity could answer: one of its six methods with its exact signature and
// as many arguments as that signature takes. Other calls do nothing, as on a
// device where the look-up fails.
std::unique_ptr<HostCalls> makeHeadlessHostCalls();

}  // namespace engine
