/*
 * Start finds the car, makes the beep source and darkens the light; FixedUpdate then advances
 * signalTimer from 0 to 1 while the car has bombTriggered set. The first half of each cycle lights
 * the lamp, and its end plays the beep and starts the next cycle.
 */
#include "game/race/KX_Bomb.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/foundation/KX_CreateAudioSource.h"
#include "game/foundation/KX_MolvaneProperties.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"

engine::AudioClipPtr KX_Bomb::bombTimerAudioClip() {
    auto settings = KX_MolvaneProperties::Instance();
    return settings ? settings->bombTimerAudioClip.get() : nullptr;
}

void KX_Bomb::Start() {
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    if (!race) {
        gameObject()->SetActive(false);
        return;
    }
    // Outside bomb mode the object goes inactive, yet the rest of the set-up still runs.
    if (race->mode != KX_GamePlayHandler::Mode::Bomb) gameObject()->SetActive(false);
    handler = engine::Ref<KX_PlayerHandler>(GetComponentInParent<KX_PlayerHandler>());
    bombTimerAudioSource = engine::Ref<engine::AudioSource>(KX_CreateAudioSource::NewAudioSource(
        gameObject(), kSourceName, 0, 0, 0.25f, bombTimerAudioClip(), false, false, false));
    bombLight = engine::Ref<engine::Light>(GetComponentInChildren<engine::Light>(true));
    if (bombLight) {
        bombLight->SetEnabled(true);
        bombLight->intensity = 0;
    }
}

void KX_Bomb::FixedUpdate() {
    KX_PlayerHandler* car = handler.get();
    if (!car || !car->bombTriggered) return;
    const float step = engine::Time::fixedDeltaTime();
    // The rate runs from 1 per second at health 100 to 5 at 0. At health 50 it is 3, so a 0.02 s
    // step adds 0.06 and the cycle ends on step 17, at 1.02.
    signalTimer += step * (5 - 4 * engine::Mathf::Clamp01(car->bombHealth / 100.0f));
    if (bombLight) {
        const float target = signalTimer < 0.5f ? 0.1f : 0.0f;
        // With a 0.02 s step the factor is 1 and the light jumps to its target; shorter steps ease
        // it.
        bombLight->intensity += (target - bombLight->intensity) * engine::Mathf::Clamp01(step * 50);
    }
    // A cycle is whole steps long: the float sum of its steps may fall a hair short of 1.
    if (signalTimer >= 1 - 1e-4f) {
        signalTimer = 0;
        ++beeps;
        if (bombTimerAudioSource) bombTimerAudioSource->Play();
    }
}
