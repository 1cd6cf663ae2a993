// The race's feel on screen, over the race screens: the nitro and slow-motion buttons with their
// gauges (in the driving controls' holders), the duel's start pedal and boost meter, the near-miss
// streak popup and points, the broken glass of a hit, the checkpoint vignette and the pick-up tint.
// It hands them, the slow-motion manager and the steering buttons to the race root and the chase
// camera.
#pragma once

#include <memory>

namespace engine {
class Scene;
struct AnimatorController;
}  // namespace engine

// Call it after BuildRaceCameras and BuildRaceUI.
void BuildRaceFeelUI(engine::Scene& scene);

// "NitroAnim": the burst picture, with its start and end events.
std::shared_ptr<const engine::AnimatorController> RaceNitroAnimations();
