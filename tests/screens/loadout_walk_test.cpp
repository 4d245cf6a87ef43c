// The briefing reached from the level map by touch: the mission board of level 3, a gun slot through the
// weapon picker (unlock, buy, upgrade to "Max", choose), boosts and bullets bought and chosen, go into the
// battle with the loadout, and the save file afterwards.
#include <gtest/gtest.h>

#include "battle/LayerGamePlay.h"
#include "battle/MainGame.h"
#include "battle/Missions.h"
#include "battle/Player.h"
#include "battle/Weapon.h"
#include "core/DataBoots.h"
#include "core/DataWeaponUpgrade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "screens/LayerBuyBullet.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/loadout_fixture.h"

namespace {

class LoadoutWalkTest : public loadouttest::LoadoutFixture {
protected:
    LayerSelectWeapon* picker() {
        return dynamic_cast<LayerSelectWeapon*>(runningScene()->getChildByName("LayerSelectWeapon"));
    }
    LayerSelectBoost* boostPicker() {
        return dynamic_cast<LayerSelectBoost*>(runningScene()->getChildByName("LayerSelectBoost"));
    }
    LayerNotEnoughCoin* offer() {
        return dynamic_cast<LayerNotEnoughCoin*>(runningScene()->getChildByName("LayerNotEnoughCoin"));
    }
    // Closes the offer with its button and waits out its "out" clip.
    void closeOffer() {
        ASSERT_NE(offer(), nullptr);
        frames(21);  // its "in" clip brings the board up
        ASSERT_TRUE(tapNode(findBelow(offer(), "closeBtn")));
        frames(25);
        ASSERT_EQ(offer(), nullptr);
    }
    eng::ui::ImageView* slot(const std::string& board, int k) {
        return dynamic_cast<eng::ui::ImageView*>(
            eng::TestDriver::findNode(briefingPath(board + "/item" + std::to_string(k))));
    }
};

TEST_F(LoadoutWalkTest, Level3sBoardListsItsMissionsWithTheStarsWonAndItsRecommendations) {
    bootTwoLevelsDone([] { SaveLoadData::saveReward("3", "s", true); });
    LayerMissionInfo* briefing = briefingOfLevel3();
    ASSERT_NE(briefing, nullptr);
    EXPECT_EQ(briefing->getLocalZOrder(), 3);
    EXPECT_FALSE(briefing->inBattle);
    ASSERT_NE(briefing->level, nullptr);
    EXPECT_EQ(briefing->level->levelId, 3);

    eng::Node* board = briefing->missionBoard;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(textOf(board, "mission_title"), "The Butcher's yard");
    struct Row {
        const char* text;
        bool star;
    };
    const Row expected[] = {{"Protect the House", false},
                            {"Don't let 2 zombies in house", true},
                            {"Survive longer than 60 seconds", false}};
    std::vector<eng::Node*> rows;
    for (eng::Node* child : board->getChildren()) {
        if (child->getChildByName("missionText")) rows.push_back(child);
    }
    ASSERT_EQ(rows.size(), 3u) << "a copy per mission, the template removed";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(textOf(rows[i], "missionText"), expected[i].text);
        EXPECT_EQ(rows[i]->getChildByName("star_on")->isVisible(), expected[i].star);
        EXPECT_EQ(rows[i]->getChildByName("star_off")->isVisible(), !expected[i].star);
        if (i > 0) {
            EXPECT_FLOAT_EQ(rows[i - 1]->getPositionY() - rows[i]->getPositionY(), 90.0f);
        }
    }

    auto* list = dynamic_cast<eng::ui::ListView*>(findBelow(briefing->recommendBoard, "list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(textOf(list->getItem(0), "note"), "A shotgun stops a brute");
    EXPECT_EQ(textOf(list->getItem(1), "note"), "A shield gets you past the boss");

    // The loadout of a first run: colt and shotgun, the katana, no boost; the bullet stock's floor.
    EXPECT_TRUE(slot("weaponBoard", 1)->isVisible());
    EXPECT_EQ(slot("weaponBoard", 1)->getImage().getName(), "icon_colt.png");
    EXPECT_EQ(slot("weaponBoard", 2)->getImage().getName(), "icon_shotgun.png");
    EXPECT_EQ(briefing->meleeWeapons.size(), 1u);
    EXPECT_TRUE(briefing->bootsSlots.empty());
    EXPECT_EQ(briefing->bulletLabel->getString(), "200");
    EXPECT_EQ(host::SimulatedHost::countMessages("loadAdmobInters"), 1u);

    // A recommendation opens the shop; bullets bought there show on the briefing at the next frame.
    ASSERT_TRUE(tapNode(list->getItem(0)->getChildByName("btn")));
    EXPECT_NE(runningScene()->getChildByName("LayerShop"), nullptr);
    SaveLoadData::saveNumberBullet(700);
    frames(1);
    EXPECT_EQ(briefing->bulletLabel->getString(), "700");
}

TEST_F(LoadoutWalkTest, GunSlotUnlockBuyUpgradeToMaxAndChooseMovesTheGun) {
    bootTwoLevelsDone([] {
        SaveLoadData::saveTotalMoney(5);  // the AK's unlock price exactly
        SaveLoadData::saveTotalCoin(4000 + 800 + 1600 + 1100);
    });
    LayerMissionInfo* briefing = briefingOfLevel3();
    ASSERT_NE(briefing, nullptr);
    ASSERT_TRUE(driver.tap(briefingPath("weaponBoard/bgitem2")));
    EXPECT_EQ(indexRangeWeapon, 1);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->mode, 1);
    EXPECT_EQ(picker()->getLocalZOrder(), 4);
    // Guns only, the slot's gun highlighted.
    for (eng::ui::Widget* row : picker()->weaponList->getItems()) {
        auto* weapon = dynamic_cast<DataWeaponUpgrade*>(row->getUserObject());
        ASSERT_NE(weapon, nullptr);
        EXPECT_NE(weapon->key, "katana");
        EXPECT_NE(weapon->key, "mace");
        EXPECT_EQ(shownBelow(row, "bg_selected"), weapon->key == "shotgun") << weapon->key;
    }
    eng::ui::Widget* ak = rowOf<DataWeaponUpgrade>(picker()->weaponList, "ak");
    ASSERT_NE(ak, nullptr);
    auto* button = dynamic_cast<eng::ui::Button*>(ak->getChildByName("buyBtn"));
    EXPECT_EQ(textOf(button, "btnTxt"), "Unlock");
    EXPECT_EQ(textOf(ak, "price"), "5");

    // A tap on the row of a weapon not owned chooses nothing.
    ASSERT_TRUE(tapNode(ak->getChildByName("name")));
    ASSERT_NE(picker(), nullptr);

    // Unlock with money exactly equal to the price: 0 left.
    ASSERT_TRUE(tapNode(button));
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 0);
    EXPECT_TRUE(SaveLoadData::canBuyWeapon("ak", false));
    EXPECT_EQ(picker()->moneyLabel->getString(), "0");
    EXPECT_EQ(textOf(button, "btnTxt"), "Buy");
    EXPECT_EQ(textOf(ak, "price"), "4000");
    EXPECT_EQ(plays("sfx/buy_success_2.mp3"), 1);

    // Buy: coins down, the stock up by the gun's 30 bullets (from the floor of 200), the briefing follows.
    ASSERT_TRUE(tapNode(button));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 3500);
    EXPECT_TRUE(SaveLoadData::isBuyWeapon("ak", false));
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 230);
    EXPECT_EQ(briefing->bulletLabel->getString(), "230");
    EXPECT_EQ(textOf(button, "btnTxt"), "Upgrade");
    EXPECT_EQ(textOf(ak, "price"), "800");
    EXPECT_EQ(textOf(ak, "damgeUpgrade"), "1");
    EXPECT_FALSE(shownBelow(ak, "lock"));

    // Two upgrades, then the last one is short of 2100 coins: the offer shows the 12 000 pack.
    ASSERT_TRUE(tapNode(button));
    ASSERT_TRUE(tapNode(button));
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), 2);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 1100);
    EXPECT_EQ(textOf(ak, "damgeDefault"), "13");  // 10 + the whole part of 3
    EXPECT_EQ(dynamic_cast<eng::ui::LoadingBar*>(ak->getChildByName("stateBar"))->getPercent(), 66.0f);
    ASSERT_TRUE(tapNode(button));
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->getLocalZOrder(), 10);
    EXPECT_EQ(offer()->coinLabel->getString(), "12000");
    EXPECT_EQ(textOf(offer()->buyButton, "value"), "$4.99");
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), 2);
    closeOffer();

    // With the coins: the last step turns the button to "Max", disabled, with an empty price.
    SaveLoadData::saveTotalCoin(3200);
    ASSERT_TRUE(tapNode(button));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 0);
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), 3);
    EXPECT_EQ(textOf(button, "btnTxt"), "Max");
    EXPECT_EQ(textOf(ak, "price"), "");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(shownBelow(ak, "Image_1"));
    EXPECT_FALSE(shownBelow(ak, "damgeUpgrade"));
    EXPECT_EQ(textOf(ak, "damgeDefault"), "15");
    picker()->buyCallBack(button, eng::ui::TouchEventType::ENDED);  // at "Max": nothing
    EXPECT_EQ(SaveLoadData::loadLevelUpgradeWeapon("ak", 0), 3);

    // Choose: slot 2 shows the AK.
    ASSERT_TRUE(tapNode(ak->getChildByName("name")));
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(briefing->gunSlots.at(1)->key, "ak");
    EXPECT_EQ(slot("weaponBoard", 2)->getImage().getName(), "icon_ak.png");

    // The colt chosen for the third slot leaves the first one empty.
    ASSERT_TRUE(driver.tap(briefingPath("weaponBoard/bgitem3")));
    ASSERT_NE(picker(), nullptr);
    ASSERT_TRUE(tapNode(rowOf<DataWeaponUpgrade>(picker()->weaponList, "colt")->getChildByName("name")));
    EXPECT_FALSE(slot("weaponBoard", 1)->isVisible());
    EXPECT_TRUE(slot("weaponBoard", 3)->isVisible());
    EXPECT_EQ(briefing->gunSlots.count(0), 0u);
    briefing->saveWeapon();
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, ""), "0,null,1,ak,2,colt");

    // The close button leaves a slot as it was.
    ASSERT_TRUE(driver.tap(briefingPath("weaponBoard/bgitem2")));
    ASSERT_TRUE(tapNode(findBelow(picker(), "closeBtn")));
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(briefing->gunSlots.at(1)->key, "ak");
}

TEST_F(LoadoutWalkTest, BoostsAndBulletsAreBoughtAndChosenThenGoPlaysWithTheLoadoutAndSavesIt) {
    bootTwoLevelsDone([] { SaveLoadData::saveTotalCoin(100); });
    LayerMissionInfo* briefing = briefingOfLevel3();
    ASSERT_NE(briefing, nullptr);

    // A boost slot: the picker lists the five boost items, none owned.
    ASSERT_TRUE(driver.tap(briefingPath("bootsBoard/bgitem1")));
    EXPECT_EQ(indexBoots, 0);
    ASSERT_NE(boostPicker(), nullptr);
    EXPECT_EQ(boostPicker()->boostList->getItems().size(), 5u);
    eng::ui::Widget* aid = rowOf<DataBoots>(boostPicker()->boostList, "boost_health");
    ASSERT_NE(aid, nullptr);
    EXPECT_EQ(textOf(aid, "numberTxt"), "");
    EXPECT_EQ(textOf(aid, "price"), "300");
    // Not owned: choosing does nothing.
    ASSERT_TRUE(tapNode(aid->getChildByName("image")));
    ASSERT_NE(boostPicker(), nullptr);
    // Short of 200 coins: the offer shows the first coin pack; nothing changes.
    ASSERT_TRUE(tapNode(aid->getChildByName("buyBtn")));
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->coinLabel->getString(), "2000");
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 100);
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 0);
    closeOffer();
    // Enough coins: bought, the row and the map's label follow.
    SaveLoadData::saveTotalCoin(650);
    ASSERT_TRUE(tapNode(aid->getChildByName("buyBtn")));
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 350);
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 1);
    EXPECT_EQ(textOf(aid, "numberTxt"), "1");
    EXPECT_EQ(boostPicker()->coinLabel->getString(), "350");
    EXPECT_EQ(runningChild<LayerSelectLevel>()->coinLabel->getString(), "350");
    // The map's back key closes the picker without a choice; the slot stays as it was.
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(boostPicker(), nullptr);
    ASSERT_EQ(runningScene()->getChildByName("LayerMissionInfo"), briefing);
    EXPECT_FALSE(briefing->bootsSlots.at(0));
    ASSERT_TRUE(driver.tap(briefingPath("bootsBoard/bgitem1")));
    aid = rowOf<DataBoots>(boostPicker()->boostList, "boost_health");
    EXPECT_EQ(textOf(aid, "numberTxt"), "1");
    // Choose it.
    ASSERT_TRUE(tapNode(aid));
    EXPECT_EQ(boostPicker(), nullptr);
    ASSERT_EQ(briefing->bootsSlots.size(), 1u);
    EXPECT_EQ(briefing->bootsSlots.at(0)->key, "boost_health");
    EXPECT_TRUE(findBelow(briefing->bootsBoard, "item1")->isVisible());

    // Bullets: one pack of 100 for 50 coins; the pop-up's label follows, the briefing's on close.
    ASSERT_TRUE(driver.tap(briefingPath("bulletBoard/image")));
    auto* packs = dynamic_cast<LayerBuyBullet*>(runningScene()->getChildByName("LayerBuyBullet"));
    ASSERT_NE(packs, nullptr);
    EXPECT_EQ(packs->bulletLabel->getString(), "200");
    frames(21);  // its "in" clip brings the board up
    ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/bulletBoard/item1/buyBtn"));
    EXPECT_EQ(packs->bulletLabel->getString(), "300");
    EXPECT_EQ(packs->coinLabel->getString(), "300");
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 300);
    // The second pack costs 200 of the 300 coins left; then 100 are short of 200.
    ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/bulletBoard/item2/buyBtn"));
    EXPECT_EQ(packs->bulletLabel->getString(), "800");
    ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/bulletBoard/item2/buyBtn"));
    EXPECT_NE(offer(), nullptr);
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 800);
    closeOffer();
    briefing->bulletLabel->setString("stale");
    ASSERT_TRUE(driver.tap("LayerBuyBullet/layer_buy_bullet/Board/closeBtn"));
    EXPECT_EQ(briefing->bulletLabel->getString(), "800");
    frames(25);
    EXPECT_EQ(runningScene()->getChildByName("LayerBuyBullet"), nullptr);

    // The melee slot lists the melee weapons only; the katana chosen again.
    ASSERT_TRUE(tapNode(briefing->meleeBoard));
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->mode, 2);
    EXPECT_EQ(picker()->weaponList->getItems().size(), 2u);
    ASSERT_TRUE(tapNode(rowOf<DataWeaponUpgrade>(picker()->weaponList, "katana")->getChildByName("name")));
    EXPECT_EQ(picker(), nullptr);

    // Go: the battle scene runs with the hero holding the loadout.
    ASSERT_TRUE(driver.tap(briefingPath("goBtn")));
    frames(30);
    auto* battle = runningChild<LayerGamePlay>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(runningScene()->getChildByName("LayerGamePlay"), battle);
    ASSERT_NE(battle->game, nullptr);
    ASSERT_NE(battle->game->player, nullptr);
    std::vector<std::string> guns, melees;
    for (Weapon* weapon : battle->game->player->guns) guns.push_back(weapon->key);
    for (Weapon* weapon : battle->game->player->melees) melees.push_back(weapon->key);
    EXPECT_EQ(guns, (std::vector<std::string>{"colt", "shotgun"}));
    EXPECT_EQ(melees, (std::vector<std::string>{"katana"}));
    EXPECT_EQ(battle->game->level->levelId, 3);

    // The save file holds the slot texts and the balances.
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(1, "?"), "0,colt,1,shotgun");
    EXPECT_EQ(SaveLoadData::loadWeaponSelected(2, "?"), "0,katana");
    EXPECT_EQ(SaveLoadData::loadBoostSelected("?"), "0,boost_health");
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 100);
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), 800);
    EXPECT_EQ(SaveLoadData::loadItem("boost_health", 0), 1);
}

}  // namespace
