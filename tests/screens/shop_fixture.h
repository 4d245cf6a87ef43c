// Set-up of the shop's and the spin screen's tests: a booted game on the level map, the shop or the spin
// screen opened by their map buttons, and helpers to reach rows in the shop's lists and read their labels.
#pragma once

#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "screens/LayerShop.h"
#include "screens/hub_fixture.h"

namespace shoptest {

class ShopFixture : public hubtest::HubFixture {
protected:
    // Boots with the progress the callback stores (two levels done, the new level's path already shown)
    // and opens the level map.
    template <class Fill>
    LayerSelectLevel* bootToMap(Fill fill, float frameWidth = 0, float frameHeight = 0) {
        bootWith(
            [&fill] {
                SaveLoadData::saveTotalLevelComplete(2);
                SaveLoadData::saveNewLevelComplete(false);
                fill();
            },
            frameWidth, frameHeight);
        return openMap();
    }

    LayerSelectLevel* bootToMap() {
        return bootToMap([] {});
    }

    // The map's shop button; returns the shop.
    LayerShop* openShop(const std::string& button = "shopBtn") {
        driver.tap(mapPath(button));
        return runningChild<LayerShop>();
    }

    static LayerShop* shop() { return runningChild<LayerShop>(); }

    // The tab panel's list, or none.
    static eng::ui::ListView* listOf(eng::Node* panel) {
        return panel ? dynamic_cast<eng::ui::ListView*>(panel->getChildByName("list")) : nullptr;
    }

    // Scrolls the row into its list's view when it is in one, then taps the node at its centre.
    void tapInRow(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        for (eng::Node* up = node; up; up = up->getParent()) {
            auto* list =
                dynamic_cast<eng::ui::ListView*>(up->getParent() ? up->getParent()->getParent() : nullptr);
            auto* row = dynamic_cast<eng::ui::Widget*>(up);
            if (list && row && list->getIndex(row) >= 0) {
                list->jumpToItem(list->getIndex(row), eng::Vec2(0, 1), eng::Vec2(0, 1));
                break;
            }
        }
        driver.tapAt(eng::TestDriver::worldCentre(node));
    }

    // The row of the list whose user object is the record of that key (the n-th such row, from 0).
    template <class Record>
    static eng::ui::Widget* rowOf(eng::Node* panel, const std::string& key, int n = 0) {
        eng::ui::ListView* list = listOf(panel);
        if (!list) return nullptr;
        for (eng::ui::Widget* row : list->getItems()) {
            auto* record = dynamic_cast<Record*>(row->getUserObject());
            if (record && record->key == key && n-- == 0) return row;
        }
        return nullptr;
    }

    // The host-log lines ("myLog") sent since the host's record was last cleared, oldest first.
    static std::vector<std::string> hostLines() {
        std::vector<std::string> lines;
        for (const auto& message : host::SimulatedHost::messages()) {
            if (message.name != "myLog") continue;
            eng::ValueMap params = message.params.asValueMap();
            lines.push_back(params["logMessage"].asString());
        }
        return lines;
    }

    static std::string shopCoins() { return textAt("LayerShop/layer_shop/Board/topBoard/bar_coin/coinLb"); }
    static std::string shopMoney() {
        return textAt("LayerShop/layer_shop/Board/topBoard/bar_dollar/moneyLb");
    }
    static std::string mapCoins() { return textAt(mapPath("bar_coin/coinLb")); }
    static std::string mapMoney() { return textAt(mapPath("bar_dollar/moneyLb")); }
};

}  // namespace shoptest
