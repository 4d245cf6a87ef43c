// Angles, distances, points on a circle and move routes, in degrees and the engine's points (y up).
#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Sequence;
}

// The angle from a to b, negative when b lies counter-clockwise of a; -180 to 180.
float getAngle(const eng::Vec2& a, const eng::Vec2& b);
// getAngle of (1, 0) and v.
float getDirectionByVector(const eng::Vec2& v);
// Distance from p to the infinite line through a and b (not-a-number when a and b coincide).
float getDistance(const eng::Vec2& p, const eng::Vec2& a, const eng::Vec2& b);
// Distance from p to the segment a-b, or 1e37 when p's foot lies beyond either end.
float distanse_pointToLineSegment(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& p);
// Resizes points to count points on the circle of the radius around (0, 0), the first at startAngle.
void computePointsByRadius(std::vector<eng::Vec2>& points, float radius, int count, float startAngle);
// A random point on (not inside) the circle around the centre, from rand().
eng::Vec2 getRandPointInPlace(const eng::Vec2& centre, float radius);
// Move-to actions from point 1 on, each lasting its length divided by the speed (points per second);
// fewer than two points give a sequence without moves. A speed that is not positive moves at once.
eng::Sequence* createRouteAction(const std::vector<eng::Vec2>& points, float speed);
