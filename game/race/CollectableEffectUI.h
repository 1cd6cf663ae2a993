// A full-screen tint flash in the colour of the duel pick-up just collected (game time).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/Collectable.h"

namespace engine {
class Image;
}

class CollectableEffectUI : public engine::Behaviour {
public:
    engine::Color speedUpEffectColor{0, 1, 0, 1};
    engine::Color slowDownEffectColor{1, 0, 0, 1};
    engine::Color repairEffectColor{0, 1, 1, 1};
    engine::Ref<engine::Image> effectImage;  // scene data
    float effectDuration = 1;                // half in, half out

    engine::Color GetEffectColor(Collectable::Type type) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Collectable_OnCollectableCollected(Collectable::Type type);
};
