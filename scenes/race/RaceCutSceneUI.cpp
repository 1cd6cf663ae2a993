// The cinema canvas (letter box, countdown, shutter flash) and the cut-scene manager with its
// cameras, and the cut scenes and animations as data.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Director.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/render/VirtualCamera.h"
#include "engine/vehicle/MobileButton.h"
#include "game/race/CountDownUI.h"
#include "game/race/CutSceneManager.h"
#include "game/race/LetterBoxUI.h"
#include "game/race/ShutterUI.h"
#include "scenes/race/RaceUI.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

// Builds one start cut scene as a timeline of timed signals and camera switches. The start signals
// sit at 0, the end signal and the camera's switch-off at `duration`. With `weave` the last
// steering signal comes at 4.2 s, so the duration must be longer than that or the steering would
// outlast the scene.
std::shared_ptr<TimelineAsset> StartCutScene(const std::string& name, double duration, bool weave) {
    auto t = std::make_shared<TimelineAsset>();
    t->name = name;
    t->duration = duration;
    t->signals = {{0.0, "StartCutSceneStart", {}, ""}, {0.0, "SetFirstCameFollow", {}, ""}};
    if (weave) {
        // The car changes lane left and back while the camera circles it.
        for (double at : {1.5, 2.1})
            t->signals.push_back({at, "ToggleLeft", {}, ""});
        // The right signals repeat the left pair's spacing: 0.6 s between the two of a pair, and
        // 2.1 s from the left pair to the right one.
        for (double at : {3.6, 4.2})
            t->signals.push_back({at, "ToggleRightt", {}, ""});
    }
    // Added after the steering signals so that the list stays in time order; the long scene reads
    // 0, 0, 1.5, 2.1, 3.6, 4.2, 7.0.
    t->signals.push_back({duration, "StartCutSceneEnd", {}, ""});
    // "CutSceneCam" is a binding key here, not a reference: it has to match the name that
    // BuildCutScenes gives to SetGenericBinding.
    t->activations = {{0.0, "CutSceneCam", true}, {duration, "CutSceneCam", false}};
    return t;
}

}  // namespace

// ---- the cut scenes and animations as data -------------------------------------------------------

std::shared_ptr<const TimelineAsset> RaceStartCutSceneLong() {
    // Built on the first call and kept for the life of the program, so later calls share this one
    // timeline; it is handed out as const because a change would reach every holder.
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
        // The finish shot lasts 3 seconds. Its camera is switched on at the start and this state
        // has no entry that switches it off; the end event falls on the state's last moment, so a
        // change of length must move the event too.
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
        // Each digit stands for 0.9 s, and one goes off at the same moment the next comes on, so
        // there is neither a gap nor an overlap: "3" from 0, "2" from 0.9, "1" from 1.8, "GO" from
        // 2.7. The names are those of the text objects made in BuildCinema.
        count.activations = {{0.0f, "3", true}, {0.9f, "3", false}, {0.9f, "2", true}, {1.8f, "2", false},
                             {1.8f, "1", true}, {2.7f, "1", false}, {2.7f, "GO", true}};
        // Completion is reported when "GO" appears, not when it leaves, so what waits for this
        // event can begin while the word is still on screen.
        count.events = {{2.7f, "OnAnimationComplete", {}}};
        // A second state that takes "GO" down after 0.8 s, which is 3.5 s from the start of the
        // count. It carries no event.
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
        // One white flash of a quarter of a second, switched on and off within the same state so
        // that it can be played again from the start.
        ctrl->states.push_back(
            {ShutterUI::kState, 0.25f, 1, false, "", {}, {{0, "Flash", true}, {0.25f, "Flash", false}}});
        return ctrl;
    }();
    return c;
}

namespace raceui {

// Lays out the three cinema pieces under one canvas and returns their components for the caller to
// connect. Each piece has its component on its own root object, with the pictures or texts it
// shows as children.
Cinema BuildCinema() {
    // ---- cinema: letter box, countdown, shutter ----------------------------------------------------
    Canvas* cinemaCanvas = Canvas::Create("CinemaCanvas", kCinemaOrder);
    Transform* cinema = cinemaCanvas->transform();

    RectTransform* letterBox = Stretch("LetterBox", cinema);
    auto* bars = letterBox->gameObject()->AddComponent<LetterBoxUI>();
    // Makes one bar at its in-view height `y` and returns the slide that takes it to `away`. From
    // -70 to 70 is 140, exactly the bar's height, so the top bar leaves upwards by its full size;
    // the bottom one mirrors it with the signs swapped.
    auto bar = [&](const char* name, Vector2 anchor, float y, float away) {
        RectTransform* rt = Node(name, letterBox, anchor, {0, y}, {1920, 140});
        Fill(rt, Color::black());
        auto* slide = rt->gameObject()->AddComponent<TweenAnimation>();
        slide->property = TweenAnimation::Property::AnchorPosY;
        slide->toFloat = away;
        slide->duration = 0.6f;
        slide->ease = Ease::InOutQuad;
        // Without this the bars would slide away as soon as they are enabled; the slide waits for
        // code to start it.
        slide->playOnEnable = false;
        return slide;
    };
    bars->topLetterBox = bar("Top", kTop, -70, 70);
    bars->bottomLetterBox = bar("Bottom", kBottom, 70, -70);

    RectTransform* countRoot = Node("CountDown", cinema, kCenter, {0, 60}, {600, 320});
    auto* countAnim = countRoot->gameObject()->AddComponent<Animator>();
    countAnim->controller = RaceCountDownAnimations();
    auto* countDown = countRoot->gameObject()->AddComponent<CountDownUI>();
    // The object names double as the keys of the countdown animation, so renaming one here means
    // renaming it there. They start inactive so that no digit shows before the count begins.
    for (const char* digit : {"3", "2", "1", "GO"}) {
        Text* t = Write(Stretch(digit, countRoot), digit, 220, std::string(digit) == "GO" ? kGo : kAccent);
        t->gameObject()->SetActive(false);
    }

    RectTransform* shutterRoot = Stretch("Shutter", cinema);
    auto* shutterAnim = shutterRoot->gameObject()->AddComponent<Animator>();
    shutterAnim->controller = RaceShutterAnimations();
    // The flash runs on real time, so slowed or stopped game time cannot stretch it or leave the
    // screen white.
    shutterAnim->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto* shutter = shutterRoot->gameObject()->AddComponent<ShutterUI>();
    RectTransform* flash = Stretch("Flash", shutterRoot);
    Fill(flash, Color::white());
    flash->gameObject()->SetActive(false);

    return {bars, countDown, shutter};
}

// Puts the manager, the timeline player and the animator on one object, with both cameras as its
// children, then hands the manager what it needs. The two buttons are stored as given, with no
// check for null.
CutSceneManager* BuildCutScenes(MobileButton* leftInput, MobileButton* rightInput) {
    GameObject* cutRoot = GameObject::Create("CutSceneManager");
    auto* cut = cutRoot->AddComponent<CutSceneManager>();
    auto* director = cutRoot->AddComponent<Director>();
    auto* cutAnim = cutRoot->AddComponent<Animator>();
    cutAnim->controller = RaceCutSceneAnimations();
    // The camera's name serves twice: as the child's name, which the finish animation uses for
    // "FinishCam", and as the director's binding key, which the start timelines use for
    // "CutSceneCam".
    for (const char* camName : {"CutSceneCam", "FinishCam"}) {
        GameObject* camGo = GameObject::Create(camName, cutRoot->transform());
        auto* cam = camGo->AddComponent<VirtualCamera>();
        cam->priority = 30;
        // Looking ahead over the car: from behind on the left for the start, high behind for the finish.
        cam->followOffset =
            std::string(camName) == "FinishCam" ? Vector3{0, 3.0f, -9.0f} : Vector3{-2.5f, 1.6f, -6.5f};
        // Both cameras have the same priority, so being switched on is what tells them apart; they
        // wait inactive until a timeline or animation turns one on.
        camGo->SetActive(false);
        director->SetGenericBinding(camName, camGo);
    }
    cut->playableDirector = director;
    cut->startCutSceneLongPlayableAsset = RaceStartCutSceneLong();
    cut->startCutSceneShortPlayableAsset = RaceStartCutSceneShort();
    cut->left = leftInput;
    cut->right = rightInput;

    return cut;
}

}  // namespace raceui
