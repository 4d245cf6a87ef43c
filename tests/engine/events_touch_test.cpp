// One-by-one touch listeners: scene-graph priority, claiming, swallowing and which nodes may hear touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "support/StageFixture.h"

namespace {

using eng::Director;
using eng::EventListenerTouchOneByOne;
using eng::Node;
using eng::Vec2;

// Builds small node trees under the fixture's scene, registers listeners on them and sends touches
// through the driver. The handlers append to log, and those made by listen() also to locations, so
// a test compares one vector with the exact call order it expects. Nodes and listeners have to be
// in place before the touch is sent. A handler's return value from began is its claim, and
// follow-up phases reach claimers only.
class TouchDispatchTest : public testsupport::StageFixture {
protected:
    // Returns a borrowed pointer: the parent keeps the node alive, and callers hold no reference
    // of their own. The offStage node further down gets no parent and is wrapped in a RefPtr
    // instead.
    Node* add(Node* parent, int z, const std::string& name) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
        return n;
    }
    // A listener on the node that logs "<name> <phase>" and claims when asked to.
    EventListenerTouchOneByOne* listen(Node* node, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        // The name is copied when the listener is made, so the handlers never go back to the node.
        // Name a node before passing it in; a later rename would not show in the log.
        const std::string name = node->getName();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](eng::Touch* t, eng::Event*) {
            log.push_back(name + " began");
            locations.push_back(t->getLocation());
            return claim;
        };
        l->onTouchMoved = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + " cancelled"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    std::vector<std::string> log;
    std::vector<Vec2> locations;
};

TEST_F(TouchDispatchTest, TopmostDrawnHearsFirst) {
    Node* layerA = add(scene, 1, "layerA");
    Node* a1 = add(layerA, 0, "a1");
    // a1 and a2 share z 0, so the one added later is drawn on top and hears the touch earlier. The
    // child at z -1 is drawn behind its own parent, which is why back comes after layerA.
    Node* a2 = add(layerA, 0, "a2");
    Node* back = add(layerA, -1, "back");
    Node* layerB = add(scene, 2, "layerB");
    // Neither this registration order nor its reverse matches the expected log, so only the
    // drawing order can produce it. Nobody claims, so the tap passes through all five and leaves
    // no "ended" lines.
    for (Node* n : {layerA, a1, a2, back, layerB}) listen(n, false, false);

    driver.tapAt(Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"layerB began", "a2 began", "a1 began", "layerA began",
                                             "back began"}));
}

TEST_F(TouchDispatchTest, ASwallowingClaimerTakesTheTouchAndTheFollowUps) {
    Node* below = add(scene, 1, "below");
    Node* above = add(scene, 2, "above");
    // This listener would claim too. Its absence from the log shows that above, at the higher z,
    // stopped the touch before it got here.
    listen(below, true, false);
    listen(above, true, true);
    driver.touchBegan(Vec2(5, 5));
    driver.touchMoved(Vec2(6, 5));
    driver.touchEnded(Vec2(7, 5));
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "above moved", "above ended"}));
}

TEST_F(TouchDispatchTest, NonSwallowingClaimersShareTheTouchAndRefusersGetNoFollowUps) {
    Node* bottom = add(scene, 1, "bottom");
    Node* middle = add(scene, 2, "middle");
    Node* top = add(scene, 3, "top");
    listen(bottom, true, false);
    listen(middle, false, true);  // refuses: its swallow flag does not matter
    listen(top, true, false);
    driver.tapAt(Vec2(5, 5));
    // The ended phase goes to the two claimers in the same top-down order as began. middle
    // returned false, so it appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "middle began", "bottom began", "top ended",
                                             "bottom ended"}));
}

TEST_F(TouchDispatchTest, HiddenBranchesNodesOffStageAndDisabledListenersHearNothing) {
    Node* hiddenParent = add(scene, 1, "hiddenParent");
    hiddenParent->setVisible(false);
    // The node itself stays visible; only its parent is hidden. The test therefore covers
    // visibility inherited from an ancestor.
    Node* inHidden = add(hiddenParent, 0, "inHidden");
    // With no parent to own it, the node needs this RefPtr to stay alive until the tap.
    eng::RefPtr<Node> offStage(Node::create());
    offStage->setName("offStage");
    Node* disabled = add(scene, 2, "disabled");
    Node* open = add(scene, 0, "open");
    // The three listeners that must stay silent all claim and swallow. If one were called by
    // mistake it would add a line, and it could also keep the touch from open.
    listen(inHidden, true, true);
    listen(offStage.get(), true, true);
    listen(disabled, true, true)->setEnabled(false);
    // The control: its one line proves that the tap was dispatched at all, so the silence of the
    // others means something.
    listen(open, false, false);
    driver.tapAt(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"open began"}));
}

TEST_F(TouchDispatchTest, ListenersRemovedDuringADispatchAreNotCalled) {
    Node* lower = add(scene, 1, "lower");
    Node* upper = add(scene, 2, "upper");
    EventListenerTouchOneByOne* doomed = listen(lower, true, true);
    auto* remover = EventListenerTouchOneByOne::create();
    // upper is asked before lower, so the removal happens while the dispatch is still on its way
    // to doomed. The raw pointer is used only here, while doomed is still registered.
    remover->onTouchBegan = [doomed, this](eng::Touch*, eng::Event*) {
        log.push_back("remover began");
        Director::getInstance()->getEventDispatcher()->removeEventListener(doomed);
        // Refusing leaves the touch free to travel on to lower. The silence of lower must then
        // come from the removal and not from a claim.
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(remover, upper);
    driver.tapAt(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"remover began"}));
}

TEST_F(TouchDispatchTest, ARemovedNodesListenerDiesWithTheNode) {
    Node* gone = add(scene, 1, "gone");
    // This reference keeps the listener object alive after its node is gone, so isRegistered() can
    // still be asked. It does not keep the registration alive.
    eng::RefPtr<EventListenerTouchOneByOne> l(listen(gone, true, true));
    gone->removeFromParent();
    driver.step();  // the node dies with the frame
    EXPECT_FALSE(l->isRegistered());
    driver.tapAt(Vec2(5, 5));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, FixedPrioritiesSitAroundTheSceneGraph) {
    Node* node = add(scene, 1, "graph");
    listen(node, false, false);
    // Lower numbers are called earlier: negative ones before the scene-graph listeners, positive
    // ones after them. The handlers refuse the touch so that it reaches the whole chain.
    auto fixed = [this](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](eng::Touch*, eng::Event*) {
            log.push_back(name);
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed("after", 5);
    fixed("first", -10);
    fixed("before", -1);
    // Priority 0 is not accepted for a fixed listener, so this name must be missing from the log.
    fixed("refused", 0);
    driver.tapAt(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "before", "graph began", "after"}));
}

TEST_F(TouchDispatchTest, LocationsArriveInDesignCoordinatesThroughTheView) {
    eng::GLView* view = eng::GLView::create("test");
    view->setFrameSize(960, 640);
    // FIXED_WIDTH keeps the 1280 units of width, so the scale is 960 / 1280 = 0.75. The visible
    // height becomes 640 / 0.75, about 853.3 units, and not the 720 asked for.
    view->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_WIDTH);
    Director::getInstance()->setOpenGLView(view);
    Node* node = add(scene, 1, "n");
    listen(node, true, true);
    // The tap is given in design coordinates and has to come back unchanged after passing through
    // the view.
    driver.tapAt(Vec2(640, 100));
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_NEAR(locations[0].x, 640, 1e-3);
    EXPECT_NEAR(locations[0].y, 100, 1e-3);

    // Drops the tap's entry so that index 0 below belongs to the raw view touch.
    locations.clear();
    view->handleTouchBegin(1, 0, 0);  // the top-left pixel
    driver.step();
    ASSERT_EQ(locations.size(), 1u);
    // Frame pixels count down from the top while design coordinates count up from the bottom.
    // Pixel row 0 is therefore the full visible height, about 853.3.
    EXPECT_NEAR(locations[0].y, 640 / 0.75f, 1e-3);
}

TEST_F(TouchDispatchTest, WidgetStyleListenersTakePartInTheSameOrder) {
    // A widget registers a one-by-one listener bound to itself and hit-tests in its began handler.
    Node* panel = add(scene, 1, "panel");
    panel->setContentSize(eng::Size(100, 100));
    Node* button = add(panel, 0, "button");
    button->setPosition(Vec2(10, 10));
    button->setContentSize(eng::Size(20, 20));
    auto hitTest = [this](Node* widget) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this, widget](eng::Touch* t, eng::Event*) {
            // The hit test runs in the widget's own space. For the button at (10, 10), the tap at
            // (15, 15) becomes (5, 5), inside its 20 x 20 box, while (80, 80) becomes (70, 70),
            // outside it.
            const Vec2 p = widget->convertTouchToNodeSpace(t);
            const bool inside = eng::Rect(eng::Vec2::ZERO, widget->getContentSize()).containsPoint(p);
            // Only hits are logged, so a widget that was asked and refused leaves no trace.
            if (inside) log.push_back(widget->getName());
            return inside;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, widget);
    };
    hitTest(panel);
    hitTest(button);
    // Both widgets contain this point, but the button is drawn on top, claims and swallows, so the
    // panel is not asked. The second tap misses the button and falls through to the panel.
    driver.tapAt(Vec2(15, 15));
    driver.tapAt(Vec2(80, 80));
    EXPECT_EQ(log, (std::vector<std::string>{"button", "panel"}));
}

}  // namespace
