// The menu's cut scenes: the purchase cut scene (three short camera shots of the bought car, one
// picked at random) and the opening cut scene of the guided purchase (a timeline of two shots),
// with the camera rig that shows them and the hooks that play them.
#pragma once

#include "scenes/menu/GarageScreens.h"

namespace engine {
class Transform;
}

void BuildGarageCutScenes(const GarageSeams& seams, engine::Transform* showroomSpot);
