// The engine's shared random engine with uniform draws; tests seed it through the test driver.
#pragma once

#include <random>

namespace eng {

namespace RandomEngine {

std::mt19937& engine();
void seed(unsigned int value);
// Uniform in [min, max], both ends included; min when max < min.
int uniformInt(int min, int max);
// Uniform in [min, max).
float uniformReal(float min, float max);

}  // namespace RandomEngine

}  // namespace eng
