// Drops duel pick-ups ahead of the player car: it rides zOffset metres ahead of the car and, from the
// race start, drops a random pick-up at a random spawn point after startDelay and then every
// spawnDelay seconds of real time, so slow motion does not thin them out.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class Transform;
}

class CollectableSpawner : public engine::Behaviour {
public:
    std::vector<std::string> collectablePrefabs;  // prefab names
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
    float spawnDelay = 5;  // s, real time
    float startDelay = 2;  // s, real time
    float zOffset = 10;    // m ahead of the car
    engine::Ref<engine::Transform> carTransform;

    // Starts the spawn routine unless it runs already.
    void StartSpawningCollectables();
    void StopSpawning();
    bool spawning() const { return spawnRoutine_.running(); }
    int spawned() const { return spawned_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::Routine SpawnCollectables();
    void KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car);
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);

    engine::RoutineHandle spawnRoutine_;
    int spawned_ = 0;
};
