/*
 * Feeds the race HUD from the car that the spawn event hands over; until then Update and
 * LateUpdate return at once. Update moves the badges and sets the combo, high-speed and wrong-lane
 * gauges, while LateUpdate writes the readouts and the bomb gauge. Awake has to see the badges at
 * rest, because the positions it stores are the base of every later slide. The nitro gauge is not
 * polled: it changes only when the vehicle event arrives.
 */
#include "game/race/KX_UIGameplayPanel.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSpawner.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/RaceText.h"

namespace {

// Passes null through for a missing component. Approach accepts null as well, so a HUD without one
// of the badges needs no check at the call.
engine::RectTransform* RectOf(engine::Component* c) {
    return c ? engine::RectTransform::Of(c->gameObject()) : nullptr;
}

// Moves a badge a share of the way to its target: clamp(rate * dt, 0, 1) of the gap on each axis.
void Approach(engine::RectTransform* rt, engine::Vector2 target, float dt) {
    if (!rt) return;
    // At 60 frames per second the share is 5 / 60, about 0.083, so a gap of 350 shrinks by about
    // 29 in the first frame and by less in each later one. A frame of 0.2 s or longer gives a
    // share of 1 and lands on the target; without the clamp it would overshoot.
    rt->MoveAnchoredPositionTowards(target, std::clamp(KX_UIGameplayPanel::kApproachRate * dt, 0.0f, 1.0f));
}

// A gauge that reached its top gets a higher top, so it fills more slowly the next time.
void RaiseWhenFull(engine::Slider* slider, float step) {
    // With a step of 20, a gauge that reaches a top of 100 gets 120. Nothing here lowers the top
    // again.
    if (slider && slider->value() >= slider->maxValue()) slider->SetMaxValue(slider->maxValue() + step);
}

}  // namespace

KX_UIGameplayPanel::KX_UIGameplayPanel() {
    RegisterMethod("ShowTimeAdded", [this] { ShowTimeAdded(); });
    // The name must match the string that ShowTimeAdded passes to StartCoroutine.
    RegisterRoutine("TimeAdded", [this] { return TimeAdded(); });
}

KX_UIGameplayPanel* KX_UIGameplayPanel::Instance() {
    // A cached panel is returned even if it has been disabled since; only an empty reference leads
    // to a new search.
    if (instance_) return instance_.get();
    std::erase_if(panels_, [](const engine::Ref<KX_UIGameplayPanel>& p) { return !p; });
    for (auto& p : panels_) {
        if (p->isActiveAndEnabled() && !p->destroying()) {
            instance_ = p;
            return p.get();
        }
    }
    return nullptr;
}

void KX_UIGameplayPanel::Awake() {
    // Instance searches this list, so a panel can be found only after its Awake has run.
    panels_.emplace_back(this);
    if (combo) {
        // The badge that slides is the image found from the text upwards, so the text moves along
        // with it.
        comboMImage = engine::Ref<engine::Image>(combo->gameObject()->GetComponentInParent<engine::Image>());
        if (auto* rt = RectOf(comboMImage.get())) comboDefPos = rt->anchoredPosition();
    }
    if (oppositeDirection) {
        oppositeDirectionImage = engine::Ref<engine::Image>(
            oppositeDirection->gameObject()->GetComponentInParent<engine::Image>());
        if (auto* rt = RectOf(oppositeDirectionImage.get())) oppositeDirectionDefPos = rt->anchoredPosition();
    }
    if (auto* rt = RectOf(bombSlider.get())) {
        bombRect = engine::Ref<engine::RectTransform>(rt);
        bombDefPos = rt->anchoredPosition();
    }
}

void KX_UIGameplayPanel::Start() {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    // The source is there for ShowTimeAdded alone and must stay silent until then. Before Start
    // has run it does not exist, which is why ShowTimeAdded checks for it.
    source->playOnAwake = false;
    audioSource = engine::Ref<engine::AudioSource>(source);
}

// A panel that is disabled when the car spawns misses the event and keeps the player it had, if
// any.
void KX_UIGameplayPanel::OnEnable() {
    KX_PlayerHandler::OnPlayerSpawned.Add(this, &KX_UIGameplayPanel::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnPlayerDied.Add(this, &KX_UIGameplayPanel::KX_PlayerHandler_OnPlayerDied);
    engine::VehicleController::OnNitroUpdated.Add(this,
                                                  &KX_UIGameplayPanel::VehicleController_OnNitroUpdated);
}

void KX_UIGameplayPanel::OnDisable() {
    KX_PlayerHandler::OnPlayerSpawned.Remove(this, &KX_UIGameplayPanel::KX_PlayerHandler_OnPlayerSpawned);
    KX_PlayerHandler::OnPlayerDied.Remove(this, &KX_UIGameplayPanel::KX_PlayerHandler_OnPlayerDied);
    engine::VehicleController::OnNitroUpdated.Remove(this,
                                                     &KX_UIGameplayPanel::VehicleController_OnNitroUpdated);
}

void KX_UIGameplayPanel::OnDestroy() {
    std::erase_if(panels_,
                  [this](const engine::Ref<KX_UIGameplayPanel>& p) { return !p || p.get() == this; });
}

void KX_UIGameplayPanel::KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car) {
    player = engine::Ref<KX_PlayerHandler>(car);
    if (content) content->SetActive(true);
}

// The player reference is kept, so the update methods go on reading the car until it is destroyed.
void KX_UIGameplayPanel::KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler*, KX_PlayerHandler::Scores,
                                                       KX_PlayerHandler::LevelFailedReason) {
    if (content) content->SetActive(false);
}

void KX_UIGameplayPanel::VehicleController_OnNitroUpdated(engine::VehicleController* vehicle, float amount) {
    // Only the car the player drives; a duel opponent's tank is not shown.
    if (nosSlider && vehicle && vehicle == engine::VehicleSpawner::ActivePlayerVehicle())
        nosSlider->SetValue(amount);
}

void KX_UIGameplayPanel::ShowTimeAdded() {
    if (audioSource) {
        audioSource->clip = checkpointClip;
        audioSource->Play();
    }
    StartCoroutine(std::string("TimeAdded"));
}

engine::Routine KX_UIGameplayPanel::TimeAdded() {
    if (timeAdded_iCon) timeAdded_iCon->SetActive(true);
    co_await engine::WaitForSeconds{2};
    if (timeAdded_iCon) timeAdded_iCon->SetActive(false);
}

void KX_UIGameplayPanel::Update() {
    KX_PlayerHandler* p = player.get();
    if (!p) return;
    const float dt = engine::Time::deltaTime();
    const bool wrongLaneNow = p->opposideDirectionCurrent > 0.1f;

    // Combo badge and gauge.
    auto* comboRt = RectOf(comboMImage.get());
    // The wrong lane takes precedence: with a combo of 3 and wrong-lane time above 0.1, the combo
    // badge returns to rest while the wrong-lane badge drops. A combo of 1 moves the gauge but not
    // the badge.
    if (p->combo >= 2 && p->opposideDirectionCurrent < 0.1f) {
        Approach(comboRt, {comboDefPos.x, comboDefPos.y - kBadgeDrop}, dt);
        if (comboSlider) {
            comboSlider->SetValue(static_cast<float>(p->combo));
            RaiseWhenFull(comboSlider.get(), 20);
        }
    } else {
        Approach(comboRt, comboDefPos, dt);
        if (comboSlider) comboSlider->SetValue(static_cast<float>(p->combo));
    }

    // High-speed gauge: fills only on plain fast driving (no combo, not in the wrong lane).
    if (highSpeedSlider) {
        if (p->highSpeedCurrent > 0.1f && p->combo <= 0 && p->opposideDirectionCurrent < 0.1f) {
            // Filling is twice as fast as draining: 3 s of fast driving add 30, which take 6 s to
            // run off. A combo or the wrong lane drains the gauge even at high speed.
            highSpeedSlider->SetValue(highSpeedSlider->value() + 10 * dt);
            RaiseWhenFull(highSpeedSlider.get(), 150);
        } else {
            highSpeedSlider->SetValue(highSpeedSlider->value() - 5 * dt);
        }
    }

    // Wrong-lane badge and gauge.
    auto* wrongRt = RectOf(oppositeDirectionImage.get());
    if (wrongLaneNow) {
        Approach(wrongRt, {oppositeDirectionDefPos.x, oppositeDirectionDefPos.y - kBadgeDrop}, dt);
        if (wrongLane) {
            wrongLane->SetValue(p->opposideDirectionCurrent);
            RaiseWhenFull(wrongLane.get(), 150);
        }
    } else {
        Approach(wrongRt, oppositeDirectionDefPos, dt);
        if (wrongLane) wrongLane->SetValue(p->opposideDirectionCurrent);
    }

    // Bomb gauge: shown in the bomb mode only; its badge sits aside until the bomb is armed.
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    // Without a race controller this is false, so the bomb gauge is hidden.
    const bool bombMode = race && race->mode == KX_GamePlayHandler::Mode::Bomb;
    if (bombSlider && bombSlider->gameObject()->activeSelf() != bombMode)
        bombSlider->gameObject()->SetActive(bombMode);
    // Runs in all modes, so the badge already waits 500 to the left of its stored position when a
    // bomb is armed.
    Approach(bombRect.get(),
             p->bombTriggered ? bombDefPos : engine::Vector2{bombDefPos.x - kBombAside, bombDefPos.y}, dt);
}

void KX_UIGameplayPanel::LateUpdate() {
    KX_PlayerHandler* p = player.get();
    if (!p) return;
    scoreLabel_.Show(score.get(), p->score, 0);
    speedLabel_.Show(speed.get(), p->speed, 0);
    distanceLabel_.Show(distance.get(), p->distance, 2);
    oppositeLabel_.Show(oppositeDirection.get(), p->opposideDirectionCurrent, 1);
    if (combo) combo->text = std::to_string(p->combo);
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    // Uses the same mode test as Update, so the gauge gets a value only in the mode that shows it.
    if (race && race->mode == KX_GamePlayHandler::Mode::Bomb && bombSlider)
        bombSlider->SetValue(p->bombHealth / 100);
}
