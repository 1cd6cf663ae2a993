// The race scene's screens on the 1920x1080 landscape canvas: the HUD and race timer, the objective
// banner and overtake counter, the driving controls, the countdown, the letter box and shutter, the
// pause popup, the results and failure screens, the full-screen fade, the cut-scene manager with
// its start timelines and finish animation, and the race scene root that wires them together.
#pragma once

#include <memory>

namespace engine {
class Scene;
struct AnimatorController;
struct TimelineAsset;
}  // namespace engine

// Builds every widget into the scene being built. Call it after the race controller, the input
// panel and the traffic exist (it finds them in the scene and wires them to the new widgets; an
// input panel is made when there is none).
void BuildRaceUI(engine::Scene& scene);

// The cut scenes as data (shared by every race scene). Every start timeline signals
// StartCutSceneStart at its start and StartCutSceneEnd at its end; the finish animation's state
// "StartCutScene 0" ends with FinishCutSceneEnd.
std::shared_ptr<const engine::TimelineAsset> RaceStartCutSceneLong();
std::shared_ptr<const engine::TimelineAsset> RaceStartCutSceneShort();
std::shared_ptr<const engine::AnimatorController> RaceCutSceneAnimations();
// "CountDownAnim": 3, 2, 1, GO and then the end event.
std::shared_ptr<const engine::AnimatorController> RaceCountDownAnimations();
// "CaputureAnim": a short white flash.
std::shared_ptr<const engine::AnimatorController> RaceShutterAnimations();
