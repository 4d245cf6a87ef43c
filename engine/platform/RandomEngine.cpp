// The shared Mersenne Twister and its uniform draws.
#include "engine/platform/RandomEngine.h"

namespace eng {
namespace RandomEngine {

std::mt19937& engine() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

void seed(unsigned int value) {
    engine().seed(value);
}

int uniformInt(int min, int max) {
    if (max < min) return min;
    return std::uniform_int_distribution<int>(min, max)(engine());
}

float uniformReal(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
}

}  // namespace RandomEngine
}  // namespace eng
