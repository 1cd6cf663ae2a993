// The level buttons of the map, one per child object: cleared levels below the saved count of
// cleared levels, the next level selected, later levels locked. After a first clear the path to the
// new level fills (behind the input blocker) before the new level is selected.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "game/menus/LevelSingleButtonUI.h"

class LevelButtonsUI : public engine::Behaviour {
public:
    static constexpr const char* kNegativeSound = "negative Alert sound-36157140-10c1-4b91-83ec-3b14769019a2";
    static constexpr const char* kSelectionSound = "selection sound-dd0d23cb-bc45-4abc-9298-352ec77491ef";

    engine::Event<> OnInteractivityBlockerOnRequest;
    engine::Event<> OnInteractivityBlockerOffRequest;

    std::vector<engine::Ref<LevelSingleButtonUI>> levelSingleButtonUIs;
    int completedLevels = 0;
    bool isTesting = false;  // use completedLevels as it stands instead of the saved count
    engine::Ref<LevelSingleButtonUI> selectedButton;
    engine::Ref<LevelSingleButtonUI> lastCompleted;  // the next level's button
    int selectedIndex = -1;

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void OnLevelButtonClicked(int index);

private:
    void SelectNext();
    void OnFillComplete();
    engine::EventToken clicked_ = 0, selected_ = 0, background_ = 0, filled_ = 0;
    bool waitingForFill_ = false;
};
