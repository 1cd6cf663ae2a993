#include "scenes/menu/GarageCutScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Director.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/GameData.h"
#include "game/menus/CamerasManager.h"
#include "game/menus/CarBuyCutScene.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/MainMenuCutSceneManager.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuTutorialManager.h"
#include "game/menus/MainMenuUI.h"

using namespace engine;

namespace {

constexpr const char* kPurchaseSound = "Purchase Sound-d0ddba5e-418d-4083-8307-ce5ca1aac9b5";
constexpr const char* kUnlockMusic = "Car Unlock Music-df1e7130-19b7-4bb0-ba6d-866e93b3d413";

struct Shot {
    const char* name;
    Vector3 at;  // from the showroom spot
    float fieldOfView;
};
// Where the cut scenes' cameras stand around the car.
constexpr Shot kShots[] = {
    {"Shot Front Low", {2.2f, 0.3f, 5.5f}, 38},   {"Shot Side", {6.5f, 1.2f, 0.5f}, 34},
    {"Shot Rear High", {-3.5f, 3.8f, -5.0f}, 40}, {"Shot Wheel", {2.6f, 0.1f, 1.8f}, 45},
    {"Shot Top", {0.3f, 7.5f, -1.0f}, 42},        {"Shot Wide", {-7.0f, 2.2f, 6.0f}, 36},
};

VirtualCamera* MakeShot(Transform* parent, Transform* spot, const Shot& s) {
    GameObject* go = GameObject::Create(s.name, parent);
    go->transform()->SetPosition(spot->position() + s.at);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = 50;
    cam->lens.fieldOfView = s.fieldOfView;
    cam->lookAt = spot;
    cam->lookAtOffset = {0, 0.3f, 0};
    go->SetActive(false);
    return cam;
}

// A purchase shot sequence: each shot in turn for `each` seconds, the spot light on throughout.
AnimatorState ShotSequence(const std::string& name, const std::vector<std::string>& shots, float each) {
    AnimatorState st;
    st.name = name;
    st.length = each * static_cast<float>(shots.size());
    st.activations.push_back({0, "Spot Light", true});
    for (size_t i = 0; i < shots.size(); ++i) {
        const float t = each * static_cast<float>(i);
        st.activations.push_back({t, shots[i], true});
        st.activations.push_back({t + each, shots[i], false});
    }
    st.activations.push_back({st.length, "Spot Light", false});
    return st;
}

// Plays the menu's purchase cut scene for a bought car and calls `done` at its end (at once
// without one).
struct PurchaseCutSceneHook {
    Ref<CamerasManager> cams;
    void operator()(int, std::function<void()> done) const {
        CamerasManager* c = cams.get();
        if (!c) {
            if (done) done();
            return;
        }
        AudioManager::Play(kPurchaseSound, 1);
        AudioManager::Play(kUnlockMusic, 1, 1, 0.25f);
        auto token = std::make_shared<EventToken>(0);
        Ref<CamerasManager> ref = cams;
        *token = c->OnCarBuyCutSceneEnd.Add(c, [ref, token, done] {
            if (CamerasManager* m = ref.get()) m->OnCarBuyCutSceneEnd.Remove(*token);
            if (done) done();
        });
        c->PlayBuyCarCutScene();
    }
};

// Plays the menu's opening timeline; with its menu gone, the guided purchase goes on without it.
struct OpeningCutSceneHook {
    Ref<MainMenuCutSceneManager> manager;
    void operator()() const {
        if (MainMenuCutSceneManager* m = manager.get()) {
            m->PlayOpeningCutScene();
            return;
        }
        if (MainMenuFacade* root = MainMenuFacade::Instance())
            if (MainMenuTutorialManager* tutorial = root->mainMenuTutorialManager.get())
                tutorial->OpeningCutSceneFinished();
    }
};

}  // namespace

void BuildGarageCutScenes(const GarageSeams& s, Transform* spot) {
    // The camera rig: while a cut scene's shot is live it has the menu camera; otherwise the
    // showroom's orbit moves the camera.
    CameraBrain* brain = nullptr;
    if (s.camera) {
        brain = s.camera->gameObject()->AddComponent<CameraBrain>();
        brain->defaultBlend = {BlendStyle::EaseInOut, 0.8f};
    }

    // ---- purchase cut scene -------------------------------------------------------------------
    GameObject* rig = GameObject::Create("Car Buy Cut Scene");
    for (const Shot& shot : kShots)
        MakeShot(rig->transform(), spot, shot);
    GameObject* lamp = GameObject::Create("Spot Light", rig->transform());
    lamp->transform()->SetPosition(spot->position() + Vector3{0, 4.5f, 0});
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->intensity = 2.5f;
    light->range = 9;
    light->color = Color{1, 0.93f, 0.8f, 1};
    lamp->SetActive(false);

    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Car Buy Cut Scenes";
    controller->states = {
        ShotSequence("CarBuy_Reveal", {"Shot Front Low", "Shot Side", "Shot Wide"}, 1.0f),
        ShotSequence("CarBuy_Details", {"Shot Wheel", "Shot Rear High", "Shot Front Low"}, 1.0f),
        ShotSequence("CarBuy_Overhead", {"Shot Top", "Shot Side", "Shot Wide"}, 1.0f),
    };
    auto* animator = rig->AddComponent<Animator>();
    animator->controller = controller;
    auto* cut = rig->AddComponent<CarBuyCutScene>();
    cut->animator = animator;
    for (const auto& st : controller->states)
        cut->animationNames.push_back(st.name);

    auto* cams = GameObject::Create("CamerasManager")->AddComponent<CamerasManager>();
    cams->carBuyCutScene = cut;
    cams->cameraBrain = brain;
    cams->duration = 0.6f;

    // The menu canvas hides while a purchase cut scene plays. At its end the menu comes back, the car
    // picked in the garage (owned by now) is the car to race, the garage closes and the guided
    // purchase hears of it; also when the cut scene could not play.
    GameObject* canvasObject = s.canvas ? s.canvas->gameObject() : nullptr;
    CanvasGroup* group = canvasObject ? canvasObject->GetComponent<CanvasGroup>() : nullptr;
    if (canvasObject && !group) group = canvasObject->AddComponent<CanvasGroup>();
    Ref<CanvasGroup> menuGroup = group;
    Ref<MainMenuUI> mainMenu = s.mainMenu;
    Ref<GameObject> rigRef = rig;
    cams->OnCarBuyCutSceneStart.Add(cams, [menuGroup] {
        if (!menuGroup) return;
        menuGroup->alpha = 0;
        menuGroup->interactable = false;
        menuGroup->blocksRaycasts = false;
    });
    cams->OnCarBuyCutSceneEnd.Add(cams, [menuGroup, mainMenu, rigRef] {
        if (GameObject* r = rigRef.get())  // every shot off, also when the cut scene was cut short
            for (Transform* child : r->transform()->children())
                child->gameObject()->SetActive(false);
        if (menuGroup) {
            menuGroup->alpha = 1;
            menuGroup->interactable = true;
            menuGroup->blocksRaycasts = true;
        }
        const int picked = GameData::GarageSelectedPlayerCarIndex();
        if (GarageStore::Owns(picked)) GameData::SetSelectedPlayerCarIndex(picked);
        if (mainMenu && mainMenu->Top() != mainMenu.get()) mainMenu->Back();
    });

    // A purchase plays the cut scene, unless someone else put in a cut scene of their own.
    auto& hook = KX_MainMenuHandler::playCarBuyCutScene;
    if (!hook || hook.target<PurchaseCutSceneHook>()) hook = PurchaseCutSceneHook{cams};

    // ---- opening cut scene --------------------------------------------------------------------
    GameObject* opening = GameObject::Create("Opening Cut Scene");
    VirtualCamera* wide = MakeShot(opening->transform(), spot, {"Opening Wide", {-9.0f, 3.5f, 7.0f}, 38});
    VirtualCamera* close = MakeShot(opening->transform(), spot, {"Opening Close", {3.0f, 0.8f, 4.5f}, 36});
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->name = "Opening Cut Scene";
    timeline->duration = 4.0;
    timeline->signals = {{0.0, "OnOpeningCutSceneStart", {}, ""}, {4.0, "OnOpeningCutSceneClosed", {}, ""}};
    timeline->activations = {
        {0.0, "Wide", true}, {2.0, "Wide", false}, {2.0, "Close", true}, {4.0, "Close", false}};
    auto* director = opening->AddComponent<Director>();
    director->playableAsset = timeline;
    director->SetGenericBinding("Wide", wide->gameObject());
    director->SetGenericBinding("Close", close->gameObject());
    auto* openingManager = opening->AddComponent<MainMenuCutSceneManager>();
    openingManager->playableDirector = director;
    // The guided purchase opens with it: the backdrop steps aside for its shots, and its finish
    // brings the backdrop back and starts the purchase's prompts.
    Ref<GameObject> backdrop = s.backdrop;
    openingManager->OnOpeningCutSceneStartAction.Add(openingManager, [backdrop] {
        if (backdrop) backdrop->SetActive(false);
    });
    MainMenuCutSceneManager::OnOpeningCutSceneFinishAction.Add(openingManager, [backdrop] {
        if (backdrop) backdrop->SetActive(true);
        if (MainMenuFacade* root = MainMenuFacade::Instance())
            if (MainMenuTutorialManager* tutorial = root->mainMenuTutorialManager.get())
                tutorial->OpeningCutSceneFinished();
    });
    auto& opener = MainMenuFacade::playOpeningCutScene;
    if (!opener || opener.target<OpeningCutSceneHook>()) opener = OpeningCutSceneHook{openingManager};
}
