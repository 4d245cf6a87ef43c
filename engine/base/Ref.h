// Reference-counted base object, the per-frame release pool and boxed values usable as user objects.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// Objects start with one reference owned by their creator. `autorelease` hands that reference to the
// release pool, which drops it when the frame ends (see Director::mainLoop).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int _referenceCount = 1;
};

// Holds the references handed over by `autorelease` until `clear`, which the director calls once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every pooled reference, including references added while clearing.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Two-phase creation: allocate without throwing, run init(), hand to the pool; a failed init destroys.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Boxed integer, usable as a node's user object.
class BoxedInt : public Ref {
public:
    static BoxedInt* create(int value);
    int getValue() const { return _value; }
    void setValue(int value) { _value = value; }

private:
    explicit BoxedInt(int value) : _value(value) {}
    int _value;
};

// Boxed text, usable as a node's user object.
class BoxedString : public Ref {
public:
    static BoxedString* create(const std::string& value);
    const std::string& getString() const { return _value; }
    void setString(const std::string& value) { _value = value; }

private:
    explicit BoxedString(std::string value) : _value(std::move(value)) {}
    std::string _value;
};

}  // namespace eng
