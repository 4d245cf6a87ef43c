// The title screen.
#include "screens/LayerMenu.h"

#include <string>
#include <vector>

#include "core/Factory.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/TextConvert.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerSelectLevel.h"
#include "screens/LayerStory.h"
#include "services/AnalyticsManager.h"
#include "services/RkUtils.h"

namespace {

// Runs the title screen. init saves the progress, applies the daily reset, puts up the menu node
// and starts the music together with one long action sequence, which plays the intro sounds and
// ends by setting the play button pulsing. onEnter then loads the upgrade tables and starts the
// entrance timeline. A tap on play reads the saved progress and replaces the scene with either a
// story or the level map.
const float kFadeSeconds = 0.4f;

// The intro: each sound after its delay from the one before.
struct IntroStep {
    float delay;
    const char* sound;
};
// The delays add up: the sounds start 0.8, 1.1, 1.3, 1.8 and 2.3 seconds into the intro, and the
// pulse follows at 2.8.
const IntroStep kIntro[] = {
    {0.8f, "sfx/zombie_breath_1.mp3"}, {0.3f, "sfx/melee_1.mp3"},    {0.2f, "sfx/rock_damage.mp3"},
    {0.5f, "sfx/switch_gun.mp3"},      {0.5f, "sfx/gun_shot_1.mp3"},
};
const float kPulseDelay = 0.5f;

void playSound(const char* file) {
    Sound::getInstance()->PlaySoundEffect(file, false);
}

}  // namespace

LayerMenu* LayerMenu::create() {
    return eng::finishCreation(new (std::nothrow) LayerMenu(),
                               [](LayerMenu* layer) { return layer->init(); });
}

LayerMenu::~LayerMenu() = default;

bool LayerMenu::init() {
    if (!Layer::init()) return false;
    AnalyticsManager::shared()->logEvent("LAYER_MENU");
    SaveLoadData::saveAll();
    // The test stores today's stamp when it answers true, so the reset must follow at once: a
    // second call on the same day answers false.
    if (LayerAchievement::isResetTodayMission()) LayerAchievement::resetTodayTask();
    if (eng::Node* menu = Factory::getInstance()->getNode("cos/layer_menu.csb")) {
        // The node comes from the factory and may still hang under an earlier parent. A node has
        // one parent at a time, so it is detached before addChild.
        menu->removeFromParentAndCleanup(false);
        menu->setPosition(VisibleRect::center());
        addChild(menu, 1);
        menuTimeline = OverlayKit::timelineOf(menu);
        playButton = menu->getChildByName("playbtn");
        if (auto* play = dynamic_cast<eng::ui::Button*>(playButton)) {
            play->addTouchEventListener(
                [this](eng::Ref* s, eng::ui::TouchEventType t) { playBtnCallBack(s, t); });
        }
    }
    Sound::getInstance()->StopMusic();
    Sound::getInstance()->PlayMusicF("sfx/bg_music.mp3", true);
    runIntro();
    setKeyboardEnabled(true);
    return true;
}

void LayerMenu::runIntro() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (const IntroStep& step : kIntro) {
        // The callback runs later but keeps only this pointer, which is enough because it points
        // to a string literal.
        const char* sound = step.sound;
        steps.push_back(eng::DelayTime::create(step.delay));
        steps.push_back(eng::CallFunc::create([sound] { playSound(sound); }));
    }
    steps.push_back(eng::DelayTime::create(kPulseDelay));
    steps.push_back(eng::CallFunc::create([this] { pulsePlayButton(); }));
    runAction(eng::Sequence::create(steps));
}

void LayerMenu::pulsePlayButton() {
    if (!playButton) return;
    // Both scales are absolute, so the one-second cycle swings between 1.02 and 0.98 without
    // drifting however long it repeats.
    playButton->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5f, 1.02f), eng::ScaleTo::create(0.5f, 0.98f))));
}

void LayerMenu::onEnter() {
    Layer::onEnter();
    MyData* data = MyData::getInstance();
    data->loadDataWeaponUpgrade();
    data->loadDataCharacterUpgrade();
    OverlayKit::playOnce(menuTimeline, "show_up");
    OverlayKit::banner(false);
}

void LayerMenu::onKeyReleased(eng::EventKeyboard::KeyCode, eng::Event*) {
    OverlayKit::click();
    RkUtils::getInstance()->exitAlert();
}

void LayerMenu::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    // Needs a layer that has no parent yet, so call it once on a freshly created one.
    scene->addChild(this, 1);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

void LayerMenu::playBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (type != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    int levels = SaveLoadData::loadTotalLevelComplete(0);
    std::string version = SaveLoadData::loadMapVersion(levels, intToStr(levels));
    // The flag is kept per map version: version "3" uses "con_me_no_chu_3", so a new version can
    // show its own story.
    std::string key = "con_me_no_chu_" + version;
    const auto& stories = MyData::getInstance()->story;
    auto entry = stories.find(version);
    // An entry with nothing in it counts as no story and leads straight to the map.
    bool hasStory = entry != stories.end() && !entry->second.empty();
    if (hasStory && !SaveLoadData::loadBool(key, false)) {
        // Saved before the story opens, so leaving it halfway does not bring it back on the next
        // tap.
        SaveLoadData::saveBool(key, true);
        if (LayerStory* story = LayerStory::create()) story->replaceScene();
        return;
    }
    if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
}
