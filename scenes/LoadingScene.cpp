#include "scenes/LoadingScene.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/LoadingManager.h"
#include "game/foundation/LoadingUI.h"

namespace scenes {

namespace {

engine::RectTransform* Stretch(engine::RectTransform* rt, engine::Vector2 min, engine::Vector2 max) {
    rt->SetAnchors(min, max);
    rt->SetOffsets(engine::Vector2::zero(), engine::Vector2::zero());
    return rt;
}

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

    // The bar: a dim track with the fill swept from the left over it, in the lower third.
    auto* track = engine::RectTransform::Create("Loading Bar", root);
    track->SetAnchors({0.2f, 0.18f}, {0.8f, 0.18f});
    track->SetSizeDelta({0, 28});
    auto* trackImage = track->gameObject()->AddComponent<engine::Image>();
    trackImage->color = {1, 1, 1, 0.15f};
    trackImage->raycastTarget = false;

    auto* fill = Stretch(engine::RectTransform::Create("Loading Fill", track), {0, 0}, {1, 1});
    auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
    fillImage->color = {1.0f, 0.55f, 0.1f, 1};
    fillImage->type = engine::Image::Type::Filled;
    fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
    fillImage->fillOrigin = 0;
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
    loading->SCENE_TO_LOAD = 1;

    auto* ui = canvas->gameObject()->AddComponent<LoadingUI>();
    ui->loadingFillImage = fillImage;
    ui->loadingText = text;
}

}  // namespace

void RegisterLoadingScene() {
    engine::SceneManager::RegisterScene(kLoadingSceneIndex, kLoadingSceneName, BuildLoadingScene);
}

}  // namespace scenes
