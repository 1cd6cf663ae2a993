// The play section of the level map: slides in when a level is selected, with the start button (the
// career start) and the upgrade button; folds away when the map's background is pressed.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/TweenAnimation.h"

class PlaySectionUI : public engine::Behaviour {
public:
    static constexpr const char* kClickSound = "ButtonClick-0d8322e3-d271-43a4-bf21-5c3edd3ba60b";
    static constexpr const char* kTransitionSound = "Menu transition-16997e13-1145-4e80-a2e1-02867d7ba6b1";
    static inline engine::Event<> OnPlayLevelButtonClicked;
    static inline engine::Event<> OnUpgradeButtonClicked;

    engine::Ref<engine::TweenAnimation> animationPlaySection, animationObjective, animationBonus;
    engine::Ref<engine::Button> startButton, upgradeButton;

    PlaySectionUI();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void PLaySound();
    bool folded() const { return folded_; }

private:
    void Unfold();
    void Fold();
    engine::EventToken background_ = 0, selected_ = 0;
    bool ranFirst_ = false;
    bool folded_ = true;
};
