// Registers every scene of the game and its prefabs, and knows which scene the game starts in.
#pragma once

#include <string>

namespace scenes {

void RegisterAll();
// Loads the boot scene (or the first scene that exists) at once; `scene` (a build index or a name)
// starts somewhere else. False, with an error line, when that scene does not exist.
bool LoadFirstScene(const std::string& scene = {});

}  // namespace scenes
