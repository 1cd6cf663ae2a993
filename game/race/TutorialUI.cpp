/*
 * Switches the tutorial's overlay objects on and off, either through direct calls or through the
 * method names that the constructor registers. The config card also drives the global time scale:
 * showing it sets 0 and hiding it sets 1, whatever the scale was before.
 */
#include "game/race/TutorialUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
// An overlay left unset is skipped, so a scene may fill in just the ones it uses.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

TutorialUI::TutorialUI() {
    auto toggle = [this](const char* name, void (TutorialUI::*fn)(bool)) {
        RegisterMethod(
            name, [this, fn](const engine::MethodArg& arg) { (this->*fn)(engine::ArgAs<bool>(arg, true)); });
    };
    toggle("ToggleBlackImage", &TutorialUI::ToggleBlackImage);
    toggle("ToggleBlackImageSteer", &TutorialUI::ToggleBlackImageSteer);
    toggle("ToggleBlackImageAC", &TutorialUI::ToggleBlackImageAC);
    toggle("ToggleNitroGuide", &TutorialUI::ToggleNitroGuide);
    RegisterMethod("ShowConfigUI", [this] { ShowConfigUI(); });
    RegisterMethod("HideConfigUI", [this] { HideConfigUI(); });
}

void TutorialUI::ToggleBlackImage(bool on) {
    Show(blackImage, on);
}
void TutorialUI::ToggleBlackImageSteer(bool on) {
    Show(blackImageSteer, on);
}
void TutorialUI::ToggleBlackImageAC(bool on) {
    Show(blackImageAc, on);
}
void TutorialUI::ToggleNitroGuide(bool on) {
    Show(nitroGuide, on);
}

void TutorialUI::ShowConfigUI() {
    Show(configUI, true);
    engine::Time::SetTimeScale(0);
}

void TutorialUI::HideConfigUI() {
    Show(configUI, false);
    engine::Time::SetTimeScale(1);
}
