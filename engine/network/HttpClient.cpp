// HTTP transfers on libcurl in one worker thread; results travel back to the main thread as values.
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/base/MainQueue.h"

namespace eng {

namespace {

// Requests handed over on the main thread become libcurl transfers on one worker, and their
// outcomes are posted back. send snapshots the request and the settings into a Job and queues it;
// workerLoop takes jobs in order, perform runs each, and deliver posts a function that builds the
// response and runs the call-back. _mutex guards the queue, _unfinished and _stopping, while
// _abort is atomic because a transfer polls it without the lock. The destructor joins the worker
// before the members go away.
HttpClient* gInstance = nullptr;

bool isHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Releases the request on the main thread once the last holder (the delivery) is gone.
struct RequestHold {
    explicit RequestHold(HttpRequest* r) : request(r) { request->retain(); }
    // One retain pairs with one release, so copies are deleted; holders share it through
    // shared_ptr instead.
    RequestHold(const RequestHold&) = delete;
    RequestHold& operator=(const RequestHold&) = delete;
    ~RequestHold() { request->release(); }
    HttpRequest* request;
};

}  // namespace

// What the worker needs, copied on the main thread at send time so it never touches the request.
struct HttpClient::Job {
    std::shared_ptr<RequestHold> hold;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    std::size_t maxBytes = 0;
};

struct HttpClient::Result {
    bool succeeded = false;
    long code = -1;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

namespace {

struct Transfer {
    HttpClient::Result* result;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* abort;
};

// libcurl can hand over a body in many pieces, so the total is tested before each append. With
// maxBytes 100 and 90 bytes stored, a piece of 10 is kept and one of 11 stops the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->result->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->result->body.insert(t->result->body.end(), data, data + n);
    return n;
}

// Blank lines and lines past the thousandth are dropped but still counted as consumed, because a
// short count would abort the transfer. When redirects are followed, the headers of each hop
// collect in the same list.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty() && t->result->headers.size() < 1000) t->result->headers.push_back(std::move(line));
    return n;
}

// A non-zero return makes libcurl abort, which is how the destructor cuts a running transfer
// short.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

// GET and UNKNOWN return early and send no body. Setting POSTFIELDS alone would make a POST, so
// PUT and DELETE replace just the method word.
void setMethod(CURL* curl, const HttpClient::Job& job) {
    switch (job.type) {
        case HttpRequest::Type::POST:
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            break;
        case HttpRequest::Type::PUT:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::DELETE:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        default:
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            return;
    }
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    // libcurl keeps this pointer without copying the bytes, so the job must outlive the transfer.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
}

// Blocks until the transfer ends. The code stays -1 unless libcurl finishes without error; a
// completed 404 keeps its code and body, but succeeded is false and the error is "HTTP status
// 404".
HttpClient::Result perform(const HttpClient::Job& job, const std::atomic<bool>* abort) {
    HttpClient::Result result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    Transfer transfer{&result, job.maxBytes, false, abort};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& h : job.headers) headers = curl_slist_append(headers, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Stops libcurl from using signals, as a program with several threads requires.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    // Fails early when the server announces a length over the cap; onBody covers bodies that come
    // without one.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBytes));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    setMethod(curl, job);

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Tested before rc, since a stop by onBody comes back as a plain write error that would hide
    // the real reason.
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than the limit of " + std::to_string(job.maxBytes) + " bytes";
        result.body.clear();
    } else if (rc != CURLE_OK) {
        // libcurl does not fill the buffer for every failure, so the general text for the code is
        // the fallback.
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        result.body.clear();
    } else {
        result.code = status;
        result.succeeded = status >= 200 && status < 300;
        if (!result.succeeded) result.error = "HTTP status " + std::to_string(status);
    }
    return result;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!gInstance) gInstance = new HttpClient();
    return gInstance;
}

void HttpClient::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

HttpClient::HttpClient() : _alive(std::make_shared<bool>(true)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    *_alive = false;
    std::deque<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        // Changed under the mutex so that the worker cannot test its wait condition, miss the
        // change and sleep through the notify.
        _stopping = true;
        _abort = true;
        dropped.swap(_queue);
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    dropped.clear();  // releases their requests here, on the main thread
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto job = std::make_shared<Job>();
    job->hold = std::make_shared<RequestHold>(request);
    if (!isHttpUrl(request->getUrl())) {
        Result refused;
        refused.error = "only http and https URLs can be requested";
        // A refusal is never counted in _unfinished: its response is already posted when send
        // returns.
        deliver(job, std::move(refused));
        return;
    }
    job->type = request->getRequestType();
    job->url = request->getUrl();
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    // Settings below one second are raised to one, since libcurl does not take 0 as an immediate
    // time-out: 0 gives 1000 ms, 10 gives 10000 ms.
    job->connectTimeoutMs = std::max(1, _connectTimeout) * 1000L;
    job->totalTimeoutMs = std::max(1, _readTimeout) * 1000L;
    job->maxBytes = request->getMaxResponseSize() ? request->getMaxResponseSize() : _maxResponseSize;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        _queue.push_back(std::move(job));
        ++_unfinished;
        // The thread starts with the first job and then stays joinable until the destructor, so no
        // second one is started.
        if (!_worker.joinable()) _worker = std::thread(&HttpClient::workerLoop, this);
    }
    _wake.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        // The mutex is free during the transfer, so send can queue more work meanwhile.
        Result result = perform(*job, &_abort);
        // Posting comes before the count drops; otherwise waitForIdle could return true with this
        // response not yet in MainQueue.
        deliver(std::move(job), std::move(result));
        {
            std::lock_guard<std::mutex> guard(_mutex);
            --_unfinished;
        }
        _idle.notify_all();
    }
}

// Runs on either thread; only the queued function touches the request, on the main thread. The hold
// moves into it, so the request's last release happens there too.
void HttpClient::deliver(std::shared_ptr<Job> job, Result result) {
    // The posted function can outlive the client, so it shares the flag and reads it before using
    // this.
    std::shared_ptr<bool> alive = _alive;
    MainQueue::post([this, hold = std::move(job->hold), alive, result = std::move(result)]() mutable {
        if (!*alive) return;
        auto* response = new HttpResponse(hold->request);
        response->setSucceed(result.succeeded);
        response->setResponseCode(result.code);
        response->setResponseData(std::move(result.body));
        response->setResponseHeader(std::move(result.headers));
        response->setErrorBuffer(result.error);
        HttpRequest::Callback callback = hold->request->getCallback();
        if (callback) callback(this, response);
        response->release();
    });
}

bool HttpClient::waitForIdle(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(_mutex);
    // The condition is tested before waiting, so an idle client gives true even with a limit of
    // zero.
    return _idle.wait_for(lock, limit, [this] { return _unfinished == 0; });
}

}  // namespace eng
