// Registers every scene of the game and its prefabs, and knows which scene the game starts in.
#pragma once

namespace scenes {

void RegisterAll();
// Loads the boot scene (or the first scene that exists) at once.
void LoadFirstScene();

}  // namespace scenes
