// Set-up of the briefing and loadout tests: a whole game booted with two levels done (the level map lets
// level 3 be tapped), and helpers to reach the briefing's slots and the pickers' rows by touch.
#pragma once

#include <string>

#include "battle/Level.h"
#include "core/SaveLoadData.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/ListView.h"
#include "screens/LayerMissionInfo.h"
#include "screens/hub_fixture.h"

namespace loadouttest {

class LoadoutFixture : public hubtest::HubFixture {
protected:
    static constexpr const char* kBriefing = "LayerMissionInfo/layer_mission_info/Board";

    // Two levels done and the new level's path already shown: the map takes level taps at once.
    template <class Fill>
    void bootTwoLevelsDone(Fill fill) {
        bootWith([&fill] {
            SaveLoadData::saveTotalLevelComplete(2);
            SaveLoadData::saveNewLevelComplete(false);
            fill();
        });
    }

    // The level map, then a tap on level 3: its briefing.
    LayerMissionInfo* briefingOfLevel3() {
        openMap();
        if (!driver.tap(levelPath(3, "arrow_S"))) return nullptr;
        return dynamic_cast<LayerMissionInfo*>(runningScene()->getChildByName("LayerMissionInfo"));
    }

    // A briefing from the map's side (owning its level), added to the running scene.
    LayerMissionInfo* openBriefing(int levelId) {
        LayerMissionInfo* briefing = LayerMissionInfo::create();
        briefing->inBattle = false;
        briefing->loadInfo(Level::create(levelId));
        briefing->addToCurrentScene();
        return briefing;
    }

    static std::string briefingPath(const std::string& rest) { return std::string(kBriefing) + "/" + rest; }

    // Taps the node at its world centre; false when it is missing.
    bool tapNode(eng::Node* node) {
        if (!node) return false;
        driver.tapAt(eng::TestDriver::worldCentre(node));
        return true;
    }

    // The row of a picker's list whose user object is the record of that key.
    template <class Record>
    static eng::ui::Widget* rowOf(eng::ui::ListView* list, const std::string& key) {
        if (!list) return nullptr;
        for (eng::ui::Widget* row : list->getItems()) {
            auto* record = dynamic_cast<Record*>(row->getUserObject());
            if (record && record->key == key) return row;
        }
        return nullptr;
    }
};

}  // namespace loadouttest
