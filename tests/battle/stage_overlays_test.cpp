// What holds the battle's frame (the overlays, a dead hero, no hero yet), how a battle is assembled and
// started, and the back key.
#include <gtest/gtest.h>

#include <string>

#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/LayerPause.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventKeyboard.h"
#include "engine/ui/Widget.h"
#include "host/SimulatedHost.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerQuestion.h"
#include "stage_fixture.h"

namespace {

using Key = eng::EventKeyboard::KeyCode;

class StageOverlayTest : public stagetest::StageFixture {
protected:
    // What moves in a played frame: the six-frame cycle, the HUD's frame counter and its battle time.
    struct Pace {
        int cycle;
        int hudFrames;
        float elapsed;
        bool operator==(const Pace& o) const {
            return cycle == o.cycle && hudFrames == o.hudFrames && elapsed == o.elapsed;
        }
    };
    Pace pace() const { return Pace{countUpdateType, updateHudType, battle->hud->elapsedTime}; }

    static int clicks() {
        int n = 0;
        for (const auto& call : eng::AudioEngine::getCalls()) {
            if (call.op == "play2d" && call.file == "sfx/sound_click.mp3") ++n;
        }
        return n;
    }

    void tapPauseButton() {
        eng::Node* button = battle->hud->root->getChildByName("Board")->getChildByName("pauseBtn");
        driver.tapAt(eng::TestDriver::worldCentre(button));
        driver.step();
    }
};

// The frame halts under the pause, game-over and win overlays of the running scene and under a briefing
// inside the battle layer; a briefing elsewhere does not halt it. Under the win overlay the hero still
// walks; after an overlay goes, the cycle goes on where it stopped.
TEST_F(StageOverlayTest, OverlaysThatHoldTheFrame) {
    struct Case {
        const char* name;
        bool inBattleLayer;
        bool halts;
        bool heroWalks;
    };
    const Case cases[] = {
        {"LayerPause", false, true, false},       {"LayerGameOver", false, true, false},
        {"LayerWinGame", false, true, true},      {"LayerMissionInfo", true, true, false},
        {"LayerMissionInfo", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.inBattleLayer ? " in the battle layer" : " in the scene"));
        openBattle(2);
        hold(battle->control->getRightMove());
        driver.step(7);
        eng::Node* overlay = eng::Node::create();
        eng::Node* parent = c.inBattleLayer ? static_cast<eng::Node*>(battle) : runningScene();
        parent->addChild(overlay, 2, c.name);
        Pace before = pace();
        float x = heroNode()->getPositionX();
        driver.step(9);
        EXPECT_EQ(pace() == before, c.halts);
        EXPECT_EQ(heroNode()->getPositionX() > x, c.heroWalks);

        overlay->removeFromParent();
        driver.step();
        if (c.halts) {
            EXPECT_EQ(countUpdateType, (before.cycle + 1) % 6);
        }
        release(battle->control->getRightMove());
        driver.step();
    }
}

// While the conversation box shows, only the camera takes its step: the clocks, the cycle and the spawner
// stand still.
TEST_F(StageOverlayTest, VisibleConversationLeavesOnlyTheCamera) {
    writeStreet(60, 120, 2000);
    openBattle(60);  // the camera still has to catch up with the hero
    NodeConversation* box = game()->conversation;
    ASSERT_NE(box, nullptr);
    box->showing = true;
    driver.step();
    ASSERT_TRUE(box->isVisible());
    Pace before = pace();
    int spawner = updateLevelType;
    float x = mapX();
    driver.step(8);
    EXPECT_EQ(pace(), before);
    EXPECT_EQ(updateLevelType, spawner);
    EXPECT_LT(mapX(), x);

    box->showing = false;
    driver.step();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(countUpdateType, (before.cycle + 1) % 6);
}

TEST_F(StageOverlayTest, NoHeroOrADeadHeroHoldsTheFrame) {
    openBattle(2, false);
    float x = mapX();
    driver.step(10);
    EXPECT_EQ(countUpdateType, 0);
    EXPECT_EQ(updateHudType, 0);
    EXPECT_FLOAT_EQ(mapX(), x);

    battle->start();
    driver.step(3);
    EXPECT_EQ(countUpdateType, 3);
    hero()->hp = 0;
    driver.step(10);
    EXPECT_EQ(countUpdateType, 3);
}

// newGame builds the four parts in their places and reports the start; with the briefing flag level 1
// starts at once and other levels show the briefing, which holds everything until go.
TEST_F(StageOverlayTest, AssemblyAndTheBriefingFlag) {
    struct Case {
        int level;
        bool showMission;
        bool heroAtOnce;
        bool briefing;
    };
    const Case cases[] = {
        {1, true, true, false}, {2, true, false, true}, {2, false, false, false}, {1, false, false, false}};
    bootGame();
    booted = true;
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.showMission ? " with" : " without") +
                     " briefing");
        host::SimulatedHost::clearMessages();
        battle = LayerGamePlay::create();
        battle->newGame(Level::create(c.level), c.showMission);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(battle, 1, "LayerGamePlay");
        eng::Director::getInstance()->replaceScene(scene);
        driver.step();

        EXPECT_EQ(battle->getChildByName("MainGame"), battle->game);
        EXPECT_EQ(battle->game->getLocalZOrder(), 1);
        EXPECT_EQ(battle->getChildByName("ControlNode"), battle->control);
        EXPECT_EQ(battle->control->getLocalZOrder(), 2);
        EXPECT_EQ(battle->getChildByName("Hud"), battle->hud);
        EXPECT_EQ(battle->hud->getLocalZOrder(), 3);
        eng::Node* box = battle->getChildByName("NodeConversation");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLocalZOrder(), 4);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(battle->game->conversation, box);
        EXPECT_EQ(battle->control->getMainGame(), battle->game);
        EXPECT_EQ(battle->hud->levelId, c.level);
        EXPECT_EQ(battle->game->level->game, battle->game);
        EXPECT_EQ(SaveLoadData::loadcurrentLevel(0), c.level);
        EXPECT_EQ(host::SimulatedHost::countMessages("logEvent"), 1u);
        EXPECT_EQ(host::SimulatedHost::lastParams("logEvent").asValueMap().at("eventName").asString(),
                  "Mission Start");

        EXPECT_EQ(battle->game->player != nullptr, c.heroAtOnce);
        // A replay of level 1 starts at once: the banner of the screen it came from does not stay over play.
        EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner") > 0, c.heroAtOnce);
        eng::Node* briefing = battle->getChildByName("LayerMissionInfo");
        EXPECT_EQ(briefing != nullptr, c.briefing);
        if (briefing) {
            EXPECT_EQ(briefing->getLocalZOrder(), 4);
            driver.step(20);
            EXPECT_EQ(battle->game->player, nullptr);
            int cycle = countUpdateType;
            briefing->removeFromParent();  // what go does, then it starts play
            battle->start();
            driver.step(5);
            ASSERT_NE(battle->game->player, nullptr);
            EXPECT_EQ(countUpdateType, (cycle + 5) % 6);
        }
    }
}

// A second start adds no second hero.
TEST_F(StageOverlayTest, StartRunsOnce) {
    openBattle(2);
    Player* first = hero();
    battle->start();
    EXPECT_EQ(hero(), first);
}

TEST_F(StageOverlayTest, BackKeyWithNoOverlayOnlyClicks) {
    openBattle(2);
    std::size_t children = runningScene()->getChildrenCount();
    int before = clicks();
    driver.keyTap(Key::KEY_BACK);
    driver.step();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(runningScene()->getChildrenCount(), children);
    EXPECT_FALSE(LayerPause::have());
    // Other keys are not the back key.
    driver.keyTap(Key::KEY_SPACE);
    driver.step();
    EXPECT_EQ(clicks(), before + 1);
}

// The pause button opens the pause screen, which holds the frame; with the confirmation dialog over it the
// back key closes the dialog and replays the board's opening, a second back key closes the pause screen,
// and the frame goes on where it stopped.
TEST_F(StageOverlayTest, PauseButtonAndTheBackKey) {
    openBattle(2);
    driver.step(2);
    tapPauseButton();
    ASSERT_TRUE(LayerPause::have());
    // The pause screen takes the touches: the button beneath neither clicks nor opens a second one.
    int before = clicks();
    tapPauseButton();
    EXPECT_EQ(countNamed(runningScene(), "LayerPause"), 1);
    EXPECT_EQ(clicks(), before);
    Pace held = pace();
    driver.step(30);
    EXPECT_EQ(pace(), held);

    LayerQuestion* question = LayerQuestion::create();
    ASSERT_NE(question, nullptr);
    question->setType(1);
    question->addToCurrentScene();
    driver.step();
    ASSERT_TRUE(LayerQuestion::have());
    driver.keyTap(Key::KEY_BACK);
    driver.step();
    EXPECT_FALSE(LayerQuestion::have());
    EXPECT_TRUE(LayerPause::have());

    driver.keyTap(Key::KEY_BACK);
    int frames = 0;
    while (LayerPause::have() && frames < 120) {
        EXPECT_EQ(pace(), held);
        driver.step();
        ++frames;
    }
    EXPECT_FALSE(LayerPause::have());
    EXPECT_GT(frames, 1);  // the board's closing clip plays first
    // The frame in which the overlay went was the first played one again.
    EXPECT_EQ(countUpdateType, (held.cycle + 1) % 6);
}

// Once the dialog's restart is under way, the back key leaves it alone: the new battle still comes.
TEST_F(StageOverlayTest, BackKeyLeavesAnAnsweredDialog) {
    openBattle(2);
    tapPauseButton();
    LayerQuestion* question = LayerQuestion::create();
    ASSERT_NE(question, nullptr);
    question->setType(1);
    question->levelId = 2;
    question->addToCurrentScene();
    driver.step();
    question->okBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    driver.keyTap(Key::KEY_BACK);
    driver.step();
    EXPECT_TRUE(LayerQuestion::have());
    LayerGamePlay* old = battle;
    for (int n = 0; n < 240 && LayerGamePlay::current() == old; ++n) driver.step();
    EXPECT_NE(LayerGamePlay::current(), nullptr);
    EXPECT_NE(LayerGamePlay::current(), old);
}

// Once the battle is decided the pause button only clicks.
TEST_F(StageOverlayTest, PauseButtonAfterTheBattleIsDecided) {
    openBattle(2);
    battle->hud->ended = true;
    int before = clicks();
    tapPauseButton();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(LayerPause::have());
}

}  // namespace
