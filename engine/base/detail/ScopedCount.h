// Raises a counter for the length of a scope, e.g. to mark a loop that others must not shorten under it.
#pragma once

namespace eng {

class ScopedCount {
public:
    explicit ScopedCount(int& count) : _count(count) { ++_count; }
    ~ScopedCount() { --_count; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& _count;
};

}  // namespace eng
