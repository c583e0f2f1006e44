/*
 * Sends HTTP requests through the page's script and hands the replies to their callbacks later,
 * from deliverReplies. Each request gets an id, under which its callback waits. The script answers
 * through sb_http_done, which passes the reply to the current client, where it is stored until the
 * next delivery. Requests given to send start at once, while those given to enqueue run one after
 * another in order.
 */
#include "engine/backends/web/WebHttpClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/services/WebAddress.h"

extern "C" {
// The pointers are valid only during the call, since the request behind them may be destroyed
// right after it. The body is not a C string and needs bodyLength.
void sb_http_start(double id, const char* method, const char* url, const char* headers,
                   const char* body, int bodyLength, double connectMs, double totalMs,
                   double lowSpeedBytes, double lowSpeedSeconds, double maxBodyBytes);
void sb_http_abort_all();
}

namespace engine {
namespace {

// A line break inside a header would let its text add headers or a body.
bool headersAreSafe(const std::vector<std::string>& headers) {
    // start joins the headers with line breaks into one C string, so a break would split a header
    // in two and a zero byte would cut off everything after it.
    for (const std::string& h : headers)
        if (h.find_first_of("\r\n") != std::string::npos || h.find('\0') != std::string::npos)
            return false;
    return true;
}

class FetchHttpClient;
// The one client that fetch's answers reach; answers for anyone else are dropped.
FetchHttpClient* gClient = nullptr;

class FetchHttpClient final : public HttpClient {
  public:
    explicit FetchHttpClient(HttpLimits limits) : limits_(limits) { gClient = this; }
    ~FetchHttpClient() override {
        shutdown();
        // A newer client may have taken the place already and must keep it.
        if (gClient == this) gClient = nullptr;
    }
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void send(HttpRequest req, HttpCallback done) override {
        submit(std::move(req), std::move(done), false);
    }

    void enqueue(HttpRequest req, HttpCallback done) override {
        submit(std::move(req), std::move(done), true);
    }

    void deliverReplies() override {
        // A callback may send, enqueue or shut down: take this frame's replies first.
        auto ready = std::move(finished_);
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        finished_.clear();
        for (auto& [id, reply] : ready) {
            auto it = callbacks_.find(id);
            // An earlier callback in this loop may have called shutdown, which drops the callbacks
            // of the replies still to come.
            if (it == callbacks_.end()) continue;
            HttpCallback done = std::move(it->second);
            // Erased before the call, because the callback may itself change the map.
            callbacks_.erase(it);
            if (done) done(reply);
        }
    }

    // Drops pending callbacks without calling them. The client stays usable: clearing
    // queuedInFlight_ lets the next enqueue start, and nextId_ runs on so that a late answer
    // cannot match a new request.
    void shutdown() override {
        sb_http_abort_all();
        callbacks_.clear();
        finished_.clear();
        queue_.clear();
        queuedInFlight_ = 0;
    }

    void finished(uint64_t id, HttpReply reply) {
        // After a shutdown the id is unknown and the answer is dropped.
        if (!callbacks_.count(id)) return;
        finished_.emplace_back(id, std::move(reply));
        if (id == queuedInFlight_) {
            queuedInFlight_ = 0;
            // The next queued request starts as soon as this answer arrives, without waiting for
            // its callback to run.
            startNextQueued();
        }
    }

  private:
    void submit(HttpRequest req, HttpCallback done, bool queued) {
        const bool post = req.method == HttpRequest::Method::Post;
        emitEvent("http", {{"method", post ? "POST" : "GET"}, {"url", req.url}});
        const uint64_t id = nextId_++;
        // Stored before anything starts, as finished ignores ids without an entry. An empty
        // callback still gets one and is skipped at delivery.
        callbacks_[id] = std::move(done);
        // Refused at once, answered at the next delivery, as the desktop's client does.
        if (!isWebAddress(req.url) || !headersAreSafe(req.headers)) {
            // A refused request never enters the queue, so it cannot hold up the ones behind it.
            finished_.emplace_back(id, HttpReply{});
            return;
        }
        if (!queued) {
            start(id, req);
            return;
        }
        queue_.emplace_back(id, std::move(req));
        // With 4, 5 and 6 enqueued on an idle client, 4 starts here, and 5 starts when finished(4)
        // comes in.
        if (!queuedInFlight_) startNextQueued();
    }

    void startNextQueued() {
        if (queue_.empty()) return;
        // Moved into a local pair first, since pop_front destroys the element.
        auto [id, req] = std::move(queue_.front());
        queue_.pop_front();
        queuedInFlight_ = id;
        start(id, req);
    }

    void start(uint64_t id, const HttpRequest& req) {
        std::string headers;
        for (const std::string& line : req.headers) headers += line + '\n';
        const bool post = req.method == HttpRequest::Method::Post;
        // Ids stay below 2^53, so a JavaScript number holds them exactly.
        sb_http_start(double(id), post ? "POST" : "GET", req.url.c_str(), headers.c_str(),
                      req.body.data(), int(req.body.size()), double(limits_.connectTimeoutMs),
                      double(limits_.totalTimeoutMs), double(limits_.lowSpeedBytesPerSecond),
                      double(limits_.lowSpeedSeconds), double(limits_.maxBodyBytes));
    }

    HttpLimits limits_;
    std::map<uint64_t, HttpCallback> callbacks_;
    std::vector<std::pair<uint64_t, HttpReply>> finished_;
    std::deque<std::pair<uint64_t, HttpRequest>> queue_;
    uint64_t queuedInFlight_ = 0;  // 0: none
    uint64_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> makeWebHttpClient(HttpLimits limits) {
    return std::make_unique<FetchHttpClient>(limits);
}

}  // namespace engine

// fetch's answer, from WebHttpClient.js; `body` is malloc'ed and taken over.
extern "C" EMSCRIPTEN_KEEPALIVE void sb_http_done(double id, int ok, int status, char* body,
                                                  int length) {
    engine::HttpReply reply;
    reply.success = ok != 0;
    reply.status = status;
    // The explicit length keeps zero bytes in the body. A failed request's body is discarded but
    // still freed below.
    if (reply.success && body) reply.body.assign(body, size_t(length));
    free(body);
    if (engine::gClient) engine::gClient->finished(uint64_t(id), std::move(reply));
}
