/*
 * Serves canned and deliberately bad HTTP replies to the client under test. One thread accepts
 * connections and gives each its own thread, which reads a single request, records its target,
 * answers by path and closes the socket. The mutex guards the targets, the flags, the byte count
 * and the list of threads, and the condition variable wakes both the waiting tests and the idling
 * connections. Shutdown works through the stopping flag, which idle and the long-running routes
 * check.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

bool sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; the default SIGPIPE would end the whole test
        // process.
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The extra text must be whole header lines, each ending in \r\n, because it is pasted in before
// the last header. Connection: close is announced since serve answers one request per connection.
std::string response(int status, const std::string& body, const std::string& extra = "") {
    const char* reason = status == 200 ? "OK" : status == 302 ? "Found" : "Not Found";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
           "Connection: close\r\n\r\n" + body;
}

// Gives 0 when the name is missing. In "/redirect?n=3" the match is at "n=", two characters are
// skipped and strtol reads 3. The first "name=" found in the target counts, so a name must not be
// the tail of an earlier one.
long queryNumber(const std::string& target, const std::string& name) {
    const auto at = target.find(name + "=");
    return at == std::string::npos
               ? 0
               : std::strtol(target.c_str() + at + name.size() + 1, nullptr, 10);
}

}  // namespace

TestHttpServer::TestHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the system for a free one. getsockname then reads
    // back the port chosen, so servers running side by side do not collide.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 16) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("test server cannot listen");
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is listening and the port is known.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(mutex_);
        // The order matters from here on. The flag ends idling connections, and shutting down the
        // listening socket wakes the blocked accept. The acceptor is joined before the loop over
        // connections_ because it is the thread that adds to that list. The descriptor is closed
        // last, so its number cannot be reused while accept still holds it.
        stopping_ = true;
    }
    changed_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    close(listenFd_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> TestHttpServer::targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

bool TestHttpServer::waitForTarget(const std::string& target, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before the first wait, so a target that arrived earlier counts at
    // once. The result is false when the limit passes.
    return changed_.wait_for(lock, limit, [&] {
        for (const auto& t : targets_)
            if (t == target) return true;
        return false;
    });
}

bool TestHttpServer::waitForHangClosed(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return hangClosed_; });
}

uint64_t TestHttpServer::hugeBytesSent() const {
    std::lock_guard lock(mutex_);
    return hugeSent_;
}

void TestHttpServer::acceptLoop() {
    for (;;) {
        const int fd = accept(listenFd_, nullptr, nullptr);
        // Taken after accept, so a blocked accept never holds the mutex. The stop check and the
        // adding of the thread share this lock, so no connection is added once the flag is set.
        std::lock_guard lock(mutex_);
        if (fd < 0 || stopping_) {
            if (fd >= 0) close(fd);
            return;
        }
        connections_.emplace_back([this, fd] {
            serve(fd);
            close(fd);
        });
    }
}

// Waits for `span` or until the server stops or the peer closes; true when
// the connection is still wanted.
bool TestHttpServer::idle(int fd, std::chrono::milliseconds span) {
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, span, [&] { return stopping_; })) return false;
    lock.unlock();
    pollfd p{fd, POLLIN, 0};
    // A socket closed by the peer also polls as readable, and only recv tells the cases apart: 0
    // means closed, while a stray byte is swallowed and the connection counts as alive.
    if (poll(&p, 1, 0) > 0) {
        char c;
        if (recv(fd, &c, 1, MSG_DONTWAIT) <= 0) return false;
    }
    return true;
}

void TestHttpServer::serve(int fd) {
    std::string in;
    char buf[4096];
    size_t headerEnd;
    // TCP may split the request anywhere, so reading goes on until the blank line is in. Bytes
    // after it already belong to the body.
    while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        in.append(buf, size_t(n));
    }
    const std::string head = in.substr(0, headerEnd);
    std::string body = in.substr(headerEnd + 4);
    const auto lengthAt = head.find("Content-Length: ");
    const size_t length =
        lengthAt == std::string::npos ? 0 : std::strtoul(head.c_str() + lengthAt + 16, nullptr, 10);
    while (body.size() < length) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        body.append(buf, size_t(n));
    }
    const std::string method = head.substr(0, head.find(' '));
    // For "GET /slow?ms=0 HTTP/1.1" the method is "GET", the target starts at 4 and is
    // "/slow?ms=0", and the path is "/slow".
    const auto targetAt = method.size() + 1;
    const std::string target = head.substr(targetAt, head.find(' ', targetAt) - targetAt);
    const std::string path = target.substr(0, target.find('?'));
    {
        // Recorded before any answer goes out, so a test that has its reply can rely on finding
        // the target here.
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
    }
    changed_.notify_all();

    if (path == "/hello") {
        sendAll(fd, response(200, "hello"));
    } else if (path == "/garbage") {
        static const char kGarbage[] = "\x01\x02 this is not http at all \xff\xfe\r\n\r\n";
        sendAll(fd, std::string(kGarbage, sizeof kGarbage - 1));
    } else if (path == "/slow") {
        if (idle(fd, std::chrono::milliseconds(queryNumber(target, "ms"))))
            sendAll(fd, response(200, target));
    } else if (path == "/bytes") {
        sendAll(fd, response(200, std::string(size_t(queryNumber(target, "n")), 'b')));
    } else if (path == "/huge") {
        if (!sendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
        // The chunk size is written in hex: 10000 is 65536 bytes, so 256 chunks make up the 16
        // MiB.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'h') + "\r\n";
        for (uint64_t sent = 0; sent < kHugeBytes; sent += 0x10000) {
            if (!sendAll(fd, chunk)) return;
            // Locked after the send, which can block for long once the client stops reading. The
            // count covers what the system accepted, which may be more than the client has read.
            std::lock_guard lock(mutex_);
            hugeSent_ = sent + 0x10000;
            if (stopping_) return;
        }
        sendAll(fd, "0\r\n\r\n");
    } else if (path == "/hang") {
        // Promises 1000 bytes and sends 10, so the client has to keep waiting for the rest.
        if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\npartial...")) return;
        while (idle(fd, std::chrono::milliseconds(20))) {
        }
        {
            std::lock_guard lock(mutex_);
            // The loop ends for a closed connection or a stopping server, and just the first
            // counts as the client's doing.
            hangClosed_ = !stopping_;
        }
        changed_.notify_all();
    } else if (path == "/trickle") {
        if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) return;
        for (int i = 0; i < 100 && idle(fd, std::chrono::milliseconds(100)); ++i)
            if (!sendAll(fd, "t")) return;
    } else if (path == "/echo") {
        // Skips the request line. The head was cut before its final blank line, so one is put back
        // ahead of the body.
        sendAll(fd,
                response(200, method + "\n" + head.substr(head.find("\r\n") + 2) + "\n\n" + body));
    } else if (path == "/redirect") {
        const long n = queryNumber(target, "n");
        if (n <= 0)
            sendAll(fd, response(200, "landed"));
        else
            sendAll(fd,
                    response(302, "", "Location: /redirect?n=" + std::to_string(n - 1) + "\r\n"));
    } else if (path == "/to-file") {
        sendAll(fd, response(302, "", "Location: file:///etc/hostname\r\n"));
    } else {
        sendAll(fd, response(404, "nope"));
    }
}
