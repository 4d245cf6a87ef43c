// Waits for a number of seconds.
#include "engine/actions/DelayTime.h"

#include <new>

#include "engine/scene/Creation.h"

namespace eng {

// Leaves the waiting to the inherited clock: update does nothing, the action just lasts its
// duration, and clone and reverse both build an equally long wait.
DelayTime* DelayTime::create(float seconds) {
    return finishCreation(new (std::nothrow) DelayTime(),
                          [seconds](DelayTime* a) { return a->initWithDuration(seconds); });
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return create(getDuration());
}

void DelayTime::update(float) {}

}  // namespace eng
