// Scripted host replies: the line form, its errors, and delivery by frame on the simulated host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/HostJson.h"
#include "host/HostScript.h"
#include "host/SimulatedHost.h"

namespace {

using host::HostScript;
using host::SimulatedHost;

// Replies keep the order of the script, not of their frames: 3, 1, 3 comes back as written. The
// sample also mixes in a comment, an empty line, a carriage return, leading blanks and a tab, none
// of which may end up in a name or in the params.
TEST(HostScriptTest, ReadsFramesNamesAndParams) {
    std::vector<HostScript::Reply> replies;
    std::string error;
    ASSERT_TRUE(
        HostScript::parse("# a comment\n"
                          "\n"
                          "3 showRewardAdComplete {\"isComplete\":true,\"rewardValue\":5}\r\n"
                          "  1\tonLoginSuccess\n"
                          "3 adClosed\n",
                          replies, error))
        << error;
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].frame, 3);
    EXPECT_EQ(replies[0].name, "showRewardAdComplete");
    EXPECT_EQ(host::HostJson::write(replies[0].params), "{\"isComplete\":true,\"rewardValue\":5}");
    EXPECT_EQ(replies[1].frame, 1);
    EXPECT_EQ(replies[1].name, "onLoginSuccess");
    EXPECT_TRUE(replies[1].params.isNull());
    EXPECT_EQ(replies[2].name, "adClosed");
}

TEST(HostScriptTest, NamesTheLineOfAnError) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x reply\n", "1: expected a frame number"},
        {"0 reply\n", "1: expected a frame number"},
        {"1000000000 reply\n", "1: expected a frame number"},
        {"# fine\n2\n", "2: expected a message name"},
        {"2 re-ply\n", "1: a message name holds"},
        {"2 reply [1,2]\n", "1: the params must be a JSON object"},
        {"2 reply {\"a\":\n", "1: the params are not a JSON object"},
        // Params that close the object early cannot rename the reply.
        {"2 reply {},\"calling_method_name\":\"other\"\n", "1: the params are not a JSON object"},
        {"2 reply {\"a\":1} trailing\n", "1: the params are not a JSON object"},
    };
    for (const auto& c : cases) {
        // One reply is put in beforehand so that a failed parse that cleared the list, or added to
        // it, would change the size.
        std::vector<HostScript::Reply> replies(1);
        std::string error;
        EXPECT_FALSE(HostScript::parse(c.text, replies, error)) << c.text;
        // Only the start of the message is compared, since rfind from position 0 matches nowhere
        // else.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        EXPECT_EQ(replies.size(), 1u) << "left as it was";
    }
    std::vector<HostScript::Reply> replies;
    std::string error;
    // The padding alone fills the byte limit, so with "1 r " before it the line is four bytes too
    // long, even though the excess is only blanks.
    EXPECT_FALSE(
        HostScript::parse("1 r " + std::string(HostScript::kMaxLineBytes, ' ') + "\n", replies, error));
}

// Of the frames 2, 1 and 2, the first tick takes only "early" and leaves two pending; the second
// takes both others. The process id in the file name keeps test processes running side by side
// from overwriting each other's script.
TEST(HostScriptTest, LoadedRepliesArriveAtTheEndOfTheirFrames) {
    SimulatedHost::install();
    const std::string path = ::testing::TempDir() + "host_script_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(path);
        out << "2 first\n1 early\n2 second {\"n\":2}\n";
    }
    std::string error;
    ASSERT_TRUE(HostScript::load(path, error)) << error;
    EXPECT_EQ(SimulatedHost::pendingReplies(), 3u);
    SimulatedHost::tick();
    EXPECT_EQ(SimulatedHost::pendingReplies(), 2u);
    SimulatedHost::tick();
    EXPECT_EQ(SimulatedHost::pendingReplies(), 0u);
    std::remove(path.c_str());

    EXPECT_FALSE(HostScript::load(path, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    SimulatedHost::uninstall();
}

}  // namespace
