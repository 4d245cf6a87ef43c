// The battle HUD: widgets, goal icons, clocks and the battle's counters.
#include "battle/Hud.h"

#include <cstdio>
#include <new>

#include "battle/LayerPause.h"
#include "battle/Level.h"
#include "core/DataConversationDefault.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/VisibleRect.h"
#include "engine/actions/Actions.h"
#include "engine/designer/DesignerLoader.h"
#include "engine/designer/Timeline.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/io/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsManager.h"

// Shows the state of a battle and keeps the counts behind it. init lays out the widgets and resets
// the time, house and kill counts; setMission then turns the level's goals into targets and a row
// of icons. After that the clocks in update and the counter methods change numbers and labels
// together, and the goal queries answer from the same data. People goals live in two lists,
// peopleIcons and peopleTimers, matched by position, so both must grow and shrink together.
int updateHudType = 0;

namespace {

const int kMaxZombieTypes = 49;
// Four update calls at 60 frames a second take 4/60 = 1/15 s. The step and the wait in update
// belong together: changing one alone makes the clocks run fast or slow.
const float kClockStep = 1.0f / 15.0f;

// Passes a null node through as null, so lookups can be nested, as in child(child(root, "Board"),
// "pauseBtn"), with a single check at the end.
eng::Node* child(eng::Node* node, const char* name) {
    return node ? node->getChildByName(name) : nullptr;
}

// Sets the label's text. The clocks step 15 times a second but show whole seconds: an unchanged text is
// not set again, so that most clock steps lay out no text.
void setText(eng::Node* node, const std::string& text) {
    auto* label = dynamic_cast<eng::ui::Text*>(node);
    if (label && label->getString() != text) label->setString(text);
}

std::string intText(int value) {
    // The longest 32-bit value, -2147483648, needs 11 characters plus the terminator, so it fits.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

// An icon of a person to save whose designer file is missing: it keeps the people list aligned.
eng::Node* placeholderPeopleIcon() {
    // The child names "time" and "complete" are the ones update, completeSavePeople and the people
    // queries look up, so a placeholder counts down and can be marked as saved like a designed
    // icon. "complete" starts hidden because its visibility is the saved flag.
    eng::Node* icon = eng::Node::create();
    eng::Node* time = eng::ui::Text::create("", "", 20);
    if (time) icon->addChild(time, 0, "time");
    eng::Node* complete = eng::Node::create();
    complete->setVisible(false);
    icon->addChild(complete, 0, "complete");
    return icon;
}

}  // namespace

Hud* Hud::create() {
    return eng::finishCreation(new (std::nothrow) Hud(), [](Hud* hud) { return hud->init(); });
}

Hud::~Hud() {
    // The listener's callback captures this, so it has to leave the dispatcher before the HUD is
    // gone. The director may no longer exist at that point, hence the null check.
    if (tutListener) {
        if (eng::Director* director = eng::Director::peekInstance()) {
            director->getEventDispatcher()->removeEventListener(tutListener.get());
        }
    }
}

bool Hud::init() {
    if (!Node::init()) return false;
    root = Factory::getInstance()->getNode("hud.csb");
    if (root) {
        root->setPosition(VisibleRect::leftTop());
        // A node that already has a parent is not added again. Widgets missing from the layout
        // stay null, and the methods that write to them check for that.
        if (!root->getParent()) addChild(root, 1);
        eng::Node* board = child(root, "Board");
        OverlayKit::attach(board, "pauseBtn", this, &Hud::pauseBtnCallBack);
        bulletText = dynamic_cast<eng::ui::Text*>(child(board, "bulletText"));
        coinText = dynamic_cast<eng::ui::Text*>(child(board, "coinText"));
        hpBar = dynamic_cast<eng::ui::LoadingBar*>(child(board, "hpBar"));
        bulletImage = child(board, "bulletImage");
        playerImage = dynamic_cast<eng::Sprite*>(child(board, "playerImage"));
        coinImage = child(board, "coinImage");
    }
    updateHudType = 0;
    killCount = killTarget = 0;
    timeText = nullptr;
    allZombiesIcon = nullptr;
    elapsedTime = 0;
    housesEntered = hitKills = meleeKills = 0;
    ended = false;
    // Starts from the saved total, not from zero: LayerGameOver subtracts that total from coins to
    // show what the battle earned.
    coins = SaveLoadData::loadTotalCoin(0);
    if (coinText) coinText->setString(intText(coins));
    if (hpBar) hpBar->setPercent(100);
    eng::EventListenerCustom* listener = eng::EventListenerCustom::create(
        "tut_show_hud", [this](eng::EventCustom* event) { tutShowTargetEvent(event); });
    if (listener) {
        tutListener = listener;
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                   this);
    }
    return true;
}

// ---- goal icons ----

eng::Node* Hud::addGoalIcon(const std::string& file, int index) {
    eng::Node* icon = Factory::getInstance()->getNode(file);
    if (!icon) {
        eng::log("Hud: goal icon %s is missing", file.c_str());
        // Null tells setMission that no place in the row was used: the next goal takes it, except
        // for people, who get a placeholder.
        return nullptr;
    }
    // The row starts 50 units right of the left top corner and goes on 100 units per index, so
    // index 2 stands at 50 + 200 = 250.
    eng::Vec2 origin =
        VisibleRect::leftTop() + (Kit::getRatio() == 1.333f ? eng::Vec2(50, -170) : eng::Vec2(50, -180));
    icon->setPosition(origin + eng::Vec2(100.0f * index, 0));
    if (!icon->getParent()) addChild(icon, 1);
    return icon;
}

void Hud::showCount(eng::Node* icon, int count, int target) {
    // Two 32-bit numbers of up to 11 characters, the slash and the terminator make 24 bytes at
    // most.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", count, target);
    setText(child(icon, "number"), buffer);
}

void Hud::setMission(Level* newLevel) {
    level = newLevel;
    if (!level) return;
    // The next free place in the row, shared by all goal kinds: clock first, then people, kills by
    // type and total kills.
    int index = 0;
    stayAliveLeft = static_cast<float>(level->liveInSecond);
    if (stayAliveLeft > 0) {
        if (eng::Node* icon = addGoalIcon("cos/timeNode.csb", index)) {
            ++index;
            timeText = dynamic_cast<eng::ui::Text*>(child(icon, "timeTxt"));
            if (timeText) timeText->setString(Kit::convertSecondTo_MMSS(static_cast<int>(stayAliveLeft)));
        }
    }
    for (InfoHouse* house : level->houses) {
        if (house->item != "people") continue;
        // values[0] is the countdown in seconds and values[1] the picture number; a missing entry
        // counts as 0. Values of 45 and 3 give a 45 second timer and icon_people_3.csb.
        float seconds = house->values.size() > 0 ? house->values[0] : 0.0f;
        int iconNumber = house->values.size() > 1 ? static_cast<int>(house->values[1]) : 0;
        // Pushed for each people house, with or without a picture, to match the one icon pushed
        // further down. Skipping either push would pair later people with the wrong timer.
        peopleTimers.push_back(seconds);
        eng::Node* icon = addGoalIcon("cos/item/icon_people_" + intText(iconNumber) + ".csb", index);
        if (!icon) {
            // Keeps the icons aligned with the people houses.
            icon = placeholderPeopleIcon();
            icon->setVisible(false);
            addChild(icon, 1);
        }
        ++index;
        setText(child(icon, "time"), intText(static_cast<int>(seconds)));
        peopleIcons.pushBack(icon);
    }
    for (int type = 1; type <= kMaxZombieTypes; ++type) {
        auto goal = level->killZombieByType.find(type);
        if (goal == level->killZombieByType.end() || goal->second <= 0) continue;
        // The target is stored before the icon is tried, so a goal without a picture still counts
        // in isCompleteKillEnemy.
        killTargetByType[type] = goal->second;
        killsByType[type] = 0;
        if (eng::Node* icon = addGoalIcon("cos/item/icon_zombie_" + intText(type) + ".csb", index)) {
            ++index;
            showCount(icon, 0, goal->second);
            typeIcons[type] = icon;
        }
    }
    killTarget = level->killZombie;
    if (killTarget > 0) {
        allZombiesIcon = addGoalIcon("cos/item/icon_zombie_all.csb", index);
        if (allZombiesIcon) showCount(allZombiesIcon, killCount, killTarget);
    }
}

void Hud::loadData() {
    for (DataConversationDefault* record : MyData::getInstance()->conversations) {
        // Fetches the saved count, or 0, for each item named in a conversation's conditions. An
        // entry already in items under such a key is overwritten.
        for (const auto& condition : record->condition)
            items[condition.first] = SaveLoadData::loadItem(condition.first, 0);
    }
}

// ---- clocks ----

void Hud::update(float) {
    // Three calls only count up (0 to 3); the fourth resets the counter and runs the step below.
    if (updateHudType != 3) {
        ++updateHudType;
        return;
    }
    updateHudType = 0;
    elapsedTime += kClockStep;
    if (timeText && stayAliveLeft > 0) {
        // The cast in the next line cuts off the fraction: a goal of 60 s shows 59 seconds left
        // right after the first step (59.93). The last step may end slightly below zero, after
        // which the guard stops the countdown.
        stayAliveLeft -= kClockStep;
        setText(timeText, Kit::convertSecondTo_MMSS(static_cast<int>(stayAliveLeft)));
    }
    for (std::size_t i = 0; i < peopleIcons.size() && i < peopleTimers.size(); ++i) {
        eng::Node* icon = peopleIcons.at(i);
        eng::Node* complete = child(icon, "complete");
        // A saved person's timer freezes, so it can't run out later and count as a death.
        if (complete && complete->isVisible()) continue;
        peopleTimers[i] -= kClockStep;
        setText(child(icon, "time"), intText(static_cast<int>(peopleTimers[i])));
    }
}

// ---- counters ----

void Hud::setNumberBullet(int n) {
    bullets = n;
    if (bulletText) bulletText->setString(intText(bullets));
}

void Hud::plusBullet(int n) {
    setNumberBullet(bullets + n);
}

void Hud::reduceBullet(int n) {
    setNumberBullet(bullets - n);
}

void Hud::setHp(float hp, float maxHp) {
    // A maximum of 0 or less leaves the bar as it is, which also avoids dividing by zero. 30 of
    // 120 health gives 25 percent.
    if (hpBar && maxHp > 0) hpBar->setPercent(hp / maxHp * 100.0f);
}

void Hud::setCoin(int n) {
    coins = n;
    if (coinText) coinText->setString(intText(coins));
}

void Hud::plusCoin(int n) {
    if (n > 0) setCoin(coins + n);
}

void Hud::plusEnemy(int n) {
    if (n <= 0) return;
    // Raises the total only. Kills by type are kept apart in plusEnemyType, so a kill that should
    // count for both goals needs both calls.
    killCount += n;
    if (allZombiesIcon) showCount(allZombiesIcon, killCount, killTarget);
}

void Hud::plusEnemyType(int type, int n) {
    if (n <= 0) return;
    // The lookup creates a count of 0 for a type without a goal. Such kills are therefore recorded
    // too, and LayerGameOver passes the whole map on to the daily task.
    int& count = killsByType[type];
    count += n;
    auto icon = typeIcons.find(type);
    if (icon != typeIcons.end()) {
        auto target = killTargetByType.find(type);
        showCount(icon->second, count, target == killTargetByType.end() ? 0 : target->second);
    }
}

void Hud::setOtherOption(const std::string& key, int n) {
    items[key] = n;
}

void Hud::addOtherOption(const std::string& key, int n) {
    // An unknown key starts at 0, so the first addition creates the entry.
    items[key] += n;
}

void Hud::completeSavePeople(int index) {
    // The index is a position in peopleIcons, not a place in the icon row; one outside the list is
    // ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= peopleIcons.size()) return;
    eng::Node* icon = peopleIcons.at(static_cast<std::size_t>(index));
    if (eng::Node* complete = child(icon, "complete")) complete->setVisible(true);
    if (eng::Node* time = child(icon, "time")) time->setVisible(false);
}

void Hud::dropPeople(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= peopleIcons.size()) return;
    std::size_t i = static_cast<std::size_t>(index);
    peopleIcons.at(i)->removeFromParent();
    // Icon and timer go together to keep the lists matched. Positions shift: after dropping index
    // 1 of three people, the former index 2 is index 1. The icons on screen are not moved.
    peopleIcons.erase(i);
    if (i < peopleTimers.size()) peopleTimers.erase(peopleTimers.begin() + static_cast<std::ptrdiff_t>(i));
}

bool Hud::isHavePeopleDead() const {
    for (std::size_t i = 0; i < peopleIcons.size() && i < peopleTimers.size(); ++i) {
        eng::Node* complete = child(peopleIcons.at(i), "complete");
        bool done = complete && complete->isVisible();
        // Dead means the timer has reached zero while the "complete" mark is still hidden.
        if (!done && peopleTimers[i] <= 0) return true;
    }
    return false;
}

bool Hud::isSavedAllPeople() const {
    for (eng::Node* icon : peopleIcons) {
        eng::Node* complete = child(icon, "complete");
        if (!complete || !complete->isVisible()) return false;
    }
    // Also reached with an empty list: a level without people counts as having saved them all.
    return true;
}

bool Hud::isCompleteKillEnemy() const {
    // With no total goal killTarget is 0 and this check passes. Each type that has a target must
    // then reach it as well, so surplus kills of one type can't make up for another.
    if (killCount < killTarget) return false;
    for (int type = 1; type <= kMaxZombieTypes; ++type) {
        auto target = killTargetByType.find(type);
        if (target == killTargetByType.end()) continue;
        auto count = killsByType.find(type);
        if ((count == killsByType.end() ? 0 : count->second) < target->second) return false;
    }
    return true;
}

// ---- buttons and tutorial ----

void Hud::pauseBtnCallBack(eng::Ref*, eng::ui::TouchEventType event) {
    if (event != eng::ui::TouchEventType::ENDED) return;
    OverlayKit::click();
    // An open pause screen is never stacked with a second one (both would answer to one name).
    if (ended || LayerPause::have()) return;
    LayerPause* pause = LayerPause::create();
    if (!pause) return;
    // Set before the overlay joins the scene, because the pause screen hands this id on to its
    // confirmation dialog.
    pause->levelId = levelId;
    pause->addToCurrentScene();
    pause->loadMission(level);
}

void Hud::tutShowTargetEvent(eng::EventCustom*) {
    if (!root) return;
    eng::Node* hand = eng::DesignerLoader::createNode("cos/node_hand.csb");
    if (!hand) return;
    eng::Timeline* timeline = eng::DesignerLoader::createTimeline("cos/node_hand.csb");
    if (timeline) hand->runAction(timeline);
    // The hand removes itself after two seconds, which ends the looping clip with it.
    hand->runAction(eng::Sequence::create(eng::DelayTime::create(2.0f), eng::RemoveSelf::create()));
    if (eng::Node* pause = child(child(root, "Board"), "pauseBtn")) {
        // The button's position is relative to its own parent, while the hand becomes a child of
        // the HUD. Going through world space translates between the two; the hand then sits 100
        // units below the button.
        eng::Vec2 world = pause->getParent()->convertToWorldSpace(pause->getPosition());
        hand->setPosition(convertToNodeSpace(world) - eng::Vec2(0, 100));
    }
    if (timeline) timeline->play("animation", true);
    addChild(hand, 5);
    AnalyticsManager::shared()->logEvent("TUT_SHOW_TARGET");
}

void Hud::setPlayerImage(const std::string& name) {
    if (playerImage) playerImage->setSpriteFrame(name);
}
