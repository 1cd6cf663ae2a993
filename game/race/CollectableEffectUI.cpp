/*
 * Listens to the class-wide pick-up event while enabled, sets the image to the colour of the
 * collected kind and runs a fade sequence on its alpha. The image rests fully transparent between
 * flashes.
 */
#include "game/race/CollectableEffectUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

void CollectableEffectUI::Awake() {
    // Keeps the tint invisible until the first pick-up.
    if (effectImage) effectImage->color = engine::Color{0, 0, 0, 0};
}

void CollectableEffectUI::OnEnable() {
    Collectable::OnCollectableCollected.Add(this, &CollectableEffectUI::Collectable_OnCollectableCollected);
}

// Must mirror OnEnable: the event is static and would otherwise keep calling a disabled or
// destroyed listener.
void CollectableEffectUI::OnDisable() {
    Collectable::OnCollectableCollected.Remove(this,
                                               &CollectableEffectUI::Collectable_OnCollectableCollected);
}

engine::Color CollectableEffectUI::GetEffectColor(Collectable::Type type) const {
    switch (type) {
        case Collectable::Type::SPEEDUP:
            return speedUpEffectColor;
        case Collectable::Type::SLOWDOWN:
            return slowDownEffectColor;
        case Collectable::Type::REPAIR:
            return repairEffectColor;
    }
    // Reached only by a value outside the enum; the image then keeps its present colour.
    return effectImage ? effectImage->color : engine::Color::clear();
}

void CollectableEffectUI::Collectable_OnCollectableCollected(Collectable::Type type) {
    engine::Image* image = effectImage.get();
    if (!image) return;
    image->color = GetEffectColor(type);
    // Ends the flash of an earlier pick-up, which would otherwise fight the new one over the
    // alpha.
    engine::Tweens::KillTweensOf(image);
    engine::Tweens::NewSequence()
        .Append(engine::TweenFade(image, 1.0f, effectDuration * 0.5f))
        .Append(engine::TweenFade(image, 0.0f, effectDuration * 0.5f))
        .SetTarget(image)
        .LinkTo(image);
}
