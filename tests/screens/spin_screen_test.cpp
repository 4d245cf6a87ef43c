// The spin screen: a spin with one money frame for frame (the money at the press, the ticks, the stop, the
// machine's handler, the prize of the drawn symbol and its pop-up), a lost spin, no money, the prize table,
// a prize never lost by closing the screen, a new spin while the reels settle, and a second opening.
#include <gtest/gtest.h>

#include "core/SaveLoadData.h"
#include "engine/designer/Timeline.h"
#include "engine/ui/ImageView.h"
#include "screens/spin_fixture.h"

namespace {

using hubtest::Heard;

class SpinScreenTest : public spintest::SpinFixture {
protected:
    static std::vector<Heard> without(const std::vector<Heard>& heard, const std::string& file) {
        std::vector<Heard> rest;
        for (const Heard& h : heard)
            if (h.file != file) rest.push_back(h);
        return rest;
    }
    static std::vector<int> framesOf(const std::vector<Heard>& heard, const std::string& file) {
        std::vector<int> found;
        for (const Heard& h : heard)
            if (h.file == file) found.push_back(h.frame);
        return found;
    }
    static std::string popupPicture(LayerSpin* spin) {
        eng::Node* popup = spin->getChildByName("slotWin");
        auto* item = popup ? dynamic_cast<eng::ui::ImageView*>(findBelow(popup, "itemWin")) : nullptr;
        return item ? item->getImage().getName() : "<no pop-up>";
    }
};

// Frame n after the press is t = n / 60 s: 0.5 s is frame 30, 4.0 s frame 240, 4.9 s frame 294, 8.1 s
// frame 486 and 10.1 s frame 606.
TEST_F(SpinScreenTest, AWinningSpinWithOneMoneyFrameForFrame) {
    bootToMap([] { SaveLoadData::saveTotalMoney(1); });
    LayerSpin* spin = openSpin();
    ASSERT_NE(spin, nullptr);
    script(spintest::winningDraws(8));  // symbol 9: five money
    host::SimulatedHost::clearMessages();
    pressSpin();
    std::vector<Heard> heard = listen(1);
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 0) << "taken at the press";
    EXPECT_EQ(mapMoney(), "0");
    EXPECT_EQ(SaveLoadData::loadAchievementCollect(3, 0), 1) << "spin_times";
    EXPECT_FALSE(buttonEnabled("btn_spin"));
    EXPECT_FALSE(buttonEnabled("closeBtn"));

    std::vector<Heard> rest = listen(292);  // to frame 293
    for (Heard& h : rest) h.frame += 1;
    EXPECT_FALSE(buttonEnabled("btn_spin"));
    heard.insert(heard.end(), rest.begin(), rest.end());
    rest = listen(1);  // frame 294: the machine's handler
    for (Heard& h : rest) h.frame += 293;
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_TRUE(buttonEnabled("btn_spin"));
    EXPECT_TRUE(buttonEnabled("closeBtn"));
    rest = listen(191);  // to frame 485
    for (Heard& h : rest) h.frame += 294;
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 0);
    EXPECT_EQ(spin->getChildByName("slotWin"), nullptr);
    rest = listen(121);  // to frame 606
    for (Heard& h : rest) h.frame += 485;
    heard.insert(heard.end(), rest.begin(), rest.end());
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 5);
    EXPECT_EQ(mapMoney(), "5");
    EXPECT_EQ(popupPicture(spin), "sm_item9.png");
    EXPECT_EQ(hostLines(), (std::vector<std::string>{"spin start", "win item 9"}));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(settledOn(RKSlotMachine::getInstance()->getSlot(n), 8));
    }

    std::vector<int> ticks;
    for (int frame = 36; frame <= 462; frame += 6) ticks.push_back(frame);
    EXPECT_EQ(framesOf(heard, "sfx/sounds_spin.mp3"), ticks) << "every 0.1 s from 0.5 s until 7.8 s";
    std::vector<Heard> events = without(without(heard, "sfx/sounds_spin.mp3"), "sfx/sounds_spin_out.mp3");
    EXPECT_EQ(events, (std::vector<Heard>{{1, "sfx/sound_click.mp3"},
                                          {240, "sfx/sounds_spin_done.mp3"},
                                          {486, "sfx/sounds_spin_win.mp3"},
                                          {606, "sfx/sounds_spin_win2.mp3"}}));
    // Each reel turns back once, after its stop at 4.8, 6.0 and 7.5 s.
    const std::vector<int> turns = framesOf(heard, "sfx/sounds_spin_out.mp3");
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_GE(turns[0], 288);
    EXPECT_GE(turns[1], 360);
    EXPECT_GE(turns[2], 450);
    EXPECT_TRUE(eng::LogRecord::contains("stop at 8"));

    // The pop-up opens with frames 0 to 20; OK closes it with 30 to 50 and removes it 0.5 s later.
    eng::Node* popup = spin->getChildByName("slotWin");
    ASSERT_NE(popup, nullptr);
    frames(30);
    ASSERT_TRUE(driver.tap("LayerSpin/slotWin/Board/okBtn"));
    frames(28);  // with the tap's frame after its end, 0.5 s less one frame
    EXPECT_NE(findBelow(spin, "okBtn"), nullptr);
    frames(1);
    EXPECT_EQ(spin->getChildByName("slotWin"), nullptr);
    EXPECT_EQ(spin->getChildren().size(), 1u) << "the pop-up is gone";

    // The next press has no money: the offer with the first money pack, and no sound.
    const std::size_t sounds = eng::AudioEngine::getCalls().size();
    SaveLoadData::saveTotalMoney(0);
    pressSpin();
    frames(1);
    eng::Node* offer = runningScene()->getChildByName("LayerNotEnoughCoin");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(textOf(offer, "lbCoin"), "10");
    EXPECT_EQ(eng::AudioEngine::getCalls().size(), sounds);
    EXPECT_TRUE(buttonEnabled("btn_spin"));
}

TEST_F(SpinScreenTest, ALostSpinPlaysTheFailSoundAndPaysNothing) {
    bootToMap([] {
        SaveLoadData::saveTotalMoney(2);
        SaveLoadData::saveTotalCoin(10);
    });
    ASSERT_NE(openSpin(), nullptr);
    std::vector<int> draws = spintest::stillReels();
    draws.insert(draws.end(), {1, 3, 4, 5});
    script(draws);
    host::SimulatedHost::clearMessages();
    pressSpin();
    std::vector<Heard> heard = listen(700);
    EXPECT_EQ(hostLines(), (std::vector<std::string>{"spin start", "win item 0"}));
    EXPECT_EQ(framesOf(heard, "sfx/sounds_spin_fail.mp3"), std::vector<int>{486});
    EXPECT_TRUE(framesOf(heard, "sfx/sounds_spin_win.mp3").empty());
    EXPECT_EQ(RKSlotMachine::getInstance()->winningSymbol, -1);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(settledOn(RKSlotMachine::getInstance()->getSlot(n), 2 + n));
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 1);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 10);
}

TEST_F(SpinScreenTest, EverySymbolPaysItsPrize) {
    bootToMap();
    struct Prize {
        int k;
        const char* item;
        int coins, money;
    };
    const Prize prizes[] = {{1, "boost_health", 0, 0}, {2, nullptr, 500, 0},    {3, "boost_streng", 0, 0},
                            {4, nullptr, 1000, 0},     {5, "boost_invi", 0, 0}, {6, "boost_car", 0, 0},
                            {7, "boost_fuel", 0, 0},   {8, nullptr, 1000, 0},   {9, nullptr, 0, 5},
                            {10, nullptr, 100, 0},     {11, nullptr, 2000, 0},  {0, nullptr, 0, 0},
                            {12, nullptr, 0, 0}};
    const char* items[] = {"boost_health", "boost_streng", "boost_invi", "boost_car", "boost_fuel"};
    for (const Prize& prize : prizes) {
        SCOPED_TRACE(prize.k);
        const int coins = SaveLoadData::loadTotalCoin(0), money = SaveLoadData::loadTotalMoney(0);
        std::map<std::string, int> counts;
        for (const char* item : items) counts[item] = SaveLoadData::loadItem(item, 0);
        LayerSpin::grantPrize(prize.k);
        EXPECT_EQ(SaveLoadData::loadTotalCoin(0), coins + prize.coins);
        EXPECT_EQ(SaveLoadData::loadTotalMoney(0), money + prize.money);
        for (const char* item : items)
            EXPECT_EQ(SaveLoadData::loadItem(item, 0),
                      counts[item] + (prize.item && std::string(prize.item) == item));
        EXPECT_EQ(mapCoins(), std::to_string(SaveLoadData::loadTotalCoin(0)));
    }
}

// A paid spin is never lost: the screen closed before its prize came grants the prize as it goes.
TEST_F(SpinScreenTest, ClosingTheScreenBeforeThePrizeStillGrantsIt) {
    struct Case {
        const char* what;
        int frames;  // after the press
        bool backKey;
    };
    const Case cases[] = {{"close button after the handler", 300, false},
                          {"back key while the reels run", 120, true},
                          {"back key after the stop", 250, true}};
    bootToMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveLoadData::saveTotalMoney(1);
        ASSERT_NE(openSpin(), nullptr);
        script(spintest::winningDraws(8));
        pressSpin();
        frames(c.frames);
        if (c.backKey) {
            driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
        } else {
            ASSERT_TRUE(driver.tap(std::string(kControl) + "closeBtn"));
            frames(31);
        }
        EXPECT_EQ(runningChild<LayerSpin>(), nullptr);
        EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 5);
        frames(600);
        EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 5) << "granted once";
        queue.clear();
    }
}

// A spin started while the last reels still settle shows and pays its own outcome; the earlier prize
// still comes with its own symbol.
TEST_F(SpinScreenTest, ANewSpinWhileTheReelsSettleStopsOnItsOwnTargets) {
    bootToMap([] { SaveLoadData::saveTotalMoney(2); });
    LayerSpin* spin = openSpin();
    ASSERT_NE(spin, nullptr);
    script(spintest::winningDraws(8));
    pressSpin();
    frames(300);  // 5.0 s: the buttons are back, reels 2 and 3 are still turning
    ASSERT_TRUE(buttonEnabled("btn_spin"));
    script(spintest::winningDraws(2));
    pressSpin();
    frames(185);  // the first prize (8.1 s after the first press)
    EXPECT_EQ(SaveLoadData::loadTotalMoney(0), 5);
    EXPECT_EQ(popupPicture(spin), "sm_item9.png");
    frames(500);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(settledOn(RKSlotMachine::getInstance()->getSlot(n), 2));
    }
    EXPECT_EQ(SaveLoadData::loadItem("boost_streng", 0), 1);
    EXPECT_EQ(popupPicture(spin), "sm_item3.png");
}

// The ticks follow the reels that turn: a spin started while the earlier one's ticks still run takes them
// over from its own reel start (one tick every 0.1 s, never two streams) and keeps them to its own 7.8 s,
// past the end of the earlier spin's ticks.
TEST_F(SpinScreenTest, ASecondSpinTicksOnItsOwnTimes) {
    bootToMap([] { SaveLoadData::saveTotalMoney(2); });
    ASSERT_NE(openSpin(), nullptr);
    script(spintest::winningDraws(8));
    pressSpin();
    frames(300);
    ASSERT_TRUE(buttonEnabled("btn_spin"));
    script(spintest::winningDraws(2));
    pressSpin();
    std::vector<int> ticks;
    for (int frame : framesOf(listen(700, "sfx/sounds_spin.mp3"), "sfx/sounds_spin.mp3"))
        if (frame >= 30) ticks.push_back(frame);
    std::vector<int> expected;
    for (int frame = 36; frame <= 462; frame += 6) expected.push_back(frame);
    EXPECT_EQ(ticks, expected);
}

TEST_F(SpinScreenTest, EveryOpeningHasThreeReelsOfElevenSymbols) {
    bootToMap();
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        LayerSpin* spin = openSpin();
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->getLocalZOrder(), 2);
        RKSlotMachine* machine = RKSlotMachine::getInstance();
        eng::Node* layer = eng::TestDriver::findNode(std::string(kControl) + "layer");
        EXPECT_EQ(machine->getParent(), layer);
        EXPECT_EQ(machine->symbolCount, 11);
        ASSERT_EQ(machine->slots.size(), 3u);
        EXPECT_EQ(machine->getChildren().size(), 3u) << "the earlier reels are gone";
        for (RKSlot* reel : machine->slots) {
            EXPECT_EQ(reel->items.size(), 11u);
            EXPECT_EQ(reel->root->getParent(), machine);
        }
        // Each reel is centred on its place.
        for (int n = 1; n <= 3; ++n) {
            eng::Node* place = eng::TestDriver::findNode(std::string(kControl) + "slot" + std::to_string(n));
            EXPECT_EQ(machine->getSlot(n)->root->getPosition(), place->getPosition() - eng::Vec2(75, 180));
        }
        spin->removeThis();
        EXPECT_EQ(machine->getParent(), nullptr);
        frames(1);
    }
}

}  // namespace
