// A simple scripted player for watching a battle headless.
#include "players/AutoPlayer.h"

#include <cmath>

#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "core/OverlayKit.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "screens/LayerMissionInfo.h"

namespace {

// Held touches are lifted and put down again this often, so that a hint that swallowed one is passed.
const int kRefreshFrames = 45;
// Frames between two taps on the street.
const int kTapPause = 40;
// Frames between two presses of the fire button.
const int kShotFrames = 12;

eng::Vec2 centreOf(eng::Node* node) {
    return node ? eng::TestDriver::worldCentre(node) : eng::Vec2();
}

// The first enabled button of a record under the conversation box's button board, or none.
eng::ui::Button* recordButton(eng::Node* node) {
    auto* button = dynamic_cast<eng::ui::Button*>(node);
    if (button && button->isEnabled() && node->getParent() && node->getParent()->getName() == "boardButton") {
        return button;
    }
    for (eng::Node* child : node->getChildren()) {
        if (eng::ui::Button* found = recordButton(child)) return found;
    }
    return nullptr;
}

}  // namespace

const char* AutoPlayer::resultName(Result result) {
    switch (result) {
        case Result::Won:
            return "won";
        case Result::Lost:
            return "lost";
        default:
            return "undecided";
    }
}

void AutoPlayer::hold(int id, const eng::Vec2& point) {
    eng::TestDriver driver;
    bool& held = id == kMoveTouch ? moveHeld : fireHeld;
    if (held && id == kMoveTouch && (point.x != movePoint.x || point.y != movePoint.y)) release(id);
    if (held) return;
    driver.touchBegan(point, id);
    held = true;
    if (id == kMoveTouch) movePoint = point;
}

void AutoPlayer::release(int id) {
    bool& held = id == kMoveTouch ? moveHeld : fireHeld;
    if (!held) return;
    eng::TestDriver driver;
    driver.touchEnded(id == kMoveTouch ? movePoint : eng::Vec2(), id);
    held = false;
}

void AutoPlayer::tap(const eng::Vec2& point) {
    if (tapDown || tapCooldown > 0) return;
    eng::TestDriver driver;
    driver.touchBegan(point, kTapTouch);
    tapDown = true;
    tapCooldown = kTapPause;
    lastTap = point;  // the end follows on the next step
}

void AutoPlayer::releaseAll() {
    release(kMoveTouch);
    release(kFireTouch);
    if (tapDown) {
        eng::TestDriver().touchEnded(lastTap, kTapTouch);
        tapDown = false;
    }
}

void AutoPlayer::step() {
    ++frame;
    if (tapCooldown > 0) --tapCooldown;
    if (tapDown) {
        eng::TestDriver().touchEnded(lastTap, kTapTouch);
        tapDown = false;
    }
    if (OverlayKit::sceneChild("LayerWinGame")) outcome = Result::Won;
    if (OverlayKit::sceneChild("LayerGameOver")) outcome = Result::Lost;
    LayerGamePlay* battle = LayerGamePlay::current();
    if (isDone() || !battle || !battle->game) {
        releaseAll();
        return;
    }
    if (frame % kRefreshFrames == 0) {
        release(kMoveTouch);
        release(kFireTouch);
    }
    play(battle);
}

void AutoPlayer::play(LayerGamePlay* battle) {
    if (auto* briefing = dynamic_cast<LayerMissionInfo*>(battle->getChildByName("LayerMissionInfo"))) {
        releaseAll();
        briefing->goBtnCallBack();
        return;
    }
    MainGame* game = battle->game;
    if (game->conversation && game->conversation->isVisible()) {
        release(kMoveTouch);
        release(kFireTouch);
        // A record with buttons waits for one of them: tapped where it is shown on the screen, pressed
        // directly otherwise. Any other record goes on with a tap anywhere.
        eng::ui::Button* button = recordButton(game->conversation);
        if (!button) {
            tap(eng::Vec2(640, 400));
        } else if (button->isVisibleInTree() && eng::Rect(0, 0, 1280, 720).containsPoint(centreOf(button))) {
            tap(centreOf(button));
        } else if (tapCooldown == 0) {
            tapCooldown = kTapPause;
            game->conversation->btnCallBack(button, eng::ui::TouchEventType::ENDED);
        }
        return;
    }
    Player* hero = game->player;
    ControlNode* control = battle->control;
    if (!hero || !hero->node || !control || game->ended || hero->house || hero->jumping) {
        release(kFireTouch);
        return;
    }
    eng::Node* parent = hero->node->getParent();
    float heroX =
        parent ? parent->convertToWorldSpace(hero->node->getPosition()).x : hero->node->getPositionX();

    // The nearest zombie still standing.
    Enemy* nearest = nullptr;
    float nearestDx = 0;
    for (Enemy* zombie : game->zombies) {
        if (!zombie->node || zombie->hp <= 0) continue;
        float dx = zombie->boundingBox().getMidX() - heroX;
        if (!nearest || std::fabs(dx) < std::fabs(nearestDx)) {
            nearest = zombie;
            nearestDx = dx;
        }
    }
    bool facingRight = hero->node->getScaleX() < 0;
    // The houses passed first; then onwards to the right, firing at zombies ahead; at the street's end
    // (or with nowhere else to go) turning to whichever zombie is nearest.
    const eng::Rect body = hero->boundingBox();
    for (House* house : game->houses) {
        // Each house once; a goal house again once the goals are met (that jump wins).
        if (!house->node || (house->used && !(house->goal && game->winArrow))) continue;
        eng::Rect box = house->boundingBox();
        if (box.size.width > 0 && box.intersectsRect(body) && tapCooldown == 0) {
            release(kFireTouch);
            tap(eng::Vec2(box.getMidX(), box.getMidY()));
            return;
        }
    }
    // Once there, the player stays in the end's fighting mode (stepping back while turning must not
    // send him on again).
    if (game->level && hero->node->getPositionX() > game->level->streetLength() - endMargin)
        endReached = true;
    bool atEnd = endReached && !game->winArrow;
    // With the goals met, a goal house is where the battle is won: the player heads for it.
    House* goal = nullptr;
    if (game->winArrow) {
        for (House* house : game->houses) {
            if (house->goal && house->node) goal = house;
        }
    }
    bool wantRight = true;
    if (goal) wantRight = goal->boundingBox().getMidX() > heroX;
    bool shoot = nearest && (nearestDx > 0) == wantRight && std::fabs(nearestDx) < fightRange;
    if (atEnd) {
        shoot = nearest && std::fabs(nearestDx) < fightRange;
        wantRight = !shoot || nearestDx > 0;
    }
    if (wantRight != facingRight || !atEnd) {
        hold(kMoveTouch, centreOf(wantRight ? control->getRightMove() : control->getLeftMove()));
    } else {
        release(kMoveTouch);
    }
    // One shot per press for most guns: held long enough for the shot to leave, then lifted.
    if (shoot && wantRight == facingRight && frame % kShotFrames < kShotFrames - 2) {
        hold(kFireTouch, centreOf(control->getFireButton()));
    } else {
        release(kFireTouch);
    }
}
