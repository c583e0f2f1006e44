#pragma once
// The window and the page decode textures on a worker thread, so that
// building a screen does not stop the frames: a new screen waits behind its
// fade until its pictures are there. Runs on the virtual clock (headless,
// the page's test clock) keep decoding at once, so that their pictures are
// exact to the pixel.

namespace engine {

// From now on get() decodes on the worker. Thread: UI.
void decodeTexturesOnWorkers();

}  // namespace engine
