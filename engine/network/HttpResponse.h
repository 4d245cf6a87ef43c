// The outcome of one HTTP request, handed to its call-back on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefContainers.h"
#include "engine/network/HttpRequest.h"

namespace eng {

class HttpResponse : public Ref {
public:
    // Holds a reference to its request.
    explicit HttpResponse(HttpRequest* request) : _request(request) {}

    HttpRequest* getHttpRequest() const { return _request.get(); }
    // The transfer completed and the status is 2xx.
    bool isSucceed() const { return _succeeded; }
    // The HTTP status; -1 when the transfer failed (no connection, time-out, refused address, size cap).
    long getResponseCode() const { return _responseCode; }
    const std::vector<char>& getResponseData() const { return _body; }
    std::string getResponseDataString() const { return std::string(_body.begin(), _body.end()); }
    // The header lines received, without line ends (the status line included).
    const std::vector<std::string>& getResponseHeader() const { return _headers; }
    // Why it failed; "" on success.
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeeded) { _succeeded = succeeded; }
    void setResponseCode(long code) { _responseCode = code; }
    void setResponseData(std::vector<char> body) { _body = std::move(body); }
    void setResponseHeader(std::vector<std::string> headers) { _headers = std::move(headers); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    RefPtr<HttpRequest> _request;
    bool _succeeded = false;
    long _responseCode = -1;
    std::vector<char> _body;
    std::vector<std::string> _headers;
    std::string _error;
};

}  // namespace eng
