// The menu's tutorial gate. Each time the menu starts it sends the player where the saved tutorial
// index says: the two tutorial races (0 and 1) straight to the race scene, the guided first car
// purchase (2) into the menu behind the opening cut scene, normal play (3 and above) into the menu.
// The black cover hides the menu until then.
//
// A negative or unreadable index counts as a new player (0), so the menu and the race never send
// each other back and forth. The test switches grant nothing and force nothing in normal play; in
// release builds they are ignored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/sdk/SceneTransition.h"

class BlackImageUI;
class TutorialStep;
class TutorialSubStep;

class MainMenuTutorialManager : public engine::Behaviour {
public:
    static constexpr int kRaceScene = 1;
    static constexpr int kTestCash = 300000;
    static constexpr int kTestSetUpCash = 100000;
    static constexpr int kCarPurchaseStage = 2;

    // Raised when the menu starts at the car-purchase stage; the menu root listens.
    engine::Event<> OnTutorialCarSelectionStart;

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<BlackImageUI> blackImageUI;
    engine::TransitionSettings transitionSettings;
    engine::Ref<TutorialStep> carPurchaseTutorialStep;
    engine::Ref<TutorialSubStep> waitForBuy;  // the purchase step's sub-step that waits for a purchase
    // Test switches (debug builds only).
    bool enableTutorial = true;  // clear: skip the routing and save tutorialTestKey instead
    bool giveMoreCash = false;   // grant kTestCash at every menu start
    int tutorialTestKey = 0;     // above 0: the index to force; below 0 with the tutorial on: no routing

    MainMenuTutorialManager();

    // Where an index sends the player (the routing below, without its effects).
    enum class Route { Race, CarPurchase, Menu };
    static Route RouteFor(int index);

    // The opening cut scene of the purchase stage finished: the guided purchase starts.
    void OpeningCutSceneFinished();
    // A purchase cut scene ended: completes the purchase sub-step, only while the guided purchase
    // is running and waiting for it.
    void WaitForBuy();
    // The guided purchase is made: the saved stage moves on to normal play (only from the purchase
    // stage, so a later call changes nothing).
    void CompleteCarPurchaseStage();

    void Start() override;

private:
    void HandleTutorialProgress(int index);
    void HideCover();

    bool routed_ = false;
};
