// A scripted player for watching a battle headless and for playing the road.
#include "players/AutoPlayer.h"

#include <cmath>

#include "battle/Boss.h"
#include "battle/ControlNode.h"
#include "battle/Enemy.h"
#include "battle/House.h"
#include "battle/HouseMission.h"
#include "battle/Hud.h"
#include "battle/LayerGamePlay.h"
#include "battle/Level.h"
#include "battle/MainGame.h"
#include "battle/NodeConversation.h"
#include "battle/Player.h"
#include "battle/Villager.h"
#include "battle/Weapon.h"
#include "core/OverlayKit.h"
#include "core/VisibleRect.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "screens/LayerMissionInfo.h"

namespace {

// Held touches are lifted and put down again this often, so that a hint that swallowed one is passed.
const int kRefreshFrames = 45;
// Frames between two taps on the street.
const int kTapPause = 40;
// A single shot's press is held until the shot has left, or this many steps at most.
const int kShotHold = 10;
// Steps between two presses of the gun switch (the switch acts on the touch's end, a step later), and the
// time a switch takes.
const int kSwitchPause = 6;
const float kSwitchTime = 2.0f / 60;
// The gun in hand counts this much more when a switch is weighed.
const float kStayBonus = 1.1f;
// Times in seconds. A foe reeling from a hit for longer than kReadySoon strikes no one meanwhile; a gun that
// needs no more than kGunSoon to cool is as good as ready (a blow would only hold it back: it cools only in
// hand). The hero's attack step comes every fourth frame.
const float kReadySoon = 4.0f / 60;
const float kGunSoon = 8.0f / 60;
const float kAttackStep = 1.0f / 15;

// Distances along the street, in design units.
// A foe whose strike reaches within kDanger of the hero's body is about to strike him; to fire, he goes no
// nearer than kKeep outside its reach. He steps back only with kRetreatClear free behind him. A foe whose
// strike reaches further than kBladeReach is not one to strike at with a blade.
const float kDanger = 15;
const float kKeep = 90;
const float kRetreatClear = 200;
const float kBladeReach = 120;
// A house that can wait is entered when no foe is within kHouseCalm of the hero nor within kWardCalm of
// whom he guards.
const float kHouseCalm = 150;
const float kWardCalm = 250;
// The escort keeps kLead ahead of the villager; to meet a foe he goes no further than kAhead ahead of her
// nor kBehind behind her, and kStray further off he walks back to her. kSlack is the give of every place
// kept.
const float kLead = 120;
const float kAhead = 420;
const float kBehind = 150;
const float kStray = 100;
const float kSlack = 40;
// A foe still rising from the road, or one that never strikes, counts as this much further away when the
// target is chosen.
const float kRisingPenalty = 150;
const float kHarmlessPenalty = 200;
// A foe within this of the hero's middle stands on the side he faces (he does not turn to and fro).
const float kOverlap = 40;
// A hero this close to either end of the street (map space) has no room to step back that way.
const float kStreetStart = 80;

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

// How far from its middle a foe's strike reaches, whichever way it faces.
float reachOf(float x, const eng::Rect& strike) {
    if (strike.size.width <= 0) return 0;
    return std::max(std::fabs(strike.getMinX() - x), std::fabs(strike.getMaxX() - x));
}

bool shown(eng::Node* node) {
    return node && node->isVisibleInTree();
}

// The harm a gun does per second to the foe it reaches: its mean damage over its cooldown, taken up to the
// attack step; a gun whose shot spreads or passes through counts a quarter more.
float harmOf(const Weapon* gun) {
    const float period = std::max(kAttackStep, std::ceil(gun->cooldown / kAttackStep - 0.01f) * kAttackStep);
    const bool spreads =
        gun->areaDamage > 0 || Weapon::isGunBazooka(gun->type) || Weapon::isLaserType(gun->type);
    return (gun->damageMin + gun->damageMax) / 2 / period * (spreads ? 1.25f : 1.0f);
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
    if (held[id] && (point.x != heldAt[id].x || point.y != heldAt[id].y)) release(id);
    if (held[id]) return;
    eng::TestDriver().touchBegan(point, id + 1);
    held[id] = true;
    heldAt[id] = point;
}

void AutoPlayer::release(int id) {
    if (!held[id]) return;
    eng::TestDriver().touchEnded(heldAt[id], id + 1);
    held[id] = false;
    lifting[id] = false;
}

void AutoPlayer::press(int id, const eng::Vec2& point) {
    if (held[id]) return;
    hold(id, point);
    lifting[id] = true;
}

void AutoPlayer::tap(const eng::Vec2& point) {
    if (held[kTapTouch] || tapCooldown > 0) return;
    press(kTapTouch, point);
    tapCooldown = kTapPause;
}

void AutoPlayer::releaseAll() {
    for (int id = 0; id < kTouchCount; ++id) release(id);
}

void AutoPlayer::step() {
    ++frame;
    if (tapCooldown > 0) --tapCooldown;
    if (switchPause > 0) --switchPause;
    for (int id = 0; id < kTouchCount; ++id) {
        if (lifting[id]) release(id);
    }
    if (OverlayKit::sceneChild("LayerWinGame")) outcome = Result::Won;
    if (OverlayKit::sceneChild("LayerGameOver")) outcome = Result::Lost;
    LayerGamePlay* battle = LayerGamePlay::current();
    if (isDone() || !battle || !battle->game) {
        releaseAll();
        return;
    }
    if (frame % kRefreshFrames == 0) release(kMoveTouch);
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
    fight(game, control);
}

void AutoPlayer::gatherFoes(MainGame* game) {
    foes.clear();
    for (Enemy* zombie : game->zombies) {
        if (!zombie->node || zombie->hp <= 0 || zombie->state == ENEMY_STATE_DEAD) continue;
        Foe foe;
        foe.box = zombie->boundingBox();
        foe.x = foe.box.getMidX();
        foe.hittable = zombie->isReady();
        foe.reach = reachOf(foe.x, zombie->boundingBoxAttack());
        foe.harmless = !zombie->canStrike;
        foe.reeling = zombie->state == ENEMY_STATE_HIT && zombie->stateTimer > kReadySoon;
        foes.push_back(foe);
    }
    for (Boss* boss : game->bosses) {
        if (!boss->node || boss->hp <= 0 || !boss->isActive() || boss->state == BOSS_STATE_DEAD) continue;
        Foe foe;
        foe.box = boss->boundingBox();
        foe.x = foe.box.getMidX();
        foe.hittable = true;
        foe.reach =
            std::max(reachOf(foe.x, boss->boundingBoxAttack()), reachOf(foe.x, boss->boundingBoxSkill()));
        foe.reeling = boss->state == BOSS_STATE_HURT && boss->stateTimer > kReadySoon;
        foes.push_back(foe);
    }
}

AutoPlayer::View AutoPlayer::look(MainGame* game, ControlNode* control) const {
    View v;
    v.game = game;
    v.control = control;
    v.hero = game->player;
    v.body = v.hero->boundingBox();
    v.x = v.body.getMidX();
    v.half = v.body.size.width / 2;
    v.streetX = v.hero->node->getPositionX();
    v.streetLength = game->level ? game->level->streetLength() : 0;
    v.facingRight = v.hero->node->getScaleX() < 0;
    // Whom the hero guards: the villager until she is safe, else the house to defend. A player that never
    // attacks guards no one: he walks the street.
    v.fighting = fightRange > 0;
    Villager* villager = game->villager;
    v.escort = v.fighting && villager && villager->node && villager->hp > 0 && !villager->safe;
    v.home = game->houseMission && game->houseMission->node ? game->houseMission : nullptr;
    v.guarding = v.escort || (v.fighting && v.home);
    v.wardX = v.escort ? villager->boundingBox().getMidX() : v.home ? v.home->boundingBox().getMidX() : v.x;
    if (game->winArrow) {
        for (House* house : game->houses) {
            if (house->goal && house->node) v.goal = house;
        }
    }
    return v;
}

void AutoPlayer::fight(MainGame* game, ControlNode* control) {
    gatherFoes(game);
    View v = look(game, control);
    House* next = nullptr;
    if (enterHouse(v, next)) return;
    headFor(v, next);
    const Foe* target = chooseTarget(v);
    if (v.hero->attackState == PLAYER_ATTACK_BEAT) {
        // A blow holds the hero where he stands until it ends.
        walk(control, 0);
        shoot(control, v.hero, false);
        return;
    }
    bool struck = false;
    const int side = keepBeside(v, target ? engage(v, *target, struck) : v.toPost);
    if (struck) {
        walk(control, 0);
        shoot(control, v.hero, false);
        return;
    }
    walk(control, side);
    // Fires at whatever the gun in hand reaches, facing the way he walks (a turn comes first).
    bool wanted = false;
    if (v.fighting && (side == 0 || (side > 0) == v.facingRight)) {
        for (const Foe& foe : foes) {
            wanted = wanted || (foe.hittable && reaches(v.hero, v.hero->weapon, foe.box, v.facingRight));
        }
    }
    shoot(control, v.hero, wanted);
}

bool AutoPlayer::enterHouse(const View& v, House*& next) {
    MainGame* game = v.game;
    // A foe that could strike the hero, or whom he guards, while he is inside a house.
    auto threat = [&] {
        for (const Foe& foe : foes) {
            if (foe.harmless) continue;
            if (std::fabs(foe.x - v.x) < kHouseCalm) return true;
            if (v.guarding && std::fabs(foe.x - v.wardX) < kWardCalm) return true;
        }
        return false;
    };
    // The houses: each once, a goal house again once the goals are met (that jump wins). The hero jumps
    // into one he stands at when nothing threatens (a people house, whose clock runs, and the goal at
    // once), and on his own way he stays by the nearest one within reach until then.
    float nextGap = 0;
    for (House* house : game->houses) {
        if (!house->node || (house->used && !(house->goal && game->winArrow))) continue;
        const eng::Rect box = house->boundingBox();
        if (box.size.width <= 0) continue;
        if (box.intersectsRect(v.body)) {
            const bool urgent = !v.fighting || house->isItemPeople() || (house->goal && game->winArrow);
            if (tapCooldown == 0 && (urgent || !threat())) {
                release(kFireTouch);
                tap(eng::Vec2(box.getMidX(), box.getMidY()));
                return true;
            }
        }
        const float gap = std::max(box.getMinX() - v.body.getMaxX(), v.body.getMinX() - box.getMaxX());
        if (gap < houseRange && (!next || gap < nextGap)) {
            next = house;
            nextGap = gap;
        }
    }
    // With the goals met, the house to defend is won by jumping into it.
    if (v.home && game->winArrow && tapCooldown == 0) {
        const eng::Rect box = v.home->boundingBox();
        if (box.intersectsRect(v.body)) {
            release(kFireTouch);
            tap(eng::Vec2(box.getMidX(), box.getMidY()));
            return true;
        }
    }
    return false;
}

void AutoPlayer::headFor(View& v, const House* next) {
    // Where the hero heads: the goal once the goals are met (a goal house, the house to defend, else the
    // street's end, which wins); beside the villager or the house he guards; else along the street to a
    // little before its end, where he stays and fights (stepping back while turning must not send him on
    // again). On his way he stops at a house near him.
    MainGame* game = v.game;
    if (game->level && v.streetX > v.streetLength - endMargin) endReached = true;
    float post = v.x + 100000;
    if (game->winArrow && v.goal) {
        post = v.goal->boundingBox().getMidX();
    } else if (game->winArrow && v.home) {
        post = v.home->boundingBox().getMidX();
    } else if (v.escort) {
        post = v.wardX + kLead;
    } else if (v.guarding) {
        post = v.wardX;
    } else if (next && v.fighting) {
        post = next->boundingBox().getMidX();
    } else if (endReached && !game->winArrow) {
        post = v.x + (v.streetLength - endMargin - v.streetX);
    }
    v.toPost = post > v.x + kSlack ? 1 : post < v.x - kSlack ? -1 : 0;
}

const AutoPlayer::Foe* AutoPlayer::chooseTarget(const View& v) const {
    // The nearest foe to the hero or to whom he guards, within the fighting range; one still rising, or one
    // that never strikes, counts as further. Without a ward, a foe behind him (away from where he heads)
    // is fought only once a gun of his reaches it.
    const Foe* target = nullptr;
    float best = 0;
    if (!v.fighting) return nullptr;
    for (const Foe& foe : foes) {
        float key = std::fabs(foe.x - v.x);
        if (v.guarding) key = std::min(key, std::fabs(foe.x - v.wardX));
        if (key > fightRange) continue;
        const bool behind = v.toPost != 0 && (foe.x > v.x ? 1 : -1) != v.toPost;
        if (!v.guarding && behind && std::fabs(foe.x - v.x) > foe.reach + v.half + kDanger) {
            bool inReach = false;
            for (Weapon* gun : v.hero->guns) inReach = inReach || reaches(v.hero, gun, foe.box, foe.x > v.x);
            if (!inReach) continue;
        }
        if (!foe.hittable) key += kRisingPenalty;
        if (foe.harmless) key += kHarmlessPenalty;
        if (!target || key < best) {
            target = &foe;
            best = key;
        }
    }
    return target;
}

int AutoPlayer::engage(const View& v, const Foe& target, bool& struck) {
    Player* hero = v.hero;
    const int targetSide = std::fabs(target.x - v.x) < kOverlap ? (v.facingRight ? 1 : -1)
                           : target.x > v.x                     ? 1
                                                                : -1;
    const bool facesTarget = (targetSide > 0) == v.facingRight;
    const bool switching = chooseGun(v.control, hero, target);
    Weapon* gun = hero->weapon;
    // Ready, or about to be: a blow would only hold it back (it cools only in hand).
    const bool gunReady =
        switching || (gun && Weapon::isGun(gun->type) && isLoaded(v.game, gun) && hero->hurtTimer <= 0 &&
                      (gun->isKeepAttack() || gun->cooldownTimer <= kGunSoon));
    // The nearest foe about to strike: he stands within its reach, or nearly.
    const Foe* danger = nullptr;
    for (const Foe& foe : foes) {
        if (foe.reeling || foe.harmless || std::fabs(foe.x - v.x) >= foe.reach + v.half + kDanger) continue;
        if (!danger || std::fabs(foe.x - v.x) < std::fabs(danger->x - v.x)) danger = &foe;
    }
    // Near enough: he goes no nearer (beside the villager he keeps up with her all the same).
    const bool close = !v.escort && std::fabs(target.x - v.x) < target.reach + v.half + kKeep;
    if (danger && !gunReady) {
        // No shot to stop it now: a blow when it stands at arm's length on the side he faces. Reeling or
        // out of bullets, he can do nothing else, so he steps back while there is room (not past the
        // villager nor out of his stretch beside her, not off the street or the screen, not into another
        // foe); otherwise, or without room, he faces it and fires as soon as the gun is ready.
        if (beat(v.control, hero)) {
            struck = true;
            return 0;
        }
        const int away = danger->x > v.x ? -1 : 1;
        const eng::Rect screen = VisibleRect::getVisibleRect();
        bool room = hero->hurtTimer > 0 || !isLoaded(v.game, gun);
        room = room && (away < 0 ? v.streetX > kStreetStart && v.body.getMinX() > screen.getMinX() + kSlack
                                 : v.streetX < v.streetLength - kStreetStart &&
                                       v.body.getMaxX() < screen.getMaxX() - kSlack);
        if (v.escort) room = room && (away < 0 ? v.x > v.wardX + kSlack : v.x < v.wardX + kAhead - kSlack);
        for (const Foe& foe : foes) {
            const float ahead = (foe.x - v.x) * away;
            if (&foe != danger && ahead > 0 && ahead < kRetreatClear) room = false;
        }
        return room ? away : (danger->x > v.x) == v.facingRight ? 0 : -away;
    }
    if (!facesTarget) return targetSide;  // turns to it
    if (reaches(hero, gun, target.box, v.facingRight)) {
        return v.toPost == targetSide && !close ? targetSide : 0;  // fires; walks on only towards it
    }
    // Out of reach: towards it when that is the way he heads or he guards someone, else he waits.
    return (v.guarding || v.toPost == targetSide) && !close ? targetSide : 0;
}

int AutoPlayer::keepBeside(const View& v, int side) {
    if (!v.escort || (v.game->winArrow && v.goal)) {
        rejoining = false;
        return side;
    }
    // Never far from the villager: past his stretch beside her he goes no further out to meet a foe (he
    // turns to it and waits); further off, he walks back into it, firing or not.
    const float low = v.wardX - kBehind, high = v.wardX + kAhead;
    if (v.x > high && side > 0 && v.facingRight) side = 0;
    if (v.x < low && side < 0 && !v.facingRight) side = 0;
    if (v.x > high + kStray || v.x < low - kStray) rejoining = true;
    if (v.x < high && v.x > low) rejoining = false;
    if (rejoining) side = v.x > high ? -1 : 1;
    return side;
}

void AutoPlayer::walk(ControlNode* control, int side) {
    eng::Node* area = side < 0 ? control->getLeftMove() : side > 0 ? control->getRightMove() : nullptr;
    if (area) {
        hold(kMoveTouch, centreOf(area));
    } else {
        release(kMoveTouch);
    }
}

bool AutoPlayer::isLoaded(const MainGame* game, const Weapon* gun) {
    return gun && game->hud && game->hud->bullets >= gun->bulletsPerShot;
}

bool AutoPlayer::reaches(const Player* hero, const Weapon* weapon, const eng::Rect& box, bool towardsRight) {
    if (!weapon || !weapon->attackSizeNode) return false;
    const float facing = hero->node->getScaleX();
    eng::Rect reach = weapon->boundingBoxAttack(facing);
    if ((facing < 0) != towardsRight) {
        // Turned to the other side: the same box mirrored about the hero's middle.
        reach.origin.x = 2 * hero->boundingBox().getMidX() - reach.getMaxX();
    }
    return reach.intersectsRect(box);
}

void AutoPlayer::shoot(ControlNode* control, Player* hero, bool wanted) {
    eng::ui::Button* button = control->getFireButton();
    Weapon* gun = hero->weapon;
    const bool isGun = gun && Weapon::isGun(gun->type);
    if (held[kFireTouch]) {
        ++fireFrames;
        // A gun that keeps firing is held while it has something to hit; any other until its shot has
        // left (it cools) or the press has waited long enough.
        const bool keep = wanted && isGun && gun->isKeepAttack();
        const bool fired = isGun && !gun->isKeepAttack() && !gun->isAttack();
        if (!keep && (fired || !wanted || fireFrames > kShotHold)) release(kFireTouch);
        return;
    }
    if (!wanted || !button || !isGun || !isLoaded(hero->game, gun) || hero->hurtTimer > 0) return;
    // A single-shot gun still cooling ignores the press.
    if (!gun->isKeepAttack() && !gun->isAttack()) return;
    hold(kFireTouch, centreOf(button));
    fireFrames = 0;
}

bool AutoPlayer::beat(ControlNode* control, Player* hero) {
    eng::ui::Button* button = control->getBeatButton();
    if (fightRange <= 0 || !shown(button) || hero->melees.empty() || held[kFireTouch]) return false;
    const int index =
        hero->meleeIndex >= 0 && static_cast<std::size_t>(hero->meleeIndex) < hero->melees.size()
            ? hero->meleeIndex
            : 0;
    const Weapon* melee = hero->melees.at(static_cast<std::size_t>(index));
    const bool facingRight = hero->node->getScaleX() < 0;
    for (const Foe& foe : foes) {
        // A foe that out-reaches the blade is no foe to strike at.
        if (foe.hittable && foe.reach <= kBladeReach && reaches(hero, melee, foe.box, facingRight)) {
            press(kBeatTouch, centreOf(button));
            return true;
        }
    }
    return false;
}

bool AutoPlayer::chooseGun(ControlNode* control, Player* hero, const Foe& target) {
    // The switch acts on the touch's end: the gun in hand changes two steps after the press.
    if (switchPause > kSwitchPause - 2) return true;
    eng::ui::Button* button = control->getChangeGunButton();
    if (switchPause > 0 || held[kFireTouch] || hero->guns.size() < 2 || !shown(button)) return false;
    // Among the guns that reach the foe, the one of most harm over its next shot, counted from now (a gun
    // cools only in hand, and a switch takes its steps); a little more than the gun in hand is needed to
    // switch. When none reaches, the one that reaches furthest.
    const bool right = target.x > hero->boundingBox().getMidX();
    auto worth = [&](const Weapon* gun) {
        const float wait = std::max(0.0f, gun->cooldownTimer) + (gun == hero->weapon ? 0 : kSwitchTime);
        return harmOf(gun) * gun->cooldown / (gun->cooldown + wait) * (gun == hero->weapon ? kStayBonus : 1);
    };
    Weapon* best = nullptr;
    float bestWorth = 0;
    for (Weapon* gun : hero->guns) {
        if (!isLoaded(hero->game, gun) || !reaches(hero, gun, target.box, right)) continue;
        if (!best || worth(gun) > bestWorth) {
            best = gun;
            bestWorth = worth(gun);
        }
    }
    if (!best) {
        float furthest = 0;
        for (Weapon* gun : hero->guns) {
            if (!isLoaded(hero->game, gun) || !gun->attackSizeNode) continue;
            const float reach = gun->attackSizeNode->getBoundingBox().size.width;
            if (!best || reach > furthest) {
                best = gun;
                furthest = reach;
            }
        }
    }
    if (!best || best == hero->weapon) return false;
    press(kSwitchTouch, centreOf(button));
    switchPause = kSwitchPause;
    return true;
}
