// The start-up scene "Boot" (build index 3): the plugin's persistent services, the ad
// orchestrator with its units, the game's ad facade with the reward popups, and the consent flow.
// Its start-up component then loads the menu (build index 0), or the race (1) while there is no
// menu scene.
#pragma once

#include <string>

namespace scenes {

inline constexpr int kBootSceneIndex = 3;
inline constexpr const char* kBootSceneName = "Boot";

void RegisterBootScene();
// The name of the scene the boot scene hands over to; empty when neither exists.
std::string BootNextSceneName();

}  // namespace scenes

// The registration the game calls.
using scenes::RegisterBootScene;
