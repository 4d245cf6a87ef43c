// Small shared steps of the game's overlays and dialogs.
#include "core/OverlayKit.h"

#include "core/Factory.h"
#include "core/Sound.h"
#include "core/VisibleRect.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "services/RkAdsManager.h"

namespace {

// Depth-first over the whole subtree, the node itself included. Only actions are stopped here; a
// per-frame update is a separate matter, which is why stopBattle unschedules that of the battle
// controller itself.
void stopActionsOfTree(eng::Node* node) {
    node->stopAllActions();
    for (eng::Node* child : node->getChildren()) stopActionsOfTree(child);
}

}  // namespace

eng::Node* OverlayKit::sceneChild(const std::string& name) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(name) : nullptr;
}

bool OverlayKit::addToScene(eng::Node* node, int zOrder, const std::string& name) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || !node) return false;
    scene->addChild(node, zOrder, name);
    return true;
}

eng::Node* OverlayKit::showCentred(eng::Node* owner, eng::Node* node) {
    if (!owner || !node) return node;
    // A node from the Factory pool may still hang under its former parent, so it is detached
    // before addChild. Passing false skips the clean-up, which would stop the timeline that
    // getNode has left running on it.
    node->removeFromParentAndCleanup(false);
    node->setPosition(VisibleRect::center());
    owner->addChild(node, 1);
    return node;
}

eng::Node* OverlayKit::showBoard(eng::Node* owner, const std::string& file, eng::Timeline** clips) {
    eng::Node* layout = showCentred(owner, Factory::getInstance()->getNode(file));
    // Written even when no layout was built: timelineOf gives null for a null node, so the
    // caller's pointer never keeps an old value.
    if (clips) *clips = timelineOf(layout);
    return layout ? layout->getChildByName("Board") : nullptr;
}

float OverlayKit::playOnce(eng::Timeline* timeline, const std::string& clip) {
    if (!timeline) return 0;
    auto info = timeline->getAnimationInfo(clip);
    if (!info) return 0;
    timeline->gotoFrameAndPlay(info->startIndex, info->endIndex, false);
    // A clip from frame 10 to frame 40 gives 30 / 60 = 0.5 seconds. The float cast keeps the
    // fraction.
    return static_cast<float>(info->endIndex - info->startIndex) / 60.0f;
}

void OverlayKit::outAndRemove(eng::Node* node, eng::Timeline* timeline) {
    if (!node) return;
    const float length = playOnce(timeline, "out");
    // The removal is itself an action of the node, so stopping the node's actions before the delay
    // ends cancels it. Without an "out" clip the length is 0 and the node still goes, with no
    // wait.
    node->runAction(eng::Sequence::create(eng::DelayTime::create(length), eng::RemoveSelf::create(true)));
}

void OverlayKit::banner(bool visible) {
    RkAdsManager::getInstance()->setBannerVisible(visible);
}

eng::Timeline* OverlayKit::timelineOf(eng::Node* node) {
    return node ? dynamic_cast<eng::Timeline*>(node->getUserObject()) : nullptr;
}

void OverlayKit::setText(eng::Node* parent, const std::string& child, const std::string& text) {
    if (!parent) return;
    if (auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByName(child))) label->setString(text);
}

std::string OverlayKit::number(int value) {
    return std::to_string(value);
}

void OverlayKit::stopBattle() {
    eng::Node* battle = sceneChild("LayerGamePlay");
    eng::Node* game = battle ? battle->getChildByName("MainGame") : nullptr;
    if (!game) return;
    game->unscheduleUpdate();
    stopActionsOfTree(game);
}

void OverlayKit::click() {
    Sound::getInstance()->PlaySoundEffect("sfx/sound_click.mp3", false);
}

bool OverlayKit::leaveBattle(eng::ui::TouchEventType type, bool& leaving,
                             const std::function<void()>& openNext) {
    if (type != eng::ui::TouchEventType::ENDED || leaving) return false;
    // A second press would build a second scene.
    leaving = true;
    // The battle is looked up through the running scene, so it has to be stopped before openNext
    // gets the chance to change scenes.
    click();
    stopBattle();
    openNext();
    RkAdsManager::getInstance()->showInterstitial(nullptr);
    return true;
}

void OverlayKit::showAlert(eng::Node* parent, const std::string& text) {
    static const char* const kAlertLayout = "cos/node_alert.csb";
    if (!parent) return;
    eng::Node* box = parent->getChildByName("alertNode");
    if (!box) {
        box = eng::DesignerLoader::createNode(kAlertLayout);
        if (!box) return;
        parent->addChild(box, 10, "alertNode");
    }
    box->setPosition(VisibleRect::center());
    eng::Node* panel = box->getChildByName("panel");
    auto* label = panel ? dynamic_cast<eng::ui::Text*>(panel->getChildByName("lbText")) : nullptr;
    if (label) {
        label->setString(text);
        // Read after setString, since the size follows the new text. A label of 200 by 40 gives a
        // panel of 300 by 70 with the label placed at (150, 35), the panel's middle.
        const eng::Size& size = label->getContentSize();
        panel->setContentSize(eng::Size(size.width + 100, size.height + 30));
        label->setPosition(eng::Vec2((size.width + 100) / 2, (size.height + 30) / 2));
    }
    if (eng::Timeline* clips = eng::DesignerLoader::createTimeline(kAlertLayout)) {
        // One timeline on the box: the one of an earlier alert stops.
        if (auto* earlier = timelineOf(box)) box->stopAction(earlier);
        // The user object is the only record of which timeline runs on the box, so the earlier one
        // must be looked up and stopped before this overwrites it.
        box->setUserObject(clips);
        box->runAction(clips);
        playOnce(clips, "in");
    }
}
