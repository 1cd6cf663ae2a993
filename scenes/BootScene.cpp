/*
 * Assembles the start-up scene in code when the scene manager runs the builder that
 * RegisterBootScene hands it. The builder creates the service objects first, then the orchestrator
 * with its ad units, then the facade that uses them, and last the reward popups. Each unit is a
 * child of the orchestrator and is filed in its list, while the popups stay hidden until something
 * activates them through their holder. The name of the following scene is looked up during the
 * build and given to the start-up component.
 */
#include "scenes/BootScene.h"

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdMobAppOpenHi.h"
#include "game/ads/AdMobAppOpenLo.h"
#include "game/ads/AdMobMRec.h"
#include "game/ads/AdmobBanner.h"
#include "game/ads/AdsPluginScript.h"
#include "game/ads/FirebaseSetup.h"
#include "game/ads/HybridAdManager.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/MaxInterstitialHi.h"
#include "game/ads/MaxInterstitialLo.h"
#include "game/ads/MaxMRec.h"
#include "game/ads/MaxRewardedHi.h"
#include "game/ads/MaxRewardedLo.h"
#include "game/ads/PresistanceCanvas.h"
#include "game/ads/RemoteConfig.h"
#include "game/ads/RewardPopup.h"
#include "game/ads/UMP.h"
#include "game/foundation/KX_UIKeyEnter.h"

namespace engine::detail {
// The scene registry's lookup (Scene.cpp): the builder and name of a build index.
const SceneBuilder* FindSceneBuilder(int buildIndex, std::string* name);
}  // namespace engine::detail

namespace scenes {

namespace {

using namespace VelquinPlugin;

// Creates one ad unit as a child of the orchestrator. The object name doubles as the id file's
// name, so "Admob_Banner" reads "ad_ids/Admob_Banner.txt"; renaming a unit means renaming its file
// too.
template <class T>
T* AddUnit(HybridAdManager& manager, const char* objectName) {
    engine::GameObject* go = engine::GameObject::Create(objectName, manager.transform());
    T* unit = go->AddComponent<T>();
    unit->idsPath = std::string("ad_ids/") + objectName + ".txt";
    // Comes after idsPath is set, so that the unit has its path by the time it updates.
    unit->UpdateScript();
    manager.allAds.emplace_back(unit);
    return unit;
}

void BuildOrchestrator() {
    engine::GameObject* go = engine::GameObject::Create("HybridAdManager");
    auto* manager = go->AddComponent<HybridAdManager>();
    // The seven units the preload needs, and the app-open family of the ads network (the remote
    // switch "Use_AppOpen_MultiAdUnit" applies to it).
    AddUnit<MaxInterstitialHi>(*manager, "AppLovinMax_Interstitial_Hi");
    AddUnit<MaxInterstitialLo>(*manager, "AppLovinMax_Interstitial_Lo");
    AddUnit<MaxRewardedHi>(*manager, "AppLovinMax_RewardedVideo_Hi");
    AddUnit<MaxRewardedLo>(*manager, "AppLovinMax_RewardedVideo_Lo");
    AddUnit<MaxMRec>(*manager, "AppLovinMax_MREC");
    AddUnit<AdMobAppOpenHi>(*manager, "Admob_Splash_Hi");
    AddUnit<AdMobAppOpenLo>(*manager, "Admob_Splash_Lo");
    AddUnit<AdmobBanner>(*manager, "Admob_Banner");
    AddUnit<AdMobMRec>(*manager, "Admob_MREC");
}

// Anchors at the parent's corners with zero offsets make the rectangle follow the parent's size.
engine::RectTransform* Stretch(engine::RectTransform* r) {
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsets({0, 0}, {0, 0});
    return r;
}

// Adds a centred line of text, `y` units from the parent's middle. It is 40 units narrower than
// the parent and 1.6 times the font size high, so size 84 gives a height of 134.4.
engine::Text* Label(engine::Transform* parent, const char* name, const std::string& text, float y,
                    float size) {
    engine::RectTransform* r = engine::RectTransform::Create(name, parent);
    r->SetAnchors({0, 0.5f}, {1, 0.5f});
    r->SetSizeDelta({-40, size * 1.6f});
    r->SetAnchoredPosition({0, y});
    auto* t = r->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // The text takes no touches, so a label on a button does not block the button's own image.
    t->raycastTarget = false;
    return t;
}

// A popup of the reward canvas: a dimmed screen with a panel that sweeps open, the reward text and
// a collect button that closes it. Built inactive; the payout activates it.
engine::GameObject* BuildRewardPopup(engine::Transform* canvas, const char* name, const std::string& title,
                                     const std::string& amount) {
    engine::RectTransform* root = Stretch(engine::RectTransform::Create(name, canvas));
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color = engine::Color{0, 0, 0, 0.6f};

    engine::RectTransform* panelRect = engine::RectTransform::Create("Panel", root);
    panelRect->SetSizeDelta({720, 460});
    auto* panel = panelRect->gameObject()->AddComponent<engine::Image>();
    panel->color = engine::Color{0.12f, 0.14f, 0.2f, 1};
    // A filled image can be drawn in part, which is what lets the panel sweep open horizontally.
    panel->type = engine::Image::Type::Filled;
    panel->fillMethod = engine::Image::FillMethod::Horizontal;

    // The texts and the button sit under one node, apart from the panel's image, so they can be
    // shown separately from the sweep.
    engine::RectTransform* content = Stretch(engine::RectTransform::Create("Content", panelRect));
    Label(content, "Title", title, 140, 56);
    engine::Text* amountText = Label(content, "Amount", amount, 30, 84);
    amountText->color = engine::Color{1, 0.85f, 0.2f, 1};

    engine::RectTransform* buttonRect = engine::RectTransform::Create("CollectButton", content);
    buttonRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    buttonRect->SetSizeDelta({320, 96});
    buttonRect->SetAnchoredPosition({0, 90});
    auto* buttonImage = buttonRect->gameObject()->AddComponent<engine::Image>();
    buttonImage->color = engine::Color{0.2f, 0.65f, 0.3f, 1};
    auto* button = buttonRect->gameObject()->AddComponent<engine::Button>();
    Label(buttonRect, "Label", "Collect", 0, 44);

    auto* popup = root->gameObject()->AddComponent<RewardPopup>();
    // The popup gets the panel as an image and the content as an object; these lists are its link
    // to what was built above.
    popup->imageArray = {engine::Ref<engine::Image>(panel)};
    popup->gameObjectArray = {engine::Ref<engine::GameObject>(content->gameObject())};
    // The click is bound by name, so the string has to match the method name the popup answers to.
    button->onClick.AddCall(popup, "Close");
    button->gameObject()->AddComponent<KX_UIKeyEnter>();  // Enter collects

    // The content is switched off by itself as well as through the root. Activating the root
    // therefore brings up the dimmed screen and the panel, but not yet the texts or the button.
    content->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// Both popups are built up front and kept in the holder's fields, so a payout has an object ready
// to activate.
void BuildRewardCanvas() {
    engine::Canvas* canvas = engine::Canvas::Create("PresistanceCanvas", 900);
    auto* holder = canvas->gameObject()->AddComponent<PresistanceCanvas>();
    holder->claimCash = engine::Ref<engine::GameObject>(
        BuildRewardPopup(canvas->transform(), "ClaimCash", "Free cash", "+1000 Cash"));
    holder->claimGold = engine::Ref<engine::GameObject>(
        BuildRewardPopup(canvas->transform(), "ClaimGold", "Free gold", "+5 Gold"));
}

void BuildBootScene(engine::Scene&) {
    auto* setup = engine::GameObject::Create("FirebaseSetup")->AddComponent<FirebaseSetup>();
    // Looked up while the scene is being built, not when it is registered, so scenes registered
    // after Boot are found as well.
    setup->nextSceneName = BootNextSceneName();
    engine::GameObject::Create("RemoteConfig")->AddComponent<VelquinPlugin::RemoteConfig>();
    engine::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
    BuildOrchestrator();

    // After the orchestrator, so that the facade's first interstitial request finds the units filed.
    engine::GameObject* facadeObject = engine::GameObject::Create("AdsPluginScript");
    auto* facade = facadeObject->AddComponent<AdsPluginScript>();
    facade->adsInit = true;
    facade->isTestMode = false;
    // Under the facade's object, which is kept across scenes, so the flow outlives this scene.
    engine::GameObject::Create("UMP", facadeObject->transform())->AddComponent<UMP>();
    BuildRewardCanvas();
}

}  // namespace

std::string BootNextSceneName() {
    std::string name;
    // Index 0 is tried before 1, so a registered menu wins over the race. The lookup fills in
    // `name` when it succeeds; with neither index registered the result is an empty string.
    for (int index : {0, 1})
        if (engine::detail::FindSceneBuilder(index, &name)) return name;
    return {};
}

void RegisterBootScene() {
    engine::SceneManager::RegisterScene(kBootSceneIndex, kBootSceneName, BuildBootScene);
}

}  // namespace scenes
