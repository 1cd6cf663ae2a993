/*
 * Switches the listed lamp objects off once at start if the race is set to day, and otherwise
 * leaves them as placed.
 */
#include "game/race/StreetLight.h"

#include "engine/core/GameObject.h"
#include "game/race/KX_GamePlayHandler.h"

void StreetLight::Start() {
    KX_GamePlayHandler* race = KX_GamePlayHandler::Instance();
    if (!race || race->dayOrNight != KX_GamePlayHandler::DayOrNight::Day) return;
    for (auto& light : lights)
        if (light) light->SetActive(false);
}
