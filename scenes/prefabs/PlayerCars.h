// The player car templates "PlayerCar_01".."PlayerCar_19", named by the car list asset.
#pragma once

#include <string>

// Registers the 19 player car prefabs (once per process; later calls do nothing).
void RegisterPlayerCarPrefabs();

// The prefab name of car `index` (0-based): "PlayerCar_01" for 0.
std::string PlayerCarPrefabName(int index);

inline constexpr int kPlayerCarCount = 19;
