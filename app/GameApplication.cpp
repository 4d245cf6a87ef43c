// Plugs the game's application delegate into the desktop runner.
#include <memory>

#include "app/GameRunner.h"
#include "core/AppDelegate.h"

namespace {

// The runner keeps its factory in a function-local static, so registering during static initialisation
// is safe whatever the order of the files.
const bool registered = [] {
    registerApplicationFactory([] { return std::unique_ptr<eng::Application>(new AppDelegate()); });
    return true;
}();

}  // namespace
