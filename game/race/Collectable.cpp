/*
 * Start plays the spawn pop and then reveals the body. The first touch by the player car raises
 * the class-wide event, plays the taken effect and schedules the destruction. The object stays
 * alive while the effect plays, so taken_ and the disabled collider keep it from counting twice.
 */
#include "game/race/Collectable.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/foundation/UserData.h"
#include "game/race/KX_PlayerHandler.h"

using namespace engine;

Collectable::Effect Collectable::EffectOf(Type type) {
    switch (type) {
        case Type::SPEEDUP:
            return {{0, 0, 1, 1}, 1.5f, 720};
        case Type::SLOWDOWN:
            return {{1, 0, 1, 1}, 1.2f, 360};
        case Type::REPAIR:
            break;
    }
    // REPAIR leaves the switch to land here, as would a value outside the enum.
    return {{0, 1, 0, 1}, 1.3f, -360};
}

void Collectable::Start() {
    if (collectableGameObject) collectableGameObject->SetActive(false);
    AudioManager::Play(kSpawnSound, 1, 1);
    // With no spawn particle there is no tween to reveal the body, so it is shown at once.
    GameObject* particle = spawnParticle.get();
    if (!particle) {
        if (collectableGameObject) collectableGameObject->SetActive(true);
        return;
    }
    particle->transform()->SetLocalScale(Vector3::zero());
    // The callback holds Refs and tests them, because either object may be gone by the time the
    // pop ends.
    Ref<GameObject> body = collectableGameObject;
    Ref<GameObject> pop = spawnParticle;
    TweenScale(particle->transform(), spawnScale, spawnDuration)
        .SetEase(Ease::OutBounce)
        .OnComplete([body, pop] {
            if (body) body->SetActive(true);
            if (pop) pop->SetActive(false);
        });
}

void Collectable::OnTriggerEnter(Collider& other) {
    // The handler is looked up among the parents too, so a collider on a child part of the car
    // counts.
    if (taken_ || !other.gameObject()->GetComponentInParent<KX_PlayerHandler>()) return;
    taken_ = true;
    if (auto* own = GetComponent<Collider>()) own->SetEnabled(false);
    OnCollectableCollected.Invoke(type);
    AudioManager::Play(kCollectSound, 1, 1);
    PlayEffect();
    // The extra 0.1 seconds lets the tweens finish before the object goes: 0.6 seconds in all by
    // default.
    Destroy(gameObject(), effectDuration + 0.1f);
}

void Collectable::PlayEffect() {
    SpriteRenderer* sprite = collectableSprite.get();
    if (!sprite) return;
    Transform* t = sprite->transform();
    Tweens::KillTweensOf(sprite);
    Tweens::KillTweensOf(t);
    const Effect fx = EffectOf(type);
    // Two yoyo loops of half the duration each: up to the peak and back to the starting scale.
    TweenScale(t, fx.scalePeak, effectDuration * 0.5f).SetLoops(2, LoopType::Yoyo);
    TweenLocalRotate(t, {0, 0, fx.spin}, effectDuration, RotateMode::FastBeyond360);
    // The flashes fill the effect: there and back kFlashes times, so all of them are seen before the
    // pick-up is gone.
    const float d = effectDuration / (2 * kFlashes);
    // Read before the flashes start, as each one returns to it. By default six tweens of 0.5 / 6,
    // about 0.083 seconds, fill the 0.5 second effect.
    const Color original = sprite->color;
    Ref<SpriteRenderer> ref = sprite;
    auto set = [ref](Color c) {
        if (ref) ref->color = c;
    };
    auto get = [ref] { return ref ? ref->color : Color::white(); };
    Sequence flashes = Tweens::NewSequence();
    for (int i = 0; i < kFlashes; ++i) {
        flashes.Append(Tweens::To(get, set, fx.flash, d).SetEase(Ease::Linear));
        flashes.Append(Tweens::To(get, set, original, d).SetEase(Ease::Linear));
    }
    flashes.SetTarget(sprite).LinkTo(sprite);
}
