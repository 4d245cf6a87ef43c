// The runner's pictures written after chosen frames and at the end (the options: tests/e2e).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// The runner's sources are not a library of their own; this test builds the one it checks.
#include "app/Shots.cpp"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Image.h"

using namespace eng;

namespace {

class ShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        Shots::instance().reset();
        prefix = ::testing::TempDir() + "shots_" + std::to_string(getpid()) + "_";
    }
    void TearDown() override {
        Shots::instance().reset();
        Director::reset();
        for (const std::string& f : files) std::remove(f.c_str());
    }
    std::string file(const std::string& name) {
        files.push_back(prefix + name);
        return files.back();
    }
    static bool exists(const std::string& path) {
        Image image;
        return image.initWithImageFile(path);
    }
    std::string prefix;
    std::vector<std::string> files;
};

TEST_F(ShotsTest, WritesPicturesAfterTheirFramesAndAtTheEnd) {
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 1280, 720);
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    const std::string second = file("second.png"), end = file("end.png");
    RunnerOptions options;
    options.shotsAt = {{2, second}};
    options.shots = {end};
    Shots::instance().configure(options);
    Shots::instance().install();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_FALSE(exists(second));
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_TRUE(exists(second));
    layer->setColor(Color3B(0, 0, 255));
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_FALSE(exists(end));
    Shots::instance().finish();

    Image first, last;
    ASSERT_TRUE(first.initWithImageFile(second));
    ASSERT_TRUE(last.initWithImageFile(end));
    EXPECT_EQ(first.getWidth(), 1280);  // the design size without a view
    EXPECT_EQ(first.getHeight(), 720);
    EXPECT_EQ(first.getData()[0], 255);  // red then
    EXPECT_EQ(last.getData()[2], 255);   // blue at the end
    EXPECT_EQ(Shots::instance().getFailures(), 0);
}

TEST_F(ShotsTest, CountsPicturesThatCannotBeWritten) {
    const std::string blocker = file("blocker");  // a file where a folder would have to be
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    RunnerOptions options;
    options.shots = {blocker + "/end.png"};
    Shots::instance().configure(options);
    Shots::instance().finish();
    EXPECT_EQ(Shots::instance().getFailures(), 1);
}

}  // namespace
