// Every overlay of the game in one table: where it joins the running scene (its class name, its z-order),
// its presence test, the banner ad shown once while it is open and hidden once as it goes, and its way out:
// at once, or after its "out" clip.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/LayerGameOver.h"
#include "battle/LayerPause.h"
#include "battle/LayerWinGame.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Scene.h"
#include "host/SimulatedHost.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerBuyBullet.h"
#include "screens/LayerCredit.h"
#include "screens/LayerGift.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerMoreGame.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/LayerSetting.h"
#include "screens/LayerShop.h"
#include "screens/LayerSpin.h"
#include "screens/LayerStatictis.h"
#include "screens/hub_fixture.h"

namespace {

// Decides how far the leaving test goes with a case: WithItsScene is skipped there, AtOnce must be
// gone as soon as close() returns, and AfterOut is timed frame by frame against its clip.
enum class Leaves { WithItsScene, AtOnce, AfterOut };

// One row of the table, filled by position, so the order of the fields must match the rows in
// overlays(). An empty function means that the overlay has no such thing: the tests check have and
// clips before calling them. close is called unchecked, so it may be empty only where leaves is
// WithItsScene.
struct OverlayCase {
    const char* name;
    int zOrder;
    bool banner;
    std::function<eng::Node*()> open;  // create() and addToCurrentScene()
    std::function<bool()> have;        // the class's presence test; none when it has none
    Leaves leaves;
    std::function<void(eng::Node*)> close;            // its way out (none for WithItsScene)
    std::function<eng::Timeline*(eng::Node*)> clips;  // the timeline of its "out" clip (AfterOut)
};

// Gives a function that makes a new overlay at each call. A failed create() comes back as null,
// which the tests assert on before they use the node.
template <class T>
std::function<eng::Node*()> opener() {
    return [] {
        T* overlay = T::create();
        if (overlay) overlay->addToCurrentScene();
        return overlay;
    };
}

// Wraps a closing method without arguments so that it can be called through a plain node. T is
// deduced from the method pointer, and the static_cast checks nothing at run time, so a row's
// close must belong to the class its opener creates.
template <class T>
std::function<void(eng::Node*)> by(void (T::*close)()) {
    return [close](eng::Node* node) { (static_cast<T*>(node)->*close)(); };
}

// The table is built at the first call and shared by the tests that loop over it. It holds
// functions, not nodes, so no overlay exists until a test calls open().
const std::vector<OverlayCase>& overlays() {
    static const std::vector<OverlayCase> table = {
        {"LayerAchievement", 2, true, opener<LayerAchievement>(), &LayerAchievement::have, Leaves::AtOnce,
         by(&LayerAchievement::removeThis), nullptr},
        {"LayerGift", 2, true, opener<LayerGift>(), &LayerGift::have, Leaves::AtOnce,
         by(&LayerGift::removeThis), nullptr},
        {"LayerSpin", 2, true, opener<LayerSpin>(), &LayerSpin::have, Leaves::AtOnce,
         by(&LayerSpin::removeThis), nullptr},
        {"LayerSetting", 2, true, opener<LayerSetting>(), &LayerSetting::have, Leaves::AtOnce,
         by(&LayerSetting::removeThis), nullptr},
        {"LayerStatictis", 2, true, opener<LayerStatictis>(), &LayerStatictis::have, Leaves::AtOnce,
         by(&LayerStatictis::removeThis), nullptr},
        {"LayerMissionInfo", 3, true, opener<LayerMissionInfo>(), nullptr, Leaves::AtOnce,
         by(&LayerMissionInfo::removeThis), nullptr},
        {"LayerCredit", 3, false, opener<LayerCredit>(), &LayerCredit::have, Leaves::AtOnce,
         by(&LayerCredit::removeThis), nullptr},
        {"LayerMoreGame", 2, false, opener<LayerMoreGame>(), &LayerMoreGame::have, Leaves::AtOnce,
         by(&LayerMoreGame::removeThis), nullptr},
        {"LayerShop", 4, false, opener<LayerShop>(), &LayerShop::have, Leaves::AtOnce,
         by(&LayerShop::removeThis), nullptr},
        {"LayerSelectWeapon", 4, false, opener<LayerSelectWeapon>(), nullptr, Leaves::AtOnce,
         by(&LayerSelectWeapon::removeThis), nullptr},
        {"LayerSelectBoost", 4, false, opener<LayerSelectBoost>(), &LayerSelectBoost::have, Leaves::AtOnce,
         by(&LayerSelectBoost::removeThis), nullptr},
        {"LayerBuyBullet", 10, false, opener<LayerBuyBullet>(), nullptr, Leaves::AfterOut,
         by(&LayerBuyBullet::out), [](eng::Node* n) { return static_cast<LayerBuyBullet*>(n)->timeline; }},
        {"LayerNotEnoughCoin", 10, false, opener<LayerNotEnoughCoin>(), nullptr, Leaves::AfterOut,
         by(&LayerNotEnoughCoin::out),
         [](eng::Node* n) { return static_cast<LayerNotEnoughCoin*>(n)->timeline; }},
        {"LayerQuestion", 11, false, opener<LayerQuestion>(), &LayerQuestion::have, Leaves::AfterOut,
         [](eng::Node* n) {
             // Goes out through the cancel button's handler, as a released touch. The handler
             // takes two arguments, so by() cannot wrap it.
             static_cast<LayerQuestion*>(n)->cancleBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
         },
         [](eng::Node* n) { return static_cast<LayerQuestion*>(n)->dialogTimeline; }},
        {"LayerPause", 2, true, opener<LayerPause>(), &LayerPause::have, Leaves::AfterOut,
         by(&LayerPause::removeThis), [](eng::Node* n) { return static_cast<LayerPause*>(n)->timeline; }},
        {"LayerGameOver", 2, true, opener<LayerGameOver>(), &LayerGameOver::have, Leaves::WithItsScene,
         nullptr, nullptr},
        {"LayerWinGame", 2, true, opener<LayerWinGame>(), &LayerWinGame::have, Leaves::WithItsScene, nullptr,
         nullptr},
    };
    return table;
}

// The length of the timeline's "out" clip in frames; 0 without one.
int outFrames(eng::Timeline* timeline) {
    if (!timeline) return 0;
    const auto info = timeline->getAnimationInfo("out");
    // Counts the steps from the first frame to the last: a clip from 10 to 30 gives 20, not 21.
    return info ? info->endIndex - info->startIndex : 0;
}

class OverlayShapeTest : public hubtest::HubFixture {
protected:
    // Clears the recorded host messages last, so that whatever booting and opening the map sent is
    // not counted and the banner checks start from zero.
    void openMapOnce() {
        bootWith([] { SaveLoadData::saveTotalLevelComplete(1); });
        ASSERT_NE(openMap(), nullptr);
        host::SimulatedHost::clearMessages();
    }
    static std::size_t shown() { return host::SimulatedHost::countMessages("showAdmobBanner"); }
    static std::size_t hidden() { return host::SimulatedHost::countMessages("hideAdmobBanner"); }
};

TEST_F(OverlayShapeTest, EachOverlayJoinsTheSceneUnderItsNameAtItsZOrderAndIsFoundThere) {
    eachOnAFreshStart(overlays(), [this](const OverlayCase& c) {
        SCOPED_TRACE(c.name);
        openMapOnce();
        // Checked before opening too, so that the true result further down can come only from the
        // overlay just added.
        if (c.have) {
            EXPECT_FALSE(c.have());
        }
        eng::Node* overlay = c.open();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), runningScene());
        EXPECT_EQ(runningScene()->getChildByName(c.name), overlay);
        EXPECT_EQ(overlay->getLocalZOrder(), c.zOrder);
        if (c.have) {
            EXPECT_TRUE(c.have());
        }
        // The banner is shown in the frame it opens, once, and only by the overlays that show it.
        EXPECT_EQ(shown(), c.banner ? 1u : 0u);
        EXPECT_EQ(hidden(), 0u);
    });
}

TEST_F(OverlayShapeTest, EachOverlayLeavesAtOnceOrAfterItsOutClipAndHidesTheBannerOnce) {
    eachOnAFreshStart(overlays(), [this](const OverlayCase& c) {
        // Returns from the lambda, so just this case is skipped and the loop goes on.
        if (c.leaves == Leaves::WithItsScene) return;
        SCOPED_TRACE(c.name);
        openMapOnce();
        eng::Node* overlay = c.open();
        ASSERT_NE(overlay, nullptr);
        frames(2);
        // Read before the close: an overlay that leaves at once may be destroyed by it, and the
        // pointer must not be used after that.
        const int clip = c.clips ? outFrames(c.clips(overlay)) : 0;
        c.close(overlay);
        // The banner goes with the closing press, not with the removal.
        EXPECT_EQ(hidden(), c.banner ? 1u : 0u);
        EXPECT_EQ(shown(), c.banner ? 1u : 0u);
        // No frame has run since close(), so the removal must have happened inside the call
        // itself.
        if (c.leaves == Leaves::AtOnce) {
            EXPECT_EQ(runningScene()->getChildByName(c.name), nullptr);
            if (c.have) {
                EXPECT_FALSE(c.have());
            }
            return;
        }
        // A length of 0 means no timeline or no "out" clip, which would leave nothing to time
        // below.
        ASSERT_GT(clip, 0) << "the sample pack gives the overlay an \"out\" clip";
        // 0 stands for "still in the scene". With a clip of 20 the loop runs up to 25 frames: a
        // removal in frame 20 stores 20 and ends it, a late one in frame 22 stores 22, and an
        // overlay that stays leaves 0, so a failure tells how far off it was.
        int removedAt = 0;
        for (int n = 1; n <= clip + 5 && !removedAt; ++n) {
            frames(1);
            if (!runningScene()->getChildByName(c.name)) removedAt = n;
        }
        EXPECT_EQ(removedAt, clip) << "removed in the frame the clip reaches its last frame";
        if (c.have) {
            EXPECT_FALSE(c.have());
        }
        // Counted again after the removal, which must not hide the banner a second time.
        EXPECT_EQ(hidden(), c.banner ? 1u : 0u);
    });
}

TEST_F(OverlayShapeTest, AnOverlayClosedTwiceDuringItsOutClipQueuesOneRemoval) {
    openMapOnce();
    LayerNotEnoughCoin* offer = LayerNotEnoughCoin::create();
    offer->addToCurrentScene();
    offer->out();
    // No frame runs between the two calls, so the second one arrives while the first removal is
    // still pending.
    offer->out();
    EXPECT_EQ(offer->getNumberOfRunningActions(), 1u);
    // The length is worked out before the frames run, while the offer still exists. The extra
    // frame takes the run past the clip's end.
    frames(outFrames(offer->timeline) + 1);
    EXPECT_EQ(runningScene()->getChildByName("LayerNotEnoughCoin"), nullptr);
}

TEST_F(OverlayShapeTest, ThePauseOverlayHidesTheBannerAtEachCloseAndIsRemovedOnce) {
    openMapOnce();
    LayerPause* pause = LayerPause::create();
    pause->addToCurrentScene();
    EXPECT_EQ(LayerPause::current(), pause);
    pause->continueBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    // A second close by another route during the clip. Unlike the removal, which stays a single
    // action, the hide message is sent by both calls, hence the 2 below.
    pause->removeThis();
    EXPECT_EQ(hidden(), 2u);
    EXPECT_EQ(pause->getNumberOfRunningActions(), 1u);
    frames(outFrames(pause->timeline) + 1);
    // The class's own pointer must be cleared along with the removal, not just the scene's child.
    EXPECT_EQ(LayerPause::current(), nullptr);
}

}  // namespace
