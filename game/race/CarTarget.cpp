/*
 * Schedules the delayed destruction of its own object from Start.
 */
#include "game/race/CarTarget.h"

#include "engine/core/Engine.h"

void CarTarget::Start() {
    engine::Destroy(gameObject(), kLifetime);
}
