// The recording URL opener and the shared random engine.
#include <gtest/gtest.h>

#include "engine/platform/RandomEngine.h"
#include "engine/platform/UrlOpener.h"
#include "engine/testing/TestDriver.h"

namespace {

// Feeds UrlOpener accepted and refused addresses, and draws numbers from RandomEngine under a
// pinned seed. Both are used through static calls, so the URL test clears the record first and the
// random test pins the seed before each of the runs it compares.
TEST(UrlOpenerTest, RecordsWellFormedUrlsAndRefusesTheRest) {
    eng::UrlOpener::clear();
    struct Case {
        const char* url;
        bool accepted;
    };
    // The refused ones lack a scheme, start it with a digit, have nothing after the colon, or
    // contain a line break.
    const Case cases[] = {
        {"market://details?id=com.example.game", true},
        {"https://example.com/a", true},
        {"", false},
        {"://nothing", false},
        {"1http://x", false},
        {"market:", false},
        {"https://example.com/\nInjected", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(eng::UrlOpener::open(c.url), c.accepted);
        if (c.accepted) expected.push_back(c.url);
    }
    EXPECT_EQ(eng::UrlOpener::opened(), expected);
}

TEST(RandomEngineTest, PinnedSeedRepeatsTheDrawsAndBoundsHold) {
    eng::TestDriver driver;
    driver.pinRandomSeed(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(eng::RandomEngine::uniformInt(3, 5));
    // Pinning the same seed again restarts the sequence from its first draw.
    driver.pinRandomSeed(7);
    for (int i = 0; i < 50; ++i) {
        int v = eng::RandomEngine::uniformInt(3, 5);
        EXPECT_EQ(v, first[i]);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
    }
    // A reversed range gives its first argument.
    EXPECT_EQ(eng::RandomEngine::uniformInt(9, 2), 9);
    EXPECT_EQ(eng::RandomEngine::uniformReal(1.5f, 1.5f), 1.5f);
}

}  // namespace
