#pragma once
// What every HTTP client keeps on the UI thread: the callback of each request
// until its reply is delivered, and the replies to deliver at the next frame.
// The clients differ only in how a request travels.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/services/HttpClient.h"

namespace engine {

// Whether a request may leave: a web address, and no header whose line break
// would let its text add headers or a body.
[[nodiscard]] bool requestMayLeave(const HttpRequest& request);

class HttpCallbacks {
  public:
    // Logs the request (an `http` event) and keeps its callback; returns its id.
    uint64_t add(const HttpRequest& request, HttpCallback done);
    // The request still waits for its reply.
    bool waiting(uint64_t id) const { return callbacks_.count(id) != 0; }
    // Hands `reply` over at the next delivery, after the replies before it.
    void answer(uint64_t id, HttpReply reply);
    size_t answered() const { return answered_.size(); }
    // A callback is kept, or a reply waits for delivery.
    bool any() const { return !callbacks_.empty() || !answered_.empty(); }
    // Runs the callbacks of the replies answered so far, in order. A callback
    // may send (answered at a later delivery) or drop everything, which ends
    // this delivery.
    void deliver();
    // Forgets every callback and every undelivered reply.
    void dropAll();

  private:
    std::map<uint64_t, HttpCallback> callbacks_;
    std::vector<std::pair<uint64_t, HttpReply>> answered_;
    uint64_t nextId_ = 1;
    uint64_t generation_ = 0;
};

}  // namespace engine
