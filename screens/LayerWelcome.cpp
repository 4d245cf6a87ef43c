// The boot screen: loads saved progress, tables, designer files and maps one step per frame, then moves on.
#include "screens/LayerWelcome.h"

#include <cstdio>
#include <cstdlib>

#include "battle/Level.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/io/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "screens/LayerMenu.h"
#include "screens/LayerStory.h"
#include "services/AnalyticsManager.h"
#include "services/MessageBridge.h"
#include "services/RkAdsManager.h"

// Runs the boot as a step machine: update() is called every frame and loadType tells it which
// piece of work comes next. Saves and tables load first, because the weapon defaults are seeded
// from both; then come the designer files, one per frame, and last the level maps. When the loaded
// flag is up, update() only counts the wait and then starts the scene change. The flag, the wait
// time and loadType are process-wide, so they outlive the layer and a later boot screen finds them
// as they were left.
int loadType = 0;

namespace {

// Goes up after the maps are cached and comes down only in reset(). While it is up, a new boot
// screen skips the loading steps.
bool isBootDataLoaded = false;
float welcomeWaitTime = 0;

const int kFirstDesignerStep = 2;
// Must equal kFirstDesignerStep plus the number of designer files: 2 + 34 = 36. With one more file
// and the same value here, step 36 would read that file and move on to 37, the maps would not be
// cached and the boot would never finish.
const int kMapStep = 36;
const float kWaitSeconds = 1.0f;
const float kChangeDelaySeconds = 1.0f;
const char* const kStoryShownKey = "con_me_no_chu_";

// Any type not named here is put in the gun list by seedFirstRunDefaults().
bool isMelee(const std::string& type) {
    return type == "melee_katana" || type == "melee_mace";
}

// Appends "index,key" to a slot list.
void appendSlot(std::string& list, int& counter, const std::string& key) {
    // The comma goes between entries and also between index and key: adding "a" and then "b" gives
    // "0,a" and then "0,a,1,b".
    if (!list.empty()) list += ",";
    list += intToStr(counter) + "," + key;
    ++counter;
}

}  // namespace

LayerWelcome* LayerWelcome::create() {
    return eng::finishCreation(new (std::nothrow) LayerWelcome(),
                               [](LayerWelcome* layer) { return layer->init(); });
}

eng::Scene* LayerWelcome::createScene() {
    eng::Scene* scene = eng::Scene::create();
    MessageBridge::reset();
    if (LayerWelcome* layer = create()) scene->addChild(layer);
    return scene;
}

bool LayerWelcome::init() {
    if (!initWithColor(eng::Color4B(0, 0, 0, 255))) return false;
    AnalyticsManager::shared()->logEvent("LAYER_WELCOME");
    if (eng::Sprite* logo = eng::Sprite::create("qorn_logo.png")) {
        eng::Director* director = eng::Director::getInstance();
        eng::Size visible = director->getVisibleSize();
        // The visible area need not start at zero: with origin (0, 40) and size 1280 × 720 the
        // centre is (640, 400).
        logo->setPosition(director->getVisibleOrigin() + eng::Vec2(visible.width / 2, visible.height / 2));
        addChild(logo);
    }
    scheduleUpdate();
    // The variable is global and stands at 37 after an earlier boot. Without this reset a second
    // boot screen would skip the seeding.
    loadType = 0;
    return true;
}

void LayerWelcome::update(float dt) {
    // Keeps the step the frame began with, because loadType changes further down.
    const int step = loadType;
    if (step == 0) {
        loadType = 1;
        if (!isBootDataLoaded) {
            SaveLoadData::LoadAll();
            MyData::getInstance()->load();
            // Ends the first frame here, so the seeding waits for the next one. When the data is
            // already loaded there is no return, and the seeding runs in this same frame.
            return;
        }
    }
    if (step == 0 || step == 1) {
        seedFirstRunDefaults();
        loadType = 2;
    }
    if (isBootDataLoaded) {
        welcomeWaitTime += dt;
        // The time is not cleared by init(), so a second boot screen in the same process is
        // normally past the limit on its first frame.
        if (welcomeWaitTime > kWaitSeconds) {
            animationChangeScene();
            // Without this, each further frame would queue another scene change during the
            // one-second delay.
            unscheduleUpdate();
        }
        return;
    }
    // Passes loadType and not the copy: on the seeding frame it has just become 2, so the first
    // designer file is read in that frame too.
    runLoadingStep(loadType);
}

void LayerWelcome::runLoadingStep(int step) {
    const std::vector<std::string>& files = bootDesignerFiles();
    // Step 2 gives index 0 and step 35 gives index 33, the last file.
    int index = step - kFirstDesignerStep;
    if (index >= 0 && index < static_cast<int>(files.size())) {
        Factory::getInstance()->addDataCSB(files[static_cast<size_t>(index)]);
        loadType = step + 1;
    } else if (step == kMapStep) {
        std::srand(static_cast<unsigned int>(eng::Clock::time()));
        cacheLevelMaps();
        isBootDataLoaded = true;
        loadType = kLastStep;
    }
}

// Seeds the owned weapons and the gun and melee slot lists from the weapons unlocked from the start.
// Nothing reaches the disk here: the main menu's save writes it.
void LayerWelcome::seedFirstRunDefaults() {
    // Every boot screen calls this method; the flag keeps the slots a player has chosen since from
    // being overwritten.
    if (SaveLoadData::isSaveDataNewGame(false)) return;
    SaveLoadData::saveDataNewGame(true);
    std::string guns, melee;
    // Each list counts from 0 on its own: gun "a", katana "b" and gun "c" give guns "0,a,1,c" and
    // melee "0,b".
    int gunCounter = 0, meleeCounter = 0;
    for (DataWeaponDefault* weapon : MyData::getInstance()->weaponDefaults) {
        if (!weapon->unlock) continue;
        SaveLoadData::saveCanBuyWeapon(weapon->key, true);
        SaveLoadData::saveBuyWeapon(weapon->key, true);
        if (isMelee(weapon->type)) {
            appendSlot(melee, meleeCounter, weapon->key);
        } else {
            appendSlot(guns, gunCounter, weapon->key);
        }
    }
    SaveLoadData::saveWeaponSelect(1, guns);
    SaveLoadData::saveWeaponSelect(2, melee);
}

void LayerWelcome::animationChangeScene() {
    runAction(eng::Sequence::create(eng::DelayTime::create(kChangeDelaySeconds),
                                    eng::CallFunc::create([this] { changeSceneMenu(); })));
}

void LayerWelcome::changeSceneMenu() {
    RkAdsManager* ads = RkAdsManager::getInstance();
    if (!ads->isRewardAdReady()) ads->loadRewardAd("");
    int levels = SaveLoadData::loadTotalLevelComplete(0);
    std::string version = SaveLoadData::loadMapVersion(levels, intToStr(levels));
    const auto& story = MyData::getInstance()->story;
    auto entry = story.find(version);
    std::string storyFile = entry == story.end() ? std::string() : entry->second;
    // The flag is kept per version: version "0" uses "con_me_no_chu_0", and once LayerStory has
    // stored "0_0" the next boot tests "con_me_no_chu_0_0".
    std::string shownKey = kStoryShownKey + version;
    if (levels == 0 && !storyFile.empty() && !SaveLoadData::loadBool(shownKey, false)) {
        // Set here because LayerStory sets the flag for the second part only.
        SaveLoadData::saveBool(shownKey, true);
        if (LayerStory* next = LayerStory::create()) next->replaceScene();
    } else if (LayerMenu* next = LayerMenu::create()) {
        next->replaceScene();
    }
    // Runs whichever scene was chosen, after the replacement has been requested.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/res_logo.plist");
}

const std::vector<std::string>& LayerWelcome::bootDesignerFiles() {
    // Built once, on the first call. The order is the loading order, and the length is tied to
    // kMapStep.
    static const std::vector<std::string> files = {
        "hud.csb",
        "control_node.csb",
        "hud_select_level.csb",
        "cos/layer_game_over.csb",
        "cos/layer_win_game.csb",
        "cos/layer_menu.csb",
        "cos/layer_pause.csb",
        "cos/layer_setting.csb",
        "cos/layer_more_game.csb",
        "cos/layer_spin.csb",
        "cos/layer_coin.csb",
        "cos/layer_credit.csb",
        "layer_select_boost.csb",
        "layer_select_weapon.csb",
        "cos/layer_mission_info.csb",
        "cos/layer_statictis.csb",
        "cos/layer_achievement.csb",
        "cos/layer_not_enough_coin.csb",
        "cos/effBloodPoint.csb",
        "cos/layer_buy_bullet.csb",
        "cos/node_freecoin.csb",
        "layer_shop.csb",
        "cos/timeNode.csb",
        "cos/item/icon_zombie_1.csb",
        "cos/item/icon_zombie_2.csb",
        "cos/item/icon_zombie_3.csb",
        "cos/item/icon_zombie_4.csb",
        "cos/item/icon_zombie_all.csb",
        "cos/arrow_win_game.csb",
        "cos/lock_map.csb",
        "cos/player.csb",
        "cos/shop_character_upgrade.csb",
        "cos/shop_buy_coin.csb",
        "cos/shop_boots.csb",
    };
    return files;
}

int LayerWelcome::cacheLevelMaps() {
    // Every level's map under its current version, up to the first level without one, then the actors'
    // designer files.
    int cached = Level::loadMap();
    eng::log("boot: %d level maps cached", cached);
    return cached;
}

bool LayerWelcome::hasLoadedBootData() {
    return isBootDataLoaded;
}

float LayerWelcome::getWelcomeWaitTime() {
    return welcomeWaitTime;
}

void LayerWelcome::reset() {
    isBootDataLoaded = false;
    // Left as it was, the time would let the next boot screen pass its wait on the first frame
    // after loading.
    welcomeWaitTime = 0;
    loadType = 0;
}
