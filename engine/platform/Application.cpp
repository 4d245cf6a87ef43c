// The base of the game's application delegate.
#include "engine/platform/Application.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
std::vector<Application*>& living() {
    static std::vector<Application*> apps;
    return apps;
}
}  // namespace

Application::Application() { living().push_back(this); }

Application::~Application() {
    auto& apps = living();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
}

Application* Application::getInstance() { return living().empty() ? nullptr : living().back(); }

}  // namespace eng
