// Angles, distances, points on a circle and move routes.
#include "core/GeometryHelpers.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"

namespace {

// Computes signed angles, distances and circle points from plain vectors, and turns a list of
// points into a timed sequence of moves. The functions keep no state between calls, apart from the
// random point, which advances rand(). Angles enter and leave in degrees and are converted with
// kPi around the radian-based maths calls.
const float kPi = 3.14159265358979f;
const float kBeyondSegment = 1e37f;
// Counts beyond this are refused: the array is sized from the caller's number.
const int kMaxCirclePoints = 1 << 16;

}  // namespace

float getAngle(const eng::Vec2& a, const eng::Vec2& b) {
    // The cross and dot products give atan2 the counter-clockwise turn, and the minus flips it:
    // from (1, 0) to (0, 1) they are 1 and 0, so the result is -90.
    return -std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * 180 / kPi;
}

float getDirectionByVector(const eng::Vec2& v) {
    return getAngle(eng::Vec2(1, 0), v);
}

float getDistance(const eng::Vec2& p, const eng::Vec2& a, const eng::Vec2& b) {
    return std::fabs((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / (b - a).length();
}

float distanse_pointToLineSegment(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& p) {
    eng::Vec2 ab = b - a;
    // t is the foot's place along a-b, 0 at a and 1 at b. With a (0, 0), b (10, 0) and p (3, 4), t
    // is 0.3 and the distance 4; p (12, 4) gives 1.2 and so 1e37.
    float t = (p - a).dot(ab) / ab.lengthSquared();
    if (t < 0 || t > 1) return kBeyondSegment;
    return p.distance(a + ab * t);
}

void computePointsByRadius(std::vector<eng::Vec2>& points, float radius, int count, float startAngle) {
    // A refused count empties the caller's vector instead of leaving old points in it.
    if (count < 0 || count > kMaxCirclePoints) count = 0;
    points.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        float theta = startAngle * kPi / 180 + (2 * kPi / count) * i;
        points[static_cast<size_t>(i)] = eng::Vec2(radius * std::cos(theta), radius * std::sin(theta));
    }
}

eng::Vec2 getRandPointInPlace(const eng::Vec2& centre, float radius) {
    float theta = 2 * kPi * static_cast<float>(std::rand()) / 2147483648.0f;
    return centre + eng::Vec2(radius * std::cos(theta), radius * std::sin(theta));
}

eng::Sequence* createRouteAction(const std::vector<eng::Vec2>& points, float speed) {
    std::vector<eng::FiniteTimeAction*> moves;
    for (size_t i = 1; i < points.size(); ++i) {
        // Point 0 only sets the first duration; the target starts from wherever it stands.
        float seconds = speed > 0 ? (points[i] - points[i - 1]).length() / speed : 0;
        moves.push_back(eng::MoveTo::create(seconds, points[i]));
    }
    return eng::Sequence::create(moves);
}
