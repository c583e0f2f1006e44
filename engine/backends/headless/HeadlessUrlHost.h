#pragma once
// Headless stand-ins for the browser and the host activity: they write `url`
// and `host` events, so that scripted runs can check what was asked, and keep
// shared pictures in the gallery as the desktop does, so that they can see it.

#include <memory>
#include <span>
#include <string>

#include "engine/services/HostCalls.h"
#include "engine/services/HostMethods.h"
#include "engine/services/UrlOpener.h"

namespace engine {

// Writes {"ev":"url","url":…} for every web address; refuses anything else.
std::unique_ptr<UrlOpener> makeHeadlessUrlOpener();
// Writes {"ev":"host","method":…,"args":[…]} for each call that the host
// activity could answer: one of `methods`, with its exact signature and as
// many arguments as that signature takes. Other calls do nothing, as on a
// device where the look-up fails. A picture kept in the gallery adds
// "gallery": `galleryDir` to its event and is copied there off the UI thread
// (its `gallery` event follows). `methods` must outlive the result.
std::unique_ptr<HostCalls> makeHeadlessHostCalls(std::span<const HostMethod> methods,
                                                 std::string galleryDir);

}  // namespace engine
