// The builders of the race scene's screens, one per group of widgets; BuildRaceUI calls them in
// draw order and wires what they return into the race scene root.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class MobileButton;
class MobileControls;
}  // namespace engine
class CountDownUI;
class CutSceneManager;
class FadeUI;
class GameplayUI;
class KX_GamePlayHandler;
class KX_UIGameOverPanel;
class KX_UIGameplayPanel;
class LetterBoxUI;
class ProgressBarUI;
class PVPModeCutSceneManager;
class ShutterUI;
class TimeLeftUI;

namespace raceui {

// The HUD panel and its readouts, the race timer and the overtake counter under `hud` (the driving
// controls' object, whose group hides them during the intro and after the race), and the
// objective banner on the canvas.
struct Hud {
    KX_UIGameplayPanel* panel;
    TimeLeftUI* timer;
};
Hud BuildHud(engine::Transform* canvas, engine::Transform* hud, KX_GamePlayHandler* race);

// The driving controls on `root` (made by BuildControlsRoot): steering, brake, pause, horn and the
// holders of the gauges. The group hides when the race ends.
engine::RectTransform* BuildControlsRoot(engine::Transform* canvas);
struct Controls {
    GameplayUI* gameplay;
    engine::MobileButton* left;
    engine::MobileButton* right;
};
Controls BuildControls(engine::RectTransform* root, engine::MobileControls* controls);

// The cinema canvas: letter box, countdown and shutter flash.
struct Cinema {
    LetterBoxUI* letterBox;
    CountDownUI* countDown;
    ShutterUI* shutter;
};
Cinema BuildCinema();

// The cut-scene manager with its cameras, timelines and finish animation.
CutSceneManager* BuildCutScenes(engine::MobileButton* left, engine::MobileButton* right);

// The pause popup and the pause menu on the popup canvas.
void BuildPause(engine::Transform* popups);

// The end-of-race panel with its banners, the results popup and the failure popup.
KX_UIGameOverPanel* BuildResults(engine::Transform* popups);

// The full-screen fade on its own canvas.
FadeUI* BuildFade();

// The duel's two progress bars under `hud`, measured from `start` to `finish`.
ProgressBarUI* BuildDuelProgress(engine::Transform* hud, engine::Transform* start, engine::Transform* finish);
// The duel intro card on the cinema canvas and the manager that plays its timeline.
PVPModeCutSceneManager* BuildDuelIntro(engine::Transform* cinema);
// The duel win and loss screens on the popup canvas.
void BuildDuelEnd(engine::Transform* popups);

}  // namespace raceui
