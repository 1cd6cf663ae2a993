#include "game/foundation/BreakUIShrinkEffect.h"

#include "engine/core/Time.h"

BreakUIShrinkEffect::BreakUIShrinkEffect() {
    RegisterMethod("ActivateShrink", [this] { ActivateShrink(); });
    RegisterMethod("DeactivateShrink", [this] { DeactivateShrink(); });
}

void BreakUIShrinkEffect::OnEnable() {
    ActivateShrink();
}

void BreakUIShrinkEffect::Start() {
    originalScale = transform()->localScale();
    restRecorded_ = true;
}

void BreakUIShrinkEffect::OnDisable() {
    // The ease stops with the component, so the rest scale holds while it is disabled.
    if (shrinkCoroutine) StopCoroutine(shrinkCoroutine);
    // Before its first run there is no rest scale yet; the scale is left as it is.
    if (restRecorded_) transform()->SetLocalScale(originalScale);
}

void BreakUIShrinkEffect::ActivateShrink() {
    isActivated = true;
    EaseTo(desiredScale);
}

void BreakUIShrinkEffect::DeactivateShrink() {
    isActivated = false;
    EaseTo(originalScale);
}

void BreakUIShrinkEffect::EaseTo(engine::Vector3 target) {
    if (shrinkCoroutine) StopCoroutine(shrinkCoroutine);
    if (!gameObject()->activeInHierarchy()) return;  // nothing eases while hidden
    shrinkCoroutine = StartCoroutine(Ease(target));
}

engine::Routine BreakUIShrinkEffect::Ease(engine::Vector3 target) {
    while (true) {
        engine::Vector3 current = transform()->localScale();
        if (current == target) {
            transform()->SetLocalScale(target);
            co_return;
        }
        float step = engine::Mathf::Clamp01(shrinkSpeed * engine::Time::deltaTime());
        transform()->SetLocalScale(current + (target - current) * step);
        co_await engine::NextFrame{};
    }
}
