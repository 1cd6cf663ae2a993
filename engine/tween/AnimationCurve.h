// A curve of key frames, evaluated with cubic Hermite segments. Scene data uses curves to shape a value
// over a progress (a counter's text scale) and tweens can use one as their ease.
//
// An empty curve (no keys; the unset value of a serialized curve) evaluates to 1 everywhere: a neutral
// factor, so that a scale or a multiplier shaped by an unset curve is left as it is. One key gives its
// value everywhere. Outside the keys the curve holds the first or last value.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends (smooth start and stop).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    // Keys are kept sorted by time; a key at the time of an existing one replaces it. Returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
