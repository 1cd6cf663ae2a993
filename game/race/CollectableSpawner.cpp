/*
 * The player-spawned event supplies the car's transform, which LateUpdate follows along z.
 * StartSpawningCollectables launches an endless coroutine that drops random prefabs at random
 * spawn points until StopSpawning, which the player's death also calls. A car spawned while this
 * component is disabled is not picked up, since the events are heard only while it is enabled.
 */
#include "game/race/CollectableSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void CollectableSpawner::OnEnable() {
    KX_PlayerHandler::OnPlayerSpawned.Add(this, &CollectableSpawner::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnPlayerDied.Add(this, &CollectableSpawner::KX_PlayerHandler_OnPlayerDied);
}

void CollectableSpawner::OnDisable() {
    KX_PlayerHandler::OnPlayerSpawned.Remove(this, &CollectableSpawner::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnPlayerDied.Remove(this, &CollectableSpawner::KX_PlayerHandler_OnPlayerDied);
}

void CollectableSpawner::KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car) {
    if (car) carTransform = car->transform();
}

void CollectableSpawner::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                                       KX_PlayerHandler::LevelFailedReason) {
    StopSpawning();
}

void CollectableSpawner::StartSpawningCollectables() {
    // A second routine would double the drop rate, and the single handle could stop only one of
    // them.
    if (spawnRoutine_.running()) return;
    spawnRoutine_ = StartCoroutine(SpawnCollectables());
}

void CollectableSpawner::StopSpawning() {
    if (spawnRoutine_.running()) StopCoroutine(spawnRoutine_);
    spawnRoutine_ = {};
}

// Runs after the frame's Update calls, so it sees any movement the car made in them. Only z
// follows; x and y stay put when the car changes lanes.
void CollectableSpawner::LateUpdate() {
    if (!carTransform) return;
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, carTransform->position().z + zOffset});
}

engine::Routine CollectableSpawner::SpawnCollectables() {
    // With the defaults the drops fall 2, 7, 12 seconds after the start. One that meets stopped
    // time is skipped, not postponed: the next try comes a full spawnDelay later.
    co_await engine::WaitForSecondsRealtime{startDelay};
    for (;;) {
        // Stopped time (the pause popup, the duel end screens) drops nothing: the car stands still and
        // the pick-ups would pile up on the same spots.
        if (engine::Time::timeScale() > 0 && !collectablePrefabs.empty() && !spawnPoints.empty()) {
            // Indexing by the result relies on Range leaving out its upper bound.
            engine::Transform* point =
                spawnPoints[engine::Random::Range(0, static_cast<int>(spawnPoints.size()))].get();
            const engine::Prefab* prefab = engine::Prefabs::Find(
                collectablePrefabs[engine::Random::Range(0, static_cast<int>(collectablePrefabs.size()))]);
            // An empty spawn point or an unknown prefab name costs this drop only; the loop goes
            // on.
            if (point && prefab) {
                engine::Instantiate(*prefab, point->position(), engine::Quaternion::identity(), nullptr);
                ++spawned_;
            }
        }
        co_await engine::WaitForSecondsRealtime{spawnDelay};
    }
}
