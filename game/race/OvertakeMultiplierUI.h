// The near-miss streak popup: "{n}x" with a scale pop, a white flash, a hold and a fade-out, and a
// rising streak sound; the streak is forgotten once the popup has faded (3.4 s after the last near
// miss with the defaults). Game time.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class OvertakeMultiplierUI : public engine::Behaviour {
public:
    engine::Ref<engine::Text> multiplierText;   // scene data
    engine::Ref<engine::Image> image1, image2;  // scene data: the popup's backgrounds
    float multiplierDuration = 2;               // fade-out at the end of a streak
    float animationDuration = 0.5f;             // fade-in of the text; the pop lasts a quarter of it
    float flashDuration = 0.2f;                 // each half of the white flash
    float stayDelay = 1;                        // hold before the fade-out
    int currentMultiplier = 0;
    engine::Sequence currentSequence, flashSequence, fadeOutSequence;
    engine::Color originalColor1, originalColor2;

    // The streak sound of the n-th near miss in a row (the seventh and later share one).
    static std::string SoundFor(int count);

    void Overtake();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void KX_PlayerHandler_OnNearMiss(KX_PlayerHandler* car, int score, KX_UIDynamicScoreDisplayer::Side side);
    void Flash();
    void FadeOut();
    void Hide();
};
