// The second creation phase shared by the engine's create functions and the game's own nodes.
#pragma once

namespace eng {

// Runs init on a freshly allocated object: autoreleases it on success, destroys it on failure (or when the
// allocation failed). Called from inside the classes, whose constructors are not public.
template <class T, class Init>
T* finishCreation(T* object, Init&& init) {
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same for a class whose second phase is its own init().
template <class T>
T* finishCreation(T* object) {
    return finishCreation(object, [](T* created) { return created->init(); });
}

}  // namespace eng
