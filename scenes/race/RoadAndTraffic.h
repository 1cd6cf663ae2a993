// Adds the road chain, the traffic pool, the lane markers, the road-side barriers, the floating
// origin and the level's checkpoints and finish lines to the race scene.
#pragma once

namespace engine {
class Scene;
}
class TheLevel;

// Names the race layers and registers the road, traffic and checkpoint templates. Idempotent; run
// it at start-up, before the template settings are first loaded (they resolve the traffic layer
// by name).
void RegisterRoadAndTraffic();

// Builds the road-and-traffic part of the race scene. `level` is the level this race runs, or null
// (free play, a duel): only that level gets its checkpoints and finish line.
void BuildRoadAndTraffic(engine::Scene& scene, const TheLevel* level);
