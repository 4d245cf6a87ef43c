// A booted game with one battle built as the screens build it, and small test maps of a plain street.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/ControlNode.h"
#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

namespace stagetest {

class StageFixture : public testsupport::GameFixture {
protected:
    // Builds the battle of the level (its map under the current version), puts it alone in a new scene and
    // steps the frame in which the scene change takes effect; the controller's first update runs in the next
    // step. With `play` the hero is added at once (the briefing's go).
    LayerGamePlay* openBattle(int level, bool play = true) {
        if (!booted) {
            bootGame();
            booted = true;
        }
        battle = LayerGamePlay::create();
        battle->newGame(Level::create(level), false);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(battle, 1, "LayerGamePlay");
        eng::Director::getInstance()->replaceScene(scene);
        if (play) battle->start();
        driver.step();
        return battle;
    }

    // A plain street of `tiles` tiles of 64 pixels for the level: its properties, its groups, and, when
    // startX >= 0, a hero start. A kill goal nobody reaches keeps the end of the battle away.
    void writeStreet(int level, int tiles, float startX, const std::string& properties = "",
                     const std::string& groups = "") {
        if (!booted) {
            bootGame();
            booted = true;
        }
        std::string root = writable + "testmaps/";
        std::filesystem::create_directories(root + "maps");
        std::string version = "stage" + std::to_string(level);
        std::ofstream out(root + "maps/map" + version + ".tmx");
        out << "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" << tiles
            << "\" height=\"6\" tilewidth=\"64\" tileheight=\"64\">\n<properties>\n"
            << "<property name=\"kill_zombie\" value=\"999\"/>\n"
            << properties << "</properties>\n"
            << groups;
        if (startX >= 0)
            out << "<objectgroup name=\"players\"><object x=\"" << startX << "\" y=\"0\"/></objectgroup>\n";
        out << "</map>\n";
        out.close();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        if (files->getSearchPaths().empty() || files->getSearchPaths().front() != root) {
            std::vector<std::string> paths = files->getSearchPaths();
            paths.insert(paths.begin(), root);
            files->setSearchPaths(paths);
        }
        SaveLoadData::saveMapVersion(level, version);
    }

    MainGame* game() const { return battle->game; }
    Player* hero() const { return battle->game->player; }
    eng::Node* heroNode() const { return hero()->node; }
    float heroScreenX() const {
        return heroNode()->getParent()->convertToWorldSpace(heroNode()->getPosition()).x;
    }
    float mapX() const { return game()->mapNode->getPositionX(); }
    static float third() { return VisibleRect::getVisibleWidth() / 3; }

    // Holds a finger on a move area (the hero walks that way while it stays).
    void hold(eng::Node* area) { driver.touchBegan(eng::TestDriver::worldCentre(area)); }
    void release(eng::Node* area) { driver.touchEnded(eng::TestDriver::worldCentre(area)); }

    bool booted = false;
    LayerGamePlay* battle = nullptr;
};

}  // namespace stagetest
