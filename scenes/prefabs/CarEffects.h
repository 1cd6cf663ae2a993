// The race effects a player car carries: nitro flames and light trails while it boosts, tyre smoke
// while the duel's start pedal is held, the bomb of the bomb mode, and the wind streaks the race
// camera scales with speed.
#pragma once

namespace engine {
class GameObject;
class ParticleSystem;
struct Vector3;
}  // namespace engine

// `body` is the car's body size (length along z); `wind` the car's wind particles.
void AddCarEffects(engine::GameObject& root, const engine::Vector3& body, engine::ParticleSystem* wind);
