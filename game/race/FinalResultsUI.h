// The results popup after a successful race: its content (figures, counters, buttons) fades in one
// entry after another. Play again reloads the race through the scene transition; next goes on to
// the next tutorial race, or back to the menu with the level map open.
#pragma once

#include "engine/sdk/SceneTransition.h"
#include "game/foundation/AnimationWithFade.h"

namespace engine {
class Button;
}

class FinalResultsUI : public AnimationWithFade {
public:
    // The content entry left out of the tutorial races (the eleventh to fade in).
    static constexpr size_t kTutorialHiddenEntry = 10;

    engine::Ref<engine::Button> playAgainButton, nextButton;
    engine::Ref<engine::GameObject> dummyGameObject;  // stands in for the entry left out
    engine::TransitionSettings transitionSettings;

    void PlayAgain();
    void Next();

    void Awake() override;
    void Start() override;
};
