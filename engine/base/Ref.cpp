// Reference counting, the release pool and the boxed values.
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a released object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a released object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease more; keep going until empty. The
    // storage of each batch goes back to the pool, so the next frame's objects fit without allocating.
    std::vector<Ref*> batch;
    while (!_objects.empty()) {
        batch.clear();
        batch.swap(_objects);
        for (Ref* object : batch) object->release();
    }
    if (batch.capacity() > _objects.capacity()) {
        batch.clear();
        _objects.swap(batch);
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

BoxedInt* BoxedInt::create(int value) {
    auto* box = new (std::nothrow) BoxedInt(value);
    if (box) box->autorelease();
    return box;
}

BoxedString* BoxedString::create(const std::string& value) {
    auto* box = new (std::nothrow) BoxedString(value);
    if (box) box->autorelease();
    return box;
}

}  // namespace eng
