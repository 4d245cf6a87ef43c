// Shared set-up of the service tests: a fresh writable folder, the simulated host and an empty registry.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/MainQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "engine/io/UserDefault.h"
#include "host/SimulatedHost.h"
#include "services/Config.h"
#include "services/MessageBridge.h"
#include "services/ServiceState.h"

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainQueue::bindMainThread();
        eng::MainQueue::clear();
        char pattern[] = "/tmp/deadholm-services-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        eng::FileUtils::getInstance()->setWritablePath(_dir);
        eng::UserDefault::destroyInstance();
        eng::LogRecord::setEcho(false);
        eng::LogRecord::clear();
        // Every test starts as a new process would: fresh services, build settings, no handlers.
        ServiceState::forgetAll();
        host::SimulatedHost::install();
    }

    void TearDown() override {
        host::SimulatedHost::uninstall();
        ServiceState::forgetAll();
        eng::MainQueue::clear();
        eng::UserDefault::destroyInstance();
        std::filesystem::remove_all(_dir);
    }

    // Ends frames as the runner does: the host's tick, then the engine's main-thread queue.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            host::SimulatedHost::tick();
            eng::MainQueue::drain();
        }
    }

    static std::vector<std::string> sent() { return host::SimulatedHost::messageNames(); }
    static std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : host::SimulatedHost::messages()) out.push_back(m.text);
        return out;
    }
    static void forget() { host::SimulatedHost::clearMessages(); }
    static eng::ValueMap lastParams(const std::string& name) {
        return host::SimulatedHost::lastParams(name).asValueMap();
    }
    static bool registered(const std::string& group, const std::string& name) {
        for (const auto& r : MessageBridge::registrations()) {
            if (r.group == group && r.name == name) return true;
        }
        return false;
    }
    // The texts of the host-log lines ("myLog") sent since the last forget(), with their level letters.
    static std::vector<std::string> hostLog() {
        std::vector<std::string> out;
        for (const auto& m : host::SimulatedHost::messages()) {
            if (m.name != "myLog") continue;
            eng::ValueMap p = m.params.asValueMap();
            out.push_back(p["logType"].asString() + ":" + p["logMessage"].asString());
        }
        return out;
    }

    std::string _dir;
};
