// The end of a battle: the lose test, the goals and the objective arrow, the win tests, and the delayed
// opening of the game-over and win screens. A decided battle is never decided again.
#include "battle/ActorKit.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/Hud.h"
#include "battle/LayerGameOver.h"
#include "battle/LayerPause.h"
#include "battle/LayerWinGame.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/Player.h"
#include "battle/Transport.h"
#include "battle/Villager.h"
#include "core/Factory.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/ui/LoadingBar.h"

namespace {

// The layout of the objective arrow that matchEndGame places once the goals are met.
const char* const kArrowFile = "cos/arrow_win_game.csb";
const float kLoseDelaySeconds = 1.0f;
const float kWalkOffWinDelaySeconds = 2.5f;

}  // namespace

// Zombies whose node is gone are passed over. matchEndGame calls this on each call while the
// battle is lost, so it has to stand being repeated.
void MainGame::idleAllZombies() {
    for (Enemy* zombie : zombies) {
        if (zombie->node) zombie->idle();
    }
}

// The hero has to leave the car before moveFinish can walk him off: while player->car is set,
// Player::updateTransform copies the car's position and takes no step of its own. The pointer is
// cleared last, and a second call finds no car and does nothing.
void MainGame::leaveCar() {
    if (!player || !player->car) return;
    Transport* car = player->car;
    car->requestedSpeed = 0;
    car->animationJumpOut();
    if (car->fuelBar && car->fuelBar->getParent()) car->fuelBar->getParent()->setVisible(false);
    if (player->node) player->node->setVisible(true);
    player->car = nullptr;
}

// Any one cause is enough. The house mission is lost when the count reaches the limit, not when it
// passes it: with allowed at 3, the third entry loses. Without a hero nothing is lost.
bool MainGame::isLost() const {
    if (!player) return false;
    if (player->hp <= 0) return true;
    if (villager && villager->hp <= 0) return true;
    if (houseMission && houseMission->entered >= houseMission->allowed) return true;
    return hud && hud->isHavePeopleDead();
}

// Every goal has to hold at the same moment. Without a HUD the kill, survival and rescue goals
// cannot be read, so the answer is false and no arrow appears.
bool MainGame::goalsMet() const {
    if (!hud) return false;
    if (!hud->isCompleteKillEnemy()) return false;
    if (hud->stayAliveLeft > 0) return false;
    if (villager && !villager->safe) return false;
    return hud->isSavedAllPeople();
}

void MainGame::matchEndGame() {
    if (!player) return;
    // The lose test comes before the win steps, so a hero who dies on the call that would have met
    // the goals loses.
    if (isLost()) {
        idleAllZombies();
        // While the pause layer exists the loss is not recorded, so a later call can still find it
        // and start the delay. After a win has set ended, no game-over screen is scheduled.
        if (ended || LayerPause::have()) return;
        ended = true;
        if (hud) hud->ended = true;
        runAction(eng::Sequence::create(eng::DelayTime::create(kLoseDelaySeconds),
                                        eng::CallFunc::create([this]() { openGameOverScreen(); })));
        return;
    }

    // winArrow also marks the stage of the battle. Until it exists the goals are tested; once it
    // is set they are not tested again, and the calls that follow look only at the way out.
    if (!winArrow) {
        if (!goalsMet()) return;
        eng::Node* arrow = Factory::getInstance()->getNode(kArrowFile);
        // Without its designer file the arrow is an empty node, so that the battle can still be won.
        if (!arrow) arrow = eng::Node::create();
        // A node may come back from the factory still attached to a parent, and it must be
        // detached before addChild. Passing false keeps its actions.
        if (arrow->getParent()) arrow->removeFromParentAndCleanup(false);
        // One layer above the map; without a map the order is 1 + 1 = 2.
        addChild(arrow, (mapNode ? mapNode->getLocalZOrder() : 1) + 1);
        winArrow = arrow;
        if (eng::Timeline* timeline = timelineOf(arrow)) {
            if (auto run = timeline->getAnimationInfo("run")) {
                timeline->gotoFrameAndPlay(run->startIndex, run->endIndex, true);
            }
        }
        return;
    }

    // Without a house mission the hero has to walk off, but a remaining goal house holds the
    // finish back.
    if (!houseMission) {
        for (House* house : houses) {
            if (house->goal) return;
        }
        // A quarter of the screen before the map's right end: a map 2000 wide on a screen 800 wide
        // gives 2000 - 200 = 1800.
        const float finishLine =
            (mapNode ? mapNode->getContentSize().width : 0) - VisibleRect::getVisibleWidth() * 0.25f;
        if (player->node && player->node->getPositionX() > finishLine) {
            leaveCar();
            player->moveFinish();
        }
    }
    if (player->finished) showWinGame(kWalkOffWinDelaySeconds);
}

// The flag is set now and not when the screen opens, so a second call or a loss during the delay
// cannot schedule another screen.
void MainGame::showWinGame(float delay) {
    if (ended) return;
    ended = true;
    if (hud) hud->ended = true;
    if (player) player->setNotAttack();
    idleAllZombies();
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([this]() { openWinScreen(); })));
}

void MainGame::openGameOverScreen() {
    LayerGameOver* screen = LayerGameOver::create();
    if (!screen) return;
    screen->setupUI(hud, player);
    screen->addToCurrentScene();
    screen->loadMission(level);
    screen->loadRecommend(level);
}

void MainGame::openWinScreen() {
    LayerWinGame* screen = LayerWinGame::create();
    if (!screen) return;
    screen->addToCurrentScene();
    screen->setupUI(this);
}

// The arrow sits on the target while its middle is strictly inside the screen, otherwise at a
// screen edge. With edges 0 and 800, a middle of 300 puts it on the target at rotation 90, -50 at
// the left edge at 180, and 900 at the right edge at 0. Without a target it also stays at the
// right edge, the side where the finish line lies.
void MainGame::updateArrowComplete() {
    if (!winArrow) return;
    bool haveTarget = false;
    eng::Rect box;
    if (houseMission) {
        box = houseMission->boundingBox();
        haveTarget = true;
    } else {
        for (House* house : houses) {
            if (house->goal) {
                box = house->boundingBox();
                haveTarget = true;
                break;
            }
        }
    }
    const float left = VisibleRect::left().x;
    const float right = VisibleRect::right().x;
    const float middle = box.getMidX();
    if (haveTarget && left < middle && middle < right) {
        winArrow->setPosition(middle, box.getMidY());
        winArrow->setRotation(90);
    } else if (haveTarget && middle <= left) {
        winArrow->setPosition(VisibleRect::left());
        winArrow->setRotation(180);
    } else {
        winArrow->setPosition(VisibleRect::right());
        winArrow->setRotation(0);
    }
}
