// The scene list of free play: the race by day (always open), by night and in the rain (each locked
// until bought with gold or freed by career progress). Choosing one starts the free race there.
#pragma once

#include <array>

#include "engine/core/Engine.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/ui/Button.h"
#include "game/menus/GoldUnlocks.h"

class SceneSelection : public engine::Behaviour {
public:
    // ---- scene data ----------------------------------------------------------------------------
    std::array<engine::Ref<engine::Button>, 3> sceneButtons;   // day, night, rain
    std::array<engine::Ref<engine::Button>, 3> unlockButtons;  // on the locks; none for the day
    std::array<int, 3> sceneBuildIndices = {1, 1, 1};          // the race scene of each button
    engine::Ref<engine::GameObject> lockNight, lockRain;
    engine::Ref<engine::GameObject> outOfGold;
    engine::TransitionSettings transitionSettings;

    SceneSelection();
    void Awake() override;
    void Start() override;

    void BuySceneByGold01();
    void BuySceneByGold02();
    void CheckUnlockScene();
    // Starts the free race in scene `slot` (0 day, 1 night, 2 rain); a locked scene does nothing.
    void SelectScene(int slot);
    static bool IsSceneOpen(int slot);
    bool loading() const { return loading_; }

private:
    void Buy(GoldUnlocks::Row row);
    bool loading_ = false;
};
