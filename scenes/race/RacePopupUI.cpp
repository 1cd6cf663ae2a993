// The pause popup with the pause menu, and the full-screen fade.
#include "game/foundation/FadeUI.h"
#include "game/race/KX_UIOptionsHandler.h"
#include "game/race/PausedUI.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;

namespace raceui {

// Resume is handed to PausedUI, while Restart and Home call the options handler, which sits on its
// own "PauseMenu" object beside the card.
void BuildPause(Transform* popups) {
    GameObject* pauseMenu = GameObject::Create("PauseMenu", popups);
    auto* options = pauseMenu->AddComponent<KX_UIOptionsHandler>();
    Card pauseCard = MakeCard("PausedUI", popups, {760, 640});
    auto* paused = pauseCard.root->gameObject()->AddComponent<PausedUI>();
    paused->imageArray = {pauseCard.sweep};
    Text* pauseTitle = Label("Title", pauseCard.card, kTop, {0, -80}, {600, 90}, "PAUSED", 72, kInk);
    paused->resumeButton = MakeButton("Resume", pauseCard.card, kCenter, {0, 60}, {460, 110}, "RESUME", kGo);
    // Both keys press Resume, so neither confirming nor cancelling can restart or leave the race
    // by accident.
    Shortcut(paused->resumeButton.get(), "Submit");
    Shortcut(paused->resumeButton.get(), "Cancel");
    Button* restart = MakeButton("Restart", pauseCard.card, kCenter, {0, -80}, {460, 110}, "RESTART");
    Button* pauseHome = MakeButton("Home", pauseCard.card, kCenter, {0, -220}, {460, 110}, "HOME", kPanel);
    // The handler's methods are bound by name in a string: renaming one means changing it here
    // too, and the compiler will not notice a mismatch.
    restart->onClick.AddCall(options, "RestartGame");
    pauseHome->onClick.AddCall(options, "MainMenu");
    // The card's contents from top to bottom; a new button has to be added here to be handled with
    // them.
    paused->gameObjectArray = {pauseTitle->gameObject(), paused->resumeButton->gameObject(),
                               restart->gameObject(), pauseHome->gameObject()};
}

FadeUI* BuildFade() {
    // ---- fade ----------------------------------------------------------------------------------
    Canvas* fadeCanvas = Canvas::Create("FadeCanvas", kFadeOrder);
    RectTransform* cover = Stretch("FadeUI", fadeCanvas->transform());
    // Black at zero alpha: it covers the whole screen but hides nothing until the alpha is raised.
    Image* coverImage = Fill(cover, Color{0, 0, 0, 0});
    auto* fade = cover->gameObject()->AddComponent<FadeUI>();
    fade->fadeImage = coverImage;
    fade->fadeDuration = 0.6f;

    return fade;
}

}  // namespace raceui
