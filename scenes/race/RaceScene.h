// The race scene, build index 1.
#pragma once

namespace engine {
class Scene;
}

inline constexpr int kRaceSceneIndex = 1;
inline constexpr const char* kRaceSceneName = "Race";

// Registers the race scene (and the player car prefabs it spawns from).
void RegisterRaceScene();

// Builds the race scene: the race controller with its spawn point, the career levels and the
// trial-drive level, the target of the duel intro drive, the on-screen input panel and the sun,
// then the road, traffic and checkpoints.
void BuildRaceScene(engine::Scene& scene);
