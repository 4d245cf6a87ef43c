// The HTTP client: one worker thread runs the transfers on libcurl, and each response reaches its
// call-back on the main thread through MainQueue.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace eng {

class HttpClient {
public:
    static constexpr int kDefaultConnectTimeout = 10;                         // seconds
    static constexpr int kDefaultReadTimeout = 30;                            // seconds, whole transfer
    static constexpr std::size_t kDefaultMaxResponseSize = 4u * 1024 * 1024;  // bytes

    // Main thread only, like every member here.
    static HttpClient* getInstance();
    // Stops the worker (a transfer under way is aborted), drops queued requests and responses not yet
    // delivered, and forgets the settings; call-backs of dropped requests never run. For tests and exit.
    static void destroyInstance();

    // Takes a reference to the request until its call-back has run. The settings in force now apply.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds) { _readTimeout = seconds; }
    int getTimeoutForRead() const { return _readTimeout; }
    // A body past this many bytes aborts the transfer with an error.
    void setMaxResponseSize(std::size_t bytes) { _maxResponseSize = bytes; }
    std::size_t getMaxResponseSize() const { return _maxResponseSize; }

    // Blocks until every request sent so far has its response queued on MainQueue (then drain it),
    // or the time is up; true when idle.
    bool waitForIdle(std::chrono::milliseconds limit);

    struct Job;
    struct Result;

private:
    HttpClient();
    ~HttpClient();
    void workerLoop();
    void deliver(std::shared_ptr<Job> job, Result result);

    int _connectTimeout = kDefaultConnectTimeout;
    int _readTimeout = kDefaultReadTimeout;
    std::size_t _maxResponseSize = kDefaultMaxResponseSize;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::shared_ptr<Job>> _queue;
    std::size_t _unfinished = 0;  // queued plus in transfer
    bool _stopping = false;
    std::atomic<bool> _abort{false};  // read by the transfer's progress call-back
    std::shared_ptr<bool> _alive;     // false once destroyed; read by queued deliveries on the main thread
    std::thread _worker;
};

}  // namespace eng
