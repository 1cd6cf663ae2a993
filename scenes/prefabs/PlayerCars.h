// The player car templates "PlayerCar_01".."PlayerCar_19", named by the car list asset.
#pragma once

#include <string>

// Registers the 19 player car prefabs (once per process; later calls do nothing).
void RegisterPlayerCarPrefabs();

// The prefab name of car `index` (0-based): "PlayerCar_01" for 0.
std::string PlayerCarPrefabName(int index);

inline constexpr int kPlayerCarCount = 19;

namespace engine {
class GameObject;
}
// The duel opponent counterpart of car `index` on `root`: the same body and controller, tagged "AI",
// with a computer driver and the opponent marker.
void BuildOpponentCar(engine::GameObject& root, int index);
