#include "scenes/race/RaceUI.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Director.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/MobileButton.h"
#include "engine/vehicle/MobileControls.h"
#include "game/foundation/FadeUI.h"
#include "game/foundation/KX_UIKeyEnter.h"
#include "game/foundation/ScoreCounter.h"
#include "game/race/CountDownUI.h"
#include "game/race/CutSceneManager.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_TrafficPooling.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/KX_UIHorn.h"
#include "game/race/KX_UIOptionsHandler.h"
#include "game/race/LetterBoxUI.h"
#include "game/race/LevelFailedUI.h"
#include "game/race/ObjectiveUI.h"
#include "game/race/OverTakeCounterUI.h"
#include "game/race/PausedUI.h"
#include "game/race/PedalUI.h"
#include "game/race/ScreenshotToSprite.h"
#include "game/race/ShutterUI.h"
#include "game/race/TimeLeftUI.h"

using namespace engine;

namespace {

// ---- anchors and colours ----------------------------------------------------------------------

constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.72f};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kInk{0.08f, 0.1f, 0.16f, 1};
constexpr Color kAccent{1, 0.76f, 0.1f, 1};
constexpr Color kGo{0.2f, 0.85f, 0.35f, 1};
constexpr Color kStop{0.9f, 0.2f, 0.2f, 1};
constexpr Color kButton{0.16f, 0.45f, 0.95f, 1};

// Sort orders of the race's canvases: HUD and controls, cinema (bars, countdown, flash), popups, fade.
constexpr int kHudOrder = 0, kCinemaOrder = 5, kPopupOrder = 10, kFadeOrder = 100;

// ---- widget makers ------------------------------------------------------------------------------

RectTransform* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* Stretch(const std::string& name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsets({0, 0}, {0, 0});
    return rt;
}

Image* Fill(RectTransform* rt, Color color, bool takesTouches = false) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTouches;
    return image;
}

Text* Write(RectTransform* rt, const std::string& s, float fontSize, Color color = Color::white(),
            TextAnchor align = TextAnchor::MiddleCenter) {
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = s;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = align;
    text->raycastTarget = false;
    return text;
}

Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& s, float fontSize, Color color = Color::white(),
            TextAnchor align = TextAnchor::MiddleCenter) {
    return Write(Node(name, parent, anchor, pos, size), s, fontSize, color, align);
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, Color color = kButton, float fontSize = 44) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, color, true);
    auto* button = rt->gameObject()->AddComponent<Button>();
    Write(Stretch("Label", rt), caption, fontSize);
    return button;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   float max, Color color, float value = 0) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, Color{0, 0, 0, 0.5f});
    RectTransform* fill = Stretch("Fill", rt);
    Fill(fill, color);
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->interactable = false;  // a gauge, not a control
    slider->fillRect = fill;
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    return slider;
}

// A pedal or steering button: a picture that holds its own car input while pressed.
MobileButton* MakePedal(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        const std::string& icon, Color color, Button** buttonOut = nullptr) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, color, true);
    Write(Stretch("Icon", rt), icon, 64);  // the first child: the icon
    auto* input = rt->gameObject()->AddComponent<MobileButton>();
    if (buttonOut) *buttonOut = rt->gameObject()->AddComponent<Button>();
    rt->gameObject()->AddComponent<PedalUI>()->control = input;
    return input;
}

// A key for a button (the input names are the window's: "Submit" is Enter, "Cancel" and "Pause"
// are Escape); it presses the button when a tap could.
void Shortcut(Button* button, const char* input) {
    button->gameObject()->AddComponent<KX_UIKeyEnter>()->inputName = input;
}

template <class T>
T* FindInScene(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// A popup card: the full-screen dim, the card (its sweep picture) and a title.
struct Card {
    RectTransform* root;
    RectTransform* card;
    Image* sweep;
};
Card MakeCard(const std::string& name, Transform* canvas, Vector2 size) {
    RectTransform* root = Stretch(name, canvas);
    Fill(root, kDim, true);  // the dim takes every touch: nothing under the popup reacts
    RectTransform* card = Node("Card", root, kCenter, {0, 0}, size);
    Image* sweep = Fill(card, Color::white());
    sweep->type = Image::Type::Filled;
    sweep->fillMethod = Image::FillMethod::Horizontal;
    return {root, card, sweep};
}

// A row of the results card: a caption on the left, a value on the right.
Text* Row(const std::string& name, Transform* parent, float y, const std::string& caption,
          const std::string& value, RectTransform** rowOut = nullptr) {
    RectTransform* row = Node(name, parent, kTop, {-250, y}, {800, 64});
    Label("Caption", row, kLeft, {220, 0}, {440, 64}, caption, 40, kInk, TextAnchor::MiddleLeft);
    Text* v = Label("Value", row, kLeft, {640, 0}, {320, 64}, value, 44, kInk, TextAnchor::MiddleRight);
    if (rowOut) *rowOut = row;
    return v;
}

std::shared_ptr<TimelineAsset> StartCutScene(const std::string& name, double duration, bool weave) {
    auto t = std::make_shared<TimelineAsset>();
    t->name = name;
    t->duration = duration;
    t->signals = {{0.0, "StartCutSceneStart", {}, ""}, {0.0, "SetFirstCameFollow", {}, ""}};
    if (weave) {
        // The car changes lane left and back while the camera circles it.
        for (double at : {1.5, 2.1})
            t->signals.push_back({at, "ToggleLeft", {}, ""});
        for (double at : {3.6, 4.2})
            t->signals.push_back({at, "ToggleRightt", {}, ""});
    }
    t->signals.push_back({duration, "StartCutSceneEnd", {}, ""});
    t->activations = {{0.0, "CutSceneCam", true}, {duration, "CutSceneCam", false}};
    return t;
}

}  // namespace

// ---- the cut scenes and animations as data -------------------------------------------------------

std::shared_ptr<const TimelineAsset> RaceStartCutSceneLong() {
    static auto t = StartCutScene("StartCutSceneLong", 7.0, true);
    return t;
}

std::shared_ptr<const TimelineAsset> RaceStartCutSceneShort() {
    static auto t = StartCutScene("StartCutSceneShort", 3.0, false);
    return t;
}

std::shared_ptr<const AnimatorController> RaceCutSceneAnimations() {
    static auto c = [] {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "CutSceneManager";
        AnimatorState finish{CutSceneManager::kFinishState, 3.0f, 1, false, "", {}, {}};
        finish.activations = {{0.0f, "FinishCam", true}};
        finish.events = {{3.0f, "FinishCutSceneEnd", {}}};
        ctrl->states.push_back(finish);
        return ctrl;
    }();
    return c;
}

std::shared_ptr<const AnimatorController> RaceCountDownAnimations() {
    static auto c = [] {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "CountDown";
        AnimatorState count{CountDownUI::kState, 2.7f, 1, false, "CountDownGo", {}, {}};
        count.activations = {{0.0f, "3", true}, {0.9f, "3", false}, {0.9f, "2", true}, {1.8f, "2", false},
                             {1.8f, "1", true}, {2.7f, "1", false}, {2.7f, "GO", true}};
        count.events = {{2.7f, "OnAnimationComplete", {}}};
        AnimatorState go{"CountDownGo", 0.8f, 1, false, "", {}, {{0.8f, "GO", false}}};
        ctrl->states = {count, go};
        return ctrl;
    }();
    return c;
}

std::shared_ptr<const AnimatorController> RaceShutterAnimations() {
    static auto c = [] {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "Shutter";
        ctrl->states.push_back(
            {ShutterUI::kState, 0.25f, 1, false, "", {}, {{0, "Flash", true}, {0.25f, "Flash", false}}});
        return ctrl;
    }();
    return c;
}

// ---- the scene's screens ------------------------------------------------------------------------------

void BuildRaceUI(Scene& scene) {
    KX_GamePlayHandler* race = FindInScene<KX_GamePlayHandler>(scene);
    KX_TrafficPooling* traffic = FindInScene<KX_TrafficPooling>(scene);
    MobileControls* controls = FindInScene<MobileControls>(scene);
    if (!controls) controls = MobileControls::Create("MobileControls");
    if (!race) Log::Error("BuildRaceUI: the scene has no race controller; the screens have no race to show");

    // ---- HUD --------------------------------------------------------------------------------
    Canvas* hudCanvas = Canvas::Create("RaceCanvas", kHudOrder);
    Transform* hud = hudCanvas->transform();

    GameObject* hudRoot = Stretch("GameplayPanel", hud)->gameObject();
    auto* panel = hudRoot->AddComponent<KX_UIGameplayPanel>();
    RectTransform* content = Stretch("Content", hudRoot->transform());
    panel->content = content->gameObject();
    panel->checkpointClip = AudioClip::Find("Checkpoint");

    RectTransform* health = Node("Health", content, kTopLeft, {340, -48}, {380, 30});
    Label("Caption", health, kLeft, {-40, 0}, {70, 30}, "HP", 26);
    panel->healthSlider = MakeSlider("Bar", health, kCenter, {0, 0}, {380, 30}, 100, kGo, 100);
    panel->distance = Label("Distance", content, kTopLeft, {280, -110}, {260, 64}, "0.00", 52, Color::white(),
                            TextAnchor::MiddleRight);
    Label("DistanceUnit", content, kTopLeft, {470, -110}, {100, 64}, "KM", 32, kAccent,
          TextAnchor::MiddleLeft);

    panel->score = Label("Score", content, kTopRight, {-230, -60}, {380, 80}, "0", 64, Color::white(),
                         TextAnchor::MiddleRight);
    panel->speed = Label("Speed", content, kTopRight, {-280, -135}, {280, 70}, "0", 56, Color::white(),
                         TextAnchor::MiddleRight);
    Label("SpeedUnit", content, kTopRight, {-80, -135}, {120, 70}, "KM/H", 30, kAccent,
          TextAnchor::MiddleLeft);

    panel->checkpointDistanceTxt =
        Label("CheckpointDistance", content, kTop, {0, -150}, {360, 50}, "", 36, kAccent);
    RectTransform* timeAdded = Node("TimeAdded", content, kTop, {250, -70}, {170, 70});
    Fill(timeAdded, kGo);
    Write(Stretch("Label", timeAdded), "+TIME", 36);
    timeAdded->gameObject()->SetActive(false);
    panel->timeAdded_iCon = timeAdded->gameObject();

    // Badges rest above the top edge and drop 350 into view.
    RectTransform* comboBadge = Node("ComboBadge", content, kTop, {-460, 150}, {300, 110});
    Fill(comboBadge, kPanel);
    Label("Caption", comboBadge, kCenter, {-70, 18}, {150, 50}, "COMBO", 30, kAccent);
    panel->combo = Label("Combo", comboBadge, kCenter, {80, 18}, {130, 60}, "0", 52);
    panel->comboSlider = MakeSlider("ComboGauge", comboBadge, kCenter, {0, -32}, {260, 16}, 20, kAccent);
    RectTransform* wrongBadge = Node("WrongLaneBadge", content, kTop, {460, 150}, {300, 110});
    Fill(wrongBadge, kPanel);
    Label("Caption", wrongBadge, kCenter, {-60, 18}, {170, 50}, "WRONG LANE", 26, kStop);
    panel->oppositeDirection = Label("WrongLaneTime", wrongBadge, kCenter, {85, 18}, {120, 60}, "0.0", 44);
    panel->wrongLane = MakeSlider("WrongLaneGauge", wrongBadge, kCenter, {0, -32}, {260, 16}, 150, kStop);

    panel->highSpeedSlider = MakeSlider("HighSpeedGauge", content, kBottom, {0, 40}, {600, 18}, 150, kAccent);
    Label("HighSpeedCaption", content, kBottom, {0, 72}, {300, 36}, "HIGH SPEED", 26, kAccent);
    // The bomb gauge rests in view at the left edge; while disarmed it sits 500 further left.
    panel->bombSlider = MakeSlider("BombGauge", content, kLeft, {150, 120}, {220, 30}, 1, kStop, 1);
    panel->bombSlider->gameObject()->SetActive(false);
    panel->nosSlider = MakeSlider("NitroGauge", content, kBottomRight, {-170, 560}, {200, 20}, 1, kButton, 1);
    content->gameObject()->SetActive(false);  // shown when the player car spawns

    // ---- timer, objective banner and overtake counter (outside the HUD content) -----------------
    GameObject* timerRoot = Stretch("TimeLeft", hud)->gameObject();
    RectTransform* timerPanel = Node("TimerPanel", timerRoot->transform(), kTop, {0, -70}, {280, 100});
    Fill(timerPanel, kPanel);
    auto* timer = timerRoot->AddComponent<TimeLeftUI>();
    timer->timeLeftText = Label("Time", timerPanel, kCenter, {0, 0}, {260, 90}, "0.0", 64);
    auto* warning = timerRoot->AddComponent<AudioSource>();
    warning->playOnAwake = false;
    warning->clip = AudioClip::Find("TimerWarning");
    timer->audioSource = warning;

    RectTransform* banner = Node("ObjectiveBanner", hud, kTop, {0, -300}, {1100, 110});
    Fill(banner, kPanel);
    auto* objective = banner->gameObject()->AddComponent<ObjectiveUI>();
    objective->canvasGroup = banner->gameObject()->AddComponent<CanvasGroup>();
    objective->objectiveText = Write(Stretch("Text", banner), "", 44, Color::white());

    RectTransform* counterRoot = Node("OverTakeCounter", hud, kTopRight, {-230, -215}, {400, 64});
    auto* counter = counterRoot->gameObject()->AddComponent<OverTakeCounterUI>();
    counter->overTakeCounterText = Label("Count", counterRoot, kLeft, {50, 0}, {100, 64}, "0", 48, kAccent);
    counter->overTakeLabelText = Label("Label", counterRoot, kLeft, {250, 0}, {300, 64}, "OVERTAKES LEFT", 30,
                                       Color::white(), TextAnchor::MiddleLeft);
    if (race) race->overTakeCounterUI = counter;

    // ---- driving controls --------------------------------------------------------------------------
    RectTransform* controlsRoot = Stretch("GameplayUI", hud);
    controlsRoot->gameObject()->AddComponent<CanvasGroup>();
    auto* gameplay = controlsRoot->gameObject()->AddComponent<GameplayUI>();
    Button* left = nullptr;
    Button* right = nullptr;
    MobileButton* leftInput =
        MakePedal("Left", controlsRoot, kBottomLeft, {160, 170}, {230, 230}, "<", kPanel, &left);
    MobileButton* rightInput =
        MakePedal("Right", controlsRoot, kBottomLeft, {420, 170}, {230, 230}, ">", kPanel, &right);
    MobileButton* brake =
        MakePedal("Brake", controlsRoot, kBottomRight, {-170, 170}, {240, 240}, "BRAKE", kStop);
    brake->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->fontSize = 44;
    controls->leftButton = leftInput;
    controls->rightButton = rightInput;
    controls->brakeButton = brake;
    gameplay->gasButton = controls->gasButton;
    gameplay->brakeButton = brake;
    gameplay->breakButton = brake;
    gameplay->leftButton = left;
    gameplay->rightButton = right;
    gameplay->pauseButton =
        MakeButton("Pause", controlsRoot, kTopLeft, {75, -75}, {110, 110}, "II", kPanel, 56);
    Shortcut(gameplay->pauseButton.get(), "Pause");
    RectTransform* braking = Node("BrakeIndicator", controlsRoot, kBottom, {0, 150}, {260, 60});
    Fill(braking, kStop);
    Write(Stretch("Label", braking), "BRAKING", 36);
    braking->gameObject()->SetActive(false);
    gameplay->breakUI = braking->gameObject();
    // Holders of the nitro, slow-motion and stats widgets.
    gameplay->nitroButton =
        Node("NitroButton", controlsRoot, kBottomRight, {-170, 440}, {200, 200})->gameObject();
    gameplay->slowMoButtonUI =
        Node("SlowMoButton", controlsRoot, kBottomRight, {-440, 170}, {200, 200})->gameObject();
    gameplay->statsUI = Node("Stats", controlsRoot, kTopLeft, {300, -200}, {420, 120})->gameObject();
    MakeButton("Horn", controlsRoot, kBottomLeft, {160, 420}, {200, 120}, "LIGHTS", kPanel, 36)
        ->gameObject()
        ->AddComponent<KX_UIHorn>();

    // ---- cinema: letter box, countdown, shutter ----------------------------------------------------
    Canvas* cinemaCanvas = Canvas::Create("CinemaCanvas", kCinemaOrder);
    Transform* cinema = cinemaCanvas->transform();

    RectTransform* letterBox = Stretch("LetterBox", cinema);
    auto* bars = letterBox->gameObject()->AddComponent<LetterBoxUI>();
    auto bar = [&](const char* name, Vector2 anchor, float y, float away) {
        RectTransform* rt = Node(name, letterBox, anchor, {0, y}, {1920, 140});
        Fill(rt, Color::black());
        auto* slide = rt->gameObject()->AddComponent<TweenAnimation>();
        slide->property = TweenAnimation::Property::AnchorPosY;
        slide->toFloat = away;
        slide->duration = 0.6f;
        slide->ease = Ease::InOutQuad;
        slide->playOnEnable = false;
        return slide;
    };
    bars->topLetterBox = bar("Top", kTop, -70, 70);
    bars->bottomLetterBox = bar("Bottom", kBottom, 70, -70);

    RectTransform* countRoot = Node("CountDown", cinema, kCenter, {0, 60}, {600, 320});
    auto* countAnim = countRoot->gameObject()->AddComponent<Animator>();
    countAnim->controller = RaceCountDownAnimations();
    auto* countDown = countRoot->gameObject()->AddComponent<CountDownUI>();
    for (const char* digit : {"3", "2", "1", "GO"}) {
        Text* t = Write(Stretch(digit, countRoot), digit, 220, std::string(digit) == "GO" ? kGo : kAccent);
        t->gameObject()->SetActive(false);
    }

    RectTransform* shutterRoot = Stretch("Shutter", cinema);
    auto* shutterAnim = shutterRoot->gameObject()->AddComponent<Animator>();
    shutterAnim->controller = RaceShutterAnimations();
    shutterAnim->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto* shutter = shutterRoot->gameObject()->AddComponent<ShutterUI>();
    RectTransform* flash = Stretch("Flash", shutterRoot);
    Fill(flash, Color::white());
    flash->gameObject()->SetActive(false);

    // ---- popups: pause, results, failure -------------------------------------------------------------
    Canvas* popupCanvas = Canvas::Create("PopupCanvas", kPopupOrder);
    Transform* popups = popupCanvas->transform();

    GameObject* pauseMenu = GameObject::Create("PauseMenu", popups);
    auto* options = pauseMenu->AddComponent<KX_UIOptionsHandler>();
    Card pauseCard = MakeCard("PausedUI", popups, {760, 640});
    auto* paused = pauseCard.root->gameObject()->AddComponent<PausedUI>();
    paused->imageArray = {pauseCard.sweep};
    Text* pauseTitle = Label("Title", pauseCard.card, kTop, {0, -80}, {600, 90}, "PAUSED", 72, kInk);
    paused->resumeButton = MakeButton("Resume", pauseCard.card, kCenter, {0, 60}, {460, 110}, "RESUME", kGo);
    Shortcut(paused->resumeButton.get(), "Submit");
    Shortcut(paused->resumeButton.get(), "Cancel");
    Button* restart = MakeButton("Restart", pauseCard.card, kCenter, {0, -80}, {460, 110}, "RESTART");
    Button* pauseHome = MakeButton("Home", pauseCard.card, kCenter, {0, -220}, {460, 110}, "HOME", kPanel);
    restart->onClick.AddCall(options, "RestartGame");
    pauseHome->onClick.AddCall(options, "MainMenu");
    paused->gameObjectArray = {pauseTitle->gameObject(), paused->resumeButton->gameObject(),
                               restart->gameObject(), pauseHome->gameObject()};

    // The end-of-race controller and its banners.
    GameObject* overRoot = Stretch("GameOverPanel", popups)->gameObject();
    auto* over = overRoot->AddComponent<KX_UIGameOverPanel>();
    RectTransform* early = Stretch("ContentEarly", overRoot->transform());
    auto bannerBand = [&](const char* name, const char* caption, Color color) {
        RectTransform* band = Node(name, early, kCenter, {0, 0}, {1920, 220});
        Fill(band, color);
        Write(Stretch("Label", band), caption, 110);
    };
    bannerBand("FailureBanner", "RACE FAILED", kStop);
    bannerBand("SuccessBanner", "FINISH!", kGo);
    early->gameObject()->SetActive(false);
    over->contentEarly = early->gameObject();

    // The results popup: eleven entries fade in; the eleventh (double cash) stays out of the tutorial.
    Card resultCard = MakeCard("FinalResultsUI", popups, {1500, 940});
    auto* results = resultCard.root->gameObject()->AddComponent<FinalResultsUI>();
    results->imageArray = {resultCard.sweep};
    RectTransform* c = resultCard.card;
    std::vector<Ref<GameObject>> entries;
    entries.push_back(
        Label("Title", c, kTop, {0, -70}, {1000, 100}, "RACE COMPLETE", 76, kInk)->gameObject());
    RectTransform* photo = Node("Photo", c, kTopRight, {-280, -270}, {480, 270});
    over->caputureImage = Fill(photo, Color::white());
    entries.push_back(photo->gameObject());
    struct Money {
        const char* name;
        const char* caption;
        Ref<ScoreCounter>* slot;
        float y;
    };
    const Money money[] = {{"DistanceCash", "DISTANCE", &over->totalDistanceMoney, -170},
                           {"NearMissCash", "NEAR MISSES", &over->totalNearMissMoney, -240},
                           {"HighSpeedCash", "HIGH SPEED", &over->totalOverspeedMoney, -310},
                           {"WrongLaneCash", "WRONG LANE", &over->totalOppositeDirectionMoney, -380}};
    for (const Money& m : money) {
        RectTransform* row = nullptr;
        Text* value = Row(m.name, c, m.y, m.caption, "0", &row);
        auto* count = value->gameObject()->AddComponent<ScoreCounter>();
        count->scoreText = value;
        *m.slot = count;
        entries.push_back(row->gameObject());
    }
    RectTransform* board = Node("Board", c, kTop, {0, -520}, {1380, 130});
    Fill(board, Color{0.9f, 0.92f, 0.96f, 1});
    struct Figure {
        const char* caption;
        Ref<Text>* slot;
    };
    const Figure figures[] = {{"SCORE", &over->totalScore},
                              {"KM", &over->totalDistance},
                              {"NEAR MISSES", &over->totalNearMiss},
                              {"HIGH SPEED S", &over->totalOverspeed},
                              {"WRONG LANE S", &over->totalOppositeDirection}};
    for (int i = 0; i < 5; ++i) {
        const float x = -552 + 276.0f * i;
        Label(std::string(figures[i].caption) + "Caption", board, kCenter, {x, 30}, {270, 50},
              figures[i].caption, 28, kInk);
        *figures[i].slot = Label(figures[i].caption, board, kCenter, {x, -25}, {270, 60}, "0", 44, kInk);
    }
    over->boardUI = board->gameObject();
    entries.push_back(board->gameObject());
    RectTransform* cashRow = nullptr;
    over->totalMoney = Row("TotalCash", c, -640, "CASH", "0", &cashRow);
    entries.push_back(cashRow->gameObject());
    RectTransform* goldRow = nullptr;
    over->gold_txt = Row("BonusGold", c, -705, "BONUS GOLD", "0", &goldRow);
    entries.push_back(goldRow->gameObject());
    RectTransform* buttons = Node("Buttons", c, kBottom, {-160, 90}, {1100, 120});
    results->playAgainButton = MakeButton("PlayAgain", buttons, kCenter, {-370, 0}, {340, 110}, "PLAY AGAIN");
    results->nextButton = MakeButton("Next", buttons, kCenter, {0, 0}, {340, 110}, "NEXT", kGo);
    Shortcut(results->nextButton.get(), "Submit");
    over->homeButton = MakeButton("Home", buttons, kCenter, {370, 0}, {340, 110}, "HOME", kPanel);
    over->mainMenuButton = over->homeButton;
    over->playAgain = results->playAgainButton->gameObject();
    over->playNext = results->nextButton->gameObject();
    entries.push_back(buttons->gameObject());
    over->reward_btn2X =
        MakeButton("DoubleCash", c, kBottomRight, {-230, 90}, {380, 110}, "2X CASH (AD)", kAccent, 38);
    over->reward_btn2X->onClick.AddCall(over, "ShowDoubleReward");
    entries.push_back(over->reward_btn2X->gameObject());
    RectTransform* dummy = Node("Dummy", c, kCenter, {0, 0}, {1, 1});
    results->dummyGameObject = dummy->gameObject();
    results->gameObjectArray = entries;
    results->gameObjectFadeDelay = 0.2f;
    over->finalResultUI = results;

    // The failure popup: the reason first (crash or time-out; the default for any other), then buttons.
    Card failCard = MakeCard("LevelFailedUI", popups, {1100, 700});
    auto* failed = failCard.root->gameObject()->AddComponent<LevelFailedUI>();
    failed->imageArray = {failCard.sweep};
    auto reason = [&](const char* name, const char* title, const char* line) {
        RectTransform* rt = Node(name, failCard.card, kTop, {0, -170}, {1000, 260});
        Label("Title", rt, kTop, {0, -60}, {1000, 110}, title, 84, kStop);
        Label("Line", rt, kTop, {0, -180}, {1000, 70}, line, 40, kInk);
        return rt->gameObject();
    };
    GameObject* lost = reason("LostReason", "RACE OVER", "The race is lost.");
    failed->crashedReasonUI = reason("CrashedReason", "YOU CRASHED", "Too many hits: the car is wrecked.");
    failed->timeOutReasonUI = reason("TimeOutReason", "TIME IS UP", "The clock ran out before the finish.");
    failed->crashedReasonUI->SetActive(false);
    failed->timeOutReasonUI->SetActive(false);
    RectTransform* failButtons = Node("Buttons", failCard.card, kBottom, {0, 110}, {900, 120});
    failed->restartButton =
        MakeButton("Restart", failButtons, kCenter, {-220, 0}, {400, 110}, "PLAY AGAIN", kGo);
    Shortcut(failed->restartButton.get(), "Submit");
    failed->homeButton = MakeButton("Home", failButtons, kCenter, {220, 0}, {400, 110}, "HOME", kPanel);
    failed->gameObjectArray = {lost, failButtons->gameObject()};

    // ---- fade ----------------------------------------------------------------------------------
    Canvas* fadeCanvas = Canvas::Create("FadeCanvas", kFadeOrder);
    RectTransform* cover = Stretch("FadeUI", fadeCanvas->transform());
    Image* coverImage = Fill(cover, Color{0, 0, 0, 0});
    auto* fade = cover->gameObject()->AddComponent<FadeUI>();
    fade->fadeImage = coverImage;
    fade->fadeDuration = 0.6f;

    // ---- cut scenes, photo and the scene root ----------------------------------------------------------
    GameObject* cutRoot = GameObject::Create("CutSceneManager");
    auto* cut = cutRoot->AddComponent<CutSceneManager>();
    auto* director = cutRoot->AddComponent<Director>();
    auto* cutAnim = cutRoot->AddComponent<Animator>();
    cutAnim->controller = RaceCutSceneAnimations();
    for (const char* camName : {"CutSceneCam", "FinishCam"}) {
        GameObject* camGo = GameObject::Create(camName, cutRoot->transform());
        auto* cam = camGo->AddComponent<VirtualCamera>();
        cam->priority = 30;
        // Looking ahead over the car: from behind on the left for the start, high behind for the finish.
        cam->followOffset =
            std::string(camName) == "FinishCam" ? Vector3{0, 3.0f, -9.0f} : Vector3{-2.5f, 1.6f, -6.5f};
        camGo->SetActive(false);
        director->SetGenericBinding(camName, camGo);
    }
    cut->playableDirector = director;
    cut->startCutSceneLongPlayableAsset = RaceStartCutSceneLong();
    cut->startCutSceneShortPlayableAsset = RaceStartCutSceneShort();
    cut->left = leftInput;
    cut->right = rightInput;

    auto* photographer = GameObject::Create("ScreenshotToSprite")->AddComponent<ScreenshotToSprite>();

    auto* root = GameObject::Create("GameSceneFacade")->AddComponent<GameSceneFacade>();
    root->gameplayUI = gameplay;
    root->shutterUI = shutter;
    root->gameOverPanel = over;
    root->letterBoxUI = bars;
    root->timeLeftUI = timer;
    root->countDownUI = countDown;
    root->fadeUI = fade;
    root->gamePlayHandler = race;
    root->cutSceneManager = cut;
    root->screenshotToSprite = photographer;
    root->trafficPooling = traffic;
}
