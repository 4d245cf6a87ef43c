// Retaining containers: a list and maps that hold one reference to each element they store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Strong pointer that retains what it holds.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference of its own and leaves the caller's alone: a new object goes from 1 to 2,
    // and its creator must still release or autorelease it.
    RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    // Takes over the source's reference without touching the count; the source is nulled so that
    // its destructor does not release it.
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(const RefPtr& o) {
        reset(o._p);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        // The object held before is not released here; it moves into o and lives until o is reset
        // or destroyed.
        std::swap(_p, o._p);
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }
    void reset(T* p = nullptr) {
        // Retaining first makes resetting to the same pointer work: a count of 1 goes to 2 and
        // back to 1. The other order would destroy the object before it was retained.
        if (p) p->retain();
        if (_p) _p->release();
        _p = p;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }

private:
    T* _p = nullptr;
};

// An ordered list of pointers to Ref objects, with one reference per slot, so an object stored
// twice is retained twice. Elements must not be null, since retain and release are called on them
// unchecked.
template <class T>
class Vector {
public:
    Vector() = default;
    Vector(const Vector& o) : _data(o._data) { retainAll(); }
    // The references travel with the storage, so no count changes; the source is left empty and
    // has nothing to release.
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            // The copy retains the new elements before its destructor, at the end of this block,
            // releases the old ones. Objects present in both lists therefore never drop to zero in
            // between.
            Vector copy(o);
            std::swap(_data, copy._data);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        // The former elements are handed to o and stay alive until it is cleared or destroyed.
        std::swap(_data, o._data);
        return *this;
    }

    void pushBack(T object) {
        object->retain();
        _data.push_back(object);
    }
    void insert(std::size_t index, T object) {
        object->retain();
        // An index equal to size() appends; a larger one is undefined behaviour.
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    void erase(std::size_t index) {
        // The slot goes before the release, because a destructor run by that release may reach
        // back into this vector and must not find the dying object. The index must be below
        // size().
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    // Removes the first occurrence; false when the object is not held.
    bool eraseObject(T object) {
        auto it = std::find(_data.begin(), _data.end(), object);
        if (it == _data.end()) return false;
        _data.erase(it);
        // If this was the last reference, the caller's own pointer dangles even though the result
        // is true.
        object->release();
        return true;
    }
    void replace(std::size_t index, T object) {
        // Retained before the old one is released, so replacing an element with itself does not
        // destroy it.
        object->retain();
        _data[index]->release();
        _data[index] = object;
    }
    // Releases after emptying, so a release that reaches back into this vector sees it empty; the
    // storage is kept for the next fill unless such a release filled the vector again.
    void clear() {
        if (_data.empty()) return;
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) object->release();
        if (_data.empty()) {
            // These pointers have been released already; only the empty buffer's capacity goes
            // back.
            old.clear();
            _data.swap(old);
        }
    }
    // Throws std::out_of_range for a bad index, whereas front and back need a non-empty vector.
    T at(std::size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    // -1 when absent.
    long getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    // Adding or removing elements during a range-for invalidates these iterators; loop over a copy
    // if the body may change the list.
    typename std::vector<T>::const_iterator begin() const { return _data.begin(); }
    typename std::vector<T>::const_iterator end() const { return _data.end(); }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        // Copying the vector copied bare pointers; this adds the references that the copy's clear
        // will later drop.
        for (T object : _data) object->retain();
    }
    std::vector<T> _data;
};

// An unordered map holding one reference to each stored value; V is a pointer to a Ref type and
// must not be null. With copy operations declared and no move ones, moving a Map copies it and
// retains every value.
template <class K, class V>
class Map {
public:
    Map() = default;
    Map(const Map& o) : _data(o._data) {
        for (auto& kv : _data) kv.second->retain();
    }
    ~Map() { clear(); }
    Map& operator=(const Map& o) {
        if (this != &o) {
            Map copy(o);
            std::swap(_data, copy._data);
        }
        return *this;
    }

    // Stores the object under the key; a replaced object is released.
    void insert(const K& key, V object) {
        object->retain();
        auto it = _data.find(key);
        if (it != _data.end()) {
            V old = it->second;
            // The slot gets the new object before the old one is released, so a destructor that
            // looks up the key finds the replacement. Inserting the same object again leaves its
            // count as it was.
            it->second = object;
            old->release();
        } else {
            _data.emplace(key, object);
        }
    }
    // nullptr when absent.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return _data.count(key) != 0; }
    bool erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return false;
        V old = it->second;
        // Unlinked before the release, so code run by a destructor no longer finds the key.
        _data.erase(it);
        old->release();
        return true;
    }
    void clear() {
        std::unordered_map<K, V> old;
        // Emptied before any release, for the same reason; unlike Vector, the storage is not kept.
        old.swap(_data);
        for (auto& kv : old) kv.second->release();
    }
    std::vector<K> keys() const {
        // A snapshot in no particular order, so a caller can walk it while erasing from the map.
        std::vector<K> result;
        for (auto& kv : _data) result.push_back(kv.first);
        return result;
    }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    typename std::unordered_map<K, V>::const_iterator begin() const { return _data.begin(); }
    typename std::unordered_map<K, V>::const_iterator end() const { return _data.end(); }

private:
    std::unordered_map<K, V> _data;
};

}  // namespace eng
