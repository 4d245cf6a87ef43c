// The shop's frame: the tab opened on entering (the stored one, boots on a first visit), the tab buttons
// storing their number, the coin bar opening the coin tab without storing it, panels built once and kept,
// the preview and the free-coin button by tab, the alert box, and closing with and without the save file.
#include <gtest/gtest.h>

#include "battle/Player.h"
#include "core/SaveLoadData.h"
#include "engine/ui/Layout.h"
#include "screens/shop_fixture.h"

namespace {

class ShopTabsTest : public shoptest::ShopFixture {
protected:
    static constexpr const char* kTop = "LayerShop/layer_shop/Board/topBoard/";

    // Which panels exist and which show, in the order character, coins, weapons, boots: '-' absent,
    // 'h' hidden, 'V' visible.
    static std::string panels(LayerShop* shop) {
        std::string look;
        // A fresh visit gives "h--V": the character panel built but hidden, coins and weapons not
        // built, boots showing.
        for (eng::Node* panel : {shop->characterPanel, shop->coinPanel, shop->weaponPanel, shop->bootsPanel})
            look += !panel ? '-' : panel->isVisible() ? 'V' : 'h';
        return look;
    }

    // The tab button whose "enable" mark shows, with every other one showing "disable".
    static std::string markedTab(LayerShop* shop) {
        // Names are joined, so two marked buttons give a string that matches no single name, and
        // no marked button gives "". Either way the caller's comparison fails.
        std::string marked;
        for (eng::Node* button : shop->tabButtons) {
            const bool enable = button->getChildByName("enable")->isVisible();
            const bool disable = button->getChildByName("disable")->isVisible();
            // A button showing both marks or neither is reported by name at once.
            if (enable == disable) return "inconsistent " + button->getName();
            if (enable) marked += button->getName();
        }
        return marked;
    }

    // An absent button and a hidden one both count as not showing.
    static bool freeCoinShows(LayerShop* shop) {
        eng::Node* freeCoin = shop->avatarNode->getChildByName("FreeCoin");
        return freeCoin && freeCoin->isVisible();
    }
};

TEST_F(ShopTabsTest, FirstVisitOpensTheBootsTabAfterBuildingTheCharacterTab) {
    bootToMap();
    LayerShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 4);
    EXPECT_EQ(shop->getName(), "LayerShop");
    // The character panel exists although its tab was never chosen.
    EXPECT_EQ(panels(shop), "h--V");
    EXPECT_EQ(markedTab(shop), "bootsBtn");
    EXPECT_TRUE(freeCoinShows(shop));
    ASSERT_NE(shop->player, nullptr);
    // The hero exists by now but stays hidden, as the boots tab shows the free-coin button in its
    // place.
    EXPECT_FALSE(shop->player->node->isVisible());
    // Falling back to boots does not store that tab's number, 4; only a tap on a tab button does.
    EXPECT_EQ(SaveLoadData::loadCurrentShop(0), 0);
    EXPECT_EQ(shopCoins(), "0");
}

TEST_F(ShopTabsTest, TabButtonsStoreTheirNumberAndPanelsAreBuiltOnce) {
    bootToMap();
    LayerShop* shop = openShop();
    ASSERT_NE(shop, nullptr);
    struct Step {
        const char* button;
        int stored;
        const char* panels;
        bool hero;
    };
    // Starting from "h--V", the first tap builds the weapons panel and hides boots, giving "h-Vh".
    // Once built, a panel only switches between 'h' and 'V'. The last step returns to weapons to
    // show that the panel is reused.
    const Step steps[] = {
        {"weaponBtn", 2, "h-Vh", true}, {"coinBtn", 1, "hVhh", false},  {"characterBtn", 3, "Vhhh", true},
        {"bootsBtn", 4, "hhhV", false}, {"weaponBtn", 2, "hhVh", true},
    };
    eng::Node* firstWeapons = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        int clicks = plays("sfx/sound_click.mp3");
        ASSERT_TRUE(driver.tap(std::string(kTop) + step.button));
        EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
        EXPECT_EQ(SaveLoadData::loadCurrentShop(0), step.stored);
        EXPECT_EQ(panels(shop), step.panels);
        EXPECT_EQ(markedTab(shop), step.button);
        EXPECT_EQ(shop->player->node->isVisible(), step.hero);
        // The hero and the free-coin button share the avatar area, so exactly one of them shows on
        // each tab.
        EXPECT_EQ(freeCoinShows(shop), !step.hero);
        // The first step opens weapons, so the pointer is taken there and compared on every later
        // step.
        if (!firstWeapons) firstWeapons = shop->weaponPanel;
        EXPECT_EQ(shop->weaponPanel, firstWeapons) << "a panel is built once a visit";
    }
    // Entering the shop again opens the stored tab (weapons).
    shop->removeThis();
    // The new shop starts with no panels of the old one: it builds the character panel and the
    // stored tab, leaving coins and boots absent.
    LayerShop* again = openShop();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(panels(again), "h-V-");
    EXPECT_EQ(markedTab(again), "weaponBtn");
}

TEST_F(ShopTabsTest, StoredTabNumbersOpenTheirTabOthersTheBoots) {
    // Tab 3 gives "V---" because the panel built on every entry is the one opened. 7 and -1 lie
    // outside 1 to 4 and fall back to boots.
    const std::pair<int, const char*> cases[] = {{1, "hV--"}, {2, "h-V-"}, {3, "V---"},
                                                 {4, "h--V"}, {7, "h--V"}, {-1, "h--V"}};
    bootToMap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Stored before opening, since the shop reads the number on entering.
        SaveLoadData::saveCurrentShop(c.first);
        LayerShop* shop = openShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(panels(shop), std::string(c.second));
        // The next pass opens the shop from the map again, so this one has to go first.
        shop->removeThis();
        frames(1);
    }
}

TEST_F(ShopTabsTest, CoinBarShowsTheStoredTabFirstThenTheCoinTabWithoutStoringIt) {
    bootToMap([] { SaveLoadData::saveCurrentShop(2); });
    for (const char* bar : {"bar_coin/coinBtn", "bar_dollar/moneyBtn"}) {
        SCOPED_TRACE(bar);
        LayerShop* shop = openShop(bar);
        ASSERT_NE(shop, nullptr);
        // The stored number 2 builds weapons first, then the coin tab opens over it and hides it.
        // Boots is not built at all.
        EXPECT_EQ(panels(shop), "hVh-");
        EXPECT_NE(shop->weaponPanel, nullptr) << "the stored tab was opened on entering";
        EXPECT_EQ(markedTab(shop), "coinBtn");
        // The coinBtn tab inside the shop would have stored 1 here; coming in through a balance
        // bar keeps 2.
        EXPECT_EQ(SaveLoadData::loadCurrentShop(0), 2);
        shop->removeThis();
        frames(1);
    }
}

TEST_F(ShopTabsTest, CloseWritesTheSaveFileTheBackKeyDoesNot) {
    bootToMap();
    ASSERT_NE(openShop(), nullptr);
    ASSERT_TRUE(driver.tap(std::string(kTop) + "coinBtn"));
    // The tab number and these coins are held in memory until the save file is written, so what a
    // new process loads shows whether closing wrote them.
    SaveLoadData::saveTotalCoin(777);
    driver.keyTap(eng::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(runningChild<LayerShop>(), nullptr);
    newProcess();
    SaveLoadData::LoadAll();
    EXPECT_EQ(SaveLoadData::loadCurrentShop(0), 0) << "the back key writes nothing";
    // Starts the second half from the file again, so nothing left in memory by the first half can
    // make it pass.
    newProcess();
    bootToMap();
    ASSERT_NE(openShop(), nullptr);
    ASSERT_TRUE(driver.tap(std::string(kTop) + "coinBtn"));
    SaveLoadData::saveTotalCoin(777);
    int clicks = plays("sfx/sound_click.mp3");
    ASSERT_TRUE(driver.tap("LayerShop/layer_shop/Board/closeBtn"));
    EXPECT_EQ(plays("sfx/sound_click.mp3"), clicks + 1);
    EXPECT_EQ(runningChild<LayerShop>(), nullptr);
    newProcess();
    SaveLoadData::LoadAll();
    // The same tap and the same coins as before, but the close button wrote them: tab 1 and 777
    // coins survive the new process.
    EXPECT_EQ(SaveLoadData::loadCurrentShop(0), 1);
    EXPECT_EQ(SaveLoadData::loadTotalCoin(0), 777);
}

TEST_F(ShopTabsTest, TwoAlertsReuseOneBoxSizedToTheLastText) {
    bootToMap();
    LayerShop* shop = openShop();
    shop->alert("short");
    // 11 frames end just before the 0.2 s delay is over, and the 2 more below pass it.
    frames(11);
    EXPECT_EQ(shop->getChildByName("alertNode"), nullptr) << "the box waits 0.2 s";
    frames(2);
    eng::Node* box = shop->getChildByName("alertNode");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 10);
    // Sent while the first box is still up, the case in which a second box could appear.
    shop->alert("a much longer second text");
    frames(13);
    EXPECT_EQ(countNamed(shop, "alertNode"), 1);
    // Searched from the box found after the first alert, so the new text must have gone into that
    // same node.
    auto* label = dynamic_cast<eng::ui::Text*>(findBelow(box, "lbText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "a much longer second text");
    eng::Node* panel = box->getChildByName("panel");
    // The panel is the label plus 100 in width and 30 in height, so a 300 by 40 label needs a 400
    // by 70 panel. A size kept from "short" would fail here.
    EXPECT_FLOAT_EQ(panel->getContentSize().width, label->getContentSize().width + 100);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, label->getContentSize().height + 30);
}

}  // namespace
