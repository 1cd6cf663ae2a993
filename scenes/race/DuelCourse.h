// The duel's pieces of the race scene: the opponent cars (one counterpart per player car), the duel
// finish line with the start and finish points of the progress bars, the pick-up spawner with its
// spawn points, and the pick-up and bomb-explosion prefabs.
#pragma once

class GameModeHandler;
class CollectableSpawner;
namespace engine {
class Transform;
}

namespace scenes {

inline constexpr const char* kSpeedUpPrefab = "Collectable_SpeedUp";
inline constexpr const char* kSlowDownPrefab = "Collectable_SlowDown";
inline constexpr const char* kRepairPrefab = "Collectable_Repair";
inline constexpr const char* kBombExplosionPrefab = "BombExplosion";

// Where the duel starts (about where the intro drive leaves the player car) and how long it is.
inline constexpr float kDuelStartZ = 150;
inline constexpr float kDuelLength = 2500;
inline constexpr float kOpponentLaneX = 4.5f;

// The pick-ups and the bomb's explosion (once per process).
void RegisterDuelPrefabs();

struct DuelCourse {
    GameModeHandler* modes;
    CollectableSpawner* spawner;
    engine::Transform* start;
    engine::Transform* finish;
};
// Builds the course into the scene being built; every opponent car starts inactive.
DuelCourse BuildDuelCourse();

}  // namespace scenes
