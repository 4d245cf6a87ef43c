// Shared static helpers: random numbers, the screen-ratio class, clock texts, text replacement, slot lists.
#include "core/Kit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/TextConvert.h"
#include "engine/effects/Armature.h"
#include "engine/effects/ParticleSystemQuad.h"
#include "engine/platform/Director.h"
#include "engine/ui/Widget.h"

namespace {

// Stands for "no key read yet" in convertStrTo_int_string, so a slot list must not use this number
// as a key.
const int kNoPendingKey = -123456789;
// Bounds the repeated replacement; ordinary data (removing blanks, shortening) stays far below it.
const int kMaxReplacements = 1 << 20;

// The ranges are tested in this order; the first that holds decides (so 1.43 and 1.53 are 1.5).
struct RatioClass {
    // Both limits belong to the range. A ratio in a gap, such as 1.705 between 1.70 and 1.71,
    // matches no entry and is returned raw by ratioClassOf.
    double low, high;
    float value;
};

const RatioClass kRatioClasses[] = {
    {1.71, 1.85, 1.777f}, {1.63, 1.70, 1.666f}, {1.43, 1.53, 1.5f}, {1.28, 1.43, 1.333f}, {1.53, 1.63, 1.6f},
};

// The two-field format leaves c unread, which printf permits: surplus arguments are ignored.
// snprintf cuts the text at 63 characters plus the ending zero.
std::string clockText(const char* format, int a, int b, int c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Jumps from the start of one token to the next delimiter, then over the whole run of delimiters,
// so no token is ever empty: "0,,colt," split at "," gives "0" and "colt". An empty text, or one
// made of delimiters alone, gives an empty list.
std::vector<std::string> tokens(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> found;
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        size_t end = text.find_first_of(delimiters, start);
        found.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
    return found;
}

// Needs a non-empty from, otherwise start would never move on; replaceString checks this first.
// The search resumes behind the matched part of the old text, so inserted text is not searched
// again: "a-b" with "-" turned into "--" gives "a--b".
std::string replaceEachOnce(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    return out + text.substr(start);
}

// Visibility, z-order, tag, name, size, position, scale, rotation and skews.
void copyNodeProperties(const eng::Node* from, eng::Node* to) {
    to->setVisible(from->isVisible());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setTag(from->getTag());
    to->setName(from->getName());
    to->setContentSize(from->getContentSize());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    // The two skews are written after the rotation, so their own values stand even if setting the
    // rotation touches them too.
    to->setRotation(from->getRotation());
    to->setRotationSkewX(from->getRotationSkewX());
    to->setRotationSkewY(from->getRotationSkewY());
}

// Copies the settings common to both emitter modes and the mode itself. It runs before
// copyEmitterMode, so the copy is already in the right mode when that mode's own settings are
// written.
void copyEmitter(const eng::ParticleSystemQuad* from, eng::ParticleSystemQuad* to) {
    to->setDuration(from->getDuration());
    to->setLife(from->getLife());
    to->setLifeVar(from->getLifeVar());
    to->setAngle(from->getAngle());
    to->setAngleVar(from->getAngleVar());
    to->setSourcePosition(from->getSourcePosition());
    to->setPosVar(from->getPosVar());
    to->setPositionType(from->getPositionType());
    to->setStartSize(from->getStartSize());
    to->setStartSizeVar(from->getStartSizeVar());
    to->setEndSize(from->getEndSize());
    to->setEndSizeVar(from->getEndSizeVar());
    to->setStartSpin(from->getStartSpin());
    to->setStartSpinVar(from->getStartSpinVar());
    to->setEndSpin(from->getEndSpin());
    to->setEndSpinVar(from->getEndSpinVar());
    to->setStartColor(from->getStartColor());
    to->setStartColorVar(from->getStartColorVar());
    to->setEndColor(from->getEndColor());
    to->setEndColorVar(from->getEndColorVar());
    to->setEmissionRate(from->getEmissionRate());
    to->setBlendFunc(from->getBlendFunc());
    to->setTexture(from->getTexture());
    to->setEmitterMode(from->getEmitterMode());
}

// The source's mode picks the group of settings to copy; those of the other mode keep the values
// the new system was created with.
void copyEmitterMode(const eng::ParticleSystemQuad* from, eng::ParticleSystemQuad* to) {
    if (from->getEmitterMode() == eng::ParticleSystemQuad::Mode::GRAVITY) {
        to->setGravity(from->getGravity());
        to->setSpeed(from->getSpeed());
        to->setSpeedVar(from->getSpeedVar());
        to->setRadialAccel(from->getRadialAccel());
        to->setRadialAccelVar(from->getRadialAccelVar());
        to->setTangentialAccel(from->getTangentialAccel());
        to->setTangentialAccelVar(from->getTangentialAccelVar());
        to->setRotationIsDir(from->getRotationIsDir());
    } else {
        to->setStartRadius(from->getStartRadius());
        to->setStartRadiusVar(from->getStartRadiusVar());
        to->setEndRadius(from->getEndRadius());
        to->setEndRadiusVar(from->getEndRadiusVar());
        to->setRotatePerSecond(from->getRotatePerSecond());
        to->setRotatePerSecondVar(from->getRotatePerSecondVar());
    }
}

// The first matching cast decides. A null child, or one of another kind, gives nullptr, which
// cloneNode takes as "leave it out".
eng::Node* cloneChild(eng::Node* child) {
    if (auto* armature = dynamic_cast<eng::Armature*>(child)) return Kit::cloneArmature(armature);
    if (auto* particles = dynamic_cast<eng::ParticleSystemQuad*>(child))
        return Kit::cloneParticleSystemQuad(particles);
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(child)) return widget->clone();
    return nullptr;
}

}  // namespace

int Kit::randomInt(int a, int b) {
    if (b < a) std::swap(a, b);
    // Widened before subtracting, because b - a can exceed the range of int. After the swap the
    // span is at least 1, so the remainder below has no zero divisor: 3 and 7 give a span of 5,
    // and a draw of 12 gives 3 + 12 % 5 = 5.
    long long span = static_cast<long long>(b) - a + 1;
    return static_cast<int>(a + std::rand() % span);
}

float Kit::randomFloat(float a, float b) {
    // Keeping 15 bits gives 0 to 32767 even where RAND_MAX is larger, so the fraction runs from
    // exactly 0 to exactly 1. A reversed pair needs no swap here: the result just runs from a down
    // to b.
    float fraction = static_cast<float>(std::rand() & 0x7FFF) / 32767.0f;
    return a + (b - a) * fraction;
}

float Kit::getRatio() {
    eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    return ratioClassOf(visible.width, visible.height);
}

float Kit::ratioClassOf(float width, float height) {
    // Long side over short side, so orientation does not matter: 1280x720 and 720x1280 both give
    // about 1.778 and the class 1.777f, while 2400x1080 gives about 2.222, fits no class and comes
    // back as it is.
    float ratio = width > height ? width / height : height / width;
    double wide = ratio;
    for (const RatioClass& c : kRatioClasses) {
        if (wide >= c.low && wide <= c.high) return c.value;
    }
    return ratio;
}

std::string Kit::replaceString(const std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    if (to.find(from) != std::string::npos) return replaceEachOnce(text, from, to);
    std::string result = text;
    int count = 0;
    // Searching from the start again also catches matches that a replacement has just formed: four
    // blanks, with two blanks turned into one, shrink to three, two and then one. At the limit the
    // text is returned with the remaining matches still in it.
    for (size_t at = result.find(from); at != std::string::npos && count < kMaxReplacements;
         at = result.find(from)) {
        result.replace(at, from.size(), to);
        ++count;
    }
    return result;
}

// Minutes are not wrapped into hours: 3725 seconds give "62:05".
std::string Kit::convertSecondTo_MMSS(int seconds) {
    return clockText("%.2d:%.2d", seconds / 60, seconds % 60);
}

// 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
std::string Kit::convertSecondTo_HHMMSS(int seconds) {
    return clockText("%.2d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::map<int, std::string> Kit::convertStrTo_int_string(const std::string& text,
                                                        const std::string& delimiters) {
    std::map<int, std::string> pairs;
    // Switches between the two roles of a token: unset, the next token is a key; set, it is the
    // value. A key left over at the end is dropped, so "0,colt,1" gives only 0 = colt. A value
    // cannot be empty, as the next token would take its place.
    int pendingKey = kNoPendingKey;
    for (const std::string& token : tokens(text, delimiters)) {
        if (pendingKey == kNoPendingKey) {
            pendingKey = strToInt(token);
        } else {
            pairs[pendingKey] = token;
            pendingKey = kNoPendingKey;
        }
    }
    return pairs;
}

void Kit::LogWin32(const char*, ...) {}

void Kit::LogWin32WithColor(int, const char*, ...) {}

// For x ranges 0 to 4 and 6 to 10 the result starts at 6 with a width of 4 - 6 = -2. Check that
// both sizes are positive before treating the result as an overlap.
eng::Rect Kit::rectIntersection(const eng::Rect& a, const eng::Rect& b) {
    float x = std::max(a.getMinX(), b.getMinX());
    float y = std::max(a.getMinY(), b.getMinY());
    float right = std::min(a.getMaxX(), b.getMaxX());
    float top = std::min(a.getMaxY(), b.getMaxY());
    return eng::Rect(x, y, right - x, top - y);
}

// A null source still gives an empty node. The source's own position, scale, name and other
// properties are not carried over; only cloned armatures and particle systems go through
// copyNodeProperties.
eng::Node* Kit::cloneNode(eng::Node* source) {
    eng::Node* copy = eng::Node::create();
    if (!copy || !source) return copy;
    copy->setUserObject(source->getUserObject());
    // Held while walking: cloning must not lose a child that something else removes meanwhile.
    eng::Vector<eng::Node*> children = source->getChildren();
    for (eng::Node* child : children) {
        if (eng::Node* cloned = cloneChild(child)) copy->addChild(cloned);
    }
    return copy;
}

eng::Armature* Kit::cloneArmature(eng::Armature* source) {
    if (!source) return nullptr;
    eng::Armature* copy = eng::Armature::create(source->getArmatureName());
    if (!copy) return nullptr;
    // An armature without a current movement leaves the copy unplayed. Otherwise the copy starts
    // the movement itself; how far the source has got in it is not transferred.
    const std::string& movement = source->getAnimation()->getCurrentMovementID();
    if (!movement.empty()) copy->getAnimation()->play(movement);
    copy->getAnimation()->setSpeedScale(source->getAnimation()->getSpeedScale());
    copyNodeProperties(source, copy);
    copy->setColor(source->getColor());
    copy->setOpacity(source->getOpacity());
    return copy;
}

// Copies settings, not the particles now in flight: the copy emits its own from the start.
eng::ParticleSystemQuad* Kit::cloneParticleSystemQuad(eng::ParticleSystemQuad* source) {
    if (!source) return nullptr;
    eng::ParticleSystemQuad* copy =
        eng::ParticleSystemQuad::createWithTotalParticles(source->getTotalParticles());
    if (!copy) return nullptr;
    copyEmitter(source, copy);
    copyEmitterMode(source, copy);
    copyNodeProperties(source, copy);
    copy->setOpacity(source->getOpacity());
    return copy;
}
