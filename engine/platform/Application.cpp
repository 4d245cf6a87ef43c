// The base of the game's application delegate.
#include "engine/platform/Application.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
// Never destroyed: delegates owned by file-scope objects leave it during exit, after function-local
// statics would already be gone.
std::vector<Application*>& living() {
    static auto* apps = new std::vector<Application*>();
    return *apps;
}
}  // namespace

Application::Application() {
    living().push_back(this);
}

Application::~Application() {
    auto& apps = living();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
}

Application* Application::getInstance() {
    return living().empty() ? nullptr : living().back();
}

}  // namespace eng
