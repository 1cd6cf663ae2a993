// A results-board label that counts from 0 up to the number it showed (10000 per real second) with
// a looping counting sound, then marks the slide element above it as ended.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class KX_UICountAnimation : public engine::Behaviour {
public:
    static constexpr float kSpeed = 10000;  // per real second

    engine::Ref<engine::Text> text;
    std::string originalText;
    float originalValue = 0;
    float targetValue = 0;
    bool actNow = false;
    bool endedAnimation = false;
    engine::Ref<engine::AudioSource> countSound;

    KX_UICountAnimation();

    // Reads the label's number as the value to reach and shows 0 (call it once the label shows its
    // final value).
    void GetNumber();
    void Count();

    void Awake() override;
    void Update() override;
};
