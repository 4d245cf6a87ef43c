// The loopback HTTP server for tests: one thread accepts, one thread serves each connection.
#include "support/http_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace testsupport {

namespace {

// Accepts connections on one thread and hands each to a thread of its own, which reads one request
// head, records the path, looks up the canned reply, waits out its delay and closes the
// connection. _mutex guards the replies, the recorded requests, the connection threads and the
// stop flag. Blocked threads are ended in two ways: a byte in the wake pipe reaches those in poll,
// and _stopSignal reaches those holding an answer back. stop() sends both before it joins.
constexpr std::size_t kMaxRequestHead = 16 * 1024;

const char* reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

}  // namespace

HttpFixture::~HttpFixture() {
    stop();
}

bool HttpFixture::start() {
    if (running()) return true;
    if (pipe(_wakePipe) != 0) return false;
    _listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    // Port 0 lets the system choose, so getsockname has to read the real port back into addr.
    if (_listenFd < 0 || bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(_listenFd, 64) != 0 || getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Cleans up a half-made start: no thread exists yet, and descriptors still at -1 are
        // skipped.
        stop();
        return false;
    }
    _port = ntohs(addr.sin_port);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // An earlier stop() leaves this true, and serve() would then send no answers after a
        // restart.
        _stopping = false;
    }
    _acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

void HttpFixture::stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _stopSignal.notify_all();
    if (_wakePipe[1] >= 0) {
        const char byte = 1;
        // The pipe is never drained, so every poll on its read end wakes from now on.
        [[maybe_unused]] ssize_t written = write(_wakePipe[1], &byte, 1);
    }
    // Joined first, so that no connection thread can be added after the swap below.
    if (_acceptThread.joinable()) _acceptThread.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        connections.swap(_connections);
    }
    // Joined without the lock, because serve() needs _mutex before it can finish.
    for (std::thread& t : connections) t.join();
    // The threads poll these descriptors, so they are closed only after the joins. The -1 turns
    // running() false and lets the destructor call stop() again.
    for (int* fd : {&_listenFd, &_wakePipe[0], &_wakePipe[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

std::string HttpFixture::origin() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void HttpFixture::set(const std::string& path, const HttpReply& reply) {
    std::lock_guard<std::mutex> lock(_mutex);
    _replies[path] = reply;
}

void HttpFixture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _replies.clear();
    _requests.clear();
}

int HttpFixture::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(std::count(_requests.begin(), _requests.end(), path));
}

int HttpFixture::totalHits() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(_requests.size());
}

std::vector<std::string> HttpFixture::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

// Takes _mutex itself, so the caller must not hold it. The copy stays valid if a test replaces the
// reply meanwhile.
HttpReply HttpFixture::replyFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _replies.find(path);
    if (it != _replies.end()) return it->second;
    HttpReply missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

// True when fd can be read; false once the server stops.
bool HttpFixture::waitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
    while (poll(fds, 2, -1) < 0) {
        if (errno != EINTR) return false;
    }
    // The wake pipe wins over a readable fd. Hang-ups and errors count as readable, so the
    // caller's next call on fd reports them.
    return (fds[1].revents & POLLIN) == 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void HttpFixture::acceptLoop() {
    while (waitReadable(_listenFd)) {
        int fd = accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        _connections.emplace_back([this, fd] { serve(fd); });
    }
}

bool HttpFixture::readRequestPath(int fd, std::string& path) const {
    std::string head;
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Checked before each read: a head of 16384 bytes still passes, and one more read can
        // bring it to 18432.
        if (head.size() > kMaxRequestHead || !waitReadable(fd)) return false;
        ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t first = head.find(' ');
    std::size_t second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the six characters
    // "/a?x=1".
    path = head.substr(first + 1, second - first - 1);
    return true;
}

bool HttpFixture::sendAll(int fd, const std::string& data) const {
    std::size_t sent = 0;
    while (sent < data.size()) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {_wakePipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents & POLLIN) return false;
        // May send only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into an
        // error instead of a SIGPIPE that would end the test process.
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void HttpFixture::serve(int fd) {
    std::string path;
    if (readRequestPath(fd, path)) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Recorded before any delay, so a held request already counts in hits().
            _requests.push_back(path);
        }
        HttpReply reply = replyFor(path);
        std::unique_lock<std::mutex> lock(_mutex);
        if (reply.neverAnswer) {
            // The predicate covers spurious wake-ups and a stop that came before the wait.
            _stopSignal.wait(lock, [this] { return _stopping; });
        } else if (reply.delayMs > 0) {
            _stopSignal.wait_for(lock, std::chrono::milliseconds(reply.delayMs),
                                 [this] { return _stopping; });
        }
        bool answer = !_stopping;
        lock.unlock();
        if (answer) {
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) +
                               "\r\nContent-Type: " + reply.contentType +
                               "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n\r\n";
            if (sendAll(fd, head)) sendAll(fd, reply.body);
        }
    }
    close(fd);
}

}  // namespace testsupport
