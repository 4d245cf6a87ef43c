// The desktop runner: plays the game headless on a resource folder.
#include <cstdio>

int main() {
    std::printf("deadholm: runner not built yet\n");
    return 0;
}
