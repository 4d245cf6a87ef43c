// Houses: the item revealed after half a second inside, once per house; kept items never again in any
// later battle; the icons; the house to defend's label.
#include <gtest/gtest.h>

#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/Level.h"
#include "core/SaveLoadData.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

// Steps houses by hand through a hero's visit: stay() starts the half-second timer and each
// update() counts it down. When it runs out, the house marks itself used, counts in the HUD and
// the achievement, applies its item and puts up an icon. A used house does nothing more, and a
// kept item is also recorded in the save, so a new house object with the same key gives nothing.
// The last tests cover houses without a node and the defended house's label.
class HouseTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        game->level = Level::create(1);  // the controller takes this reference over
        hud->setCoin(0);
    }
    // The values depend on the item: coin takes an amount, people takes seconds and then an icon
    // number. x matters beyond placement, as it becomes part of a kept item's key.
    House* house(const std::string& item, std::vector<float> values, bool kept = false, float x = 1520) {
        House* h = keep(House::create());
        h->houseKind = 1;
        h->item = item;
        h->values = std::move(values);
        h->kept = kept;
        h->game = game;
        h->setSprite(place(h->fileName(), x, 1, -1));
        return h;
    }
    // Jumps in and stays n frames.
    static void stay(House* h, int n) {
        // Each visit sets the timer afresh, so time from an earlier, shorter visit is not carried
        // over.
        h->stayTimer = 0.5f;
        for (int i = 0; i < n; ++i) h->update();
    }
    static eng::Node* icon(House* h) {
        return h->itemIconNode->getChildren().empty() ? nullptr : h->itemIconNode->getChildren().at(0);
    }
    static int collected() { return SaveLoadData::loadAchievementCollect(1, 0); }  // "go_in_house"
};

TEST_F(HouseTest, ACoinHouseRevealsItsItemAfterHalfASecondOnce) {
    House* h = house("coin", {50});
    const int reveal = framesOf(0.5f);
    // Taking 1/60 from 0.5 in single precision may not end exactly on frame 30, so the count is
    // computed the way the house counts, and only checked to be near 30.
    EXPECT_NEAR(reveal, 30, 1);
    const int before = collected();
    // One frame short of the reveal, the timer is still above 0 and nothing may have happened.
    stay(h, reveal - 1);
    EXPECT_FALSE(h->used);
    EXPECT_EQ(hud->coins, 0);
    h->update();
    EXPECT_TRUE(h->used);
    EXPECT_EQ(hud->coins, 50);
    EXPECT_EQ(hud->housesEntered, 1);
    EXPECT_EQ(collected(), before + 1);
    eng::Node* shown = icon(h);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(textAt(shown, "valueText"), "50");
    // The icon goes at the end of its clip.
    frames(eng::TestDriver::framesFor(readClip(timelineOf(shown), "show").duration()) + 2);
    // The icon's clip is run by the engine, not by the house's update(), which is why the driver
    // had to be stepped to let it finish.
    EXPECT_EQ(icon(h), nullptr);

    // Two more jumps in: nothing more, not counted again.
    stay(h, 40);
    stay(h, 40);
    EXPECT_EQ(hud->coins, 50);
    EXPECT_EQ(hud->housesEntered, 1);
    EXPECT_EQ(collected(), before + 1);
}

TEST_F(HouseTest, LeavingEarlyRevealsNothingAndTheNextJumpStartsAgain) {
    House* h = house("coin", {20});
    stay(h, 20);
    EXPECT_FALSE(h->used);
    // Together the two visits make 40 frames, more than the 30 needed, so a timer that added them
    // up would reveal the item here.
    stay(h, 20);
    EXPECT_FALSE(h->used);
    stay(h, 30);
    EXPECT_EQ(hud->coins, 20);
}

TEST_F(HouseTest, AKeptItemIsTakenOnceOverTheWholeSavedGame) {
    const int levelId = game->level->levelId;
    // The key joins the item, the house's x and the level's id without separators; with id 1 it
    // would be "coin15201". Moving a house in a level therefore makes its item available again in
    // existing saves.
    const std::string key = "coin1520" + std::to_string(levelId);
    House* first = house("coin", {70}, true);
    EXPECT_EQ(first->keptItemKey(), key);
    EXPECT_FALSE(SaveLoadData::isEatItem(key, false));
    stay(first, 31);
    EXPECT_EQ(hud->coins, 70);
    EXPECT_TRUE(SaveLoadData::isEatItem(key, false));

    // The same house in a later battle of the level: counted, but nothing is shown or given.
    House* later = house("coin", {70}, true);
    const int entered = hud->housesEntered;
    stay(later, 31);
    EXPECT_TRUE(later->used);
    EXPECT_EQ(hud->housesEntered, entered + 1);
    EXPECT_EQ(hud->coins, 70);
    EXPECT_EQ(icon(later), nullptr);

    // Another house of the level keeps its own item.
    House* other = house("coin", {5}, true, 2000);
    stay(other, 31);
    EXPECT_EQ(hud->coins, 75);
}

TEST_F(HouseTest, AnEmptyItemCountsAndCreditsButGivesNothing) {
    House* h = house("", {});
    const int before = collected();
    stay(h, 31);
    EXPECT_TRUE(h->used);
    EXPECT_EQ(hud->housesEntered, 1);
    EXPECT_EQ(collected(), before + 1);
    EXPECT_EQ(hud->coins, 0);
    EXPECT_EQ(icon(h), nullptr);
    EXPECT_EQ(h->fileIconItemName(), "null");
}

TEST_F(HouseTest, IconFilesByItem) {
    const std::pair<House*, const char*> cases[] = {
        {house("coin", {1}), "cos/item/icon_coin.csb"},
        {house("car", {100}), "cos/item/icon_car.csb"},
        {house("people", {30, 2}), "cos/item/icon_people_2.csb"},
        {house("people", {30}), "cos/item/icon_people_0.csb"},
        {house("boost_health", {1}), "cos/item/icon_boost_health.csb"},
        {house("wood", {2}), "cos/item/icon_wood.csb"},
    };
    // For people the second value picks the icon's number, and a missing one counts as 0: {30, 2}
    // ends in _2 and {30} in _0. The other items' values play no part in the name.
    for (const auto& [h, file] : cases) EXPECT_EQ(h->fileIconItemName(), file);
}

TEST_F(HouseTest, AnItemWhoseIconIsMissingIsStillApplied) {
    // An item's effect must not depend on its icon loading: the counter still goes up by 3 while
    // the icon holder stays empty.
    House* h = house("nails", {3});
    stay(h, 31);
    EXPECT_EQ(hud->items["nails"], 3);
    EXPECT_EQ(icon(h), nullptr);
}

TEST_F(HouseTest, APeopleIconShowsItsSeconds) {
    House* h = house("people", {30, 2});
    stay(h, 31);
    eng::Node* shown = icon(h);
    ASSERT_NE(shown, nullptr);
    // The label takes the first value, the seconds; the second only chose the icon.
    EXPECT_EQ(textAt(shown, "valueText"), "30");
}

TEST_F(HouseTest, AHouseWithoutAnodeHasTheFarAwayBox) {
    House* h = keep(House::create());
    const eng::Rect box = h->boundingBox();
    // With no node to measure, the box is a sliver far outside the street, which spans 0 to 4000,
    // so it cannot overlap an actor there.
    EXPECT_FLOAT_EQ(box.getMinX(), -5000);
    EXPECT_FLOAT_EQ(box.size.width, 1);
    HouseMission* m = keep(HouseMission::create());
    EXPECT_FLOAT_EQ(m->boundingBox().getMinY(), -5000);
}

TEST_F(HouseTest, TheHouseToDefendCountsZombiesIn) {
    HouseMission* m = keep(HouseMission::create());
    // The limit is set before the sprite, because the label already reads "0/5" right after
    // setSprite().
    m->allowed = 5;
    m->setSprite(place(HouseMission::fileName(), 2000, 1, -1));
    ASSERT_NE(m->infoText, nullptr);
    EXPECT_EQ(m->infoText->getString(), "0/5");
    for (int i = 0; i < 3; ++i) {
        // The clip is parked at its end before each zombie, so that the checks below can only pass
        // if plusEnemy() itself starts it again.
        m->timeline->gotoFrameAndPause(m->clipIn.end);
        m->plusEnemy(1);
        EXPECT_EQ(m->timeline->getStartFrame(), m->clipIn.start);
        EXPECT_TRUE(m->timeline->isPlaying());
    }
    EXPECT_EQ(m->entered, 3);
    EXPECT_EQ(m->infoText->getString(), "3/5");
}

}  // namespace
}  // namespace worldtest
