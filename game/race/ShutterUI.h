// The camera-shutter flash (slow-motion start, the finish photo): the "CaputureAnim" animation.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class ShutterUI : public engine::Behaviour {
public:
    static constexpr const char* kState = "CaputureAnim";

    engine::Ref<engine::Animator> animator;  // the animator on this object, taken at creation

    ShutterUI();
    void PlayShutterAnim();
    void Awake() override;
};
