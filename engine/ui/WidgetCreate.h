// Two-phase creation for the widget classes, whose constructors are not public.
#pragma once

namespace eng {
namespace ui {

// Runs init() on a freshly allocated object and hands it to the release pool; a failed init destroys it.
template <class T>
T* finishCreate(T* object) {
    if (object && object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace ui
}  // namespace eng
