/*
 * Measures the track once per Show and then, on each Update, turns the cars' positions into slider
 * values. SetPlayer supplies the player's car, while Show looks up the opponent itself. The object
 * hides itself in Start until Show is called.
 */
#include "game/race/ProgressBarUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleAI.h"

void ProgressBarUI::Start() {
    gameObject()->SetActive(false);
}

void ProgressBarUI::Show() {
    gameObject()->SetActive(true);
    // Zero stands for a missing marker, and Progress then returns 0 instead of dividing by it.
    totalDistance = startTransform && finishTransform
                        ? engine::Vector3::Distance(startTransform->position(), finishTransform->position())
                        : 0;
    // Cleared first so that a second Show does not keep the opponent of the first.
    opponentTransform = nullptr;
    for (engine::VehicleAI* ai : engine::FindObjectsOfType<engine::VehicleAI>(false))
        if (ai->enabled()) {
            opponentTransform = ai->transform();
            break;
        }
    // Sets both sliders at once, so the bars do not appear with old values.
    Update();
}

void ProgressBarUI::Hide() {
    gameObject()->SetActive(false);
}

void ProgressBarUI::SetPlayer(engine::Transform* player) {
    playerTransform = player;
}

float ProgressBarUI::Progress(const engine::Transform* car) const {
    // A start point on the finish point gives no distance to measure against.
    if (!car || !startTransform || totalDistance <= 0) return 0;
    // With the markers 200 apart, a car 50 from the start gives 0.25, and one 250 away gives 1.25,
    // clamped to 1.
    return std::clamp(engine::Vector3::Distance(startTransform->position(), car->position()) / totalDistance,
                      0.0f, 1.0f);
}

void ProgressBarUI::Update() {
    if (playerSlider) playerSlider->SetValue(Progress(playerTransform.get()));
    if (opponentSlider) opponentSlider->SetValue(Progress(opponentTransform.get()));
}
