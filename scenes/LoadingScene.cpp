/*
 * Builds the loading screen: a camera with a plain backdrop, a canvas with the title, the coming
 * objective and a random hint, and a progress bar with its label. Two components then run it. The
 * loading manager gets the timing and the scene to go to, and the UI component gets the fill image
 * and the text it has to update. Nothing here moves the bar; the builder sets just its starting
 * state.
 */
#include "scenes/LoadingScene.h"

#include <iterator>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameData.h"
#include "game/foundation/LoadingManager.h"
#include "game/foundation/LoadingUI.h"

namespace scenes {

namespace {

// Fills the part of the parent between two anchor fractions; zero offsets leave no margin, so {0,
// 0} to {1, 1} covers it all.
engine::RectTransform* Stretch(engine::RectTransform* rt, engine::Vector2 min, engine::Vector2 max) {
    rt->SetAnchors(min, max);
    rt->SetOffsets(engine::Vector2::zero(), engine::Vector2::zero());
    return rt;
}

// A line of text across the middle three fifths of the screen at height `y` (a fraction).
engine::Text* Line(const char* name, engine::Transform* root, float y, float height, const std::string& s,
                   float fontSize, engine::Color color) {
    auto* rt = engine::RectTransform::Create(name, root);
    // Both anchors share the same `y`, so the height comes from the size delta alone. Across, they
    // span 0.2 to 0.8 and the delta is 0, so the width follows the screen.
    rt->SetAnchors({0.2f, y}, {0.8f, y});
    rt->SetSizeDelta({0, height});
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->text = s;
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

// Shown one at a time while the race loads.
const char* const kHints[] = {
    "Pass cars closely: every near miss pays cash.",
    "Driving in the opposite lane pays more, and risks more.",
    "Hold BRAKE to slow down; let go and the car speeds up again.",
    "Stay fast: time at high speed fills the HIGH SPEED gauge.",
};

void BuildLoadingScene(engine::Scene&) {
    engine::GameObject* cameraGo = engine::GameObject::Create("Main Camera");
    cameraGo->tag = "MainCamera";
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.04f, 0.05f, 0.08f, 1};

    engine::Canvas* canvas = engine::Canvas::Create("Loading Canvas");
    engine::Transform* root = canvas->transform();

    auto* background = Stretch(engine::RectTransform::Create("Background", root), {0, 0}, {1, 1});
    background->gameObject()->AddComponent<engine::Image>()->color = {0.06f, 0.07f, 0.11f, 1};

    Line("Title", root, 0.68f, 150, "LANEWEAVER", 120, {1, 1, 1, 1});
    const std::string goal = GameData::ObjectiveText();
    // Without an objective text the line falls back to a general one, so it is never left blank.
    Line("Next Race", root, 0.55f, 60, goal.empty() ? "GET READY TO RACE" : "NEXT: " + goal, 40,
         {1.0f, 0.76f, 0.1f, 1});
    // The bound is the array's own size, so hints can be added or removed without touching this
    // line. It counts on an exclusive upper end: four hints give indices 0 to 3.
    const int hint = engine::Random::Range(0, static_cast<int>(std::size(kHints)));
    Line("Hint", root, 0.08f, 60, kHints[hint], 34, {0.75f, 0.78f, 0.85f, 1});

    // The bar: a dim track with the fill swept from the left over it, in the lower third.
    auto* track = engine::RectTransform::Create("Loading Bar", root);
    track->SetAnchors({0.2f, 0.18f}, {0.8f, 0.18f});
    track->SetSizeDelta({0, 28});
    auto* trackImage = track->gameObject()->AddComponent<engine::Image>();
    trackImage->color = {1, 1, 1, 0.15f};
    trackImage->raycastTarget = false;

    // The fill is a child of the track and stretched over it, so moving or resizing the track
    // carries the fill along.
    auto* fill = Stretch(engine::RectTransform::Create("Loading Fill", track), {0, 0}, {1, 1});
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->color = {1.0f, 0.55f, 0.1f, 1};
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    fillImage->fillOrigin = 0;
    // Starts empty, in step with the "0%" that the label below starts with.
    fillImage->SetFillAmount(0);
    fillImage->raycastTarget = false;

    auto* label = engine::RectTransform::Create("Loading Text", root);
    label->SetAnchors({0.2f, 0.24f}, {0.8f, 0.24f});
    label->SetSizeDelta({0, 60});
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->text = "Loading... 0%";
    text->fontSize = 40;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;

    engine::GameObject* manager = engine::GameObject::Create("Loading Manager");
    auto* loading = manager->AddComponent<LoadingManager>();
    loading->transitionSettings = engine::TransitionSettings{0.4f, 0.5f, engine::Color::black()};
    loading->LOADING_TIME = 5;
    // This is the race's build index; it must change if the race is registered under another one.
    loading->SCENE_TO_LOAD = 1;

    // The UI component sits on the canvas while the manager has its own object. Both references
    // must be set here, as the component is given no other link to the bar and the label.
    auto* ui = canvas->gameObject()->AddComponent<LoadingUI>();
    ui->loadingFillImage = fillImage;
    ui->loadingText = text;
}

}  // namespace

void RegisterLoadingScene() {
    engine::SceneManager::RegisterScene(kLoadingSceneIndex, kLoadingSceneName, BuildLoadingScene);
}

}  // namespace scenes
