// The player profile screen of the menu: name, rank, the experience bar and the career counts,
// opened from the profile button on the top bar.
#pragma once

namespace engine {
class Transform;
}
class MainMenuUI;
class TopBarUI;

// `canvas` is the menu canvas the panel goes on; the button goes on `topBar`.
void BuildProfileScreen(engine::Transform* canvas, TopBarUI* topBar, MainMenuUI* mainMenu);
