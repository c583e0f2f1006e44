#pragma once
// Pixels on their way to a pending texture.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/render/Texture.h"

namespace engine {

// Pixels on their way, shared by a pending texture and the job that decodes
// them. Whoever comes first decodes: the job on its worker, or a reader on
// the UI thread that cannot wait for a worker still busy with other pictures.
class PendingPixels {
  public:
    using Decode = std::function<std::optional<Texture::Pixels>()>;
    explicit PendingPixels(Decode decode) : decode_(std::move(decode)) {}

    // Decodes here unless another thread has begun already.
    void run();
    bool done() const;
    // Done, and the picture could not be decoded.
    bool failed() const;
    // Decodes here, or waits for the thread that began.
    void wait();
    // Waits, then hands over the pixels (nothing when the picture could not
    // be decoded). Call it once.
    std::optional<Texture::Pixels> take();

  private:
    enum class State { Waiting, Decoding, Done };
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Waiting;
    Decode decode_;
    std::optional<Texture::Pixels> result_;
    bool failed_ = false;
};

}  // namespace engine
