#pragma once
// The page decodes textures on worker threads, so that building a screen
// does not stop the frames: a new screen waits behind its fade until its
// pictures are there. The test hook's manual clock keeps them decoding at
// once, so that its pictures match the headless driver's to the pixel.

namespace engine {

void decodeTexturesOnWorkers();

}  // namespace engine
