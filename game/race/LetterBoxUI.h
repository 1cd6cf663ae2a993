// The cinematic bars at the top and bottom of the screen during the start cut scene. Hidden when it
// first runs; Close slides both bars away (the object stays active).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TweenAnimation;
}

class LetterBoxUI : public engine::Behaviour {
public:
    engine::Ref<engine::TweenAnimation> topLetterBox, bottomLetterBox;  // scene data: the bars' slide-out

    LetterBoxUI();

    void Show();
    void Hide();
    void Close();

    void Start() override;
};
