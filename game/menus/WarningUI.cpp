/*
 * Opens the popup when the menu root asks for it, with a suggestion picked from the car's speed
 * level. A yes is passed on through the static event before the popup closes.
 */
#include "game/menus/WarningUI.h"

#include "engine/core/Log.h"
#include "game/menus/MainMenuFacade.h"

void WarningUI::Awake() {
    if (yesButton)
        yesButton->onClick.AddListener(this, [this] {
            OnYesButtonClicked.Invoke();
            CloseInstant();
        });
    if (MainMenuFacade* root = MainMenuFacade::Instance())
        request_ = root->OnWarningUIOpenRequest.Add(this, [this] { OnOpenRequest(); });
    else
        engine::Log::Warning("WarningUI on {0}: there is no menu root; hard levels start without a warning",
                             name());
}

void WarningUI::OnDestroy() {
    // The root is looked up again because it may already be gone at teardown.
    if (MainMenuFacade* root = MainMenuFacade::Instance()) root->OnWarningUIOpenRequest.Remove(request_);
}

void WarningUI::OnOpenRequest() {
    const int level = speedLevel ? speedLevel() : 0;
    engine::Log::Info("UpgradeButtonsUI.speedLevel: {0}", level);
    // Level 4 still suggests the upgrade button, level 5 the garage; an unset speedLevel counts as
    // 0 and suggests the upgrade.
    engine::Button* suggested = level < 5 ? upgradeButton.get() : garageButton.get();
    if (suggestionText) suggestionText->text = level < 5 ? UPGRADE_CAR : Purchase_CAR;
    if (suggested) {
        // Short content lists get the button appended in its slot.
        if (gameObjectArray.size() <= kSuggestionEntry) gameObjectArray.resize(kSuggestionEntry + 1);
        // Entry 4 is overwritten on each request, so the suggestion can change between openings.
        gameObjectArray[kSuggestionEntry] = engine::Ref<engine::GameObject>(suggested->gameObject());
    }
    Open();
}
