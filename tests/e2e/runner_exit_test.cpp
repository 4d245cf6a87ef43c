// The whole runner as a person starts it: what it refuses before the game starts, the exit status of a run
// that did not do what was asked, and what a quiet run still says.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/SaveXml.h"
#include "engine/io/Log.h"
#include "engine/platform/Clock.h"
#include "support/RunnerFolder.h"

namespace {

namespace fs = std::filesystem;

using runnertest::Outcome;

class RunnerExitTest : public runnertest::RunnerFolder<> {
protected:
    static Outcome run(std::vector<std::string> args) {
        args.insert(args.end(), {"--seed", "1", "--clock", "1768046400"});
        return runCaptured(args);
    }

    // A pack of the sample's folders, with a maps folder of its own where `map5` is the text of level 5's
    // map (the other maps are the sample's).
    std::string packWithMap5(const std::string& map5) {
        const fs::path pack = dir + "pack";
        const fs::path sample = DEADHOLM_RESOURCES_DIR;
        fs::create_directories(pack / "maps");
        for (const auto& entry : fs::directory_iterator(sample)) {
            if (entry.path().filename() != "maps")
                fs::create_symlink(entry.path(), pack / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(sample / "maps")) {
            if (entry.path().filename() != "map5.tmx") {
                fs::create_symlink(entry.path(), pack / "maps" / entry.path().filename());
            }
        }
        std::ofstream(pack / "maps" / "map5.tmx") << map5;
        return pack.string();
    }

    static int modeOf(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }
};

// Refused when the options are read or the folders looked at: exit 2, one line saying why, and the
// writable folder untouched (a save written there would keep a later run on a real pack from ever
// seeding the starter weapons).
TEST_F(RunnerExitTest, RefusesWhatCannotRunBeforeTouchingTheWritableFolder) {
    fs::create_directories(dir + "empty-pack");
    std::ofstream(dir + "a-file") << "not a folder";
    fs::create_directories(dir + "used");
    std::ofstream(dir + "used/" + SaveXml::fileName()) << "<?xml version=\"1.0\"?>\n<root/>\n";
    struct Case {
        std::vector<std::string> args;
        std::string says;
        std::string untouched;  // a writable folder that must not come to exist
    };
    const std::vector<Case> cases = {
        {{"--resources", dir + "NO-SUCH-FOLDER", "--writable", dir + "w1", "--frames", "300"},
         "--resources " + dir + "NO-SUCH-FOLDER: no such folder",
         dir + "w1"},
        {{"--resources", dir + "empty-pack", "--writable", dir + "w2"},
         "not a resource pack (no data tables: res/dataWeponDefault.json is missing)",
         dir + "w2"},
        {{"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "a-file"},
         "--writable " + dir + "a-file: not a folder",
         ""},
        {{"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "a-file/below"},
         "--writable " + dir + "a-file/below: the folder cannot be made",
         ""},
        {{"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "used", "--play", "road"},
         "already holds a saved game (" + std::string(SaveXml::fileName()) + ")",
         ""},
        {{"--frames", "100", "--shot-at", "500:late.png", "--writable", dir + "w3"},
         "--shot-at 500:late.png: the run ends at frame 100 (--frames)",
         dir + "w3"},
        {{"--level", "abc"}, "--level needs a whole number from 1 to 1000", ""},
        {{"--level", "0"}, "--level needs a whole number from 1 to 1000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.err.rfind("deadholm: error: ", 0), 0u) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("frame "), std::string::npos) << "the game ran:\n" << o.out;
        if (!c.untouched.empty()) {
            EXPECT_FALSE(fs::exists(c.untouched));
        }
    }
    EXPECT_EQ(fs::file_size(dir + "used/" + SaveXml::fileName()), 30u) << "the save was left as it was";
}

// A run that did not do what was asked exits 1 and says why on standard error, quiet or not.
TEST_F(RunnerExitTest, ARunThatStopsShortOrLosesAPictureFails) {
    std::ofstream(dir + "a-file") << "not a folder";
    // A folder that a road has been through: a second road, asked to go on with it, waits for the story in
    // vain.
    const Outcome road =
        run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "used", "--play", "road", "--quiet"});
    ASSERT_EQ(road.status, 0) << road.err;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--play", "road", "--frames", "120", "--writable", dir + "short"},
         "the run ended before the road did"},
        {{"--play", "road", "--frames", "120", "--quiet", "--writable", dir + "short-quiet"},
         "the run ended before the road did"},
        {{"--play", "road", "--continue", "--quiet", "--writable", dir + "used"},
         "road ends before the story: no LayerStory"},
        {{"--frames", "5", "--shot", dir + "a-file/end.png", "--writable", dir + "pic"},
         "1 picture(s) could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--resources", DEADHOLM_RESOURCES_DIR});
        const Outcome o = run(args);
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("deadholm: error: " + c.says), std::string::npos) << o.err;
    }
}

// A plain run that did what was asked (the README's sample host script among its options) exits 0 and
// writes its pictures for anyone to read, while the save stays the owner's; a road that finds that save
// goes on with it only when asked to.
TEST_F(RunnerExitTest, AFinishedRunExitsZeroWithPublicPicturesAndAPrivateSave) {
    const std::string writable = dir + "w/";
    const Outcome first = run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", writable, "--frames",
                               "30", "--shot-at", "20:" + dir + "at20.png", "--shot", dir + "end.png"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(modeOf(dir + "at20.png"), 0644);
    EXPECT_EQ(modeOf(dir + "end.png"), 0644);
    EXPECT_EQ(modeOf(writable + SaveXml::fileName()), 0600);

    const Outcome refused =
        run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", writable, "--play", "road"});
    EXPECT_EQ(refused.status, 2);
    const Outcome goneOn = run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", writable, "--play",
                                "road", "--continue", "--frames", "10"});
    EXPECT_EQ(goneOn.err.find("already holds"), std::string::npos) << goneOn.err;
    EXPECT_NE(goneOn.out.find("road: "), std::string::npos) << goneOn.out;
}

// --quiet hides the scene lines and the game's ordinary log, never a warning: here the damaged save file
// that the game moves aside.
TEST_F(RunnerExitTest, AQuietRunStillShowsWarnings) {
    const std::string writable = dir + "damaged/";
    fs::create_directories(writable);
    std::ofstream(writable + SaveXml::fileName()) << "<root><unclosed>";
    const Outcome o =
        run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", writable, "--frames", "30", "--quiet"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("warning: save file could not be read; kept as"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("log: "), std::string::npos) << o.err;

    const Outcome loud =
        run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "loud", "--frames", "30"});
    EXPECT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.out.find("frame 1: "), std::string::npos) << loud.out;
}

// Without --clock the run pins its clock at the wall time of its start and moves it 1/60 s a frame, so that
// what it does never depends on how fast it runs: 120 frames end two seconds after the start, however soon.
TEST_F(RunnerExitTest, WithoutAClockTheRunMovesItsOwnClockAFrameAtATime) {
    const double before = static_cast<double>(std::time(nullptr));
    const Outcome o = runCaptured(
        {"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "w", "--frames", "120", "--quiet"});
    const double after = static_cast<double>(std::time(nullptr)) + 1;
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_TRUE(eng::Clock::isPinned());
    EXPECT_GE(eng::Clock::now(), before + 2.0 - 0.05);
    EXPECT_LE(eng::Clock::now(), after + 2.0 + 0.05);
}

// A level whose map is there but cannot be read is refused with the map reader's own reason.
TEST_F(RunnerExitTest, ALevelWhoseMapCannotBeReadIsRefusedWithTheReadersReason) {
    const std::string pack = packWithMap5(
        "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"4\" height=\"4\" "
        "tilewidth=\"32\" tileheight=\"32\" infinite=\"1\"><layer name=\"street\" width=\"4\" height=\"4\">"
        "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" "
        "height=\"4\">0</chunk></data></layer></map>\n");
    const Outcome o = run({"--resources", pack, "--writable", dir + "w", "--level", "5", "--frames", "600"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("deadholm: error: --level 5: the map cannot be read: maps/map5.tmx: "),
              std::string::npos)
        << o.err;
    EXPECT_NE(o.err.find("infinite"), std::string::npos) << o.err;

    const Outcome none =
        run({"--resources", DEADHOLM_RESOURCES_DIR, "--writable", dir + "w2", "--level", "999"});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("deadholm: error: --level 999: the level has no map (no maps/map999.tmx)"),
              std::string::npos)
        << none.err;
}

}  // namespace
