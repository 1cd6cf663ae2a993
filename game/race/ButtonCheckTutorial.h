// A tutorial sub-step completed by the player: a click on one of its buttons, or (for pedals and
// steering, which act on the press) the pointer going down on one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/race/TutorialSubStep.h"

namespace engine {
class Button;
class EventTrigger;
}  // namespace engine

class ButtonCheckTutorial : public TutorialSubStep {
public:
    enum class ButtonPressMode { ClickAndLift = 0, PointerDown = 1 };

    // ---- scene data ----------------------------------------------------------------------------
    std::string tutorialSubStepName;
    std::vector<engine::Ref<engine::Button>> buttons;
    ButtonPressMode buttonPressMode = ButtonPressMode::ClickAndLift;

    bool isComplete() const { return isComplete_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void Complete(const char* how);

    bool isComplete_ = false;
    // What this sub-step added, so that only that is taken away again.
    std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> clicks_;
    std::vector<std::pair<engine::Ref<engine::EventTrigger>, engine::EventToken>> presses_;
};
