// The duel victory screen: shown when the player reaches the duel finish line first. It stops time
// and reveals, on real time, the winner title, the player profile with a flash, the congratulations,
// the rewards, the cash won, flying sparks and the continue button, which goes back to the menu.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

class PVPWinUI : public engine::Behaviour {
public:
    engine::TransitionSettings transitionSettings;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::RectTransform> continueButtonRectTransform;
    engine::Ref<engine::CanvasGroup> winnerTextCanvasGroup;
    engine::Ref<engine::RectTransform> winnerTextRectTransform;
    engine::Ref<engine::CanvasGroup> playerProfileBGCanvasGroup;
    engine::Ref<engine::RectTransform> playerProfileBGRectTransform;
    engine::Ref<engine::CanvasGroup> playerProfileCanvasGroup;  // with the profile image on its object
    engine::Ref<engine::CanvasGroup> congratsTextCanvasGroup, yellowBlurCanvasGroup,
        rewardsEarnedBGCanvasGroup, rewardsEarnedTextCanvasGroup, cashWonBgCanvasGroup;
    std::vector<engine::Ref<engine::CanvasGroup>> sparkCanvasGroups;
    std::vector<engine::Ref<engine::RectTransform>> sparkTransforms;
    engine::Ref<engine::Image> flashImage;
    float sparkSpeed = 1;  // s
    engine::AnimationCurve sparkSpeedCurve = engine::AnimationCurve::Constant(0, 1, 1);
    float sparkDelay = 0.2f;  // s
    std::vector<engine::Vector2> originalSparkPositions;

    // When spark k of n leaves, in seconds after the win.
    float SparkStart(int k) const;
    void Continue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PVPFinishLine_OnPlayerWon();
    void Reveal();
    int SparkCount() const;
    bool subscribed_ = false;
};
