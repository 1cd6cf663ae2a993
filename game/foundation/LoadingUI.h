// Shows the loading progress as a fill image and a "Loading... N%" text while it is enabled.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LoadingUI : public engine::Behaviour {
public:
    engine::Ref<engine::Image> loadingFillImage;
    engine::Ref<engine::Text> loadingText;

    void OnEnable() override;
    void OnDisable() override;
    void UpdateLoadingUI(float progress);
};
