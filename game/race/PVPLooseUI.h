// The duel loss screen: shown when the player reaches the duel finish line after the opponent. It
// stops time; continue goes back to the menu, which opens the duel screen again.
#pragma once

#include "engine/core/Component.h"
#include "engine/sdk/SceneTransition.h"

namespace engine {
class Button;
}

class PVPLooseUI : public engine::Behaviour {
public:
    engine::TransitionSettings transitionSettings;
    engine::Ref<engine::Button> continueButton;

    void Continue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PVPFinishLine_OnPlayerLose();
    bool subscribed_ = false;
};
