/*
 * Polls the controller every frame and touches an effect only when its state differs, so a running
 * flame is not started again.
 */
#include "game/race/BoostEffects.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"

void BoostEffects::Update() {
    // A missing controller counts as not boosting, which turns the effects off.
    const bool boosting = controller && controller->isBoosting();
    for (auto* list : {&nosflame, &tireflame})
        for (auto& ref : *list) {
            engine::ParticleSystem* ps = ref.get();
            if (!ps) continue;
            if (boosting && !ps->isPlaying())
                ps->Play();
            else if (!boosting && ps->isPlaying())
                ps->Stop();
        }
    for (auto& trail : trails)
        if (trail && trail->activeSelf() != boosting) trail->SetActive(boosting);
}
