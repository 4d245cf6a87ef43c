// Set-up of the spin screen's tests: the level map's spin button, a scripted generator for the machine's
// draws, a press of the spin button in a known frame, and the reels' symbol places.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "screens/LayerSpin.h"
#include "screens/RKSlot.h"
#include "screens/RKSlotMachine.h"
#include "screens/shop_fixture.h"

namespace spintest {

// One reel turn of no pitch: the dropped draw, then a draw of 0 that ends the turning loop.
inline std::vector<int> stillReels() {
    return {7, 0, 7, 0, 7, 0};
}
// The draws of a spin that wins on symbol index i (k = i + 1).
inline std::vector<int> winningDraws(int index) {
    std::vector<int> draws = stillReels();
    draws.insert(draws.end(), {0, index});
    return draws;
}

class SpinFixture : public shoptest::ShopFixture {
protected:
    static constexpr const char* kControl = "LayerSpin/layer_spin/Board/control/";

    void TearDown() override {
        RKSlotMachine::setRandomSource(nullptr);
        queue.clear();  // the draws a run left unused are not the next run's
        ShopFixture::TearDown();
    }

    // The draws the machine takes next, in order; 0 once they run out.
    void script(const std::vector<int>& draws) {
        queue.insert(queue.end(), draws.begin(), draws.end());
        RKSlotMachine::setRandomSource([this] {
            if (queue.empty()) return 0;
            const int value = queue.front();
            queue.pop_front();
            return value;
        });
    }

    LayerSpin* openSpin() {
        driver.tap(mapPath("spinBtn"));
        frames(30);
        return runningChild<LayerSpin>();
    }

    // The spin button's touch begins, and ends in the next frame, which is the first one stepped after this
    // call (frame 1 of a listen that follows).
    void pressSpin() {
        eng::Node* button = eng::TestDriver::findNode(std::string(kControl) + "btn_spin");
        ASSERT_NE(button, nullptr);
        driver.touchBegan(eng::TestDriver::worldCentre(button));
        frames(1);
        driver.touchEnded(eng::TestDriver::worldCentre(button));
    }

    static bool buttonEnabled(const std::string& name) {
        auto* button =
            dynamic_cast<eng::ui::Widget*>(eng::TestDriver::findNode(std::string(kControl) + name));
        return button && button->isEnabled();
    }

    // The y of every symbol of the reel, by symbol index.
    static std::vector<float> placesOf(const RKSlot* reel) {
        std::vector<float> places;
        for (eng::Sprite* sprite : reel->items) places.push_back(sprite->getPositionY());
        return places;
    }

    // Whether the reel has settled with its target at 180 and every symbol on its own line of the grid.
    static ::testing::AssertionResult settledOn(const RKSlot* reel, int target) {
        if (!reel->isSettled()) return ::testing::AssertionFailure() << "not settled";
        if (reel->target != target) return ::testing::AssertionFailure() << "target " << reel->target;
        const std::vector<float> places = placesOf(reel);
        if (places.at(target) != 180)
            return ::testing::AssertionFailure() << "target at " << places.at(target);
        std::vector<int> lines;
        for (float y : places) {
            const int line = static_cast<int>(y) / 180;
            if (y != line * 180.0f) return ::testing::AssertionFailure() << "off the grid: " << y;
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        if (std::adjacent_find(lines.begin(), lines.end()) != lines.end())
            return ::testing::AssertionFailure() << "two symbols on one line";
        return ::testing::AssertionSuccess();
    }

    std::deque<int> queue;
};

}  // namespace spintest
