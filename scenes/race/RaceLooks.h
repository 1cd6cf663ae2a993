// The race scene by night and in the rain: the same race under another sky. Night: a dark sky, a dim
// moon, the lamp posts lit and every car's headlights and tail lights on. Rain: grey light, thick
// fog, falling streaks before the camera and a dark, glossy wet road.
#pragma once

namespace engine {
class Scene;
}

enum class RaceLook { Day, Night, Rain };

inline constexpr int kNightRaceSceneIndex = 4;
inline constexpr int kRainRaceSceneIndex = 5;
inline constexpr const char* kNightRaceSceneName = "RaceNight";
inline constexpr const char* kRainRaceSceneName = "RaceRain";

// Registers the night and rain races under their build indices.
void RegisterRaceLookScenes();
// Dresses a built race scene (BuildRaceScene) in `look`.
void ApplyRaceLook(engine::Scene& scene, RaceLook look);
