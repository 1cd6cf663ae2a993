// A duel pick-up on the road: it pops in where it was dropped, and when the player car touches it,
// it announces its kind through the class-wide event (the player car applies it), spins, grows and
// flashes its colour, and removes itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/race/Roster.h"

namespace engine {
class Collider;
class SpriteRenderer;
}  // namespace engine

class Collectable : public engine::Behaviour, public Roster<Collectable> {
public:
    enum class Type { SPEEDUP = 0, SLOWDOWN = 1, REPAIR = 2 };

    static constexpr const char* kSpawnSound = "collectableSpawn-369b8f5e-2790-42a2-8580-0e5680dd9a29";
    static constexpr const char* kCollectSound = "laser-4bf7af88-850a-4fae-b34c-9ad311f37b36";
    static constexpr int kFlashes = 3;

    // Raised when the player car touches a pick-up, with the pick-up's kind.
    static inline engine::Event<Type> OnCollectableCollected;

    Type type = Type::SPEEDUP;
    engine::Ref<engine::SpriteRenderer> collectableSprite;
    engine::Ref<engine::GameObject> spawnParticle;
    engine::Ref<engine::GameObject> collectableGameObject;
    float effectDuration = 0.5f;  // s
    float spawnDuration = 0.5f;   // s
    float spawnScale = 5;

    // The look of the taken effect of a kind.
    struct Effect {
        engine::Color flash;
        float scalePeak;
        float spin;  // degrees about z
    };
    static Effect EffectOf(Type type);

    bool taken() const { return taken_; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlayEffect();

    bool taken_ = false;
};
