// Every screen of the game laid out without a fault of the layout check (tests/support/LayoutCheck.h), on
// screens of 16:9, 3:2 and 4:3: each case boots a player two levels in with funds, reaches its screen as a
// person would (or as the game opens it when no touch does), lets it settle and runs the check.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "core/SaveLoadData.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Image.h"
#include "engine/testing/SceneDescription.h"
#include "screens/LayerCredit.h"
#include "screens/LayerMenu.h"
#include "screens/LayerMoreGame.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerStory.h"
#include "screens/spin_fixture.h"
#include "support/LayoutCheck.h"

namespace {

struct ScreenSize {
    float width, height;
};

std::string sizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
}

class ScreensLayoutTest : public spintest::SpinFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // The level map of a player with two levels done (three stars and two), 20000 coins and 30 money.
    void toMap() {
        bootToMap(
            [] {
                SaveLoadData::saveTotalCoin(20000);
                SaveLoadData::saveTotalMoney(30);
                SaveLoadData::saveStarWithLevelMap("1", 3);
                SaveLoadData::saveStarWithLevelMap("2", 2);
            },
            GetParam().width, GetParam().height);
    }

    bool tapPath(const std::string& path, int settle = 40) {
        if (!driver.tap(path)) return false;
        frames(settle);
        return true;
    }

    // The briefing of level 3, opened by its marker on the map.
    bool briefing() {
        toMap();
        return tapPath(levelPath(3, "arrow_S"));
    }

    bool fromBriefing(const std::string& rest) {
        return briefing() && tapPath("LayerMissionInfo/layer_mission_info/Board/" + rest);
    }

    template <class Layer, class Open>
    bool popup(Open open) {
        toMap();
        Layer* layer = Layer::create();
        if (!layer) return false;
        open(layer);
        frames(40);
        return true;
    }

    bool question(int type) {
        return popup<LayerQuestion>([type](LayerQuestion* q) {
            q->levelId = 1;
            q->setType(type);
            q->addToCurrentScene();
        });
    }

    bool shopTab(const std::string& tab) {
        toMap();
        if (!openShop()) return false;
        frames(40);
        return tapPath("LayerShop/layer_shop/Board/topBoard/" + tab);
    }

    // From the map, a scene of the layer in its place (after `before`), given the frames to settle.
    template <class Layer>
    bool replaced(
        int settle, const std::function<void()>& before = [] {}) {
        toMap();
        before();
        Layer* layer = Layer::create();
        if (!layer) return false;
        layer->replaceScene();
        frames(settle);
        return true;
    }

    // The spin screen opened from the map, a spin of those draws pressed and the frames after it run.
    LayerSpin* spun(const std::vector<int>& draws, int settle) {
        toMap();
        LayerSpin* spin = openSpin();
        if (!spin) return nullptr;
        script(draws);
        pressSpin();
        frames(settle);
        return spin;
    }

    // A battle of the level as the map starts it; with `play` the briefing's go is taken at once.
    bool battle(int level, bool play, int settle = 60) {
        toMap();
        auto* layer = LayerGamePlay::create();
        layer->newGame(Level::create(level), !play);
        layer->replaceScene();
        if (play) layer->start();
        frames(settle);
        gamePlay = runningChild<LayerGamePlay>();
        return gamePlay != nullptr;
    }

    bool won() {
        if (!battle(2, true)) return false;
        gamePlay->game->openWinScreen();
        frames(600);  // the count-up, the stars' pop-ins and the alert box
        return true;
    }

    layoutcheck::Options options() const {
        layoutcheck::Options o;
        if (gamePlay && gamePlay->game) o.scenery.push_back(gamePlay->game->mapNode);
        return o;
    }

    // With LAYOUT_SHOTS=folder set, a picture of each screen as "<size>-<screen>.png" in that folder.
    void picture(const std::string& folder, const std::string& screen) const {
        std::string name =
            std::to_string(int(GetParam().width)) + "x" + std::to_string(int(GetParam().height));
        name += "-";
        for (char c : screen) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        eng::Image* image = eng::utils::captureScreenImage(false);
        if (!image || !image->saveToFile(folder + "/" + name + ".png"))
            ADD_FAILURE() << "no picture of " << screen;
    }

    LayerGamePlay* gamePlay = nullptr;
};

struct Case {
    const char* screen;
    std::function<bool()> reach;
};

TEST_P(ScreensLayoutTest, EveryScreenIsLaidOutWithoutAFault) {
    const Case cases[] = {
        {"menu", [this] { return replaced<LayerMenu>(90); }},
        {"story",
         [this] {
             // The story the game opens with.
             return replaced<LayerStory>(150, [] { SaveLoadData::saveMapVersion(2, "0"); });
         }},
        {"level map",
         [this] {
             toMap();
             return true;
         }},
        {"briefing from the map", [this] { return briefing(); }},
        {"weapon picker", [this] { return fromBriefing("weaponBoard/bgitem1"); }},
        {"melee picker", [this] { return fromBriefing("meleeBoard"); }},
        {"boost picker", [this] { return fromBriefing("bootsBoard/bgitem1"); }},
        {"bullet packs", [this] { return fromBriefing("bulletBoard/image"); }},
        {"not enough coins",
         [this] {
             return popup<LayerNotEnoughCoin>([](LayerNotEnoughCoin* p) {
                 p->addToCurrentScene();
                 p->loadCoin(5000);
             });
         }},
        {"not enough money",
         [this] {
             return popup<LayerNotEnoughCoin>([](LayerNotEnoughCoin* p) {
                 p->addToCurrentScene();
                 p->loadMoney(50);
             });
         }},
        {"shop: weapons", [this] { return shopTab("weaponBtn"); }},
        {"shop: character", [this] { return shopTab("characterBtn"); }},
        {"shop: coins", [this] { return shopTab("coinBtn"); }},
        {"shop: boosts", [this] { return shopTab("bootsBtn"); }},
        {"spin before",
         [this] {
             toMap();
             return openSpin() != nullptr;
         }},
        {"spin during", [this] { return spun(spintest::stillReels(), 120) != nullptr; }},  // the reels turn
        {"spin after", [this] { return spun(spintest::stillReels(), 400) != nullptr; }},
        {"spin win pop-up",
         [this] {
             // The prize comes 10.1 s after the press, its pop-up opens in 20 frames.
             LayerSpin* spin = spun(spintest::winningDraws(2), 660);
             return spin && spin->getChildByName("slotWin") != nullptr;
         }},
        {"achievements",
         [this] {
             toMap();
             return tapPath(mapPath("achievementBtn"));
         }},
        {"statistics",
         [this] {
             toMap();
             return tapPath(mapPath("statictisBtn"));
         }},
        {"gifts",
         [this] {
             toMap();
             // A grid with a cell of every gift, so that the cells' places are checked too.
             for (int k = 1; k <= 4; ++k) SaveLoadData::saveItem("gift_" + std::to_string(k), k);
             return tapPath(mapPath("moreGameBtn"));
         }},
        {"settings",
         [this] {
             toMap();
             return tapPath(mapPath("settingBtn"));
         }},
        {"credit", [this] { return popup<LayerCredit>([](LayerCredit* p) { p->addToCurrentScene(); }); }},
        {"more games",
         [this] { return popup<LayerMoreGame>([](LayerMoreGame* p) { p->addToCurrentScene(); }); }},
        {"dialog: restart", [this] { return question(LayerQuestion::kRestartLevel); }},
        {"dialog: quit to map", [this] { return question(LayerQuestion::kQuitToMap); }},
        {"dialog: reset", [this] { return question(LayerQuestion::kResetData); }},
        {"briefing in the battle", [this] { return battle(3, false); }},
        {"battle with its HUD and controls", [this] { return battle(2, true); }},
        {"conversation box", [this] { return battle(1, true, 10); }},
        {"pause", [this] { return battle(2, true) && tapPath("LayerGamePlay/Hud/hud/Board/pauseBtn"); }},
        {"game over",
         [this] {
             if (!battle(2, true)) return false;
             gamePlay->game->openGameOverScreen();
             frames(120);
             return true;
         }},
        {"win screen", [this] { return won(); }},
    };
    eachOnAFreshStart(cases, [this](const Case& c) {
        SCOPED_TRACE(c.screen);
        gamePlay = nullptr;
        const bool reached = c.reach();
        EXPECT_TRUE(reached) << c.screen << " was not reached: " << eng::describeRunningScene();
        if (const char* folder = std::getenv("LAYOUT_SHOTS")) picture(folder, c.screen);
        const std::vector<layoutcheck::Fault> faults = layoutcheck::findFaults(options());
        EXPECT_TRUE(faults.empty()) << c.screen << " (" << eng::describeRunningScene() << "):\n"
                                    << layoutcheck::report(faults);
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensLayoutTest,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{960, 640},
                                           ScreenSize{1024, 768}),
                         sizeName);

}  // namespace
