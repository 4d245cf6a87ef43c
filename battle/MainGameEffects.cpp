// The battle's short-lived effects: the red screen flash and the screen blood points when the hero is hurt,
// shell casings, the bazooka blast and the blood drops of a hit zombie. Every effect node comes from the
// node cache's pools; casings, drops and blood points give themselves back when their actions end.
#include <cmath>
#include <string>

#include "battle/ActorKit.h"
#include "battle/MainGame.h"
#include "core/Factory.h"
#include "core/Kit.h"
#include "core/VisibleRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/designer/Timeline.h"
#include "engine/scene/Sprite.h"

namespace {

// The pool is keyed by this name: showBloodScreen takes nodes out under it and
// recycleBloodPointNode stores them under it, so both must keep using one string.
const char* const kBloodPointFile = "cos/effBloodPoint.csb";
const float kFlashHoldSeconds = 0.1f;
const int kBloodPointZ = 99;
const int kBombZ = 10;
const int kBloodDropZ = 4;

void giveBack(const std::string& file, eng::Node* node) {
    Factory::getInstance()->addToStore(file, node);
}

// The lambda copies the file name, because it runs long after the caller's string may be gone. Put
// this action last in a sequence: once it has run, the node belongs to the pool.
eng::CallFunc* giveBackAction(const std::string& file, eng::Node* node) {
    return eng::CallFunc::create([file, node]() { giveBack(file, node); });
}

// A screen blood point is done: both its drops are hidden and the node goes back to its pool.
void recycleBloodPointNode(eng::Node* node) {
    if (!node) return;
    // showBloodScreen lights one of the two drops by chance. Hiding both here means the next use
    // starts with neither showing, whichever is drawn then.
    if (eng::Node* one = node->getChildByName("eff1")) one->setVisible(false);
    if (eng::Node* two = node->getChildByName("eff2")) two->setVisible(false);
    giveBack(kBloodPointFile, node);
}

// Frames are counted at 60 per second, so a clip from frame 10 to frame 40 lasts 0.5 seconds.
float clipSeconds(const eng::AnimationInfo& clip) {
    return static_cast<float>(clip.endIndex - clip.startIndex) / 60.0f;
}

// One casing's three bounces: distances, heights and durations as the kind's table gives them.
struct Bounces {
    float distance[3];
    float height[3];
    float duration[3];
    // Degrees relative to the angle reached so far, as RotateBy takes them.
    float turn[3];
    // Absolute x in map space, summed over the bounces so far, because JumpTo takes an end point
    // and not an offset.
    float landing[3];
};

// Draws the random numbers for one casing. Later ranges are cut from earlier draws, so the second
// hop is shorter than the first and the third shorter and lower than the second; only the very
// first hop of kind 2 has no length.
Bounces drawBounces(int kind, float x0, float facing) {
    Bounces b{};
    // This kind ignores facing: the casing drops straight down first, then the sign of v decides
    // the side it hops to.
    if (kind == 2) {
        float v = Kit::randomFloat(-50, 50);
        float A = Kit::randomFloat(25, 50);
        // The range is built from the size of v and the sign is put back afterwards, so the last
        // hop goes on in the same direction. With v = -30 the draw lies between 7.5 and 20, and B
        // becomes its negative.
        float absB = Kit::randomFloat(std::fabs(v) / 4, 2 * std::fabs(v) / 3);
        float B = v < 0 ? -absB : absB;
        float w = Kit::randomFloat(A / 3, A / 2);
        b.distance[0] = 0;
        b.distance[1] = v;
        b.distance[2] = B;
        b.height[0] = 0;
        b.height[1] = A;
        b.height[2] = w;
        // The first fall has neither distance nor height, so the formula of the next two lines
        // would give zero time. It gets a fixed 50/360, about 0.14 seconds.
        b.duration[0] = 50.0f / 360.0f;
        b.duration[1] = (std::fabs(v) + 2 * A) / 360.0f;
        b.duration[2] = (std::fabs(B) + 2 * w) / 360.0f;
        b.landing[0] = x0;
        b.landing[1] = x0 + v;
        b.landing[2] = x0 + v + B;
        b.turn[0] = Kit::randomFloat(90, 180);
        b.turn[1] = Kit::randomFloat(180, 220);
        b.turn[2] = Kit::randomFloat(30, 90);
        return b;
    }
    // Kinds 1 (AK) and 3 (shotgun) differ only in their ranges and speeds.
    const bool ak = kind == 1;
    float t = ak ? Kit::randomFloat(80, 150) : Kit::randomFloat(25, 100);
    float u = Kit::randomFloat(0, 100);
    float v = Kit::randomFloat(t / 4, 2 * t / 3);
    float A = Kit::randomFloat(25, 75);
    float B = Kit::randomFloat(v / 4, 2 * v / 3);
    float w = Kit::randomFloat(A / 3, A / 2);
    b.distance[0] = t;
    b.distance[1] = v;
    b.distance[2] = B;
    b.height[0] = u;
    b.height[1] = A;
    b.height[2] = w;
    // Time is path over speed, with the path taken as the distance plus the way up and down. With
    // t = 120 and u = 50 an AK casing needs 220 / 800 = 0.275 seconds.
    b.duration[0] = (t + 2 * u) / (ak ? 800.0f : 600.0f);
    b.duration[1] = (v + 2 * A) / (ak ? 600.0f : 480.0f);
    b.duration[2] = (B + 2 * w) / (ak ? 600.0f : 360.0f);
    // Facing mirrors the whole path. With x0 = 500, hops of 100, 40 and 20 and facing -1, the
    // casing lands at 400, 360 and 340; the turns below change sign with it.
    b.landing[0] = x0 + t * facing;
    b.landing[1] = x0 + (t + v) * facing;
    b.landing[2] = x0 + (t + v + B) * facing;
    b.turn[0] = Kit::randomFloat(90, 180) * facing;
    b.turn[1] = Kit::randomFloat(180, 220) * facing;
    b.turn[2] = Kit::randomFloat(30, 90) * facing;
    return b;
}

}  // namespace

// Puts a node under the given parent, whether it is fresh, still hangs under an earlier parent or
// is already there.
void MainGame::adoptChild(eng::Node* node, eng::Node* parent, int zOrder) {
    if (!node || !parent) return;
    if (node->getParent() != parent) {
        // A node can have one parent at a time, so it must leave the old one first. Cleanup is
        // off, so its running actions survive the move.
        if (node->getParent()) node->removeFromParentAndCleanup(false);
        parent->addChild(node, zOrder);
    }
    // This matters for a node that already was a child: it may still carry the z order of an
    // earlier use.
    node->setLocalZOrder(zOrder);
}

void MainGame::showBloodScreen(int hits) {
    if (hits < 1) return;
    if (bloodOverlay) {
        bloodOverlay->setOpacity(255);
        // The hold time is set anew and not added to, so hits in quick succession do not pile up a
        // longer flash.
        bloodHold = kFlashHoldSeconds;
    }
    if (Kit::randomInt(1, 3) != 1) return;

    eng::Node* point = Factory::getInstance()->getNode(kBloodPointFile);
    if (!point) return;
    eng::Node* eff = point->getChildByName("eff" + std::to_string(Kit::randomInt(1, 2)));
    if (eff) {
        // The last use faded this child out to opacity 0, so it would stay unseen without the
        // reset.
        eff->setOpacity(250);
        eff->setVisible(true);
    }
    MainGame::adoptChild(point, this, kBloodPointZ);
    const float w = VisibleRect::getVisibleWidth();
    const float h = VisibleRect::getVisibleHeight();
    eng::Vec2 origin = VisibleRect::leftBottom();
    float x = Kit::randomFloat(20, w - 20);
    float y = Kit::randomFloat(20, h - 20);
    point->setPosition(origin.x + x, origin.y + y);
    // One hit gives a scale between 0.5 and 1, three hits one between 1.5 and 2.
    point->setScale(hits * 0.5f + Kit::randomFloat(0, 0.5f));
    eng::Node* target = eff ? eff : point;
    // The node is in none of the battle's lists: the action on its child reaches it without the controller.
    target->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeOut::create(0.7f),
                              eng::CallFunc::create([point]() { recycleBloodPointNode(point); })));
}

void MainGame::recycleBloodPoint(eng::Node* node) {
    recycleBloodPointNode(node);
}

void MainGame::returnToPool(const std::string& file, eng::Node* node) {
    if (node) giveBack(file, node);
}

// Frame 1 is the landed look: addBloodParticle holds a flying drop on frame 0 and switches it to
// frame 1 when its jump ends.
void MainGame::showBloodSplat(eng::Timeline* timeline) {
    if (timeline) timeline->gotoFrameAndPause(1);
}

void MainGame::addBulletParticle(const std::string& file, const eng::Vec2& point, int zOrder, int kind,
                                 float facing) {
    // The text "null" stands for no casing. This is tested before the pool is asked, so no node is
    // taken out in vain.
    if (file == "null" || file.empty() || !mapNode) return;
    eng::Node* node = Factory::getInstance()->getNode(file);
    if (!node) return;
    node->setPosition(mapNode->convertToNodeSpace(point));
    MainGame::adoptChild(node, mapNode, zOrder);

    if (kind == 0) {
        node->setScaleX(facing);
        eng::Timeline* timeline = timelineOf(node);
        // Stays 0 when the timeline or the drawn clip is missing; the node then goes back as soon
        // as its sequence runs.
        float seconds = 0;
        if (timeline) {
            std::string clip = "down" + std::to_string(Kit::randomInt(1, 2));
            if (auto info = timeline->getAnimationInfo(clip)) {
                timeline->gotoFrameAndPlay(info->startIndex, info->endIndex, true);
                seconds = clipSeconds(*info);
            }
        }
        node->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), giveBackAction(file, node)));
        return;
    }
    if (kind < 1 || kind > 3) return;

    const float ground = groundY;
    const float x0 = node->getPositionX();
    node->setOpacity(0);
    node->setRotation(Kit::randomFloat(0, 360));
    Bounces b = drawBounces(kind, x0, facing);
    // Three sequences run side by side and last equally long; this one moves the casing and
    // returns it. The fade adds up to the same sum: durations 0.3, 0.2 and 0.15 give 0.1 in, 0.5
    // waiting and 0.05 out, 0.65 in all. Change a duration in one and the others must follow.
    node->runAction(eng::Sequence::create(
        eng::JumpTo::create(b.duration[0], eng::Vec2(b.landing[0], ground), b.height[0], 1),
        eng::JumpTo::create(b.duration[1], eng::Vec2(b.landing[1], ground), b.height[1], 1),
        eng::JumpTo::create(b.duration[2], eng::Vec2(b.landing[2], ground), b.height[2], 1),
        giveBackAction(file, node)));
    node->runAction(eng::Sequence::create(eng::RotateBy::create(b.duration[0], b.turn[0]),
                                          eng::RotateBy::create(b.duration[1], b.turn[1]),
                                          eng::RotateBy::create(b.duration[2], b.turn[2])));
    node->runAction(eng::Sequence::create(
        eng::FadeIn::create(b.duration[0] / 3),
        eng::DelayTime::create(2 * b.duration[0] / 3 + b.duration[1] + 2 * b.duration[2] / 3),
        eng::FadeOut::create(b.duration[2] / 3)));
}

void MainGame::addParticleBombToMap(const std::string& file, const eng::Vec2& point) {
    if (!mapNode) return;
    eng::Node* node = Factory::getInstance()->getNode(file);
    if (!node) return;
    // Just the x of the hit is used: the blast stands on the ground line however high the rocket
    // struck.
    node->setPosition(mapNode->convertToNodeSpace(point).x, groundY);
    MainGame::adoptChild(node, mapNode, kBombZ);
    if (eng::Timeline* timeline = timelineOf(node)) {
        if (auto info = timeline->getAnimationInfo("boom")) {
            timeline->gotoFrameAndPlay(info->startIndex, info->endIndex, false);
        }
    }
}

void MainGame::addBloodParticle(const std::string& file, const eng::Vec2& point, int /*zOrder*/) {
    if (!mapNode) return;
    const eng::Vec2 from = mapNode->convertToNodeSpace(point);
    const float ground = groundY;
    int k = Kit::randomInt(1, 4);
    // k is drawn again after each drop, so the loop makes one to four drops and leans to fewer. If
    // the first draw is 3 and the second is 1, the test 1 < 1 fails and a single drop is made.
    for (int i = 0; i < k; ++i, k = Kit::randomInt(1, 4)) {
        eng::Node* drop = Factory::getInstance()->getNode(file);
        if (!drop) return;
        // A drop from the pool may come back mirrored, faded out and on its splat frame, so scale,
        // opacity and frame are set again before it flies.
        drop->setScaleX(Kit::randomFloat(0.5f, 0.8f));
        drop->setScaleY(Kit::randomFloat(0.5f, 0.8f));
        drop->setOpacity(255);
        drop->setPosition(from);
        MainGame::adoptChild(drop, mapNode, kBloodDropZ);
        eng::Timeline* timeline = timelineOf(drop);
        if (timeline) timeline->gotoFrameAndPause(0);

        eng::Vec2 to(Kit::randomFloat(from.x - 200, from.x + 200),
                     Kit::randomFloat(ground - 10, ground + 20));
        float length = std::hypot(to.x - from.x, to.y - from.y);
        // Flight time is one and a half times the straight distance at 800 units per second: 400
        // units take 0.75 seconds.
        float seconds = (length / 2 + length) / 800.0f;
        float turn = 90;
        drop->setRotation(90);
        if (to.x < from.x) {
            drop->setRotation(-90);
            // Flips the random width drawn above and keeps its size, so a drop flying left mirrors
            // one flying right.
            drop->setScaleX(-drop->getScaleX());
            turn = -90;
        }
        float height = Kit::randomFloat(50, 150);
        drop->runAction(eng::Sequence::create(eng::JumpTo::create(seconds, to, height, 1),
                                              eng::CallFunc::create([drop]() {
                                                  if (eng::Timeline* t = timelineOf(drop))
                                                      t->gotoFrameAndPause(1);
                                              }),
                                              eng::FadeOut::create(1.0f), giveBackAction(file, drop)));
        // The turn is over after two thirds of the flight, so the drop comes down at its final
        // angle, 180 or -180 degrees.
        drop->runAction(eng::RotateBy::create(2 * seconds / 3, turn));
    }
}
