/*
 * Slides the section in and out in response to two static events, a level being selected and the
 * map background being pressed. Its own buttons only raise events and play sounds; the listeners
 * decide what happens. Folding plays the three animations backwards and leaves the object active,
 * whereas Hide switches the object off without touching folded_.
 */
#include "game/menus/PlaySectionUI.h"

#include "engine/audio/AudioManager.h"
#include "game/foundation/UserData.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/LevelSingleButtonUI.h"

PlaySectionUI::PlaySectionUI() {
    RegisterMethod("PLaySound", [this] { PLaySound(); });
    RegisterMethod("Show", [this] { Show(); });
    RegisterMethod("Hide", [this] { Hide(); });
}

void PlaySectionUI::Awake() {
    if (startButton) startButton->onClick.AddListener(this, [] { OnPlayLevelButtonClicked.Invoke(); });
    if (upgradeButton)
        upgradeButton->onClick.AddListener(this, [] {
            OnUpgradeButtonClicked.Invoke();
            engine::AudioManager::Play(kTransitionSound, 1, 1);
        });
    // The tokens are kept because these events are static and outlive the section; OnDestroy needs
    // them to detach.
    background_ = LevelSelection::OnBgButtonClicked.Add(this, [this] { Fold(); });
    selected_ =
        LevelSingleButtonUI::OnLevelButtonSelected.Add(this, [this](LevelSingleButtonUI*) { Unfold(); });
}

// folded_ starts true, so the section normally folds here. A level selected between Awake and
// Start has already cleared it through Unfold, and folding then would undo that selection.
void PlaySectionUI::Start() {
    if (ranFirst_) return;
    ranFirst_ = true;
    // Folded away at first, unless a level was selected before this first run.
    if (folded_) Fold();
}

// Without this, the next selection or background press would call into a destroyed object.
void PlaySectionUI::OnDestroy() {
    LevelSelection::OnBgButtonClicked.Remove(background_);
    LevelSingleButtonUI::OnLevelButtonSelected.Remove(selected_);
}

// Show comes first because Hide may have switched the object off. Restart plays from the
// beginning, so selecting another level repeats the entrance.
void PlaySectionUI::Unfold() {
    folded_ = false;
    Show();
    for (auto* t : {animationPlaySection.get(), animationObjective.get(), animationBonus.get()})
        if (t) t->Restart();
}

void PlaySectionUI::Fold() {
    folded_ = true;
    for (auto* t : {animationPlaySection.get(), animationObjective.get(), animationBonus.get()})
        if (t) t->PlayBackwards();
}

void PlaySectionUI::Show() {
    gameObject()->SetActive(true);
}

void PlaySectionUI::Hide() {
    gameObject()->SetActive(false);
}

void PlaySectionUI::PLaySound() {
    engine::AudioManager::Play(kClickSound, 1, 1);
}
