/*
 * Shows one of three panels and leaves the hiding to a timed routine. ShowInfo starts that routine
 * by name, so it depends on the registration made in the constructor.
 */
#include "game/foundation/KX_UIInfoDisplayer.h"

#include "engine/core/FindCached.h"

KX_UIInfoDisplayer::KX_UIInfoDisplayer() {
    RegisterMethod("CloseInfo", [this] { CloseInfo(); });
    // This name must match the string that ShowInfo passes to StartCoroutine.
    RegisterRoutine("CloseInfoDelayed", [this] { return CloseInfoDelayed(); });
}

KX_UIInfoDisplayer* KX_UIInfoDisplayer::Instance() {
    return engine::FindCached(instance_);
}

namespace {
// Panel and text are checked separately, so a scene may leave either one unassigned.
void ShowPanel(const engine::Ref<engine::GameObject>& panel, const engine::Ref<engine::Text>& text,
               const std::string& description) {
    if (panel) panel->SetActive(true);
    if (text) text->text = description;
}
void HidePanel(const engine::Ref<engine::GameObject>& panel) {
    if (panel) panel->SetActive(false);
}
}  // namespace

void KX_UIInfoDisplayer::ShowInfo(const std::string& /*title*/, const std::string& description,
                                  InfoType type) {
    switch (type) {
        case InfoType::NotEnoughMoney:
            ShowPanel(notEnoughMoney, notEnoughMoneyDescText, description);
            break;
        case InfoType::Rewarded:
            ShowPanel(reward, rewardDescText, description);
            break;
        case InfoType::Info:
            ShowPanel(info, infoDescText, description);
            break;
        default:
            break;
    }
    // Also reached for an unknown type, in which case panels already open are still hidden by this
    // routine.
    StartCoroutine("CloseInfoDelayed");
}

void KX_UIInfoDisplayer::CloseInfo() {
    HidePanel(notEnoughMoney);
}

engine::Routine KX_UIInfoDisplayer::CloseInfoDelayed() {
    co_await engine::WaitForSeconds{3};
    // All three are hidden because the routine does not know which panel its call opened.
    HidePanel(notEnoughMoney);
    HidePanel(reward);
    HidePanel(info);
}
