// The failure popup: opens once the failure banner has been shown, with the reason of the failure
// (crash or time-out) as the first entry to fade in. Restart reloads the race and home goes to the
// menu, both through the scene transition after an interstitial request.
#pragma once

#include "engine/sdk/SceneTransition.h"
#include "game/foundation/AnimationWithFade.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class Button;
}
class KX_UIGameOverPanel;

class LevelFailedUI : public AnimationWithFade {
public:
    engine::Ref<engine::GameObject> crashedReasonUI, timeOutReasonUI;
    engine::Ref<engine::Button> restartButton, homeButton;
    engine::Ref<engine::Button> adReviveButton, goldReviveButton;  // present, without behaviour
    engine::TransitionSettings transitionSettings;

    void Restart();
    void Home();

    void Awake() override;
    void OnDestroy() override;

private:
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);
    void GameOverPanel_OnLevelFailedAnimationFinished();

    engine::Ref<KX_UIGameOverPanel> panel_;
};
