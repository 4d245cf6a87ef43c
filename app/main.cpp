// The desktop runner: plays the game headless on a resource folder.
#include <string>
#include <vector>

#include "app/Runner.h"

int main(int argc, char** argv) {
    return runDeadholm(std::vector<std::string>(argv + 1, argv + argc));
}
