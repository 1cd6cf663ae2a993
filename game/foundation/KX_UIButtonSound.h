// Plays the template's click sound on every pointer click on its object, at full volume on the
// main camera; the click is heard while the game is paused. Without a main camera or a click clip
// nothing plays.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

class KX_UIButtonSound : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::AudioSource> clickSound;  // the source of the last click

    void OnPointerClick(const engine::PointerEventData& e) override;
};
