// A story scene.
#include "screens/LayerStory.h"

#include <string>

#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "core/Factory.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/TextConvert.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "screens/LayerSelectLevel.h"

namespace {

// The story holds the screen this long after its animation ends.
const float kHoldSeconds = 1.0f;
// Serves both as the stored map version of level 0 and as the ending of the seen flag,
// "con_me_no_chu_0_0". The two uses must stay equal, or the boot screen would look for a different
// flag than endStory() sets.
const char* const kSecondPart = "0_0";

}  // namespace

LayerStory* LayerStory::create() {
    return eng::finishCreation(new (std::nothrow) LayerStory(),
                               [](LayerStory* story) { return story->init(); });
}

LayerStory::~LayerStory() = default;

bool LayerStory::init() {
    if (!Node::init()) return false;
    int levels = SaveLoadData::loadTotalLevelComplete(0);
    // The level count as text is the default version: with 3 completed levels and nothing stored,
    // the lookup uses "3".
    std::string version = SaveLoadData::loadMapVersion(levels, intToStr(levels));
    const auto& stories = MyData::getInstance()->story;
    auto entry = stories.find(version);
    std::string file = entry == stories.end() ? std::string() : entry->second;
    // After the lookup, so that the next story scene of a fresh start shows the second part.
    if (levels == 0) SaveLoadData::saveMapVersion(0, kSecondPart);
    eng::Node* story = file.empty() ? nullptr : Factory::getInstance()->getNode(file);
    if (story) {
        // The node comes from a shared cache and may still have a parent, which addChild() does
        // not accept. It is detached without clean-up so that its actions, the timeline among
        // them, are kept.
        story->removeFromParentAndCleanup(false);
        story->setPosition(VisibleRect::center());
        addChild(story, 1);
        storyTimeline = OverlayKit::timelineOf(story);
        // A clip of 4 seconds gives a length of 5. Without a story the length keeps its initial 0,
        // and the delay below ends at once.
        storyLength = OverlayKit::playOnce(storyTimeline, "show") + kHoldSeconds;
    }
    // Without a story to show, the scene moves on at once rather than standing still.
    runAction(eng::Sequence::create(eng::DelayTime::create(storyLength),
                                    eng::CallFunc::create([this] { endStory(); })));
    return true;
}

// The new scene takes this node as its child, so the node must not have a parent yet.
void LayerStory::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(this, 1, "LayerStory");
    eng::Director::getInstance()->replaceScene(scene);
}

void LayerStory::endStory() {
    // The method is public and also scheduled by init(); the flag lets the scene change happen
    // once, whichever call comes first.
    if (ended) return;
    ended = true;
    int levels = SaveLoadData::loadTotalLevelComplete(0);
    if (levels > 0) {
        if (LayerSelectLevel* map = LayerSelectLevel::create()) map->replaceScene();
        // Only this path drops the story's sprite frames; both fresh-start paths leave them
        // cached.
        eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/game_story_1.plist");
        return;
    }
    std::string key = std::string("con_me_no_chu_") + kSecondPart;
    // The first part ends with the flag unset, so it falls through and opens the second part. The
    // second part ends here again, finds the flag set and starts the battle.
    if (SaveLoadData::loadBool(key, false)) {
        LayerGamePlay* battle = LayerGamePlay::create();
        if (!battle) return;
        // The level is set up before the battle layer joins a scene, so it enters with its game
        // already chosen.
        battle->newGame(Level::create(1), true);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(battle, 1, "LayerGamePlay");
        eng::Director::getInstance()->replaceScene(scene);
        return;
    }
    // Must be saved before the next story ends; otherwise its own endStory() would open the second
    // part again, without end.
    SaveLoadData::saveBool(key, true);
    if (LayerStory* next = LayerStory::create()) next->replaceScene();
}
