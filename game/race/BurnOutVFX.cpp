/*
 * Copies the shared StartBoostUI::isHolding flag to the emission switch of both particle systems
 * every frame.
 */
#include "game/race/BurnOutVFX.h"

#include "engine/render/ParticleSystem.h"
#include "game/race/StartBoostUI.h"

void BurnOutVFX::Update() {
    for (auto* ps : {particleSystem1.get(), particleSystem2.get()})
        if (ps) ps->emissionEnabled = StartBoostUI::isHolding;
}
