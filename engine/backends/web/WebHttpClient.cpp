/*
 * Sends HTTP requests through the page's JavaScript and matches each answer to its request by a
 * number. submit registers the callback under an id and start passes the request out; the answer
 * comes back through sb_http_done, which hands it to finished on the current client. The reply
 * then waits in callbacks_ until deliverReplies is called. Requests given to send start at once,
 * while those given to enqueue run one after another.
 */
#include "engine/backends/web/WebHttpClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>

#include "engine/services/HttpCallbacks.h"

extern "C" {
void sb_http_start(double id, const char* method, const char* url, const char* headers,
                   const char* body, int bodyLength, double connectMs, double totalMs,
                   double lowSpeedBytes, double lowSpeedSeconds, double maxBodyBytes);
void sb_http_abort_all();
}

namespace engine {
namespace {

class FetchHttpClient;
// The one client that fetch's answers reach; answers for anyone else are dropped.
FetchHttpClient* gClient = nullptr;

class FetchHttpClient final : public HttpClient {
  public:
    explicit FetchHttpClient(HttpLimits limits) : limits_(limits) { gClient = this; }
    ~FetchHttpClient() override {
        shutdown();
        // A client made later has already put itself here, and destroying this one must not cut it
        // off from its answers.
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

    void deliverReplies() override { callbacks_.deliver(); }

    void shutdown() override {
        sb_http_abort_all();
        callbacks_.dropAll();
        queue_.clear();
        // Without this reset a later enqueue would wait for a request that was aborted and whose
        // answer finished() no longer accepts.
        queuedInFlight_ = 0;
    }

    void finished(uint64_t id, HttpReply reply) {
        // An answer may arrive for an id that is no longer waiting; it must neither be stored nor
        // move the queue on.
        if (!callbacks_.waiting(id)) return;
        callbacks_.answer(id, std::move(reply));
        // Only the queued request in flight moves the queue on. With 1 and 2 enqueued, 2 starts
        // when 1 is answered, whether that went well or not; an answer to a plain send leaves the
        // queue alone.
        if (id == queuedInFlight_) {
            queuedInFlight_ = 0;
            startNextQueued();
        }
    }

  private:
    void submit(HttpRequest req, HttpCallback done, bool queued) {
        // Registered before anything is started, since finished() ignores ids that are not
        // waiting, and before `req` is moved into the queue.
        const uint64_t id = callbacks_.add(req, std::move(done));
        // Refused at once, answered at the next delivery, as the desktop's client does.
        if (!requestMayLeave(req)) {
            // Returning here keeps a refused request out of the queue, so it cannot hold up those
            // behind it.
            callbacks_.answer(id, HttpReply{});
            return;
        }
        if (!queued) {
            start(id, req);
            return;
        }
        queue_.emplace_back(id, std::move(req));
        if (!queuedInFlight_) startNextQueued();
    }

    void startNextQueued() {
        if (queue_.empty()) return;
        // The request is moved out first because pop_front destroys the queue's element, and start
        // still needs its text.
        auto [id, req] = std::move(queue_.front());
        queue_.pop_front();
        queuedInFlight_ = id;
        start(id, req);
    }

    // The pointers passed on belong to `req` and the local `headers`, so they are good only until
    // this returns. Headers travel as one text with a newline after each line; the body goes with
    // its length and may therefore contain zero bytes.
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
    HttpCallbacks callbacks_;
    std::deque<std::pair<uint64_t, HttpRequest>> queue_;
    uint64_t queuedInFlight_ = 0;  // 0: none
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
    // A failed request keeps its status but gets no body; the buffer is freed in either case, even
    // when no client is left to take the reply.
    if (reply.success && body) reply.body.assign(body, size_t(length));
    free(body);
    if (engine::gClient) engine::gClient->finished(uint64_t(id), std::move(reply));
}
