/*
 * Adds the race's gauges and feedback to screens that already exist, and connects them to the
 * components that drive them. BuildRaceFeelUI first finds the race root, the gameplay screen, the
 * controls and the HUD panel in the scene, then passes them to one builder per group. The nitro
 * and slow-motion builders fill holders made earlier, the pedal and near-miss builders add to the
 * HUD's canvas, and the hit feedback gets a canvas of its own. Within each builder the components
 * come before the pictures that read their settings, and pictures are made from back to front. The
 * nitro burst is animation data that refers to its picture by name.
 */
#include "scenes/race/RaceFeelUI.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/MobileControls.h"
#include "game/race/BoostMeterUI.h"
#include "game/race/BrokenGlassUI.h"
#include "game/race/CameraTilt.h"
#include "game/race/CollectableEffectUI.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_UIDynamicScoreDisplayer.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/NOSContainerUI.h"
#include "game/race/NitroButtonUI.h"
#include "game/race/OvertakeMultiplierUI.h"
#include "game/race/SlowMoButtonUI.h"
#include "game/race/SlowMoManager.h"
#include "game/race/StartBoostUI.h"
#include "game/race/VignetteUI.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;

namespace {

using raceui::kAccent;
using raceui::kBottom;
using raceui::kCenter;
using raceui::kPanel;
using raceui::kTop;
constexpr Color kNitro{0.25f, 0.75f, 1, 1};
constexpr Color kSlow{0.7f, 0.45f, 1, 1};
// Under the HUD (0), so that the readouts stay readable through a flash or cracked glass.
constexpr int kFeedbackOrder = -1;

using raceui::Node;
using raceui::Stretch;

// Pictures let presses through unless `takesTouches` is set; a decoration lying over a button
// would otherwise swallow its presses.
Image* Picture(RectTransform* rt, const std::string& sprite, Color color, bool takesTouches = false) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = takesTouches;
    return image;
}

// Centred text that ignores touches, so a label on top of a button does not block it.
Text* Write(RectTransform* rt, const std::string& s, float fontSize, Color color = Color::white()) {
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = s;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

// A round gauge that empties and fills like a clock hand. It is a full disc of 176; the callers
// then lay a "Core" disc of 140 over it, which leaves a ring 18 wide, so the core has to be made
// after the gauge.
Image* RadialGauge(RectTransform* parent, Color color) {
    Image* fill = Picture(Node("Fill", parent, kCenter, {0, 0}, {176, 176}), "circle", color);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top
    fill->fillClockwise = true;
    return fill;
}

// Returns the first match, taking the roots in order, or null if there is none. Inactive objects
// are searched too, which matters because parts of the race screens are built switched off. Each
// call walks the scene again, so keep the result instead of calling it every frame.
template <class T>
T* FindInScene(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

// Turns the existing holder into the nitro button: the components go on the holder itself and the
// layers become its children, from the gauge at the back to the label in front. It adds components
// without looking for earlier ones, so a holder must be passed in once.
NitroButtonUI* BuildNitroButton(GameObject* holder, MobileControls* controls) {
    auto* rt = RectTransform::Of(holder);
    Picture(rt, "circle", kPanel, true);  // takes the press
    holder->AddComponent<Button>();
    auto* anim = holder->AddComponent<Animator>();
    anim->controller = RaceNitroAnimations();
    auto* nitro = holder->AddComponent<NitroButtonUI>();
    nitro->nitroFillImage = RadialGauge(rt, kNitro);
    Picture(Node("Core", rt, kCenter, {0, 0}, {140, 140}), "circle", kPanel);

    // At 190 the ring reaches 7 beyond the gauge on each side, so it stays visible around a full
    // one.
    RectTransform* ready = Node("Ready", rt, kCenter, {0, 0}, {190, 190});
    Picture(ready, "ring", Color{0.6f, 0.9f, 1, 0.9f});
    auto* pulse = ready->gameObject()->AddComponent<TweenAnimation>();
    pulse->property = TweenAnimation::Property::UniformScale;
    // Each run starts from scale 1 and not from wherever the last one stopped, so repeated showing
    // cannot let the ring drift in size.
    pulse->useFrom = true;
    pulse->fromFloat = 1.0f;
    pulse->toFloat = 1.12f;
    pulse->duration = 0.45f;
    // Repeats without end, there and back: 0.45 s out to 1.12 and 0.45 s home, a beat of 0.9 s
    // that widens the ring from 190 to about 213.
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    nitro->nitroFillEffect = ready->gameObject();

    // The name is the key used in RaceNitroAnimations. It starts hidden so that the burst shows
    // just while that animation has it on.
    RectTransform* burst = Node("Burst", rt, kCenter, {0, 0}, {260, 260});
    Picture(burst, "glow", Color{0.35f, 0.8f, 1, 0.85f});
    burst->gameObject()->SetActive(false);
    Write(Node("Label", rt, kCenter, {0, 0}, {170, 60}), "NITRO", 34, kNitro);

    // The three charges, under the button.
    RectTransform* pips = Node("Charges", rt, kBottom, {0, -22}, {150, 30});
    auto* container = pips->gameObject()->AddComponent<NOSContainerUI>();
    // Pointers to the container's three separate fields, so that the loop can fill them by index.
    // The pips land at -48, 0 and 48; being 30 wide, they leave gaps of 18.
    Ref<GameObject>* slots[] = {&container->fill1, &container->fill2, &container->fill3};
    for (int i = 0; i < 3; ++i) {
        RectTransform* pip =
            Node("Charge" + std::to_string(i + 1), pips, kCenter, {-48.0f + 48.0f * i, 0}, {30, 30});
        Picture(pip, "circle", kNitro);
        *slots[i] = pip->gameObject();
    }
    nitro->nos_UI = pips->gameObject();
    // Without controls the button is still built, with an empty reference to its input.
    nitro->nitroUIController = controls ? controls->nitroButton : Ref<MobileButton>();
    return nitro;
}

// The same layers as the nitro button, in another colour and without animator, ring or charges.
// The button component is handed over explicitly, unlike in the nitro builder.
SlowMoButtonUI* BuildSlowMoButton(GameObject* holder) {
    auto* rt = RectTransform::Of(holder);
    Picture(rt, "circle", kPanel, true);
    auto* button = holder->AddComponent<Button>();
    auto* slow = holder->AddComponent<SlowMoButtonUI>();
    slow->slowMoButton = button;
    slow->fillImage = RadialGauge(rt, kSlow);
    Picture(Node("Core", rt, kCenter, {0, 0}, {140, 140}), "circle", kPanel);
    Write(Node("Label", rt, kCenter, {0, 0}, {170, 60}), "SLOW", 36, kSlow);
    return slow;
}

// The pedal and the meter are two components on one object, so they are shown and hidden together.
void BuildStartBoost(Transform* hud, GameSceneFacade* root) {
    RectTransform* boost = Node("StartBoost", hud, kBottom, {0, 260}, {700, 440});
    auto* pedalUI = boost->gameObject()->AddComponent<StartBoostUI>();
    auto* meterUI = boost->gameObject()->AddComponent<BoostMeterUI>();

    Write(Node("Hint", boost, kTop, {0, -30}, {700, 60}), "HOLD TO REV - LET GO IN THE GREEN", 30, kAccent);
    RectTransform* meter = Node("Meter", boost, kTop, {0, -90}, {520, 34});
    Picture(meter, "", Color{0, 0, 0, 0.55f});
    // The green zone of the meter, as a band behind the fill.
    RectTransform* zone = RectTransform::Create("GreenZone", meter);
    // The anchors are fractions of the meter's width, read from the meter component itself so that
    // the picture matches its range. A range of 0.6 to 0.8, for example, would cover 312 to 416 of
    // the 520. They are read once, so changing the range later does not move the band.
    zone->SetAnchors({meterUI->minBoostRange, 0}, {meterUI->maxBoostRange, 1});
    // Lets the band stand out 6 above and 6 below the meter, 46 high against 34, so its edges stay
    // visible when the fill covers it.
    zone->SetOffsets({0, -6}, {0, 6});
    Picture(zone, "", Color{0, 1, 0, 0.25f});
    RectTransform* fill = Stretch("Fill", meter);
    Image* fillImage = Picture(fill, "", BoostMeterUI::kGrey);
    auto* slider = meter->gameObject()->AddComponent<Slider>();
    // The slider is a display: the player must not be able to drag the boost into the green.
    slider->interactable = false;
    slider->fillRect = fill;
    // Starts the meter empty without telling listeners that the value has changed.
    slider->SetValueWithoutNotify(0);
    meterUI->slider = slider;
    meterUI->sliderFillImage = fillImage;

    // Same centre as the pedal and made before it, so a rim of 35 shows around the pedal's 230.
    RectTransform* glow = Node("Glow", boost, kBottom, {0, 140}, {300, 300});
    pedalUI->glowImage = Picture(glow, "glow", Color{1, 0.6f, 0.15f, 1});
    RectTransform* pedal = Node("Pedal", boost, kBottom, {0, 140}, {230, 230});
    Picture(pedal, "circle", Color{0.95f, 0.35f, 0.1f, 1}, true);
    pedalUI->raceButton = pedal->gameObject()->AddComponent<Button>();
    Write(Stretch("Label", pedal), "GO", 72);

    // A missing root is tolerated: the pedal and meter are built all the same, but not handed to
    // anyone.
    if (root) {
        root->startBoostUI = pedalUI;
        root->boostMeterUI = meterUI;
    }
}

// Two separate popups: the streak at the left of the middle and the points above it. "Caption" is
// a child of "Back" and follows it, while the band and the number are its siblings and can be
// animated apart from it.
void BuildNearMissPopups(Transform* hud) {
    RectTransform* streak = Node("OvertakeMultiplier", hud, kCenter, {-560, 200}, {300, 150});
    auto* multiplier = streak->gameObject()->AddComponent<OvertakeMultiplierUI>();
    RectTransform* back = Node("Back", streak, kCenter, {0, 0}, {300, 150});
    multiplier->image1 = Picture(back, "panel", kPanel);
    multiplier->image2 = Picture(Node("Band", streak, kCenter, {0, -52}, {260, 12}), "", kAccent);
    multiplier->multiplierText =
        Write(Node("Multiplier", streak, kCenter, {0, 8}, {280, 120}), "1x", 96, kAccent);
    Write(Node("Caption", back, kTop, {0, 24}, {300, 40}), "NEAR MISS", 30);

    RectTransform* points = Node("NearMissPoints", hud, kCenter, {0, 150}, {400, 90});
    points->gameObject()->AddComponent<KX_UIDynamicScoreDisplayer>();
    Write(Node("Template", points, kCenter, {0, 0}, {400, 90}), "+0", 64, kAccent);
}

// Stacks three full-screen effects, from back to front: checkpoint vignette, pick-up tint, glass.
// They share a canvas of their own so that their order against the HUD is set in one place.
void BuildHitFeedback(Scene& scene, GameSceneFacade* root) {
    Canvas* canvas = Canvas::Create("FeedbackCanvas", kFeedbackOrder);
    Transform* feedback = canvas->transform();

    RectTransform* vignette = Stretch("CheckpointVignette", feedback);
    auto* vignetteUI = vignette->gameObject()->AddComponent<VignetteUI>();
    // The starting colour comes from the component, which is why the component is added before the
    // picture.
    vignetteUI->vignetteImage = Picture(vignette, "vignette", vignetteUI->blackColor);

    RectTransform* tint = Stretch("PickupTint", feedback);
    auto* tintUI = tint->gameObject()->AddComponent<CollectableEffectUI>();
    tintUI->effectImage = Picture(tint, "vignette", Color::clear());

    RectTransform* glass = Stretch("BrokenGlass", feedback);
    auto* glassUI = glass->gameObject()->AddComponent<BrokenGlassUI>();
    // The cracks spread from a point right of the middle, over about half of the screen.
    glassUI->glassImage =
        Picture(Node("Glass", glass, kCenter, {180, 60}, {1300, 1100}), "glass", Color::white());
    // What shakes on a hit is the HUD panel, not the glass; with no panel in the scene the
    // reference stays unset.
    if (KX_UIGameplayPanel* hud = FindInScene<KX_UIGameplayPanel>(scene))
        glassUI->screenShakeEffect = RectTransform::Of(hud->gameObject());
    if (root) root->brokenGlassUI = glassUI;
}

}  // namespace

std::shared_ptr<const AnimatorController> RaceNitroAnimations() {
    static auto c = [] {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->name = "NitroButton";
        AnimatorState burst{NitroButtonUI::kBurstState, 2.0f, 1, false, "", {}, {}};
        // The picture's on and off times coincide with the start and end events, 0 and 2.0 s,
        // which are also the state's bounds. Change all of them together.
        burst.activations = {{0.0f, "Burst", true}, {2.0f, "Burst", false}};
        burst.events = {{0.0f, "OnAnimationStart", {}}, {2.0f, "OnAnimationEnd", {}}};
        ctrl->states.push_back(burst);
        return ctrl;
    }();
    return c;
}

void BuildRaceFeelUI(Scene& scene) {
    // Everything is looked up before anything is built, so a missing screen ends the call with the
    // scene unchanged. The controls are left out of the check below: without them the rest still
    // works, but the nitro input and the camera tilt are not connected.
    GameSceneFacade* root = FindInScene<GameSceneFacade>(scene);
    GameplayUI* gameplay = FindInScene<GameplayUI>(scene);
    MobileControls* controls = FindInScene<MobileControls>(scene);
    KX_UIGameplayPanel* panel = FindInScene<KX_UIGameplayPanel>(scene);
    if (!root || !gameplay || !panel) {
        Log::Error("BuildRaceFeelUI: the race screens are missing; the race has no gauges or feedback");
        return;
    }
    // The gameplay screen supplies the holders; a holder that is absent means that button is
    // skipped and the rest goes on.
    if (gameplay->nitroButton) root->nitroButtonUI = BuildNitroButton(gameplay->nitroButton.get(), controls);
    if (gameplay->slowMoButtonUI) BuildSlowMoButton(gameplay->slowMoButtonUI.get());
    root->slowMoEffect = FindInScene<SlowMoManager>(scene);

    // On the HUD's canvas itself: the start pedal shows while the driving controls are hidden.
    Transform* hud = panel->transform();
    // Climbs from the panel to its topmost ancestor, the canvas, which stays shown when the group
    // holding the panel is hidden.
    while (hud->parent())
        hud = hud->parent();
    BuildStartBoost(hud, root);
    BuildNearMissPopups(hud);
    BuildHitFeedback(scene, root);

    // The tilt follows the steering buttons, so it is connected just when both the camera
    // component and the controls were found.
    if (CameraTilt* tilt = FindInScene<CameraTilt>(scene); tilt && controls) {
        tilt->leftSteerButton = controls->leftButton;
        tilt->rightSteerButton = controls->rightButton;
    }
}
