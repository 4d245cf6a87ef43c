// The conversation box: conditions against the HUD's counters in a battle and none on the level map,
// shown-once and "keep", taps and buttons, rewards, tutorial records and their events.
#include <gtest/gtest.h>

#include "battle/Enemy.h"
#include "battle/NodeConversation.h"
#include "core/DataConversationDefault.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerSelectLevel.h"
#include "world_fixture.h"

namespace worldtest {
namespace {

using Properties = std::vector<std::pair<std::string, eng::Value>>;

// Drives the conversation box by hand: add() puts records into the shared MyData list, makeBox()
// builds the box, and setInfoConversation() hands it a list of keys from which it shows the first
// that qualifies. The box's game pointer decides the mode. With it, conditions are read against
// the HUD and rewards go to the battle; without it, conditions are skipped and coins and bullets
// go to the saved progress. Tests move on with tap() or press() and read the outcome through
// shownKey().
class ConversationTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        MyData::getInstance()->conversations.clear();
        hud->setCoin(0);
    }
    void TearDown() override {
        // The controller holds a plain link to the box, so it is cut before the box leaves the
        // scene and before the base class takes the battle down.
        if (game) game->conversation = nullptr;
        if (box) box->removeFromParent();
        box = nullptr;
        WorldFixture::TearDown();
    }
    // A record in the loaded conversation list.
    DataConversationDefault* add(const std::string& key, const std::string& text = "words") {
        auto* record = new DataConversationDefault();
        record->key = key;
        record->text = text;
        MyData::getInstance()->conversations.pushBack(record);
        // The list keeps its own reference after pushBack, so the creator's is given up here. The
        // returned pointer is good only while something else, such as the list, holds the record.
        record->release();
        return record;
    }
    // A box in the battle (with the controller) or on the level map (without), hidden as at its creation.
    NodeConversation* makeBox(bool inBattle) {
        box = NodeConversation::create();
        box->setVisible(false);
        if (inBattle) {
            box->game = game;
            game->conversation = box;
        }
        // The scene holds the box from here on; the fixture's pointer is only a way to reach it.
        runningScene()->addChild(box, 60, "NodeConversation");
        return box;
    }
    std::string shownKey() const {
        return box->currentRecord() ? box->currentRecord()->key : std::string("none");
    }
    eng::ui::Button* button(std::size_t i) const {
        return dynamic_cast<eng::ui::Button*>(box->buttonBoard->getChildren().at(i));
    }
    // Calls the button's handler directly, without a touch passing through the engine, so it works
    // even while the box is not yet visible.
    void press(std::size_t i) { box->btnCallBack(button(i), eng::ui::TouchEventType::ENDED); }
    // One tap on the box, delivered by the engine.
    void tap() {
        driver.tapAt(eng::Vec2(640, 100));
        frames(1);
    }
    NodeConversation* box = nullptr;
};

TEST_F(ConversationTest, InABattleTheFirstQualifyingRecordShowsAndATapGoesOnAfterIt) {
    add("k1")->shown = true;
    add("k2")->condition["wood"] = {">=", 3};
    add("k3");
    // k1 is out because it was already shown, and k2 because 2 >= 3 is false, which leaves k3.
    hud->items["wood"] = 2;
    makeBox(true);
    box->setInfoConversation({"k1", "k2", "k3"});
    EXPECT_EQ(shownKey(), "k3");
    EXPECT_TRUE(box->showing);
    EXPECT_FALSE(box->isVisible());  // until the frame's visibility step
    box->visiableNode();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(textOfNode(box->plainText, "plainText"), "words");
    EXPECT_TRUE(box->plainText->isVisible());
    EXPECT_FALSE(box->avatarHolder->isVisible());
    // A tap considers only what follows k3: the box closes and the zombies walk again.
    Enemy* z = keep(Enemy::create());
    z->hp = 10;
    z->setSprite(place("cos/enemy1.csb", 900));
    // The zombie stands idle, so the walking state after the tap can only come from the box
    // closing.
    z->idle();
    game->zombies.pushBack(z);
    tap();
    EXPECT_EQ(shownKey(), "none");
    EXPECT_FALSE(box->showing);
    EXPECT_EQ(z->state, ENEMY_STATE_WALK);
    box->visiableNode();
    EXPECT_FALSE(box->isVisible());
    game->zombies.clear();
}

TEST_F(ConversationTest, OnTheLevelMapConditionsDoNotApply) {
    add("k1")->shown = true;
    add("k2")->condition["wood"] = {">=", 3};
    add("k3");
    makeBox(false);
    box->setInfoConversation({"k1", "k2", "k3"});
    // k1 is still passed over, as the shown mark counts on the map too. k2 wins although its wood
    // condition is not met, because no condition is looked at here.
    EXPECT_EQ(shownKey(), "k2");
    // Unlike in a battle, the box is visible without a call to visiableNode().
    EXPECT_TRUE(box->isVisible());
}

TEST_F(ConversationTest, OperatorsAndAnUnknownOne) {
    // The values sit on the edge of each operator, such as 2 <= 2 against 2 <= 1. The last case is
    // the unknown one: 2 differs from 5, yet "!=" is not an operator the box knows, so the
    // condition counts as not met.
    struct Case {
        const char* op;
        int value;
        bool holds;
    };
    // Against a counter of 2.
    const Case cases[] = {{"<=", 2, true}, {"<=", 1, false}, {"=", 2, true},  {"=", 3, false},
                          {">=", 2, true}, {">=", 3, false}, {"<", 3, true},  {"<", 2, false},
                          {">", 1, true},  {">", 2, false},  {"!=", 5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(NodeConversation::conditionHolds(2, c.op, c.value), c.holds) << c.op;

    add("odd")->condition["wood"] = {"!=", 5};
    makeBox(true);
    box->setInfoConversation({"odd"});
    EXPECT_EQ(shownKey(), "none");
    // Without the controller the same box behaves as on the level map. That the record now appears
    // also proves the refused attempt did not mark it as shown.
    box->game = nullptr;
    box->setInfoConversation({"odd"});
    EXPECT_EQ(shownKey(), "odd");
}

TEST_F(ConversationTest, AnUncountedItemReadsZero) {
    // gold_key was never put into the HUD's items, and the missing counter reads as 0, so "= 0"
    // holds.
    add("none_yet")->condition["gold_key"] = {"=", 0};
    makeBox(true);
    box->setInfoConversation({"missing", "none_yet"});
    EXPECT_EQ(shownKey(), "none_yet");
    // The index counts positions in the list of keys handed in. "missing" has no record and is
    // skipped but still takes position 0.
    EXPECT_EQ(box->currentIndex(), 1u);
}

TEST_F(ConversationTest, ShownOnceUnlessKeptAndAgainAfterTheFileIsLoadedAgain) {
    add("once");
    add("always")->keep = true;
    makeBox(true);
    box->setInfoConversation({"once"});
    EXPECT_EQ(shownKey(), "once");
    // The first showing marked the record, so asking for it again finds nothing that qualifies and
    // the box closes.
    box->setInfoConversation({"once"});
    EXPECT_EQ(shownKey(), "none");
    box->setInfoConversation({"always"});
    EXPECT_EQ(shownKey(), "always");
    box->setInfoConversation({"always"});
    EXPECT_EQ(shownKey(), "always");

    // Loading the level's conversation file again shows its once-only records again.
    MyData::getInstance()->loadDataConversation("meno", "meno", 1);
    box->setInfoConversation({"c_intro"});
    EXPECT_EQ(shownKey(), "c_intro");
    // The reload brings in a fresh record with its shown mark unset. Without it the second request
    // would end in "none", as it did for "once".
    MyData::getInstance()->loadDataConversation("meno", "meno", 1);
    box->setInfoConversation({"c_intro"});
    EXPECT_EQ(shownKey(), "c_intro");
}

TEST_F(ConversationTest, ARecordWithButtonsIgnoresTapsAndItsButtonsPayAndMoveOn) {
    DataConversationDefault* offer = add("offer");
    // A button is a list of named properties: coin is paid out, next says whether the conversation
    // goes on, and x and y place the button on its board.
    offer->buttons["take"] = Properties{{"coin", eng::Value(100)},
                                        {"next", eng::Value(true)},
                                        {"x", eng::Value(40.0)},
                                        {"y", eng::Value(-20.0)}};
    add("after");
    makeBox(true);
    box->setInfoConversation({"offer", "after"});
    box->visiableNode();
    ASSERT_EQ(box->buttonBoard->getChildren().size(), 1u);
    EXPECT_FLOAT_EQ(button(0)->getPositionX(), 40);
    EXPECT_FLOAT_EQ(button(0)->getPositionY(), -20);
    tap();
    EXPECT_EQ(shownKey(), "offer");
    press(0);
    EXPECT_EQ(hud->coins, 100);
    EXPECT_EQ(shownKey(), "after");
    // The offer's button must be gone once "after" is up, since that record has none of its own.
    EXPECT_TRUE(box->buttonBoard->getChildren().empty());
}

TEST_F(ConversationTest, NextFalseClosesAndDropsTheRest) {
    // "after" would qualify, so only the false value of next can keep it from being shown.
    add("ask")->buttons["no"] = Properties{{"next", eng::Value(false)}};
    add("after");
    makeBox(true);
    box->setInfoConversation({"ask", "after"});
    press(0);
    EXPECT_EQ(shownKey(), "none");
    EXPECT_FALSE(box->showing);
}

TEST_F(ConversationTest, ItemMoneyBulletAndWeaponButtons) {
    // One press applies every property. Wood goes both to the HUD's counter and to the save, money
    // to the save, bullets to the HUD (200 + 50 = 250), and a weapon's name unlocks that weapon.
    add("gift")->buttons["take"] = Properties{{"wood", eng::Value(2)},
                                              {"money", eng::Value(3)},
                                              {"bullet", eng::Value(50)},
                                              {"laser", eng::Value(1)}};
    // Saved totals are read first and compared as differences, so the test does not depend on what
    // the save already holds.
    const int wood = SaveLoadData::loadItem("wood", 0);
    const int money = SaveLoadData::loadTotalMoney(0);
    hud->setNumberBullet(200);
    makeBox(true);
    box->setInfoConversation({"gift"});
    press(0);
    EXPECT_EQ(hud->items["wood"], 2);
    EXPECT_EQ(SaveLoadData::loadItem("wood", 0), wood + 2);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), money + 3);
    EXPECT_EQ(hud->bullets, 250);
    EXPECT_TRUE(SaveLoadData::canBuyWeapon("laser", false));
}

TEST_F(ConversationTest, OnTheLevelMapCoinsAndBulletsGoIntoTheSavedProgress) {
    add("gift")->buttons["take"] = Properties{{"coin", eng::Value(40)}, {"bullet", eng::Value(10)}};
    const int coins = SaveLoadData::loadTotalCoin(0);
    const int bullets = SaveLoadData::loadNumberBullet(0);
    makeBox(false);
    box->setInfoConversation({"gift"});
    press(0);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), coins + 40);
    EXPECT_EQ(SaveLoadData::loadNumberBullet(0), bullets + 10);
    // The fixture's HUD exists here as well, but without the controller the box must leave it
    // alone.
    EXPECT_EQ(hud->coins, 0);
}

TEST_F(ConversationTest, OnTheLevelMapTheMapsBalancesShowTheNewTotals) {
    LayerSelectLevel* map = LayerSelectLevel::create();
    ASSERT_NE(map, nullptr);
    runningScene()->addChild(map, 1, "LayerSelectLevel");
    ASSERT_NE(map->coinLabel, nullptr);
    ASSERT_NE(map->moneyLabel, nullptr);
    add("gift")->buttons["take"] = Properties{{"coin", eng::Value(40)}, {"money", eng::Value(2)}};
    makeBox(false);
    box->setInfoConversation({"gift"});
    press(0);
    // The labels are compared with the save read after the press, so they must have been refreshed
    // by the reward and not merely filled when the map was created.
    EXPECT_EQ(map->coinLabel->getString(), std::to_string(SaveLoadData::loadTotalCoin(0)));
    EXPECT_EQ(map->moneyLabel->getString(), std::to_string(SaveLoadData::loadTotalMoney(0)));
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 2);
    map->removeFromParent();
}

TEST_F(ConversationTest, ATutorialRecordSendsItsEventAndTheBoxGoesOnAtOnce) {
    // The record's key doubles as the event's name, and the text "tutorial_info" marks it as a
    // tutorial record. No frame runs before the count is checked, so the event must arrive inside
    // setInfoConversation().
    int heard = 0;
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    eng::EventListenerCustom* listener =
        events->addCustomEventListener("tut_controller_move", [&heard](eng::EventCustom*) { ++heard; });
    add("tut_controller_move", "tutorial_info");
    add("next_words");
    makeBox(true);
    box->setInfoConversation({"tut_controller_move", "next_words"});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(shownKey(), "next_words");

    // Alone in its list the box closes and is never seen.
    add("tut_alone", "tutorial_info");
    box->setInfoConversation({"tut_alone"});
    EXPECT_EQ(shownKey(), "none");
    EXPECT_FALSE(box->showing);
    // The listener captures the local counter by reference, so it has to go before the test
    // returns.
    events->removeEventListener(listener);
}

TEST_F(ConversationTest, AnAvatarRecordShowsItsAvatarAndGivesItBackAfterwards) {
    DataConversationDefault* talk = add("talk", "hello");
    talk->avatar = "cos/avatar_jack.csb";
    add("plain");
    makeBox(true);
    box->setInfoConversation({"talk", "plain"});
    ASSERT_TRUE(box->avatarHolder->isVisible());
    eng::Node* avatar = box->avatarHolder->getChildByName("cos/avatar_jack.csb");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(textOfNode(box->avatarText, "avatarText"), "hello");
    box->nextConversation();
    box->loadInfo();
    EXPECT_FALSE(box->avatarHolder->isVisible());
    // A stored count of 1 shows that the avatar's node went back to the factory's pool when the
    // next record was loaded.
    EXPECT_EQ(Factory::getInstance()->getStoreSize("cos/avatar_jack.csb"), 1u);
}

TEST_F(ConversationTest, TheShownRecordOutlivesAReloadOfTheFile) {
    add("offer")->buttons["take"] = Properties{{"coin", eng::Value(7)}, {"next", eng::Value(true)}};
    makeBox(true);
    box->setInfoConversation({"offer"});
    // Clearing drops the list's reference while the record is on screen. The box must hold its
    // own, because the press still reads the 7 coins from it.
    MyData::getInstance()->conversations.clear();
    press(0);
    EXPECT_EQ(hud->coins, 7);
    // next is true, but no key follows, so going on closes the box.
    EXPECT_EQ(shownKey(), "none");
}

}  // namespace
}  // namespace worldtest
