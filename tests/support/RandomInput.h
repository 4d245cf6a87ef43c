// Random input for soak runs: touches held and let go at random design points, on the battle's controls and
// on the buttons shown in the running scene; key taps (the back key most often); and host replies, well
// formed or not, scheduled at random frames. It has a generator of its own, seeded per run, so that its
// choices draw nothing from rand() or the engine's random engine, which the game uses.
//
// Header only: the support folder is linked into every test program, and this one needs the battle's and
// the host's libraries, which only the whole-game programs link.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "battle/ControlNode.h"
#include "battle/LayerGamePlay.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "host/SimulatedHost.h"

namespace testsupport {

class RandomInput {
public:
    explicit RandomInput(unsigned int seed) : random(seed) {}

    // Queues this frame's input; call once after every frame the driver steps.
    void step(eng::TestDriver& driver) {
        for (int id = 0; id < kFingers; ++id) {
            Finger& finger = fingers[id];
            if (!finger.down) continue;
            if (--finger.framesLeft <= 0) {
                driver.touchEnded(finger.point, kFirstTouchId + id);
                finger.down = false;
            } else if (roll(1000) < moveChance) {
                finger.point = finger.point + eng::Vec2(rollFloat(-40, 40), rollFloat(-40, 40));
                driver.touchMoved(finger.point, kFirstTouchId + id);
            }
        }
        if (roll(1000) < touchChance) {
            const int id = roll(kFingers);
            Finger& finger = fingers[id];
            if (!finger.down) {
                finger.down = true;
                finger.point = pickPoint();
                // Mostly taps; holds of up to four seconds on the controls (walking, firing) and now and then
                // elsewhere.
                finger.framesLeft = onControl || roll(4) == 0 ? 1 + roll(240) : 1 + roll(6);
                driver.touchBegan(finger.point, kFirstTouchId + id);
                ++touches;
            }
        }
        if (roll(1000) < keyChance) pickKey(driver);
        if (roll(1000) < replyChance) pickReply();
    }

    // Lets every held touch go (queued for the next frame).
    void releaseAll(eng::TestDriver& driver) {
        for (int id = 0; id < kFingers; ++id) {
            if (!fingers[id].down) continue;
            driver.touchEnded(fingers[id].point, kFirstTouchId + id);
            fingers[id].down = false;
        }
    }

    // What was sent so far.
    int touches = 0;
    int keys = 0;
    int backKeys = 0;
    int replies = 0;

    // Chances per frame, out of 1000.
    int touchChance = 80;
    int moveChance = 60;
    int keyChance = 5;
    int replyChance = 6;

private:
    static constexpr int kFingers = 3;
    // Clear of the ids the game's own scripted players use.
    static constexpr int kFirstTouchId = 20;
    struct Finger {
        bool down = false;
        eng::Vec2 point;
        int framesLeft = 0;
    };

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    float rollFloat(float from, float to) { return std::uniform_real_distribution<float>(from, to)(random); }

    // A third anywhere (a little off the screen too), a third on the battle's controls, a third on a
    // button shown in the running scene.
    eng::Vec2 pickPoint() {
        const int kind = roll(3);
        onControl = false;
        if (kind == 1) {
            if (LayerGamePlay* battle = LayerGamePlay::current()) {
                if (ControlNode* control = battle->control) {
                    eng::Node* pick = nullptr;
                    switch (roll(6)) {
                        case 0:
                            pick = control->getLeftMove();
                            break;
                        case 1:
                        case 2:
                            pick = control->getRightMove();
                            break;
                        case 3:
                            pick = control->getFireButton();
                            break;
                        case 4:
                            pick = control->getBeatButton();
                            break;
                        default: {
                            const auto& boosts = control->getBoostButtons();
                            pick = roll(2) == 0 || boosts.empty()
                                       ? static_cast<eng::Node*>(control->getChangeGunButton())
                                       : boosts.at(
                                             static_cast<std::size_t>(roll(static_cast<int>(boosts.size()))));
                        }
                    }
                    if (pick) {
                        onControl = true;
                        return jitter(eng::TestDriver::worldCentre(pick));
                    }
                }
            }
        } else if (kind == 2) {
            buttons.clear();
            if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) collectButtons(scene);
            if (!buttons.empty())
                return jitter(eng::TestDriver::worldCentre(
                    buttons[static_cast<std::size_t>(roll(static_cast<int>(buttons.size())))]));
        }
        return eng::Vec2(rollFloat(-20, 1300), rollFloat(-20, 740));
    }

    eng::Vec2 jitter(const eng::Vec2& point) { return point + eng::Vec2(rollFloat(-8, 8), rollFloat(-8, 8)); }

    void collectButtons(eng::Node* node) {
        if (!node->isVisible()) return;
        auto* button = dynamic_cast<eng::ui::Button*>(node);
        if (button && button->isEnabled()) buttons.push_back(node);
        for (eng::Node* child : node->getChildren()) collectButtons(child);
    }

    // The back key most often (pause and its dialogs open and close on it), else another key.
    void pickKey(eng::TestDriver& driver) {
        using Key = eng::EventKeyboard::KeyCode;
        static const Key others[] = {Key::KEY_ESCAPE,   Key::KEY_MENU,       Key::KEY_ENTER,
                                     Key::KEY_SPACE,    Key::KEY_LEFT_ARROW, Key::KEY_RIGHT_ARROW,
                                     Key::KEY_UP_ARROW, Key::KEY_A,          Key::KEY_D};
        const Key key = roll(3) != 0 ? Key::KEY_BACK : others[roll(sizeof others / sizeof others[0])];
        driver.keyPressed(key);
        // Now and then a key stays down (a release without its press comes with a later pick).
        if (roll(6) != 0) driver.keyReleased(key);
        ++keys;
        if (key == Key::KEY_BACK) ++backKeys;
    }

    // A reply the game listens for, with fitting, missing or wrong params; or a text that is no message.
    void pickReply() {
        static const char* const names[] = {"showRewardAdComplete",    "interstitialDidDismissScreenComplete",
                                            "loginGooglePlusCallback", "loginGameCenterCallback",
                                            "loginAppleCallback",      "facebookLoginSuccess",
                                            "facebookShareSuccess",    "facebookSendRequestSuccess",
                                            "onOfferwallAdCredited",   "showMopubRewardAdComplete",
                                            "loadNativeSuccess",       "noSuchReply"};
        host::SimulatedHost::Timing timing;
        timing.frames = 1 + roll(90);
        timing.delivery = roll(8) == 0 ? host::SimulatedHost::Delivery::OtherThread
                                       : host::SimulatedHost::Delivery::MainThread;
        ++replies;
        if (roll(10) == 0) {
            static const char* const texts[] = {
                "",         "{",
                "not json", "{\"name\":7}",
                "[1,2,3]",  "{\"name\":\"showRewardAdComplete\",\"params\":[]}"};
            host::SimulatedHost::deliverText(texts[roll(sizeof texts / sizeof texts[0])], timing);
            return;
        }
        eng::ValueMap params;
        switch (roll(4)) {
            case 0:
                break;  // none
            case 1:
                params["isComplete"] = eng::Value(roll(2) == 0);
                params["rewardValue"] = eng::Value(roll(3) == 0 ? -roll(1000) : roll(100));
                break;
            case 2:
                params["isComplete"] = eng::Value("yes");
                params["rewardValue"] = eng::Value(1e30);
                params["id"] = eng::Value(7);
                break;
            default:
                params["credits"] = eng::Value(roll(50));
                params["totalCredits"] = eng::Value(roll(50));
                params["userProfile"] = eng::Value(std::string("x"));
                break;
        }
        host::SimulatedHost::reply(names[roll(sizeof names / sizeof names[0])], eng::Value(params), timing);
    }

    std::mt19937 random;
    Finger fingers[kFingers];
    bool onControl = false;  // the last point picked is on one of the battle's controls
    // Reused for every pick of a shown button, so that picking allocates nothing once it has grown.
    std::vector<eng::Node*> buttons;
};

}  // namespace testsupport
