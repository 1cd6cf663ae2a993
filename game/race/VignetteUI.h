// A screen-edge vignette that flashes from black to white and back on each checkpoint passed (game
// time). A new checkpoint restarts it from black, in either half.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

class VignetteUI : public engine::Behaviour {
public:
    engine::Ref<engine::Image> vignetteImage;  // scene data
    engine::Color blackColor{0, 0, 0, 1};
    engine::Color whiteColor{1, 1, 1, 1};
    float transitionDuration = 1;  // each half
    engine::RoutineHandle transitionCoroutine;

    engine::Routine TransitionColor(engine::Color startColor, engine::Color targetColor,
                                    std::function<void()> onComplete);

    void Awake() override;
    void OnDestroy() override;

private:
    void CheckPoint_OnCheckPointPassed();
};
