// The race's view: the main camera with its brain, the chase camera (field of view by speed, nitro
// and slow motion, the radial blur, the tilt towards the steering, the start-pedal jerk), the wreck
// camera of a lost race, and the two looks laid over the picture: slow motion's and the one that
// follows the car's health.
#pragma once

namespace engine {
class Scene;
}

void BuildRaceCameras(engine::Scene& scene);
