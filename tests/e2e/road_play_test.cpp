// The game's typical road played from an empty writable folder by the runner's scripted player: a golden run
// (the scenes by frame, the host messages, the saved keys at the end), the one-line save summary at each end
// of battle, and a picture of every screen passed, each readable at 1280x720, with their contact sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/Level.h"
#include "core/Factory.h"
#include "core/SaveLoadData.h"
#include "e2e/golden_run.h"
#include "engine/platform/Director.h"
#include "engine/sprites/Image.h"
#include "players/RoadPlay.h"

namespace {

class RoadTest : public golden::GoldenRun {
protected:
    // Starts the game and plays the road to its end (or the end of its longest wait).
    void playRoad(RoadPlay& road) {
        startUp();
        eng::Director* director = eng::Director::getInstance();
        for (long n = 0; n < RoadPlay::longestRoad(); ++n) {
            frames(1);
            if (!road.step(director->getTotalFrames())) break;
        }
    }

    static bool has(const std::vector<std::string>& lines, const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Distinct colours among every 16th pixel of the picture's middle row band: a picture with
    // something drawn on it, not one flat fill.
    static std::size_t coloursOf(const eng::Image& image) {
        std::set<unsigned> colours;
        const auto& px = image.getData();
        for (std::size_t at = 0; at + 3 < px.size(); at += 16 * 4) {
            colours.insert(px[at] << 16 | px[at + 1] << 8 | px[at + 2]);
        }
        return colours.size();
    }
};

TEST_F(RoadTest, TheRoadPlaysTheSameEveryTimeWithAPictureOfEveryScreen) {
    std::vector<std::string> report;
    RoadPlay road(writable + "shots", [&](const std::string& line) { report.push_back(line); });
    expectGolden("road", [&] { playRoad(road); });

    ASSERT_TRUE(road.isOver()) << "the road did not end";
    EXPECT_TRUE(road.isCompleted()) << report.back();
    EXPECT_FALSE(road.endedWrong()) << report.back();
    EXPECT_NE(report.back().find("road: done; saved: "), std::string::npos) << report.back();

    // One summary of the saved progress at each battle's end: level 1 won, level 2 lost, then won (with
    // the reward video on top).
    std::vector<std::string> ends;
    for (const std::string& line : report) {
        if (line.find(": battle ") != std::string::npos) ends.push_back(line);
    }
    ASSERT_GE(ends.size(), 3u);
    EXPECT_NE(ends[0].find("battle won; saved: coins "), std::string::npos) << ends[0];
    EXPECT_NE(ends[0].find("levels done 1, level 2"), std::string::npos) << ends[0];
    EXPECT_NE(ends[1].find("battle lost"), std::string::npos) << ends[1];
    EXPECT_NE(ends[1].find("deaths 1"), std::string::npos) << ends[1];
    EXPECT_NE(ends.back().find("battle won"), std::string::npos) << ends.back();
    EXPECT_NE(ends.back().find("levels done 2, level 3"), std::string::npos) << ends.back();
    EXPECT_TRUE(has(report, "reward video watched; saved: "));

    // A picture of every screen passed, in order, each a whole 1280x720 screen with something on it.
    const std::vector<std::string>& pictures = road.pictures();
    ASSERT_GE(pictures.size(), 15u);
    std::set<std::string> screens;
    for (const std::string& path : pictures) {
        eng::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << path << ": " << image.getLastError();
        EXPECT_EQ(image.getWidth(), 1280) << path;
        EXPECT_EQ(image.getHeight(), 720) << path;
        EXPECT_GT(coloursOf(image), 3u) << path << " is a flat fill";
        screens.insert(path.substr(path.rfind('/') + 4));
    }
    for (const char* screen :
         {"LayerStory.png", "LayerGamePlay.png", "LayerGamePlay+LayerWinGame.png", "LayerSelectLevel.png",
          "LayerSelectLevel+LayerMissionInfo.png", "LayerGamePlay+LayerGameOver.png"}) {
        EXPECT_EQ(screens.count(screen), 1u) << "no picture of " << screen;
    }

    // The contact sheet: four thumbnails of 320x180 to a row, 8 apart.
    const std::string sheetPath = road.writeContactSheet();
    ASSERT_EQ(sheetPath, writable + "shots/contact-sheet.png");
    eng::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(sheetPath)) << sheet.getLastError();
    const int rows = static_cast<int>((pictures.size() + 3) / 4);
    EXPECT_EQ(sheet.getWidth(), 4 * 320 + 5 * 8);
    EXPECT_EQ(sheet.getHeight(), rows * 180 + (rows + 1) * 8);
}

// A screen that does not come ends the road before its step, with the reason, and that is no failure of a
// battle: here a player past level 1 boots to the main menu, not to the story.
TEST_F(RoadTest, AScreenThatDoesNotComeEndsTheRoadBeforeItsStep) {
    earlierRun([] { SaveLoadData::saveTotalLevelComplete(1); });
    std::vector<std::string> report;
    RoadPlay road("", [&](const std::string& line) { report.push_back(line); });
    playRoad(road);
    EXPECT_TRUE(road.isOver());
    EXPECT_FALSE(road.isCompleted());
    EXPECT_FALSE(road.endedWrong());
    EXPECT_EQ(road.stepsDone(), 0u);
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.back().find("road ends before the story: no LayerStory"), std::string::npos)
        << report.back();
    EXPECT_TRUE(road.pictures().empty()) << "no picture folder, no pictures";
}

// Every zombie type a sample level spawns has its designer file (a type without one is never spawned), and
// every kill goal by type can be met: a repeating area of the type, or as many one-time areas as the goal.
TEST_F(RoadTest, EveryLevelsZombiesCanSpawnAndItsKillGoalsCanBeMet) {
    bootGame();
    struct Map {
        int level;
        const char* version;
    };
    for (const Map& m : {Map{1, "1"}, Map{2, "2"}, Map{3, "3"}, Map{3, "3_1"}, Map{4, "4"}, Map{5, "5"},
                         Map{6, "6"}, Map{7, "7"}, Map{8, "8"}, Map{9, "9"}, Map{10, "10"}, Map{11, "11"}}) {
        SaveLoadData::saveMapVersion(m.level, m.version);
        Level* level = Level::create(m.level);
        ASSERT_TRUE(level->isLoaded()) << "map" << m.version;
        std::map<int, int> spawns;  // type -> areas that spawn it once; a repeating one counts as plenty
        for (InfoAreaCreateEnemy* area : level->spawnAreas) {
            const std::string file = "cos/enemy" + std::to_string(area->zombieType) + ".csb";
            eng::Node* node = Factory::getInstance()->getNode(file);
            EXPECT_NE(node, nullptr) << "map" << m.version << ": no " << file;
            if (node) Factory::getInstance()->addToStore(file, node);
            const bool repeats = area->intervalMin >= 0 && area->intervalMax >= 0;
            spawns[area->zombieType] += repeats ? 1000 : 1;
        }
        for (const auto& goal : level->killZombieByType) {
            EXPECT_GE(spawns[goal.first], goal.second)
                << "map" << m.version << ": " << goal.second << " zombies of type " << goal.first
                << " to kill, too few can come";
        }
        level->release();
    }
}

}  // namespace
