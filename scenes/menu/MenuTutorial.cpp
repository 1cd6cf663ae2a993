#include "scenes/menu/MenuTutorial.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/sdk/SceneTransition.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_PlayerCars.h"
#include "game/foundation/PingPongScale.h"
#include "game/foundation/SaveKeys.h"
#include "game/menus/BlackImageUI.h"
#include "game/menus/GarageStore.h"
#include "game/menus/HandlerUI.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuTutorialManager.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/TopBarUI.h"
#include "game/race/ButtonCheckTutorial.h"
#include "game/race/ConditionCheckTutorial.h"
#include "game/race/TutorialStep.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

// Over the popups (the hand sits over the narrator box), under the input blocker; the cover over
// everything but the fade.
constexpr int kTutorialOrder = 20, kCoverOrder = 90;
constexpr int kGift = 35000;  // what the narrator's first line hands over (the menu root pays it)
// The purchase step's sub-steps, in order.
constexpr int kGiftStep = 0, kBuyStep = 1, kDoneStep = 2;

std::string CarName(int index) {
    auto list = KX_PlayerCars::Instance();
    const auto* car = list ? list->GetCar(index, "Guided purchase") : nullptr;
    return car ? car->vehicleName : "car";
}

std::string Money(int cash) {
    std::string digits = std::to_string(cash), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The first car not owned whose price `cash` covers.
int FirstCarFor(int cash) {
    auto list = KX_PlayerCars::Instance();
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (!GarageStore::Owns(i) && GarageStore::CarPrice(i) >= 0 && GarageStore::CarPrice(i) <= cash)
            return i;
    return -1;
}

bool GiftPending() {
    return engine::Prefs::GetInt(SaveKeys::kCashGiven, 0) == 0;
}

// A pulsing hand at `pos` (under `anchor` of `parent`); `mark` says where the control is.
void Hand(RectTransform* parent, Vector2 anchor, Vector2 pos, const std::string& mark) {
    RectTransform* hand = Node("Hand", parent, anchor, pos, {150, 110});
    Fill(hand, kAccent);
    Write(Stretch("Mark", hand), mark, 40, kInk);
    auto* pulse = hand->gameObject()->AddComponent<PingPongScale>();
    pulse->relativeScale = 0.15f;
    pulse->duration = 0.5f;
}

template <class T>
T* SubStep(RectTransform* parent, const std::string& name, float delay) {
    RectTransform* rt = Stretch(name, parent);
    auto* sub = rt->gameObject()->AddComponent<T>();
    sub->startDelay = delay;
    rt->gameObject()->SetActive(false);
    return sub;
}

// A narrator line closed with the box's own button: shown when the sub-step shows, with a hand on
// the button.
ButtonCheckTutorial* NarratorLine(RectTransform* canvas, const std::string& name, HandlerUI* narrator,
                                  std::function<std::string()> line, const std::string& response) {
    auto* sub = SubStep<ButtonCheckTutorial>(canvas, name, 0.5f);
    sub->tutorialSubStepName = name;
    if (narrator) sub->buttons.emplace_back(narrator->responseButton.get());
    // Right of the box's button (the box stands at the bottom of the screen, its button 140 up).
    Hand(sub->GetComponent<RectTransform>(), kBottom, {290, 140}, "< TAP");
    Ref<HandlerUI> box = narrator;
    sub->postActionsToPerform.AddListener(sub, [box, line, response] {
        if (!box) return;
        box->SetResponseText(response);
        box->ShowHandler(line());
    });
    return sub;
}

}  // namespace

int GuidedPurchaseCar() {
    return FirstCarFor(KX_API::GetCurrency());
}

void BuildMenuTutorial(const MenuTutorialSeams& s) {
    // ---- the black cover: up from the first frame until the gate lets the player in ------------
    Canvas* coverCanvas = Canvas::Create("BlackImageCanvas", kCoverOrder);
    RectTransform* coverRt = Stretch("BlackImage", coverCanvas->transform());
    Fill(coverRt, Color::black(), true);
    auto* cover = coverRt->gameObject()->AddComponent<BlackImageUI>();

    // ---- the gate -------------------------------------------------------------------------------
    GameObject* gateGo = GameObject::Create("MainMenuTutorialManager");
    gateGo->SetActive(false);
    auto* gate = gateGo->AddComponent<MainMenuTutorialManager>();
    gate->blackImageUI = cover;
    gate->transitionSettings = TransitionSettings{0.4f, 0.5f, Color::black()};
    if (s.root) s.root->mainMenuTutorialManager = gate;
    // The top bar's tutorial look keeps the cash alone: in the middle of the bar. The hidden title
    // screen takes no taps either.
    Ref<TopBarUI> bar = s.root ? s.root->topBarUI.get() : nullptr;
    Ref<MainMenuUI> title = s.root ? s.root->mainMenuUI.get() : nullptr;
    gate->OnTutorialCarSelectionStart.Add(gate, [bar, title] {
        if (auto* group = title ? title->GetComponent<CanvasGroup>() : nullptr) {
            group->blocksRaycasts = false;
            group->interactable = false;
        }
        if (!bar || !bar->cashButton) return;
        auto* cash = bar->cashButton->GetComponent<RectTransform>();
        cash->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        cash->SetAnchoredPosition({0, 0});
    });

    // ---- the guided first purchase --------------------------------------------------------------
    Canvas* canvas = Canvas::Create("MenuTutorialCanvas", kTutorialOrder);
    RectTransform* c = Stretch("Content", canvas->transform());
    auto* step = GameObject::Create("Car Purchase", gateGo->transform())->AddComponent<TutorialStep>();
    step->tutorialStepName = "Car Purchase Tutorial";
    Ref<MainMenuFacade> root = s.root;
    Ref<MainMenuTutorialManager> gateRef = gate;
    Ref<TutorialStep> stepRef = step;
    KX_MainMenuHandler* garage = FindObjectOfType<KX_MainMenuHandler>(true);
    Ref<KX_MainMenuHandler> showroom = garage;

    // A player who bought the car already (the game was closed before the stage was saved) has
    // nothing left to buy here: only the closing word.
    // No upgrades or customising on the way to the first car: the gift is for the car, and those
    // screens have no way back while the top bar wears its tutorial look. The menu after the
    // tutorial has them again.
    Ref<BasePanel> garagePanel = s.root ? s.root->carSelectionUI.get() : nullptr;
    step->actions.AddListener(step, [showroom, garagePanel] {
        if (showroom && showroom->upgradeButton) engine::Destroy(showroom->upgradeButton->gameObject());
        if (Transform* custom = garagePanel ? garagePanel->transform()->Find("Customize Car") : nullptr)
            engine::Destroy(custom->gameObject());
    });
    step->actions.AddListener(step, [stepRef, gateRef] {
        const bool bought = engine::Prefs::GetInt(SaveKeys::kUnlockedCars, 0) > 0;
        const int cash = KX_API::GetCurrency() + (GiftPending() ? kGift : 0);
        if (!stepRef || (!bought && FirstCarFor(cash) >= 0)) return;
        stepRef->currentTutorial = kDoneStep;
        if (gateRef) gateRef->CompleteCarPurchaseStage();
    });

    // 1. The gift, and off to the garage.
    ButtonCheckTutorial* gift = NarratorLine(
        c, "Gift", s.narrator,
        [] {
            if (!GiftPending()) return std::string("Now let's get you a car of your own.");
            return "Well driven! Here is $ " + Money(kGift) + "\nto buy your first car of your own.";
        },
        "TO THE GARAGE");
    gift->onCompleteActions.AddListener(gift, [root] {
        if (root) root->HandleResponseButtonClicked();
    });

    // 2. The car on show and a hand on its buy button; done once the purchase is over.
    auto* buy = SubStep<ConditionCheckTutorial>(c, "WaitForBuy", 0.6f);
    RectTransform* prompt = Node("Prompt", buy->transform(), kTop, {250, -300}, {1100, 120});
    Fill(prompt, kPanel);
    Text* promptText = Write(Stretch("Text", prompt), "", 48);
    Ref<Text> promptRef = promptText;
    if (garage && garage->buyCarButton) {
        // Left of the button, pointing at it.
        auto* at = garage->buyCarButton->GetComponent<RectTransform>();
        const Vector2 p = at->anchoredPosition();
        Hand(buy->GetComponent<RectTransform>(), at->anchorMin(), {p.x - at->sizeDelta().x / 2 - 100, p.y},
             "TAP >");
    }
    buy->postActionsToPerform.AddListener(buy, [showroom, promptRef] {
        const int car = GuidedPurchaseCar();
        if (showroom && car >= 0) showroom->SelectCarIndexAsync(car);
        if (promptRef)
            promptRef->text = car >= 0 ? "Tap BUY to make the " + CarName(car) + " yours!"
                                       : "Pick a car you can afford and tap BUY!";
    });
    buy->onCompleteActions.AddCall(gate, "CompleteCarPurchaseStage");
    gate->waitForBuy = buy;

    // 3. What comes next; the menu opens for normal play.
    ButtonCheckTutorial* done = NarratorLine(
        c, "Done", s.narrator,
        [] {
            return "The " + CarName(GameData::SelectedPlayerCarIndex()) +
                   " is yours! Pick a level on the\ncareer map and race it to earn more cash.";
        },
        "LET'S RACE");
    done->onCompleteActions.AddListener(done, [gateRef] {
        if (gateRef) engine::SceneTransition::LoadScene(kMenuSceneIndex, gateRef->transitionSettings);
    });

    step->tutorialSubSteps = {gift, buy, done};
    static_assert(kGiftStep == 0 && kBuyStep == 1 && kDoneStep == 2);
    gate->carPurchaseTutorialStep = step;
    gateGo->SetActive(true);

    if (s.navigator && s.narrator && s.narrator->responseButton)
        s.navigator->preferred.insert(s.navigator->preferred.begin(),
                                      Ref<Button>(s.narrator->responseButton.get()));
}
