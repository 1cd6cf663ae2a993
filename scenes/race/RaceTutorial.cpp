#include "scenes/race/RaceTutorial.h"

#include <initializer_list>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/MobileButton.h"
#include "game/foundation/PingPongScale.h"
#include "game/race/ButtonCheckTutorial.h"
#include "game/race/ConditionCheckTutorial.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/GameplayUI.h"
#include "game/race/TutorialManager.h"
#include "game/race/TutorialStep.h"
#include "game/race/TutorialUI.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

// Above the controls and the cinema bars, under the popups.
constexpr int kTutorialOrder = 8;

// The first prompt of each race waits for its start cut scene (7 s in the first race; 3 s and the
// countdown in the second) and a moment of driving.
constexpr float kFirstRacePromptDelay = 8.0f;
constexpr float kSecondRacePromptDelay = 9.0f;

struct Content {
    TutorialManager* manager;
    TutorialUI* ui;
    GameplayUI* controls;
    RectTransform* canvas;
};

// A prompt: the text on a dark strip across the middle of the screen, clear of the HUD's readouts
// (touches go through to the controls).
RectTransform* Prompt(RectTransform* parent, const std::string& text) {
    RectTransform* strip = Node("Prompt", parent, kCenter, {0, 60}, {1300, 150});
    Fill(strip, kPanel);
    Write(Stretch("Text", strip), text, 52);
    return strip;
}

// A pulsing hand pointer at `pos` (under `anchor` of `parent`), its arrow towards the control.
void Pointer(RectTransform* parent, Vector2 anchor, Vector2 pos, const std::string& arrow) {
    RectTransform* hand = Node("Hand", parent, anchor, pos, {130, 130});
    Fill(hand, kAccent);
    Write(Stretch("Mark", hand), arrow, 40, kInk);
    auto* pulse = hand->gameObject()->AddComponent<PingPongScale>();
    pulse->relativeScale = 0.15f;
    pulse->duration = 0.5f;
}

// Just above a control.
void PointAt(RectTransform* parent, Button* control) {
    if (!control) return;
    auto* at = control->GetComponent<RectTransform>();
    const Vector2 p = at->anchoredPosition();
    Pointer(parent, at->anchorMin(), {p.x, p.y + at->sizeDelta().y / 2 + 85}, "TAP\nv");
}

// A sub-step object: inactive until the engine shows it.
template <class T>
T* SubStep(RectTransform* parent, const std::string& name, float delay) {
    RectTransform* rt = Stretch(name, parent);
    auto* sub = rt->gameObject()->AddComponent<T>();
    sub->startDelay = delay;
    rt->gameObject()->SetActive(false);
    return sub;
}

// Stops time while the prompt is read and runs it again when the sub-step completes.
void PauseWhileShown(TutorialSubStep* sub, TutorialManager* manager) {
    sub->postActionsToPerform.AddCall(manager, "ToggleTimeScale", true);
    sub->onCompleteActions.AddCall(manager, "ToggleTimeScale", false);
}

void CoverWhileShown(TutorialSubStep* sub, TutorialUI* ui, const char* toggle) {
    sub->postActionsToPerform.AddCall(ui, toggle, true);
    sub->onCompleteActions.AddCall(ui, toggle, false);
}

// A prompt read on a stopped race and closed with its own button.
ButtonCheckTutorial* ReadAndTap(const Content& c, const std::string& name, float delay,
                                const std::string& text) {
    auto* sub = SubStep<ButtonCheckTutorial>(c.canvas, name, delay);
    sub->tutorialSubStepName = name;
    RectTransform* card = Node("Card", sub->transform(), kCenter, {0, 60}, {1100, 420});
    Fill(card, kPanel, true);
    Write(Node("Text", card, kTop, {0, -130}, {1000, 220}), text, 52);
    Button* ok = MakeButton("GotIt", card, kBottom, {0, 90}, {360, 110}, "GOT IT", kGo);
    Shortcut(ok, "Submit");
    sub->buttons.emplace_back(ok);
    Pointer(card, kBottom, {290, 90}, "< TAP");
    PauseWhileShown(sub, c.manager);
    CoverWhileShown(sub, c.ui, "ToggleBlackImage");
    return sub;
}

// A control to try: the race slows to a stop around the prompt until the control is pressed.
ButtonCheckTutorial* TryControl(const Content& c, const std::string& name, float delay,
                                const std::string& text, std::initializer_list<Button*> buttons,
                                Button* pointAt, const char* cover) {
    auto* sub = SubStep<ButtonCheckTutorial>(c.canvas, name, delay);
    sub->tutorialSubStepName = name;
    sub->buttonPressMode = ButtonCheckTutorial::ButtonPressMode::PointerDown;
    Prompt(sub->GetComponent<RectTransform>(), text);
    for (Button* b : buttons)
        sub->buttons.emplace_back(b);
    PointAt(sub->GetComponent<RectTransform>(), pointAt);
    PauseWhileShown(sub, c.manager);
    CoverWhileShown(sub, c.ui, cover);
    return sub;
}

// The end of a tutorial race, completed by the results screen's Next button: the stage is done.
ConditionCheckTutorial* RaceDone(const Content& c, const std::string& name, Button* next) {
    auto* sub = SubStep<ConditionCheckTutorial>(c.canvas, name, 0);
    sub->onCompleteActions.AddCall(c.manager, "IncreaseTutorial");
    // Before Next's own reaction, which asks for the next scene.
    if (next)
        next->onClick.calls.insert(next->onClick.calls.begin(),
                                   ActionCall{Ref<Object>(sub), "MarkComplete", {}, false});
    return sub;
}

TutorialStep* Step(Transform* parent, const std::string& name) {
    auto* step = GameObject::Create(name, parent)->AddComponent<TutorialStep>();
    step->tutorialStepName = name;
    return step;
}

// A cover between the anchors: the whole screen dark behind a card, or part of it shaded lightly
// (the readouts under it stay legible) so that the control a prompt names stands out.
GameObject* Cover(RectTransform* canvas, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform* rt = Stretch(name, canvas);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsets({0, 0}, {0, 0});
    const bool whole = anchorMin.x == 0 && anchorMin.y == 0 && anchorMax.x == 1 && anchorMax.y == 1;
    Fill(rt, whole ? kDim : Color{0, 0, 0, 0.25f});
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

}  // namespace

void BuildRaceTutorial(GameSceneFacade* root, GameplayUI* controls, Button* next) {
    Canvas* canvas = Canvas::Create("TutorialCanvas", kTutorialOrder);
    // Everything under one group that fades out when the race ends: the end screens have the
    // screen to themselves.
    RectTransform* rt = Stretch("Content", canvas->transform());
    rt->gameObject()->AddComponent<CanvasGroup>();
    rt->gameObject()->AddComponent<HideOnRaceEnd>();
    GameObject* holder = GameObject::Create("Tutorial");
    auto* manager = holder->AddComponent<TutorialManager>();
    auto* ui = holder->AddComponent<TutorialUI>();
    ui->blackImage = Cover(rt, "BlackImage", {0, 0}, {1, 1});
    ui->blackImageSteer = Cover(rt, "BlackImageSteer", {0.35f, 0}, {1, 1});
    ui->blackImageAc = Cover(rt, "BlackImageAC", {0, 0}, {0.8f, 1});
    const Content c{manager, ui, controls, rt};

    Button* left = controls ? controls->leftButton.get() : nullptr;
    Button* right = controls ? controls->rightButton.get() : nullptr;
    Button* brake =
        controls && controls->brakeButton ? controls->brakeButton->GetComponent<Button>() : nullptr;

    // The first race: steering and braking, one at a time.
    TutorialStep* first = Step(holder->transform(), "Tutorial Race 1");
    first->actions.AddCall(controls, "InitializeTutorial1UI");
    first->tutorialSubSteps.emplace_back(
        ReadAndTap(c, "Welcome", kFirstRacePromptDelay,
                   "WELCOME, DRIVER!\nYour car speeds up by itself.\nLet's learn to drive it."));
    TutorialSubStep* steer = TryControl(c, "Steer", 1.0f, "TAP  <  OR  >  TO CHANGE LANE", {left, right},
                                        right, "ToggleBlackImageSteer");
    steer->preActionsToPerform.AddCall(controls, "EnableSteerControl");
    first->tutorialSubSteps.emplace_back(steer);
    TutorialSubStep* braking =
        TryControl(c, "Brake", 3.0f, "HOLD BRAKE TO SLOW DOWN", {brake}, brake, "ToggleBlackImageAC");
    braking->preActionsToPerform.AddCall(controls, "EnableAccControl");
    first->tutorialSubSteps.emplace_back(braking);

    // The goal card stops the race at once and goes when it is closed.
    auto* goal = SubStep<ButtonCheckTutorial>(rt, "ConfigUI", 3.0f);
    goal->tutorialSubStepName = "Goal";
    RectTransform* card = Node("Card", goal->transform(), kCenter, {0, 60}, {1100, 420});
    Fill(card, kPanel, true);
    Write(Node("Text", card, kTop, {0, -130}, {1000, 220}),
          "Dodge the traffic and reach the\nFINISH LINE before time runs out!", 52);
    Button* ok = MakeButton("GotIt", card, kBottom, {0, 90}, {360, 110}, "LET'S GO", kGo);
    Shortcut(ok, "Submit");
    Pointer(card, kBottom, {290, 90}, "< TAP");
    goal->buttons.emplace_back(ok);
    goal->postActionsToPerform.AddCall(ui, "ShowConfigUI");
    goal->onCompleteActions.AddCall(ui, "HideConfigUI");
    ui->configUI = goal->gameObject();
    first->tutorialSubSteps.emplace_back(goal);
    first->tutorialSubSteps.emplace_back(RaceDone(c, "Race 1 Done", next));

    // The second race: a countdown start, near misses and crashes.
    TutorialStep* second = Step(holder->transform(), "Tutorial Race 2");
    second->actions.AddCall(controls, "InitializeTutorial2UI");
    second->tutorialSubSteps.emplace_back(
        ReadAndTap(c, "NearMiss", kSecondRacePromptDelay,
                   "Pass close to other cars for\nNEAR-MISS cash. Crashes cost health!"));
    second->tutorialSubSteps.emplace_back(RaceDone(c, "Race 2 Done", next));

    manager->tutorialSteps = {first, second};
    if (root) root->tutorialManager = manager;
}
