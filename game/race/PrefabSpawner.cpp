/*
 * Runs one endless coroutine, started on enable, that spawns first and waits afterwards, so the
 * first copy does not wait a period.
 */
#include "game/race/PrefabSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"

void PrefabSpawner::OnEnable() {
    StartCoroutine(Spawn());
}

engine::Routine PrefabSpawner::Spawn() {
    while (true) {
        // Tested anew each round: without a template the loop idles and picks one up once it is
        // set.
        if (prefab) {
            const engine::Vector3 jitter = engine::Random::insideUnitSphere();
            // Dropping z keeps the copies at the spawner's depth, at most one unit away in x and
            // y.
            const engine::Vector3 at = transform()->position() + engine::Vector3{jitter.x, jitter.y, 0};
            if (engine::GameObject* copy = engine::Instantiate(prefab, at, engine::Quaternion::identity()))
                engine::Destroy(copy, kLifetime);
        }
        co_await engine::WaitForSeconds{kPeriod};
    }
}
