// The main menu, build index 0: the title screen with the career button, the career level map,
// the top bar (back, fuel, cash, gold), the hard-level warning and the no-fuel message, on the
// 1920x1080 canvas.
#pragma once

namespace engine {
class Scene;
}

inline constexpr int kMenuSceneIndex = 0;
inline constexpr const char* kMenuSceneName = "MainMenu";

void RegisterMenuScene();
void BuildMenuScene(engine::Scene& scene);
