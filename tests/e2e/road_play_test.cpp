// The game's typical road played from an empty writable folder by the runner's scripted player: a golden run
// (the scenes by frame, the host messages, the saved keys at the end), the one-line save summary at each end
// of battle, and a picture of every screen of the game once it has settled, each readable at 1280x720, with
// their captioned contact sheet; a picture the road cannot write fails the runner's road.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "battle/LayerGamePlay.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "core/Factory.h"
#include "core/SaveLoadData.h"
#include "e2e/golden_run.h"
#include "engine/platform/Director.h"
#include "engine/sprites/Image.h"
#include "engine/ui/Text.h"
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

    // The brightest channel in a rectangle of the picture (rows from the top).
    static int brightest(const eng::Image& image, int left, int top, int width, int height) {
        int most = 0;
        const auto& px = image.getData();
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
                most = std::max({most, int(px[at]), int(px[at + 1]), int(px[at + 2])});
            }
        }
        return most;
    }
};

// Every screen class of the game (battle/ and screens/), the boot screen included.
const std::set<std::string> kScreens = {
    "LayerWelcome",     "LayerStory",       "LayerGamePlay",      "LayerWinGame",     "LayerGameOver",
    "LayerPause",       "LayerSelectLevel", "LayerMenu",          "LayerMissionInfo", "LayerSelectWeapon",
    "LayerSelectBoost", "LayerBuyBullet",   "LayerNotEnoughCoin", "LayerQuestion",    "LayerShop",
    "LayerSpin",        "LayerAchievement", "LayerStatictis",     "LayerSetting",     "LayerGift",
    "LayerCredit",      "LayerMoreGame"};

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
    EXPECT_TRUE(road.failedPictures().empty());
    ASSERT_GE(pictures.size(), kScreens.size());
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

    // Each picture's caption is its number and the screen on top; together they name every screen class
    // of the game, and each of the three confirmation dialogs.
    ASSERT_EQ(road.captions().size(), pictures.size());
    std::set<std::string> named;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string& caption = road.captions()[i];
        const std::string number = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + " ";
        EXPECT_EQ(caption.rfind(number, 0), 0u) << caption;
        const std::string screen = caption.substr(3, caption.find(" (") - 3);
        EXPECT_EQ(kScreens.count(screen), 1u) << caption << " names no screen";
        named.insert(screen);
        if (screen == "LayerQuestion") named.insert(caption.substr(3));
    }
    for (const std::string& screen : kScreens)
        EXPECT_EQ(named.count(screen), 1u) << "no picture of " << screen;
    for (const char* dialog :
         {"LayerQuestion (restart)", "LayerQuestion (quit to map)", "LayerQuestion (reset)"})
        EXPECT_EQ(named.count(dialog), 1u) << "no picture of " << dialog;

    // The contact sheet: four thumbnails of 320x180 to a row, each over a caption strip of 24, 8 apart;
    // light caption text on the dark strip under each thumbnail, none where the last row has no picture.
    const std::string sheetPath = road.writeContactSheet();
    ASSERT_EQ(sheetPath, writable + "shots/contact-sheet.png");
    eng::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(sheetPath)) << sheet.getLastError();
    const int rows = static_cast<int>((pictures.size() + 3) / 4);
    ASSERT_EQ(sheet.getWidth(), 4 * 320 + 5 * 8);
    ASSERT_EQ(sheet.getHeight(), rows * 204 + (rows + 1) * 8);
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows) * 4; ++i) {
        const int left = 8 + static_cast<int>(i % 4) * 328, top = 8 + static_cast<int>(i / 4) * 212 + 180;
        const int light = brightest(sheet, left, top, 320, 24);
        if (i < pictures.size()) {
            EXPECT_GT(light, 150) << "no caption under picture " << i + 1;
        } else {
            EXPECT_LT(light, 60) << "a caption under no picture, place " << i + 1;
        }
    }
}

// A screen has settled only once what it shows has stopped moving by itself: the win screen after its
// coins and score have counted up and its stars have popped in (so its picture shows them), not while the
// 3.5 s before the count-up run or a star is still to come; and it stays settled.
TEST_F(RoadTest, TheWinScreenSettlesOnceItsCountUpAndItsStarsAreDone) {
    earlierRun([] { SaveLoadData::saveTotalLevelComplete(1); });
    bootGame();
    auto* battle = LayerGamePlay::create();
    battle->newGame(Level::create(2), false);
    battle->replaceScene();
    battle->start();
    frames(60);
    ASSERT_NE(LayerGamePlay::current(), nullptr);
    LayerGamePlay::current()->game->openWinScreen();
    auto* win = runningChild<LayerWinGame>();
    ASSERT_NE(win, nullptr);
    ASSERT_GT(win->newStars, 0) << "a win with stars to pop in";

    // What the win screen shows of itself: its texts, and each star with its size.
    std::function<void(eng::Node*, std::string&)> shown = [&](eng::Node* node, std::string& out) {
        if (!node->isVisible()) return;
        if (auto* text = dynamic_cast<eng::ui::Text*>(node)) out += text->getString() + "|";
        if (node->getName() == "star_on") out += "*" + std::to_string(node->getScale()) + "|";
        for (eng::Node* child : node->getChildren()) shown(child, out);
    };
    std::string before;
    shown(win, before);
    int lastChange = 0, settledAt = 0;
    for (int n = 1; n <= 900; ++n) {
        frames(1);
        std::string now;
        shown(win, now);
        if (now != before) lastChange = n;
        before = now;
        const bool settled = RoadPlay::settled();
        if (settled && settledAt == 0) settledAt = n;
        if (settledAt > 0) {
            EXPECT_TRUE(settled) << "unsettled again at frame " << n;
        }
    }
    ASSERT_GT(settledAt, 0) << "the win screen never settled";
    EXPECT_GT(settledAt, 210) << "settled before the count-up began";
    // Settled in the frame of the last change at the earliest: what that frame shows is final.
    EXPECT_GE(settledAt, lastChange) << "settled at frame " << settledAt << ", still changing at "
                                     << lastChange;
    EXPECT_EQ(win->shownCoins, static_cast<float>(win->earnedCoins));
    EXPECT_EQ(win->shownScore, static_cast<float>(win->score));
    EXPECT_EQ(RoadPlay::screenName(), "LayerWinGame");
}

// A picture the road cannot write fails the run (exit 1), quiet or not, with one line naming it: here the
// boot screen's picture on a road that otherwise reaches its end, its file name taken by a folder, and a
// picture folder that cannot be made.
TEST_F(RoadTest, APictureTheRoadCannotWriteFailsTheRun) {
    namespace fs = std::filesystem;
    const std::string dir = writable + "runs/";
    fs::create_directories(dir + "taken/01-LayerWelcome.png");
    std::ofstream(dir + "a-file") << "not a folder";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--shots", dir + "taken", "--quiet", "--writable", dir + "w1"},
         "deadholm: error: 1 picture(s) could not be written: " + dir + "taken/01-LayerWelcome.png\n"},
        {{"--shots", dir + "a-file/pictures", "--frames", "200", "--writable", dir + "w2"},
         "deadholm: error: 1 picture(s) could not be written: " + dir +
             "a-file/pictures/ (the picture folder: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = {
            "--resources", DEADHOLM_RESOURCES_DIR, "--play", "road", "--seed", "1", "--clock", "1768046400"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = runDeadholm(args);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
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
