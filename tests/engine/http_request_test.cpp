// HTTP requests and responses, and addresses the client refuses without any transfer.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"

namespace {

// Covers reference counting of requests and responses, and the client's behaviour for addresses
// that it answers without a server. A request starts with one reference, its creator's; the client
// and a response add their own, and the tests read the count to see them returned. Refusals are
// delivered through MainQueue as well, so the client tests bind the main thread and clear the
// queue before sending, then drain it.
TEST(HttpRequestTest, FieldsAndTheResponsesHoldOnItsRequest) {
    auto* request = new eng::HttpRequest();
    request->setUrl("https://example.invalid/getdata/");
    request->setTag("rk_moregame_data");
    request->setRequestData("ab", 2);
    // No type was set, so this is the default.
    EXPECT_EQ(request->getRequestType(), eng::HttpRequest::Type::GET);
    EXPECT_EQ(request->getRequestData().size(), 2u);
    auto* response = new eng::HttpResponse(request);
    EXPECT_EQ(request->getReferenceCount(), 2u);
    EXPECT_EQ(response->getHttpRequest(), request);
    // A new response reads as a failure until a transfer fills it in.
    EXPECT_FALSE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), -1);
    response->release();
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}

TEST(HttpRequestTest, OnlyHttpAndHttpsAddressesAreSent) {
    eng::MainQueue::bindMainThread();
    eng::MainQueue::clear();
    // Besides other schemes, the list holds an empty address and a bare host with a port, neither
    // of which names http or https.
    const char* refused[] = {"",
                             "ftp://127.0.0.1/x",
                             "file:///etc/passwd",
                             "gopher://h/",
                             "127.0.0.1:80/x",
                             "javascript:alert(1)"};
    int answered = 0;
    for (const char* url : refused) {
        auto* request = new eng::HttpRequest();
        request->setUrl(url);
        request->setResponseCallback([&answered, url](eng::HttpClient*, eng::HttpResponse* response) {
            ++answered;
            EXPECT_FALSE(response->isSucceed()) << url;
            EXPECT_EQ(response->getResponseCode(), -1) << url;
            EXPECT_NE(response->getErrorBuffer().find("only http and https"), std::string::npos) << url;
        });
        eng::HttpClient::getInstance()->send(request);
        request->release();
    }
    EXPECT_EQ(answered, 0);  // call-backs wait for the main thread's queue
    eng::MainQueue::drain();
    // One answer for each of the six addresses: a refusal is reported to the call-back and not
    // silently dropped.
    EXPECT_EQ(answered, 6);
    eng::HttpClient::destroyInstance();
}

TEST(HttpRequestTest, DestroyingTheClientDropsUndeliveredResponses) {
    eng::MainQueue::bindMainThread();
    eng::MainQueue::clear();
    bool called = false;
    auto* request = new eng::HttpRequest();
    // The refusal queues a response without any network, so one is certain to be waiting when the
    // client is destroyed.
    request->setUrl("ftp://refused/");
    request->setResponseCallback([&called](eng::HttpClient*, eng::HttpResponse*) { called = true; });
    eng::HttpClient::getInstance()->send(request);
    EXPECT_EQ(request->getReferenceCount(), 2u);
    // Destroying comes before draining on purpose; the other way round the call-back would run.
    eng::HttpClient::destroyInstance();
    eng::MainQueue::drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(request->getReferenceCount(), 1u);  // the client's reference is given back
    request->release();
}

}  // namespace
