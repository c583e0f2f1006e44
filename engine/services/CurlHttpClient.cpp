/*
 * Runs HTTP requests on a worker thread around one curl multi handle, while the callbacks stay
 * with the client. submit() registers a callback and leaves a job in the worker's lists; the
 * worker performs it and stores the reply, which deliverReplies() hands to the callbacks. Jobs
 * from send() run side by side, those from enqueue() one at a time. shutdown() retires the worker,
 * and the next accepted request starts a fresh one.
 */
#include "engine/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

struct Job {
    uint64_t id = 0;
    HttpRequest request;
    bool queued = false;
};

void initCurlOnce() {
    static std::once_flag once;
    // curl's global set-up has to precede its other calls, and call_once keeps two clients from
    // running it at the same moment.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// State shared by the client and its thread, each holding a shared_ptr, so a detached thread still
// has it. The mutex guards the job lists, the replies and both flags. Once the thread runs, the
// client's only call on the multi handle is the wakeup, which curl allows from another thread.
struct CurlHttpClient::Worker {
    explicit Worker(const HttpLimits& l) : limits(l), multi(curl_multi_init()) {}
    ~Worker() { curl_multi_cleanup(multi); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }
    void run();

    const HttpLimits limits;
    CURLM* const multi;
    std::mutex mutex;
    std::condition_variable readyChanged;
    std::deque<Job> immediate;
    std::deque<Job> queue;
    std::vector<std::pair<uint64_t, HttpReply>> ready;
    bool stop = false;
    bool exited = false;
    std::condition_variable exitedChanged;
};

namespace {

// One request in flight. curl keeps pointers to this object, its header list and its post body, so
// it must stay at one address until its easy handle is cleaned up.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    size_t maxBody = 0;
    bool tooLarge = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The handle goes first, since it still refers to the header list.
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

// The size cap lives here because libcurl's own limit is not applied to
// chunked replies.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never exceeds maxBody, so the subtraction cannot wrap as a sum could. With a cap of
    // 100 and 90 bytes held, 10 more fit; 11 make this return 0, which curl takes as a write error
    // and ends the transfer.
    if (n > t->maxBody - t->body.size()) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

bool configure(Transfer& t, const HttpLimits& limits) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    t.maxBody = limits.maxBodyBytes;
    for (const std::string& h : t.job.request.headers) {
        curl_slist* grown = curl_slist_append(t.headers, h.c_str());
        // A failed append leaves the old list intact, still held by the transfer, whose destructor
        // frees it.
        if (!grown) return false;
        t.headers = grown;
    }
    CURL* e = t.easy;
    bool ok = true;
    // One refused option makes the whole set-up fail, so a request never runs with a limit or a
    // certificate check missing.
    auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.job.request.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    // This libcurl follows redirects without end unless told otherwise.
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
#if LIBCURL_VERSION_NUM >= 0x075700
    // A transfer dropped while its name look-up waits on a silent name server
    // leaves the resolver's thread behind instead of waiting for it (its
    // result goes nowhere), so that the worker, and a quit, never wait on it.
    set(curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L));
#endif
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond));
    set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds));
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBodyBytes)));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_HTTP09_ALLOWED, 0L));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collectBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    if (t.headers) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    if (t.job.request.method == HttpRequest::Method::Post) {
        set(curl_easy_setopt(e, CURLOPT_POST, 1L));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             curl_off_t(t.job.request.body.size())));
        set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.job.request.body.data()));
    } else {
        set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    }
    return ok;
}

HttpReply replyOf(Transfer& t, CURLcode result) {
    HttpReply reply;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &reply.status);
    // An HTTP error status such as 404 still counts as success, because curl reports CURLE_OK for
    // it; callers must look at the status. A failed transfer gives no partial body.
    reply.success = result == CURLE_OK && !t.tooLarge;
    if (reply.success) reply.body = std::move(t.body);
    return reply;
}

}  // namespace

// Each pass takes new jobs, starts them, lets curl work, collects what ended and then sleeps. The
// mutex is held only to move jobs and replies, so the client never waits on it for network work.
void CurlHttpClient::Worker::run() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    bool queueBusy = false;
    auto finish = [&](uint64_t id, HttpReply reply) {
        std::lock_guard lock(mutex);
        // shutdown() has already emptied the replies and dropped the callbacks, so a late one is
        // discarded.
        if (stop) return;
        ready.emplace_back(id, std::move(reply));
        readyChanged.notify_all();
    };
    for (;;) {
        std::vector<Job> starting;
        {
            std::lock_guard lock(mutex);
            if (stop) break;
            while (!immediate.empty()) {
                starting.push_back(std::move(immediate.front()));
                immediate.pop_front();
            }
            // With A and B enqueued, B stays in the list until A has finished or failed to start.
            if (!queueBusy && !queue.empty()) {
                starting.push_back(std::move(queue.front()));
                queue.pop_front();
                queueBusy = true;
            }
        }
        for (Job& job : starting) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            if (!configure(*t, limits) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                // The slot must be given back here as well, or the queue would stay blocked for
                // good.
                if (t->job.queued) queueBusy = false;
                finish(t->job.id, HttpReply{});
                continue;
            }
            active.emplace(t->easy, std::move(t));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool queueFreed = false;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            // Read before the handle is removed, as curl's message is not valid after that.
            const CURLcode result = msg->data.result;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            curl_multi_remove_handle(multi, t->easy);
            if (t->job.queued) queueBusy = false, queueFreed = true;
            finish(t->job.id, replyOf(*t, result));
        }
        // The next queued request starts without waiting for the poll.
        if (queueFreed) continue;
        // Sleeps until there is socket activity, a curl timeout, a wake() or one second. A wake()
        // that comes before the poll is remembered and ends it at once, so a job added after the
        // lists were read is not left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
    active.clear();
    std::lock_guard lock(mutex);
    // Set last, once the transfers are gone, so whoever sees it can join the thread with next to
    // no wait.
    exited = true;
    exitedChanged.notify_all();
}

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {
    initCurlOnce();
}

CurlHttpClient::~CurlHttpClient() {
    shutdown();
    // A worker that does not end at once is stuck where no stop reaches it
    // (a libcurl that waits for its resolver): it is left to end on its own,
    // owning its state, so that a quit never waits on the network.
    const auto giveUp = std::chrono::steady_clock::now() + kWorkerExitWait;
    // The deadline is shared: three stuck workers cost 300 ms together, not 900.
    for (auto& [worker, thread] : retired_) {
        bool ended;
        {
            std::unique_lock lock(worker->mutex);
            ended =
                worker->exitedChanged.wait_until(lock, giveUp, [&w = *worker] { return w.exited; });
        }
        if (ended) {
            thread.join();
        } else {
            // Destroying a thread that is still joinable would end the program.
            thread.detach();
        }
    }
    retired_.clear();
}

void CurlHttpClient::send(HttpRequest req, HttpCallback done) {
    submit(std::move(req), std::move(done), false);
}

void CurlHttpClient::enqueue(HttpRequest req, HttpCallback done) {
    submit(std::move(req), std::move(done), true);
}

void CurlHttpClient::submit(HttpRequest req, HttpCallback done, bool queued) {
    // Registered before any check, so refused requests and failed starts get their empty reply the
    // same way as real ones.
    const uint64_t id = callbacks_.add(req, std::move(done));
    if (!requestMayLeave(req)) {
        callbacks_.answer(id, HttpReply{});
        return;
    }
    if (!worker_) {
        try {
            auto worker = std::make_shared<Worker>(limits_);
            if (!worker->multi) throw std::runtime_error("curl_multi_init");
            thread_ = std::thread([worker] { worker->run(); });
            // Assigned only once the thread runs; after a failed start worker_ stays null and the
            // next request tries again.
            worker_ = std::move(worker);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "http: no worker: %s\n", e.what());
            callbacks_.answer(id, HttpReply{});
            return;
        }
    }
    {
        std::lock_guard lock(worker_->mutex);
        (queued ? worker_->queue : worker_->immediate).push_back(Job{id, std::move(req), queued});
    }
    worker_->wake();
}

void CurlHttpClient::deliverReplies() {
    if (worker_) {
        std::lock_guard lock(worker_->mutex);
        for (auto& [id, reply] : worker_->ready) callbacks_.answer(id, std::move(reply));
        worker_->ready.clear();
    }
    // Outside the lock, because a callback that sends another request needs the same mutex.
    callbacks_.deliver();
}

// Can be called again: without a worker it only drops callbacks and reaps threads that have ended.
// The client stays usable afterwards.
void CurlHttpClient::shutdown() {
    callbacks_.dropAll();
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            // Set under the same lock that clears the lists, so the worker can neither take
            // another job nor add a reply.
            worker_->stop = true;
            worker_->immediate.clear();
            worker_->queue.clear();
            worker_->ready.clear();
        }
        worker_->wake();
        retired_.emplace_back(std::move(worker_), std::move(thread_));
        worker_.reset();
    }
    joinFinishedWorkers();
}

void CurlHttpClient::joinFinishedWorkers() {
    for (auto it = retired_.begin(); it != retired_.end();) {
        bool exited;
        {
            std::lock_guard lock(it->first->mutex);
            exited = it->first->exited;
        }
        if (exited) {
            if (it->second.joinable()) it->second.join();
            it = retired_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t CurlHttpClient::waitForReplies(size_t count, std::chrono::milliseconds limit) {
    // Without a worker nothing more can arrive, so waiting would be pointless.
    if (!worker_) return callbacks_.answered();
    std::unique_lock lock(worker_->mutex);
    worker_->readyChanged.wait_for(
        lock, limit, [&] { return callbacks_.answered() + worker_->ready.size() >= count; });
    // Replies already handed to callbacks_ count too: 1 answered there and 2 in the worker make 3.
    // After a timeout the result can be below `count`.
    return callbacks_.answered() + worker_->ready.size();
}

std::unique_ptr<HttpClient> makeCurlHttpClient(HttpLimits limits) {
    return std::make_unique<CurlHttpClient>(limits);
}

}  // namespace engine
