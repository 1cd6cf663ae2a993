// A collider's shape setting (centre, size, radius, trigger flag...): reads like the plain value,
// and every assignment counts as an edit. While neither a transform nor a setting changed, the
// physics world skips re-reading its colliders.
#pragma once

#include <cstdint>

namespace engine {

struct ColliderEdits {
    // Bumped by every assignment to any collider setting.
    static uint64_t count() { return count_; }

private:
    template <class T>
    friend class ColliderSetting;
    static inline uint64_t count_ = 0;
};

template <class T>
class ColliderSetting {
public:
    constexpr ColliderSetting(const T& value = T{}) : value_(value) {}
    ColliderSetting(const ColliderSetting&) = default;
    ColliderSetting& operator=(const ColliderSetting& o) { return *this = o.value_; }
    ColliderSetting& operator=(const T& value) {
        value_ = value;
        ++ColliderEdits::count_;
        return *this;
    }
    operator const T&() const { return value_; }
    const T& value() const { return value_; }

private:
    T value_;
};

}  // namespace engine
