// The duel's two progress bars: each car's straight-line distance from the start point over the
// distance from the start to the finish point, 0 to 1.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Transform;
}  // namespace engine

class ProgressBarUI : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> playerSlider, opponentSlider;
    engine::Ref<engine::Transform> playerTransform, opponentTransform;
    engine::Ref<engine::Transform> startTransform, finishTransform;  // scene data
    float totalDistance = 0;

    // Shows the bars and finds the opponent: the one active computer driver of the scene.
    void Show();
    void Hide();
    void SetPlayer(engine::Transform* player);

    void Start() override;
    void Update() override;

    // The bar value of a car at `car`: 0 at the start, 1 at the distance of the finish and beyond.
    float Progress(const engine::Transform* car) const;
};
