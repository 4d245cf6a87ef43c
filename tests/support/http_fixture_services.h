// Set-up of the remote-configuration and cross-promotion tests: the loopback server as configuration
// server, a landscape view, fresh singletons, a bounded frame pump and a small PNG maker.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/sprites/Image.h"
#include "services/RkAppsLinked.h"
#include "services/RkGame.h"
#include "services/ServiceTestSupport.h"
#include "support/http_fixture.h"

class RemoteServiceTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The writable folder sits one level down, so that a write beside it would show.
        eng::FileUtils::getInstance()->setWritablePath(_dir + "/writable/");
        eng::UserDefault::destroyInstance();
        eng::Director::reset();
        setFrame(1280, 720);
        ASSERT_TRUE(server.start());
        RkGame::restoreSettings();
        RkAppsLinked::restoreSettings();
        RkGame::settings().serverBaseUrl = server.origin() + "/api/";
        RkGame::destroyInstance();
        RkAppsLinked::destroyInstance();
    }

    void TearDown() override {
        eng::HttpClient::destroyInstance();
        server.stop();
        RkGame::destroyInstance();
        RkAppsLinked::destroyInstance();
        RkGame::restoreSettings();
        RkAppsLinked::restoreSettings();
        eng::Director::reset();
        ServiceTest::TearDown();
    }

    static void setFrame(float width, float height) {
        eng::GLView* view = eng::GLView::create("tests");
        view->setFrameSize(width, height);
        eng::Director::getInstance()->setOpenGLView(view);
    }

    // Frames until every request has been answered and handled (answers may start new requests);
    // false when that takes longer than the bound.
    static bool settle(std::chrono::seconds bound = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline) {
            bool idle = eng::HttpClient::getInstance()->waitForIdle(std::chrono::milliseconds(50));
            eng::Director::getInstance()->mainLoop();
            if (idle && eng::MainQueue::pending() == 0 &&
                eng::HttpClient::getInstance()->waitForIdle(std::chrono::milliseconds(0))) {
                return true;
            }
        }
        return false;
    }

    // A restart of the game: the services and the key-value store come back as a new process finds them.
    static void restart() {
        eng::HttpClient::destroyInstance();
        RkGame::destroyInstance();
        RkAppsLinked::destroyInstance();
        eng::UserDefault::destroyInstance();
        forget();
    }

    std::string apiPath(const std::string& rest) const { return "/api/" + rest; }
    std::string uploadUrl(const std::string& name) const {
        return server.origin() + "/api/data/upload/" + name;
    }
    std::string configPath() const {
        return apiPath("getdata/api_key=" + RkGame::settings().apiKey + "&id=");
    }

    static std::string png(int width, int height) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4, 0x80);
        eng::Image image;
        image.initWithRawData(rgba.data(), rgba.size(), width, height);
        std::vector<unsigned char> bytes = image.encodePng();
        return std::string(bytes.begin(), bytes.end());
    }

    // Every regular file of the test's folder (the writable folder's parent), relative to it.
    std::vector<std::string> filesWritten() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_dir)) {
            if (entry.is_regular_file())
                out.push_back(std::filesystem::relative(entry.path(), _dir).string());
        }
        return out;
    }
    static std::string writable() { return eng::FileUtils::getInstance()->getWritablePath(); }

    static bool hostLogHas(const std::string& fragment) {
        for (const std::string& line : hostLog()) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    testsupport::HttpFixture server;
};
