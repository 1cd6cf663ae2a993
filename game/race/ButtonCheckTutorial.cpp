#include "game/race/ButtonCheckTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

void ButtonCheckTutorial::Awake() {
    for (const engine::Ref<engine::Button>& button : buttons) {
        if (!button) {
            engine::Log::Warning("A button in {0} is not assigned.", tutorialSubStepName);
            continue;
        }
        if (buttonPressMode == ButtonPressMode::ClickAndLift) {
            clicks_.emplace_back(button, button->onClick.AddListener(
                                             this, [this] { Complete(" completed by button click."); }));
            continue;
        }
        // The pedal's own trigger, if it has one, keeps its entries: this adds one and removes only it.
        engine::GameObject* go = button->gameObject();
        auto* trigger = go->GetComponent<engine::EventTrigger>();
        if (!trigger) trigger = go->AddComponent<engine::EventTrigger>();
        presses_.emplace_back(
            trigger, trigger->onPointerDown.AddListener(this, [this](const engine::PointerEventData&) {
                Complete(" completed by pointer down.");
            }));
    }
}

void ButtonCheckTutorial::OnDestroy() {
    for (auto& [button, token] : clicks_)
        if (button) button->onClick.RemoveListener(token);
    for (auto& [trigger, token] : presses_)
        if (trigger) trigger->onPointerDown.RemoveListener(token);
    clicks_.clear();
    presses_.clear();
}

void ButtonCheckTutorial::Complete(const char* how) {
    // Only once, and only once the sub-step is showing (a press before that is ordinary driving).
    if (isComplete_ || !started() || !gameObject()->activeInHierarchy()) return;
    isComplete_ = true;
    MarkComplete();
    engine::Log::Info("{0}{1}", tutorialSubStepName, how);
}
