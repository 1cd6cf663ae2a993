// The main menu panel and owner of the panel queue: one full-screen panel on screen at a time, the
// last entry of the queue. Pushing opens the new panel and then closes the one below; popping
// closes the top and reopens the one below.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/foundation/BasePanel.h"

class MainMenuUI : public BasePanel {
public:
    static inline engine::Event<> OnSetCurrentCar;
    // For the mode panel; nothing raises it yet.
    static inline engine::Event<> OnStartButtonPressed;
    // The showroom's "show this car" (the garage fills it in); unset, SetCar only raises its event.
    static inline std::function<void(int carIndex)> selectCarIndex;

    engine::Ref<BasePanel> carSelectionUI;       // the garage panel, once there is one
    std::vector<engine::Ref<BasePanel>> panels;  // what DisablePanels closes
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Button> startButton, garageButton;
    engine::Ref<engine::Button> rateUsButton, moreGamesButton, settingsButton, quitGameButton, freeGoldButton;
    std::vector<engine::Ref<BasePanel>> panelQueue;  // the last entry is on screen

    MainMenuUI();
    void Awake() override;
    void OnDisable() override;

    void AddQueue(BasePanel* panel);
    void RemoveQueue();
    // Back one screen: pops the top panel unless it is the main menu (or the queue holds one panel).
    void Back();
    // Home: closes every panel above the main menu, leaving the main menu open and once in the queue.
    void Home();
    BasePanel* Top() const;

    void SetCar();
    void GoToGarageAsync();
    void DisablePanels();
    void OutAnim();
    void InAnim();
    void Show();
    void Hide();
    void ExitGame();
};
