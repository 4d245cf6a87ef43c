// Key listeners and custom events: delivery, names, user data, propagation and listener lifetime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "support/StageFixture.h"

namespace {

using eng::EventKeyboard;
using eng::Node;

using KeyAndCustomEventsTest = testsupport::StageFixture;

// Checks which listeners hear a key or a custom event, in what order, and how long they stay
// registered. Keys are queued and delivered during a frame, while custom events reach their
// listeners inside the dispatch call, so only the key tests need the driver to step. Listeners
// tied to a node depend on that node being on stage and alive; those added by name alone stay
// until they are removed. The layer below records the keys released to it, so tests can compare
// the exact sequence.
class BackLayer : public eng::Layer {
public:
    static BackLayer* create() {
        auto* l = new BackLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void onKeyReleased(EventKeyboard::KeyCode code, eng::Event*) override { released.push_back(code); }
    std::vector<EventKeyboard::KeyCode> released;
};

TEST_F(KeyAndCustomEventsTest, KeysReachRunningLayersInTheInputStep) {
    BackLayer* layer = BackLayer::create();
    layer->setKeyboardEnabled(true);
    scene->addChild(layer);
    // Never added to the scene, so the reference here keeps it alive. Its keyboard is enabled,
    // which leaves being off stage as the only reason for it to hear nothing.
    eng::RefPtr<BackLayer> offStage(BackLayer::create());
    offStage->setKeyboardEnabled(true);

    driver.keyReleased(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(layer->released.empty());  // queued until the next frame
    driver.step();
    // A tap brings its own frame, so the key is recorded without a further step.
    driver.keyTap(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(layer->released, (std::vector<EventKeyboard::KeyCode>{EventKeyboard::KeyCode::KEY_BACK,
                                                                    EventKeyboard::KeyCode::KEY_ESCAPE}));
    EXPECT_TRUE(offStage->released.empty());

    layer->setKeyboardEnabled(false);
    driver.keyTap(EventKeyboard::KeyCode::KEY_BACK);
    // Still the two earlier keys: the tap after disabling the keyboard is not recorded.
    EXPECT_EQ(layer->released.size(), 2u);
}

TEST_F(KeyAndCustomEventsTest, CustomEventsGoByNameWithTheSendersData) {
    std::vector<std::string> heard;
    // Passed as an untyped pointer, so sender and listener must agree on the type. A local
    // variable is enough because the listeners run before dispatchCustomEvent returns.
    int payload = 42;
    dispatcher()->addCustomEventListener("tut_show_hud", [&heard](eng::EventCustom* e) {
        heard.push_back(e->getEventName() + " " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher()->addCustomEventListener("tut_jump_in_house",
                                         [&heard](eng::EventCustom*) { heard.push_back("jump"); });
    dispatcher()->dispatchCustomEvent("tut_show_hud", &payload);
    // An event whose name has no listener does nothing.
    dispatcher()->dispatchCustomEvent("nobody_listens");
    EXPECT_EQ(heard, (std::vector<std::string>{"tut_show_hud 42"}));
}

TEST_F(KeyAndCustomEventsTest, NodeListenersLiveWithTheirNodeAndFreeListenersUntilRemoved) {
    int nodeHeard = 0, freeHeard = 0;
    Node* owner = Node::create();
    scene->addChild(owner);
    auto* bound = eng::EventListenerCustom::create("tut_controller_move",
                                                   [&nodeHeard](eng::EventCustom*) { ++nodeHeard; });
    dispatcher()->addEventListenerWithSceneGraphPriority(bound, owner);
    eng::EventListenerCustom* unbound = dispatcher()->addCustomEventListener(
        "tut_controller_move", [&freeHeard](eng::EventCustom*) { ++freeHeard; });

    dispatcher()->dispatchCustomEvent("tut_controller_move");
    owner->removeFromParent();  // clean-up removes the node's custom listeners
    dispatcher()->dispatchCustomEvent("tut_controller_move");
    // The node's listener heard only the first event. The free one heard both, since it has no
    // node to be cleaned up with.
    EXPECT_EQ(nodeHeard, 1);
    EXPECT_EQ(freeHeard, 2);

    dispatcher()->removeEventListener(unbound);
    dispatcher()->dispatchCustomEvent("tut_controller_move");
    EXPECT_EQ(freeHeard, 2);
    // With the node's listener cleaned up and the free one removed, nothing is left under this
    // name.
    EXPECT_FALSE(dispatcher()->hasEventListener("tut_controller_move"));
}

TEST_F(KeyAndCustomEventsTest, ADyingNodeTakesAllItsListenersAlong) {
    eng::RefPtr<Node> owner(Node::create());
    scene->addChild(owner.get());
    auto* keys = eng::EventListenerKeyboard::create();
    // An empty callback is enough here; a keyboard listener without callbacks would not be
    // registered at all.
    keys->onKeyReleased = [](EventKeyboard::KeyCode, eng::Event*) {};
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, owner.get());
    dispatcher()->addEventListenerWithSceneGraphPriority(
        eng::EventListenerCustom::create("x", [](eng::EventCustom*) {}), owner.get());
    owner->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(owner.get()), 1u);  // clean-up spares the key listener
    // Only the address is kept, as a key for looking up listeners. It must not be dereferenced
    // once the node has gone.
    const Node* gone = owner.get();
    owner.reset();
    // The counts are read after one more frame, by which time the node has gone and its key
    // listener with it.
    driver.step();
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(gone), 0u);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(KeyAndCustomEventsTest, StopPropagationAndListenersOfNodesOffStage) {
    std::vector<std::string> heard;
    Node* upper = Node::create();
    Node* lower = Node::create();
    scene->addChild(lower, 1);
    scene->addChild(upper, 2);
    eng::RefPtr<Node> offStage(Node::create());
    // The callback runs after this helper has returned, so it copies name and stop and refers only
    // to heard, which lives as long as the test.
    auto listen = [&](Node* node, const std::string& name, bool stop) {
        dispatcher()->addEventListenerWithSceneGraphPriority(
            eng::EventListenerCustom::create("e",
                                             [&heard, name, stop](eng::EventCustom* e) {
                                                 heard.push_back(name);
                                                 if (stop) e->stopPropagation();
                                             }),
            node);
    };
    listen(offStage.get(), "offStage", false);
    listen(lower, "lower", false);
    listen(upper, "upper", false);
    dispatcher()->dispatchCustomEvent("e");
    // The node with the higher z-order hears the event first. The off-stage node was registered
    // before both and still hears nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"upper", "lower"}));

    heard.clear();
    listen(upper, "stopper", true);  // latest on a node goes first
    dispatcher()->dispatchCustomEvent("e");
    // Stopping the event cuts off the lower node and also the older listener on the same upper
    // node.
    EXPECT_EQ(heard, (std::vector<std::string>{"stopper"}));
}

TEST_F(KeyAndCustomEventsTest, RefusesIncompleteOrDuplicateListeners) {
    // A custom listener needs both a name and a callback; without either one the result is null.
    EXPECT_EQ(eng::EventListenerCustom::create("", [](eng::EventCustom*) {}), nullptr);
    EXPECT_EQ(dispatcher()->addCustomEventListener("x", nullptr), nullptr);
    auto* keys = eng::EventListenerKeyboard::create();  // no callbacks
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    EXPECT_FALSE(keys->isRegistered());
    // The refusal is not final: the same listener is accepted once it has a callback.
    keys->onKeyPressed = [](EventKeyboard::KeyCode, eng::Event*) {};
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    // Adding a registered listener again is ignored, so it keeps priority 1 and is counted once.
    dispatcher()->addEventListenerWithFixedPriority(keys, 2);
    EXPECT_EQ(keys->getFixedPriority(), 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

}  // namespace
