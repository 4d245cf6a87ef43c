// The briefing's own rules: the slot-list texts it reads and writes, the main mission of a level with a
// house and a villager, go's requirements, close from the map, the briefing inside a battle (go and close),
// and bad table and store input.
#include <gtest/gtest.h>

#include "battle/LayerGamePlay.h"
#include "battle/MainGame.h"
#include "core/DataBoots.h"
#include "core/DataCoinDefault.h"
#include "core/DataWeaponUpgrade.h"
#include "core/MyData.h"
#include "engine/io/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "screens/LayerBuyBullet.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/loadout_fixture.h"

namespace {

class LoadoutBriefingTest : public loadouttest::LoadoutFixture {
protected:
    static bool slotShown(eng::Node* board, int k) {
        eng::Node* item = board->getChildByName("item" + std::to_string(k));
        return item && item->isVisible();
    }
    static std::string slotImage(eng::Node* board, int k) {
        auto* item = dynamic_cast<eng::ui::ImageView*>(board->getChildByName("item" + std::to_string(k)));
        return item ? item->getImage().getName() : "";
    }
};

TEST(LoadoutSlotList, PairsFromIndexZeroWithNullGaps) {
    using Filled = std::vector<std::pair<int, std::string>>;
    struct Case {
        Filled filled;
        const char* text;
    };
    const Case cases[] = {{{}, ""},
                          {{{0, "colt"}}, "0,colt"},
                          {{{0, "A"}, {2, "B"}}, "0,A,1,null,2,B"},
                          {{{1, "A"}}, "0,null,1,A"},
                          {{{0, "a"}, {1, "b"}, {3, "c"}}, "0,a,1,b,2,null,3,c"}};
    for (const Case& c : cases) EXPECT_EQ(LayerMissionInfo::slotListText(c.filled), c.text);
}

// Stored texts come back as slots; one in this form is written back unchanged, ids that name no weapon of
// the slot's kind leave their slot empty, and a table without entries leaves the stored text alone.
TEST_F(LoadoutBriefingTest, StoredListsShowAsSlotsAndAreWrittenBackInTheirForm) {
    struct Case {
        const char* guns;
        const char* melee;
        const char* boosts;
        std::vector<int> gunsShown, gunsHidden;
        const char* gunsAfter;
        const char* meleeAfter;
        const char* boostsAfter;
    };
    const Case cases[] = {
        {"0,colt,1,null,2,shotgun",
         "0,katana",
         "0,boost_invi",
         {1, 3},
         {2},
         "0,colt,1,null,2,shotgun",
         "0,katana",
         "0,boost_invi"},
        // An unknown gun, a melee weapon in the gun list, a melee list whose only melee weapon has no slot
        // image (the text stays) and a bullet pack among the boosts.
        {"0,nosuch,1,katana,2,colt",
         "0,colt,1,mace",
         "0,bullet,1,boost_car",
         {3},
         {1, 2},
         "0,null,1,null,2,colt",
         "0,colt,1,mace",
         "0,null,1,boost_car"},
        // Nothing valid: the stored texts stay as they were.
        {"0,nosuch", "0,nosuch", "", {}, {1}, "0,nosuch", "0,nosuch", ""},
    };
    bootTwoLevelsDone([] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guns);
        SaveLoadData::saveWeaponSelect(1, c.guns);
        SaveLoadData::saveWeaponSelect(2, c.melee);
        SaveLoadData::saveBoostSelect(c.boosts);
        LayerMissionInfo* briefing = openBriefing(3);
        for (int k : c.gunsShown) EXPECT_TRUE(slotShown(briefing->weaponBoard, k)) << k;
        for (int k : c.gunsHidden) EXPECT_FALSE(slotShown(briefing->weaponBoard, k)) << k;
        briefing->saveWeapon();
        briefing->saveBoost();
        EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, "?"), c.gunsAfter);
        EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, "?"), c.meleeAfter);
        EXPECT_EQ(SaveLoadData::loadBoostSelected("?"), c.boostsAfter);
        briefing->removeThis();
    }
    EXPECT_FALSE(eng::LogRecord::contains("nosuch")) << "unknown ids are silent";
}

TEST_F(LoadoutBriefingTest, AHouseToDefendComesBeforeTheVillagerAndOneHouseHasNoPluralS) {
    bootTwoLevelsDone([] {});
    Level* level = Level::create(3);
    InfoVillager* villager = InfoVillager::create();
    level->villagerInfo = villager;
    villager->release();
    level->goInHouses.target = 1;
    LayerMissionInfo* briefing = LayerMissionInfo::create();
    briefing->loadInfo(level);
    briefing->addToCurrentScene();
    std::vector<std::string> texts;
    for (eng::Node* row : briefing->missionBoard->getChildren()) {
        if (row->getChildByName("missionText")) texts.push_back(textOf(row, "missionText"));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Protect the House", "Don't let 2 zombies in house",
                                               "Go in 1 house", "Survive longer than 60 seconds"}));
}

// Go needs a gun and a melee weapon; the click plays either way. Close from the map saves, hides the banner
// and removes the briefing, which releases its level.
TEST_F(LoadoutBriefingTest, GoNeedsAGunAndAMeleeWeaponAndCloseReturnsToTheMap) {
    struct Case {
        const char* guns;
        const char* melee;
        bool tapEmptySlot;
    };
    const Case cases[] = {
        {"0,nosuch", "0,katana", false}, {"0,colt", "", false}, {"0,nosuch", "0,katana", true}};
    bootTwoLevelsDone([] {});
    openMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guns);
        SaveLoadData::saveWeaponSelect(1, c.guns);
        SaveLoadData::saveWeaponSelect(2, c.melee);
        LayerMissionInfo* briefing = openBriefing(3);
        if (c.tapEmptySlot) {
            // A slot tapped and its picker closed holds an entry without a gun: still no gun.
            ASSERT_TRUE(driver.tap(briefingPath("weaponBoard/bgitem1")));
            ASSERT_TRUE(tapNode(findBelow(runningScene()->getChildByName("LayerSelectWeapon"), "closeBtn")));
            EXPECT_EQ(briefing->gunSlots.size(), 1u);
        }
        const int clicks = plays("sfx/sound_click.mp3");
        ASSERT_TRUE(driver.tap(briefingPath("goBtn")));
        EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
        frames(30);
        EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
        ASSERT_EQ(runningScene()->getChildByName("LayerMissionInfo"), briefing);

        host::SimulatedHost::clearMessages();
        ASSERT_TRUE(driver.tap(briefingPath("closeBtn")));
        EXPECT_EQ(runningScene()->getChildByName("LayerMissionInfo"), nullptr);
        EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 1u);
        EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
    }
    // The close wrote the file: the last gun table held only the empty entry, written as the empty text.
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, ""), "");
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, "?"), "0,katana");
}

// A replay builds the battle with its briefing inside: it holds play until go, which starts play and goes;
// the bullet pop-up opened from it updates it on close; its close leaves the battle for the map.
TEST_F(LoadoutBriefingTest, TheBriefingInsideABattleStartsPlayOrLeavesForTheMap) {
    bootTwoLevelsDone([] { SaveLoadData::saveTotalCoin(60); });
    for (bool go : {true, false}) {
        SCOPED_TRACE(go ? "go" : "close");
        LayerGamePlay* battle = LayerGamePlay::create();
        battle->newGame(Level::create(2), true);
        battle->replaceScene();
        frames(30);
        auto* briefing = dynamic_cast<LayerMissionInfo*>(battle->getChildByName("LayerMissionInfo"));
        ASSERT_NE(briefing, nullptr);
        EXPECT_TRUE(briefing->inBattle);
        EXPECT_EQ(briefing->getLocalZOrder(), 4);
        EXPECT_EQ(briefing->level, battle->game->level);
        EXPECT_EQ(battle->game->player, nullptr);
        const std::string board = "LayerGamePlay/LayerMissionInfo/layer_mission_info/Board/";
        if (go) {
            ASSERT_TRUE(driver.tap(board + "bulletBoard/image"));
            frames(21);
            ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/bulletBoard/item1/buyBtn"));
            EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 10);
            ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/closeBtn"));
            EXPECT_EQ(briefing->bulletLabel->getString(), "300");
            frames(25);
            host::SimulatedHost::clearMessages();
            ASSERT_TRUE(driver.tap(board + "goBtn"));
            EXPECT_EQ(battle->getChildByName("LayerMissionInfo"), nullptr);
            ASSERT_NE(battle->game->player, nullptr);
            EXPECT_EQ(host::SimulatedHost::countMessages("hideAdmobBanner"), 2u);
            frames(5);
            EXPECT_EQ(runningChild<LayerGamePlay>(), battle);
        } else {
            ASSERT_TRUE(driver.tap(board + "closeBtn"));
            frames(30);
            EXPECT_NE(runningChild<LayerSelectLevel>(), nullptr);
        }
    }
}

// Bad table rows and store values: a safe value, no free item, a line in the engine's log at most and never
// a host message.
TEST_F(LoadoutBriefingTest, BadTableRowsAndStoreValuesGiveSafeValues) {
    bootTwoLevelsDone([] {
        SaveLoadData::saveTotalCoin(1000);
        SaveLoadData::saveItem("boost_streng", -5);
        SaveLoadData::saveLevelUpgradeWeapon("colt", 99);
    });
    openMap();
    MyData* data = MyData::getInstance();
    data->getDataBoost("boost_health")->price = 0;  // as a row without a price reads
    for (DataBoots* pack : data->boots) {
        if (pack->key == "bullet") {
            pack->price = 0;
            break;
        }
    }
    DataWeaponUpgrade* stepless = data->getDataWeaponUpgrade("shotgun");
    stepless->coinUpgrade.clear();
    data->getDataWeaponUpgrade("ak")->moneyBuy = -3;
    LayerMissionInfo* briefing = openBriefing(3);
    host::SimulatedHost::clearMessages();

    // Boosts: the unpriced one is not sold; a count stored below zero shows empty, cannot be chosen, and a
    // purchase gives the whole number.
    ASSERT_TRUE(driver.tap(briefingPath("bootsBoard/bgitem1")));
    auto* boosts = dynamic_cast<LayerSelectBoost*>(runningScene()->getChildByName("LayerSelectBoost"));
    ASSERT_NE(boosts, nullptr);
    eng::ui::Widget* free = rowOf<DataBoots>(boosts->boostList, "boost_health");
    ASSERT_TRUE(tapNode(free->getChildByName("buyBtn")));
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 0);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1000);
    EXPECT_TRUE(eng::LogRecord::contains("boost_health"));
    eng::ui::Widget* rage = rowOf<DataBoots>(boosts->boostList, "boost_streng");
    EXPECT_EQ(textOf(rage, "numberTxt"), "");
    ASSERT_TRUE(tapNode(rage->getChildByName("image")));
    ASSERT_EQ(runningScene()->getChildByName("LayerSelectBoost"), boosts);
    ASSERT_TRUE(tapNode(rage->getChildByName("buyBtn")));
    EXPECT_EQ(SaveLoadData::loadItem("boost_streng", 0), 1);
    EXPECT_EQ(textOf(rage, "numberTxt"), "1");
    ASSERT_TRUE(tapNode(findBelow(boosts, "closeBtn")));
    EXPECT_TRUE(briefing->bootsSlots.count(0) == 1 && !briefing->bootsSlots.at(0));

    // Weapons: a stored level past the steps shows "Max"; a weapon without steps shows a full bar and
    // "Max"; a price below zero sells nothing.
    ASSERT_TRUE(driver.tap(briefingPath("weaponBoard/bgitem1")));
    auto* guns = dynamic_cast<LayerSelectWeapon*>(runningScene()->getChildByName("LayerSelectWeapon"));
    ASSERT_NE(guns, nullptr);
    for (const char* key : {"colt", "shotgun"}) {
        SCOPED_TRACE(key);
        eng::ui::Widget* row = rowOf<DataWeaponUpgrade>(guns->weaponList, key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(textOf(row->getChildByName("buyBtn"), "btnTxt"), "Max");
        EXPECT_EQ(dynamic_cast<eng::ui::LoadingBar*>(row->getChildByName("stateBar"))->getPercent(), 100.0f);
        EXPECT_FALSE(dynamic_cast<eng::ui::Widget*>(row->getChildByName("buyBtn"))->isEnabled());
    }
    EXPECT_EQ(textOf(rowOf<DataWeaponUpgrade>(guns->weaponList, "colt"), "damgeDefault"), "17");
    eng::ui::Widget* ak = rowOf<DataWeaponUpgrade>(guns->weaponList, "ak");
    const int money = SaveLoadData::loadTotalMoney(0);
    guns->buyCallBack(ak->getChildByName("buyBtn"), eng::ui::TouchEventType::ENDED);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), money);
    EXPECT_FALSE(SaveLoadData::canBuyWeapon("ak", false));
    ASSERT_TRUE(tapNode(findBelow(guns, "closeBtn")));

    // Bullets: the unpriced pack is not sold.
    ASSERT_TRUE(driver.tap(briefingPath("bulletBoard/image")));
    frames(21);
    ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/bulletBoard/item1/buyBtn"));
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 200);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 600);

    EXPECT_EQ(host::SimulatedHost::messages().size(), 0u);
}

// The offer shows the first pack of the kind that covers the shortfall, else the last of the kind; with no
// pack of the kind the designer's texts stay. Its buy button changes nothing.
TEST_F(LoadoutBriefingTest, TheOfferShowsThePackForTheShortfall) {
    struct Case {
        bool coins;
        int need;
        const char* amount;
        const char* price;
    };
    const Case cases[] = {{true, 3000, "12000", "$4.99"}, {true, 50000, "30000", "$9.99"},
                          {true, 2000, "2000", "$0.99"},  {false, 0, "10", "$1.99"},
                          {false, 11, "50", "$7.99"},     {false, 999, "50", "$7.99"}};
    bootTwoLevelsDone([] { SaveLoadData::saveTotalCoin(5); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.need);
        LayerNotEnoughCoin* offer = LayerNotEnoughCoin::create();
        offer->addToCurrentScene();
        if (c.coins) {
            offer->loadCoin(c.need);
        } else {
            offer->loadMoney(c.need);
        }
        EXPECT_EQ(offer->coinLabel->getString(), c.amount);
        EXPECT_EQ(textOf(offer->buyButton, "value"), c.price);
        frames(21);
        ASSERT_TRUE(tapNode(offer->buyButton));
        EXPECT_EQ(runningScene()->getChildByName("LayerNotEnoughCoin"), offer);
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 5);
        offer->removeFromParent();
    }
    // Coin packs only: a money request leaves the designer's texts.
    MyData* data = MyData::getInstance();
    for (std::size_t i = data->coinDefaults.size(); i-- > 0;) {
        if (data->coinDefaults.at(i)->type != "coin") data->coinDefaults.erase(i);
    }
    LayerNotEnoughCoin* offer = LayerNotEnoughCoin::create();
    offer->addToCurrentScene();
    offer->loadMoney(0);
    EXPECT_EQ(offer->coinLabel->getString(), "0");
    EXPECT_EQ(offer->shownPack, nullptr);

    // Close plays "out" (20 frames) and removes the pop-up after it; a second press adds nothing.
    frames(21);
    ASSERT_TRUE(tapNode(
        offer->getChildByName("layer_not_enough_coin")->getChildByName("Board")->getChildByName("closeBtn")));
    offer->closeBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
    frames(16);
    EXPECT_EQ(runningScene()->getChildByName("LayerNotEnoughCoin"), offer);
    frames(4);
    EXPECT_EQ(runningScene()->getChildByName("LayerNotEnoughCoin"), nullptr);
}

}  // namespace
