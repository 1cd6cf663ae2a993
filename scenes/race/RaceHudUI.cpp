// The HUD: the gameplay panel's readouts, gauges and badges, the race timer, the objective banner
// and the overtake counter.
#include "engine/audio/AudioSource.h"
#include "game/foundation/GameData.h"
#include "game/foundation/SaveKeys.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/ObjectiveUI.h"
#include "game/race/OverTakeCounterUI.h"
#include "game/race/TimeLeftUI.h"
#include "scenes/race/RaceLevels.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;

namespace raceui {

Hud BuildHud(Transform* canvas, Transform* hud, KX_GamePlayHandler* race) {
    // ---- HUD: under the driving controls' group, so the intro and the end screens go without it ----
    GameObject* hudRoot = Stretch("GameplayPanel", hud)->gameObject();
    auto* panel = hudRoot->AddComponent<KX_UIGameplayPanel>();
    RectTransform* content = Stretch("Content", hudRoot->transform());
    panel->content = content->gameObject();
    panel->checkpointClip = AudioClip::Find("Checkpoint");

    // Top left, right of the pause button: health, then the distance driven.
    RectTransform* health = Node("Health", content, kTopLeft, {420, -50}, {380, 28});
    Label("Caption", content, kTopLeft, {190, -50}, {70, 36}, "HP", 28, Color::white(),
          TextAnchor::MiddleRight);
    panel->healthSlider = MakeSlider("Bar", health, kCenter, {0, 0}, {380, 28}, 100, kGo, 100);
    panel->distance = Label("Distance", content, kTopLeft, {330, -112}, {220, 64}, "0.00", 52, Color::white(),
                            TextAnchor::MiddleRight);
    Label("DistanceUnit", content, kTopLeft, {495, -112}, {100, 64}, "KM", 32, kAccent,
          TextAnchor::MiddleLeft);

    // Top right: the score under its caption, then speed and (near-miss levels) the overtakes left.
    Label("ScoreCaption", content, kTopRight, {-130, -30}, {220, 36}, "SCORE", 26, kAccent,
          TextAnchor::MiddleRight);
    panel->score = Label("Score", content, kTopRight, {-205, -82}, {370, 70}, "0", 64, Color::white(),
                         TextAnchor::MiddleRight);
    panel->speed = Label("Speed", content, kTopRight, {-280, -160}, {280, 70}, "0", 56, Color::white(),
                         TextAnchor::MiddleRight);
    Label("SpeedUnit", content, kTopRight, {-80, -160}, {120, 70}, "KM/H", 30, kAccent,
          TextAnchor::MiddleLeft);

    // Under the timer: the distance to the next checkpoint, captioned while the race counts it.
    panel->checkpointDistanceTxt = Label("CheckpointDistance", content, kTop, {95, -152}, {170, 50}, "", 36,
                                         kAccent, TextAnchor::MiddleLeft);
    Text* checkpointCaption = Label("CheckpointCaption", content, kTop, {-90, -152}, {190, 50}, "CHECKPOINT",
                                    26, Color::white(), TextAnchor::MiddleRight);
    ShowWhileWritten(checkpointCaption->gameObject(), panel->checkpointDistanceTxt.get());
    RectTransform* timeAdded = Node("TimeAdded", content, kTop, {250, -70}, {170, 70});
    Fill(timeAdded, kGo);
    Write(Stretch("Label", timeAdded), "+TIME", 36);
    timeAdded->gameObject()->SetActive(false);
    panel->timeAdded_iCon = timeAdded->gameObject();

    // Badges rest above the top edge and drop 350 into view.
    RectTransform* comboBadge = Node("ComboBadge", content, kTop, {-460, 150}, {300, 110});
    Fill(comboBadge, kPanel);
    Label("Caption", comboBadge, kCenter, {-70, 18}, {150, 50}, "COMBO", 30, kAccent);
    panel->combo = Label("Combo", comboBadge, kCenter, {80, 18}, {130, 60}, "0", 52);
    panel->comboSlider = MakeSlider("ComboGauge", comboBadge, kCenter, {0, -32}, {260, 16}, 20, kAccent);
    RectTransform* wrongBadge = Node("WrongLaneBadge", content, kTop, {460, 150}, {300, 110});
    Fill(wrongBadge, kPanel);
    Label("Caption", wrongBadge, kCenter, {-60, 18}, {170, 50}, "WRONG LANE", 24, kStop);
    panel->oppositeDirection = Label("WrongLaneTime", wrongBadge, kCenter, {85, 18}, {120, 60}, "0.0", 44);
    panel->wrongLane = MakeSlider("WrongLaneGauge", wrongBadge, kCenter, {0, -32}, {260, 16}, 150, kStop);

    panel->highSpeedSlider = MakeSlider("HighSpeedGauge", content, kBottom, {0, 40}, {600, 18}, 150, kAccent);
    Label("HighSpeedCaption", content, kBottom, {0, 72}, {300, 36}, "HIGH SPEED", 26, kAccent);
    // The bomb gauge rests in view at the left edge; while disarmed it sits 500 further left.
    panel->bombSlider = MakeSlider("BombGauge", content, kLeft, {150, 120}, {220, 30}, 1, kStop, 1);
    panel->bombSlider->gameObject()->SetActive(false);
    panel->nosSlider = MakeSlider("NitroGauge", content, kBottomRight, {-170, 560}, {200, 20}, 1, kButton, 1);
    Label("NitroCaption", content, kBottomRight, {-170, 595}, {200, 40}, "NITRO", 26, kAccent);
    content->gameObject()->SetActive(false);  // shown when the player car spawns

    // ---- timer and overtake counter (outside the HUD content: they must run from the start) ---------
    GameObject* timerRoot = Stretch("TimeLeft", hud)->gameObject();
    RectTransform* timerPanel = Node("TimerPanel", timerRoot->transform(), kTop, {0, -70}, {280, 100});
    Fill(timerPanel, kPanel);
    auto* timer = timerRoot->AddComponent<TimeLeftUI>();
    timer->timeLeftText = Label("Time", timerPanel, kCenter, {0, 0}, {260, 90}, "0.0", 64);
    auto* warning = timerRoot->AddComponent<AudioSource>();
    warning->playOnAwake = false;
    warning->clip = AudioClip::Find("TimerWarning");
    timer->audioSource = warning;

    RectTransform* counterRoot = Node("OverTakeCounter", hud, kTopRight, {-200, -235}, {400, 64});
    auto* counter = counterRoot->gameObject()->AddComponent<OverTakeCounterUI>();
    counter->overTakeCounterText = Label("Count", counterRoot, kLeft, {50, 0}, {100, 64}, "0", 48, kAccent);
    counter->overTakeLabelText = Label("Label", counterRoot, kLeft, {250, 0}, {300, 64}, "OVERTAKES LEFT", 30,
                                       Color::white(), TextAnchor::MiddleLeft);
    if (race) race->overTakeCounterUI = counter;

    // ---- the objective banner, on its own: it shows during the intro ------------------------------
    RectTransform* banner = Node("ObjectiveBanner", canvas, kTop, {0, -300}, {1100, 110});
    Fill(banner, kPanel);
    auto* objective = banner->gameObject()->AddComponent<ObjectiveUI>();
    objective->canvasGroup = banner->gameObject()->AddComponent<CanvasGroup>();
    objective->objectiveText = Write(Stretch("Text", banner), "", 44, Color::white());
    // A career race started straight in the race scene, without the level map, still tells its goal.
    if (GameData::ObjectiveText().empty() && Prefs::GetInt(SaveKeys::kGameType, 0) <= 0)
        GameData::SetObjectiveText(SelectedLevelObjectiveText());

    return {panel, timer};
}

}  // namespace raceui
