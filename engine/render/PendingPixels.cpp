/*
 * Decodes a picture once, on whichever thread calls first, while the mutex-guarded state moves
 * from Waiting through Decoding to Done.
 */
#include "engine/render/PendingPixels.h"

#include <utility>

namespace engine {

void PendingPixels::run() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::Waiting) return;
        state_ = State::Decoding;
    }
    // Runs unlocked, so done() and failed() need not wait out a long decode; the Decoding state
    // keeps other threads from starting one.
    std::optional<Texture::Pixels> result = decode_();
    std::lock_guard lock(mutex_);
    decode_ = nullptr;
    failed_ = !result;
    result_ = std::move(result);
    state_ = State::Done;
    finished_.notify_all();
}

bool PendingPixels::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

bool PendingPixels::failed() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Done && failed_;
}

void PendingPixels::wait() {
    run();
    std::unique_lock lock(mutex_);
    // Passes at once if run() decoded here, else sleeps until the other thread notifies.
    finished_.wait(lock, [this] { return state_ == State::Done; });
}

std::optional<Texture::Pixels> PendingPixels::take() {
    wait();
    std::lock_guard lock(mutex_);
    return std::exchange(result_, std::nullopt);
}

}  // namespace engine
