/*
 * Builds the map's list of level buttons from the child objects and keeps exactly track of which
 * one is selected. Initialize locks every button, opens the cleared ones and selects the next
 * level, either directly or after its path has filled. Clicks and selections arrive through static
 * events subscribed in Awake; marking a button as selected raises the event that updates
 * selectedButton and selectedIndex here.
 */
#include "game/menus/LevelButtonsUI.h"

#include <algorithm>

#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/LevelSelection.h"

void LevelButtonsUI::Awake() {
    clicked_ =
        LevelSingleButtonUI::OnLevelButtonClicked.Add(this, [this](int i) { OnLevelButtonClicked(i); });
    selected_ = LevelSingleButtonUI::OnLevelButtonSelected.Add(this, [this](LevelSingleButtonUI* b) {
        selectedButton = engine::Ref<LevelSingleButtonUI>(b);
        selectedIndex = b ? b->GetIndex() : -1;
    });
    // Forgetting the index as well lets the same level be chosen again, since a click on the
    // selected index is ignored.
    background_ = LevelSelection::OnBgButtonClicked.Add(this, [this] {
        if (selectedButton) selectedButton->MarkUnSelected();
        selectedButton.reset();
        selectedIndex = -1;
    });
    filled_ = TrailPathUI::OnFillComplete.Add(this, [this] { OnFillComplete(); });
}

// These events are static and can outlive this object, while their callbacks capture this, so each
// one has to be removed here.
void LevelButtonsUI::OnDestroy() {
    LevelSingleButtonUI::OnLevelButtonClicked.Remove(clicked_);
    LevelSingleButtonUI::OnLevelButtonSelected.Remove(selected_);
    LevelSelection::OnBgButtonClicked.Remove(background_);
    TrailPathUI::OnFillComplete.Remove(filled_);
}

void LevelButtonsUI::Initialize() {
    levelSingleButtonUIs.clear();
    selectedButton.reset();
    selectedIndex = -1;
    lastCompleted.reset();
    int c = isTesting ? completedLevels : engine::Prefs::GetInt(SaveKeys::kComplete, 0);

    for (engine::Transform* child : transform()->children()) {
        auto* b = child->gameObject()->GetComponent<LevelSingleButtonUI>();
        if (!b) continue;
        levelSingleButtonUIs.emplace_back(b);
        // Indices count only children that carry a level button, so other children leave no gaps.
        // Every button starts locked but still takes clicks, which is how a locked level can shake
        // in answer.
        b->Initialize(static_cast<int>(levelSingleButtonUIs.size()) - 1);
        b->MarkLocked();
    }
    const int count = static_cast<int>(levelSingleButtonUIs.size());
    if (c < 0) {
        engine::Log::Error("The saved count of cleared levels {0} is below 0; counting it as 0", c);
        c = 0;
    }
    completedLevels = isTesting ? completedLevels : c;
    for (int i = 0; i < std::min(c, count); ++i) {
        LevelSingleButtonUI* b = levelSingleButtonUIs[i].get();
        // The order matters: MarkCompleted shows the check mark, then MarkUnSelected removes the
        // lock, shows the number and leaves the state Unselected. The check mark stays, and a
        // later click can select the level normally.
        b->MarkCompleted();
        if (b->trailPathUI) b->trailPathUI->gameObject()->SetActive(true);
        b->MarkUnSelected();
    }
    if (c >= count) return;  // every level cleared: nothing to select

    // With 3 levels cleared out of 10, buttons 0 to 2 are open, button 3 is next and 4 to 9 stay
    // locked.
    lastCompleted = levelSingleButtonUIs[c];
    LevelSingleButtonUI* before = c > 0 ? levelSingleButtonUIs[c - 1].get() : nullptr;
    if (before && before->trailPathUI && !before->trailPathUI->IsPlayedOneTime() &&
        UserData::LevelCompleted()) {
        // Cleared before the fill starts, so a later Initialize does not play it again for the
        // same win. The waiting flag is also set first, because OnFillComplete ignores any fill
        // without it.
        UserData::SetLevelCompleted(false);
        waitingForFill_ = true;
        OnInteractivityBlockerOnRequest.Invoke();
        before->trailPathUI->StartFill();
        return;
    }
    SelectNext();
}

void LevelButtonsUI::SelectNext() {
    if (!lastCompleted) return;
    // Takes the button out of its locked look first; MarkSelected alone would not hide the lock or
    // bring back the number.
    lastCompleted->MarkUnSelected();
    lastCompleted->MarkSelected();
}

void LevelButtonsUI::OnFillComplete() {
    // Only the fill this list started hands on to the selection.
    if (!waitingForFill_) return;
    waitingForFill_ = false;
    SelectNext();
    OnInteractivityBlockerOffRequest.Invoke();
}

void LevelButtonsUI::OnLevelButtonClicked(int i) {
    const int count = static_cast<int>(levelSingleButtonUIs.size());
    LevelSingleButtonUI* b = i >= 0 && i < count ? levelSingleButtonUIs[i].get() : nullptr;
    if (!b || b->currentState == LevelSingleButtonUI::LevelButtonState::Locked) {
        if (b) b->ShakeIcon();
        engine::AudioManager::Play(kNegativeSound, 1, 1);
        return;
    }
    if (i == selectedIndex) return;
    for (auto& other : levelSingleButtonUIs)
        if (other && other->currentState != LevelSingleButtonUI::LevelButtonState::Locked)
            other->MarkUnSelected();
    b->MarkSelected();
    engine::AudioManager::Play(kSelectionSound, 1, 1);
    selectedIndex = i;
}
