// The runner's options: one table read in order, values checked against their ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunnerOptions.h"

namespace {

// All the options go through a single parse call, so the test also shows that no option takes a
// neighbour's value. Some values sit at an edge: 4294967295 is the largest 32-bit unsigned number,
// and three.PNG shows that the picture extension may be in capitals.
TEST(RunnerOptionsTest, ReadsEveryOptionOfTheTable) {
    RunnerOptions options;
    std::string error;
    ASSERT_TRUE(
        RunnerOptions::parse({"--frames", "10", "--shot", "end.png", "--shot-at", "3:three.PNG", "--quiet",
                              "--seed", "4294967295", "--clock", "1768046400", "--host-script", "r.txt",
                              "--writable", "/tmp/w/", "--resources", "pack", "--placeholders"},
                             options, error))
        << error;
    EXPECT_EQ(options.frames, 10);
    EXPECT_EQ(options.shots, std::vector<std::string>{"end.png"});
    // The value splits at its colon: 3:three.PNG becomes the frame 3 and the file name three.PNG.
    ASSERT_EQ(options.shotsAt.size(), 1u);
    EXPECT_EQ(options.shotsAt[0].first, 3u);
    EXPECT_EQ(options.shotsAt[0].second, "three.PNG");
    EXPECT_TRUE(options.quiet);
    EXPECT_TRUE(options.hasSeed);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_TRUE(options.hasClock);
    EXPECT_EQ(options.clockEpoch, 1768046400.0);
    EXPECT_EQ(options.hostScript, "r.txt");
    EXPECT_EQ(options.writable, "/tmp/w/");
    EXPECT_EQ(options.resources, "pack");
    EXPECT_TRUE(options.placeholders);

    // An empty argument list is valid and leaves the defaults, with hasSeed and hasClock telling
    // an absent option from a given one.
    RunnerOptions plain;
    ASSERT_TRUE(RunnerOptions::parse({}, plain, error));
    EXPECT_FALSE(plain.hasSeed);
    EXPECT_FALSE(plain.hasClock);
    EXPECT_FALSE(plain.placeholders) << "pictures show what a player sees unless outlines are asked for";
    EXPECT_EQ(plain.writable, RunnerOptions::defaultWritable());
    // The usage lists every option of the table.
    for (const char* name : {"--resources", "--frames", "--writable", "--quiet", "--shot ", "--shot-at",
                             "--seed", "--clock", "--host-script", "--placeholders"}) {
        // The name "--shot " ends in a space so that the --shot-at entry cannot satisfy the search
        // for it.
        EXPECT_NE(std::string(RunnerOptions::usage()).find(name), std::string::npos) << name;
    }
}

TEST(RunnerOptionsTest, RefusesBadValuesAndLeavesTheOptionsAsTheyWere) {
    // Each case breaks one rule: an unknown name, a missing or empty value, a number that is not
    // whole or is out of range (seed 4294967296 is one past 32 bits), or a bad picture name or
    // frame.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", ""},
        {"--frames", "-1"},
        {"--frames", "100000001"},
        {"--frames", "1e3"},
        {"--shot"},
        {"--shot", "end.jpg"},
        {"--shot-at", "three.png"},
        {"--shot-at", "0:zero.png"},
        {"--shot-at", "-1:minus.png"},
        {"--shot-at", "x:bad.png"},
        {"--shot-at", "3:"},
        {"--shot-at", "99999999999999999999:huge.png"},
        {"--seed", "4294967296"},
        {"--seed", "-3"},
        {"--clock", "1.5"},
        {"--clock", "253402300800"},
        {"--host-script"},
    };
    for (const auto& args : bad) {
        RunnerOptions options;
        // A value other than the default, so that a refused --frames value stored anyway, or
        // options reset on failure, would show below.
        options.frames = 7;
        // Fresh for each case, so a message left by an earlier refusal cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(RunnerOptions::parse(args, options, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
        EXPECT_EQ(options.frames, 7) << args[0];
    }
}

}  // namespace
