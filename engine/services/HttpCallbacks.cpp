/*
 * Pairs each request's callback with its reply by id: add() hands out the id, answer() queues a
 * reply under it, and deliver() matches the two. A generation counter lets deliver() notice that
 * dropAll() ran inside a callback.
 */
#include "engine/services/HttpCallbacks.h"

#include <string>

#include "engine/base/EventLog.h"
#include "engine/services/WebAddress.h"

namespace engine {

bool requestMayLeave(const HttpRequest& request) {
    if (!isWebAddress(request.url)) return false;
    for (const std::string& h : request.headers)
        if (h.find_first_of("\r\n") != std::string::npos || h.find('\0') != std::string::npos)
            return false;
    return true;
}

uint64_t HttpCallbacks::add(const HttpRequest& request, HttpCallback done) {
    const bool post = request.method == HttpRequest::Method::Post;
    emitEvent("http", {{"method", post ? "POST" : "GET"}, {"url", request.url}});
    const uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    return id;
}

void HttpCallbacks::answer(uint64_t id, HttpReply reply) {
    answered_.emplace_back(id, std::move(reply));
}

void HttpCallbacks::deliver() {
    std::vector<std::pair<uint64_t, HttpReply>> batch;
    // Swapping empties answered_, so a reply queued by a callback waits for the next delivery and
    // cannot disturb this loop.
    batch.swap(answered_);
    const uint64_t generation = generation_;
    for (auto& [id, reply] : batch) {
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) continue;
        // Moved out and erased before the call, because the callback may itself change callbacks_
        // through add() or dropAll().
        HttpCallback done = std::move(it->second);
        callbacks_.erase(it);
        if (done) done(reply);
        // A callback dropped everything: the rest of the batch goes too.
        if (generation_ != generation) return;
    }
}

void HttpCallbacks::dropAll() {
    ++generation_;
    callbacks_.clear();
    answered_.clear();
}

}  // namespace engine
