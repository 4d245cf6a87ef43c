// A small HTTP/1.1 server on 127.0.0.1 for tests: serves a map of path -> canned reply on an ephemeral port.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// One canned answer. A delay holds the answer back (stop() cuts it short); neverAnswer reads the request
// and then keeps the connection open without a byte until the server stops.
struct HttpReply {
    int status = 200;
    std::string body;
    int delayMs = 0;
    bool neverAnswer = false;
    std::string contentType = "application/octet-stream";
};

class HttpFixture {
public:
    HttpFixture() = default;
    HttpFixture(const HttpFixture&) = delete;
    HttpFixture& operator=(const HttpFixture&) = delete;
    ~HttpFixture();

    // Binds 127.0.0.1 on a port the system picks and starts serving; false when the socket cannot be made.
    bool start();
    // Closes every connection (also held and delayed ones) and joins the server's threads.
    void stop();
    bool running() const { return _listenFd >= 0; }

    int port() const { return _port; }
    // "http://127.0.0.1:<port>"
    std::string origin() const;

    // Answers for an exact request path (query included); any other path gets 404 "not found".
    void set(const std::string& path, const HttpReply& reply);
    void clear();

    // Requests seen, by path, in arrival order.
    int hits(const std::string& path) const;
    int totalHits() const;
    std::vector<std::string> requests() const;

private:
    void acceptLoop();
    void serve(int fd);
    bool readRequestPath(int fd, std::string& path) const;
    bool sendAll(int fd, const std::string& data) const;
    bool waitReadable(int fd) const;
    HttpReply replyFor(const std::string& path) const;

    int _listenFd = -1;
    int _wakePipe[2] = {-1, -1};
    int _port = 0;
    std::thread _acceptThread;

    mutable std::mutex _mutex;
    std::condition_variable _stopSignal;
    bool _stopping = false;
    std::vector<std::thread> _connections;
    std::map<std::string, HttpReply> _replies;
    std::vector<std::string> _requests;
};

}  // namespace testsupport
