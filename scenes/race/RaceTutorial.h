// The content of the two tutorial races: the tutorial engine with its two steps, the prompts and
// hand pointers on their own canvas over the driving controls, the dark covers, and the end of each
// tutorial race on the results screen's Next button.
#pragma once

namespace engine {
class Button;
class Scene;
}  // namespace engine
class GameSceneFacade;
class GameplayUI;

// Builds the tutorial into the race scene being built and hands its engine to `root`. `next` is the
// results screen's Next button: its press ends the tutorial race (and raises the saved tutorial
// index) before the next scene is asked for.
void BuildRaceTutorial(GameSceneFacade* root, GameplayUI* controls, engine::Button* next);
