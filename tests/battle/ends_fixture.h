// A booted game for the end-screen tests: levels made on demand and released at the end, a battle staged
// the way the level map starts one, and the saved progress read back from the save file.
#pragma once

#include <string>
#include <vector>

#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "core/DataAchievement.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/SaveXml.h"
#include "engine/audio/AudioEngine.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "host/SimulatedHost.h"
#include "support/GameFixture.h"

namespace endstest {

class EndsFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        bootGame();
    }

    void TearDown() override {
        for (Level* level : made) level->release();
        made.clear();
        GameFixture::TearDown();
    }

    // A level read from its sample map, with every optional mission switched off so that a test sets
    // exactly the ones it looks at. Released by the fixture.
    Level* plainLevel(int id) {
        Level* level = Level::create(id);
        made.push_back(level);
        for (MissionGoal* goal : goals(*level)) *goal = MissionGoal();
        return level;
    }

    static std::vector<MissionGoal*> goals(Level& level) {
        return {&level.dontLetInHouse,     &level.finishHealth, &level.finishUnderTime, &level.goInHouses,
                &level.keepVillagerHealth, &level.killOver,     &level.killByMelee,     &level.surviveLonger};
    }

    // The battle of the level as the level map starts it (play begins at once); the running scene's
    // battle layer after the 0.4 s fade.
    LayerGamePlay* startBattle(int id) {
        LayerGamePlay* battle = LayerGamePlay::create();
        battle->newGame(Level::create(id), false);
        battle->replaceScene();
        battle->start();
        frames(30);
        return battle;
    }

    // A fresh node tree of a designer file, kept in the running scene so that its actions run.
    eng::Node* onStage(const std::string& file) {
        eng::Node* node = eng::DesignerLoader::createNode(file);
        if (node) runningScene()->addChild(node, 50);
        return node;
    }

    // Replaces the achievement table by records of the given require_types: keys 1, 2, ..., names "ach1",
    // "ach2", ..., rewards 100, 200, ...
    static void achievements(const std::vector<std::string>& types, int require) {
        auto& table = MyData::getInstance()->achievements;
        table.clear();
        int key = 1;
        for (const std::string& type : types) {
            DataAchievement* record = new DataAchievement();
            record->key = key;
            record->name = "ach" + std::to_string(key);
            record->require = require;
            record->require_type = type;
            record->reward = 100 * key;
            table.pushBack(record);
            record->release();
            ++key;
        }
    }

    // How often the file was played since the last clearCalls.
    static int plays(const std::string& file) { return playCount(file); }

    // The saved progress as a new process reads it back from the save file.
    void reloadFromFile() {
        SaveXml::destroyInstance();
        SaveLoadData::reset();
        SaveLoadData::LoadAll();
    }

    std::vector<Level*> made;
};

}  // namespace endstest
