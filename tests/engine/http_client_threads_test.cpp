// The HTTP client against a small server on 127.0.0.1: bodies, statuses, the size cap, time-outs,
// refused connections, and call-backs that run on the main thread only.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"

namespace {

using namespace std::chrono_literals;

// Runs the HTTP client against a socket server inside the test process and compares what its
// call-backs report. TestServer accepts on one thread and gives each connection a thread of its
// own, which reads one request, answers by path and closes. fetch() sends a request, waits until
// the client's worker is idle and then drains MainQueue, and only that drain runs the call-back.
// TearDown destroys the client before the server member goes away, so no transfer outlives the
// server.
int listenOnLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below. Test runs
    // side by side therefore do not fight over a fixed number.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        // The port is left unset on failure. ok() then reports false and the fixture's SetUp()
        // stops the test.
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; without it SIGPIPE could end the whole test
        // process, for instance when the client gives up on a body that is too large.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Answers by path: /ok, /missing, /big (with a length), /stream (no length), /hang (never answers),
// /echo (method, one header and the body back).
class TestServer {
public:
    TestServer() {
        // The socket must exist before the thread starts, because acceptLoop() reads _fd at once.
        // If it is -1, poll() ignores the entry and merely times out, so the thread still ends
        // when _stop is set.
        _fd = listenOnLoopback(&_port);
        _accepter = std::thread([this] { acceptLoop(); });
    }
    ~TestServer() {
        // The order matters: the flag makes the waiting loops give up, joining the accepter
        // ensures that _handlers no longer grows, and only then is it walked. The listening socket
        // is closed last, when no thread uses it.
        _stop = true;
        _accepter.join();
        for (std::thread& t : _handlers) t.join();
        ::close(_fd);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    bool ok() const { return _fd >= 0; }

private:
    bool waitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        while (!_stop) {
            // Waits in slices of 20 ms so that _stop is noticed quickly. A hang-up or error also
            // counts as ready; the following recv() then returns 0 or less and the caller leaves
            // its loop.
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void acceptLoop() {
        while (waitReadable(_fd)) {
            int client = ::accept(_fd, nullptr, nullptr);
            // A thread per connection keeps a client stuck on /hang from blocking the next accept.
            if (client >= 0) _handlers.emplace_back([this, client] { handle(client); });
        }
    }
    std::string readRequest(int fd) {
        std::string in;
        char buf[4096];
        // Reads up to the blank line that ends the headers. The size bound, a closed connection or
        // a stopping server ends the loop too, so the result may be incomplete.
        while (in.find("\r\n\r\n") == std::string::npos && in.size() < 65536 && waitReadable(fd)) {
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<std::size_t>(n));
        }
        std::size_t headerEnd = in.find("\r\n\r\n");
        std::size_t at = in.find("Content-Length: ");
        // The header counts only if it stands before the blank line, so the same words inside a
        // body are not taken for a length.
        if (headerEnd != std::string::npos && at != std::string::npos && at < headerEnd) {
            // Total size wanted: the headers, 4 bytes of blank line and the body, where 16 is the
            // length of "Content-Length: ". Part of the body may have arrived along with the
            // headers, so the loop compares totals. For "a=1&b=2" the want is headerEnd + 4 + 7.
            std::size_t want = headerEnd + 4 + std::stoul(in.substr(at + 16));
            while (in.size() < want && waitReadable(fd)) {
                ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                in.append(buf, static_cast<std::size_t>(n));
            }
        }
        return in;
    }
    void handle(int fd) {
        std::string request = readRequest(fd);
        std::string line = request.substr(0, request.find("\r\n"));
        // Cuts out what lies between the first two spaces: "GET /ok HTTP/1.1" becomes "/ok
        // HTTP/1.1" and then "/ok". With an empty request, npos + 1 wraps to 0, the path stays
        // empty and the connection is closed without an answer.
        std::string path = line.substr(line.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        if (path == "/ok") {
            sendAll(fd,
                    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Test: yes\r\nConnection: close\r\n\r\nhello");
        } else if (path == "/missing") {
            sendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
        } else if (path == "/big") {
            // 2 MiB, twice the cap that the status test sets.
            std::string body(2 << 20, 'b');
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
        } else if (path == "/stream") {
            // Without a length the end of the body is marked by closing the connection. The client
            // can notice an oversized body only by counting what arrives.
            sendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            std::string chunk(64 * 1024, 's');
            // Offers up to 64 * 64 KiB = 4 MiB, but stops as soon as the client hangs up or the
            // server is stopping.
            for (int i = 0; i < 64 && !_stop && sendAll(fd, chunk); ++i) {
            }
        } else if (path == "/hang") {
            // Swallows whatever arrives and sends nothing, until the client closes or the server
            // stops.
            while (waitReadable(fd)) {
                char buf[256];
                if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
            }
        } else if (path == "/echo") {
            std::string method = line.substr(0, line.find(' '));
            std::size_t h = request.find("X-Custom: ");
            // 10 is the length of "X-Custom: "; the value runs from there to the end of its line.
            // A missing header gives an empty field.
            std::string custom =
                h == std::string::npos ? "" : request.substr(h + 10, request.find("\r\n", h) - h - 10);
            std::string body = method + "|" + custom + "|" + request.substr(request.find("\r\n\r\n") + 4);
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
        }
        ::close(fd);
    }

    int _fd = -1;
    int _port = 0;
    // Written by the destroying thread and read by the accepter and the handlers, hence atomic.
    std::atomic<bool> _stop{false};
    std::thread _accepter;
    std::vector<std::thread> _handlers;  // touched by the accepter only until it is joined
};

// A copy of what the call-back saw, so tests can look at it after the response is gone. The
// defaults also describe a call-back that never ran, which is why tests check called first.
struct Outcome {
    bool called = false;
    bool onMainThread = false;
    bool succeeded = false;
    long code = 0;
    std::string body;
    std::string error;
    std::vector<std::string> headers;
    std::string tag;
    unsigned int requestReferences = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes the thread that runs the test the main thread, then drops tasks left over from
        // earlier tests.
        eng::MainQueue::bindMainThread();
        eng::MainQueue::clear();
        ASSERT_TRUE(server.ok());
    }
    void TearDown() override {
        // The client goes first, so the drain afterwards finds nothing of its that could still
        // call back into a finished test.
        eng::HttpClient::destroyInstance();
        eng::MainQueue::drain();
    }

    // Sends, waits for the worker, then delivers on this (the main) thread.
    Outcome fetch(const std::string& url, eng::HttpRequest::Type type = eng::HttpRequest::Type::GET,
                  const std::string& body = "") {
        // The call-back captures this local by reference, so the queue has to be drained before
        // the function returns.
        Outcome outcome;
        auto* request = new eng::HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        // The tag is built from the last path segment: a URL ending in "/ok" gives "tag-ok".
        request->setTag("tag-" + url.substr(url.rfind('/') + 1));
        request->setHeaders({"X-Custom: abc"});
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        request->setResponseCallback([&outcome](eng::HttpClient*, eng::HttpResponse* response) {
            outcome.called = true;
            outcome.onMainThread = eng::MainQueue::isMainThread();
            outcome.succeeded = response->isSucceed();
            outcome.code = response->getResponseCode();
            outcome.body = response->getResponseDataString();
            outcome.error = response->getErrorBuffer();
            outcome.headers = response->getResponseHeader();
            outcome.tag = response->getHttpRequest()->getTag();
            outcome.requestReferences = response->getHttpRequest()->getReferenceCount();
        });
        eng::HttpClient::getInstance()->send(request);
        // The client holds its own reference from send() on, so the creator's can be given up at
        // once.
        request->release();
        EXPECT_TRUE(eng::HttpClient::getInstance()->waitForIdle(20s));
        // The worker has finished by now, so a call-back that had run already would have run on
        // the wrong thread.
        EXPECT_FALSE(outcome.called) << "a call-back ran before the main thread drained its queue";
        eng::MainQueue::drain();
        return outcome;
    }

    TestServer server;
};

TEST_F(HttpClientTest, OkBodyHeadersAndTagReachTheCallbackOnTheMainThread) {
    Outcome o = fetch(server.url("/ok"));
    ASSERT_TRUE(o.called);
    EXPECT_TRUE(o.onMainThread);
    EXPECT_TRUE(o.succeeded);
    EXPECT_EQ(o.code, 200);
    EXPECT_EQ(o.body, "hello");
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.tag, "tag-ok");
    EXPECT_EQ(o.requestReferences, 2u);  // the client's and the response's
    bool sawHeader = false;
    for (const std::string& h : o.headers) sawHeader = sawHeader || h == "X-Test: yes";
    EXPECT_TRUE(sawHeader);
}

TEST_F(HttpClientTest, StatusesAndTransportFailures) {
    int closedPort = 0;
    // Opening and closing a socket yields a port number that was free a moment ago, so connecting
    // to it is refused.
    int fd = listenOnLoopback(&closedPort);
    ::close(fd);  // nothing listens there any more
    eng::HttpClient::getInstance()->setMaxResponseSize(1 << 20);
    struct Case {
        std::string url;
        long code;
        // A part of the message to look for. The empty string matches anything, so for the refused
        // connection only the check for a non-empty error has weight.
        const char* error;
    } cases[] = {
        {server.url("/missing"), 404, "HTTP status 404"},
        {server.url("/big"), -1, "response larger than the limit of 1048576 bytes"},
        {server.url("/stream"), -1, "response larger than the limit of 1048576 bytes"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/ok", -1, ""},
    };
    for (const Case& c : cases) {
        Outcome o = fetch(c.url);
        ASSERT_TRUE(o.called) << c.url;
        EXPECT_TRUE(o.onMainThread);
        EXPECT_FALSE(o.succeeded) << c.url;
        EXPECT_EQ(o.code, c.code) << c.url;
        EXPECT_FALSE(o.error.empty()) << c.url;
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.url << ": " << o.error;
        // A transfer that failed leaves no partial body. A 404 is a complete answer and keeps its
        // body, as the last line of the test shows.
        if (c.code == -1) {
            EXPECT_TRUE(o.body.empty()) << c.url;
        }
    }
    EXPECT_EQ(fetch(server.url("/missing")).body, "nope");
}

TEST_F(HttpClientTest, ASilentServerTimesOutInsteadOfHanging) {
    // Cuts the wait to one second. The usual 30 s would outlast the 20 s that fetch() allows for
    // the worker to become idle.
    eng::HttpClient::getInstance()->setTimeoutForRead(1);
    Outcome o = fetch(server.url("/hang"));
    ASSERT_TRUE(o.called);
    EXPECT_FALSE(o.succeeded);
    EXPECT_EQ(o.code, -1);
    EXPECT_NE(o.error.find("timed out"), std::string::npos) << o.error;
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    Outcome o = fetch(server.url("/echo"), eng::HttpRequest::Type::POST, "a=1&b=2");
    ASSERT_TRUE(o.called);
    EXPECT_EQ(o.body, "POST|abc|a=1&b=2");
    // A GET carries no body, so the field after the last bar is empty.
    EXPECT_EQ(fetch(server.url("/echo")).body, "GET|abc|");
}

TEST_F(HttpClientTest, RequestsQueueOnOneWorkerAndAllArriveInOrder) {
    std::vector<std::string> order;
    for (const char* path : {"/ok", "/missing", "/echo", "/ok"}) {
        auto* request = new eng::HttpRequest();
        request->setUrl(server.url(path));
        request->setTag(path);
        request->setResponseCallback([&order](eng::HttpClient*, eng::HttpResponse* r) {
            EXPECT_TRUE(eng::MainQueue::isMainThread());
            order.push_back(r->getHttpRequest()->getTag());
        });
        // All four are sent before anything is waited for, so they pile up behind the first. The
        // tags then show that delivery keeps the sending order.
        eng::HttpClient::getInstance()->send(request);
        request->release();
    }
    ASSERT_TRUE(eng::HttpClient::getInstance()->waitForIdle(20s));
    eng::MainQueue::drain();
    EXPECT_EQ(order, (std::vector<std::string>{"/ok", "/missing", "/echo", "/ok"}));
}

TEST_F(HttpClientTest, ShutdownDuringATransferAbortsItAndNeverCallsBack) {
    bool called = false;
    // Unlike in fetch(), the creator's reference is kept until the end, so that the count can be
    // read after the client is gone.
    auto* request = new eng::HttpRequest();
    request->setUrl(server.url("/hang"));
    request->setResponseCallback([&called](eng::HttpClient*, eng::HttpResponse*) { called = true; });
    eng::HttpClient::getInstance()->send(request);
    // Running into this short wait shows that the request is still unfinished when the client is
    // destroyed.
    EXPECT_FALSE(eng::HttpClient::getInstance()->waitForIdle(100ms));
    eng::HttpClient::destroyInstance();  // returns well before the 30 s read time-out
    eng::MainQueue::drain();
    EXPECT_FALSE(called);
    // Only the test's reference is left: the aborted transfer gave back the client's.
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

}  // namespace
