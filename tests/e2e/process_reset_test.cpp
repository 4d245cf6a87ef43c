// One process, many games: the fixture's host answers at every step, and every new process starts afresh.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Factory.h"
#include "core/MyData.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/platform/UrlOpener.h"
#include "engine/tiled/TMXMapInfo.h"
#include "services/Config.h"
#include "services/MessageBridge.h"
#include "services/RkAdsManager.h"
#include "services/RkUtils.h"
#include "support/GameFixture.h"

namespace {

class ProcessResetTest : public testsupport::GameFixture {};

// The host's tick belongs to the frame loop, not to a draw hook that a director reset forgets.
TEST_F(ProcessResetTest, HostRepliesArriveAtTheEndOfTheirFrameAcrossDirectorResets) {
    int pings = 0;
    for (int round = 0; round < 2; ++round) {
        newProcess();
        startUp();
        MessageBridge::addHandler("test", "ping", [&pings](eng::Node*, const eng::Value&) { ++pings; });
        host::SimulatedHost::Timing timing;
        timing.frames = 2;
        host::SimulatedHost::reply("ping", eng::Value(), timing);
        frames(1);
        EXPECT_EQ(pings, round) << round;
        frames(1);
        EXPECT_EQ(pings, round + 1) << round;
    }
}

// Every boot makes the same services at the same points, whatever ran before it in the process: a
// service that reseeds rand() when it is made must not be made by the first boot only.
TEST_F(ProcessResetTest, EveryBootLeavesTheSameRandomStream) {
    std::vector<int> draws;
    for (int round = 0; round < 2; ++round) {
        newProcess();
        host::SimulatedHost::install();
        bootGame();                             // pins the seed again at its end
        RkUtils::getInstance()->compress("x");  // made by the boot already: no reseed now
        draws.push_back(std::rand());
    }
    std::srand(kPinnedSeed);
    const int first = std::rand();
    EXPECT_EQ(draws, (std::vector<int>{first, first}));
}

// The ads manager reads its settings and announces its ids when it is made, so every boot of a new
// process announces them again, and with the settings of that process.
TEST_F(ProcessResetTest, EveryNewProcessStartsFromFreshStoresAndAnnouncesTheAdIds) {
    bootGame();
    EXPECT_EQ(host::SimulatedHost::countMessages("setUpAdsNetworkId"), 1u);
    EXPECT_FALSE(MyData::getInstance()->weaponDefaults.empty());
    EXPECT_TRUE(Factory::getInstance()->isTmxLoaded("maps/map1.tmx"));

    newProcess();
    EXPECT_TRUE(MyData::getInstance()->weaponDefaults.empty());
    EXPECT_FALSE(Factory::getInstance()->isTmxLoaded("maps/map1.tmx"));
    host::SimulatedHost::install();
    Config::ADMOB_BANNER_ID = "second-process-banner";
    bootGame();
    ASSERT_EQ(host::SimulatedHost::countMessages("setUpAdsNetworkId"), 1u);
    EXPECT_EQ(
        host::SimulatedHost::lastParams("setUpAdsNetworkId").asValueMap().at("AdmobBannerId").asString(),
        "second-process-banner");
}

// What the engine remembers of the last process (the URLs it opened, the map reader's last failure, the
// designer files it parsed) is gone in the next, as it would be in a new process.
TEST_F(ProcessResetTest, ANewProcessForgetsTheUrlsOpenedTheMapReadersLastFailureAndTheParsedFiles) {
    ASSERT_TRUE(eng::UrlOpener::open("https://example.org/store"));
    EXPECT_EQ(eng::TMXMapInfo::create("maps/no-such-map.tmx"), nullptr);
    ASSERT_FALSE(eng::TMXMapInfo::lastError().empty());
    const char* file = "cos/layer_pause.csb";
    ASSERT_NE(eng::DesignerLoader::createNode(file), nullptr);
    const std::uint64_t parses = eng::DesignerLoader::getParseCount();
    ASSERT_NE(eng::DesignerLoader::createNode(file), nullptr);
    EXPECT_EQ(eng::DesignerLoader::getParseCount(), parses) << "kept parsed within a process";

    newProcess();
    EXPECT_TRUE(eng::UrlOpener::opened().empty());
    EXPECT_EQ(eng::TMXMapInfo::lastError(), "");
    ASSERT_NE(eng::DesignerLoader::createNode(file), nullptr);
    EXPECT_EQ(eng::DesignerLoader::getParseCount(), parses + 1) << "parsed anew in the next process";
}

}  // namespace
