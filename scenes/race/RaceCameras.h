// The race's view: the main camera with its brain, and a chase camera that takes the player's car
// as soon as it is spawned.
#pragma once

namespace engine {
class Scene;
}

void BuildRaceCameras(engine::Scene& scene);
