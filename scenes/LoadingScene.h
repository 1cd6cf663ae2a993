// The loading screen (build index 2): a progress bar that fills in a scripted time, then the
// transition to the race.
#pragma once

namespace scenes {

inline constexpr int kLoadingSceneIndex = 2;
inline constexpr const char* kLoadingSceneName = "Loading";

void RegisterLoadingScene();

}  // namespace scenes

using scenes::RegisterLoadingScene;
