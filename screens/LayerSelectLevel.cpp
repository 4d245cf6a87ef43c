// The level map.
#include "screens/LayerSelectLevel.h"

#include <cstdio>
#include <new>

#include "battle/Level.h"
#include "battle/NodeConversation.h"
#include "core/DataConversationDefault.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/MyData.h"
#include "core/OverlayKit.h"
#include "core/SaveLoadData.h"
#include "core/Sound.h"
#include "core/TextConvert.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseQuadraticActionOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/designer/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Creation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/LayerAchievement.h"
#include "screens/LayerBuyBullet.h"
#include "screens/LayerCredit.h"
#include "screens/LayerGift.h"
#include "screens/LayerMenu.h"
#include "screens/LayerMissionInfo.h"
#include "screens/LayerNotEnoughCoin.h"
#include "screens/LayerQuestion.h"
#include "screens/LayerSelectBoost.h"
#include "screens/LayerSelectWeapon.h"
#include "screens/LayerSetting.h"
#include "screens/LayerShop.h"
#include "screens/LayerSpin.h"
#include "screens/LayerStatictis.h"
#include "services/RkAdsManager.h"

namespace {

const float kFadeSeconds = 0.4f;
// placeLevels writes the matching offset to a city's first level as a bare 5 (6 - 1), so the two
// have to change together.
const int kLevelsPerCity = 6;
const int kFirstCity = 1;
const int kLastCity = 8;
const char* const kCityKey = "con_me_map_city";
const eng::Color3B kLockedTint(50, 50, 50);

// The format must take exactly one int. A result longer than 47 characters is cut, not overrun,
// because snprintf gets the buffer size and ends the text itself.
std::string numbered(const char* format, int n) {
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The named node under the root: the direct child first, else the first match depth-first.
eng::Node* findIn(eng::Node* root, const std::string& name) {
    // A null root gives null, so callers can pass on the result of an earlier lookup without
    // checking it.
    if (!root) return nullptr;
    if (eng::Node* child = root->getChildByName(name)) return child;
    for (eng::Node* child : root->getChildren()) {
        if (eng::Node* found = findIn(child, name)) return found;
    }
    return nullptr;
}

// Looks under the named parent first, for names that may occur more than once in the layout. When
// the parent is absent or holds no such node, the whole tree is searched instead.
eng::Node* findIn(eng::Node* root, const std::string& parent, const std::string& name) {
    eng::Node* holder = findIn(root, parent);
    eng::Node* found = holder ? findIn(holder, name) : nullptr;
    return found ? found : findIn(root, name);
}

void playSound(const char* file) {
    Sound::getInstance()->PlaySoundEffect(file, false);
}

// The overlay of the running scene, found under its name, or none.
template <class T>
T* openOverlay() {
    // T has to offer a static kPlace with a name and a fromScene template; the name is the one the
    // overlay was added to the scene under.
    return T::template fromScene<T>(T::kPlace.name);
}

// Closes the overlay of the running scene when it is there; false otherwise.
template <class T>
bool closeOverlay() {
    T* overlay = openOverlay<T>();
    if (!overlay) return false;
    overlay->removeThis();
    return true;
}

// Pop-ups that open over the briefing or the shop: they come first, so that the back key closes what is on
// top rather than the screen beneath it, each as its own close button does.
bool closeTopPopup() {
    if (auto* offer = openOverlay<LayerNotEnoughCoin>()) {
        offer->closeBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
        return true;
    }
    if (auto* bullets = openOverlay<LayerBuyBullet>()) {
        bullets->closeBtnCallBack(nullptr, eng::ui::TouchEventType::ENDED);
        return true;
    }
    return closeOverlay<LayerSelectWeapon>();
}

}  // namespace

// ---- the path reveal ----

float showPathMap(eng::Node* path) {
    // No path means no wait: the caller uses the result as a delay and goes straight on.
    if (!path) return 0;
    // placeLevels stores the level icon here as the path's user object; without one only the dots
    // are animated.
    auto* icon = dynamic_cast<eng::Node*>(path->getUserObject());
    int dots = 0;
    // Dots are named "1", "2", "3" and so on, and the first missing number ends the path, so a gap
    // in the names would leave the later dots out of the animation.
    for (int b = 1;; ++b) {
        eng::Node* dot = path->getChildByName(intToStr(b));
        if (!dot) break;
        dots = b;
        // Dot and icon shrink to nothing at once, before any delay runs, so that they are not seen
        // until their turn to grow.
        dot->setScale(0);
        if (icon) icon->setScale(0);
        // Dot b waits 1.0 + 0.3b seconds and then grows for 0.2: the first starts at 1.3 s, the
        // second at 1.6 s.
        dot->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f + 0.3f * b),
                                             eng::CallFunc::create([] { playSound("sfx/level_move.mp3"); }),
                                             eng::ScaleTo::create(0.2f, 1.0f)));
    }
    const int steps = dots + 1;
    // With three dots steps is 4 and the icon starts at 2.4 s, after the last dot, which grows
    // from 1.9 to 2.1 s. The icon is full at 2.6 s and the function returns 2.9, leaving 0.3 s of
    // rest before whatever the caller runs next.
    const float iconDelay = 1.2f + 0.3f * steps;
    if (icon) {
        icon->runAction(eng::Sequence::create(eng::DelayTime::create(iconDelay), eng::CallFunc::create([] {
                                                  playSound("sfx/level_unlock.mp3");
                                              }),
                                              eng::ScaleTo::create(0.2f, 1.0f)));
    }
    return iconDelay + 0.5f;
}

// ---- creation and the scene ----

LayerSelectLevel* LayerSelectLevel::create() {
    return eng::finishCreation(new (std::nothrow) LayerSelectLevel());
}

LayerSelectLevel::~LayerSelectLevel() = default;

bool LayerSelectLevel::init() {
    if (!Layer::init()) return false;
    SaveLoadData::saveAll();
    Factory::getInstance()->init();
    hudNode = Factory::getInstance()->getNode("hud_select_level.csb");
    if (hudNode) {
        // A node can have only one parent, so a node from the factory is detached before it is
        // added here. The city, the lock and the level icons below get the same treatment.
        hudNode->removeFromParentAndCleanup(false);
        hudNode->setPosition(VisibleRect::center());
        addChild(hudNode, 1, "hud_select_level");
        // The holder stays in place while cities come and go inside it. The city within it is also
        // named "map", so a search for that name has to start from the right node.
        mapHolder = hudNode->getChildByName("map");
        // This also fills backMapButton and nextMapButton, which the visibility checks further
        // down and loadMap rely on.
        attachButtons(hudNode);
        moneyLabel = dynamic_cast<eng::ui::Text*>(findIn(hudNode, "bar_dollar", "moneyLb"));
        coinLabel = dynamic_cast<eng::ui::Text*>(findIn(hudNode, "bar_coin", "coinLb"));
        layoutForRatio(hudNode);
    }
    setCoinText(SaveLoadData::loadTotalCoin(0));
    setMoneyText(SaveLoadData::loadTotalMoney(0));
    currentCity = SaveLoadData::loadInteger(kCityKey, kFirstCity);
    // A stored city out of range (an edited or damaged save) shows the nearest real one.
    if (currentCity < kFirstCity) currentCity = kFirstCity;
    if (currentCity > kLastCity) currentCity = kLastCity;
    // The arrows are hidden at the two ends of the city range; the arrow callbacks keep this up
    // afterwards.
    if (backMapButton && currentCity == kFirstCity) backMapButton->setVisible(false);
    if (nextMapButton && currentCity == kLastCity) nextMapButton->setVisible(false);
    setKeyboardEnabled(true);
    conversation = nullptr;
    // Comes last because it needs the map holder, the arrows and the clamped city, and may start a
    // path reveal right away.
    loadMap(0);
    return true;
}

// Binds the buttons from one table. A button missing from the layout, or a node of another type
// under its name, is skipped, so the map still works without it.
void LayerSelectLevel::attachButtons(eng::Node* hud) {
    using Handler = void (LayerSelectLevel::*)(eng::Ref*, eng::ui::TouchEventType);
    struct Binding {
        // Null means the name is looked up in the whole HUD; otherwise the search starts under
        // this parent.
        const char* parent;
        const char* name;
        Handler handler;
    };
    const Binding bindings[] = {
        {nullptr, "backBtn", &LayerSelectLevel::backBtnCallBack},
        {nullptr, "settingBtn", &LayerSelectLevel::settingBtnCallBack},
        {nullptr, "moreGameBtn", &LayerSelectLevel::moreGameBtnCallBack},
        {nullptr, "shopBtn", &LayerSelectLevel::shopBtnCallBack},
        {"bar_coin", "coinBtn", &LayerSelectLevel::coinBtnCallBack},
        {"bar_dollar", "moneyBtn", &LayerSelectLevel::moneyBtnCallBack},
        {nullptr, "achievementBtn", &LayerSelectLevel::achievementBtnCallBack},
        {nullptr, "statictisBtn", &LayerSelectLevel::statictisBtnCallBack},
        {nullptr, "spinBtn", &LayerSelectLevel::spinBtnCallBack},
        {nullptr, "backMapBtn", &LayerSelectLevel::backMapBtnCallBack},
        {nullptr, "nextMapBtn", &LayerSelectLevel::nextMapBtnCallBack},
    };
    for (const Binding& binding : bindings) {
        eng::Node* node =
            binding.parent ? findIn(hud, binding.parent, binding.name) : findIn(hud, binding.name);
        auto* button = dynamic_cast<eng::ui::Button*>(node);
        if (!button) continue;
        // Copied into a local so that the lambda can hold it by value: the table is gone once this
        // method returns, while the listener runs on later taps.
        Handler handler = binding.handler;
        button->addTouchEventListener(
            [this, handler](eng::Ref* s, eng::ui::TouchEventType t) { (this->*handler)(s, t); });
    }
    backMapButton = dynamic_cast<eng::ui::Button*>(findIn(hud, "backMapBtn"));
    nextMapButton = dynamic_cast<eng::ui::Button*>(findIn(hud, "nextMapBtn"));
}

void LayerSelectLevel::layoutForRatio(eng::Node* hud) {
    // The visible edges are converted to HUD coordinates because the HUD sits at the centre of the
    // screen, so its own x values do not start at the left edge.
    const float ratio = Kit::getRatio();
    const float leftEdge = hud->convertToNodeSpace(VisibleRect::left()).x;
    const float rightEdge = hud->convertToNodeSpace(VisibleRect::right()).x;
    auto setX = [hud](const char* name, float x) {
        if (eng::Node* node = findIn(hud, name)) node->setPositionX(x);
    };
    // Adds to the position given by the layout, unlike setX, which replaces it. Calling
    // layoutForRatio twice on the same HUD would therefore shift these buttons twice.
    auto moveX = [hud](const char* name, float dx) {
        if (eng::Node* node = findIn(hud, name)) node->setPositionX(node->getPositionX() + dx);
    };
    struct Row {
        float ratio;
        float shopFromRight;
        float statistics;
        float spin;
        float achievements;
    };
    // Rows match by exact float equality, so one applies only if getRatio returns that very value.
    // At 1.6 the shop button goes 60 from the right edge, statistics moves by 20, spin by 35 and
    // achievements stays.
    const Row rows[] = {{1.5f, 60, 40, 70, 10}, {1.6f, 60, 20, 35, 0}, {1.666f, 70, 10, 20, 0}};
    for (const Row& row : rows) {
        if (ratio != row.ratio) continue;
        setX("shopBtn", rightEdge - row.shopFromRight);
        moveX("statictisBtn", row.statistics);
        moveX("spinBtn", row.spin);
        moveX("achievementBtn", row.achievements);
    }
    // At these two ratios the layout's own positions are kept. At all others, including those in
    // the table, the side buttons are pinned to the visible edges.
    if (ratio == 1.777f || ratio == 1.333f) return;
    setX("backMapBtn", leftEdge + 40);
    setX("nextMapBtn", rightEdge - 40);
    setX("backBtn", leftEdge + 65);
    setX("settingBtn", rightEdge - 65);
    setX("moreGameBtn", rightEdge - 65);
}

void LayerSelectLevel::onEnter() {
    Layer::onEnter();
    RkAdsManager* ads = RkAdsManager::getInstance();
    OverlayKit::banner(false);
    if (!ads->isRewardAdReady()) ads->loadRewardAd("");
}

void LayerSelectLevel::replaceScene() {
    eng::Scene* scene = eng::Scene::create();
    // The name is the one current() searches for, and through it have(), so it must stay the same
    // in both places.
    scene->addChild(this, 1, "LayerSelectLevel");
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

bool LayerSelectLevel::have() {
    return current() != nullptr;
}

LayerSelectLevel* LayerSelectLevel::current() {
    return dynamic_cast<LayerSelectLevel*>(OverlayKit::sceneChild("LayerSelectLevel"));
}

void LayerSelectLevel::setCoinText(int coins) {
    if (coinLabel) coinLabel->setString(intToStr(coins));
}

void LayerSelectLevel::setMoneyText(int money) {
    if (moneyLabel) moneyLabel->setString(intToStr(money));
}

// One flag per level, such as "pg_path_revealed_7". loadMap reads it for the level after the last
// completed one, and showUnlockConversation sets it.
std::string LayerSelectLevel::pathRevealedKey(int level) {
    return numbered("pg_path_revealed_%d", level);
}

bool LayerSelectLevel::isConversationShowing() const {
    // A conversation that exists but is hidden does not count, so it does not block the buttons.
    return conversation && conversation->isVisible();
}

// ---- a city ----

void LayerSelectLevel::loadMap(int mode) {
    eng::Node* city = Factory::getInstance()->getNode(numbered("cos/maps/map%d.csb", currentCity));
    // Returns before anything is changed, so the city shown so far stays on screen.
    if (!city || !mapHolder) return;
    city->removeFromParentAndCleanup(false);
    const int done = SaveLoadData::loadTotalLevelComplete(0);
    const int stars = SaveLoadData::loadTotalStar(0);
    const auto& unlock = MyData::getInstance()->unlockCity;
    auto entry = unlock.find(currentCity);
    // A city absent from the table needs no stars.
    const int need = entry == unlock.end() ? 0 : entry->second;

    // A city is locked when stars are short or the cities before it are unfinished. With 11 levels
    // done, 11 / 6 + 1 is 2, so city 3 is locked; with 12 done it is 3, and only the stars can
    // still lock it.
    if (stars < need || done / kLevelsPerCity + 1 < currentCity) {
        if (eng::Node* lock = Factory::getInstance()->getNode("cos/lock_map.csb")) {
            lock->removeFromParentAndCleanup(false);
            city->addChild(lock, 10, "lock_map");
            // The star count appears on one locked city at most. With 11 to 16 levels done, (done
            // + 1) / 6 + 1 is 3, so city 3 shows it, already when one level of city 2 is left;
            // other locked cities show just the lock.
            if (currentCity == (done + 1) / kLevelsPerCity + 1) {
                if (auto* label = dynamic_cast<eng::ui::Text*>(lock->getChildByName("lbStars"))) {
                    char text[48];
                    std::snprintf(text, sizeof text, "%d/%d", stars, need);
                    label->setString(text);
                    label->setVisible(true);
                }
            }
        }
        if (eng::Node* image = city->getChildByName("Image_1")) image->setColor(kLockedTint);
    }

    const float width = VisibleRect::getVisibleWidth();
    if (mode == 0) {
        // The old city goes first, as both carry the name "map".
        if (eng::Node* old = mapHolder->getChildByName("map")) old->removeFromParentAndCleanup(true);
        city->setPosition(eng::Vec2(0, 0));
        mapHolder->addChild(city, 1, "map");
    } else {
        // In mode 1 the new city starts one screen width to the right and the old one leaves to
        // the left; any other non-zero mode mirrors this.
        const float side = mode == 1 ? 1.0f : -1.0f;
        // The slide has a constant speed of 2000 units a second, so a visible width of 1000 takes
        // half a second.
        const float seconds = width / 2000.0f;
        // Looked up before the new city is added under the same name, otherwise the search could
        // return either of them.
        eng::Node* old = mapHolder->getChildByName("map");
        city->setPosition(eng::Vec2(side * width, 0));
        mapHolder->addChild(city, 1, "map");
        // Disabled for the length of the slide, so that a quick second tap cannot start another
        // one while two cities are moving.
        if (backMapButton) backMapButton->setEnabled(false);
        if (nextMapButton) nextMapButton->setEnabled(false);
        if (old) {
            old->setName("");
            // The arrows are enabled before RemoveSelf, because a step placed after the node's own
            // removal may not run.
            old->runAction(eng::Sequence::create(eng::EaseQuadraticActionOut::create(eng::MoveTo::create(
                                                     seconds, eng::Vec2(-side * width, 0))),
                                                 eng::CallFunc::create([this] { enableMapArrows(); }),
                                                 eng::RemoveSelf::create()));
        } else {
            // With no old city there is no leaving slide to carry the callback, so the arrows
            // would stay disabled without this call.
            enableMapArrows();
        }
        city->runAction(eng::EaseQuadraticActionOut::create(eng::MoveTo::create(seconds, eng::Vec2(0, 0))));
    }

    eng::Node* lastPath = placeLevels(city, stars, need, done);
    canSelectLevel = true;

    // A reveal starts only if none is waiting, a new completion is flagged, the next level's path
    // has not been revealed and this city holds that level. With 6 levels done the next is 7, and
    // 6 / 6 + 1 gives city 2.
    if (!revealPending && SaveLoadData::isNewLevelComplete(true) &&
        !SaveLoadData::loadBool(pathRevealedKey(done + 1), false) &&
        currentCity == done / kLevelsPerCity + 1) {
        const float delay = lastPath ? showPathMap(lastPath) : 0;
        // Overrides the value set above, so that level icons ignore taps while the path appears;
        // showUnlockConversation allows them again.
        canSelectLevel = false;
        revealPending = true;
        // Run on the layer and not on the city, so that switching cities during the reveal does
        // not cancel the conversation along with the removed node.
        runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                        eng::CallFunc::create([this] { showUnlockConversation(); })));
    }
}

// Replaces each marker of an open level with a level icon and removes the markers and paths of
// closed ones. Levels are visited in rising order, so the path returned belongs to the highest one
// that has a path.
eng::Node* LayerSelectLevel::placeLevels(eng::Node* city, int stars, int need, int done) {
    eng::Node* pathNode = city->getChildByName("pathNode");
    eng::Node* lastPath = nullptr;
    for (int k = 0;; ++k) {
        // Markers count from 1 without gaps; the first missing number ends the city.
        eng::Node* marker = city->getChildByName(numbered("map%d", k + 1));
        if (!marker) break;
        // City 3 starts at 6 * 3 - 5 = 13 and its sixth marker, k = 5, is level 18.
        const int level = kLevelsPerCity * currentCity - 5 + k;
        // Paths count from 0 while markers count from 1: "way0" leads to "map1".
        eng::Node* path = pathNode ? pathNode->getChildByName(numbered("way%d", k)) : nullptr;
        // Open levels are those completed plus the next one. In a city short of stars none is
        // open, so the whole city is cleared of markers.
        if (stars < need || level > done + 1) {
            marker->removeFromParentAndCleanup(true);
            if (path) path->removeFromParentAndCleanup(true);
            continue;
        }
        eng::Node* icon = Factory::getInstance()->getNode("cos/maps/icon_select.csb");
        if (!icon) continue;
        icon->removeFromParentAndCleanup(false);
        eng::Node* holder = icon->getChildByName("icon");
        // The RefPtr keeps the image alive between leaving the marker and joining the icon, when
        // no parent holds it. It is also used further down, after the marker is gone.
        eng::RefPtr<eng::Node> image(marker->getChildByName("image"));
        if (image && holder) {
            image->removeFromParentAndCleanup(false);
            image->setPosition(eng::Vec2(0, 0));
            holder->addChild(image.get());
        }
        // The icon takes the marker's position and z-order, which have to be read before the
        // marker is removed.
        icon->setPosition(marker->getPosition());
        city->addChild(icon, marker->getLocalZOrder(), numbered("level%d", level));
        city->removeChild(marker, true);

        const std::string plain = intToStr(level);
        // The plain number is the default version of a level. Stars are looked up by version, so
        // another version of the same level has its own count.
        const std::string version = SaveLoadData::loadMapVersion(level, plain);
        const int won = SaveLoadData::loadStarWithLevelMap(version, 0);
        for (int s = 1; holder && s <= won; ++s) {
            if (eng::Node* star = holder->getChildByName(numbered("star_%d", s))) star->setVisible(true);
        }
        // Any version other than the plain number selects the alert look: its own clip, its own
        // arrow and no picture.
        const bool alert = version != plain;
        if (eng::Timeline* timeline = OverlayKit::timelineOf(icon)) {
            // Each icon starts its loop at a random frame of the clip, so that the icons do not
            // all move in step.
            if (auto clip = timeline->getAnimationInfo(alert ? "alert" : "safe")) {
                timeline->gotoFrameAndPlay(clip->startIndex, clip->endIndex,
                                           Kit::randomInt(clip->startIndex, clip->endIndex), true);
            }
        }
        if (alert && image) image->setVisible(false);
        if (auto* arrow =
                dynamic_cast<eng::ui::Button*>(icon->getChildByName(alert ? "arrow_A" : "arrow_S"))) {
            arrow->addTouchEventListener(
                [this](eng::Ref* s, eng::ui::TouchEventType t) { playBtnCallBack(s, t); });
            // playBtnCallBack reads the level number back from here; without it the tap does
            // nothing.
            arrow->setUserObject(eng::BoxedInt::create(level));
        }
        if (path) {
            // Lets showPathMap find the icon at the end of this path.
            path->setUserObject(icon);
            lastPath = path;
        }
    }
    return lastPath;
}

void LayerSelectLevel::enableMapArrows() {
    if (backMapButton) backMapButton->setEnabled(true);
    if (nextMapButton) nextMapButton->setEnabled(true);
}

void LayerSelectLevel::showUnlockConversation() {
    // Cleared first, so that a later loadMap can start the next reveal.
    revealPending = false;
    // The reveal counts as done only now that its conversation shows: leaving the map during the reveal
    // brings it back, with its reward, the next time the map is built.
    const int revealed = SaveLoadData::loadTotalLevelComplete(0) + 1;
    SaveLoadData::saveNewLevelComplete(false);
    SaveLoadData::saveBool(pathRevealedKey(revealed), true);

    conversation = NodeConversation::create();
    // Set before the null check: even if no conversation could be created, the levels have to
    // accept taps again.
    canSelectLevel = true;
    if (!conversation) return;
    addChild(conversation, 4, "NodeConversation");
    conversation->setVisible(false);
    conversation->game = nullptr;
    const int done = SaveLoadData::loadTotalLevelComplete(0);
    MyData* data = MyData::getInstance();
    data->loadDataConversation("complete_meno", "meno", done + 1);
    std::vector<std::string> keys;
    // Must follow loadDataConversation, as it walks the records held in the shared data at this
    // moment. Just their keys are handed on.
    for (DataConversationDefault* record : data->conversations) keys.push_back(record->key);
    conversation->setInfoConversation(keys);
}

// ---- buttons ----

bool LayerSelectLevel::acceptTap(eng::ui::TouchEventType type) {
    // Touches that begin, move or are cancelled are ignored, so a button acts once per tap. The
    // click is played only for an accepted one.
    if (type != eng::ui::TouchEventType::ENDED || isConversationShowing()) return false;
    OverlayKit::click();
    return true;
}

void LayerSelectLevel::backBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerMenu* menu = LayerMenu::create()) menu->replaceScene();
}

void LayerSelectLevel::settingBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerSetting* setting = LayerSetting::create()) setting->addToCurrentScene();
}

void LayerSelectLevel::moreGameBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerGift* gift = LayerGift::create()) gift->addToCurrentScene();
}

void LayerSelectLevel::shopBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerShop* shop = LayerShop::create()) shop->addToCurrentScene();
}

void LayerSelectLevel::coinBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerShop* shop = LayerShop::create()) {
        shop->addToCurrentScene();
        shop->loadBuyCoin();
    }
}

void LayerSelectLevel::moneyBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    // Both balances lead to the coin page. acceptTap is left to the called method, since calling
    // it here too would play the click twice.
    coinBtnCallBack(sender, type);
}

void LayerSelectLevel::achievementBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerAchievement* achievements = LayerAchievement::create()) achievements->addToCurrentScene();
}

void LayerSelectLevel::statictisBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerStatictis* statistics = LayerStatictis::create()) statistics->addToCurrentScene();
}

void LayerSelectLevel::spinBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (LayerSpin* spin = LayerSpin::create()) spin->addToCurrentScene();
}

void LayerSelectLevel::backMapBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (currentCity <= kFirstCity) return;
    --currentCity;
    // Stepping back means a next city exists again, so the arrow that may have been hidden at the
    // last city returns.
    if (nextMapButton) nextMapButton->setVisible(true);
    // init reads this key, so the map reopens at the city viewed last.
    SaveLoadData::saveInteger(kCityKey, currentCity);
    if (currentCity == kFirstCity && backMapButton) backMapButton->setVisible(false);
    loadMap(2);
}

void LayerSelectLevel::nextMapBtnCallBack(eng::Ref*, eng::ui::TouchEventType type) {
    if (!acceptTap(type)) return;
    if (currentCity >= kLastCity) return;
    ++currentCity;
    if (backMapButton) backMapButton->setVisible(true);
    SaveLoadData::saveInteger(kCityKey, currentCity);
    if (currentCity == kLastCity && nextMapButton) nextMapButton->setVisible(false);
    // Mode 1 brings the next city in from the right; backMapBtnCallBack uses 2 for the opposite
    // direction.
    loadMap(1);
}

void LayerSelectLevel::playBtnCallBack(eng::Ref* sender, eng::ui::TouchEventType type) {
    // Does not go through acceptTap, because it must also refuse taps during a path reveal, and do
    // so before the click sounds.
    if (type != eng::ui::TouchEventType::ENDED || isConversationShowing() || !canSelectLevel) return;
    OverlayKit::click();
    auto* button = dynamic_cast<eng::Node*>(sender);
    auto* boxed = button ? dynamic_cast<eng::BoxedInt*>(button->getUserObject()) : nullptr;
    if (!boxed) return;
    // Both early returns release the level. Once it has been passed to loadInfo, this method no
    // longer does.
    Level* level = Level::create(boxed->getValue());
    // A level whose map does not load has nothing to play: no briefing for it.
    if (!level->isLoaded()) {
        level->release();
        return;
    }
    LayerMissionInfo* briefing = LayerMissionInfo::create();
    if (!briefing) {
        level->release();
        return;
    }
    briefing->inBattle = false;
    briefing->loadInfo(level);
    briefing->addToCurrentScene();
}

// ---- the back key ----

void LayerSelectLevel::onKeyReleased(eng::EventKeyboard::KeyCode, eng::Event*) {
    if (isConversationShowing()) return;
    OverlayKit::click();
    closeTopOverlay();
}

// Closes one layer per key press: every branch that finds something open returns. The order of the
// checks decides what counts as topmost, so a new overlay has to be placed before the ones it can
// cover.
void LayerSelectLevel::closeTopOverlay() {
    if (LayerQuestion* question = openOverlay<LayerQuestion>()) {
        question->removeFromParentAndCleanup(true);
        // Closing the question brings the settings overlay beneath it back into view instead of
        // closing both.
        if (LayerSetting* setting = openOverlay<LayerSetting>()) setting->setVisible(true);
        return;
    }
    if (closeTopPopup()) return;
    if (closeOverlay<LayerSpin>()) return;
    if (closeOverlay<LayerStatictis>()) return;
    if (closeOverlay<LayerAchievement>()) return;
    if (closeOverlay<LayerShop>()) return;
    if (closeOverlay<LayerGift>()) return;
    if (closeOverlay<LayerSetting>()) return;
    if (closeOverlay<LayerCredit>()) return;
    if (closeOverlay<LayerSelectBoost>()) return;
    if (closeOverlay<LayerMissionInfo>()) return;
    // With no overlay left the key does what the back button does.
    if (LayerMenu* menu = LayerMenu::create()) menu->replaceScene();
}

// ---- the grid ----

MyListView* MyListView::create(int columns, int rows) {
    auto* view = eng::finishCreation(new (std::nothrow) MyListView());
    if (view) {
        // At least 1 each, because addItem divides by both.
        view->columns = columns > 0 ? columns : 1;
        view->rows = rows > 0 ? rows : 1;
    }
    return view;
}

MyListView::~MyListView() {
    // Balances the retain in addItem.
    for (eng::Node* item : items) item->release();
}

void MyListView::addItem(eng::Node* item) {
    if (!item) return;
    const int n = static_cast<int>(items.size());
    // The item count gives the cell: with 3 columns, the fifth item has n = 4 and lands in row 1,
    // column 1, both counted from 0.
    const int row = n / columns;
    const int column = n % columns;
    // Read at each call, and earlier items are not moved, so the content size has to be set before
    // the first item is added.
    const eng::Size size = getContentSize();
    const float cellWidth = size.width / columns;
    const float cellHeight = size.height / rows;
    // y grows upwards, so rows are measured down from the top. With a height of 200 and 2 rows,
    // row 0 is centred at 150 and row 1 at 50; further rows fall below the bottom edge.
    item->setPosition(
        eng::Vec2(cellWidth * column + cellWidth / 2, size.height - (cellHeight * row + cellHeight / 2)));
    addChild(item);
    items.push_back(item);
    item->retain();
}
