// The message bridge: sending through the host, the handler registry's rules and the incoming dispatch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ServiceTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "host/HostClasses.h"
#include "host/HostMethods.h"
#include "host/NativeMethods.h"

namespace {

using Registration = MessageBridge::Registration;

// Covers sending, receiving and the registry in between. send() builds the JSON and passes it to
// the host's receiving method; receive() parses a text, takes the first entry with the right name
// and calls a copy of its handler with the target node and the params. Entries are identified by
// group and name together, but dispatch looks at the name alone, so registry order decides who
// gets a reply. Removing an entry moves the last one into its place, and registering a pair again
// is a removal followed by an append.
class MessageBridgeTest : public ServiceTest {
protected:
    // Registers a handler that counts its calls and keeps the last value.
    void count(const std::string& group, const std::string& name) {
        // The group is copied into the handler, so calls tells which registration ran. The fixture
        // is captured by pointer and must still exist whenever the handler is called.
        MessageBridge::addHandler(group, name, [this, group](eng::Node*, const eng::Value& v) {
            calls.push_back(group);
            last = v;
        });
    }
    static std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const auto& r : MessageBridge::registrations()) out.push_back(r.group + "/" + r.name);
        return out;
    }
    // What the host does to hand over a reply text.
    static void hostDelivers(const std::string& text) {
        host::NativeMethods::call(host::kBridgeClass, host::kBridgeIncoming, host::kSigStringToVoid, {text});
    }

    std::vector<std::string> calls;
    eng::Value last;
};

TEST_F(MessageBridgeTest, SendHandsTheTextToTheHostsReceivingMethod) {
    MessageBridge::send("plain");
    MessageBridge::send("withParams", eng::Value(eng::ValueMap{{"k", eng::Value(1)}}));
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           R"({"calling_method_name":"plain"})",
                           R"({"calling_method_name":"withParams","calling_method_params":{"k":1}})"}));
}

TEST_F(MessageBridgeTest, NothingIsSentForAnEmptyNameOrWithoutTheHostMethod) {
    MessageBridge::send("");
    EXPECT_TRUE(texts().empty());
    host::HostMethods::remove(host::kBridgeClass, host::kBridgeReceive, host::kSigStringToVoid);
    // Empties the call record after the host method is gone, so the zero below is about the "lost"
    // message only.
    host::HostMethods::clearCalls();
    MessageBridge::send("lost");
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(host::HostMethods::countCalls(host::kBridgeClass, host::kBridgeReceive), 0u);
}

TEST_F(MessageBridgeTest, RegisteringAgainMovesTheLastEntryIntoTheOldPlaceAndAppends) {
    count("A", "a");
    count("B", "b");
    count("C", "c");
    count("D", "d");
    // The old B leaves slot two, D moves from the end into it, giving A, D, C, and the new B goes
    // to the end.
    count("B", "b");
    EXPECT_EQ(order(), (std::vector<std::string>{"A/a", "D/d", "C/c", "B/b"}));
    // B is already last, so its removal moves nothing and the append brings back the same order.
    count("B", "b");
    EXPECT_EQ(order(), (std::vector<std::string>{"A/a", "D/d", "C/c", "B/b"}));
    // Same name under another group is another entry.
    count("E", "b");
    EXPECT_EQ(order().size(), 5u);
}

TEST_F(MessageBridgeTest, TheLaterOfTwoRegistrationsIsTheOneThatRuns) {
    int first = 0, second = 0;
    MessageBridge::addHandler("G", "r", [&](eng::Node*, const eng::Value&) { ++first; });
    MessageBridge::addHandler("G", "r", [&](eng::Node*, const eng::Value&) { ++second; });
    MessageBridge::receive(R"({"calling_method_name":"r"})");
    // The second registration replaced the first. Had both been kept, the earlier one would have
    // received the reply, since dispatch stops at the first match.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(MessageBridgeTest, RemovingSwapsTheLastEntryInAndIgnoresUnknownPairs) {
    count("A", "a");
    count("B", "b");
    count("C", "c");
    count("D", "d");
    MessageBridge::removeHandler("B", "b");
    EXPECT_EQ(order(), (std::vector<std::string>{"A/a", "D/d", "C/c"}));
    // Both parts have to match: "a" exists but not under X, and A exists but has no "x".
    MessageBridge::removeHandler("X", "a");
    MessageBridge::removeHandler("A", "x");
    EXPECT_EQ(order(), (std::vector<std::string>{"A/a", "D/d", "C/c"}));
    // C is the last entry, so there is nothing to swap in and the others keep their places.
    MessageBridge::removeHandler("C", "c");
    EXPECT_EQ(order(), (std::vector<std::string>{"A/a", "D/d"}));
    MessageBridge::reset();
    EXPECT_TRUE(order().empty());
}

TEST_F(MessageBridgeTest, AReplyReachesOnlyTheFirstEntryOfItsNameWhateverTheGroup) {
    count("front", "r");
    count("back", "r");
    // 4294967297 is 2^32 + 1. It does not fit in 32 bits, and the value that arrives is the low
    // part, 1.
    MessageBridge::receive(R"({"calling_method_name":"r","calling_method_params":4294967297})");
    EXPECT_EQ(calls, (std::vector<std::string>{"front"}));
    EXPECT_EQ(last, eng::Value(1));
    // Delivering a reply removes nothing from the registry; a handler meant to run once has to
    // unregister itself.
    EXPECT_EQ(order().size(), 2u);
}

TEST_F(MessageBridgeTest, AReplyWithoutParamsReachesItsHandlerWithTheEmptyValue) {
    count("G", "r");
    // A preset 5, so that a null afterwards proves the handler was given an empty value.
    last = eng::Value(5);
    MessageBridge::receive(R"({"calling_method_name":"r"})");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(last.isNull());
}

TEST_F(MessageBridgeTest, TheHandlerRunsBetweenTheTwoEngineLogLines) {
    std::size_t linesAtCall = 0;
    MessageBridge::addHandler(
        "G", "r", [&](eng::Node*, const eng::Value&) { linesAtCall = eng::LogRecord::snapshot().size(); });
    eng::LogRecord::clear();
    MessageBridge::receive(R"({"calling_method_name":"r"})");
    auto lines = eng::LogRecord::snapshot();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "function name r");
    EXPECT_EQ(lines[1].text, "chua rash r");
    // The handler saw one line, so the first is written before it runs and the second after it
    // returns.
    EXPECT_EQ(linesAtCall, 1u);
}

TEST_F(MessageBridgeTest, AHandlerThatRemovesItselfWhileRunningFinishesFromItsCopy) {
    // The handler holds its own share of this string. Once the test resets its pointer, the string
    // lives only as long as some copy of the handler does.
    auto kept = std::make_shared<std::string>("still here");
    std::string seen;
    MessageBridge::addHandler("G", "r", [kept, &seen](eng::Node*, const eng::Value&) {
        MessageBridge::removeHandler("G", "r");
        MessageBridge::addHandler("H", "other", [](eng::Node*, const eng::Value&) {});
        // The registry entry is gone by now and another has been added. Without the copy that
        // dispatch runs from, this would read a capture that has already been destroyed.
        seen = *kept;
    });
    kept.reset();
    MessageBridge::receive(R"({"calling_method_name":"r"})");
    EXPECT_EQ(seen, "still here");
    EXPECT_EQ(order(), (std::vector<std::string>{"H/other"}));
}

TEST_F(MessageBridgeTest, AReplyThatNoHandlerWaitsForIsDroppedSilently) {
    count("G", "r");
    testing::internal::CaptureStderr();
    MessageBridge::receive(R"({"calling_method_name":"nobody"})");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageBridgeTest, MalformedTextsGiveOneErrorLineAndNothingElse) {
    count("G", "r");
    eng::LogRecord::clear();
    testing::internal::CaptureStderr();
    MessageBridge::receive("x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: on line 1: '[' or '{' expected near 'x'\n");
    testing::internal::CaptureStderr();
    // Valid JSON that names no method, an array and an object with only params, is dropped without
    // an error line.
    MessageBridge::receive("[1]");
    MessageBridge::receive(R"({"calling_method_params":1})");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(calls.empty());
    // The engine line with the function name comes before a handler is called, so an empty record
    // shows that dispatch was never reached.
    EXPECT_TRUE(eng::LogRecord::snapshot().empty());
    EXPECT_TRUE(texts().empty());
}

TEST_F(MessageBridgeTest, ParserTestInputsNeverCrashTheEntryAndGiveAtMostOneLine) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(DEADHOLM_TESTDATA_DIR) / "jsontestsuite" / "test_parsing";
    ASSERT_TRUE(fs::is_directory(folder));
    count("G", "r");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Binary mode hands the bytes over unchanged, which matters for inputs with odd line ends
        // or invalid characters.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        testing::internal::CaptureStderr();
        MessageBridge::receive(body.str());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << entry.path();
        // In this suite the prefix n_ marks texts a parser must reject, so none of them may reach
        // the handler. calls is not emptied between files, so a single delivery would also fail
        // the n_ files after it.
        if (entry.path().filename().string().rfind("n_", 0) == 0) {
            EXPECT_TRUE(calls.empty()) << entry.path();
        }
        ++files;
    }
    // Keeps the test from passing on a folder with few or no inputs, where the loop would check
    // next to nothing.
    EXPECT_GT(files, 100);
}

TEST_F(MessageBridgeTest, TheHostsIncomingNativeIsTheEntryAndGetKeyReturnsAtOnce) {
    count("G", "r");
    hostDelivers(R"({"calling_method_name":"r","calling_method_params":"via host"})");
    EXPECT_EQ(last, eng::Value("via host"));
    EXPECT_TRUE(host::SimulatedHost::callGetKey());
    // Neither the incoming reply nor the key request makes the bridge send anything back.
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(order().size(), 1u);
}

TEST_F(MessageBridgeTest, TheRegistryKeepsItsTargetAliveUntilTheReply) {
    eng::Node* node = eng::Node::create();
    node->setName("target");
    // Adds the test's own reference to the one held by the pool. Clearing the pool then leaves
    // exactly one, which is given up after the registration.
    node->retain();
    eng::AutoreleasePool::getInstance()->clear();
    std::string seen;
    MessageBridge::addHandler(
        "G", "r", [&](eng::Node* target, const eng::Value&) { seen = target->getName(); }, node);
    node->release();  // the caller lets go: only the registration holds it now
    MessageBridge::receive(R"({"calling_method_name":"r"})");
    EXPECT_EQ(seen, "target");
    // Ends the registration, and with it the last hold on the node.
    MessageBridge::removeHandler("G", "r");
}

}  // namespace
