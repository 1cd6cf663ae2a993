// Lays the shown children of its rectangle out in one row, left to right in sibling order, spaced
// by `spacing` and centred on the rectangle, so a row with hidden members stays centred. Each child
// keeps its own size and height; the row is laid out again every frame after the updates (and at
// once by Layout()).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class HorizontalLayoutGroup : public Behaviour {
public:
    float spacing = 0;

    void Layout();

    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }
};

}  // namespace engine
